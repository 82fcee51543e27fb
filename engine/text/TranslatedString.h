#pragma once

#include "core/base/Types.h"
#include "text/StringTable.h"

#include <string>

namespace Vantle
{
// A key of a string table that yields the text of whatever language the table has
// loaded, surviving language changes and header reloads.
class TranslatedString
{
public:
    // The table is not owned and must outlive the handle; the key is copied.
    TranslatedString(StringTable* table, char const* key);

    // The key's entry in the table's header, or null.
    StringTable::StringInfo const* GetInfo();
    // The current language's text of the key, or null.
    StringTableData::StringEntry const* GetValue();

private:
    StringTable* m_table;
    std::string m_key;
    // Where the key was last found; tried first.
    u32 m_position;
};
} // namespace Vantle
