/*
 * Draws through the Mesh functions into a small headless GL surface and judges the result by
 * reading pixels back. Vertices given in clip coordinates go through a shared ring of vertex
 * buffers, so several tests also watch the ring's next index: it tells a draw that was refused
 * early from one that uploaded data but showed nothing. Further checks cover the world matrix a
 * quad leaves behind, the blend state and the texture binding after a draw. The ring outlives a
 * single test, so tests compare with the index they find or first bring it to a known place.
 */
#include "renderer/mesh/Mesh.h"

#include "renderer/DisplayGLTestSupport.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2D.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/Texture2D_iPhone.h"
#include "renderer/mesh/MeshBufferRing.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace MeshTestLocal
{
using namespace Vantle;
typedef std::array<u8, 4> Pixel;
typedef IIndexBufferDefinition::PrimType PrimType;

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// The texture coordinate is the same for each vertex, so a textured shape built from these samples
// one point, the texture's centre, and shows a single flat colour.
QUADCUSTOMVERTEX Vertex(float x, float y, Colour colour = Colour::White)
{
    return ColouredVertex(x, y, 0.0f, colour, 0.5f, 0.5f);
}

/// Two triangles covering clip space, as a list.
std::vector<QUADCUSTOMVERTEX> FullScreenList(Colour colour)
{
    return {Vertex(-1, -1, colour), Vertex(1, -1, colour), Vertex(1, 1, colour),
            Vertex(-1, -1, colour), Vertex(1, 1, colour),  Vertex(-1, 1, colour)};
}

/// Draws through the bundle's built-in programs into the headless surface, with every matrix
/// the identity, so positions are clip coordinates.
class MeshTest : public VantleRendererTest::DisplayGLTest
{
protected:
    static void ClearTo(Colour colour)
    {
        // GL takes colour channels from 0 to 1, hence the division: 255 becomes 1.0.
        glClearColor(colour.GetRed() / 255.0f, colour.GetGreen() / 255.0f, colour.GetBlue() / 255.0f,
                     colour.GetAlpha() / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// A 2 x 2 texture from rows given top first.
    static SmartPtr<Texture2D> MakeTexture(const std::vector<u8>& pixels, unsigned int formatIndex)
    {
        // The format index must fit the byte count of the pixels: the callers pass 16 bytes with
        // index 3, four per pixel, and 12 bytes with index 2, three per pixel and so no alpha.
        TextureInfo::DataInfo info;
        info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[formatIndex];
        info.width = 2;
        info.height = 2;
        info.originalWidth = 2;
        info.originalHeight = 2;
        SmartPtr<TextureSource> source(new MemoryBlockTextureSource(
            info, pixels.data(), static_cast<unsigned>(pixels.size()), AsciiString("mesh test pixels")));
        return Texture2D::Load(source, 1, Texture::POW2_PAD, true);
    }

    /// Top row red, bottom row green, opaque; sampled without filtering, so each half of a
    /// quad shows one row.
    static SmartPtr<Texture2D> RedOverGreen()
    {
        SmartPtr<Texture2D> texture =
            MakeTexture({255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, 3);
        // With linear filtering the two rows would blend around the middle of the quad, and exact
        // colour comparisons could fail.
        texture->SetFilter(TextureSamplerSettings::FILTER_NEAREST, TextureSamplerSettings::FILTER_NEAREST);
        return texture;
    }

    // GL counts rows from the bottom, so the high row is the top. Both probes sit on the fourth
    // row from their edge, clear of the border itself.
    Pixel Top() { return GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight - 4); }
    Pixel Bottom() { return GetContext().ReadPixel(kSurfaceWidth / 2, 3); }
    Pixel Middle() { return GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2); }
};

// One corner of the unit quad, which spans -0.5 to 0.5, together with the point where it should
// land after the draw's transform.
struct QuadPlacement
{
    _Vector3<float> scale;
    float degrees;
    _Vector3<float> position;
    float cornerX;
    float cornerY;
    _Vector3<float> expected;
};

TEST_F(MeshTest, DrawQuadPlacesTheUnitQuadByScaleRotationAndPosition)
{
    // The sine table stands a quarter turn a little short of 90 degrees (182 per degree).
    const float kTolerance = 0.01f;
    // The order is scale, then rotate, then move. In the first case (0.5, 0.5) is scaled to (1,
    // 0.5), a quarter turn makes it (-0.5, 1), and adding (10, 0) gives (9.5, 1). The last case
    // shows that 450 degrees acts as 90.
    const QuadPlacement kCases[] = {
        {{2, 1, 1}, 90.0f, {10, 0, 0}, 0.5f, 0.5f, {9.5f, 1.0f, 0.0f}},
        {{1, 1, 1}, 0.0f, {0, 0, 0}, -0.5f, 0.5f, {-0.5f, 0.5f, 0.0f}},
        {{1, 3, 1}, 180.0f, {0, 0, 5}, 0.5f, 0.5f, {-0.5f, -1.5f, 5.0f}},
        {{1, 1, 1}, -90.0f, {1, 2, 0}, 0.5f, 0.0f, {1.0f, 1.5f, 0.0f}},
        {{1, 1, 1}, 450.0f, {0, 0, 0}, 0.5f, 0.0f, {0.0f, 0.5f, 0.0f}},
    };
    MatrixStack& world = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD);
    for (const QuadPlacement& c : kCases)
    {
        world.Push();
        const int changes = world.GetChangeCounter();
        Mesh::DrawQuad(Colour::White, SmartPtr<Texture>(), c.position, c.scale, c.degrees, 0, 1, 0, 1, nullptr);
        // The loop pushes but never pops, yet the depth must be 0 after each draw. The matrix the
        // draw made is still the current one, which is what lets the test read it back below.
        EXPECT_EQ(world.GetDepth(), 0);
        EXPECT_EQ(world.GetChangeCounter(), changes + 4);
        const _Matrix44<float>& m = world.GetCurrent();
        // The corner is a row vector multiplied from the left, so the translation is in row 3. Row
        // 2 is left out because the quad's own z is 0.
        const float x = c.cornerX * m.At(0, 0) + c.cornerY * m.At(1, 0) + m.At(3, 0);
        const float y = c.cornerX * m.At(0, 1) + c.cornerY * m.At(1, 1) + m.At(3, 1);
        const float z = c.cornerX * m.At(0, 2) + c.cornerY * m.At(1, 2) + m.At(3, 2);
        EXPECT_NEAR(x, c.expected.x, kTolerance) << c.degrees;
        EXPECT_NEAR(y, c.expected.y, kTolerance) << c.degrees;
        EXPECT_NEAR(z, c.expected.z, kTolerance) << c.degrees;
    }
}

TEST_F(MeshTest, FullScreenQuadShowsTheTextureTheRightWayUp)
{
    SmartPtr<Texture2D> texture = RedOverGreen();
    // Scale 2 stretches the unit quad from -0.5..0.5 to -1..1, which is the whole of clip space.
    Mesh::DrawQuad(Colour::White, SmartPtr<Texture>(texture.Get()), _Vector3<float>(0, 0, 0),
                   _Vector3<float>(2, 2, 1), 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
    EXPECT_EQ(Top(), kRed);
    EXPECT_EQ(Bottom(), kGreen);
    EXPECT_EQ(g_CurrentlySetOpenGLTexture, nullptr);
}

TEST_F(MeshTest, RenderTargetDrawnAsAQuadShowsItsPictureTheRightWayUp)
{
    SmartPtr<Texture2DRenderTarget> target = Texture2DRenderTarget::CreateRenderTargetAbs(16, 16);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>(1, 1, 1)));
    // The whole target is cleared first; the scissored clear then overwrites rows 8 to 15 only,
    // leaving green below.
    target->Clear(Colour::Green);
    // GL counts rows from the bottom: the scissor paints the picture's top half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 8, 16, 8);
    target->Clear(Colour::Red);
    // The scissor test is global GL state. Left on, it would clip the quad drawn to the surface
    // below to the same small box.
    glDisable(GL_SCISSOR_TEST);
    target->EndRender();

    Mesh::DrawQuad(Colour::White, SmartPtr<Texture>(target.Get()), _Vector3<float>(0, 0, 0), _Vector3<float>(2, 2, 1),
                   0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
    EXPECT_EQ(Top(), kRed);
    EXPECT_EQ(Bottom(), kGreen);
    // Element 5 is the vertical scale of the texture matrix. It must be 1 again after the draw, or
    // the next texture would appear upside down.
    EXPECT_TRUE(MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_TEXTURE)[5] == 1.0f);
}

