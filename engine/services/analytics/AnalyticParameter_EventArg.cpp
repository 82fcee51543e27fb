/*
 * Stores the name of an event argument instead of a value, and looks that name up when GetValue is
 * handed an event. One configured parameter can therefore give a different text for each event.
 */
#include "services/analytics/AnalyticParameter_EventArg.h"

#include "core/runtime/Event.h"

#include <tinyxml.h>

namespace Vantle
{

AnalyticParameter_EventArg::AnalyticParameter_EventArg() : m_argument() {}

void AnalyticParameter_EventArg::Init(const TiXmlElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    m_key = AsciiString(element->Attribute("key"));
    m_argument = AsciiString(element->Attribute("arg"));
}

IAnalyticParameter* AnalyticParameter_EventArg::Copy() const
{
    AnalyticParameter_EventArg* copy = new AnalyticParameter_EventArg();
    copy->m_key = m_key;
    copy->m_argument = m_argument;
    return copy;
}

void AnalyticParameter_EventArg::Merge(const IAnalyticParameter* other)
{
    // Null and parameters of other kinds both fail the cast and leave the argument name as it was.
    const AnalyticParameter_EventArg* argument = dynamic_cast<const AnalyticParameter_EventArg*>(other);
    if (argument != nullptr && argument->m_key.Equals(m_key))
    {
        m_argument = argument->m_argument;
    }
}

bool AnalyticParameter_EventArg::IsValid() const
{
    // Checks only the configuration; whether an event carries the argument is not known until
    // GetValue.
    return !m_key.IsEmpty() && !m_argument.IsEmpty();
}

AsciiString AnalyticParameter_EventArg::GetValue(const Event& event) const
{
    return event.AsString(m_argument._GetPtr());
}

} // namespace Vantle
