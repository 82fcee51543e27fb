/*
 * Checks the SVG attribute readers with tables of input text and expected results: colours,
 * transform lists, path data, point lists, style declarations and single presentation attributes.
 * Path data goes through the parser into a command queue, which is replayed into a recording
 * renderer so that the result can be compared as plain strings. The style and presentation tests
 * fill an element state and look at its value together with the flag that says whether the value
 * was set. Many rows pin down what happens to malformed text: whether the output stays untouched,
 * keeps a partial result or gets a fallback value.
 */
#include "text/vectorimage/PathCommandQueue.h"
#include "text/vectorimage/SVGPathTokenizer.h"
#include "text/vectorimage/SvgAttributes.h"
#include "text/vectorimage/VectorImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace SvgAttributesTestLocal
{
using Vantle::SvgAttributes::ParseSvgColour;
using Vantle::SvgAttributes::ParseSvgTransformAttribute;
using Vantle::VectorImageDOM::ColouringMode;
using Vantle::VectorImageDOM::Matrix2x3;
using Vantle::VectorImageDOM::PathCommandQueue;

// One row of the colour table. The argb value is compared only when readable is true; unreadable
// rows carry 0 as a filler.
struct ColourCase
{
    char const* text;
    bool readable;
    u32 argb;
};

TEST(SvgAttributesTest, ColoursReadAsTheReaderSpecifies)
{
    // Worked rows: 50% of 255 is 127.5 and is cut to 127 (7F), 300 is clamped to 255, -5 to 0, and
    // 12.9 is cut to 12 (0C). The last two digits of an eight-digit colour are dropped, so alpha
    // stays FF. A trailing space is accepted after "#f00" but not after the name "RED".
    const ColourCase cases[] = {
        {"#abc", true, 0xFFAABBCC},
        {"#aabbcc", true, 0xFFAABBCC},
        {"  #FF0000", true, 0xFFFF0000},
        {"#f00 ", true, 0xFFFF0000},
        {"#aabbccdd", true, 0xFFAABBCC},
        {"rgb(100%, 0%, 50%)", true, 0xFFFF007F},
        {"rgb(255,0,0", true, 0xFFFF0000},
        {"RGB( 1 , 2 , 3 )", true, 0xFF010203},
        {"rgb(300, -5, 12.9)", true, 0xFFFF000C},
        {"Red", true, 0xFFFF0000},
        {"grey", true, 0xFF808080},
        {"gray", true, 0xFF808080},
        {"LightSlateGrey", true, 0xFF778899},
        {"yellowgreen", true, 0xFF9ACD32},
        {"aliceblue", true, 0xFFF0F8FF},
        // Truncated or malformed values are unreadable and never read past their end.
        {"#ab", false, 0},
        {"#", false, 0},
        {"#abcd", false, 0},
        {"#abcde", false, 0},
        {"#xyz", false, 0},
        {"rgb(1 2 3)", false, 0},
        {"rgb(1,2", false, 0},
        {"rgb(", false, 0},
        {"RED ", false, 0},
        {"currentColor", false, 0},
        {"transparent", false, 0},
        {"", false, 0},
    };
    for (ColourCase const& c : cases)
    {
        // The colour starts with a value that no row expects, so the second check shows that a
        // failed parse leaves the caller's colour untouched.
        Colour colour(0x12345678u);
        EXPECT_EQ(ParseSvgColour(c.text, colour), c.readable) << c.text;
        EXPECT_EQ(colour.GetARGB(), c.readable ? c.argb : 0x12345678u) << c.text;
    }
}

TEST(SvgAttributesTest, ShortColourIsTheLongFormWithEachDigitDoubled)
{
    Colour a;
    Colour b;
    ASSERT_TRUE(ParseSvgColour("#abc", a));
    ASSERT_TRUE(ParseSvgColour("#aabbcc", b));
    EXPECT_EQ(a, b);
}

struct TransformCase
{
    // The text is also printed when a check fails, which identifies the row.
    char const* text;
    bool parses;
    Matrix2x3 matrix;
};

TEST(SvgAttributesTest, TransformListsParseOrFailAsAWhole)
{
    // Both the sine and the cosine of 45 degrees, used for the separate rotation check after the
    // loop.
    const float c45 = 0.70710677f;
    // The six numbers are a, b, c, d, e, f, with e and f as the translation. For "translate(5 0)
    // scale(2)" the point (1,0) is first scaled to (2,0) and then moved to (7,0), so e stays 5;
    // the opposite order would give 10. The skew rows parse successfully yet add nothing to the
    // matrix, and a comma is accepted between numbers only without a space before it.
    const TransformCase cases[] = {
        {"translate(10)", true, Matrix2x3(1, 0, 0, 1, 10, 0)},
        {"translate(10,20)", true, Matrix2x3(1, 0, 0, 1, 10, 20)},
        {"translate(10, 20)", true, Matrix2x3(1, 0, 0, 1, 10, 20)},
        {" translate( 10 20 ) ", true, Matrix2x3(1, 0, 0, 1, 10, 20)},
        {"scale(2)", true, Matrix2x3(2, 0, 0, 2, 0, 0)},
        {"SCALE(2 3)", true, Matrix2x3(2, 0, 0, 3, 0, 0)},
        {"matrix(1 2 3 4 5 6)", true, Matrix2x3(1, 2, 3, 4, 5, 6)},
        {"rotate(90)", true, Matrix2x3(-4.371139e-08f, 1, -1, -4.371139e-08f, 0, 0)},
        // The list applies right to left: scale first, then translate.
        {"translate(5 0) scale(2)", true, Matrix2x3(2, 0, 0, 2, 5, 0)},
        {"translate(5 0), scale(2)", true, Matrix2x3(2, 0, 0, 2, 5, 0)},
        {"skewX(30) translate(5)", true, Matrix2x3(1, 0, 0, 1, 5, 0)},
        {"skewY(30)", true, Matrix2x3()},
        {"rotate(45 10 10)", false, Matrix2x3()},
        {"translate(10 , 20)", false, Matrix2x3()},
        {"translate(1 2 3)", false, Matrix2x3()},
        {"matrix(1 2 3 4 5)", false, Matrix2x3()},
        {"scale()", false, Matrix2x3()},
        {"shear(1)", false, Matrix2x3()},
        {"translate 5", false, Matrix2x3()},
        {"translate(5,)", false, Matrix2x3()},
        {"translate(5", false, Matrix2x3()},
        {"", false, Matrix2x3()},
        {"   ", false, Matrix2x3()},
    };
    for (TransformCase const& c : cases)
    {
        Matrix2x3 matrix;
        EXPECT_EQ(ParseSvgTransformAttribute(c.text, matrix), c.parses) << c.text;
        // Failed rows are not compared, because a list that fails midway can leave a partly built
        // matrix behind.
        if (c.parses)
        {
            EXPECT_NEAR(matrix.a, c.matrix.a, 1e-6) << c.text;
            EXPECT_NEAR(matrix.b, c.matrix.b, 1e-6) << c.text;
            EXPECT_NEAR(matrix.c, c.matrix.c, 1e-6) << c.text;
            EXPECT_NEAR(matrix.d, c.matrix.d, 1e-6) << c.text;
            EXPECT_NEAR(matrix.e, c.matrix.e, 1e-6) << c.text;
            EXPECT_NEAR(matrix.f, c.matrix.f, 1e-6) << c.text;
        }
    }
    Matrix2x3 rotated;
    ASSERT_TRUE(ParseSvgTransformAttribute("rotate(45)", rotated));
    EXPECT_NEAR(rotated.a, c45, 1e-6);
    EXPECT_NEAR(rotated.b, c45, 1e-6);
}

// The output matrix is changed as the list is read and is not rolled back. Here translate(3 4) is
// applied, rotate with three arguments fails, and scale(9) no longer has an effect, so callers
// must check the return value before they use the matrix.
TEST(SvgAttributesTest, FailedTransformListKeepsWhatWasAppliedBeforeTheFault)
{
    Matrix2x3 matrix;
    EXPECT_FALSE(ParseSvgTransformAttribute("translate(3 4) rotate(1 2 3) scale(9)", matrix));
    EXPECT_EQ(matrix, Matrix2x3(1, 0, 0, 1, 3, 4));
}

// Parses path data into a queue and replays it into the recorder, so a test sees the calls a
// renderer would receive. Each call is one string, such as "L 4,6", with coordinates already made
// absolute.
std::vector<std::string> PathCalls(char const* data)
{
    PathCommandQueue queue;
    Vantle::SvgAttributes::ParseSvgPathData(data, queue);
    VectorImageTest::RecordingRenderer recorder;
    queue.Replay(recorder);
    return recorder.calls;
}

struct PathCase
{
    char const* data;
    std::vector<std::string> calls;
};

TEST(SvgAttributesTest, PathCommandsBecomePathCalls)
{
    // Relative commands are resolved against the current point: "m1 2 l3 4 h5 v-6" goes from (1,2)
    // to (4,6), (9,6) and (9,0), after which H0 and V1 each replace one coordinate. In a relative
    // curve the control points are offset from the same start point as the end point. For a
    // relative arc only the end point moves, the radii stay as written, and the angle of 90
    // degrees arrives as 1.571 radians.
    const PathCase cases[] = {
        {"M0 0 10 10", {"M 0,0", "M 10,10"}},
        {"M0 0 L10 0 z l0 10", {"M 0,0", "L 10,0", "Z", "L 10,10"}},
        {"m1 2 l3 4 h5 v-6 H0 V1", {"M 1,2", "L 4,6", "L 9,6", "L 9,0", "L 0,0", "L 0,1"}},
        {"M10 10 c1 2 3 4 5 6", {"M 10,10", "C 11,12 13,14 15,16"}},
        {"M10 10 C1 2 3 4 5 6", {"M 10,10", "C 1,2 3,4 5,6"}},
        {"M10 10 q1 2 3 4 Q0 0 1 1", {"M 10,10", "Q 11,12 13,14", "Q 0,0 1,1"}},
        {"M10 10 a5 6 90 1 0 10 0", {"M 10,10", "A 5,6 1.571 1 0 20,10"}},
        {"M10 10 A5 6 0 0 1 1 2", {"M 10,10", "A 5,6 0 0 1 1,2"}},
        // An exponent's sign starts the next number; a second point ends a number.
        {"M1e-5", {"M 1,-5"}},
        {"M10-5", {"M 10,-5"}},
        {"M0.5.5 1", {"M 0.5,1"}},
        // A character outside the path alphabet ends the path; what came before stays.
        {"M0 0 L1 1 x L2 2", {"M 0,0", "L 1,1"}},
        // S, T, F, P and numbers before the first command are read and ignored.
        {"5 6 M1 1 S1 2 3 4 T5 6 L7 8", {"M 1,1", "L 7,8"}},
        {"", {}},
        {"z", {"Z"}},
    };
    for (PathCase const& c : cases)
    {
        EXPECT_EQ(PathCalls(c.data), c.calls) << c.data;
    }
}

TEST(SvgAttributesTest, TokenizerReadsSignsAsTheStartOfANumber)
{
    // One call of next() takes in the command letter and its first number together. The overload
    // that is given a command returns the following number directly, and returns 0 both for text
    // atof cannot read and at the end of the input, so 0 alone does not tell these cases apart.
    Vantle::SVGParser::SVGPathTokenizer tokens;
    tokens.set_path_str("M-1+2--3");
    ASSERT_TRUE(tokens.next());
    EXPECT_EQ(tokens.last_command(), 'M');
    EXPECT_EQ(tokens.last_number(), -1);
    EXPECT_EQ(tokens.next('M'), 2);
    // Several signs are copied, and atof reads no number from "--3".
    EXPECT_EQ(tokens.next('M'), 0);
    // The unreadable "--3" was consumed as a token, so nothing is left to read.
    EXPECT_FALSE(tokens.next());
    EXPECT_EQ(tokens.next('M'), 0);
}

TEST(SvgAttributesTest, LongNumbersAreCutAt255CharactersAndTheRestReadsOn)
{
    // 300 digits exceed the limit for one number, so they come out as two numbers of 255 and 45
    // digits, and no digit is lost.
    std::string data = "M" + std::string(300, '1');
    Vantle::SVGParser::SVGPathTokenizer tokens;
    tokens.set_path_str(data.c_str());
    ASSERT_TRUE(tokens.next());
    EXPECT_DOUBLE_EQ(tokens.last_number(), std::atof(std::string(255, '1').c_str()));
    ASSERT_TRUE(tokens.next());
    EXPECT_DOUBLE_EQ(tokens.last_number(), std::atof(std::string(45, '1').c_str()));
    EXPECT_FALSE(tokens.next());
}

TEST(SvgAttributesTest, PointsDropATrailingX)
{
    std::vector<_Vector2<float>> points;
    // The seven numbers are split by commas, spaces and a tab, and form the pairs (1,2), (3,4) and
    // (5,6). The 7 has no partner and is dropped.
    Vantle::SvgAttributes::ParseSvgPointsAttribute(" 1,2 3 , 4 5\t6 7", points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], _Vector2<float>(3, 4));
    EXPECT_EQ(points[2], _Vector2<float>(5, 6));
    points.clear();
    // The second comma stops the reading while 1 still waits for its y, so no point is added.
    Vantle::SvgAttributes::ParseSvgPointsAttribute("1,,2", points);
    EXPECT_TRUE(points.empty());
}

