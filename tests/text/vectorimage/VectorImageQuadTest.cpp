/*
 * Checks how a quad turns a vector image into a texture of the right pixel size and then draws it.
 * Init measures the quad through the camera, rasterises the image and builds six vertices around
 * the quad's centre; GetDrawMatrix later accounts for changes of position and size since that
 * moment. The tests use a camera that maps one world unit to one pixel, so expected sizes can be
 * read directly from the quad's size. They cover rotation, stretching, snapping to whole units, a
 * flipped view, empty quads, recreation after a camera change and the data queued in a vertex
 * batch. The fixture changes the shared display manager's viewport and restores it afterwards.
 */
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/VantleCamera.h"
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

// The pixel sizes expected below hold only while the projection and the display manager both use
// these two numbers.
const unsigned kViewportWidth = 800;
const unsigned kViewportHeight = 600;

// An orthographic camera that maps one world unit to one pixel, y up.
_Matrix44<float> PixelProjection()
{
    _Matrix44<float> p = _Matrix44<float>::Identity;
    // Clip space spans 2 units from -1 to 1, so 2/800 per world unit spreads 800 units over 800
    // pixels. A quad 100 units wide covers 0.25 of clip space, which is 100 pixels.
    p.At(0, 0) = 2.0f / kViewportWidth;
    p.At(1, 1) = 2.0f / kViewportHeight;
    return p;
}

// A camera whose matrices a test sets directly.
class FixedCamera : public Vantle::VantleCamera
{
public:
    // Writes the inherited matrices directly, so no camera setup call is needed before a quad
    // reads them.
    FixedCamera()
    {
        m_viewMatrix = _Matrix44<float>::Identity;
        m_projectionMatrix = PixelProjection();
    }
    // A quad that is already rasterised keeps its old texture until RecreateTexture is called.
    void SetView(_Matrix44<float> const& view) { m_viewMatrix = view; }
    void SetProjection(_Matrix44<float> const& projection) { m_projectionMatrix = projection; }
};

// Vertices are relative to the quad's centre and in world units, before the draw matrix is
// applied.
_Vector3<float> Corner(VectorImageQuad const& quad, unsigned i)
{
    Vantle::VertBatchVertex const& v = quad.GetVertices()[i];
    return _Vector3<float>(v.x, v.y, v.z);
}

_Vector2<float> UV(VectorImageQuad const& quad, unsigned i)
{
    return _Vector2<float>(quad.GetVertices()[i].u, quad.GetVertices()[i].v);
}

// Gives each test a small red image, a camera and a known viewport. The image's 2 to 1 shape
// matches the 100 by 50 quads used in most places here.
class VectorImageQuadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SmartPtr<Vantle::AGGImageSource> source(new Vantle::AGGImageSource);
        // release() gives up the unique_ptr's ownership, so the document is not deleted when this
        // statement ends.
        source->Init(VectorImageTest::ParseSvgText("<svg><rect width='2' height='1' fill='red'/></svg>").release(), true);
        m_source = source;
        Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
        // The old viewport must be read before the next line replaces it, because the display
        // manager is a single object shared with other tests.
        m_savedViewport = display->GetViewport();
        display->SetNativeResolution(kViewportWidth, kViewportHeight);
    }

    void TearDown() override
    {
        // The rectangle's sides are passed in the order top, bottom, left, right.
        Vantle::DisplayManager::GetInstance()->SetWindowSize(m_savedViewport.top, m_savedViewport.bottom,
                                                             m_savedViewport.left, m_savedViewport.right);
    }

    // Init rasterises for the camera; the view it set is returned.
    VectorImageSource::View Rasterise(VectorImageQuad& quad, _Vector3<float> position, _Vector2<float> size,
                                      float rotation = 0)
    {
        // The quad remembers the camera's address, so the camera has to live as long as the quad
        // may be recreated. As a fixture member it outlives the quads that are local to a test.
        quad.Init(m_source, position, size, rotation, m_camera);
        return quad.GetView()->GetView();
    }

    SmartPtr<VectorImageSource> m_source;
    FixedCamera m_camera;
    Vantle::VantleRectangleT<int> m_savedViewport;
};

