/*
 * Draws widgets into an off-screen surface and reads single pixels back to check clipping,
 * rotation and visibility. Each test builds a small widget tree, loads it and runs a frame so that
 * layout and clip shapes are up to date, then draws the widgets it names. Sample points are chosen
 * so that a wrong clip shape would show a different colour. Drawing before the frame has run would
 * use geometry that was not yet updated.
 */
#include "ui/visual/VisualTestSupport.h"

#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>

namespace VisualDrawTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

typedef std::array<u8, 4> Pixel;

static const Pixel kBlack = {0, 0, 0, 255};
static const Pixel kRed = {255, 0, 0, 255};
static const Pixel kGreen = {0, 255, 0, 255};
static const Pixel kBlue = {0, 0, 255, 255};

// Visual components drawn through the 2D batch into the headless surface, one surface pixel per
// UI unit, y growing downwards as on screen.
class VisualDrawTest : public VantleRendererTest::BundleDisplayGLTest, public VisualScene
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        // A skipped test must stop before the scene is made; TearDown then finds no screen and
        // destroys nothing.
        if (IsSkipped())
            return;
        CreateScene();
        m_screen->SetViewport(kSurfaceWidth, kSurfaceHeight, 1, 1);
        // Screen units to clip space: x from 0..W to -1..1, y from 0..H to 1..-1.
        m_toClip = _Matrix44<float>();
        for (int i = 0; i < 16; ++i)
            m_toClip[i] = 0.0f;
        m_toClip.At(0, 0) = 2.0f / kSurfaceWidth;
        m_toClip.At(1, 1) = -2.0f / kSurfaceHeight;
        m_toClip.At(2, 2) = 1.0f;
        m_toClip.At(3, 0) = -1.0f;
        m_toClip.At(3, 1) = 1.0f;
        m_toClip.At(3, 3) = 1.0f;
    }

    void TearDown() override
    {
        // The scene goes before the display it was drawn on.
        if (m_screen != nullptr)
            DestroyScene();
        BundleDisplayGLTest::TearDown();
    }

    // Each widget to be seen must be listed, parents before children, so that a child ends up on
    // top. All share one layer, which is drawn once after the last widget has been added.
    void Draw(std::initializer_list<TestWidget const*> widgets)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        VertBatchLayer* layer = batch.GetLayer(0);
        for (TestWidget const* widget : widgets)
            widget->Draw(*layer, m_toClip);
        layer->Draw(true);
    }

    /// The pixel at screen point (x, y), y counted from the top.
    Pixel At(int x, int y) { return GetContext().ReadPixel(x, kSurfaceHeight - 1 - y); }

    _Matrix44<float> m_toClip;
};

// Positions are relative to the parent, so the overhang starts at (8 + 16, 8 + 8) = (24, 16) and
// only its part up to (40, 32) may show. The point (38, 30) lies just inside that corner.
TEST_F(VisualDrawTest, ChildrenAreDrawnOnlyInsideTheirParentsArea)
{
    TestWidget* panel = MakeWidget("panel", nullptr, 8, 8, 32, 24);
    TestWidget* overhang = MakeWidget("overhang", panel, 16, 8, 32, 24);
    SetProperty(panel, "colour", Colour(Colour::Red));
    SetProperty(overhang, "colour", Colour(Colour::Green));
    SetProperty(overhang, "inheritColour", false);
    Load();
    RunFrame();
    Draw({panel, overhang});
    EXPECT_EQ(At(12, 12), kRed);
    EXPECT_EQ(At(30, 22), kGreen);
    EXPECT_EQ(At(38, 30), kGreen);
    // The overhang reaches x = 56 and y = 40, the panel only x = 40 and y = 32.
    EXPECT_EQ(At(44, 22), kBlack);
    EXPECT_EQ(At(30, 36), kBlack);
}

// Scaled by 2, the child is a 32 x 32 square around (32, 24), turned by 45 degrees. The point (52,
// 24) is 20 from the centre, which only the turned shape reaches. The point (46, 10) is 14 away on
// both axes: inside an unturned square, but 14 + 14 = 28 is beyond the diamond's 22.6.
TEST_F(VisualDrawTest, ARotatedAndScaledChildIsClippedToItsTurnedArea)
{
    TestWidget* panel = MakeWidget("panel", nullptr, 0, 0, 64, 48);
    SetProperty(panel, "colour", Colour(Colour::Blue));
    TestWidget* diamond = MakeWidget("diamond", panel, 32, 24, 16, 16);
    SetProperty(diamond, "colour", Colour(Colour::Green));
    SetProperty(diamond, "inheritColour", false);
    SetProperty(diamond, "originFromCenter", true);
    SetProperty(diamond, "rotation", ComponentRotation(0, 0, 45));
    SetProperty(diamond, "scale", _Vector3<float>(2, 2, 1));
    Load();
    RunFrame();
    Draw({panel, diamond});
    // Corners reach 16 * sqrt(2) = 22.6 out along the axes, edges only 16 along the diagonals.
    EXPECT_EQ(At(32, 24), kGreen);
    EXPECT_EQ(At(52, 24), kGreen);
    EXPECT_EQ(At(32, 4), kGreen);
    EXPECT_EQ(At(46, 10), kBlue);
    EXPECT_EQ(At(20, 38), kBlue);
}

// The hidden child would cover (8, 8) to (16, 16), so a red pixel at (10, 10) shows that it was
// not drawn. The empty hulls show that both components were dropped before any drawing.
TEST_F(VisualDrawTest, HiddenAndOffScreenComponentsDrawNothing)
{
    TestWidget* panel = MakeWidget("panel", nullptr, 8, 8, 32, 24);
    TestWidget* hidden = MakeWidget("hidden", panel, 0, 0, 8, 8);
    TestWidget* outside = MakeWidget("outside", nullptr, 70, 8, 32, 24);
    SetProperty(panel, "colour", Colour(Colour::Red));
    SetProperty(hidden, "colour", Colour(Colour::Green));
    SetProperty(hidden, "visible", false);
    Load();
    RunFrame();
    Draw({panel, hidden, outside});
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_TRUE(hidden->GetConvexHull().IsEmpty());
    EXPECT_TRUE(outside->GetConvexHull().IsEmpty());
}

} // namespace VisualDrawTestLocal
