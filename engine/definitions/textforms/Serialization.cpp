/*
 * Turns UI property values into text and back, with one specialisation per value type. On reading,
 * integers go through a strict scanner that must match the whole text, while floats and component
 * lists go to UIPropertySerializationUtil, which stops at the first thing it cannot read. Booleans
 * are decided by what is left after a false token, and colours by trying a list, a hex form and
 * then a name. On writing, floats and the types made of them share one formatter.
 */
#include "definitions/textforms/Serialization.h"

#include "core/math/WebColour.h"
#include "core/text/StringFunctions.h"
#include "definitions/textforms/UIPropertySerializationUtil.h"

#include <charconv>
#include <cstring>
#include <strings.h>

namespace
{
namespace SerializationLocal
{
const int kFloatDecimals = 5;
/// The formatted float is cut to this many characters (a buffer of 64 with its terminator).
const unsigned int kMaxFloatChars = 63;
const char kTrueText[] = "True";
const char kFalseText[] = "False";
const char kFalseWord[] = "false";
const unsigned int kFalseWordLength = 5;
const char kSeparator[] = ",";
const u32 kMaxMagnitude = 0xFFFFFFFFu;
const u32 kIntMaxMagnitude = 0x7FFFFFFFu;
// The negative side reaches one further than the positive: -2147483648 against 2147483647.
const u32 kIntMinMagnitude = 0x80000000u;
// The "0x" prefix plus eight digits; the shorter form below has six digits and no alpha.
const unsigned int kColourLongHexLength = 10;
const unsigned int kColourShortHexLength = 8;
const u32 kOpaqueAlpha = 0xFFu;

// Vertical tab and form feed are not in this set, so they count as leftover text and make a
// boolean true.
bool IsBoolSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Consumes one zero numeral ("-0", "00.00", "0e5"...) if the text starts with one.
void SkipZeroNumeral(char const*& c)
{
    char const* p = c;
    if (*p == '+' || *p == '-')
    {
        ++p;
    }
    // The caller's pointer is written only at the end, so for "-5" or a lone sign nothing is
    // consumed and the text still counts as true.
    if (*p != '0')
    {
        return;
    }
    while (*p == '0')
    {
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        while (*p == '0')
        {
            ++p;
        }
    }
    // The exponent is consumed only when digits follow it. "0e5" and "0d+3" vanish whole, whereas
    // "0e" leaves the letter behind, which makes the boolean true; the digit loop then does
    // nothing because p still points at the letter.
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')
    {
        if (IsDigit(p[1]))
        {
            p += 1;
        }
        else if ((p[1] == '+' || p[1] == '-') && IsDigit(p[2]))
        {
            p += 2;
        }
        while (IsDigit(*p))
        {
            ++p;
        }
    }
    c = p;
}

/// Consumes at most one false token: a zero numeral, "false" (any case) or its first letter
/// alone, "n" or "no" (any case).
void SkipFalseToken(char const*& c)
{
    if (*c == 'f' || *c == 'F')
    {
        // "false" goes as a word, otherwise just the first letter: "F" reads as false, but "fa"
        // leaves "a" and reads as true.
        c += strncasecmp(c, kFalseWord, kFalseWordLength) == 0 ? kFalseWordLength : 1;
        return;
    }
    if (*c == 'n' || *c == 'N')
    {
        ++c;
        if (*c == 'o' || *c == 'O')
        {
            ++c;
        }
        return;
    }
    SkipZeroNumeral(c);
}

struct IntegerText
{
    // Check this first: on failure the sign may already be set while the magnitude is still 0.
    bool m_valid;
    bool m_negative;
    // Lets the signed reader take the digits as a bit pattern instead of saturating.
    bool m_hex;
    /// Saturates at 0xFFFFFFFF instead of wrapping.
    u32 m_magnitude;
};

/// Spaces and tabs around, an optional sign, then "0x" and hex digits or decimal digits and
/// nothing else.
IntegerText ReadIntegerText(char const* text)
{
    IntegerText result = {false, false, false, 0};
    if (text == nullptr)
    {
        return result;
    }
    char const* begin = text;
    while (*begin == ' ' || *begin == '\t')
    {
        ++begin;
    }
    char const* end = begin + std::strlen(begin);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
    {
        --end;
    }
    if (begin == end)
    {
        return result;
    }
    if (*begin == '-' || *begin == '+')
    {
        result.m_negative = *begin == '-';
        ++begin;
    }
    u64 magnitude = 0;
    // Only a lower-case "x" marks hex; "0X1F" goes to the decimal branch and fails at the "X".
    if (end - begin >= 2 && begin[0] == '0' && begin[1] == 'x')
    {
        begin += 2;
        if (begin == end)
        {
            return result;
        }
        for (char const* c = begin; c != end; ++c)
        {
            const int digit = HexDigitValue(*c);
            if (digit < 0)
            {
                return result;
            }
            magnitude = magnitude * 16 + static_cast<u64>(digit);
            // Clamping after every digit keeps the next multiplication well inside 64 bits,
            // however long the text is; once at the limit, further digits leave it there.
            magnitude = magnitude > kMaxMagnitude ? kMaxMagnitude : magnitude;
        }
        result.m_hex = true;
    }
    else
    {
        if (begin == end)
        {
            return result;
        }
        for (char const* c = begin; c != end; ++c)
        {
            if (!IsDigit(*c))
            {
                return result;
            }
            magnitude = magnitude * 10 + static_cast<u64>(*c - '0');
            magnitude = magnitude > kMaxMagnitude ? kMaxMagnitude : magnitude;
        }
    }
    result.m_valid = true;
    result.m_magnitude = static_cast<u32>(magnitude);
    return result;
}

/// One channel from two hex digits; 0 when either is not a hex digit.
u32 HexPair(char const* pair)
{
    // "1F" gives 1 * 16 + 15 = 31. A bad digit clears only its own channel.
    const int high = HexDigitValue(pair[0]);
    const int low = HexDigitValue(pair[1]);
    if (high < 0 || low < 0)
    {
        return 0;
    }
    return static_cast<u32>(high * 16 + low);
}

Vantle::AsciiString JoinFloats(float const* values, int count)
{
    Vantle::AsciiString text;
    for (int index = 0; index < count; ++index)
    {
        if (index > 0)
        {
            text.Append(kSeparator);
        }
        text.Append(Vantle::SerializePackedFloat(values[index]));
    }
    return text;
}
} // namespace SerializationLocal
} // namespace