TEST_F(VectorImageQuadTest, UnrotatedQuadRasterisesItsPixelSizeWithUVsZeroAndOneAtItsEdges)
{
    VectorImageQuad quad;
    const VectorImageSource::View view = Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50), 0);
    EXPECT_EQ(view.width, 100u);
    EXPECT_EQ(view.height, 50u);
    // The matrix is scaled by the bitmap's size: 100 of 100 pixels gives a = 1, and 50 of 50 gives
    // d = -1. The sign is negative because world y points up while image rows run down.
    EXPECT_FLOAT_EQ(view.matrix.a, 1);
    EXPECT_FLOAT_EQ(view.matrix.b, 0);
    EXPECT_FLOAT_EQ(view.matrix.c, 0);
    EXPECT_FLOAT_EQ(view.matrix.d, -1);
    for (unsigned i = 0; i < VectorImageQuad::kVertexCount; ++i)
    {
        Vantle::VertBatchVertex const& v = quad.GetVertices()[i];
        EXPECT_TRUE(v.u == 0 || v.u == 1) << i;
        EXPECT_TRUE(v.v == 0 || v.v == 1) << i;
        EXPECT_NEAR(std::fabs(v.x), 50, 1e-3) << i;
        EXPECT_NEAR(std::fabs(v.y), 25, 1e-3) << i;
        // The four channels add up to 1020 when each is 255, which is opaque white and leaves the
        // texture's colours unchanged.
        EXPECT_EQ(v.r + v.g + v.b + v.a, 4 * 255.0f) << i;
        EXPECT_EQ(v.nz, 1) << i;
    }
    // Two triangles over four corners: first, second, third, third, fourth, first.
    EXPECT_EQ(Corner(quad, 2), Corner(quad, 3));
    EXPECT_EQ(Corner(quad, 0), Corner(quad, 5));
    // The first vertex is the image's top-left corner.
    EXPECT_EQ(UV(quad, 0), _Vector2<float>(0, 1));
    EXPECT_EQ(Corner(quad, 0).y, 25);
}

TEST_F(VectorImageQuadTest, RotatedQuadRasterisesItsBoundingSquareAlreadyRotated)
{
    VectorImageQuad quad;
    const VectorImageSource::View view = Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50),
                                                   3.14159265f / 4);
    // The box around the turned quad measures (100 + 50) * 0.7071 = 106.07 units each way, which
    // gives 106 whole pixels.
    EXPECT_EQ(view.width, 106u);
    EXPECT_EQ(view.height, 106u);
    // The quad's width of 100 contributes 70.71 pixels horizontally, and 70.71 / 106 is about
    // 0.667.
    EXPECT_NEAR(view.matrix.a, 100 * std::cos(3.14159265 / 4) / 106, 1e-4);
    EXPECT_NE(view.matrix.b, 0);
    // The texture is drawn without further rotation (up to one step of the 4096-entry sine
    // table: the angle's two binary indices truncate to neighbouring entries).
    const float kSineTableStep = 1.01f * 2 * 3.14159265f / 4096;
    // The rotation is already in the texture, so the draw matrix has to be close to the identity;
    // applying the angle again would turn the image twice. The tolerance works out at about
    // 0.0016.
    const _Matrix44<float> draw = quad.GetDrawMatrix();
    EXPECT_NEAR(draw.At(0, 0), 1, kSineTableStep);
    EXPECT_NEAR(draw.At(0, 1), 0, kSineTableStep);
    EXPECT_NEAR(draw.At(1, 0), 0, kSineTableStep);
    EXPECT_NEAR(draw.At(1, 1), 1, kSineTableStep);
    // The rasterised image holds the rotated content: its centre is red, its corners empty.
    Vantle::TextureSource::AutoLock lock{SmartPtr<Vantle::TextureSource>(quad.GetView())};
    unsigned size = 0;
    // The pointer is used only while the lock above is held.
    u8 const* pixels = lock.GetData()->GetLayer(0, 0, size);
    ASSERT_EQ(size, 106u * 106 * 4);
    // Pixels have four bytes with alpha last. The centre pixel is number 53 * 106 + 53 = 5671, so
    // its alpha is byte 22687; byte 3 is the alpha of the first corner pixel.
    EXPECT_EQ(pixels[(53 * 106 + 53) * 4 + 3], 255);
    EXPECT_EQ(pixels[3], 0);
}

