/*
 * Builds text from positional patterns such as "{0} of {1:x}" and rewrites printf formats into
 * that form. StringFormatArguments walks the pattern once, copies plain characters and hands each
 * placeholder's spec to FormatArgument::AppendTo, which picks a writer by the kind captured when
 * the argument was made. Output is appended, so what the string already held stays in front.
 * FormatBuffer formats numbers through a temporary string and then copies as much as fits into the
 * caller's fixed array.
 */
#include "core/text/StringFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
namespace StringFormatLocal
{
const char kNullText[] = "<NULL>";
const char kFloatError[] = "<Error printing float>";
// Only this much of a placeholder spec reaches printf.
const size_t kMaxFloatSpecLength = 13;
// Specs come from data: width and precision beyond this are refused rather
// than letting a text ask for a giant allocation.
const unsigned kMaxFloatWidth = 1024;
const size_t kFloatBufferSize = 128;
// Placeholder indices saturate here instead of overflowing.
const u32 kMaxIndex = 0xFFFFFFFFu;
const size_t kEstimatedArgumentLength = 16;
const char kLowerDigits[] = "0123456789abcdef";
const char kUpperDigits[] = "0123456789ABCDEF";

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 10, or 16 with lower- or upper-case digits when the format spec holds x or X
// (whichever comes first).
unsigned BaseOf(char const* spec, size_t specLength, char const** digits)
{
    *digits = kLowerDigits;
    for (size_t i = 0; i < specLength; ++i)
    {
        if (spec[i] == 'x')
            return 16;
        if (spec[i] == 'X')
        {
            *digits = kUpperDigits;
            return 16;
        }
    }
    return 10;
}

// Digits come out lowest first, so they are collected and then pushed in reverse: 26 in base 16
// yields 'a', then '1', and is written "1a". The do loop runs at least once, so 0 gives "0".
void AppendMagnitude(std::string& out, unsigned long long magnitude, unsigned base, char const* digits)
{
    char buffer[64];
    size_t count = 0;
    do
    {
        buffer[count++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    while (count > 0)
        out.push_back(buffer[--count]);
}

// The spec only selects the base; width and padding are ignored, so 255 with "08x" gives "ff". The
// sign precedes the magnitude in either base: -255 with "x" gives "-ff".
void AppendInteger(std::string& out, bool negative, unsigned long long magnitude, char const* spec, size_t specLength)
{
    char const* digits = nullptr;
    unsigned const base = BaseOf(spec, specLength, &digits);
    if (negative)
        out.push_back('-');
    AppendMagnitude(out, magnitude, base, digits);
}

// Accepts only printf's flags, width and precision: [-+ #0]*[0-9]*(.[0-9]*)?
bool IsSafeFloatSpec(std::string const& spec)
{
    size_t i = 0;
    while (i < spec.size() && std::strchr("-+ #0", spec[i]) != nullptr)
        ++i;
    unsigned width = 0;
    while (i < spec.size() && IsDigit(spec[i]))
    {
        // Testing after each digit keeps the number from wrapping: it is at most 1024 before the
        // multiplication, so at most 10249 after it.
        width = width * 10 + static_cast<unsigned>(spec[i] - '0');
        if (width > kMaxFloatWidth)
            return false;
        ++i;
    }
    if (i < spec.size() && spec[i] == '.')
    {
        ++i;
        unsigned precision = 0;
        while (i < spec.size() && IsDigit(spec[i]))
        {
            precision = precision * 10 + static_cast<unsigned>(spec[i] - '0');
            if (precision > kMaxFloatWidth)
                return false;
            ++i;
        }
    }
    // Leftover characters fail the spec. A '*', for one, would make snprintf read an argument that
    // is not passed.
    return i == spec.size();
}

void AppendFloat(std::string& out, double value, char const* spec, size_t specLength)
{
    // The cut comes before the check, so the text validated is exactly the text used. An empty
    // spec passes and gives "%f"; "8.3" gives "%8.3f".
    std::string const usedSpec(spec, std::min(specLength, kMaxFloatSpecLength));
    if (!IsSafeFloatSpec(usedSpec))
    {
        out.append(kFloatError);
        return;
    }
    std::string const format = "%" + usedSpec + "f";
    char buffer[kFloatBufferSize];
    // The format is built from validated flags, width and precision only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int const length = std::snprintf(buffer, sizeof(buffer), format.c_str(), value);
    if (length < 0)
    {
        out.append(kFloatError);
        return;
    }
    // snprintf returns the length without the terminator, so 127 characters still fit here; from
    // 128 on the value is printed again into a heap buffer of the exact size.
    if (static_cast<size_t>(length) < sizeof(buffer))
    {
        out.append(buffer, static_cast<size_t>(length));
        return;
    }
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::snprintf(large.data(), large.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    out.append(large.data(), static_cast<size_t>(length));
}
} // namespace StringFormatLocal
} // namespace

namespace Vantle
{
// Only the integer and float kinds look at the spec; text, bool and pointer ignore it.
void FormatArgument::AppendTo(std::string& out, char const* spec, size_t specLength) const
{
    switch (m_kind)
    {
    case FORMATARGUMENT_TEXT:
        out.append(m_text, m_length);
        return;
    case FORMATARGUMENT_CSTRING:
        out.append(m_text != nullptr ? m_text : StringFormatLocal::kNullText);
        return;
    case FORMATARGUMENT_SIGNED:
    {
        bool const negative = m_signed < 0;
        // Negate in unsigned arithmetic so the most negative value survives.
        unsigned long long const magnitude =
            negative ? 0ull - static_cast<unsigned long long>(m_signed) : static_cast<unsigned long long>(m_signed);
        StringFormatLocal::AppendInteger(out, negative, magnitude, spec, specLength);
        return;
    }
    case FORMATARGUMENT_UNSIGNED:
        StringFormatLocal::AppendInteger(out, false, m_unsigned, spec, specLength);
        return;
    case FORMATARGUMENT_FLOAT:
        StringFormatLocal::AppendFloat(out, m_float, spec, specLength);
        return;
    case FORMATARGUMENT_BOOL:
        out.push_back(m_unsigned != 0 ? '1' : '0');
        return;
    case FORMATARGUMENT_POINTER:
        out.append("0x");
        StringFormatLocal::AppendMagnitude(out, reinterpret_cast<std::uintptr_t>(m_pointer), 16,
                                           StringFormatLocal::kLowerDigits);
        return;
    }
}

void StringFormatArguments(std::string& out, char const* format, FormatArgument const* arguments, u32 count)
{
    if (format == nullptr)
        return;
    out.reserve(out.size() + std::strlen(format) + count * StringFormatLocal::kEstimatedArgumentLength);
    char const* p = format;
    while (*p != 0)
    {
        if (*p != '{')
        {
            out.push_back(*p++);
            continue;
        }
        char const* q = p + 1;
        u32 index = 0;
        while (StringFormatLocal::IsDigit(*q))
        {
            u32 const digit = static_cast<u32>(*q - '0');
            // Tests whether index * 10 + digit would pass the limit before computing it: 429496729
            // with digit 5 gives exactly 4294967295, with digit 6 it saturates. A saturated index
            // stays there and is never below count.
            index = index > (StringFormatLocal::kMaxIndex - digit) / 10 ? StringFormatLocal::kMaxIndex : index * 10 + digit;
            ++q;
        }
        char const* spec = q;
        char const* specEnd = q;
        if (*q == ':')
        {
            spec = ++q;
            while (*q != 0 && *q != '}')
                ++q;
            specEnd = q;
        }
        // Reached for a missing '}' and for "{}". Only the brace is consumed and scanning resumes
        // right after it, so "{{0}" yields a brace followed by argument 0.
        if (*q != '}' || q == p + 1)
        {
            // Not a placeholder: the brace is plain text.
            out.push_back('{');
            ++p;
            continue;
        }
        if (index < count)
        {
            arguments[index].AppendTo(out, spec, static_cast<size_t>(specEnd - spec));
        }
        else
        {
            // The number is written back from its parsed value, so leading zeros and the spec are
            // dropped: "{07:x}" with two arguments becomes "{7}".
            out.push_back('{');
            out.append(std::to_string(index));
            out.push_back('}');
        }
        p = q + 1;
    }
}

u32 FormatBuffer::FormatIndexed(char* buffer, u32 freeCount, char const* pattern, int value)
{
    std::string text;
    StringFormat(text, pattern, value);
    FormatBuffer writer(buffer, freeCount);
    writer.Append(text.data(), static_cast<u32>(text.size()));
    return writer.GetWritten();
}

void FormatBuffer::Append(char const* text, u32 length)
{
    if (text == nullptr)
    {
        text = StringFormatLocal::kNullText;
        length = static_cast<u32>(sizeof(StringFormatLocal::kNullText) - 1);
    }
    if (m_buffer == nullptr)
        return;
    // Each copy is capped at the room left, so m_written never exceeds m_free and the subtraction
    // cannot wrap. With 10 free and 7 written, a text of 5 adds 3.
    u32 const room = m_free - m_written;
    u32 const copied = std::min(room, length);
    std::memcpy(m_buffer + m_written, text, copied);
    m_written += copied;
}

void FormatBuffer::AppendInt(int value, char const* spec, u32 specLength)
{
    std::string text;
    FormatArgument(value).AppendTo(text, spec, spec == nullptr ? 0 : specLength);
    Append(text.data(), static_cast<u32>(text.size()));
}

// Flags, width, precision, length modifier and letter are parsed only to find where the
// placeholder ends: "%5.2f of %s" becomes "{0} of {1}" and returns 2.
int ConvertFormatting(char const* format, std::string& out)
{
    if (format == nullptr)
        return 0;
    int slots = 0;
    char const* p = format;
    while (*p != 0)
    {
        if (*p != '%')
        {
            out.push_back(*p++);
            continue;
        }
        if (p[1] == '%')
        {
            out.push_back('%');
            p += 2;
            continue;
        }
        char const* q = p + 1;
        // strchr also finds the terminating zero of its set, so the end of the format must be
        // tested first.
        while (*q != 0 && std::strchr(" #+-0", *q) != nullptr)
            ++q;
        bool const starWidth = *q == '*';
        if (starWidth)
            ++q;
        else
            while (StringFormatLocal::IsDigit(*q))
                ++q;
        bool starPrecision = false;
        if (*q == '.')
        {
            ++q;
            starPrecision = *q == '*';
            if (starPrecision)
                ++q;
            else
                while (StringFormatLocal::IsDigit(*q))
                    ++q;
        }
        if (*q == 'L' || *q == 'j' || *q == 't' || *q == 'z')
            ++q;
        else if (*q == 'h' || *q == 'l')
            q += (q[1] == *q) ? 2 : 1;
        char const conversion = *q;
        bool const known = conversion != 0 && std::strchr("AEFGXacdefginopsux", conversion) != nullptr;
        // A '*' precision is not converted and takes no slot: "%.*f" comes through unchanged.
        if (!known || starPrecision)
        {
            // Left as written: the rest of the placeholder is plain text.
            out.push_back('%');
            ++p;
            continue;
        }
        // A '*' width occupies the slot before its value, so the value sits one further: after one
        // plain slot, "%*d" becomes "{2}" and slots rises to 3.
        int const index = slots + (starWidth ? 1 : 0);
        out.push_back('{');
        out.append(std::to_string(index));
        out.push_back('}');
        slots = index + 1;
        p = q + 1;
    }
    return slots;
}
} // namespace Vantle
