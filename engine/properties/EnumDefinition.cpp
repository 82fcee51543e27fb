/*
 * Builds name/value tables for enumerations and keeps them in a registry by name. While an
 * enumerator struct is constructed, each checker pushes its value to the shared collector; Build
 * then pairs those values with the names split from the source text and adds them through
 * AddValue. The counter and collector are static, so builds must run one after another.
 */
#include "properties/EnumDefinition.h"

namespace
{
namespace EnumDefinitionLocal
{
std::map<Vantle::AsciiString, EnumDefinition>& GetRegistry()
{
    // Constructed on the first call, so code that runs during static initialisation can already
    // register a table.
    static std::map<Vantle::AsciiString, EnumDefinition> s_registry;
    return s_registry;
}

bool IsBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// Cuts the name before the first occurrence of the character, unless that is the first one.
void CutBefore(Vantle::AsciiString& name, char character)
{
    int const position = name.IndexOf(character);
    if (position > 0)
    {
        name = name.Substring(0, static_cast<unsigned>(position));
    }
}

} // namespace EnumDefinitionLocal
} // namespace

int EnumAssignmentChecker::currentValue = 0;
std::vector<int>* EnumAssignmentChecker::s_collector = nullptr;

// Runs from each constructor, in member order. For "A, B = 7, C" starting at 0, A takes 0, B takes
// 7 and sets the counter to 8, and C takes 8.
void EnumAssignmentChecker::Collect()
{
    if (s_collector != nullptr)
    {
        s_collector->push_back(m_value);
    }
    currentValue = m_value + 1;
}

void EnumDefinition::AddValue(int value, Vantle::AsciiString const& name)
{
    Vantle::AsciiString cut = name;
    EnumDefinitionLocal::CutBefore(cut, '=');
    int const blank = cut.IndexOf(' ');
    if (blank > 0)
    {
        cut = cut.Substring(0, static_cast<unsigned>(blank));
    }
    m_names.push_back(cut);
    m_values.push_back(value);
    // emplace leaves an existing entry alone while the assignment below overwrites: after adding 1
    // as "A" and then as "B", value 1 reads back as "A", yet both names give 1.
    m_valueToName.emplace(value, cut);
    m_nameToValue[cut] = value;
}

int EnumDefinition::GetValue(Vantle::AsciiString const& name, bool* found) const
{
    auto const entry = m_nameToValue.find(name);
    bool const present = entry != m_nameToValue.end();
    if (found != nullptr)
    {
        *found = present;
    }
    // 0 can also be a real value, so only the found flag tells a missing name apart.
    return present ? entry->second : 0;
}

int EnumDefinition::GetValue(int index) const
{
    if (index < 0 || index >= GetCount())
    {
        return 0;
    }
    return m_values[static_cast<size_t>(index)];
}

Vantle::AsciiString const& EnumDefinition::GetNameAtIndex(int index) const
{
    if (index < 0 || index >= GetCount())
    {
        return Vantle::AsciiString::EmptyString;
    }
    // The reference points into the vector, so a later AddValue may invalidate it.
    return m_names[static_cast<size_t>(index)];
}

Vantle::AsciiString const& EnumDefinition::GetNameForValue(int value) const
{
    auto const entry = m_valueToName.find(value);
    return entry != m_valueToName.end() ? entry->second : Vantle::AsciiString::EmptyString;
}

void RegisterEnumDefinition(Vantle::AsciiString const& name, EnumDefinition const& definition)
{
    EnumDefinitionLocal::GetRegistry()[name] = definition;
}

EnumDefinition const* FindEnumDefinition(Vantle::AsciiString const& name)
{
    auto const& registry = EnumDefinitionLocal::GetRegistry();
    auto const entry = registry.find(name);
    // Map entries do not move when others are added, so the pointer stays valid; registering the
    // same name again changes the table behind it.
    return entry != registry.end() ? &entry->second : nullptr;
}

namespace EnumDefinitionBuilder
{
EnumDefinition Build(char const* enumeratorText, std::vector<int> const& values)
{
    // Split the source text at the commas between enumerators (not those inside parentheses of
    // a value expression) and trim each text, so that the cut of AddValue sees "NAME = 5".
    std::vector<Vantle::AsciiString> texts;
    char const* start = enumeratorText;
    int depth = 0;
    for (char const* cursor = enumeratorText;; ++cursor)
    {
        char const character = *cursor;
        if (character == '(')
        {
            ++depth;
        }
        else if (character == ')')
        {
            --depth;
        }
        // The terminator closes the last text just as a comma closes the earlier ones. "A = F(1,
        // 2), B" gives two texts, since the inner comma is met at depth 1.
        if (character == 0 || (character == ',' && depth == 0))
        {
            char const* first = start;
            char const* last = cursor;
            while (first < last && EnumDefinitionLocal::IsBlank(*first))
            {
                ++first;
            }
            while (last > first && EnumDefinitionLocal::IsBlank(last[-1]))
            {
                --last;
            }
            texts.emplace_back(first, static_cast<unsigned>(last - first));
            start = cursor + 1;
        }
        if (character == 0)
        {
            break;
        }
    }
    EnumDefinition definition;
    // Pairing stops at the shorter list. Empty source text still yields one empty text, which is
    // dropped when there are no values.
    size_t const count = texts.size() < values.size() ? texts.size() : values.size();
    for (size_t index = 0; index < count; ++index)
    {
        definition.AddValue(values[index], texts[index]);
    }
    return definition;
}
} // namespace EnumDefinitionBuilder
