/*
 * Converts property values to text and back, one ToString and FromString pair per type. Vectors of
 * every size share ReadVector and WriteVector, and both colour notations end in MakeColour.
 * Colours are read as hexadecimal or decimal but written only as decimal. Floats are written with
 * at most six decimals, so a value such as 0.0000001 becomes "0" and does not survive a round
 * trip.
 */
#include "properties/values/GamePropertyTextForm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
namespace GamePropertyTextFormLocal
{
// Ample for "%f": the largest float needs 39 digits, a point, six decimals and perhaps a sign.
const int kNumberBufferSize = 512;
// Three digits or fewer stay decimal, so "128" is a grey and not a hexadecimal colour.
const unsigned kMinHexColourLength = 4;
const unsigned kMaxHexColourLength = 8;
const int kMaxColourComponents = 4;
const int kMaxColourComponent = 255;

char const* Chars(Vantle::AsciiString const& text)
{
    return text._GetPtr();
}

// Adds to the end of the text without clearing it, which lets WriteVector build a list; callers
// wanting only the number clear the text first. Nothing is added if formatting fails.
void AppendFloat(float value, Vantle::AsciiString& text)
{
    char buffer[kNumberBufferSize];
    int written = std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    if (written <= 0 || written >= kNumberBufferSize)
    {
        return;
    }
    // Only digits after a point may be trimmed. "100.000000" loses its decimals and then the
    // point, and the loop never reaches the zeros of "100"; "inf" and "nan" have no point and pass
    // unchanged.
    if (std::strchr(buffer, '.') != nullptr)
    {
        while (written > 0 && buffer[written - 1] == '0')
        {
            --written;
        }
        if (written > 0 && buffer[written - 1] == '.')
        {
            --written;
        }
    }
    text.Append(buffer, static_cast<unsigned>(written));
}

// Reads up to `count` comma-separated components; missing ones repeat the one before.
void ReadVector(Vantle::AsciiString const& text, float* components, int count)
{
    // Empty text returns right after this, so it yields the zero vector.
    for (int index = 0; index < count; ++index)
    {
        components[index] = 0.0f;
    }
    if (text.IsEmpty())
    {
        return;
    }
    char const* part = Chars(text);
    int read = 0;
    while (read < count)
    {
        // The number ends at the comma by itself. An empty part counts as present and reads as 0:
        // "1,,3" gives 1, 0, 3.
        components[read] = static_cast<float>(std::atof(part));
        ++read;
        char const* comma = std::strchr(part, ',');
        if (comma == nullptr)
        {
            break;
        }
        part = comma + 1;
    }
    // At least one component has been read here, so index - 1 is valid. For three components "2"
    // gives 2, 2, 2 and "1,2" gives 1, 2, 2.
    for (int index = read; index < count; ++index)
    {
        components[index] = components[index - 1];
    }
}

void WriteVector(float const* components, int count, Vantle::AsciiString& text)
{
    text = Vantle::AsciiString();
    for (int index = 0; index < count; ++index)
    {
        if (index > 0)
        {
            text.Append(',');
        }
        AppendFloat(components[index], text);
    }
}

bool IsHexDigit(char character)
{
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

// Decides which notation FromString uses for a colour. Four or more plain digits count as
// hexadecimal even if meant as decimal: "1000" is red 16, green 0. A comma or any other character
// that is not a hexadecimal digit selects the decimal list.
bool IsHexColour(Vantle::AsciiString const& text)
{
    unsigned const length = text.GetLength();
    if (length < kMinHexColourLength || length > kMaxHexColourLength)
    {
        return false;
    }
    char const* chars = Chars(text);
    for (unsigned index = 0; index < length; ++index)
    {
        if (!IsHexDigit(chars[index]))
        {
            return false;
        }
    }
    return true;
}

int ClampComponent(int component)
{
    if (component < 0)
    {
        return 0;
    }
    return component > kMaxColourComponent ? kMaxColourComponent : component;
}

// Packs alpha into the top byte, then red, green and blue: 255, 128, 0, 255 becomes 0xFFFF8000.
// Each component must be within 0 to 255 or it would spill into its neighbours; the callers ensure
// this by clamping or by reading only two hexadecimal digits.
Colour MakeColour(int const* rgba)
{
    return Colour((static_cast<u32>(rgba[3]) << 24) | (static_cast<u32>(rgba[0]) << 16) |
                  (static_cast<u32>(rgba[1]) << 8) | static_cast<u32>(rgba[2]));
}
} // namespace GamePropertyTextFormLocal
} // namespace