TEST_F(MeshTest, DrawQuadUnCachedTintsTheUnitQuadWithTheColour)
{
    MatrixStack& world = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD);
    _Matrix44<float> doubled = _Matrix44<float>::Identity;
    // This call takes no position or scale, so the size has to come from the world matrix.
    // Elements 0 and 5 are its x and y scale; doubling them makes the unit quad fill the surface.
    // The matrices are uploaded by hand before the draw.
    doubled[0] = 2.0f;
    doubled[5] = 2.0f;
    world.SetCurrent(doubled);
    MatrixManager::_UploadCurrentMatrices(true);
    Mesh::DrawQuadUnCached(Colour::Blue, 0, 1, 0, 1, nullptr);
    EXPECT_EQ(Middle(), kBlue);
    EXPECT_EQ(Top(), kBlue);
}

TEST_F(MeshTest, PrimitiveTypesOutsideOneToFiveDrawNothing)
{
    const int kTypes[] = {0, 6, -1, 100};
    const std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::Red);
    MeshBufferRing& ring = Mesh::GetBufferRing();
    for (int type : kTypes)
    {
        // An unchanged index proves that the draw was turned away before taking a buffer, which a
        // black pixel alone would not show.
        const int next = ring.GetNextIndex();
        Mesh::DrawTris(vertices.data(), 6, static_cast<PrimType>(type), false, nullptr, SmartPtr<Texture>());
        EXPECT_EQ(ring.GetNextIndex(), next) << type;
        EXPECT_EQ(Middle(), kBlack) << type;
    }
}

