/*
 * Turns the text parameters of a script command into typed callback arguments. Each Convert
 * overload fetches its text by index through TextAt, which tolerates a missing parameter, and then
 * parses or resolves it. The last, unnamed pointer argument carries no data and only selects the
 * overload by result type. Of these overloads only the int one touches the ok flag, and it only
 * clears it, so the caller must set it to true first and one failure survives later conversions.
 */
#include "ui/callbacks/UICallbackConversion.h"

#include "definitions/textforms/Serialization.h"

#include <climits>

namespace Vantle
{
namespace UICallbackConversion
{

static const int kDecimalBase = 10;
static const int kHexBase = 16;
static const int kOctalBase = 8;

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any base, so a single "less than base" test rejects both non-digits and digits
    // too big for the base.
    return INT_MAX;
}

// Reads an optional sign, a base prefix and then digits up to the first character that does not
// fit, ignoring the rest: "12abc" gives 12. On failure value is left untouched.
bool ParseNumber(char const* text, int& value)
{
    if (text == nullptr)
        return false;
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    int base = kDecimalBase;
    // The checks run left to right and stop at the terminator, so short text is not read past its
    // end. A hex digit must follow the prefix; "0xg" falls to the octal branch and gives 0.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < kHexBase)
    {
        base = kHexBase;
        text += 2;
    }
    else if (text[0] == '0')
    {
        // The leading zero is not skipped, so it counts as a digit and "0" alone succeeds. "010"
        // gives 8, and "09" stops at the 9 and gives 0.
        base = kOctalBase;
    }
    // Accumulated as a magnitude that stops growing past the largest one an int can take.
    long long const limit = negative ? -static_cast<long long>(INT_MIN) : static_cast<long long>(INT_MAX);
    long long magnitude = 0;
    bool anyDigit = false;
    for (; DigitValue(*text) < base; ++text)
    {
        anyDigit = true;
        // Cannot overflow: the magnitude was clamped to at most 2147483648 before, and that times
        // 16 plus 15 fits a long long. "99999999999" ends as 2147483647.
        magnitude = magnitude * base + DigitValue(*text);
        if (magnitude > limit)
            magnitude = limit;
    }
    if (!anyDigit)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool ParseBool(AsciiString const& text)
{
    // Typed truth values are exactly "true" (any case) or "1"; hand-written callbacks that want
    // the engine's wider text form read it with Deserialize<bool> themselves.
    return text.EqualsI(AsciiString("true")) || text.Equals(AsciiString("1"));
}

// Null means the parameter was left out, which differs from one present with empty text.
static AsciiString const* TextAt(Parameters const& parameters, std::size_t index)
{
    return index < parameters.size() ? &parameters[index].GetValue() : nullptr;
}

Component* Convert(Component* caller, Parameters const& parameters, std::size_t index, bool&, Component**)
{
    AsciiString const* text = TextAt(parameters, index);
    return text != nullptr ? UICallback::GetComponent(caller, *text) : nullptr;
}

AsciiString Convert(Component*, Parameters const& parameters, std::size_t index, bool&, AsciiString*)
{
    AsciiString const* text = TextAt(parameters, index);
    return text != nullptr ? *text : AsciiString();
}

// A missing or unparsable number yields 0 and clears ok, so a real 0 can be told from a failure.
int Convert(Component*, Parameters const& parameters, std::size_t index, bool& ok, int*)
{
    AsciiString const* text = TextAt(parameters, index);
    int value = 0;
    if (text == nullptr || !ParseNumber(text->_GetPtr(), value))
        ok = false;
    return value;
}

// Missing text and unrecognised text both become false without clearing ok.
bool Convert(Component*, Parameters const& parameters, std::size_t index, bool&, bool*)
{
    AsciiString const* text = TextAt(parameters, index);
    return text != nullptr && ParseBool(*text);
}

// Unlike the plain bool, this keeps a missing parameter apart from one that reads as false.
OptionalParam<bool> Convert(Component*, Parameters const& parameters, std::size_t index, bool&, OptionalParam<bool>*)
{
    AsciiString const* text = TextAt(parameters, index);
    return text != nullptr ? OptionalParam<bool>(ParseBool(*text)) : OptionalParam<bool>();
}

OptionalParam<AsciiString> Convert(Component*, Parameters const& parameters, std::size_t index, bool&,
                                   OptionalParam<AsciiString>*)
{
    AsciiString const* text = TextAt(parameters, index);
    return text != nullptr ? OptionalParam<AsciiString>(*text) : OptionalParam<AsciiString>();
}

} // namespace UICallbackConversion
} // namespace Vantle