TEST_F(VectorImageQuadTest, SizeChangesStretchTheTextureAndRotationWaitsForTheNextRasterisation)
{
    VectorImageQuad quad;
    Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50), 0);
    const _Vector3<float> corner = Corner(quad, 0);
    // Only the size field changes, without a new rasterisation. The draw matrix makes up for it by
    // the ratio of new to rasterised size, 200/100 and 100/50, so each corner moves twice as far
    // from the centre.
    quad.size = _Vector2<float>(200, 100);
    const _Vector3<float> drawn = quad.GetDrawMatrix().TransformPoint(corner);
    EXPECT_NEAR(drawn.x, 2 * corner.x, 1e-3);
    EXPECT_NEAR(drawn.y, 2 * corner.y, 1e-3);
    quad.size = _Vector2<float>(100, 50);
    // With the size back at its rasterised value, a new rotation alone leaves the draw matrix at
    // the identity. It takes effect only when the texture is recreated.
    quad.rotation = VectorImageQuad::Wrap2PI(1.0f);
    EXPECT_EQ(quad.GetDrawMatrix(), _Matrix44<float>::Identity);
}

TEST_F(VectorImageQuadTest, QuadIsDrawnOnWholeUnitsUntilItMoves)
{
    VectorImageQuad quad;
    Rasterise(quad, _Vector3<float>(10.25f, 20.75f, 0), _Vector2<float>(100, 50), 0);
    // The fractional part of the position is stored at rasterisation and subtracted when drawing,
    // so 10.25 is drawn at 10 and texels line up with pixels.
    EXPECT_EQ(quad.GetRasterOffset(), _Vector3<float>(0.25f, 0.75f, 0));
    _Matrix44<float> draw = quad.GetDrawMatrix();
    EXPECT_FLOAT_EQ(draw.At(3, 0), 10);
    EXPECT_FLOAT_EQ(draw.At(3, 1), 20);
    // The stored offset stays 0.25 after a move, so the quad is drawn at 11.5 - 0.25 = 11.25.
    // Motion stays smooth instead of jumping between whole units.
    quad.position = _Vector3<float>(11.5f, 20.75f, 0);
    draw = quad.GetDrawMatrix();
    EXPECT_FLOAT_EQ(draw.At(3, 0), 11.25f);

    VectorImageQuad negative;
    // The fraction keeps the sign of the position: -10.25 is drawn at -10, where rounding down
    // would give -11.
    Rasterise(negative, _Vector3<float>(-10.25f, 0, 0), _Vector2<float>(100, 50), 0);
    EXPECT_FLOAT_EQ(negative.GetDrawMatrix().At(3, 0), -10);
}

TEST_F(VectorImageQuadTest, CameraWithYDownNamesTheCornersSoTheImageStaysUpright)
{
    VectorImageQuad quad;
    _Matrix44<float> flip = _Matrix44<float>::Identity;
    // The view turns y around, so larger world y values are lower on the screen. The image matrix
    // and the first vertex's texture coordinates must still come out as in the unflipped case.
    flip.At(1, 1) = -1;
    m_camera.SetView(flip);
    const VectorImageSource::View view = Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50));
    EXPECT_EQ(view.width, 100u);
    EXPECT_FLOAT_EQ(view.matrix.d, -1);
    EXPECT_EQ(UV(quad, 0), _Vector2<float>(0, 1));
}

TEST_F(VectorImageQuadTest, QuadCoveringNoPixelGetsAnEmptyImage)
{
    VectorImageQuad quad;
    // A width of 0 covers no pixel. The view is still created, with width 0, and the draw matrix
    // keeps a scale of 1 instead of a ratio built on that zero.
    const VectorImageSource::View view = Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(0, 50), 0);
    EXPECT_EQ(view.width, 0u);
    EXPECT_EQ(quad.GetDrawMatrix().At(0, 0), 1);
    VectorImageQuad inert;
    // A quad that was never given to Init has no source or camera; recreating it does nothing and
    // leaves its view null.
    inert.RecreateTexture();
    EXPECT_EQ(inert.GetView(), nullptr);
}

