#pragma once

#include "core/text/AsciiString.h"

#include <string>
#include <vector>

/// The game's analytics events: each is triggered as a named game event, for the listeners of
/// the event manager, and sent to the services layer's analytics with its values as parameters.
/// Values under names that suggest a secret (receipts, tokens, keys) never leave the game.
namespace GameAnalytics
{
/// One event with its values, in the order they were set.
class EventRecord
{
public:
    explicit EventRecord(char const* name) : m_name(name != nullptr ? name : "") {}

    EventRecord& Set(char const* key, char const* text);
    EventRecord& Set(char const* key, long long value);
    /// Triggers the event and sends it to the analytics services.
    void Send() const;

    struct Value
    {
        std::string m_key;
        std::string m_text;
        long long m_integer = 0;
        bool m_isText = false;
    };
    std::string const& GetName() const { return m_name; }
    std::vector<Value> const& GetValues() const { return m_values; }

private:
    std::string m_name;
    std::vector<Value> m_values;
};

/// An event with that name and no values.
void TriggerEvent(Vantle::AsciiString const& name);

/// The index of the text among the names, matched exactly; -1 for null or no match. Parameter
/// kinds read their configured variable this way.
int FindName(char const* text, char const* const* names, int count);
} // namespace GameAnalytics