namespace GamePropertyTextForm
{

void ToString(int const& value, Vantle::AsciiString& text)
{
    char buffer[GamePropertyTextFormLocal::kNumberBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    text = buffer;
}

void ToString(unsigned long long const& value, Vantle::AsciiString& text)
{
    char buffer[GamePropertyTextFormLocal::kNumberBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%llu", value);
    text = buffer;
}

void ToString(float const& value, Vantle::AsciiString& text)
{
    text = Vantle::AsciiString();
    GamePropertyTextFormLocal::AppendFloat(value, text);
}

void ToString(bool const& value, Vantle::AsciiString& text)
{
    text = value ? "true" : "false";
}

void ToString(Vantle::AsciiString const& value, Vantle::AsciiString& text)
{
    text = value;
}

void ToString(_Vector2<float> const& value, Vantle::AsciiString& text)
{
    float const components[] = {value.x, value.y};
    GamePropertyTextFormLocal::WriteVector(components, 2, text);
}

void ToString(_Vector3<float> const& value, Vantle::AsciiString& text)
{
    float const components[] = {value.x, value.y, value.z};
    GamePropertyTextFormLocal::WriteVector(components, 3, text);
}

void ToString(_Vector4<float> const& value, Vantle::AsciiString& text)
{
    float const components[] = {value.x, value.y, value.z, value.w};
    GamePropertyTextFormLocal::WriteVector(components, 4, text);
}

void ToString(Colour const& value, Vantle::AsciiString& text)
{
    char buffer[GamePropertyTextFormLocal::kNumberBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%u,%u,%u,%u", static_cast<unsigned>(value.GetRed()),
                  static_cast<unsigned>(value.GetGreen()), static_cast<unsigned>(value.GetBlue()),
                  static_cast<unsigned>(value.GetAlpha()));
    text = buffer;
}

void FromString(Vantle::AsciiString const& text, int& value)
{
    // Reads the leading number and ignores what follows, so "12abc" gives 12.
    value = std::atoi(GamePropertyTextFormLocal::Chars(text));
}

void FromString(Vantle::AsciiString const& text, unsigned long long& value)
{
    char const* cursor = GamePropertyTextFormLocal::Chars(text);
    bool negative = false;
    if (*cursor == '+' || *cursor == '-')
    {
        negative = *cursor == '-';
        ++cursor;
    }
    unsigned long long result = 0;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
    {
        result = result * 10u + static_cast<unsigned long long>(*cursor - '0');
    }
    // Negation wraps as unsigned arithmetic: "-1" gives 18446744073709551615. Text without digits
    // gives 0.
    value = negative ? 0u - result : result;
}

void FromString(Vantle::AsciiString const& text, float& value)
{
    value = static_cast<float>(std::atof(GamePropertyTextFormLocal::Chars(text)));
}

void FromString(Vantle::AsciiString const& text, bool& value)
{
    // The whole text must match, so "1", "yes" and "true " are all false.
    value = text.ToLowercase().Equals(Vantle::AsciiString("true"));
}

void FromString(Vantle::AsciiString const& text, Vantle::AsciiString& value)
{
    value = text;
}

void FromString(Vantle::AsciiString const& text, _Vector2<float>& value)
{
    float components[2];
    GamePropertyTextFormLocal::ReadVector(text, components, 2);
    value = _Vector2<float>(components[0], components[1]);
}

void FromString(Vantle::AsciiString const& text, _Vector3<float>& value)
{
    float components[3];
    GamePropertyTextFormLocal::ReadVector(text, components, 3);
    value = _Vector3<float>(components[0], components[1], components[2]);
}

void FromString(Vantle::AsciiString const& text, _Vector4<float>& value)
{
    float components[4];
    GamePropertyTextFormLocal::ReadVector(text, components, 4);
    value = _Vector4<float>(components[0], components[1], components[2], components[3]);
}

void FromString(Vantle::AsciiString const& text, Colour& value)
{
    using namespace GamePropertyTextFormLocal;
    // Starting from opaque white decides what missing hexadecimal pairs become: "FF80" gives red
    // 255, green 128, blue 255 and alpha 255.
    int rgba[kMaxColourComponents] = {kMaxColourComponent, kMaxColourComponent, kMaxColourComponent,
                                      kMaxColourComponent};
    if (IsHexColour(text))
    {
        char const* chars = Chars(text);
        // An odd last digit is dropped: "FF800" has two pairs and reads like "FF80". The length
        // limit of 8 keeps the pairs within the four components.
        unsigned const pairs = text.GetLength() / 2;
        for (unsigned pair = 0; pair < pairs; ++pair)
        {
            // The terminator stops sscanf after exactly one pair.
            char digits[3] = {chars[pair * 2], chars[pair * 2 + 1], 0};
            unsigned component = 0;
            std::sscanf(digits, "%x", &component);
            rgba[pair] = static_cast<int>(component);
        }
        value = MakeColour(rgba);
        return;
    }
    char const* part = Chars(text);
    int read = 0;
    while (read < kMaxColourComponents)
    {
        // Text that is no number reads as 0, so "abc", too short for hexadecimal, becomes opaque
        // black.
        rgba[read] = ClampComponent(std::atoi(part));
        ++read;
        char const* comma = std::strchr(part, ',');
        if (comma == nullptr)
        {
            break;
        }
        part = comma + 1;
    }
    // A grey from one part, a repeated green from two; alpha stays opaque unless given.
    if (read == 1)
    {
        // "128" gives 128, 128, 128, 255.
        rgba[1] = rgba[0];
        rgba[2] = rgba[0];
    }
    else if (read == 2)
    {
        // "255,128" gives 255, 128, 128, 255.
        rgba[2] = rgba[1];
    }
    value = MakeColour(rgba);
}

} // namespace GamePropertyTextForm