TEST_F(VectorImageQuadTest, RasterBoxFollowsTheCameraAtEachRecreation)
{
    VectorImageQuad quad;
    Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50));
    ASSERT_EQ(quad.GetCamera(), &m_camera);
    // Zooming the camera in twice as far doubles the pixels the same quad covers.
    _Matrix44<float> zoomed = PixelProjection();
    // Doubling the scale to 4/800 makes 100 units cover 200 pixels, and likewise 50 units cover
    // 100.
    zoomed.At(0, 0) *= 2;
    zoomed.At(1, 1) *= 2;
    m_camera.SetProjection(zoomed);
    // The quad reads the new projection through the camera pointer it kept from Init, so the
    // camera need not be passed again.
    quad.RecreateTexture();
    EXPECT_EQ(quad.GetView()->GetView().width, 200u);
    EXPECT_EQ(quad.GetView()->GetView().height, 100u);
    // The vertices stay in world units: the texture's extra pixels cover the same rectangle.
    EXPECT_NEAR(std::fabs(Corner(quad, 0).x), 50, 1e-3);
    EXPECT_NEAR(std::fabs(Corner(quad, 0).y), 25, 1e-3);
}

TEST_F(VectorImageQuadTest, OrthographicEngineCameraOverTheViewportGivesOnePixelPerUnit)
{
    // The matrix manager is shared state. It is reset before the camera is set up and again once
    // the quad has been rasterised, so this test neither depends on earlier matrices nor leaves
    // its own behind.
    MatrixManager::Init();
    Vantle::VantleCamera camera;
    // The box of 800 by 600 units matches the viewport, which gives one pixel per unit through a
    // regular camera too.
    camera.InitOrtho(1.0f, 100.0f, Vantle::VantleRectangleT<float>(0, 0, kViewportWidth, kViewportHeight));
    camera.SetPosition(_Vector3<float>(0, 0, 10));
    camera.SetTarget(_Vector3<float>(0, 0, 0));
    camera.SetUp(_Vector3<float>(0, 1, 0));
    // Comes after the projection, position, target and up vector are set and before Init reads the
    // camera.
    camera.SetupCamera();
    VectorImageQuad quad;
    quad.Init(m_source, _Vector3<float>(3, 4, 0), _Vector2<float>(100, 50), 0, camera);
    MatrixManager::Init();
    EXPECT_EQ(quad.GetView()->GetView().width, 100u);
    EXPECT_EQ(quad.GetView()->GetView().height, 50u);
    for (unsigned i = 0; i < VectorImageQuad::kVertexCount; ++i)
    {
        // The position (3,4) does not show up here, because the corners are measured from the
        // quad's centre.
        EXPECT_NEAR(std::fabs(Corner(quad, i).x), 50, 1e-3) << i;
        EXPECT_NEAR(std::fabs(Corner(quad, i).y), 25, 1e-3) << i;
        EXPECT_TRUE(UV(quad, i).x == 0 || UV(quad, i).x == 1) << i;
    }
}

