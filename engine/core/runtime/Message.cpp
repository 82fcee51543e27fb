/*
 * Implements messages as three strings plus a map of typed parameters. The constructor used fixes
 * a parameter's type by choosing the variant's alternative, and the getters ask the variant rather
 * than convert: an integer 5 read with GetDouble gives 0.
 */
#include "core/runtime/Message.h"

#include <utility>

namespace Vantle
{

// Building a std::string from a null pointer is undefined, hence the substitution.
MessageParameter::MessageParameter(const char* text) : m_value(std::string(text != nullptr ? text : ""))
{
}

MessageParameter::MessageParameter(i64 value) : m_value(value)
{
}

MessageParameter::MessageParameter(double value) : m_value(value)
{
}

MessageParameter::Type MessageParameter::GetType() const
{
    if (std::holds_alternative<std::string>(m_value))
    {
        return MESSAGEPARAMETER_TEXT;
    }
    if (std::holds_alternative<i64>(m_value))
    {
        return MESSAGEPARAMETER_INTEGER;
    }
    return MESSAGEPARAMETER_DOUBLE;
}

const char* MessageParameter::GetText() const
{
    const std::string* text = std::get_if<std::string>(&m_value);
    // The pointer refers to this parameter's own string and must not outlive it or an assignment
    // to it.
    return text != nullptr ? text->c_str() : "";
}

i64 MessageParameter::GetInteger() const
{
    const i64* value = std::get_if<i64>(&m_value);
    return value != nullptr ? *value : 0;
}

double MessageParameter::GetDouble() const
{
    const double* value = std::get_if<double>(&m_value);
    return value != nullptr ? *value : 0.0;
}

Message::Message(std::string name, std::string from, std::string to)
    : m_name(std::move(name)), m_from(std::move(from)), m_to(std::move(to))
{
}

const MessageParameter* Message::FindParameter(const std::string& key) const
{
    ParameterMap::const_iterator found = m_parameters.find(key);
    // The address stays valid while further parameters are added, since map nodes do not move.
    return found != m_parameters.end() ? &found->second : nullptr;
}

bool Message::AddParameter(const std::string& key, const MessageParameter& value)
{
    // emplace leaves an existing entry alone, and its second result says whether the insertion
    // took place.
    return m_parameters.emplace(key, value).second;
}

} // namespace Vantle
