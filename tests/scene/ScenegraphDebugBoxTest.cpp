#include "core/base/SmartPtr.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/MatrixManager.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/OmniLight.h"
#include "scene/RendererMaterial.h"
#include "scene/SceneAABB.h"
#include "scene/Scenegraph.h"
#include "support/MatrixTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ScenegraphDebugBoxTestLocal
{

using Vantle::SmartPtr;
using Vantle::Renderer::DrawSurface_Ref;
using Vantle::Renderer::OmniLight;
using Vantle::Renderer::SceneAABB;
using Vantle::Renderer::Scenegraph;
using VantleTestSupport::Translation;
typedef std::array<u8, 4> Pixel;

Pixel PixelOf(Colour colour)
{
    return Pixel{colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()};
}

/// A surface with no material whose model box is the cube of the given half size, placed at x.
DrawSurface_Ref BoxSurface(float x, float half, Colour colour, bool alpha)
{
    DrawSurface_Ref surface;
    surface.isAlpha = alpha;
    surface.aabb.BeginAddingLocalPoints();
    surface.aabb.AddLocalPoint(_Vector3<float>(-half, -half, -half));
    surface.aabb.AddLocalPoint(_Vector3<float>(half, half, half));
    surface.aabb.m_colour = colour;
    surface.world = Translation(x, 0.0f, 0.0f);
    return surface;
}

/// Boxes drawn through the bundle's built-in programs with identity view and projection, so
/// world positions are clip coordinates: x -1..1 spans the 64 columns, y -1..1 the 48 rows.
class ScenegraphDebugBoxTest : public VantleRendererTest::DisplayGLTest
{
protected:
    void SetUp() override
    {
        DisplayGLTest::SetUp();
        m_scenegraph.StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    }

    /// The columns of a row that show the pixel.
    std::vector<int> ColumnsOf(int row, Pixel const& pixel)
    {
        std::vector<int> columns;
        for (int x = 0; x < kSurfaceWidth; ++x)
        {
            if (GetContext().ReadPixel(x, row) == pixel)
            {
                columns.push_back(x);
            }
        }
        return columns;
    }

    /// Whether some pixel of the rectangle of columns and rows shows the pixel.
    bool Shows(int x0, int x1, int y0, int y1, Pixel const& pixel)
    {
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                if (GetContext().ReadPixel(x, y) == pixel)
                {
                    return true;
                }
            }
        }
        return false;
    }

    void RenderFrame(std::vector<DrawSurface_Ref> const& surfaces)
    {
        m_scenegraph.ClearSurfaces();
        for (DrawSurface_Ref const& surface : surfaces)
        {
            m_scenegraph.CopyDrawSurfaceToScene(surface);
        }
        m_scenegraph.RenderSurfaces();
    }

    Scenegraph m_scenegraph;
};

TEST_F(ScenegraphDebugBoxTest, ABoxDrawsItsOutlineAtItsWorldPlaceWhateverTheWorldMatrix)
{
    SceneAABB box;
    box.BeginAddingLocalPoints();
    box.AddLocalPoint(_Vector3<float>(-0.5f, -0.5f, -0.5f));
    box.AddLocalPoint(_Vector3<float>(0.5f, 0.5f, 0.5f));
    box.Transform(Translation(0.25f, 0.0f, 0.0f));
    box.m_colour = Colour::Red;
    // A stale world matrix from an earlier draw must not move the box.
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, Translation(-0.6f, 0.3f, 0.0f));
    box.DebugDraw();

    // World x -0.25..0.75 is columns 24..56; y -0.5..0.5 is rows 12..36.
    std::vector<int> const middleRow = ColumnsOf(kSurfaceHeight / 2, PixelOf(Colour::Red));
    ASSERT_EQ(2u, middleRow.size());
    EXPECT_NEAR(24, middleRow[0], 1);
    EXPECT_NEAR(56, middleRow[1], 1);
    // The top and bottom edges run the width of the box, and nothing is filled.
    EXPECT_TRUE(Shows(40, 40, 11, 13, PixelOf(Colour::Red)));
    EXPECT_TRUE(Shows(40, 40, 35, 37, PixelOf(Colour::Red)));
    EXPECT_EQ(PixelOf(Colour::Black), GetContext().ReadPixel(40, 24));
    EXPECT_TRUE(MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD) == _Matrix44<float>::Identity);
}