TEST_F(MeshTest, EachPrimitiveTypeDrawsItsShape)
{
    struct Case
    {
        PrimType type;
        std::vector<QUADCUSTOMVERTEX> vertices;
        bool coversMiddle;
    };
    // The strip gives triangles 0-1-2 and 1-2-3, the fan 0-1-2 and 0-2-3, and each pair fills the
    // surface. The line's height of 1/H in clip space maps to (1/H + 1) * H/2 = H/2 + 0.5 pixels,
    // the centre of row H/2, which is the row Middle() reads.
    const Case kCases[] = {
        {IIndexBufferDefinition::PRIMTYPE_TRIANGLES, FullScreenList(Colour::Red), true},
        {IIndexBufferDefinition::PRIMTYPE_TRIANGLESTRIP,
         {Vertex(-1, 1, Colour::Red), Vertex(-1, -1, Colour::Red), Vertex(1, 1, Colour::Red),
          Vertex(1, -1, Colour::Red)},
         true},
        {IIndexBufferDefinition::PRIMTYPE_TRIANGLEFAN,
         {Vertex(-1, -1, Colour::Red), Vertex(1, -1, Colour::Red), Vertex(1, 1, Colour::Red),
          Vertex(-1, 1, Colour::Red)},
         true},
        // A line through the middle row of pixels.
        {IIndexBufferDefinition::PRIMTYPE_LINES,
         {Vertex(-1, 1.0f / kSurfaceHeight, Colour::Red), Vertex(1, 1.0f / kSurfaceHeight, Colour::Red)},
         true},
        {IIndexBufferDefinition::PRIMTYPE_LINESTRIP,
         {Vertex(-1, 1.0f / kSurfaceHeight, Colour::Red), Vertex(1, 1.0f / kSurfaceHeight, Colour::Red)},
         true},
    };
    for (const Case& c : kCases)
    {
        // Without the clear, red left by the previous case would make this one pass without
        // drawing.
        ClearTo(Colour::Black);
        Mesh::DrawTris(c.vertices.data(), static_cast<int>(c.vertices.size()), c.type, false, nullptr,
                       SmartPtr<Texture>());
        EXPECT_EQ(Middle(), c.coversMiddle ? kRed : kBlack) << c.type;
        // Filled shapes reach the lower edge too; the two line types must leave it black, which
        // shows that they were not drawn as triangles.
        EXPECT_EQ(Bottom() == kRed, c.type != IIndexBufferDefinition::PRIMTYPE_LINES &&
                                        c.type != IIndexBufferDefinition::PRIMTYPE_LINESTRIP)
            << c.type;
    }
}

