/*
 * Decides where a line of text may break. A small table of code points says which characters may
 * not begin or end a line, and range checks pick out East Asian text. CanBreakBetween combines
 * these answers for four neighbouring characters, and CanBreakLineAt decodes those four from UTF-8
 * text and hands them over. The table lookup and the Hangul handling read g_uOption at each call,
 * so changing it alters later answers but not lines already fitted.
 */
#include "text/fonts/WordWrap.h"

#include "core/text/Utf8.h"
#include "core/text/Utf8StringProxy.h"

#include <algorithm>
#include <iterator>

namespace Vantle
{
namespace WordWrap
{

// The value 5 is bits 1 and 4 together: the table applies and Hangul breaks like Latin text.
u32 g_uOption = 5;

namespace WordWrapLocal
{
const u32 kOptionLineTable = 1;
const u32 kOptionHangulLikeLatin = 4;
const u32 kDoubleQuote = 0x22;
const u32 kHyphenMinus = 0x2D;

// A row of the line-start and line-end table.
struct BreakRow
{
    u32 code;
    // The two flags are independent: U+0027 and U+002F set both, so no break is allowed on either
    // side of them.
    bool cannotStart;
    bool cannotEnd;
};

// Sorted by code point, for binary search.
const BreakRow kBreakTable[] = {
    {0x0021, true, false}, {0x0024, false, true}, {0x0025, true, false}, {0x0027, true, true},
    {0x0028, false, true}, {0x0029, true, false}, {0x002C, true, false}, {0x002E, true, false},
    {0x002F, true, true},  {0x003A, true, false}, {0x003B, true, false}, {0x003F, true, false},
    {0x005B, false, true}, {0x005C, false, true}, {0x005D, true, false}, {0x007B, false, true},
    {0x007D, true, false}, {0x00A2, true, false}, {0x00A3, false, true}, {0x00A5, false, true},
    {0x00A7, false, true}, {0x00A8, true, false}, {0x00A9, true, false}, {0x00AE, true, false},
    {0x00B0, true, false}, {0x00B7, true, true},  {0x02C7, true, false}, {0x02C9, true, false},
    {0x200B, true, false}, {0x2013, true, false}, {0x2014, true, false}, {0x2015, true, false},
    {0x2016, true, false}, {0x2018, false, true}, {0x2019, true, false}, {0x201C, false, true},
    {0x201D, true, false}, {0x2022, true, false}, {0x2025, true, false}, {0x2026, true, false},
    {0x2027, true, false}, {0x2032, true, false}, {0x2033, true, false}, {0x2035, false, true},
    {0x2103, true, false}, {0x2122, true, false}, {0x2236, true, false}, {0x2574, true, false},
    {0x266F, false, true}, {0x3001, true, false}, {0x3002, true, false}, {0x3003, true, false},
    {0x3005, true, false}, {0x3008, false, true}, {0x3009, true, false}, {0x300A, false, true},
    {0x300B, true, false}, {0x300C, false, true}, {0x300D, true, false}, {0x300E, false, true},
    {0x300F, true, false}, {0x3010, false, true}, {0x3011, true, false}, {0x3012, false, true},
    {0x3014, false, true}, {0x3015, true, false}, {0x3016, false, true}, {0x3017, true, false},
    {0x301D, false, true}, {0x301E, true, false}, {0x301F, true, false}, {0x3041, true, false},
    {0x3043, true, false}, {0x3045, true, false}, {0x3047, true, false}, {0x3049, true, false},
    {0x3063, true, false}, {0x3083, true, false}, {0x3085, true, false}, {0x3087, true, false},
    {0x308E, true, false}, {0x3099, true, false}, {0x309A, true, false}, {0x309B, true, false},
    {0x309C, true, false}, {0x309D, true, false}, {0x309E, true, false}, {0x30A1, true, false},
    {0x30A3, true, false}, {0x30A5, true, false}, {0x30A7, true, false}, {0x30A9, true, false},
    {0x30C3, true, false}, {0x30E3, true, false}, {0x30E5, true, false}, {0x30E7, true, false},
    {0x30EE, true, false}, {0x30F5, true, false}, {0x30F6, true, false}, {0x30FB, true, false},
    {0x30FC, true, false}, {0x30FD, true, false}, {0x30FE, true, false}, {0xFE30, true, false},
    {0xFE50, true, false}, {0xFE51, true, false}, {0xFE52, true, false}, {0xFE54, true, false},
    {0xFE55, true, false}, {0xFE56, true, false}, {0xFE57, true, false}, {0xFE59, false, true},
    {0xFE5A, true, false}, {0xFE5B, false, true}, {0xFE5C, true, false}, {0xFE5D, false, true},
    {0xFE5E, true, false}, {0xFF01, true, false}, {0xFF02, true, false}, {0xFF04, false, true},
    {0xFF05, true, false}, {0xFF07, true, false}, {0xFF08, false, true}, {0xFF09, true, false},
    {0xFF0C, true, false}, {0xFF0E, true, false}, {0xFF1A, true, false}, {0xFF1B, true, false},
    {0xFF1F, true, false}, {0xFF20, false, true}, {0xFF3B, false, true}, {0xFF3D, true, false},
    {0xFF40, true, false}, {0xFF5B, false, true}, {0xFF5C, true, false}, {0xFF5D, true, false},
    {0xFF5E, true, false}, {0xFF61, true, false}, {0xFF64, true, false}, {0xFF70, true, false},
    {0xFF9E, true, false}, {0xFF9F, true, false}, {0xFFE0, true, true},  {0xFFE1, false, true},
    {0xFFE5, false, true}, {0xFFE6, false, true},
};

// Returns null both when the table is switched off and when the character has no row, so callers
// treat either case as unrestricted.
BreakRow const* FindRow(u32 code)
{
    if ((g_uOption & kOptionLineTable) == 0)
    {
        return nullptr;
    }
    BreakRow const* const end = std::end(kBreakTable);
    BreakRow const* const row =
        std::lower_bound(std::begin(kBreakTable), end, code, [](BreakRow const& r, u32 c) { return r.code < c; });
    // lower_bound gives the first row not below the code, which may belong to another character:
    // 0x22 lands on the row of 0x24. The equality test rejects such a neighbour.
    return row != end && row->code == code ? row : nullptr;
}

bool InRange(u32 code, u32 first, u32 last)
{
    return code >= first && code <= last;
}
} // namespace WordWrapLocal
using namespace WordWrapLocal;

bool IsBlank(u32 code)
{
    return code == 0x09 || code == 0x0D || code == 0x20 || code == 0x3000;
}

bool IsIdeographic(u32 code)
{
    // Must come before the wide ranges below: 0x3000 to 0xD7AF also covers Hangul at 0x3130 to
    // 0x318F and 0xAC00 to 0xD7A3. With bit 4 set U+AC00 gives false here; with it clear the wide
    // range gives true.
    if ((g_uOption & kOptionHangulLikeLatin) != 0 &&
        (InRange(code, 0x1100, 0x11FF) || InRange(code, 0x3130, 0x318F) || InRange(code, 0xAC00, 0xD7A3)))
    {
        return false;
    }
    return InRange(code, 0x1100, 0x11FF) || InRange(code, 0x3000, 0xD7AF) || InRange(code, 0xF900, 0xFAFF) ||
           InRange(code, 0xFF00, 0xFFDC);
}

bool CannotStartLine(u32 code)
{
    BreakRow const* const row = FindRow(code);
    return row != nullptr && row->cannotStart;
}

bool CannotEndLine(u32 code)
{
    BreakRow const* const row = FindRow(code);
    return row != nullptr && row->cannotEnd;
}

// Refusals are tested first, and a position that passes them all is a break. In Latin text the
// break is found at the blank, not after it: in "ab cd" the blank as c passes, while the letter c
// after the blank is refused by the test for unbroken words.
bool CanBreakBetween(u32 p2, u32 p, u32 c, u32 n, bool atStart)
{
    if (atStart)
    {
        return false;
    }
    bool const cBlank = IsBlank(c);
    // In "a !" the blank gives no break, because the exclamation mark after it may not start a
    // line.
    if (cBlank && CannotStartLine(n))
    {
        return false;
    }
    // An opening quote stays with the word after it, a closing one with the word before it.
    if (IsBlank(p2) && p == kDoubleQuote && !cBlank)
    {
        return false;
    }
    // The double quote has no row in the table, so it needs its own rules. They matter beside
    // ideographs: with an ideograph as p, a quote as c and a blank as n, the later tests would
    // allow the break.
    if (!IsBlank(p) && c == kDoubleQuote && IsBlank(n))
    {
        return false;
    }
    // Without a blank, an ideograph on either side or a hyphen before, the position lies inside a
    // word.
    if (!cBlank && !IsIdeographic(c) && !IsIdeographic(p) && p != kHyphenMinus)
    {
        return false;
    }
    // The table has the last word even beside ideographs: U+3002 may not come first on the new
    // line, nor U+300C last on the old one.
    return !CannotStartLine(c) && !CannotEndLine(p);
}

// Both iterators must point into the same text, since their addresses are compared. The cost grows
// with the distance from start, because the text is decoded again at each call.
bool CanBreakLineAt(Utf8StringIterator const& position, Utf8StringIterator const& start)
{
    char const* const target = position.GetPosition();
    char const* cursor = start.GetPosition();
    if (cursor == nullptr || target == nullptr || target <= cursor)
    {
        return false;
    }
    // The iterators only walk forwards: decode from the start, keeping the two characters
    // before the position.
    u32 p2 = 0;
    u32 p = 0;
    while (cursor < target)
    {
        u32 const code = utf8::decode_next_unicode_character(&cursor);
        // A zero code marks the end of the text, so the walk stops there even if the target lies
        // further on.
        if (code == 0)
        {
            break;
        }
        p2 = p;
        p = code;
    }
    char const* next = target;
    u32 const c = utf8::decode_next_unicode_character(&next);
    // After the terminator nothing more is decoded, which keeps the read inside the text; n is
    // then 0.
    u32 const n = c == 0 ? 0 : utf8::decode_next_unicode_character(&next);
    // The start of the text was already refused above, so atStart is false here.
    return CanBreakBetween(p2, p, c, n, false);
}

} // namespace WordWrap
} // namespace Vantle
