/*
 * Reads comma-separated numbers out of text into separate float or int outputs. The
 * ParseComponents overloads gather the addresses of their outputs and pass them to one routine per
 * number type, which counts the commas to decide how many components to expect and then scans them
 * in order into a local array. The two leading-number readers do the actual conversion and can be
 * called on their own; they advance the caller's cursor only on success.
 */
#include "definitions/textforms/UIPropertySerializationUtil.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
namespace UIPropertySerializationUtilLocal
{
const char kSeparator = ',';
// No output count may exceed this, as it sizes the local arrays.
const int kMaxComponents = 4;

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int CountSeparators(char const* text)
{
    int count = 0;
    for (char const* c = text; *c != '\0'; ++c)
    {
        count += *c == kSeparator ? 1 : 0;
    }
    return count;
}

/// Reads a number then, while components remain, "," and a number; returns how many were read.
template <typename T, bool (*ReadLeading)(char const*&, T&)>
int ScanValues(char const* text, T* outputs, int count)
{
    char const* cursor = text;
    for (int index = 0; index < count; ++index)
    {
        if (index > 0)
        {
            // The comma must follow the number directly: "1, 2" is read whole because white space
            // before a number is skipped, but "1 ,2" stops after the first.
            if (*cursor != kSeparator)
            {
                return index;
            }
            ++cursor;
        }
        if (!ReadLeading(cursor, outputs[index]))
        {
            return index;
        }
    }
    return count;
}

int ScanFloats(char const* text, float* outputs, int count)
{
    return ScanValues<float, &Vantle::UIPropertySerializationUtil::ReadLeadingFloat>(text, outputs, count);
}

int ScanInts(char const* text, int* outputs, int count)
{
    return ScanValues<int, &Vantle::UIPropertySerializationUtil::ReadLeadingInt>(text, outputs, count);
}

void ParseFloats(char const* text, float* const* outputs, int outputCount)
{
    if (text == nullptr)
    {
        return;
    }
    const int separators = CountSeparators(text);
    if (separators == 0)
    {
        // Without a comma the first output is the leading number, or 0 when there is none.
        float value = 0.0f;
        char const* cursor = text;
        *outputs[0] = Vantle::UIPropertySerializationUtil::ReadLeadingFloat(cursor, value) ? value : 0.0f;
        return;
    }
    // One comma means two components; numbers beyond the outputs are ignored.
    const int components = separators + 1 < outputCount ? separators + 1 : outputCount;
    float values[kMaxComponents];
    const int read = ScanFloats(text, values, components);
    // Only what was read is copied, since the rest of the array was never set: "1,x,3" changes the
    // first output and leaves the others alone.
    for (int index = 0; index < read; ++index)
    {
        *outputs[index] = values[index];
    }
}

void ParseInts(char const* text, int* const* outputs, int outputCount)
{
    if (text == nullptr)
    {
        return;
    }
    const int separators = CountSeparators(text);
    if (separators == 0)
    {
        int value = 0;
        char const* cursor = text;
        *outputs[0] = Vantle::UIPropertySerializationUtil::ReadLeadingInt(cursor, value) ? value : 0;
        return;
    }
    const int components = separators + 1 < outputCount ? separators + 1 : outputCount;
    // The zeros matter, because components the scan misses are still copied. "7,,9" with four
    // outputs gives 7, 0, 0 and leaves the fourth unchanged.
    int values[kMaxComponents] = {0, 0, 0, 0};
    ScanInts(text, values, components);
    for (int index = 0; index < components; ++index)
    {
        *outputs[index] = values[index];
    }
}
} // namespace UIPropertySerializationUtilLocal
} // namespace

namespace Vantle
{

bool UIPropertySerializationUtil::ReadLeadingFloat(char const*& cursor, float& value)
{
    char const* start = cursor;
    while (UIPropertySerializationUtilLocal::IsScanSpace(*start))
    {
        ++start;
    }
    char* end = nullptr;
    // Cleared first because strtof does not reset errno on success, so an old ERANGE would be
    // mistaken for this call's. The infinity test below is needed as well: a number too small for
    // a float may also report ERANGE, but keeps its parsed value.
    errno = 0;
    const float parsed = std::strtof(start, &end);
    if (end == start)
    {
        return false;
    }
    // A number past the float range saturates rather than turning into an infinity.
    if (errno == ERANGE && std::isinf(parsed))
    {
        value = parsed > 0.0f ? FLT_MAX : -FLT_MAX;
    }
    else
    {
        value = parsed;
    }
    cursor = end;
    return true;
}

bool UIPropertySerializationUtil::ReadLeadingInt(char const*& cursor, int& value)
{
    char const* c = cursor;
    while (UIPropertySerializationUtilLocal::IsScanSpace(*c))
    {
        ++c;
    }
    bool negative = false;
    if (*c == '+' || *c == '-')
    {
        negative = *c == '-';
        ++c;
    }
    // Checked before the cursor moves, so on failure it still points before any white space and
    // sign.
    if (*c < '0' || *c > '9')
    {
        return false;
    }
    // Saturate at the int range instead of overflowing.
    long long magnitude = 0;
    // 2147483648 for negatives and 2147483647 otherwise; the wider type holds both, and the
    // multiplication below.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : static_cast<long long>(INT_MAX);
    for (; *c >= '0' && *c <= '9'; ++c)
    {
        magnitude = magnitude * 10 + (*c - '0');
        // Clamped at each digit, so a long number cannot overflow yet is still consumed to its
        // last digit.
        if (magnitude > limit)
        {
            magnitude = limit;
        }
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    cursor = c;
    return true;
}

void UIPropertySerializationUtil::ParseComponentsf(char const* text, float& x, float& y)
{
    float* const outputs[] = {&x, &y};
    UIPropertySerializationUtilLocal::ParseFloats(text, outputs, 2);
}

void UIPropertySerializationUtil::ParseComponentsf(char const* text, float& x, float& y, float& z)
{
    float* const outputs[] = {&x, &y, &z};
    UIPropertySerializationUtilLocal::ParseFloats(text, outputs, 3);
}

void UIPropertySerializationUtil::ParseComponentsf(char const* text, float& x, float& y, float& z, float& w)
{
    float* const outputs[] = {&x, &y, &z, &w};
    UIPropertySerializationUtilLocal::ParseFloats(text, outputs, 4);
}

void UIPropertySerializationUtil::ParseComponentsi(char const* text, int& x, int& y)
{
    int* const outputs[] = {&x, &y};
    UIPropertySerializationUtilLocal::ParseInts(text, outputs, 2);
}

void UIPropertySerializationUtil::ParseComponentsi(char const* text, int& x, int& y, int& z, int& w)
{
    int* const outputs[] = {&x, &y, &z, &w};
    UIPropertySerializationUtilLocal::ParseInts(text, outputs, 4);
}

} // namespace Vantle