namespace Vantle
{

AsciiString SerializePackedFloat(float value)
{
    // The longest finite float needs 46 characters here (sign, 39 digits, point, five decimals),
    // so the cut does not touch it.
    char buffer[SerializationLocal::kMaxFloatChars + 1];
    // Five decimals of the exact value, independent of the process locale.
    std::to_chars_result written = std::to_chars(buffer, buffer + SerializationLocal::kMaxFloatChars,
                                                 static_cast<double>(value), std::chars_format::fixed,
                                                 SerializationLocal::kFloatDecimals);
    unsigned int length = written.ec == std::errc() ? static_cast<unsigned int>(written.ptr - buffer) : 0;
    // Zeros are trimmed only when there is a point, and the point stops the loop: "100.00000"
    // loses five zeros, then the point, and stays "100".
    if (std::memchr(buffer, '.', length) != nullptr)
    {
        while (length > 0 && buffer[length - 1] == '0')
        {
            --length;
        }
        if (length > 0 && buffer[length - 1] == '.')
        {
            --length;
        }
    }
    return AsciiString(buffer, length);
}

// Strips white space, at most one false token and white space again; whatever remains means true.
// " no " is false, "0.5" leaves "5" and is true, and "0 0" is true because only one token is
// taken.
template <>
bool Deserialize<bool>(char const* text)
{
    if (text == nullptr || *text == '\0')
    {
        return false;
    }
    char const* c = text;
    while (SerializationLocal::IsBoolSpace(*c))
    {
        ++c;
    }
    SerializationLocal::SkipFalseToken(c);
    while (SerializationLocal::IsBoolSpace(*c))
    {
        ++c;
    }
    return *c != '\0';
}

template <>
AsciiString Deserialize<AsciiString>(char const* text)
{
    return text != nullptr ? AsciiString(text) : AsciiString();
}

// Text after the number is ignored: "1.5px" gives 1.5, unlike the integer readers, which return 0
// for "15px".
template <>
float Deserialize<float>(char const* text)
{
    if (text == nullptr)
    {
        return 0.0f;
    }
    float value = 0.0f;
    char const* cursor = text;
    return UIPropertySerializationUtil::ReadLeadingFloat(cursor, value) ? value : 0.0f;
}

template <>
int Deserialize<int>(char const* text)
{
    const SerializationLocal::IntegerText number = SerializationLocal::ReadIntegerText(text);
    if (!number.m_valid)
    {
        return 0;
    }
    if (number.m_hex)
    {
        // A hex text is a bit pattern: "0xFFFFFFFF" is -1.
        const u32 pattern = number.m_negative ? 0u - number.m_magnitude : number.m_magnitude;
        return static_cast<int>(pattern);
    }
    if (number.m_negative)
    {
        const u32 magnitude = number.m_magnitude > SerializationLocal::kIntMinMagnitude
                                  ? SerializationLocal::kIntMinMagnitude
                                  : number.m_magnitude;
        // Negated in 64 bits because 2147483648 does not fit an int until it carries the minus
        // sign.
        return static_cast<int>(-static_cast<i64>(magnitude));
    }
    const u32 magnitude = number.m_magnitude > SerializationLocal::kIntMaxMagnitude
                              ? SerializationLocal::kIntMaxMagnitude
                              : number.m_magnitude;
    return static_cast<int>(magnitude);
}

template <>
unsigned int Deserialize<unsigned int>(char const* text)
{
    const SerializationLocal::IntegerText number = SerializationLocal::ReadIntegerText(text);
    if (!number.m_valid)
    {
        return 0;
    }
    // A sign is taken modulo 2 to the 32: "-1" is 4294967295.
    return number.m_negative ? 0u - number.m_magnitude : number.m_magnitude;
}

template <>
_Vector2<float> Deserialize<_Vector2<float>>(char const* text)
{
    // The zeros set here are what missing components keep: "5" gives (5, 0), and a null text gives
    // (0, 0).
    _Vector2<float> value(0.0f, 0.0f);
    UIPropertySerializationUtil::ParseComponentsf(text, value.x, value.y);
    return value;
}

template <>
_Vector3<float> Deserialize<_Vector3<float>>(char const* text)
{
    _Vector3<float> value(0.0f, 0.0f, 0.0f);
    UIPropertySerializationUtil::ParseComponentsf(text, value.x, value.y, value.z);
    return value;
}

template <>
_Vector4<float> Deserialize<_Vector4<float>>(char const* text)
{
    _Vector4<float> value(0.0f, 0.0f, 0.0f, 0.0f);
    UIPropertySerializationUtil::ParseComponentsf(text, value.x, value.y, value.z, value.w);
    return value;
}

template <>
ComponentRotation Deserialize<ComponentRotation>(char const* text)
{
    // Components the text does not reach keep what the default constructor gave them.
    ComponentRotation value;
    UIPropertySerializationUtil::ParseComponentsf(text, value.x, value.y, value.z);
    return value;
}

// The order of the tests matters: a comma selects the decimal list before the hex and name forms
// are tried. Null or empty text and unknown names give white, but a hex text of the wrong length
// gives black.
template <>
Colour Deserialize<Colour>(char const* text)
{
    if (text == nullptr || *text == '\0')
    {
        return Colour::White;
    }
    if (std::strchr(text, ',') != nullptr)
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        // Stays 0 when the list has only three numbers, so "255,0,0" is fully transparent.
        int alpha = 0;
        UIPropertySerializationUtil::ParseComponentsi(text, red, green, blue, alpha);
        // Each channel keeps its low eight bits, so 256 becomes 0 and -1 becomes 255. The text has
        // alpha last but the packed value has it on top: "255,128,0,255" gives 0xFFFF8000.
        const u32 argb = ((static_cast<u32>(alpha) & 0xFFu) << 24) | ((static_cast<u32>(red) & 0xFFu) << 16) |
                         ((static_cast<u32>(green) & 0xFFu) << 8) | (static_cast<u32>(blue) & 0xFFu);
        return Colour(argb);
    }
    if (text[0] == '0' && text[1] == 'x')
    {
        const std::size_t length = std::strlen(text);
        if (length == SerializationLocal::kColourLongHexLength)
        {
            // Alpha comes first in this form: "0x80FF0000" is red with alpha 128.
            return Colour((SerializationLocal::HexPair(text + 2) << 24) | (SerializationLocal::HexPair(text + 4) << 16) |
                          (SerializationLocal::HexPair(text + 6) << 8) | SerializationLocal::HexPair(text + 8));
        }
        if (length == SerializationLocal::kColourShortHexLength)
        {
            return Colour((SerializationLocal::kOpaqueAlpha << 24) | (SerializationLocal::HexPair(text + 2) << 16) |
                          (SerializationLocal::HexPair(text + 4) << 8) | SerializationLocal::HexPair(text + 6));
        }
        return Colour::Black;
    }
    const WebColour::Type named = WebColour::Parse(text);
    return named != WebColour::WEBCOLOUR_NONE ? Colour(named) : Colour::White;
}

