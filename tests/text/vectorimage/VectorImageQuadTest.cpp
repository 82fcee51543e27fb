#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/VectorImageQuad.h"
#include "text/vectorimage/VectorImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VectorImageQuadTestLocal
{
using Vantle::SmartPtr;
using Vantle::VectorImageQuad;
using Vantle::VectorImageSource;

const unsigned kViewportWidth = 800;
const unsigned kViewportHeight = 600;

// An orthographic camera that maps one world unit to one pixel, y up.
_Matrix44<float> PixelProjection()
{
    _Matrix44<float> p = _Matrix44<float>::Identity;
    p.At(0, 0) = 2.0f / kViewportWidth;
    p.At(1, 1) = 2.0f / kViewportHeight;
    return p;
}

class VectorImageQuadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SmartPtr<Vantle::AGGImageSource> source(new Vantle::AGGImageSource);
        source->Init(VectorImageTest::ParseSvgText("<svg><rect width='2' height='1' fill='red'/></svg>").release(), true);
        m_source = source;
    }

    VectorImageSource::View Rasterise(VectorImageQuad& quad, _Matrix44<float> const& view = _Matrix44<float>::Identity)
    {
        quad.RecreateTexture(view, PixelProjection(), kViewportWidth, kViewportHeight);
        return quad.GetView()->GetView();
    }

    SmartPtr<VectorImageSource> m_source;
};

TEST_F(VectorImageQuadTest, UnrotatedQuadRasterisesItsPixelSizeWithUVsZeroAndOneAtItsEdges)
{
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50), 0);
    const VectorImageSource::View view = Rasterise(quad);
    EXPECT_EQ(view.width, 100u);
    EXPECT_EQ(view.height, 50u);
    EXPECT_FLOAT_EQ(view.matrix.a, 1);
    EXPECT_FLOAT_EQ(view.matrix.b, 0);
    EXPECT_FLOAT_EQ(view.matrix.c, 0);
    EXPECT_FLOAT_EQ(view.matrix.d, -1);
    for (unsigned i = 0; i < VectorImageQuad::kVertexCount; ++i)
    {
        VectorImageQuad::Vertex const& v = quad.GetVertices()[i];
        EXPECT_TRUE(v.uv.x == 0 || v.uv.x == 1) << i;
        EXPECT_TRUE(v.uv.y == 0 || v.uv.y == 1) << i;
        EXPECT_NEAR(std::fabs(v.position.x), 50, 1e-3) << i;
        EXPECT_NEAR(std::fabs(v.position.y), 25, 1e-3) << i;
    }
    // Two triangles over four corners: first, second, third, third, fourth, first.
    EXPECT_EQ(quad.GetVertices()[2].position, quad.GetVertices()[3].position);
    EXPECT_EQ(quad.GetVertices()[0].position, quad.GetVertices()[5].position);
    // The first vertex is the image's top-left corner.
    EXPECT_EQ(quad.GetVertices()[0].uv, _Vector2<float>(0, 1));
    EXPECT_EQ(quad.GetVertices()[0].position.y, 25);
}

TEST_F(VectorImageQuadTest, RotatedQuadRasterisesItsBoundingSquareAlreadyRotated)
{
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50), 3.14159265f / 4);
    const VectorImageSource::View view = Rasterise(quad);
    EXPECT_EQ(view.width, 106u);
    EXPECT_EQ(view.height, 106u);
    EXPECT_NEAR(view.matrix.a, 100 * std::cos(3.14159265 / 4) / 106, 1e-4);
    EXPECT_NE(view.matrix.b, 0);
    // The texture is drawn without further rotation (up to one step of the 4096-entry sine
    // table: the angle's two binary indices truncate to neighbouring entries).
    const float kSineTableStep = 1.01f * 2 * 3.14159265f / 4096;
    const _Matrix44<float> draw = quad.GetDrawMatrix();
    EXPECT_NEAR(draw.At(0, 0), 1, kSineTableStep);
    EXPECT_NEAR(draw.At(0, 1), 0, kSineTableStep);
    EXPECT_NEAR(draw.At(1, 0), 0, kSineTableStep);
    EXPECT_NEAR(draw.At(1, 1), 1, kSineTableStep);
    // The rasterised image holds the rotated content: its centre is red, its corners empty.
    Vantle::TextureSource::AutoLock lock{SmartPtr<Vantle::TextureSource>(quad.GetView())};
    unsigned size = 0;
    u8 const* pixels = lock.GetData()->GetLayer(0, 0, size);
    ASSERT_EQ(size, 106u * 106 * 4);
    EXPECT_EQ(pixels[(53 * 106 + 53) * 4 + 3], 255);
    EXPECT_EQ(pixels[3], 0);
}

