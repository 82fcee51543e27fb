/*
 * Checks ComponentQuad at two levels: the vertex fan it builds on the CPU, and the pixels that fan
 * produces on a headless GL context. A test sets properties on a quad, calls Load, then RunFrame,
 * and reads the result; a property changed after loading needs another RunFrame before the fan
 * shows it. The drawing tests add a Draw call after the frame and sample single pixels. The
 * expected values follow from corner colours interpolated along edges, scaled by the component's
 * own colour and cut to a clipping parent.
 */
#include "ui/widgets/quad/ComponentQuad.h"

#include "definitions/ComponentRotation.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ComponentQuadTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// Colours pack alpha in the top byte, then red, green and blue, so 0xFFFF0000 is opaque red and
// 0x80FFFFFF is white at alpha 128.
static const Colour kRed(0xFFFF0000u);
static const Colour kGreen(0xFF00FF00u);
static const Colour kBlue(0xFF0000FFu);
static const Colour kBlack(0xFF000000u);

static ComponentQuad* MakeQuad(Component* parent, char const* id, float x, float y, float width, float height)
{
    return MakePlaced<ComponentQuad>(parent, id, x, y, width, height);
}

// Takes the corners clockwise from the top left, the order of the hull. The fan stores them
// reversed, so a corner passed at position i appears at fan index 3 - i when nothing is clipped.
static void SetCorners(ComponentQuad* quad, Colour topLeft, Colour topRight, Colour bottomRight, Colour bottomLeft)
{
    SetProperty(quad, "colourTopLeft", topLeft);
    SetProperty(quad, "colourTopRight", topRight);
    SetProperty(quad, "colourBottomRight", bottomRight);
    SetProperty(quad, "colourBottomLeft", bottomLeft);
}

// ---------------------------------------------------------------------------------------------
// The fan, without GL.

class ComponentQuadTest : public VisualFixture
{
};

TEST_F(ComponentQuadTest, TheTypeIsRegisteredWithWhiteCornersAndNoVerticesBeforeTheFirstPostUpdate)
{
    UIComponentTypeInfo const* parent = ComponentQuad::GetTypeInfoStatic().GetParent();
    ASSERT_NE(nullptr, parent);
    EXPECT_EQ(&ComponentVisual::GetTypeInfoStatic(), parent);
    ComponentQuad* quad = MakeQuad(m_screen, "quad", 0, 0, 10, 10);
    for (char const* name : {"colourTopLeft", "colourTopRight", "colourBottomRight", "colourBottomLeft"})
        EXPECT_EQ(Colour(Colour::White), GetProperty<Colour>(quad, name)) << name;
    // No frame has run yet, so the buffer is empty, though it already has room for the four
    // vertices of an unclipped quad.
    EXPECT_EQ(0u, quad->GetVertexBuffer().GetCount());
    EXPECT_GE(quad->GetVertexBuffer().GetCapacity(), 4u);
}

TEST_F(ComponentQuadTest, TheAbsoluteColourScalesEachCornerColour)
{
    ComponentQuad* quad = MakeQuad(m_screen, "quad", 0, 0, 40, 20);
    // White leaves red, green and blue unscaled, and alpha becomes 255 * 128 / 255 = 128. The
    // corners therefore keep their full colour channels below while their alpha drops.
    SetProperty(quad, "colour", Colour(0x80FFFFFFu));
    SetCorners(quad, kRed, kGreen, kBlue, kBlack);
    Load();
    RunFrame();
    VertBatchBuffer const& fan = quad->GetVertexBuffer();
    // A fatal check, because the fixed indices read below need all four vertices to exist.
    ASSERT_EQ(4u, fan.GetCount());
    // The hull runs top-left, top-right, bottom-right, bottom-left; the fan the other way round.
    VertBatchVertex const& topLeft = fan.GetVertices()[3];
    EXPECT_FLOAT_EQ(0.0f, topLeft.x);
    EXPECT_FLOAT_EQ(0.0f, topLeft.y);
    EXPECT_FLOAT_EQ(255.0f, topLeft.r);
    EXPECT_FLOAT_EQ(0.0f, topLeft.g);
    EXPECT_FLOAT_EQ(128.0f, topLeft.a);
    // Bottom right is hull corner 2, hence fan index 3 - 2 = 1. It also carries the far end of the
    // texture range, (1, 1).
    VertBatchVertex const& bottomRight = fan.GetVertices()[1];
    EXPECT_FLOAT_EQ(40.0f, bottomRight.x);
    EXPECT_FLOAT_EQ(255.0f, bottomRight.b);
    EXPECT_FLOAT_EQ(1.0f, bottomRight.u);
    EXPECT_FLOAT_EQ(1.0f, bottomRight.v);
}

TEST_F(ComponentQuadTest, AQuadWithoutAreaOrClippedAwayHasNoVertices)
{
    // A height of zero leaves no area, whatever the width.
    ComponentQuad* flat = MakeQuad(m_screen, "flat", 0, 0, 40, 0);
    ComponentVisual* window = Make("window", nullptr, 0, 0, 20, 20);
    SetProperty(window, "clipsChildren", true);
    // The left edge at 30 lies beyond the window's right edge at 20, so clipping leaves nothing.
    ComponentQuad* outside = MakeQuad(window, "outside", 30, 30, 10, 10);
    Load();
    RunFrame();
    EXPECT_EQ(0u, flat->GetVertexBuffer().GetCount());
    EXPECT_EQ(0u, outside->GetVertexBuffer().GetCount());
}