TEST_F(ScenegraphDebugBoxTest, BoxesOfUnculledSurfacesAndEveryLightDrawOnlyWhenAsked)
{
    std::vector<SmartPtr<OmniLight>> lights(1, SmartPtr<OmniLight>(new OmniLight));
    lights[0]->position = _Vector3<float>(0.5f, 0.0f, 0.0f);
    lights[0]->radius = 0.25f;
    lights[0]->intensity = 1.0f;
    m_scenegraph.SetOmniLights(&lights);
    // Too faint to draw, so taken out of the frame although it lies in view.
    SmartPtr<Vantle::RendererMaterial> faint(new Vantle::RendererMaterial);
    faint->SetAlpha(0.005f);
    DrawSurface_Ref faintSurface = BoxSurface(0.0f, 0.75f, Colour::Blue, true);
    faintSurface.material = faint.Get();
    std::vector<DrawSurface_Ref> const surfaces = {
        BoxSurface(-0.5f, 0.25f, Colour::Red, false),  // solid: columns 8..24
        BoxSurface(0.0f, 0.125f, Colour::Green, true), // alpha: columns 28..36
        BoxSurface(50.0f, 0.25f, Colour::Blue, false), // far outside the view
        faintSurface,
    };

    RenderFrame(surfaces);
    EXPECT_TRUE(ColumnsOf(kSurfaceHeight / 2, PixelOf(Colour::Red)).empty());
    EXPECT_TRUE(ColumnsOf(kSurfaceHeight / 2, PixelOf(Colour::Yellow)).empty());

    m_scenegraph.drawWireframeBoxes = true;
    RenderFrame(surfaces);
    int const row = kSurfaceHeight / 2;
    EXPECT_TRUE(Shows(7, 9, row, row, PixelOf(Colour::Red)));
    EXPECT_TRUE(Shows(27, 29, row, row, PixelOf(Colour::Green)));
    // The light reaches 0.25 either side of x 0.5: columns 40..56, in yellow.
    EXPECT_TRUE(Shows(39, 41, row, row, PixelOf(Colour::Yellow)));
    EXPECT_TRUE(Shows(55, 57, row, row, PixelOf(Colour::Yellow)));
    // Neither the culled surface's box nor the faint one's appears.
    EXPECT_FALSE(Shows(0, kSurfaceWidth - 1, 0, kSurfaceHeight - 1, PixelOf(Colour::Blue)));
}

TEST_F(ScenegraphDebugBoxTest, UnderAlphaOrderEveryAlphaBoxButTheHighlightedOneIsMarked)
{
    // Identity view looks down -z: the box at z -0.5 is farther and sorts first (highlight 0).
    DrawSurface_Ref far = BoxSurface(-0.5f, 0.125f, Colour::Red, true);
    far.world = Translation(-0.5f, 0.0f, -0.5f);
    DrawSurface_Ref near = BoxSurface(0.5f, 0.125f, Colour::Red, true);
    near.world = Translation(0.5f, 0.0f, 0.5f);
    m_scenegraph.drawWireframeBoxes = true;
    m_scenegraph.debugAlphaOrder = true;
    RenderFrame({far, near});

    int const row = kSurfaceHeight / 2;
    Pixel const marked{255, 0, 1, 255};
    // Far box: columns 12..20; near box: columns 44..52.
    EXPECT_TRUE(Shows(11, 13, row, row, PixelOf(Colour::Red)));
    EXPECT_FALSE(Shows(0, 31, 0, kSurfaceHeight - 1, marked));
    EXPECT_TRUE(Shows(43, 45, row, row, marked));
    EXPECT_FALSE(Shows(32, kSurfaceWidth - 1, 0, kSurfaceHeight - 1, PixelOf(Colour::Red)));
}

} // namespace ScenegraphDebugBoxTestLocal
