/*
 * Turns the text of SVG attributes into values: colours, numbers, transforms, point lists, path
 * commands and the paint settings of an ElementState. Style text is split into declarations that
 * go through the same name table as single presentation attributes; the handler of the matching
 * row writes the value and its Set flag. The readers move a pointer over zero-terminated text, and
 * the small helpers stop at the terminating zero. Numbers are read in double precision and
 * narrowed by ToFloat. The colour and attribute tables are searched by bisection, so new rows must
 * keep their sort order.
 */
#include "text/vectorimage/SvgAttributes.h"

#include "text/vectorimage/PathCommandQueue.h"
#include "text/vectorimage/SVGPathTokenizer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace Vantle
{
namespace SvgAttributes
{
namespace
{
namespace SvgAttributesLocal
{
using VectorImageDOM::ColouringMode;
using VectorImageDOM::Matrix2x3;

// Style declarations longer than these are ignored.
const size_t kMaxDeclarationName = 31;
const size_t kMaxDeclarationValue = 255;

const float kPercent = 100.0f;
// rgb() percentages scale to the 0-255 range.
const float kPercentToChannel = 2.55f;
// A float, so that std::min in ReadChannel compares two values of the same type.
const float kMaxChannel = 255.0f;
// Doubles a hex digit: d * 17 equals d * 16 + d, so F gives 255 and 8 gives 136 (0x88).
const unsigned kShortHexFactor = 17;
const double kDegreesToRadians = 0.017453292;
// Used for path arcs only. It differs from kDegreesToRadians after the ninth decimal, so swapping
// one for the other can change the last bits of a result.
const double kArcDegreesToRadians = 3.1415927 / 180.0;

// One colour keyword. rgb holds 0xRRGGBB with no alpha; ParseNamedColour adds the opaque alpha
// byte.
struct NamedColour
{
    char const* name;
    u32 rgb;
};

// The SVG 1.1 colour keywords, sorted for a case-insensitive binary search.
const NamedColour kSvgNamedColourTable[] = {
    {"aliceblue", 0xF0F8FFu},
    {"antiquewhite", 0xFAEBD7u},
    {"aqua", 0x00FFFFu},
    {"aquamarine", 0x7FFFD4u},
    {"azure", 0xF0FFFFu},
    {"beige", 0xF5F5DCu},
    {"bisque", 0xFFE4C4u},
    {"black", 0x000000u},
    {"blanchedalmond", 0xFFEBCDu},
    {"blue", 0x0000FFu},
    {"blueviolet", 0x8A2BE2u},
    {"brown", 0xA52A2Au},
    {"burlywood", 0xDEB887u},
    {"cadetblue", 0x5F9EA0u},
    {"chartreuse", 0x7FFF00u},
    {"chocolate", 0xD2691Eu},
    {"coral", 0xFF7F50u},
    {"cornflowerblue", 0x6495EDu},
    {"cornsilk", 0xFFF8DCu},
    {"crimson", 0xDC143Cu},
    {"cyan", 0x00FFFFu},
    {"darkblue", 0x00008Bu},
    {"darkcyan", 0x008B8Bu},
    {"darkgoldenrod", 0xB8860Bu},
    {"darkgray", 0xA9A9A9u},
    {"darkgreen", 0x006400u},
    {"darkgrey", 0xA9A9A9u},
    {"darkkhaki", 0xBDB76Bu},
    {"darkmagenta", 0x8B008Bu},
    {"darkolivegreen", 0x556B2Fu},
    {"darkorange", 0xFF8C00u},
    {"darkorchid", 0x9932CCu},
    {"darkred", 0x8B0000u},
    {"darksalmon", 0xE9967Au},
    {"darkseagreen", 0x8FBC8Fu},
    {"darkslateblue", 0x483D8Bu},
    {"darkslategray", 0x2F4F4Fu},
    {"darkslategrey", 0x2F4F4Fu},
    {"darkturquoise", 0x00CED1u},
    {"darkviolet", 0x9400D3u},
    {"deeppink", 0xFF1493u},
    {"deepskyblue", 0x00BFFFu},
    {"dimgray", 0x696969u},
    {"dimgrey", 0x696969u},
    {"dodgerblue", 0x1E90FFu},
    {"firebrick", 0xB22222u},
    {"floralwhite", 0xFFFAF0u},
    {"forestgreen", 0x228B22u},
    {"fuchsia", 0xFF00FFu},
    {"gainsboro", 0xDCDCDCu},
    {"ghostwhite", 0xF8F8FFu},
    {"gold", 0xFFD700u},
    {"goldenrod", 0xDAA520u},
    {"gray", 0x808080u},
    {"green", 0x008000u},
    {"greenyellow", 0xADFF2Fu},
    {"grey", 0x808080u},
    {"honeydew", 0xF0FFF0u},
    {"hotpink", 0xFF69B4u},
    {"indianred", 0xCD5C5Cu},
    {"indigo", 0x4B0082u},
    {"ivory", 0xFFFFF0u},
    {"khaki", 0xF0E68Cu},
    {"lavender", 0xE6E6FAu},
    {"lavenderblush", 0xFFF0F5u},
    {"lawngreen", 0x7CFC00u},
    {"lemonchiffon", 0xFFFACDu},
    {"lightblue", 0xADD8E6u},
    {"lightcoral", 0xF08080u},
    {"lightcyan", 0xE0FFFFu},
    {"lightgoldenrodyellow", 0xFAFAD2u},
    {"lightgray", 0xD3D3D3u},
    {"lightgreen", 0x90EE90u},
    {"lightgrey", 0xD3D3D3u},
    {"lightpink", 0xFFB6C1u},
    {"lightsalmon", 0xFFA07Au},
    {"lightseagreen", 0x20B2AAu},
    {"lightskyblue", 0x87CEFAu},
    {"lightslategray", 0x778899u},
    {"lightslategrey", 0x778899u},
    {"lightsteelblue", 0xB0C4DEu},
    {"lightyellow", 0xFFFFE0u},
    {"lime", 0x00FF00u},
    {"limegreen", 0x32CD32u},
    {"linen", 0xFAF0E6u},
    {"magenta", 0xFF00FFu},
    {"maroon", 0x800000u},
    {"mediumaquamarine", 0x66CDAAu},
    {"mediumblue", 0x0000CDu},
    {"mediumorchid", 0xBA55D3u},
    {"mediumpurple", 0x9370DBu},
    {"mediumseagreen", 0x3CB371u},
    {"mediumslateblue", 0x7B68EEu},
    {"mediumspringgreen", 0x00FA9Au},
    {"mediumturquoise", 0x48D1CCu},
    {"mediumvioletred", 0xC71585u},
    {"midnightblue", 0x191970u},
    {"mintcream", 0xF5FFFAu},
    {"mistyrose", 0xFFE4E1u},
    {"moccasin", 0xFFE4B5u},
    {"navajowhite", 0xFFDEADu},
    {"navy", 0x000080u},
    {"oldlace", 0xFDF5E6u},
    {"olive", 0x808000u},
    {"olivedrab", 0x6B8E23u},
    {"orange", 0xFFA500u},
    {"orangered", 0xFF4500u},
    {"orchid", 0xDA70D6u},
    {"palegoldenrod", 0xEEE8AAu},
    {"palegreen", 0x98FB98u},
    {"paleturquoise", 0xAFEEEEu},
    {"palevioletred", 0xDB7093u},
    {"papayawhip", 0xFFEFD5u},
    {"peachpuff", 0xFFDAB9u},
    {"peru", 0xCD853Fu},
    {"pink", 0xFFC0CBu},
    {"plum", 0xDDA0DDu},
    {"powderblue", 0xB0E0E6u},
    {"purple", 0x800080u},
    {"red", 0xFF0000u},
    {"rosybrown", 0xBC8F8Fu},
    {"royalblue", 0x4169E1u},
    {"saddlebrown", 0x8B4513u},
    {"salmon", 0xFA8072u},
    {"sandybrown", 0xF4A460u},
    {"seagreen", 0x2E8B57u},
    {"seashell", 0xFFF5EEu},
    {"sienna", 0xA0522Du},
    {"silver", 0xC0C0C0u},
    {"skyblue", 0x87CEEBu},
    {"slateblue", 0x6A5ACDu},
    {"slategray", 0x708090u},
    {"slategrey", 0x708090u},
    {"snow", 0xFFFAFAu},
    {"springgreen", 0x00FF7Fu},
    {"steelblue", 0x4682B4u},
    {"tan", 0xD2B48Cu},
    {"teal", 0x008080u},
    {"thistle", 0xD8BFD8u},
    {"tomato", 0xFF6347u},
    {"turquoise", 0x40E0D0u},
    {"violet", 0xEE82EEu},
    {"wheat", 0xF5DEB3u},
    {"white", 0xFFFFFFu},
    {"whitesmoke", 0xF5F5F5u},
    {"yellow", 0xFFFF00u},
    {"yellowgreen", 0x9ACD32u},
};

// Compares against fixed characters, so the result does not depend on the C locale as isspace
// would.
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Needs no length: the terminating zero is not white space, so the loop ends there at the latest.
char const* SkipWhiteSpace(char const* p)
{
    while (IsWhiteSpace(*p))
    {
        ++p;
    }
    return p;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters of a property or transform name. The ':' and '(' that follow such names are not among
// them, so a name scan stops right before them.
bool IsNameCharacter(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-';
}

// Returns -1 for a character that is no hex digit, the terminating zero included; callers test for
// a negative value before they combine digits.
int HexValue(char c)
{
    if (IsAsciiDigit(c))
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// The comparison ends at the zero of a text shorter than the prefix, so no length check is needed
// first.
bool StartsWithIgnoringCase(char const* text, char const* prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// A strtod number; false (p unchanged) when there is none.
bool ReadDouble(char const*& p, double& value)
{
    char* end = nullptr;
    // strtod skips leading white space itself, takes an exponent such as "1e-3", and uses the
    // decimal point of the current C locale.
    value = std::strtod(p, &end);
    // An unmoved end pointer is how strtod tells "no number" from a real 0.
    if (end == p)
    {
        return false;
    }
    p = end;
    return true;
}

// Reads "f80" or "ff8800". The colour is written only after all three channels have been read, so
// a failure leaves the caller's value alone.
bool ParseHexColour(char const* p, Colour& colour)
{
    // p is just after '#'. Look no further than the text's end: a short value must not make us
    // read past its terminating zero.
    size_t available = 0;
    while (available < 6 && p[available] != '\0')
    {
        ++available;
    }
    // The fourth character decides the form. In "abc" or "abc;" it is missing or no letter or
    // digit, so three digits are read; "abcd" counts as the long form and then fails for having
    // fewer than six characters.
    const bool longForm = available >= 4 && (IsAsciiLetter(p[3]) || IsAsciiDigit(p[3]));
    const size_t digits = longForm ? 6 : 3;
    if (available < digits)
    {
        return false;
    }
    int channel[3];
    for (size_t i = 0; i < 3; ++i)
    {
        if (longForm)
        {
            const int high = HexValue(p[2 * i]);
            const int low = HexValue(p[2 * i + 1]);
            if (high < 0 || low < 0)
            {
                return false;
            }
            // Two digits make one channel: "8a" gives 8 * 16 + 10 = 138.
            channel[i] = high * 16 + low;
        }
        else
        {
            const int value = HexValue(p[i]);
            if (value < 0)
            {
                return false;
            }
            channel[i] = value * kShortHexFactor;
        }
    }
    colour = Colour(0xFF000000u | (u32(channel[0]) << 16) | (u32(channel[1]) << 8) | u32(channel[2]));
    return true;
}

// One rgb() channel: a number, optionally a percentage, held to 0..255 and truncated.
bool ReadChannel(char const*& p, int& channel)
{
    double number = 0;
    if (!ReadDouble(p, number))
    {
        return false;
    }
    // In single precision, where 100% comes to exactly 255.
    float value = ToFloat(number);
    if (*p == '%')
    {
        ++p;
        value *= kPercentToChannel;
    }
    // Written as a negated comparison so that a NaN, which strtod can return, also becomes 0;
    // converting NaN to int is undefined.
    if (!(value > 0))
    {
        value = 0;
    }
    // The upper limit is applied before the conversion, so the int is in range even for huge
    // input. "50%" gives 127.5 and is cut to 127.
    channel = static_cast<int>(std::min(value, kMaxChannel));
    return true;
}

// Starts just after "rgb(". White space may stand around the separators, and reading ends with the
// third channel; what follows it is not looked at.
bool ParseRgbColour(char const* p, Colour& colour)
{
    int channel[3];
    for (int i = 0; i < 3; ++i)
    {
        if (!ReadChannel(p, channel[i]))
        {
            return false;
        }
        // The last channel needs no separator after it.
        if (i == 2)
        {
            break;
        }
        p = SkipWhiteSpace(p);
        if (*p != ',' && *p != ')')
        {
            return false;
        }
        p = SkipWhiteSpace(p + 1);
    }
    // Packs alpha, red, green and blue from the top byte down, so "255,128,0" becomes 0xFFFF8000.
    colour = Colour(0xFF000000u | (u32(channel[0]) << 16) | (u32(channel[1]) << 8) | u32(channel[2]));
    return true;
}

// Looks the text up by bisection, ignoring case. The comparison has to order names exactly as the
// table is sorted, or existing keywords would be missed.
bool ParseNamedColour(char const* p, Colour& colour)
{
    NamedColour const* begin = std::begin(kSvgNamedColourTable);
    NamedColour const* end = std::end(kSvgNamedColourTable);
    NamedColour const* found = std::lower_bound(
        begin, end, p, [](NamedColour const& entry, char const* name) { return strcasecmp(entry.name, name) < 0; });
    // lower_bound gives the first entry that is not less than the text, or the end, so a hit still
    // has to be checked for equality.
    if (found == end || strcasecmp(found->name, p) != 0)
    {
        return false;
    }
    colour = Colour(0xFF000000u | found->rgb);
    return true;
}

// fill and stroke: none, a gradient by url(#id), or a colour (opaque black when unreadable).
void ParsePaint(char const* value, ColouringMode& colouring, bool& isSet)
{
    char const* p = SkipWhiteSpace(value);
    if (strcasecmp(p, "none") == 0)
    {
        colouring.mode = ColouringMode::COLOURINGMODE_NONE;
        isSet = true;
        return;
    }
    if (StartsWithIgnoringCase(p, "url("))
    {
        p = SkipWhiteSpace(p + 4);
        if (*p != '#')
        {
            // A url( without '#' leaves both the colouring and isSet as they were, so an earlier
            // setting stays in force.
            return;
        }
        ++p;
        char const* idEnd = std::strchr(p, ')');
        // Without a closing parenthesis the id runs to the end of the text. For "url(#g1)" the id
        // is "g1".
        const size_t length = idEnd != nullptr ? size_t(idEnd - p) : std::strlen(p);
        colouring.mode = ColouringMode::COLOURINGMODE_PAINTMETHOD;
        colouring.paintId = AsciiString(p, static_cast<unsigned>(length));
        // Only the id is known at this point. Clearing the pointer keeps a paint method from an
        // earlier value from standing beside the new id.
        colouring.paintMethod = nullptr;
        isSet = true;
        return;
    }
    // ParseSvgColour leaves its output alone on failure, so this black survives unreadable text,
    // and isSet becomes true all the same.
    Colour colour = Colour::Black;
    ParseSvgColour(p, colour);
    colouring.mode = ColouringMode::COLOURINGMODE_SOLID;
    colouring.colour = colour;
    isSet = true;
}

void ParseFill(char const* value, ElementState& state)
{
    ParsePaint(value, state.fill, state.fillSet);
}

void ParseStroke(char const* value, ElementState& state)
{
    ParsePaint(value, state.stroke, state.strokeSet);
}

// Text without a number changes neither the value nor its flag. A percentage is stored as a
// fraction, so "50%" becomes 0.5; no range is enforced here.
void ParseFillOpacity(char const* value, ElementState& state)
{
    if (ParseSvgNumber(value, state.fillOpacity))
    {
        state.fillOpacitySet = true;
    }
}

// Any other word leaves the rule and its flag as they were.
void ParseFillRule(char const* value, ElementState& state)
{
    if (strcasecmp(value, "nonzero") == 0)
    {
        state.fillRule = VectorImageDOM::FILLRULE_NONZERO;
        state.fillRuleSet = true;
    }
    else if (strcasecmp(value, "evenodd") == 0)
    {
        state.fillRule = VectorImageDOM::FILLRULE_EVENODD;
        state.fillRuleSet = true;
    }
}

// A unit after the number is not looked at: "2px" gives 2. Without a number, the width and its
// flag stay unchanged.
void ParseStrokeWidth(char const* value, ElementState& state)
{
    if (ParseSvgNumber(value, state.strokeWidth))
    {
        state.strokeWidthSet = true;
    }
}

// Handler for names that are recognised but have no effect. Their rows make
// ApplySvgPresentationAttribute return true for them, unlike for an unknown name.
void IgnoreSvgAttribute(char const*, ElementState&)
{
}

// One row of the attribute table. The handler gets the raw value text and has to set the matching
// Set flag itself when it stores something.
struct PresentationAttribute
{
    char const* name;
    void (*handler)(char const* value, ElementState& state);
};

// Kept in strcmp order from the start, so that no reader ever sorts it (several documents may
// be read at once).
const PresentationAttribute kSvgPresentationAttributeTable[] = {
    {"clip", IgnoreSvgAttribute},
    {"clip-path", IgnoreSvgAttribute},
    {"clip-rule", IgnoreSvgAttribute},
    {"color", IgnoreSvgAttribute},
    {"color-interpolation", IgnoreSvgAttribute},
    {"color-interpolation-filters", IgnoreSvgAttribute},
    {"color-profile", IgnoreSvgAttribute},
    {"color-rendering", IgnoreSvgAttribute},
    {"cursor", IgnoreSvgAttribute},
    {"display", IgnoreSvgAttribute},
    {"enable-background", IgnoreSvgAttribute},
    {"fill", ParseFill},
    {"fill-opacity", ParseFillOpacity},
    {"fill-rule", ParseFillRule},
    {"filter", IgnoreSvgAttribute},
    {"flood-color", IgnoreSvgAttribute},
    {"flood-opacity", IgnoreSvgAttribute},
    {"image-rendering", IgnoreSvgAttribute},
    {"lighting-color", IgnoreSvgAttribute},
    {"marker", IgnoreSvgAttribute},
    {"marker-end", IgnoreSvgAttribute},
    {"marker-mid", IgnoreSvgAttribute},
    {"marker-start", IgnoreSvgAttribute},
    {"mask", IgnoreSvgAttribute},
    {"opacity", IgnoreSvgAttribute},
    {"overflow", IgnoreSvgAttribute},
    {"pointer-events", IgnoreSvgAttribute},
    {"shape-rendering", IgnoreSvgAttribute},
    {"stop-color", IgnoreSvgAttribute},
    {"stop-opacity", IgnoreSvgAttribute},
    {"stroke", ParseStroke},
    {"stroke-dasharray", IgnoreSvgAttribute},
    {"stroke-dashoffset", IgnoreSvgAttribute},
    {"stroke-linecap", IgnoreSvgAttribute},
    {"stroke-linejoin", IgnoreSvgAttribute},
    {"stroke-miterlimit", IgnoreSvgAttribute},
    {"stroke-opacity", IgnoreSvgAttribute},
    {"stroke-width", ParseStrokeWidth},
    {"visibility", IgnoreSvgAttribute},
};

// The transforms a list may hold, with the count of numbers each accepts.
enum TransformType
{
    TRANSFORM_MATRIX,
    TRANSFORM_TRANSLATE,
    TRANSFORM_SCALE,
    TRANSFORM_ROTATE,
    TRANSFORM_SKEW,
};
// One row per transform name. The limits are inclusive; where they differ, as for translate and
// scale, MakeTransform fills in the omitted number.
struct TransformKind
{
    char const* name;
    TransformType type;
    unsigned minNumbers;
    unsigned maxNumbers;
};
// Sizes the number buffer in ParseSvgTransformAttribute, so it must not be smaller than the
// largest maxNumbers in the table.
const unsigned kMaxTransformNumbers = 6;
const TransformKind kTransformKinds[] = {
    {"matrix", TRANSFORM_MATRIX, 6, 6}, {"translate", TRANSFORM_TRANSLATE, 1, 2},
    {"scale", TRANSFORM_SCALE, 1, 2},   {"rotate", TRANSFORM_ROTATE, 1, 1},
    {"skewX", TRANSFORM_SKEW, 1, 1},    {"skewY", TRANSFORM_SKEW, 1, 1},
};

// Reads "(n n, n ...)" after a transform name: numbers separated by white space or by a comma
// right after a number. Returns the position after ')' or null on a fault.
char const* ReadTransformNumbers(char const* p, unsigned maxNumbers, double* numbers, unsigned& count)
{
    // The numbers array must have room for maxNumbers values. "()" succeeds with a count of 0,
    // which the caller then checks against minNumbers.
    p = SkipWhiteSpace(p);
    if (*p != '(')
    {
        return nullptr;
    }
    p = SkipWhiteSpace(p + 1);
    count = 0;
    while (*p != ')')
    {
        double value = 0;
        // The count is tested before reading, so nothing is written past the array. An unclosed
        // list also ends here, because no number can be read at the terminating zero.
        if (count == maxNumbers || !ReadDouble(p, value))
        {
            return nullptr;
        }
        numbers[count++] = value;
        if (*p == ',')
        {
            p = SkipWhiteSpace(p + 1);
            // A comma promises another number, so "(1,)" is refused.
            if (*p == ')')
            {
                return nullptr;
            }
            continue;
        }
        p = SkipWhiteSpace(p);
        // Here white space, if any, has followed the number, so a comma in this place, as in "(1
        // ,2)", is refused.
        if (*p == ',')
        {
            return nullptr;
        }
    }
    return p + 1;
}

// Builds the matrix of one list item. The caller has already checked count against the limits of
// the kind, so the required entries of n are present.
Matrix2x3 MakeTransform(TransformKind const& kind, double const* n, unsigned count)
{
    switch (kind.type)
    {
    case TRANSFORM_MATRIX:
        return Matrix2x3(ToFloat(n[0]), ToFloat(n[1]), ToFloat(n[2]), ToFloat(n[3]), ToFloat(n[4]), ToFloat(n[5]));
    case TRANSFORM_TRANSLATE:
        return Matrix2x3::Translation(ToFloat(n[0]), count > 1 ? ToFloat(n[1]) : 0.0f);
    case TRANSFORM_SCALE:
        // A single factor scales both axes: scale(2) equals scale(2, 2). For translate, an omitted
        // second number means 0 instead.
        return Matrix2x3::Scaling(ToFloat(n[0]), ToFloat(count > 1 ? n[1] : n[0]));
    case TRANSFORM_ROTATE:
    {
        const double radians = n[0] * kDegreesToRadians;
        const float c = ToFloat(std::cos(radians));
        const float s = ToFloat(std::sin(radians));
        // Same number order as the six values of matrix(). rotate(90) gives about (0, 1, -1, 0, 0,
        // 0).
        return Matrix2x3(c, s, -s, c, 0, 0);
    }
    default:
        // skewX and skewY are accepted and have no effect.
        return Matrix2x3();
    }
}

// Reads one "name: value" and leaves p on the ';' or at the end of the text, never beyond, so the
// caller can step over the separator. For " fill : red;" it passes "fill" and "red".
void SplitOne(char const*& p, void (*apply)(char const*, char const*, void*), void* context)
{
    p = SkipWhiteSpace(p);
    char const* nameStart = p;
    while (IsNameCharacter(*p))
    {
        ++p;
    }
    const std::string name(nameStart, p);
    p = SkipWhiteSpace(p);
    if (*p != ':')
    {
        // Without a colon there is nothing to apply. Skipping to the next ';' confines the damage
        // to this declaration and lets the following ones be read.
        while (*p != '\0' && *p != ';')
        {
            ++p;
        }
        return;
    }
    p = SkipWhiteSpace(p + 1);
    char const* valueStart = p;
    while (*p != '\0' && *p != ';')
    {
        ++p;
    }
    // Copied because the source has no zero after the value. The pointers given to apply are valid
    // only during that call.
    const std::string value(valueStart, p);
    if (name.size() <= kMaxDeclarationName && value.size() <= kMaxDeclarationValue)
    {
        apply(name.c_str(), value.c_str(), context);
    }
}
} // namespace SvgAttributesLocal
} // namespace

using namespace SvgAttributesLocal;

// Narrows a double by clamping it to the finite float range, since converting a value outside that
// range is undefined. Infinities become plus or minus FLT_MAX; a NaN fails both comparisons and
// passes through.
float ToFloat(double value)
{
    if (value > FLT_MAX)
    {
        return FLT_MAX;
    }
    if (value < -FLT_MAX)
    {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// Chooses the reader by how the text begins: '#', "rgb(" or otherwise a keyword. On false the
// colour is unchanged, which lets callers put a default there first.
bool ParseSvgColour(char const* text, Colour& colour)
{
    char const* p = SkipWhiteSpace(text);
    if (*p == '#')
    {
        return ParseHexColour(p + 1, colour);
    }
    if (StartsWithIgnoringCase(p, "rgb("))
    {
        return ParseRgbColour(p + 4, colour);
    }
    return ParseNamedColour(p, colour);
}

// Multiplies the listed transforms onto the matrix passed in, in text order, so "translate(10,0)
// scale(2)" gives matrix * T * S. Each item is applied as soon as it is read; after a false result
// the matrix may therefore already hold the items before the fault. Blank text returns false
// without touching it.
bool ParseSvgTransformAttribute(char const* text, Matrix2x3& matrix)
{
    char const* p = SkipWhiteSpace(text);
    if (*p == '\0')
    {
        return false;
    }
    while (*p != '\0')
    {
        char const* nameStart = p;
        while (IsNameCharacter(*p))
        {
            ++p;
        }
        const size_t nameLength = size_t(p - nameStart);
        TransformKind const* kind = nullptr;
        for (TransformKind const& candidate : kTransformKinds)
        {
            // The lengths must agree as well as the letters, since comparing nameLength characters
            // alone would let "skew" match "skewX".
            if (std::strlen(candidate.name) == nameLength && strncasecmp(candidate.name, nameStart, nameLength) == 0)
            {
                kind = &candidate;
                break;
            }
        }
        // This also catches an empty name, for instance at a second comma, so the loop cannot
        // stand still on a character it does not know.
        if (kind == nullptr)
        {
            return false;
        }
        double numbers[kMaxTransformNumbers] = {};
        unsigned count = 0;
        p = ReadTransformNumbers(p, kind->maxNumbers, numbers, count);
        if (p == nullptr || count < kind->minNumbers)
        {
            return false;
        }
        // The new factor goes on the right. Matrix products depend on order, so swapping the
        // operands would change the result of a mixed list.
        matrix = matrix * MakeTransform(*kind, numbers, count);
        p = SkipWhiteSpace(p);
        // One comma between items is optional, and one after the last item is accepted too.
        if (*p == ',')
        {
            p = SkipWhiteSpace(p + 1);
        }
    }
    return true;
}

// Reads a leading number and ignores what follows, except for a percent sign, which may stand
// after white space: "50 %" gives 0.5 and "12px" gives 12. The value is unchanged on false.
bool ParseSvgNumber(char const* text, float& value)
{
    char const* p = SkipWhiteSpace(text);
    double number = 0;
    if (!ReadDouble(p, number))
    {
        return false;
    }
    p = SkipWhiteSpace(p);
    if (*p == '%')
    {
        number /= kPercent;
    }
    value = ToFloat(number);
    return true;
}

// Finds the row by bisection and runs its handler. Names are case-sensitive here, unlike colour
// keywords. True means that the name is known, not that the value was readable or had an effect.
bool ApplySvgPresentationAttribute(char const* name, char const* value, ElementState& state)
{
    PresentationAttribute const* begin = std::begin(kSvgPresentationAttributeTable);
    PresentationAttribute const* end = std::end(kSvgPresentationAttributeTable);
    PresentationAttribute const* found = std::lower_bound(
        begin, end, name, [](PresentationAttribute const& row, char const* key) { return std::strcmp(row.name, key) < 0; });
    if (found == end || std::strcmp(found->name, name) != 0)
    {
        return false;
    }
    found->handler(value, state);
    return true;
}

// Calls apply for the declarations in text order and hands context through untouched. It ends
// because SplitOne stops at a ';' or the terminating zero, and the ';' is stepped over here; empty
// declarations, as in ";;", are passed by.
void SplitStyleDeclarations(char const* text, void (*apply)(char const*, char const*, void*), void* context)
{
    char const* p = text;
    while (*p != '\0')
    {
        SplitOne(p, apply, context);
        if (*p == ';')
        {
            ++p;
        }
    }
}

// Applies declarations in order to the same state, so a later one overwrites an earlier one:
// "fill:red;fill:blue" ends with blue. Names missing from the table have no effect.
void ParseSvgStyleAttribute(char const* text, ElementState& state)
{
    ForEachStyleDeclaration(text, [&state](char const* name, char const* value) {
        ApplySvgPresentationAttribute(name, value, state);
    });
}

// Appends pairs to points without clearing it: "10,20 30,40" adds (10, 20) and (30, 40). Reading
// stops at the first thing that is no number; complete pairs before it are kept and a lone x is
// dropped.
void ParseSvgPointsAttribute(char const* text, std::vector<_Vector2<float>>& points)
{
    // Takes white space with at most one comma in it; a second comma makes the next ReadDouble
    // fail.
    auto skipSeparators = [](char const* p) {
        p = SkipWhiteSpace(p);
        if (*p == ',')
        {
            p = SkipWhiteSpace(p + 1);
        }
        return p;
    };
    char const* p = SkipWhiteSpace(text);
    while (*p != '\0')
    {
        double x = 0;
        double y = 0;
        if (!ReadDouble(p, x))
        {
            return;
        }
        p = skipSeparators(p);
        if (!ReadDouble(p, y))
        {
            return;
        }
        p = skipSeparators(p);
        points.push_back(_Vector2<float>(ToFloat(x), ToFloat(y)));
    }
}

// Turns path text into queue commands. The loop reads the first number of a command together with
// its letter, and the case reads the rest. Since a letter stays in force, "L1 2 3 4" runs the L
// case twice.
void ParseSvgPathData(char const* text, VectorImageDOM::PathCommandQueue& path)
{
    typedef _Vector2<float> V;
    SVGParser::SVGPathTokenizer tokens;
    tokens.set_path_str(text);
    V current(0, 0);
    for (bool more = tokens.next(); more; more = tokens.next())
    {
        const char command = tokens.last_command();
        const float first = ToFloat(tokens.last_number());
        // Relative commands add the current point to every coordinate, control points included.
        const bool relative = command >= 'a' && command <= 'z';
        // A copy, not a reference: the curve cases update current before they add origin to the
        // control points, which must still use the old position. With current at (10, 20), "l5 5"
        // ends at (15, 25).
        const V origin = relative ? current : V(0, 0);
        // Each call moves the tokenizer on by one token, and gives 0 when the text has ended.
        auto number = [&tokens, command]() { return ToFloat(tokens.next(command)); };
        switch (command)
        {
        case 'M':
        case 'm':
        {
            const float y = number();
            current = origin + V(first, y);
            path.MoveTo(current);
            break;
        }
        case 'L':
        case 'l':
        {
            const float y = number();
            current = origin + V(first, y);
            path.LineTo(current);
            break;
        }
        case 'H':
        case 'h':
            // One number only: x is absolute for H and an offset for h, while y keeps its current
            // value.
            current = V(origin.x + first, current.y);
            path.LineTo(current);
            break;
        case 'V':
        case 'v':
            // The mirror case: only y changes, and origin.y is 0 for V.
            current = V(current.x, origin.y + first);
            path.LineTo(current);
            break;
        case 'C':
        case 'c':
        {
            // The numbers are read into locals one by one because C++ does not fix the order in
            // which function arguments are evaluated; calling number() inside the argument list
            // could mix up the coordinates.
            const float y1 = number();
            const float x2 = number();
            const float y2 = number();
            const float x = number();
            const float y = number();
            current = origin + V(x, y);
            path.BezierCurveTo(origin + V(first, y1), origin + V(x2, y2), current);
            break;
        }
        case 'Q':
        case 'q':
        {
            const float y1 = number();
            const float x = number();
            const float y = number();
            current = origin + V(x, y);
            // A single control point selects the overload with two arguments; C passes two control
            // points and the end.
            path.BezierCurveTo(origin + V(first, y1), current);
            break;
        }
        case 'A':
        case 'a':
        {
            // The first number is the x radius, so the order is rx, ry, rotation, large-arc flag,
            // sweep flag, x, y.
            const float ry = number();
            const float angle = number();
            const float largeArc = number();
            const float sweep = number();
            const float x = number();
            const float y = number();
            current = origin + V(x, y);
            // The rotation is converted from degrees to radians, and a flag counts as set for a
            // value other than 0. Radii are sizes, so origin is not added to them even for a
            // relative arc.
            path.EllipseTo(V(first, ry), ToFloat(angle * kArcDegreesToRadians), largeArc != 0, sweep != 0, current);
            break;
        }
        case 'Z':
        case 'z':
            // Takes no coordinates; the number that came with the token is not used.
            path.ClosePath();
            break;
        default:
            // S, T, F and P, and numbers before the first command, are read and ignored.
            break;
        }
    }
}

} // namespace SvgAttributes
} // namespace Vantle
