/*
 * Parses small SVG texts into a Document and checks the resulting tree, draw states, gradients and
 * bounds. Most tests wrap a body in a root element, parse it, fetch children by position and
 * inspect them, while the tests of use elements also render the document and read the recorded
 * calls. Positions count just the elements that were really created, so rejected shapes and
 * definitions do not shift them. References may point forward in the text, so they are checked
 * after the whole parse.
 */
#include "text/vectorimage/ComplexPaintMethod.h"
#include "text/vectorimage/Ellipse.h"
#include "text/vectorimage/Polyline.h"
#include "text/vectorimage/Rectangle.h"
#include "text/vectorimage/SVGParser.h"
#include "text/vectorimage/VectorImageTestSupport.h"

#include <gtest/gtest.h>

namespace SVGParserTestLocal
{
using namespace Vantle::VectorImageDOM;
using VectorImageTest::ParseSvgText;
using VectorImageTest::RecordingRenderer;

// The root attributes are pasted in unchanged, which lets a test set a view box, transform or
// style on the root. Bodies use single quotes for their attributes to stay readable inside C++
// strings.
std::string Svg(std::string const& body, std::string const& rootAttributes = "")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body + "</svg>";
}

// Null means either that there is no such child or that its reference leads nowhere. Tests check
// the result, or the number of children, where a missing child is a likely failure.
IRenderable* Child(GeometryGroup const& group, size_t index)
{
    return index < group.GetChildren().size() ? group.GetChildren()[index].Resolve() : nullptr;
}

RecordingRenderer Render(Document const& document)
{
    RecordingRenderer recorder;
    document.Render(DrawStateContainer<Utility::ValueOnly>(), recorder);
    return recorder;
}

TEST(SVGParserTest, RootMustBeSvg)
{
    // The root name is matched with its case, and an svg element nested inside another root does
    // not count.
    EXPECT_EQ(ParseSvgText("<SVG/>"), nullptr);
    EXPECT_EQ(ParseSvgText("<html><svg/></html>"), nullptr);
    auto document = ParseSvgText("<svg/>");
    ASSERT_NE(document, nullptr);
    // The file starts with no stroke, stroke width 1 and the renderer's black fill.
    auto const& state = document->GetDrawState();
    EXPECT_TRUE(state.strokeSet);
    EXPECT_EQ(state.stroke.mode, ColouringMode::COLOURINGMODE_NONE);
    EXPECT_TRUE(state.strokeWidthSet);
    EXPECT_EQ(state.strokeWidth, 1.0f);
    EXPECT_FALSE(state.fillSet);
}

// One fill text with its expected colouring. The colour is compared for solid fills and ignored
// for none.
struct FillCase
{
    char const* value;
    int mode;
    u32 argb;
};

TEST(SVGParserTest, FillValuesGiveTheirColouring)
{
    // Names match in any case, and a space before none is skipped, but a trailing space spoils the
    // match. Text that is not understood, such as "#ab" or "none ", gives solid black rather than
    // leaving the fill unset.
    const FillCase cases[] = {
        {"currentColor", ColouringMode::COLOURINGMODE_SOLID, 0xFF000000},
        {"transparent", ColouringMode::COLOURINGMODE_SOLID, 0xFF000000},
        {"RED ", ColouringMode::COLOURINGMODE_SOLID, 0xFF000000},
        {"Red", ColouringMode::COLOURINGMODE_SOLID, 0xFFFF0000},
        {"#ab", ColouringMode::COLOURINGMODE_SOLID, 0xFF000000},
        {" NONE", ColouringMode::COLOURINGMODE_NONE, 0},
        {"none ", ColouringMode::COLOURINGMODE_SOLID, 0xFF000000},
    };
    for (FillCase const& c : cases)
    {
        auto document = ParseSvgText(Svg(std::string("<rect width='1' height='1' fill='") + c.value + "'/>"));
        ASSERT_NE(document, nullptr);
        IRenderable* rect = Child(*document, 0);
        ASSERT_NE(rect, nullptr) << c.value;
        EXPECT_TRUE(rect->GetDrawState().fillSet) << c.value;
        EXPECT_EQ(rect->GetDrawState().fill.mode, c.mode) << c.value;
        if (c.mode == ColouringMode::COLOURINGMODE_SOLID)
        {
            EXPECT_EQ(rect->GetDrawState().fill.colour.GetARGB(), c.argb) << c.value;
        }
    }
}