template <>
Boolean Deserialize<Boolean>(char const* text)
{
    return Boolean(Deserialize<bool>(text));
}

template <>
_Point2D<int> Deserialize<_Point2D<int>>(char const* text)
{
    _Point2D<int> value(0, 0);
    UIPropertySerializationUtil::ParseComponentsi(text, value.x, value.y);
    return value;
}

// The reader matches "False" in any case, and "True" is no false token, so both read back.
template <>
AsciiString Serialize<bool>(bool const& value)
{
    return AsciiString(value ? SerializationLocal::kTrueText : SerializationLocal::kFalseText);
}

template <>
AsciiString Serialize<AsciiString>(AsciiString const& value)
{
    return value;
}

template <>
AsciiString Serialize<float>(float const& value)
{
    return SerializePackedFloat(value);
}

template <>
AsciiString Serialize<int>(int const& value)
{
    AsciiString text;
    text.Append(value);
    return text;
}

template <>
AsciiString Serialize<unsigned int>(unsigned int const& value)
{
    AsciiString text;
    text.Append(value);
    return text;
}

template <>
AsciiString Serialize<_Vector2<float>>(_Vector2<float> const& value)
{
    const float components[] = {value.x, value.y};
    return SerializationLocal::JoinFloats(components, 2);
}