TEST_F(VectorImageQuadTest, DrawQueuesTheTwoTrianglesWithTheLoadedTextureAtTheDrawnPosition)
{
    Vantle::VertBatchBase batch(2048, 2048, 20000, 1, 0);
    batch.SetNumLayers(1);
    Vantle::VertBatchLayer* layer = batch.GetLayer(0);
    VectorImageQuad quad;
    Rasterise(quad, _Vector3<float>(10.25f, 20.75f, 0), _Vector2<float>(100, 50));
    // Init already puts the texture into the container, so Draw can be called straight afterwards.
    ASSERT_TRUE(quad.GetTextureContainer().GetTexture());
    EXPECT_EQ(quad.GetTextureContainer().GetUploadableTexture(),
              SmartPtr<Vantle::Texture>(quad.GetTextureContainer().GetTexture()));

    // Both sizes are drawn from the same 100 by 50 texture; scale is the size divided by that.
    const struct
    {
        _Vector2<float> size;
        float scale;
    } kCases[] = {{{100, 50}, 1}, {{200, 100}, 2}};
    for (auto const& c : kCases)
    {
        // Emptying the batch lets each round expect exactly one draw call and six vertices.
        batch.Clear();
        quad.size = c.size;
        quad.Draw(layer, Vantle::VERTBATCHBLENDMODE_PREMULTIPLIED);
        ASSERT_EQ(layer->GetDrawCallCount(), 1u) << c.scale;
        Vantle::VertBatchLayer::DrawCall const* call = layer->GetDrawCall(0);
        // The draw call points at the quad's own container, so the quad has to stay alive while
        // the queued call is in use.
        EXPECT_EQ(call->m_texture, &quad.GetTextureContainer());
        EXPECT_EQ(call->m_effect, nullptr);
        EXPECT_EQ(call->m_blendMode, Vantle::VERTBATCHBLENDMODE_PREMULTIPLIED);
        EXPECT_EQ(call->m_sortKey, 0);
        ASSERT_EQ(call->m_indices.size(), VectorImageQuad::kVertexCount);
        ASSERT_EQ(batch.GetUsedVertexCount(), int(VectorImageQuad::kVertexCount));
        // The batch stores the six vertices in order (its indices pick its own winding).
        for (unsigned i = 0; i < VectorImageQuad::kVertexCount; ++i)
        {
            // The base vertex marks where this call's vertices begin in the batch's shared array.
            // For scale 2, a corner at x = -50 is queued at 10 - 100 = -90.
            Vantle::VertBatchVertex const& queued = batch.GetVertices()[call->m_baseVertex + i];
            Vantle::VertBatchVertex const& own = quad.GetVertices()[i];
            // Stretched about the quad's centre, which sits on whole units (10, 20).
            EXPECT_NEAR(queued.x, 10 + c.scale * own.x, 1e-3) << i;
            EXPECT_NEAR(queued.y, 20 + c.scale * own.y, 1e-3) << i;
            EXPECT_EQ(queued.u, own.u) << i;
            EXPECT_EQ(queued.v, own.v) << i;
            EXPECT_EQ(queued.r + queued.g + queued.b + queued.a, 4 * 255.0f) << i;
        }
    }
}

TEST_F(VectorImageQuadTest, DrawQueuesNothingWithoutAViewOrALayer)
{
    Vantle::VertBatchBase batch(2048, 2048, 20000, 1, 0);
    batch.SetNumLayers(1);
    VectorImageQuad inert;
    // A quad without a view must leave both the layer's calls and the batch's vertices untouched.
    inert.Draw(batch.GetLayer(0), Vantle::VERTBATCHBLENDMODE_ALPHA);
    EXPECT_EQ(batch.GetLayer(0)->GetDrawCallCount(), 0u);
    EXPECT_EQ(batch.GetUsedVertexCount(), 0);
    VectorImageQuad quad;
    Rasterise(quad, _Vector3<float>(0, 0, 0), _Vector2<float>(100, 50));
    // There is nothing to count here; the check is that a null layer is accepted and the call
    // returns.
    quad.Draw(nullptr, Vantle::VERTBATCHBLENDMODE_ALPHA);
}

// Angles end up between about -3.14159 and 3.14159: 7 becomes 0.71682, -3.2 becomes 3.08318 and 3
// is left alone. At 1e30 neighbouring float values lie much further apart than one turn, so only
// the range is checked, and infinity gives 0.
TEST(VectorImageQuadWrapTest, AnglesWrapByWholeTurns)
{
    EXPECT_FLOAT_EQ(VectorImageQuad::Wrap2PI(7), 7 - 6.28318f);
    EXPECT_FLOAT_EQ(VectorImageQuad::Wrap2PI(-3.2f), -3.2f + 6.28318f);
    EXPECT_FLOAT_EQ(VectorImageQuad::Wrap2PI(3), 3);
    EXPECT_LE(std::fabs(VectorImageQuad::Wrap2PI(1e30f)), 3.14159f);
    EXPECT_EQ(VectorImageQuad::Wrap2PI(INFINITY), 0);
}

} // namespace VectorImageQuadTestLocal