TEST(SVGParserTest, StyleWinsOnShapesAndAttributesWinOnGroups)
{
    auto document = ParseSvgText(Svg("<g fill='red' style='fill:blue'><rect width='1' height='1' fill='red' "
                                     "style='fill:blue'/></g>"));
    ASSERT_NE(document, nullptr);
    auto* group = static_cast<GeometryGroup*>(Child(*document, 0));
    ASSERT_NE(group, nullptr);
    // Both elements carry the same red attribute and blue style, so the two results differ purely
    // by element kind: the group keeps the attribute, the shape takes the style.
    EXPECT_EQ(group->GetDrawState().fill.colour, Colour::Red);
    EXPECT_EQ(Child(*group, 0)->GetDrawState().fill.colour, Colour::Blue);
}

TEST(SVGParserTest, RejectedShapesCreateNothing)
{
    // Sizes that are zero, negative, missing or not a number reject the shape, and so does a path
    // without data. Valid rectangles inside unknown, symbol or nested svg elements are dropped
    // along with their container.
    auto document = ParseSvgText(Svg("<rect width='0' height='5'/><rect width='5' height='-1'/><ellipse rx='3' ry='0'/>"
                                     "<circle cx='4'/><circle r='abc'/><path d=''/><path/>"
                                     "<unknown><rect width='1' height='1'/></unknown><symbol><rect width='1' "
                                     "height='1'/></symbol><svg><rect width='1' height='1'/></svg>"));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->GetChildren().empty());
}

TEST(SVGParserTest, ShapesTakeTheirGeometryWithUnitsIgnored)
{
    auto document = ParseSvgText(Svg("<rect x='1px' y='2' width='3' height='4' rx='1' ry='1'/>"
                                     "<circle cx='5' cy='6' r='2mm'/><polyline points='0,0 10,5 3'/>"));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetChildren().size(), 3u);
    // Width and height are added to the corner, so x = 1 with width 3 ends at 4. The circle's
    // "2mm" counts as plain 2, giving 5 - 2 = 3 to 5 + 2 = 7.
    EXPECT_EQ(Child(*document, 0)->GetBounds(), Vantle::VantleRectangleT<float>(1, 2, 4, 6));
    EXPECT_EQ(Child(*document, 1)->GetBounds(), Vantle::VantleRectangleT<float>(3, 4, 7, 8));
    auto* polyline = static_cast<Polyline*>(Child(*document, 2));
    // The lone 3 at the end has no partner and is dropped, leaving two full points.
    EXPECT_EQ(polyline->GetPoints().size(), 2u);
    EXPECT_EQ(polyline->GetBounds(), Vantle::VantleRectangleT<float>(0, 0, 10, 5));
}

TEST(SVGParserTest, UseShowsAnElementDefinedLaterAndTheFirstOfTwoWithOneId)
{
    auto document = ParseSvgText(Svg("<use xlink:href='#dot' x='10' y='20'/><use xlink:href='#dot'/>"
                                     "<defs><circle id='dot' r='1'/><circle id='dot' r='2'/></defs>"
                                     "<use xlink:href='dot'/>"));
    ASSERT_NE(document, nullptr);
    // A use without '#' is recognised and makes nothing; defs are shown nowhere.
    ASSERT_EQ(document->GetChildren().size(), 2u);
    RecordingRenderer recorder = Render(*document);
    // Both uses draw the circle of radius 1, the first one defined with that id. The offset of the
    // first use is absent from the call because it travels in the transform, checked below.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ellipse 0,0 1 1", "Ellipse 0,0 1 1"}));
    ASSERT_EQ(recorder.states.size(), 2u);
    EXPECT_EQ(recorder.states[0].transform.Apply(_Vector2<float>(0, 0)), _Vector2<float>(10, 20));
    EXPECT_EQ(recorder.states[1].transform.Apply(_Vector2<float>(0, 0)), _Vector2<float>(0, 0));
}