TEST(SvgAttributesTest, StyleDeclarationValuesKeepTheirTrailingSpace)
{
    Vantle::SvgAttributes::ElementState state;
    // The value of fill reaches its handler as "none " with the space, which does not match the
    // keyword. The fill therefore counts as set and becomes solid black instead of being switched
    // off.
    Vantle::SvgAttributes::ParseSvgStyleAttribute("fill: none ; stroke:#00f", state);
    ASSERT_TRUE(state.fillSet);
    EXPECT_EQ(state.fill.mode, ColouringMode::COLOURINGMODE_SOLID);
    EXPECT_EQ(state.fill.colour, Colour::Black);
    ASSERT_TRUE(state.strokeSet);
    EXPECT_EQ(state.stroke.colour, Colour::Blue);
}

TEST(SvgAttributesTest, StyleSkipsMalformedAndOverlongDeclarations)
{
    Vantle::SvgAttributes::ElementState state;
    // One character more than the 255 that the tokenizer test above shows for path numbers; here
    // the whole declaration is skipped instead of being cut.
    const std::string longValue(256, '1');
    Vantle::SvgAttributes::ParseSvgStyleAttribute(
        ("fill red; stroke-width:" + longValue + ";fill-opacity:50%;transform:scale(2);fill-rule:evenodd").c_str(), state);
    // "fill red" has no colon, the stroke width is too long, and transform is not accepted inside
    // a style. None of them stops the declarations that follow, so fill-opacity and fill-rule are
    // still read.
    EXPECT_FALSE(state.fillSet);
    EXPECT_FALSE(state.strokeWidthSet);
    EXPECT_FALSE(state.transformSet);
    ASSERT_TRUE(state.fillOpacitySet);
    EXPECT_FLOAT_EQ(state.fillOpacity, 0.5f);
    ASSERT_TRUE(state.fillRuleSet);
    EXPECT_EQ(state.fillRule, Vantle::VectorImageDOM::FILLRULE_EVENODD);
}

