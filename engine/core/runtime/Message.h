#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>
#include <variant>

namespace Vantle
{

/// One typed parameter of a message: a text (an owned copy), a signed 64-bit integer or a double.
class MessageParameter
{
public:
    enum Type : i32
    {
        MESSAGEPARAMETER_TEXT = 1,
        MESSAGEPARAMETER_INTEGER = 2,
        MESSAGEPARAMETER_DOUBLE = 3,
    };

    /// A copy of the text; null counts as empty.
    explicit MessageParameter(const char* text);
    explicit MessageParameter(i64 value);
    explicit MessageParameter(double value);

    Type GetType() const;
    /// The text; empty for the other types.
    const char* GetText() const;
    /// The integer; 0 for the other types.
    i64 GetInteger() const;
    /// The double; 0 for the other types.
    double GetDouble() const;

private:
    std::variant<std::string, i64, double> m_value;
};

/// A notification, opened URL or user activity turned into an engine message: a name (the kind:
/// "uri", "remote_notification", "local_notification"), a sender, a recipient and parameters
/// ordered by key bytes.
class Message
{
public:
    typedef std::map<std::string, MessageParameter> ParameterMap;

    Message() = default;
    Message(std::string name, std::string from, std::string to);
    virtual ~Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(Message&&) = default;

    const std::string& GetName() const { return m_name; }
    const std::string& GetFrom() const { return m_from; }
    const std::string& GetTo() const { return m_to; }
    const ParameterMap& GetParameters() const { return m_parameters; }
    /// The parameter of that key, or null.
    const MessageParameter* FindParameter(const std::string& key) const;

    /// Adds a parameter; a key already present keeps its first value and the call answers false.
    bool AddParameter(const std::string& key, const MessageParameter& value);

private:
    std::string m_name;
    std::string m_from;
    std::string m_to;
    ParameterMap m_parameters;
};

} // namespace Vantle