TEST(SVGParserTest, UseThatNamesItsOwnAncestorEnds)
{
    // The first group contains a use of itself, and the other two use each other twice. Without a
    // stop on repeated visits, bounds and rendering would recurse without end, doubling at each
    // level for the pair.
    auto document = ParseSvgText(Svg("<g id='loop'><circle r='1'/><use xlink:href='#loop'/></g>"
                                     "<g id='a'><use xlink:href='#b'/><use xlink:href='#b'/></g>"
                                     "<g id='b'><use xlink:href='#a'/><use xlink:href='#a'/></g>"));
    ASSERT_NE(document, nullptr);
    const auto bounds = document->GetBounds();
    // The circle of radius 1 still counts, so cutting the loop does not discard the group's real
    // content.
    EXPECT_EQ(bounds.right, 1.0f);
    RecordingRenderer recorder = Render(*document);
    EXPECT_FALSE(recorder.calls.empty());
}

TEST(SVGParserTest, GradientsReadStopsUnitsSpreadAndReferences)
{
    auto document = ParseSvgText(Svg(
        "<defs><linearGradient id='base' gradientUnits='userSpaceOnUse' spreadMethod='REFLECT' x1='5' x2='50%'>"
        "<stop offset='0' stop-color='red'/><stop offset='50%' style='stop-color:#00f;stop-opacity:0.5'/>"
        "<stop stop-opacity='0.5' stop-color='#fff'/></linearGradient>"
        "<linearGradient id='derived' xlink:href=' #base' gradientTransform='scale(2) bogus(1)'/>"
        "<radialGradient id='radial' cx='1' r='2' fy='7'/>"
        "<linearGradient id='dup'><stop offset='0'/><stop offset='1'/></linearGradient>"
        "<linearGradient id='dup'><stop offset='0'/></linearGradient></defs>"
        "<rect width='1' height='1' fill='url(#derived)' stroke='url(#radial)'/>"
        "<rect width='1' height='1' fill='url(#dup)'/><rect width='1' height='1' fill='url(#nothing)'/>"));
    ASSERT_NE(document, nullptr);
    // The defs element adds no child, so index 0 is the first rectangle. Its fill already points
    // to the gradient after parsing, with no separate resolve call.
    ComplexPaintMethod const* derived = Child(*document, 0)->GetDrawState().fill.paintMethod;
    ASSERT_NE(derived, nullptr);
    // The derived gradient has no stops, units or spread of its own and takes all three from base.
    // The space before "#base" does not prevent the match.
    ASSERT_EQ(derived->stops.size(), 3u);
    EXPECT_EQ(derived->stops[0].colour, Colour::Red);
    EXPECT_FLOAT_EQ(derived->stops[1].offset, 0.5f);
    // An opacity of 0.5 gives 0.5 * 255 = 127.5, cut to 127, which is the alpha 0x7F.
    EXPECT_EQ(derived->stops[1].colour.GetARGB(), 0x7F0000FFu);
    // An opacity before the colour is overwritten by it; a stop without an offset is marked.
    EXPECT_EQ(derived->stops[2].colour, Colour::White);
    EXPECT_FLOAT_EQ(derived->stops[2].offset, -1.0e38f);
    EXPECT_EQ(derived->units, ComplexPaintMethod::GRADIENTUNITS_USERSPACEONUSE);
    EXPECT_EQ(derived->spreadMethod, ComplexPaintMethod::SPREADMETHOD_REFLECT);
    // Geometry is not inherited; the transform keeps what parsed before the fault.
    EXPECT_EQ(derived->geometry[ComplexPaintMethod::GEOMETRY_X1], 0.0f);
    EXPECT_EQ(derived->geometry[ComplexPaintMethod::GEOMETRY_X2], 1.0f);
    EXPECT_EQ(derived->gradientTransform, Matrix2x3::Scaling(2, 2));

    ComplexPaintMethod const* radial = Child(*document, 0)->GetDrawState().stroke.paintMethod;
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->kind, ComplexPaintMethod::PAINTMETHOD_RADIAL);
    EXPECT_EQ(radial->units, ComplexPaintMethod::GRADIENTUNITS_OBJECTBOUNDINGBOX);
    EXPECT_EQ(radial->spreadMethod, ComplexPaintMethod::SPREADMETHOD_PAD);
    // The values stand in the order cx, cy, r, fx, fy. The missing cy falls back to 0.5, and the
    // missing fx follows cx, giving 1.
    const float expectedRadial[5] = {1, 0.5f, 2, 1, 7};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(radial->geometry[i], expectedRadial[i]) << i;
    }
    // Two gradients with one id: references use the second.
    ComplexPaintMethod const* dup = Child(*document, 1)->GetDrawState().fill.paintMethod;
    ASSERT_NE(dup, nullptr);
    // The later definition has one stop and the earlier two, so the count tells which was used.
    // Elements shown by use work the other way round and keep the first.
    EXPECT_EQ(dup->stops.size(), 1u);
    EXPECT_EQ(Child(*document, 2)->GetDrawState().fill.paintMethod, nullptr);
}

