// The clipper and its clipping-bounds child: the shape's hull, its properties, and the pixels of a
// quad drawn under a clipper on the headless context.
#include "ui/widgets/clipping/ComponentClipper.h"
#include "ui/widgets/clipping/ComponentClippingBounds.h"

#include "definitions/ComponentRotation.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/visual/VisualTestSupport.h"
#include "uimath/UIConvexHull.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ComponentClipperTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// Checks clipping at two levels. The first fixture writes properties by name on components made
// with MakePlaced, then reads back the shape, the vertex count and the hull without drawing. The
// second builds a clipper with a red quad under it, and Show runs a frame, clears the target and
// draws just the quad. Single pixels are then compared with these two constants: red where the
// quad survived the clip, black where the cleared background still shows. Properties go in before
// Load, and a later change needs another Show before its pixels can be read.
static const Pixel kRed{255, 0, 0, 255};
static const Pixel kBlack{0, 0, 0, 255};

// ---------------------------------------------------------------------------------------------
// The shape, without GL.

class ComponentClippingBoundsTest : public VisualFixture
{
};

TEST_F(ComponentClippingBoundsTest, TheVertexCountIsKeptWithinThreeToSixtyFour)
{
    struct Case
    {
        // Values below the range rise to 3 and values above it fall to 64, so -5 reads back as 3
        // and 100 as 64; both ends of the range are kept as written.
        int written, kept;
    } const cases[] = {{2, 3}, {-5, 3}, {3, 3}, {40, 40}, {64, 64}, {100, 64}};
    ComponentClippingBounds* bounds = MakePlaced<ComponentClippingBounds>(m_screen, "bounds", 0, 0, 10, 10);
    for (auto const& c : cases)
    {
        SetProperty(bounds, "clippingHullVertexCount", c.written);
        EXPECT_EQ(c.kept, GetProperty<int>(bounds, "clippingHullVertexCount")) << c.written;
    }
}

TEST_F(ComponentClippingBoundsTest, TheShapeNameIgnoresCaseAndAnyOtherWordIsARectangle)
{
    struct Case
    {
        char const* name;
        ComponentClippingBounds::Shape shape;
    } const cases[] = {{"ELLIPSE", ComponentClippingBounds::SHAPE_ELLIPSE},
                       {"Ellipse", ComponentClippingBounds::SHAPE_ELLIPSE},
                       {"rectangle", ComponentClippingBounds::SHAPE_RECTANGLE},
                       {"circle", ComponentClippingBounds::SHAPE_RECTANGLE}};
    ComponentClippingBounds* bounds = MakePlaced<ComponentClippingBounds>(m_screen, "bounds", 0, 0, 10, 10);
    for (auto const& c : cases)
    {
        // Back to the ellipse before each word, so that "circle" has to change the shape. Without
        // this it would follow "rectangle", and a setter that ignored unknown words would still
        // pass.
        SetProperty(bounds, "clippingHullShape", AsciiString("ellipse"));
        SetProperty(bounds, "clippingHullShape", AsciiString(c.name));
        EXPECT_EQ(c.shape, bounds->GetShape()) << c.name;
    }
}

TEST_F(ComponentClippingBoundsTest, AThreeVertexEllipseStartsAtTheMiddleOfTheRightEdgeInTheParentsSpace)
{
    // The box spans x 10 to 50 and y 20 to 40, so the ellipse has its middle at (30, 30) with
    // radii 20 and 10. Vertex 0 lies at angle 0, which gives (30 + 20, 30) = (50, 30).
    ComponentClippingBounds* bounds = MakePlaced<ComponentClippingBounds>(m_screen, "bounds", 10, 20, 40, 20);
    SetProperty(bounds, "clippingHullShape", AsciiString("ellipse"));
    SetProperty(bounds, "clippingHullVertexCount", 3);
    Load();
    QuoinUI::Clipping::UIConvexHull const& hull = bounds->GetClippingConvexHull();
    ASSERT_EQ(3u, hull.GetVertexCount());
    EXPECT_NEAR(50.0f, hull[0].x, 1e-4f);
    EXPECT_NEAR(30.0f, hull[0].y, 1e-4f);
    // 120 degrees on: below and to the left of the middle (y grows downwards).
    EXPECT_NEAR(30.0f + 20.0f * std::cos(2.0943951f), hull[1].x, 1e-3f);
    // The angle is a third of a turn in radians, with cosine -0.5 and sine about 0.866, so vertex
    // 1 is near (20, 38.66).
    EXPECT_NEAR(30.0f + 10.0f * std::sin(2.0943951f), hull[1].y, 1e-3f);
}

TEST_F(ComponentClippingBoundsTest, TheClipperLearnsTheFirstBoundsChildAndForgetsItWhenDetached)
{
    ComponentClipper* clipper = MakePlaced<ComponentClipper>(m_screen, "clipper", 0, 0, 40, 40);
    ComponentClippingBounds* first = MakePlaced<ComponentClippingBounds>(clipper, "first", 0, 0, 10, 10);
    MakePlaced<ComponentClippingBounds>(clipper, "second", 0, 0, 20, 20);
    EXPECT_EQ(first, clipper->GetClippingBounds());
    // "second" is still attached at this point, yet the clipper answers null: it does not move on
    // to another bounds child by itself.
    first->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    EXPECT_EQ(nullptr, clipper->GetClippingBounds());
    // Detached, it has no parent left to delete it, so the test does.
    delete first;
}

// ---------------------------------------------------------------------------------------------
// Pixels.