TEST_F(VectorImageQuadTest, SizeChangesStretchTheTextureAndRotationWaitsForTheNextRasterisation)
{
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50), 0);
    Rasterise(quad);
    const _Vector3<float> corner = quad.GetVertices()[0].position;
    quad.size = _Vector2<float>(200, 100);
    const _Vector3<float> drawn = quad.GetDrawMatrix().TransformPoint(corner);
    EXPECT_NEAR(drawn.x, 2 * corner.x, 1e-3);
    EXPECT_NEAR(drawn.y, 2 * corner.y, 1e-3);
    quad.size = _Vector2<float>(100, 50);
    quad.rotation = VectorImageQuad::Wrap2PI(1.0f);
    EXPECT_EQ(quad.GetDrawMatrix(), _Matrix44<float>::Identity);
}

TEST_F(VectorImageQuadTest, QuadIsDrawnOnWholeUnitsUntilItMoves)
{
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(10.25f, 20.75f, 0), _Vector2<float>(100, 50), 0);
    Rasterise(quad);
    EXPECT_EQ(quad.GetRasterOffset(), _Vector3<float>(0.25f, 0.75f, 0));
    _Matrix44<float> draw = quad.GetDrawMatrix();
    EXPECT_FLOAT_EQ(draw.At(3, 0), 10);
    EXPECT_FLOAT_EQ(draw.At(3, 1), 20);
    quad.position = _Vector3<float>(11.5f, 20.75f, 0);
    draw = quad.GetDrawMatrix();
    EXPECT_FLOAT_EQ(draw.At(3, 0), 11.25f);

    VectorImageQuad negative;
    negative.Init(m_source, _Vector3<float>(-10.25f, 0, 0), _Vector2<float>(100, 50), 0);
    Rasterise(negative);
    EXPECT_FLOAT_EQ(negative.GetDrawMatrix().At(3, 0), -10);
}

TEST_F(VectorImageQuadTest, CameraWithYDownNamesTheCornersSoTheImageStaysUpright)
{
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50), 0);
    _Matrix44<float> flip = _Matrix44<float>::Identity;
    flip.At(1, 1) = -1;
    const VectorImageSource::View view = Rasterise(quad, flip);
    EXPECT_EQ(view.width, 100u);
    EXPECT_FLOAT_EQ(view.matrix.d, -1);
    EXPECT_EQ(quad.GetVertices()[0].uv, _Vector2<float>(0, 1));
}

TEST_F(VectorImageQuadTest, QuadCoveringNoPixelGetsAnEmptyImage)
{
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(0, 0, 0), _Vector2<float>(0, 50), 0);
    const VectorImageSource::View view = Rasterise(quad);
    EXPECT_EQ(view.width, 0u);
    EXPECT_EQ(quad.GetDrawMatrix().At(0, 0), 1);
    VectorImageQuad inert;
    inert.RecreateTexture(_Matrix44<float>::Identity, PixelProjection(), kViewportWidth, kViewportHeight);
    EXPECT_EQ(inert.GetView(), nullptr);
}

TEST(VectorImageQuadWrapTest, AnglesWrapByWholeTurns)
{
    EXPECT_FLOAT_EQ(VectorImageQuad::Wrap2PI(7), 7 - 6.28318f);
    EXPECT_FLOAT_EQ(VectorImageQuad::Wrap2PI(-3.2f), -3.2f + 6.28318f);
    EXPECT_FLOAT_EQ(VectorImageQuad::Wrap2PI(3), 3);
    EXPECT_LE(std::fabs(VectorImageQuad::Wrap2PI(1e30f)), 3.14159f);
    EXPECT_EQ(VectorImageQuad::Wrap2PI(INFINITY), 0);
}

} // namespace VectorImageQuadTestLocal