TEST(SVGParserTest, RootStateTransformAndViewBox)
{
    auto document = ParseSvgText(Svg("<rect width='4' height='4'/>",
                                     "viewBox='-1, 2 10,20' transform='scale(2)' style='fill:red' fill='blue'"));
    ASSERT_NE(document, nullptr);
    // The view box gives a corner and a size, so right is -1 + 10 = 9 and bottom is 2 + 20 = 22.
    // Commas and spaces both separate the numbers.
    EXPECT_EQ(document->GetViewRectangle(), Vantle::VantleRectangleT<float>(-1, 2, 9, 22));
    // The root's scale does not enter these bounds, which come straight from the view rectangle.
    EXPECT_EQ(document->GetBounds(), Vantle::VantleRectangleT<float>(-1, 2, 9, 22));
    // On the root the style beats the attribute, as on shapes and unlike on groups.
    EXPECT_EQ(document->GetDrawState().fill.colour, Colour::Red);
    EXPECT_TRUE(document->GetDrawState().transformSet);

    auto partial = ParseSvgText(Svg("<rect width='4' height='4'/>", "viewBox='0 0 10'"));
    ASSERT_NE(partial, nullptr);
    // Three numbers do not make a view box, so the bounds come from the rectangle instead.
    EXPECT_EQ(partial->GetBounds(), Vantle::VantleRectangleT<float>(0, 0, 4, 4));
}

TEST(SVGParserTest, ViewBoxNeedsAllFourNumbers)
{
    Vantle::VantleRectangleT<float> box;
    EXPECT_FALSE(Vantle::ParseViewBoxAttribute(nullptr, box));
    EXPECT_FALSE(Vantle::ParseViewBoxAttribute("1 2 3", box));
    EXPECT_FALSE(Vantle::ParseViewBoxAttribute("1 2 x 4", box));
    EXPECT_TRUE(Vantle::ParseViewBoxAttribute(" 1,2 , 3\t4", box));
    // The numbers are stored as read, so the size 3 by 4 lands in right and bottom. Turning a size
    // into a far corner is left to the caller, as the document's view rectangle in the previous
    // test shows.
    EXPECT_EQ(box, Vantle::VantleRectangleT<float>(1, 2, 3, 4));
}

TEST(SVGParserTest, TransformAttributeStoredOnlyWhenItParses)
{
    auto document = ParseSvgText(Svg("<rect width='1' height='1' transform='rotate(45 10 10)'/>"
                                     "<rect width='1' height='1' transform='translate(1 2)' style='transform:scale(3)'/>"));
    ASSERT_NE(document, nullptr);
    // A rotation with a centre does not parse, so the whole attribute is ignored. This is stricter
    // than gradientTransform, which keeps the part before the fault.
    EXPECT_FALSE(Child(*document, 0)->GetDrawState().transformSet);
    // A transform inside style has no effect here, and the attribute's translation stands.
    EXPECT_EQ(Child(*document, 1)->GetDrawState().transform, Matrix2x3::Translation(1, 2));
}

} // namespace SVGParserTestLocal