TEST(SvgAttributesTest, PresentationHandlersSetOnlyWhatTheyRead)
{
    Vantle::SvgAttributes::ElementState state;
    // The return value says whether the attribute name is known, not whether its value could be
    // read. A percentage is divided by 100, so 50% becomes 0.5.
    EXPECT_TRUE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("stroke-width", "50%", state));
    EXPECT_FLOAT_EQ(state.strokeWidth, 0.5f);
    EXPECT_TRUE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("fill-opacity", "none", state));
    // An unreadable value leaves the set flag false although the call returned true.
    EXPECT_FALSE(state.fillOpacitySet);
    EXPECT_TRUE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("fill-rule", "evenodd ", state));
    EXPECT_FALSE(state.fillRuleSet);
    EXPECT_TRUE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("stroke", "url(#)", state));
    EXPECT_EQ(state.stroke.mode, ColouringMode::COLOURINGMODE_PAINTMETHOD);
    // The url prefix is matched without regard to case, the space before the # is skipped, and
    // text after the closing bracket is ignored, which leaves "grad" as the id.
    EXPECT_TRUE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("fill", "URL( #grad) extra", state));
    EXPECT_EQ(state.fill.mode, ColouringMode::COLOURINGMODE_PAINTMETHOD);
    EXPECT_STREQ(state.fill.paintId._GetPtr(), "grad");
    // Recognised and ignored; unknown names are not the table's.
    EXPECT_TRUE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("opacity", "0.5", state));
    // False tells the caller that the name was not handled here. Names are matched with their
    // case, so "Fill" is unknown while "fill" is not.
    EXPECT_FALSE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("transform", "scale(2)", state));
    EXPECT_FALSE(Vantle::SvgAttributes::ApplySvgPresentationAttribute("Fill", "red", state));
}

} // namespace SvgAttributesTestLocal
