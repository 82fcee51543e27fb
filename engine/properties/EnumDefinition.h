#pragma once

#include "core/base/AutoInstanceList.h"
#include "core/text/AsciiString.h"

#include <map>
#include <vector>

/// The name/value table of one enumeration, in the order the values were added.
class EnumDefinition
{
public:
    /// Appends a pair. The name is cut before its first "=" and then before its first blank
    /// (neither at the first character), so "NAME = 5" adds "NAME".
    void AddValue(int value, Vantle::AsciiString const& name);
    /// Number of names added, duplicates included.
    int GetCount() const { return static_cast<int>(m_names.size()); }
    /// The value added last with the name (exact match); 0 and `found` false when absent.
    int GetValue(Vantle::AsciiString const& name, bool* found = nullptr) const;
    /// The value at an index; 0 outside the table.
    int GetValue(int index) const;
    /// The name at an index; the shared empty string outside the table.
    Vantle::AsciiString const& GetNameAtIndex(int index) const;
    /// The name added first with the value; the shared empty string when none was.
    Vantle::AsciiString const& GetNameForValue(int value) const;

private:
    std::vector<Vantle::AsciiString> m_names;
    std::vector<int> m_values;
    std::map<int, Vantle::AsciiString> m_valueToName;
    std::map<Vantle::AsciiString, int> m_nameToValue;
};

/// Stores a copy of the table under the name (a later one of the same name replaces it).
void RegisterEnumDefinition(Vantle::AsciiString const& name, EnumDefinition const& definition);
/// The table registered under the exact name, or null.
EnumDefinition const* FindEnumDefinition(Vantle::AsciiString const& name);

/// Numbers enumerators as C does while a table is built: an enumerator without a value takes
/// the counter, and every enumerator sets the counter to its value + 1.
struct EnumAssignmentChecker
{
    static int currentValue;
    /// Receives the values of the enumerators being built; null outside a build.
    static std::vector<int>* s_collector;

    EnumAssignmentChecker() : m_value(currentValue) { Collect(); }
    EnumAssignmentChecker(int value) : m_value(value) { Collect(); }
    /// An enumerator assigned another enumerator ("B = A") is a copy; it is collected too.
    EnumAssignmentChecker(EnumAssignmentChecker const& other) : m_value(other.m_value) { Collect(); }
    EnumAssignmentChecker& operator=(EnumAssignmentChecker const&) = delete;
    operator int() const { return m_value; }

    int m_value;

private:
    void Collect();
};

namespace EnumDefinitionBuilder
{
/// Builds a table from the enumerator list's source text and its values in declaration order.
EnumDefinition Build(char const* enumeratorText, std::vector<int> const& values);

/// Constructs TEnumerators (one EnumAssignmentChecker member per enumerator) to collect values.
template <typename TEnumerators>
EnumDefinition Build(char const* enumeratorText)
{
    std::vector<int> values;
    EnumAssignmentChecker::currentValue = 0;
    EnumAssignmentChecker::s_collector = &values;
    TEnumerators const enumerators;
    static_cast<void>(enumerators);
    EnumAssignmentChecker::s_collector = nullptr;
    return Build(enumeratorText, values);
}
} // namespace EnumDefinitionBuilder

/// The table of enumeration T, built on first use and kept until exit.
template <typename T>
EnumDefinition const& EnumDefinitionForType()
{
    static EnumDefinition const s_definition = VantlePropertyEnumBuild(static_cast<T*>(nullptr));
    return s_definition;
}

/// Declares an enumeration at namespace scope together with its name/value table, so that it
/// can be a property type: VANTLE_PROPERTY_ENUM(DrawLayer, DRAWLAYER_BACK, DRAWLAYER_UI = 9).
/// No trailing comma in the list. The enumeration is based on int, so data may give it any
/// int value (a name a table lacks reads as 0).
#define VANTLE_PROPERTY_ENUM(TYPE, ...)                                                                  \
    enum TYPE : int                                                                                     \
    {                                                                                                   \
        __VA_ARGS__                                                                                     \
    };                                                                                                  \
    inline char const* VantlePropertyEnumName(TYPE*) { return #TYPE; }                                  \
    inline EnumDefinition VantlePropertyEnumBuild(TYPE*)                                                \
    {                                                                                                   \
        struct Enumerators                                                                              \
        {                                                                                               \
            EnumAssignmentChecker __VA_ARGS__;                                                          \
        };                                                                                              \
        return EnumDefinitionBuilder::Build<Enumerators>(#__VA_ARGS__);                                 \
    }

/// The registration kind of enumeration tables.
class EnumDefinitionRegister : public Vantle::AutoInstanceList<EnumDefinitionRegister>
{
public:
    explicit EnumDefinitionRegister(char const* name) : m_name(name) {}

protected:
    Vantle::AsciiString m_name;
};

/// Registers the table of enumeration T under its name when the list is walked.
template <typename T>
class EnumDefinitionRegisterT : public EnumDefinitionRegister
{
public:
    EnumDefinitionRegisterT() : EnumDefinitionRegister(VantlePropertyEnumName(static_cast<T*>(nullptr))) { Commit(); }

    void Register() override { RegisterEnumDefinition(m_name, EnumDefinitionForType<T>()); }
};
