#include "renderer/2D/VertBatch_GLES2.h"

#include "renderer/DisplayManagerIphone.h"
#include "renderer/shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace VertBatchGLES2TestLocal
{
using namespace Vantle;

// Draws through the bundle's built-in 2D programs into the headless surface. With the default
// matrices, positions are clip coordinates: (-1, -1) to (1, 1) covers the surface.
class VertBatchGLES2Test : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        MountBundle();
        m_display = std::make_unique<DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        m_display.reset();
        ShaderGLTest::TearDown();
    }

    void AddQuad(VertBatchLayer* layer, float x, float width, Colour colour, int sortKey)
    {
        layer->AddQuadEx(_Vector3<float>(x, 0, 0), _Vector2<float>(width, 2), 0.0f, nullptr, colour, nullptr, nullptr,
                         0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_NONE, sortKey, false);
    }

    std::unique_ptr<DisplayManagerIphone> m_display;
};

TEST_F(VertBatchGLES2Test, DrawnQuadsReachThePixels)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    // Left half red, right half green.
    AddQuad(layer, -0.5f, 1.0f, Colour::Red, 0);
    AddQuad(layer, 0.5f, 1.0f, Colour::Green, 0);
    layer->Draw(true);
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 4, kSurfaceHeight / 2), (std::array<u8, 4>{255, 0, 0, 255}));
    EXPECT_EQ(GetContext().ReadPixel(3 * kSurfaceWidth / 4, kSurfaceHeight / 2), (std::array<u8, 4>{0, 255, 0, 255}));
    EXPECT_EQ(batch.GetDrawCallsMade(), 1);
    EXPECT_EQ(batch.GetTrianglesDrawn(), 4);
    EXPECT_EQ(layer->GetDrawCallCount(), 0u);
    EXPECT_FALSE(batch.IsDirty());
}

TEST_F(VertBatchGLES2Test, LowerSortKeysDrawFirst)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    AddQuad(layer, 0.0f, 2.0f, Colour::Blue, 5);
    AddQuad(layer, 0.0f, 2.0f, Colour::Red, 1);
    layer->Draw(true);
    // The blue quad, made first but sorted last, covers the red one.
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2), (std::array<u8, 4>{0, 0, 255, 255}));
    EXPECT_EQ(batch.GetDrawCallsMade(), 2);
}

TEST_F(VertBatchGLES2Test, CallsPastSixteenBitVertexNumbersDrawFromTheirBase)
{
    // Enough vertices that the last quad's call starts beyond vertex 65535.
    VertBatch_GLES2 batch(64, 64, 70000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    std::vector<VertBatchVertex> offscreen(1000, VertBatchVertex{5, 5, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0});
    for (int i = 0; i < 66; ++i)
    {
        layer->AddTriangles(offscreen.data(), 999, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_NONE, 0);
    }
    AddQuad(layer, 0.0f, 2.0f, Colour::Green, 0);
    ASSERT_EQ(layer->GetDrawCallCount(), 2u);
    EXPECT_GT(layer->GetDrawCall(1)->m_baseVertex, 0u);
    layer->Draw(true);
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2), (std::array<u8, 4>{0, 255, 0, 255}));
}

} // namespace VertBatchGLES2TestLocal
