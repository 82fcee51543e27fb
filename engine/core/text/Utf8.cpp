/*
 * Converts between UTF-8 bytes and code points, one character a call, and answers two case
 * questions through ICU. Decoding and encoding each search a small table of sequence forms of two
 * to six bytes; single bytes are handled before the search. A caller can walk a text by decoding
 * until 0 comes back, since a nonzero result moves the cursor on by at least one byte.
 */
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

namespace
{
namespace Utf8Local
{
const u32 kReplacement = 0xFFFD;
const u32 kLargestCodePoint = 0x10FFFF;

struct LeadForm
{
    unsigned char mask;
    unsigned char pattern;
    int continuationBytes;
    // Values at or below this are overlong for the form.
    u32 overlongLimit;
};

// Lead-byte forms of two to six bytes.
const LeadForm kLeadForms[] = {
    {0xE0, 0xC0, 1, 0x7F},
    {0xF0, 0xE0, 2, 0x7FF},
    {0xF8, 0xF0, 3, 0xFFFF},
    {0xFC, 0xF8, 4, 0x1FFFFF},
    {0xFE, 0xFC, 5, 0x3FFFFFF},
};

// Only the three-byte form needs the test: shorter forms cannot reach these values, and longer
// ones holding them are overlong.
bool IsExcluded(int continuationBytes, u32 value)
{
    if (continuationBytes != 2)
        return false;
    bool const surrogate = value >= 0xD800 && value <= 0xDFFF;
    bool const nonCharacter = (value & 0xFFFF) >= 0xFFFE;
    return surrogate || nonCharacter;
}

struct EncodeForm
{
    u32 limit;
    unsigned char lead;
    int continuationBytes;
};

// Sorted by rising limit, so the first row that fits gives the shortest form.
const EncodeForm kEncodeForms[] = {
    {0x7FF, 0xC0, 1}, {0xFFFF, 0xE0, 2}, {0x1FFFFF, 0xF0, 3}, {0x3FFFFFF, 0xF8, 4}, {0x7FFFFFFF, 0xFC, 5},
};
} // namespace Utf8Local
} // namespace

namespace Vantle
{
namespace utf8
{
u32 decode_next_unicode_character(char const** cursor)
{
    if (cursor == nullptr || *cursor == nullptr)
        return 0;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(*cursor);
    unsigned char const lead = *p;
    if (lead == 0)
        return 0;
    ++p;
    if (lead < 0x80)
    {
        *cursor = reinterpret_cast<char const*>(p);
        return lead;
    }
    Utf8Local::LeadForm const* form = nullptr;
    for (Utf8Local::LeadForm const& candidate : Utf8Local::kLeadForms)
    {
        if ((lead & candidate.mask) == candidate.pattern)
        {
            form = &candidate;
            break;
        }
    }
    // No row matches a stray continuation byte (0x80 to 0xBF), 0xFE or 0xFF; just that byte is
    // skipped.
    if (form == nullptr)
    {
        *cursor = reinterpret_cast<char const*>(p);
        return Utf8Local::kReplacement;
    }
    // Clearing the mask bits leaves the payload: for E2 82 AC the value is 2, then 0x82, then
    // 0x20AC.
    u32 value = lead & static_cast<unsigned char>(~form->mask);
    for (int i = 0; i < form->continuationBytes; ++i)
    {
        // The cursor is stored before the byte is checked, so decoding resumes on the offending
        // byte: E2 41 gives U+FFFD, then 'A'.
        unsigned char const byte = *p;
        *cursor = reinterpret_cast<char const*>(p);
        if (byte == 0)
            return 0;
        if ((byte & 0xC0) != 0x80)
            return Utf8Local::kReplacement;
        value = (value << 6) | (byte & 0x3F);
        ++p;
    }
    *cursor = reinterpret_cast<char const*>(p);
    if (value <= form->overlongLimit || Utf8Local::IsExcluded(form->continuationBytes, value))
        return Utf8Local::kReplacement;
    return value;
}

void encode_unicode_character(char* buffer, i32& position, u32 codePoint)
{
    if ((codePoint & 0x80000000u) != 0)
        return;
    if (codePoint <= 0x7F)
    {
        buffer[position++] = static_cast<char>(codePoint);
        return;
    }
    for (Utf8Local::EncodeForm const& form : Utf8Local::kEncodeForms)
    {
        if (codePoint > form.limit)
            continue;
        int const shift = 6 * form.continuationBytes;
        // 0x20AC takes the second row: shift 12 gives E2, then the loop writes 82 and AC.
        buffer[position++] = static_cast<char>(form.lead | (codePoint >> shift));
        for (int i = form.continuationBytes - 1; i >= 0; --i)
            buffer[position++] = static_cast<char>(0x80 | ((codePoint >> (6 * i)) & 0x3F));
        return;
    }
}
} // namespace utf8
} // namespace Vantle

namespace utf
{
bool is_lower(unsigned int codePoint)
{
    // The limit also keeps the cast to the signed UChar32 from turning negative.
    if (codePoint > Utf8Local::kLargestCodePoint)
        return false;
    return u_charType(static_cast<UChar32>(codePoint)) == U_LOWERCASE_LETTER;
}

unsigned int to_upper(unsigned int codePoint)
{
    if (codePoint > Utf8Local::kLargestCodePoint)
        return codePoint;
    return static_cast<unsigned int>(u_toupper(static_cast<UChar32>(codePoint)));
}
} // namespace utf
