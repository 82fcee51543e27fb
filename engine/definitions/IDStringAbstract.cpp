/*
 * Points an id at a table's interned string and compares ids with texts. Setting goes to the table
 * only when the bytes differ from the current text; comparing tries addresses first and characters
 * only when those differ.
 */
#include "definitions/IDStringAbstract.h"

#include "core/text/StringHash.h"
#include "definitions/IDStringTable.h"

#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

void IDStringAbstract::SetValueInternal(AsciiString const& text, IDStringTable& table)
{
    // Kept even when the table would file the text under another entry now.
    if (GetValue().Equals(text))
    {
        return;
    }
    // With a table that ignores case, an id on its "Button" entry set to "button" passes the check
    // above, yet gets the same entry back.
    m_value = text.IsEmpty() ? nullptr : table.GetOrCreate(text);
}

void IDStringAbstract::SetValueInternal(char const* text, u32 length, IDStringTable& table)
{
    AsciiString const& current = GetValue();
    // Zero length is settled before memcmp, so no bytes are read through either pointer.
    if (current.GetLength() == length && (length == 0 || std::memcmp(current._GetPtr(), text, length) == 0))
    {
        return;
    }
    m_value = length == 0 ? nullptr : table.GetOrCreate(text, length);
}

bool IDStringAbstract::Equals(IDStringAbstract const& other) const
{
    // Two ids compare ignoring case, unlike the overload for a plain string, which needs exact
    // bytes.
    return ReferenceEquals(other) || EqualsText(other.GetValue());
}

bool IDStringAbstract::Equals(AsciiString const& text) const
{
    return ReferenceEquals(text) || GetValue().Equals(text);
}

bool IDStringAbstract::EqualsText(AsciiString const& text) const
{
    return ReferenceEquals(text) || GetValue().EqualsI(text);
}

bool IDStringAbstract::EqualsI(char const* text) const
{
    if (ReferenceEquals(text))
    {
        return true;
    }
    // Null counts as the empty text and must be caught before strlen.
    if (text == nullptr)
    {
        return GetValue().IsEmpty();
    }
    size_t const length = std::strlen(text);
    return GetValue().EqualsI(text, length, StringHash(text, static_cast<int>(length)));
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