TEST_F(MeshTest, TheFiftyFirstDrawReusesTheFirstBufferOfTheRing)
{
    const std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::Red);
    MeshBufferRing& ring = Mesh::GetBufferRing();
    // Start the ring from its first buffer, whatever earlier draws left.
    while (ring.GetNextIndex() != 0)
    {
        // Advancing by hand moves the index without uploading anything.
        ring.Advance();
    }
    for (int draw = 0; draw < MeshBufferRing::kBufferCount; ++draw)
    {
        Mesh::DrawTris(vertices.data(), 3, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, nullptr,
                       SmartPtr<Texture>());
    }
    // One draw per buffer, starting from 0, uses each buffer once and wraps the index back to 0.
    EXPECT_EQ(ring.GetNextIndex(), 0);
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, ring.GetBufferName(0));
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // Each vertex takes 48 bytes, so three of them leave 144 bytes in the first buffer.
    EXPECT_EQ(size, 3 * 48);

    // Twice as many vertices this time, so that reuse of buffer 0 shows in its size, which grows
    // from 144 to 288 bytes.
    Mesh::DrawTris(vertices.data(), 6, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, nullptr, SmartPtr<Texture>());
    EXPECT_EQ(ring.GetNextIndex(), 1);
    glBindBuffer(GL_ARRAY_BUFFER, ring.GetBufferName(0));
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, 6 * 48);
}

TEST_F(MeshTest, EmptyDrawStillUploadsAndMovesTheRingOn)
{
    MeshBufferRing& ring = Mesh::GetBufferRing();
    const int next = ring.GetNextIndex();
    Mesh::DrawTris(nullptr, 0, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, nullptr, SmartPtr<Texture>());
    // The modulo matters because the ring may stand on its last buffer when the test starts, and
    // then the next index is 0.
    EXPECT_EQ(ring.GetNextIndex(), (next + 1) % MeshBufferRing::kBufferCount);
    EXPECT_EQ(Middle(), kBlack);
    // A negative count is no count: nothing is uploaded or drawn.
    Mesh::DrawTris(nullptr, -3, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, nullptr, SmartPtr<Texture>());
    EXPECT_EQ(ring.GetNextIndex(), (next + 1) % MeshBufferRing::kBufferCount);
}

TEST_F(MeshTest, ALostDeviceMakesTheRingAgainOnTheNextDraw)
{
    const std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::Green);
    MeshBufferRing& ring = Mesh::GetBufferRing();
    Mesh::DrawTris(vertices.data(), 6, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, nullptr, SmartPtr<Texture>());
    ASSERT_TRUE(ring.IsCreated());
    ring.DeviceLost(m_display.get());
    EXPECT_FALSE(ring.IsCreated());
    // Name 0 is GL's value for no buffer, so the old names cannot be used by mistake after the
    // loss.
    EXPECT_EQ(ring.GetBufferName(0), 0u);
    // The first draw already painted the surface green; clearing it makes the last check depend on
    // the draw after the loss.
    ClearTo(Colour::Black);
    Mesh::DrawTris(vertices.data(), 6, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, nullptr, SmartPtr<Texture>());
    EXPECT_TRUE(ring.IsCreated());
    EXPECT_NE(ring.GetBufferName(0), 0u);
    EXPECT_EQ(Middle(), kGreen);
}

