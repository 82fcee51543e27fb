// The heat-map texture drawn through the 2D batch on the headless surface: the map's cells show
// where they lie, and the texture is rendered again only when the map changed.
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"
#include "ui/heatmaps/HeatMapTextureContainer.h"
#include "ui/heatmaps/TouchHeatMap.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>

namespace HeatMapTextureDrawTestLocal
{

using namespace Vantle;
using QuoinUI::Analytics::HeatMapTextureContainer;
using QuoinUI::Analytics::TouchHeatMap;

class HeatMapTextureDrawTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    /// Draws the container over the whole surface (clip space) on a black background.
    void DrawFullSurface(HeatMapTextureContainer& container)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        VertBatch_GLES2 batch(64, 64, 100, 1, 0);
        batch.SetNumLayers(1);
        VertBatchLayer* layer = batch.GetLayer(0);
        container.Draw(layer, VantleRectangleT<float>(-1.0f, 1.0f, 1.0f, -1.0f));
        layer->Draw(true);
    }

    /// The surface pixel at the middle of a quarter: column and row 0 or 1, row 0 at the top.
    std::array<u8, 4> Quarter(int column, int row)
    {
        int const x = kSurfaceWidth / 4 + column * kSurfaceWidth / 2;
        int const y = kSurfaceHeight / 4 + row * kSurfaceHeight / 2;
        return GetContext().ReadPixel(x, kSurfaceHeight - 1 - y);
    }
};

TEST_F(HeatMapTextureDrawTest, TheHotCellShowsWhereItLies)
{
    TouchHeatMap map(AsciiString("quarters"), 2, 2);
    map.GetBuffer()[1] = 1.0f;
    HeatMapTextureContainer container;
    container.SetGlowEnabled(false);
    container.SetHeatMap(&map);
    DrawFullSurface(container);
    ASSERT_TRUE(container.GetUploadableTexture());
    EXPECT_FALSE(container.IsDirty());
    std::array<u8, 4> const hot = Quarter(1, 0);
    std::array<u8, 4> const cold = Quarter(0, 1);
    EXPECT_GT(hot[0], 240) << "the top right cell is white";
    EXPECT_GT(hot[2], 240);
    EXPECT_LT(cold[0], 16) << "the other cells are the ramp's black";
    EXPECT_LT(cold[1], 16);

    // New heat moves the hot spot once the container is told.
    map.GetBuffer()[1] = 0.0f;
    map.GetBuffer()[2] = 1.0f;
    DrawFullSurface(container);
    EXPECT_GT(Quarter(1, 0)[0], 240) << "not dirty: the texture stays";
    container.SetDirty();
    DrawFullSurface(container);
    EXPECT_LT(Quarter(1, 0)[0], 16);
    EXPECT_GT(Quarter(0, 1)[0], 240);
}

} // namespace HeatMapTextureDrawTestLocal