template <>
AsciiString Serialize<_Vector3<float>>(_Vector3<float> const& value)
{
    const float components[] = {value.x, value.y, value.z};
    return SerializationLocal::JoinFloats(components, 3);
}

template <>
AsciiString Serialize<_Vector4<float>>(_Vector4<float> const& value)
{
    const float components[] = {value.x, value.y, value.z, value.w};
    return SerializationLocal::JoinFloats(components, 4);
}

template <>
AsciiString Serialize<ComponentRotation>(ComponentRotation const& value)
{
    const float components[] = {value.x, value.y, value.z};
    return SerializationLocal::JoinFloats(components, 3);
}

// Written in decimal as red, green, blue, alpha, the order the reader's comma branch expects.
// Alpha is written even when opaque, since the reader takes a missing one as 0.
template <>
AsciiString Serialize<Colour>(Colour const& value)
{
    AsciiString text;
    text.Append(static_cast<unsigned int>(value.GetRed()));
    text.Append(SerializationLocal::kSeparator);
    text.Append(static_cast<unsigned int>(value.GetGreen()));
    text.Append(SerializationLocal::kSeparator);
    text.Append(static_cast<unsigned int>(value.GetBlue()));
    text.Append(SerializationLocal::kSeparator);
    text.Append(static_cast<unsigned int>(value.GetAlpha()));
    return text;
}

} // namespace Vantle
