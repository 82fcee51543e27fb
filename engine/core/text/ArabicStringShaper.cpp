/*
 * Converts UTF-8 text in logical order into the shaped form drawn from left to right. ShapeString
 * decodes to UTF-16, lets Reorder lay the units out visually, has ICU choose the joined letter
 * forms, and encodes the result as UTF-8. Reordering has to come before shaping, because the ICU
 * options declare the buffer to be in visual order already. Every early return comes before
 * *output is touched.
 */
#include "core/text/ArabicStringShaper.h"

#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
namespace ArabicStringShaperLocal
{
const UChar32 kReplacement = 0xFFFD;
// Letters-shape with visual left-to-right text direction.
const uint32_t kShapeOptions = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_VISUAL_LTR;
const int kShapedUnitsPerUnit = 2;
// A UTF-16 unit needs at most three UTF-8 bytes: a surrogate pair takes four for its two units,
// and U+FFFD takes three.
const int kUtf8BytesPerUnit = 3;

bool IsStrongRightToLeft(UChar unit)
{
    bool const arabic = (unit >= 0x0600 && unit <= 0x06FF) || (unit >= 0x0750 && unit <= 0x077F) ||
                        (unit >= 0x08A0 && unit <= 0x08FF);
    // Arabic digits lie inside the first block but read left to right, so they are left to the
    // plain runs.
    bool const digit = (unit >= 0x0660 && unit <= 0x0669) || (unit >= 0x06F0 && unit <= 0x06F9);
    return arabic && !digit;
}

bool IsSeparator(UChar unit)
{
    return unit == '\n' || unit == '\r' || unit == ' ' || unit == '!' || unit == ':' || unit == '=' || unit == '_';
}

bool IsBracket(UChar unit)
{
    return unit == '(' || unit == ')';
}

UChar Mirror(UChar unit)
{
    // Call this only for a unit that passed IsBracket: everything except '(' comes back as '('.
    return unit == '(' ? UChar(')') : UChar('(');
}

// Right-to-left visual order; each run that begins with a plain unit keeps
// its own reading order.
std::vector<UChar> Reorder(std::vector<UChar> const& units)
{
    std::vector<UChar> out;
    out.reserve(units.size());
    size_t i = 0;
    while (i < units.size())
    {
        while (i < units.size() &&
               (IsStrongRightToLeft(units[i]) || IsSeparator(units[i]) || IsBracket(units[i])))
        {
            out.push_back(IsBracket(units[i]) ? Mirror(units[i]) : units[i]);
            ++i;
        }
        // The run lasts until the next Arabic letter, so separators and brackets inside it are not
        // mirrored. Pushing it backwards lets the final reverse restore it: with A for an Arabic
        // letter, "A 12" is collected as "A 21" and comes out as "12 A".
        size_t runEnd = i;
        while (runEnd < units.size() && !IsStrongRightToLeft(units[runEnd]))
            ++runEnd;
        for (size_t j = runEnd; j > i; --j)
            out.push_back(units[j - 1]);
        i = runEnd;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

bool Decode(char const* text, std::vector<UChar>& units)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Sizing pass: with no buffer, ICU reports an overflow together with the needed length, so
    // that status is not a failure here.
    u_strFromUTF8Lenient(nullptr, 0, &length, text, -1, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    if (length <= 0)
        return false;
    units.resize(static_cast<size_t>(length) + 1);
    // ICU functions return at once when handed a failed status, so the overflow from the sizing
    // pass must be cleared.
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(units.data(), static_cast<int32_t>(units.size()), &length, text, -1, &status);
    if (U_FAILURE(status) || length <= 0)
        return false;
    units.resize(static_cast<size_t>(length));
    return true;
}
} // namespace ArabicStringShaperLocal
} // namespace

namespace Vantle
{
ArabicStringShaper& ArabicStringShaper::GetInstance()
{
    static ArabicStringShaper s_instance;
    return s_instance;
}

void ArabicStringShaper::ShapeString(char const* text, char** output)
{
    if (text == nullptr || output == nullptr)
        return;
    std::vector<UChar> units;
    if (!ArabicStringShaperLocal::Decode(text, units))
        return;
    std::vector<UChar> const visual = ArabicStringShaperLocal::Reorder(units);

    int32_t const unitCount = static_cast<int32_t>(visual.size());
    std::vector<UChar> shaped(static_cast<size_t>(unitCount) * ArabicStringShaperLocal::kShapedUnitsPerUnit);
    UErrorCode status = U_ZERO_ERROR;
    int32_t shapedLength = u_shapeArabic(visual.data(), unitCount, shaped.data(), static_cast<int32_t>(shaped.size()),
                                         ArabicStringShaperLocal::kShapeOptions, &status);
    if (U_FAILURE(status) && shapedLength <= 0)
        return;
    shapedLength = std::clamp<int32_t>(shapedLength, 0, static_cast<int32_t>(shaped.size()));

    int32_t const capacity = shapedLength * ArabicStringShaperLocal::kUtf8BytesPerUnit + 1;
    char* const encoded = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (encoded == nullptr)
        return;
    int32_t encodedLength = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(encoded, capacity, &encodedLength, shaped.data(), shapedLength,
                       ArabicStringShaperLocal::kReplacement, nullptr, &status);
    // The result replaces the output even when encoding reported an error.
    encoded[std::clamp<int32_t>(encodedLength, 0, capacity - 1)] = 0;
    // The input was fully read by Decode, so text may be the same memory as *output.
    std::free(*output);
    *output = encoded;
}
} // namespace Vantle