class ComponentClipperDrawTest : public WidgetGLTest
{
protected:
    /// A 32 x 32 clipper at (8, 8) with a bounds child over all of it and a red quad filling it.
    void Build(char const* shape)
    {
        m_clipper = MakePlaced<ComponentClipper>(m_screen, "clipper", 8, 8, 32, 32);
        // The position is in the clipper's space, so (0, 0) with size 32 covers 8 to 40 on the
        // screen in both directions.
        m_bounds = MakePlaced<ComponentClippingBounds>(m_clipper, "clippingBounds", 0, 0, 32, 32);
        SetProperty(m_bounds, "clippingHullShape", AsciiString(shape));
        m_quad = MakePlaced<ComponentQuad>(m_clipper, "quad", 0, 0, 32, 32);
        // All four corners get the same opaque red, so blending between them gives kRed at every
        // point of the quad.
        SetProperty(m_quad, "colourTopLeft", Colour(0xFFFF0000u));
        SetProperty(m_quad, "colourTopRight", Colour(0xFFFF0000u));
        SetProperty(m_quad, "colourBottomRight", Colour(0xFFFF0000u));
        SetProperty(m_quad, "colourBottomLeft", Colour(0xFFFF0000u));
    }
    void Show()
    {
        RunFrame();
        // Wipes whatever the frame or an earlier Show left behind, so a red pixel can come only
        // from the draw that follows.
        glClear(GL_COLOR_BUFFER_BIT);
        Draw({m_quad});
    }

    ComponentClipper* m_clipper = nullptr;
    // Stays null in the test that makes a clipper without a bounds child.
    ComponentClippingBounds* m_bounds = nullptr;
    ComponentQuad* m_quad = nullptr;
};

TEST_F(ComponentClipperDrawTest, AnEllipseCutsTheCornersOffEverythingUnderTheClipper)
{
    Build("ellipse");
    Load();
    Show();
    // The ellipse has its middle at (24, 24) and radius 16. The next two points lie 14 from the
    // middle and are inside, while (9, 9) is about 21 away and (38, 38) about 20, so both are cut.
    EXPECT_EQ(kRed, At(24, 24));
    EXPECT_EQ(kRed, At(10, 24));
    EXPECT_EQ(kRed, At(24, 38));
    // The corners of the clipper's rectangle lie outside the ellipse.
    EXPECT_EQ(kBlack, At(9, 9));
    EXPECT_EQ(kBlack, At(38, 38));
    // Hiding the shape leaves the clipper's own rectangle.
    m_bounds->SetVisible(false);
    Show();
    EXPECT_EQ(kRed, At(9, 9));
    // x = 42 is past the clipper's right edge at 40.
    EXPECT_EQ(kBlack, At(42, 24));
}

TEST_F(ComponentClipperDrawTest, RotatingTheBoundsRotatesTheCutOut)
{
    Build("rectangle");
    // With the origin at the centre, the bounds turn about their own middle. The clipper is then
    // placed by its middle at (24, 24), which still covers 8 to 40, and its children sit at (0, 0)
    // to share that middle.
    SetProperty(m_bounds, "originFromCenter", true);
    SetProperty(m_bounds, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    SetProperty(m_bounds, "rotation", ComponentRotation(0, 0, 45));
    SetProperty(m_clipper, "originFromCenter", true);
    SetProperty(m_clipper, "position", _Vector3<float>(24.0f, 24.0f, 0.0f));
    SetProperty(m_quad, "originFromCenter", true);
    SetProperty(m_quad, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    Load();
    Show();
    // A diamond: the middle and the middles of the edges are inside, the corners outside.
    EXPECT_EQ(kRed, At(24, 24));
    // Half the diagonal of a 32-unit square is about 22.6, so a point is inside while its x and y
    // distances from the middle add up to less than that: 14 here, but 28 at (10, 10) and 26 at
    // (37, 37). Unrotated, the square would contain all of them.
    EXPECT_EQ(kRed, At(24, 10));
    EXPECT_EQ(kBlack, At(10, 10));
    EXPECT_EQ(kBlack, At(37, 37));
}

TEST_F(ComponentClipperDrawTest, AFlatRectangleBoundsLetsNothingThrough)
{
    Build("rectangle");
    // A zero width leaves the shape visible but without area. Unlike a hidden shape, it does not
    // fall back to the clipper's rectangle.
    SetProperty(m_bounds, "width", 0.0f);
    Load();
    Show();
    EXPECT_EQ(kBlack, At(24, 24));
    // The quad's geometry is cut away entirely; it is not merely drawn out of sight.
    EXPECT_EQ(0u, m_quad->GetVertexBuffer().GetCount());
}

TEST_F(ComponentClipperDrawTest, WithoutABoundsChildTheClipperClipsToItsRectangle)
{
    // Made by hand because Build adds a bounds child. The clipper covers 8 to 24, while the quad
    // would reach 48 across and 40 down.
    m_clipper = MakePlaced<ComponentClipper>(m_screen, "clipper", 8, 8, 16, 16);
    m_quad = MakePlaced<ComponentQuad>(m_clipper, "quad", 0, 0, 40, 32);
    SetProperty(m_quad, "colourTopLeft", Colour(0xFFFF0000u));
    SetProperty(m_quad, "colourTopRight", Colour(0xFFFF0000u));
    SetProperty(m_quad, "colourBottomRight", Colour(0xFFFF0000u));
    SetProperty(m_quad, "colourBottomLeft", Colour(0xFFFF0000u));
    Load();
    Show();
    EXPECT_EQ(kRed, At(9, 9));
    EXPECT_EQ(kRed, At(22, 22));
    // Two units past the right edge, and at (12, 26) two past the bottom; the quad covers both
    // points, so only the clip can keep them black.
    EXPECT_EQ(kBlack, At(26, 12));
    EXPECT_EQ(kBlack, At(12, 26));
}

} // namespace ComponentClipperTestLocal