TEST_F(MeshTest, BlendingFollowsForceTheSetTextureAndItsAlpha)
{
    SmartPtr<Texture2D> opaque = MakeTexture({255, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 255}, 2);
    SmartPtr<Texture2D> translucent = RedOverGreen();
    ASSERT_FALSE(opaque->HasAlpha());
    struct Case
    {
        SmartPtr<Texture> texture;
        bool force;
        bool blending;
    };
    // No texture blends, an opaque texture does not, force turns blending on even for the opaque
    // one, and a texture with an alpha channel blends although its pixels are all fully opaque.
    const Case kCases[] = {
        {SmartPtr<Texture>(), false, true},
        {SmartPtr<Texture>(opaque.Get()), false, false},
        {SmartPtr<Texture>(opaque.Get()), true, true},
        {SmartPtr<Texture>(translucent.Get()), false, true},
    };
    const std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::White);
    for (const Case& c : kCases)
    {
        // Starts from the opposite state, so the check passes only if the draw itself sets the
        // blending.
        m_display->SetAlphaBlend(!c.blending);
        Mesh::DrawTris(vertices.data(), 6, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, c.force, nullptr, c.texture);
        EXPECT_EQ(m_display->GetAlphaBlend(), c.blending);
        EXPECT_EQ(m_display->GetDrawColour(), Colour::White);
        // The draw set the texture for itself and unset it afterwards.
        EXPECT_EQ(g_CurrentlySetOpenGLTexture, nullptr);
    }
}

TEST_F(MeshTest, DrawWithoutAPageDrawsNothing)
{
    const std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::Red);
    MeshBufferRing& ring = Mesh::GetBufferRing();
    const int next = ring.GetNextIndex();
    // The null third argument is the page. The draw must stop before it takes a buffer from the
    // ring.
    Mesh::DrawTriList(vertices.data(), 6, nullptr, false, nullptr);
    EXPECT_EQ(ring.GetNextIndex(), next);
    EXPECT_EQ(Middle(), kBlack);
}

TEST_F(MeshTest, EffectDrawsWithItsOwnTextureAndTheVertexNormals)
{
    SmartPtr<Effect> effect = EffectManager::m_instance.Load(AsciiString("addColour"), false, nullptr, nullptr);
    ASSERT_TRUE(effect) << VantleShaderTest::FirstReport();
    SmartPtr<EffectGroup> group(new EffectGroup());
    group->AddEffect(effect);
    DrawEffectContainer container;
    container.SetEffectGroup(group);
    // The group has to be in place before an effect is selected by name, and the properties are
    // then read from that selection.
    container.SelectEffect("addColour");
    EffectProperty* diffuse = container.GetProperties()->GetProperty("DiffuseMap");
    ASSERT_NE(diffuse, nullptr);
    SmartPtr<Texture2D> blue = MakeTexture({0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255}, 3);
    diffuse->Value<SmartPtr<Texture2D>>() = blue;

    // The draw's own texture (red over green) is not the one drawn with.
    SmartPtr<Texture2D> drawTexture = RedOverGreen();
    std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::White);
    for (QUADCUSTOMVERTEX& vertex : vertices)
    {
        // The normal's x reaches the picture as red: 0.5 * 255 is 127.5, so the check below allows
        // 128 give or take 1.
        vertex.nx = 0.5f;
    }
    Mesh::DrawTris(vertices.data(), 6, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, true, &container,
                   SmartPtr<Texture>(drawTexture.Get()));
    const Pixel middle = Middle();
    EXPECT_NEAR(middle[0], 128, 1);
    EXPECT_EQ(middle[1], 0);
    // Blue at 255 can only come from the effect's own texture, since the draw's texture holds just
    // red and green.
    EXPECT_EQ(middle[2], 255);
    // The effect's texture units are released.
    GLint bound = -1;
    // Starting from -1 keeps a query that wrote nothing from passing as the expected 0.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(MeshTest, EffectWithoutASelectedEffectDrawsNothing)
{
    // The container has neither a group nor a selection. The draw is dropped rather than carried
    // out with the built-in programs.
    DrawEffectContainer container;
    const std::vector<QUADCUSTOMVERTEX> vertices = FullScreenList(Colour::Red);
    MeshBufferRing& ring = Mesh::GetBufferRing();
    const int next = ring.GetNextIndex();
    Mesh::DrawTris(vertices.data(), 6, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, false, &container,
                   SmartPtr<Texture>());
    EXPECT_EQ(ring.GetNextIndex(), next);
    EXPECT_EQ(Middle(), kBlack);
}

} // namespace MeshTestLocal
