/*
 * Finds the entry and text of one key in a StringTable at each call, remembering the key's last
 * position to avoid repeated searches.
 */
#include "text/TranslatedString.h"

#include <cstring>

namespace Vantle
{
TranslatedString::TranslatedString(StringTable* table, char const* key)
    : m_table(table), m_key(key != nullptr ? key : ""), m_position(0)
{
}

StringTable::StringInfo const* TranslatedString::GetInfo()
{
    if (m_table == nullptr)
    {
        return nullptr;
    }
    std::vector<StringTable::StringInfo> const& entries = m_table->GetHeaderData().m_entries;
    // The remembered position is only a hint: the table may have been reloaded, so both range and
    // key are checked again. It starts at 0, so the first call tries entry 0.
    if (m_position < entries.size())
    {
        StringTable::StringInfo const& cached = entries[m_position];
        if (cached.m_key.m_byteLength == m_key.size() && std::strcmp(cached.m_key.m_text, m_key.c_str()) == 0)
        {
            return &cached;
        }
    }
    StringTable::StringInfo const* info = m_table->GetInfo(m_key.c_str());
    if (info != nullptr)
    {
        m_position = u32(info - entries.data());
    }
    return info;
}

StringTableData::StringEntry const* TranslatedString::GetValue()
{
    StringTable::StringInfo const* info = GetInfo();
    if (info == nullptr)
    {
        return nullptr;
    }
    std::vector<StringTableData::StringEntry> const& texts = m_table->GetTranslationData().m_entries;
    // The index comes from the header file and the texts from a language file, so it can be out of
    // range, for instance while no language is loaded.
    if (info->m_translationIndex >= texts.size())
    {
        return nullptr;
    }
    return &texts[info->m_translationIndex];
}
} // namespace Vantle
