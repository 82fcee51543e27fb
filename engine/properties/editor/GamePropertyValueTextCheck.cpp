/*
 * Decides whether typed text fits a property's type and, if not, words a message for the user.
 * Check picks the test by type, and small helpers judge the text without storing a value in the
 * property. The vector and colour tests split the text at commas and pass the parts to the number
 * tests, which trim spaces themselves, so "1, 2" is accepted like "1,2".
 */
#include "properties/editor/GamePropertyValueTextCheck.h"

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "properties/GamePropertyBaseType.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
namespace GamePropertyValueTextCheckLocal
{
const size_t kMinHexDigits = 4;
const size_t kMaxHexDigits = 8;
const size_t kMaxColourParts = 4;
const long kMaxColourComponent = 255;

// Text made up of spaces gives an empty string: first reaches the end, and last stops at first
// rather than passing it.
std::string Trimmed(std::string const& text)
{
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
    {
        ++first;
    }
    size_t last = text.size();
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
    {
        --last;
    }
    return text.substr(first, last - first);
}

bool IsInteger(std::string const& text, bool allowSign)
{
    std::string const trimmed = Trimmed(text);
    size_t index = 0;
    if (allowSign && index < trimmed.size() && (trimmed[index] == '+' || trimmed[index] == '-'))
    {
        ++index;
    }
    // Catches both empty text and a lone sign, so "-" fails while "-12" goes on to the digit loop.
    if (index == trimmed.size())
    {
        return false;
    }
    for (; index < trimmed.size(); ++index)
    {
        if (!std::isdigit(static_cast<unsigned char>(trimmed[index])))
        {
            return false;
        }
    }
    return true;
}

bool IsNumber(std::string const& text)
{
    std::string const trimmed = Trimmed(text);
    // strtod reads nothing from empty text and leaves end at its terminator, which the final test
    // would take for success.
    if (trimmed.empty())
    {
        return false;
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number. "1e999" is refused this way, and "12x" because end stops at
    // the x.
    errno = 0;
    std::strtod(trimmed.c_str(), &end);
    return end != nullptr && *end == '\0' && errno != ERANGE;
}

// Keeps empty parts: "1,,2" gives three and empty text gives one. The number tests then reject the
// empty part, so a stray or trailing comma fails.
std::vector<std::string> Split(std::string const& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t const comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
            return parts;
        }
        start = comma + 1;
    }
}

/// Up to `count` numbers joined by commas (missing ones repeat the one before).
bool IsVector(std::string const& text, size_t count)
{
    std::vector<std::string> const parts = Split(text);
    if (parts.size() > count)
    {
        return false;
    }
    for (std::string const& part : parts)
    {
        if (!IsNumber(part))
        {
            return false;
        }
    }
    return true;
}

// Tries hex first: 4, 6 or 8 hex digits, such as "ff8000". Other text is read as decimal
// components, so "255" is one component because three digits are too short for hex, and "300"
// fails the limit.
bool IsColour(std::string const& text)
{
    std::string const trimmed = Trimmed(text);
    bool hex = trimmed.size() >= kMinHexDigits && trimmed.size() <= kMaxHexDigits && trimmed.size() % 2 == 0;
    for (char c : trimmed)
    {
        hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    }
    if (hex)
    {
        return true;
    }
    std::vector<std::string> const parts = Split(trimmed);
    if (parts.size() > kMaxColourParts)
    {
        return false;
    }
    for (std::string const& part : parts)
    {
        // IsInteger runs first and refuses signs, so atol sees digits alone and no lower bound is
        // needed.
        if (!IsInteger(part, false) || std::atol(Trimmed(part).c_str()) > kMaxColourComponent)
        {
            return false;
        }
    }
    return true;
}

bool IsBool(std::string const& text)
{
    std::string lower = Trimmed(text);
    for (char& c : lower)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "true" || lower == "false";
}

// The caller must know that StringValues is set before calling this. The text is compared as
// typed, without the trimming used by the other tests.
bool IsChoice(GameProperty* property, Vantle::AsciiString const& text)
{
    std::vector<Vantle::AsciiString> choices;
    property->StringValues()(choices, property);
    for (Vantle::AsciiString const& choice : choices)
    {
        if (choice.Equals(text))
        {
            return true;
        }
    }
    return false;
}

template <typename T>
bool IsType(GameProperty* property)
{
    return property->GetIsType(&GamePropertyBaseType<T>::TypeInfo);
}
} // namespace GamePropertyValueTextCheckLocal
} // namespace

// Each branch pairs a type with its failed test, so text that passes its type test still falls
// through to the choices branch. A whole-number property with choices therefore needs a whole
// number that is also one of them. String properties are exempt and take free text even when they
// offer choices. A null property returns false with an empty message.
bool GamePropertyValueTextCheck::Check(GameProperty* property, Vantle::AsciiString const& text,
                                       Vantle::AsciiString& message)
{
    using namespace GamePropertyValueTextCheckLocal;
    message = Vantle::AsciiString();
    if (property == nullptr)
    {
        return false;
    }
    // Building a std::string from a null pointer is undefined, so null text is treated as empty.
    std::string const value(text._GetPtr() != nullptr ? text._GetPtr() : "");
    char const* wanted = nullptr;
    if (IsType<int>(property) && !IsInteger(value, true))
    {
        wanted = "a whole number";
    }
    else if (IsType<unsigned long long>(property) && !IsInteger(value, true))
    {
        wanted = "a whole number";
    }
    else if (IsType<float>(property) && !IsNumber(value))
    {
        wanted = "a number";
    }
    else if (IsType<bool>(property) && !IsBool(value))
    {
        wanted = "true or false";
    }
    else if (IsType<_Vector2<float>>(property) && !IsVector(value, 2))
    {
        wanted = "up to 2 numbers separated by commas";
    }
    else if (IsType<_Vector3<float>>(property) && !IsVector(value, 3))
    {
        wanted = "up to 3 numbers separated by commas";
    }
    else if (IsType<_Vector4<float>>(property) && !IsVector(value, 4))
    {
        wanted = "up to 4 numbers separated by commas";
    }
    else if (IsType<Colour>(property) && !IsColour(value))
    {
        wanted = "a colour (hex digits or up to 4 values 0-255)";
    }
    else if (!property->IsContainer() && property->StringValues() && !IsType<Vantle::AsciiString>(property) &&
             !IsChoice(property, text))
    {
        wanted = "one of its choices";
    }
    if (wanted == nullptr)
    {
        return true;
    }
    // Typing abc for a whole number gives: "abc" is not a whole number.
    message = Vantle::AsciiString((std::string("\"") + value + "\" is not " + wanted).c_str());
    return false;
}
