/*
 * Tests whether one property class derives from another with one array lookup once depths are
 * known. Asking a record for its depth also fills its root-first ancestor array, and the
 * inheritance test relies on that side effect. Editor functions are kept per record under unique
 * names.
 */
#include "properties/GamePropertyTypeInfo.h"

GamePropertyTypeInfo::GamePropertyTypeInfo(char const* name, GamePropertyTypeInfo* base)
    : m_name(name), m_base(base), m_builder(nullptr), m_ancestors{}, m_inheritanceDepth(-1)
{
}

unsigned GamePropertyTypeInfo::GetInheritanceDepth() const
{
    if (m_inheritanceDepth >= 0 && m_inheritanceDepth < kMaxAncestors)
    {
        return static_cast<unsigned>(m_inheritanceDepth);
    }
    i32 count = 0;
    for (GamePropertyTypeInfo const* record = this; record != nullptr; record = record->m_base)
    {
        ++count;
    }
    // Fill the cache root first: the entry at index depth-1 of any ancestor is that ancestor.
    i32 index = count - 1;
    // For a chain A, B, C asked at C, count is 3, so C lands at index 2, B at 1 and A at 0.
    for (GamePropertyTypeInfo const* record = this; record != nullptr; record = record->m_base, --index)
    {
        if (index < kMaxAncestors)
        {
            m_ancestors[index] = record;
        }
    }
    m_inheritanceDepth = count < kMaxAncestors ? count : kMaxAncestors;
    return static_cast<unsigned>(m_inheritanceDepth);
}

bool GamePropertyTypeInfo::InheritsFromWalking(GamePropertyTypeInfo const* record, GamePropertyTypeInfo const* base)
{
    if (record == nullptr || base == nullptr)
    {
        return false;
    }
    if (record == base)
    {
        return true;
    }
    unsigned const baseDepth = base->GetInheritanceDepth();
    // The depth call on record also fills the m_ancestors entries read below, so it has to come
    // before the lookup.
    if (baseDepth == 0 || record->GetInheritanceDepth() < baseDepth)
    {
        return false;
    }
    return record->m_ancestors[baseDepth - 1] == base;
}

void GamePropertyTypeInfo::AddEditorFunction(Vantle::AsciiString const& name,
                                             GamePropertyEditorFunction::Action const& action)
{
    // The first action registered under a name wins; a later one is dropped silently.
    for (GamePropertyEditorFunction const& entry : m_editorFunctions)
    {
        if (entry.m_name.Equals(name))
        {
            return;
        }
    }
    m_editorFunctions.push_back(GamePropertyEditorFunction{name, action});
}