TEST_F(ComponentQuadTest, ACornerCutByTheClippingParentMakesAPentagonWithBlendedColours)
{
    ComponentVisual* window = Make("window", nullptr, 0, 0, 40, 40);
    SetProperty(window, "clipsChildren", true);
    // A diamond whose top point sticks out above the window; every edge runs from red to blue.
    ComponentQuad* quad = MakeQuad(window, "quad", 20, 4, 20, 20);
    // Makes (20, 4) the centre. Half the diagonal of a 20 x 20 square is about 14.14, so the
    // turned quad spans x from 5.86 to 34.14 and y from -10.14 to 18.14. Just the top point leaves
    // the 40 x 40 window; cutting it off swaps one vertex for two, giving 4 - 1 + 2 = 5.
    SetProperty(quad, "originFromCenter", true);
    SetProperty(quad, "rotation", ComponentRotation(0, 0, 45));
    // Neighbouring corners alternate, so any linear blend along an edge keeps red plus blue at
    // 255. The loop below relies on that sum.
    SetCorners(quad, kRed, kBlue, kRed, kBlue);
    Load();
    RunFrame();
    VertBatchBuffer const& fan = quad->GetVertexBuffer();
    ASSERT_EQ(5u, fan.GetCount());
    int cutPoints = 0;
    for (u32 i = 0; i < fan.GetCount(); ++i)
    {
        VertBatchVertex const& vertex = fan.GetVertices()[i];
        EXPECT_GE(vertex.y, -0.001f);
        EXPECT_NEAR(255.0f, vertex.r + vertex.b, 0.01f);
        // Points on the window's top edge are the ones made by the cut. The edge runs from y =
        // -10.14 to y = 4, so the cut lies about 72% of the way down and mixes roughly 183 of the
        // side corner's colour with 72 of the top one's.
        if (std::abs(vertex.y) < 0.001f)
        {
            ++cutPoints;
            // Cut part way along an edge from a red corner towards a blue one.
            EXPECT_GT(vertex.r, 0.0f);
            EXPECT_GT(vertex.b, 0.0f);
        }
    }
    EXPECT_EQ(2, cutPoints);
}

TEST_F(ComponentQuadTest, ACornerColourChangedBeforeLoadingAppearsAtTheFirstPass)
{
    ComponentQuad* quad = MakeQuad(m_screen, "quad", 0, 0, 10, 10);
    SetProperty(quad, "colourBottomLeft", kGreen);
    Load();
    RunFrame();
    ASSERT_EQ(4u, quad->GetVertexBuffer().GetCount());
    // Fan index 0 is the bottom-left corner, the last one in hull order.
    EXPECT_FLOAT_EQ(0.0f, quad->GetVertexBuffer().GetVertices()[0].r);
    EXPECT_FLOAT_EQ(255.0f, quad->GetVertexBuffer().GetVertices()[0].g);
    SetProperty(quad, "colourBottomLeft", kBlue);
    // The fan is refreshed by the frame pass, so the new colour is read after this call.
    RunFrame();
    EXPECT_FLOAT_EQ(0.0f, quad->GetVertexBuffer().GetVertices()[0].g);
    EXPECT_FLOAT_EQ(255.0f, quad->GetVertexBuffer().GetVertices()[0].b);
}

// ---------------------------------------------------------------------------------------------
// The quad drawn on the headless context.

class ComponentQuadDrawTest : public WidgetGLTest
{
};

// Compares the four channels with a tolerance, because a pixel is sampled at its centre, slightly
// inside the corner whose exact colour is expected, and is then rounded to eight bits.
static void ExpectNear(Pixel const& expected, Pixel const& actual, int tolerance)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "channel " << i;
}

TEST_F(ComponentQuadDrawTest, CornerColoursBlendAcrossTheQuadAndTheParentClipsIt)
{
    // A window over the left half of a 48 x 32 quad: red along the top-left, green top-right,
    // blue bottom-right, black bottom-left.
    ComponentVisual* window = Make("window", nullptr, 8, 8, 24, 32);
    SetProperty(window, "clipsChildren", true);
    ComponentQuad* quad = MakeQuad(window, "quad", 0, 0, 48, 32);
    SetCorners(quad, kRed, kGreen, kBlue, kBlack);
    Load();
    RunFrame();
    Draw({quad});
    // The window covers x from 8 to 32 and y from 8 to 40, so the samples at column 31 and row 39
    // are its last ones. Column 31 is (31.5 - 8) / 48, about 0.49, of the way across the full
    // quad, hence nearly equal red and green.
    ExpectNear({255, 0, 0, 255}, At(8, 8), 16);
    // Halfway across the top edge, red and green meet at the cut.
    ExpectNear({128, 128, 0, 255}, At(31, 8), 16);
    // Towards the bottom-left corner the colour fades to black.
    ExpectNear({0, 0, 0, 255}, At(8, 39), 16);
    // The right half lies outside the window.
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(33, 8));
    // Column 50 is inside the unclipped quad, which would reach x = 56, so black here shows the
    // parent's clip at work.
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(50, 20));
}

TEST_F(ComponentQuadDrawTest, ATransparentQuadIsNotDrawnAndHalfAlphaBlends)
{
    ComponentQuad* quad = MakeQuad(m_screen, "quad", 0, 0, 32, 32);
    SetCorners(quad, kRed, kRed, kRed, kRed);
    // The colour channels stay full and alpha alone is zero, so a black pixel proves that alpha
    // suppresses the quad.
    SetProperty(quad, "colour", Colour(0x00FFFFFFu));
    Load();
    RunFrame();
    Draw({quad});
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(16, 16));
    SetProperty(quad, "colour", Colour(0x80FFFFFFu));
    RunFrame();
    Draw({quad});
    // The earlier draw left this pixel black, so half alpha gives 255 * 128 / 255 = 128 red.
    ExpectNear({128, 0, 0, 255}, At(16, 16), 4);
}

} // namespace ComponentQuadTestLocal
