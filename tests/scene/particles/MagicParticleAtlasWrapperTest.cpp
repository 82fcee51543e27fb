#include "scene/particles/ParticleSystemTestSupport.h"

#include "renderer/Texture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include <cstring>

namespace MagicParticleAtlasWrapperTestLocal
{

using namespace Vantle;

class MagicParticleAtlasWrapperTest : public ParticleSystemTestSupport::ParticleSystemTest
{
protected:
    /// A load change of the 8 x 8 test image at (x, y).
    MAGIC_CHANGE_ATLAS LoadChange(int x, int y)
    {
        m_image = ParticleTestEffects::MakeImage("dot", 8);
        MAGIC_CHANGE_ATLAS change{};
        change.type = MAGIC_CHANGE_ATLAS_LOAD;
        change.x = x;
        change.y = y;
        change.width = 8;
        change.height = 8;
        change.data = reinterpret_cast<char const*>(m_image.png.data());
        change.length = long(m_image.png.size());
        return change;
    }

    static u8 AlphaAt(MagicParticleAtlasWrapper const& atlas, int x, int y)
    {
        return atlas.GetPixels()[(std::size_t(y) * atlas.GetWidth() + x) * 4 + 3];
    }

    ParticleKit::EffectImage m_image;

    /// Loads an image the particle tool draws, 32 x 32 unless told, into the atlas at (8, 8).
    void LoadToolImage(MagicParticleAtlasWrapper& atlas, char const* shape, float softness, int size = 32)
    {
        std::vector<unsigned char> bgra;
        std::string error;
        ASSERT_TRUE(ParticleEffectSource::DrawImage(shape, size, softness, bgra, error)) << error;
        EncodePNG(bgra.data(), size, size, true, m_image.png);
        MAGIC_CHANGE_ATLAS change{};
        change.type = MAGIC_CHANGE_ATLAS_LOAD;
        change.x = 8;
        change.y = 8;
        change.width = size;
        change.height = size;
        change.data = reinterpret_cast<char const*>(m_image.png.data());
        change.length = long(m_image.png.size());
        atlas.LoadTexture(&change);
    }

    /// A particle of the image at (8, 8), 32 texels wide, `size` pixels wide about the surface's
    /// middle, with the given colour.
    static MAGIC_PARTICLE_VERTEXES Particle(float size, u32 colour)
    {
        float const halfX = size / float(kSurfaceWidth);
        float const halfY = size / float(kSurfaceHeight);
        float const xs[4] = {-1, 1, 1, -1};
        float const ys[4] = {1, 1, -1, -1};
        float const us[4] = {8, 40, 40, 8};
        float const vs[4] = {8, 8, 40, 40};
        MAGIC_PARTICLE_VERTEXES quad{};
        for (int i = 0; i < 4; ++i)
        {
            quad.vertex[i] = MAGIC_VERTEX_RECORD{xs[i] * halfX, ys[i] * halfY, 0.0f, us[i] / 64.0f, vs[i] / 64.0f};
        }
        quad.color = colour;
        return quad;
    }

    /// Of every channel of two pictures, how many differ and by how much at most.
    static std::pair<int, int> Compare(std::vector<u8> const& a, std::vector<u8> const& b)
    {
        int differing = 0;
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        {
            int const difference = std::abs(int(a[i]) - int(b[i]));
            differing += difference != 0 ? 1 : 0;
            most = std::max(most, difference);
        }
        return {differing, most};
    }

    /// The GL minifying filter of a texture.
    static GLint MinFilterOf(Texture* texture)
    {
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, texture->GetGLTextureName());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        return filter;
    }

    /// The surface after one additive particle of the image at (8, 8), 32 texels wide, white,
    /// turned by `degrees` about the surface's middle and `size` pixels wide, drawn as the kept
    /// cells or whole.
    static std::vector<u8> DrawParticle(MagicParticleAtlasWrapper& atlas, float degrees, float size, bool cells,
                                        u32& quads, u32 colour = 0xFFFFE0A0u)
    {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        atlas.SetDrawsShowingCells(cells);
        float const radians = degrees * 3.14159265f / 180.0f;
        float const halfX = size / float(kSurfaceWidth);
        float const halfY = size / float(kSurfaceHeight);
        // Corners top-left, top-right, bottom-right, bottom-left, as the kit gives them.
        float const xs[4] = {-1, 1, 1, -1};
        float const ys[4] = {1, 1, -1, -1};
        float const us[4] = {8, 40, 40, 8};
        float const vs[4] = {8, 8, 40, 40};
        MAGIC_PARTICLE_VERTEXES quad{};
        for (int i = 0; i < 4; ++i)
        {
            float const x = xs[i] * std::cos(radians) - ys[i] * std::sin(radians);
            float const y = xs[i] * std::sin(radians) + ys[i] * std::cos(radians);
            quad.vertex[i] = MAGIC_VERTEX_RECORD{0.03f + x * halfX, -0.02f + y * halfY, 0.0f, us[i] / 64.0f, vs[i] / 64.0f};
        }
        quad.color = colour;
        atlas.BeginDrawParticles();
        atlas.Draw(&quad);
        quads = atlas.GetBuffer().m_queuedQuads;
        atlas.EndDrawParticles(true);
        std::vector<u8> pixels(size_t(kSurfaceWidth) * kSurfaceHeight * 4);
        glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        return pixels;
    }
};

TEST_F(MagicParticleAtlasWrapperTest, LoadCopiesTheImageIntoItsRectangleAndCleanClearsIt)
{
    MagicParticleAtlasWrapper atlas(32, 16, 16, nullptr);
    EXPECT_FALSE(atlas.GetTexture());
    MAGIC_CHANGE_ATLAS const change = LoadChange(20, 4);
    atlas.LoadTexture(&change);
    ASSERT_TRUE(atlas.GetTexture());
    EXPECT_EQ(atlas.GetTexture()->GetInfo().width, 32);
    EXPECT_GT(AlphaAt(atlas, 24, 8), 200);
    EXPECT_EQ(AlphaAt(atlas, 19, 8), 0);
    EXPECT_EQ(AlphaAt(atlas, 24, 3), 0);
    atlas.CleanRectangle(&change);
    EXPECT_EQ(AlphaAt(atlas, 24, 8), 0);
}

TEST_F(MagicParticleAtlasWrapperTest, ARunOfChangesMakesTheTextureOnceAtItsEnd)
{
    MagicParticleAtlasWrapper atlas(32, 16, 16, nullptr);
    atlas.BeginChanges();
    MAGIC_CHANGE_ATLAS const first = LoadChange(0, 0);
    atlas.LoadTexture(&first);
    MAGIC_CHANGE_ATLAS const second = LoadChange(20, 4);
    atlas.LoadTexture(&second);
    // The image holds both pictures already; the texture waits for the end of the run.
    EXPECT_GT(AlphaAt(atlas, 4, 4), 200);
    EXPECT_GT(AlphaAt(atlas, 24, 8), 200);
    EXPECT_FALSE(atlas.GetTexture());
    atlas.EndChanges();
    ASSERT_TRUE(atlas.GetTexture());
    // Held, so that a new texture cannot take the old one's address.
    SmartPtr<Texture> const made = atlas.GetTexture();

    atlas.BeginChanges();
    atlas.EndChanges();
    EXPECT_EQ(atlas.GetTexture().Get(), made.Get());

    atlas.BeginChanges();
    atlas.CleanRectangle(&first);
    EXPECT_EQ(atlas.GetTexture().Get(), made.Get());
    atlas.EndChanges();
    EXPECT_NE(atlas.GetTexture().Get(), made.Get());
    EXPECT_EQ(AlphaAt(atlas, 4, 4), 0);
}

TEST_F(MagicParticleAtlasWrapperTest, RectanglesReachingOutsideTheAtlasStayWithinIt)
{
    MagicParticleAtlasWrapper atlas(16, 16, 16, nullptr);
    MAGIC_CHANGE_ATLAS change = LoadChange(12, 12);
    atlas.LoadTexture(&change);
    EXPECT_GT(AlphaAt(atlas, 15, 15), 0);
    change = LoadChange(-4, 40);
    atlas.LoadTexture(&change);
    change.width = 1 << 30;
    change.x = 0;
    change.y = 0;
    atlas.LoadTexture(&change);
    change.data = nullptr;
    change.file = "missing.png";
    atlas.LoadTexture(&change);
    EXPECT_TRUE(atlas.GetTexture());
}

TEST_F(MagicParticleAtlasWrapperTest, QuadsPastTheCapacityAreDroppedAndTheBatchGetsTheRest)
{
    MagicParticleAtlasWrapper atlas(16, 16, ParticleSystemTestSupport::kQuadCapacity, nullptr);
    MAGIC_PARTICLE_VERTEXES quad{};
    quad.color = 0x80402010u;
    for (int corner = 0; corner < 4; ++corner)
    {
        quad.vertex[corner].x = float(corner);
        quad.vertex[corner].u = 0.25f * corner;
    }
    for (unsigned int i = 0; i < ParticleSystemTestSupport::kQuadCapacity + 1; ++i)
    {
        atlas.Draw(&quad);
    }
    MagicParticlesBuffer& buffer = atlas.GetBuffer();
    EXPECT_EQ(buffer.m_queuedQuads, ParticleSystemTestSupport::kQuadCapacity);
    VertBatchVertex const& last = buffer.m_vertices.back();
    EXPECT_FLOAT_EQ(last.x, 3.0f);
    EXPECT_FLOAT_EQ(last.u, 0.75f);
    EXPECT_FLOAT_EQ(last.a, 128.0f);
    EXPECT_FLOAT_EQ(last.r, 64.0f);
    EXPECT_FLOAT_EQ(last.g, 32.0f);
    EXPECT_FLOAT_EQ(last.b, 16.0f);
    // Quad i uses 4i, 4i+1, 4i+2, 4i+2, 4i+3, 4i.
    uint16_t const* indices = buffer.m_indices.get();
    EXPECT_EQ(indices[6 * 5 + 0], 20);
    EXPECT_EQ(indices[6 * 5 + 3], 22);
    EXPECT_EQ(indices[6 * 5 + 5], 20);

    VertBatch_GLES2 batch(64, 64, 70000, 1, 0);
    batch.SetNumLayers(1);
    atlas.EndDrawParticlesVertBatchLayer(batch.GetLayer(0), false);
    EXPECT_EQ(buffer.m_queuedQuads, 0u);
    ASSERT_EQ(batch.GetLayer(0)->GetDrawCallCount(), 1u);
    EXPECT_EQ(batch.GetLayer(0)->GetDrawCall(0)->m_indices.size(), std::size_t(ParticleSystemTestSupport::kQuadCapacity) * 6);
    batch.GetLayer(0)->Clear();
}

TEST_F(MagicParticleAtlasWrapperTest, FlushFreesTheImageAndKeepsTheTexture)
{
    MagicParticleAtlasWrapper atlas(16, 16, 16, nullptr);
    MAGIC_CHANGE_ATLAS const change = LoadChange(0, 0);
    atlas.LoadTexture(&change);
    atlas.FlushAtlas();
    EXPECT_EQ(atlas.GetPixels(), nullptr);
    EXPECT_TRUE(atlas.GetTexture());
    // A change after the flush touches no freed image.
    atlas.LoadTexture(&change);
    atlas.CleanRectangle(&change);
    EXPECT_TRUE(atlas.GetTexture());
}

TEST_F(MagicParticleAtlasWrapperTest, DrawsQuadsAtOnceThroughTheUnlitProgram)
{
    // One additive white quad over the whole surface, drawn without a batch.
    MagicParticleAtlasWrapper atlas(8, 8, 16, nullptr);
    MAGIC_CHANGE_ATLAS change = LoadChange(0, 0);
    atlas.LoadTexture(&change);
    Manager()->LoadProgram("gles1_vertex_unlit", PROGRAM_INDEX_UNLIT, nullptr);
    FeedIdentityMatrices();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    MAGIC_PARTICLE_VERTEXES quad{};
    float const xs[4] = {-1, 1, 1, -1};
    float const ys[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i)
    {
        quad.vertex[i] = MAGIC_VERTEX_RECORD{xs[i], ys[i], 0.0f, 0.5f, 0.5f};
    }
    quad.color = 0xFFFFFFFFu;
    atlas.Draw(&quad);
    atlas.EndDrawParticles(true);
    EXPECT_EQ(atlas.GetBuffer().m_queuedQuads, 0u);
    std::array<u8, 4> const centre = GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2);
    EXPECT_GT(centre[0], 100);
    StopFeedingMatrices();
}

TEST_F(MagicParticleAtlasWrapperTest, ASparkDrawnAsItsShowingCellsLooksAsWhole)
{
    // A spark is a thin cross: most of its quad shows nothing. Drawn larger than its texels, only
    // the cells along the cross and around its middle are drawn; smaller, the texture's coarser
    // levels spread it, and the whole quad is drawn. The picture is the same at any turn and size.
    MagicParticleAtlasWrapper atlas(64, 64, 16, nullptr);
    LoadToolImage(atlas, "spark", 0.5f);
    Manager()->LoadProgram("gles1_vertex_unlit", PROGRAM_INDEX_UNLIT, nullptr);
    FeedIdentityMatrices();
    for (float const degrees : {0.0f, 30.0f, 45.0f, 100.0f})
    {
        for (float const size : {12.0f, 40.0f, 60.0f, 90.0f})
        {
            u32 quads = 0;
            std::vector<u8> const whole = DrawParticle(atlas, degrees, size, false, quads);
            EXPECT_EQ(quads, 1u);
            std::vector<u8> const cells = DrawParticle(atlas, degrees, size, true, quads);
            EXPECT_EQ(quads > 1u, size >= 48.0f) << degrees << " degrees, " << size << " pixels";
            int differing = 0;
            int most = 0;
            for (size_t i = 0; i < whole.size(); ++i)
            {
                int const difference = std::abs(int(whole[i]) - int(cells[i]));
                differing += difference != 0 ? 1 : 0;
                most = std::max(most, difference);
            }
            EXPECT_EQ(differing, 0) << degrees << " degrees, " << size << " pixels: the most " << most;
        }
    }
    StopFeedingMatrices();
}

TEST_F(MagicParticleAtlasWrapperTest, AdditiveQuadsDrawnLargerThanTheirTexelsSampleTheAtlasWithoutMipmaps)
{
    // A large glow reads the first level alone: the texture without mipmaps spares the driver a
    // level for every block of pixels. Light adds up in any order, so the large glows of an
    // additive list go to a call of their own; a blended list keeps its order and one texture.
    MagicParticleAtlasWrapper atlas(64, 64, 16, nullptr);
    LoadToolImage(atlas, "disc", 1.0f);
    Manager()->LoadProgram("gles1_vertex_unlit", PROGRAM_INDEX_UNLIT, nullptr);
    FeedIdentityMatrices();
    ASSERT_TRUE(atlas.GetTexture());
    ASSERT_TRUE(atlas.GetMagnifiedTexture());
    EXPECT_EQ(MinFilterOf(atlas.GetMagnifiedTexture().Get()), GL_LINEAR);
    EXPECT_NE(MinFilterOf(atlas.GetTexture().Get()), GL_LINEAR);

    struct Case
    {
        bool m_additive;
        /// Per call in drawing order: whether it samples the texture without mipmaps, its quads.
        std::vector<std::pair<bool, std::size_t>> m_calls;
    };
    Case const cases[] = {
        {true, {{true, 2}, {false, 1}}},
        {false, {{false, 3}}},
    };
    for (Case const& test : cases)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        atlas.BeginDrawParticles();
        // Large, small, large: the small one is drawn smaller than its texels.
        for (float const size : {60.0f, 12.0f, 90.0f})
        {
            MAGIC_PARTICLE_VERTEXES const quad = Particle(size, 0xFFFFD080u);
            atlas.Draw(&quad);
        }
        atlas.EndDrawParticlesVertBatchLayer(batch.GetLayer(0), test.m_additive);
        EXPECT_EQ(atlas.GetBuffer().m_queuedQuads, 0u);
        VertBatchLayer* layer = batch.GetLayer(0);
        ASSERT_EQ(layer->GetDrawCallCount(), test.m_calls.size()) << "additive " << test.m_additive;
        for (unsigned int i = 0; i < layer->GetDrawCallCount(); ++i)
        {
            VertBatchLayer::DrawCall const* call = layer->GetDrawCall(i);
            SmartPtr<Texture> const& expected =
                test.m_calls[i].first ? atlas.GetMagnifiedTexture() : atlas.GetTexture();
            EXPECT_EQ(call->m_texture->GetUploadableTexture().Get(), expected.Get())
                << "additive " << test.m_additive << ", call " << i;
            EXPECT_EQ(call->m_indices.size(), test.m_calls[i].second * 6) << "additive " << test.m_additive << ", call " << i;
        }
        layer->Clear();
    }
    StopFeedingMatrices();
}

TEST_F(MagicParticleAtlasWrapperTest, AGlowSampledWithoutMipmapsLooksAsFromTheMipmappedTexture)
{
    // The explosion's glows: a soft disc drawn far larger than its texels, as they grow, turned
    // and fading. Drawn the magnified way (the texture without mipmaps) and the whole way (the
    // mipmapped texture), the pictures agree.
    MagicParticleAtlasWrapper atlas(64, 64, 16, nullptr);
    LoadToolImage(atlas, "disc", 1.0f);
    Manager()->LoadProgram("gles1_vertex_unlit", PROGRAM_INDEX_UNLIT, nullptr);
    FeedIdentityMatrices();
    for (float const degrees : {0.0f, 30.0f})
    {
        for (float const size : {50.0f, 120.0f, 400.0f})
        {
            for (u32 const colour : {0xFFFFD080u, 0x60FF7040u})
            {
                u32 quads = 0;
                std::vector<u8> const mipmapped = DrawParticle(atlas, degrees, size, false, quads, colour);
                std::vector<u8> const magnified = DrawParticle(atlas, degrees, size, true, quads, colour);
                std::pair<int, int> const difference = Compare(mipmapped, magnified);
                EXPECT_EQ(difference.first, 0) << degrees << " degrees, " << size << " pixels, colour " << std::hex
                                               << colour << ": the most " << std::dec << difference.second;
            }
        }
    }
    StopFeedingMatrices();
}

} // namespace MagicParticleAtlasWrapperTestLocal

namespace MagicParticleAtlasWrapperTestLocal
{

/// A framebuffer larger than the test surface, drawn into while it lives: glows a few hundred
/// pixels wide need the room.
class LargeTarget
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    LargeTarget()
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
        glGetIntegerv(GL_VIEWPORT, m_previousViewport);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        glViewport(0, 0, kWidth, kHeight);
    }

    ~LargeTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_previous));
        glViewport(m_previousViewport[0], m_previousViewport[1], m_previousViewport[2], m_previousViewport[3]);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
    }

    bool IsComplete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

    static std::vector<u8> Read()
    {
        std::vector<u8> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

private:
    GLint m_previous = 0;
    GLint m_previousViewport[4] = {0, 0, 0, 0};
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
};

/// An additive particle of the image at (8, 8), `texels` wide in an atlas 128 texels wide,
/// `size` pixels wide on the large target, turned by `degrees`, drawn at once in a list told
/// additive or not; the picture, and the quads it was queued as.
std::vector<u8> DrawOnLargeTarget(MagicParticleAtlasWrapper& atlas, int texels, bool listAdditive, float degrees,
                                  float size, u32 colour, u32& quads)
{
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    float const radians = degrees * 3.14159265f / 180.0f;
    float const halfX = size / float(LargeTarget::kWidth);
    float const halfY = size / float(LargeTarget::kHeight);
    float const xs[4] = {-1, 1, 1, -1};
    float const ys[4] = {1, 1, -1, -1};
    float const far = float(8 + texels);
    float const us[4] = {8, far, far, 8};
    float const vs[4] = {8, 8, far, far};
    MAGIC_PARTICLE_VERTEXES quad{};
    for (int i = 0; i < 4; ++i)
    {
        // Turned in pixels, so that the quad stays square on the target.
        float const x = (xs[i] * std::cos(radians) - ys[i] * std::sin(radians)) * halfX;
        float const y = (xs[i] * std::sin(radians) + ys[i] * std::cos(radians)) * halfY;
        quad.vertex[i] = MAGIC_VERTEX_RECORD{0.03f + x, -0.02f + y, 0.0f, us[i] / 128.0f, vs[i] / 128.0f};
    }
    quad.color = colour;
    atlas.SetListAdditive(listAdditive);
    atlas.BeginDrawParticles();
    atlas.Draw(&quad);
    quads = atlas.GetBuffer().m_queuedQuads;
    atlas.EndDrawParticles(true);
    return LargeTarget::Read();
}

TEST_F(MagicParticleAtlasWrapperTest, ALargeAdditiveGlowDrawnAsColouredTrianglesLooksAsItsTexture)
{
    // The explosions' glows fill much of the screen, and filtering their texture is most of what
    // a software driver pays for them: in an additive list, a glow a few hundred pixels wide goes
    // as rings of coloured triangles, untextured, and the picture stays within a few levels of 255
    // of the texture's (its texels are rounded to whole levels and filtered, the triangles' falloff
    // is straight). A small glow, or a disc with a flat middle, stays textured.
    Manager()->LoadProgram("gles1_vertex_unlit", PROGRAM_INDEX_UNLIT, nullptr);
    Manager()->LoadProgram("gles1_vertex_unlit_notexture", PROGRAM_INDEX_UNLIT_NOTEXTURE, nullptr);
    FeedIdentityMatrices();
    LargeTarget target;
    ASSERT_TRUE(target.IsComplete());
    struct Case
    {
        int m_texels;
        float m_softness;
        float m_size;
        bool m_triangles;
        /// Levels of 255 the pictures may differ by.
        int m_most;
    };
    Case const cases[] = {
        // The game's glow, 64 texels wide.
        {64, 1.0f, 300.0f, true, 3},
        {64, 1.0f, 460.0f, true, 3},
        {32, 1.0f, 400.0f, true, 5},
        {64, 1.0f, 200.0f, false, 0},
        {32, 0.4f, 400.0f, false, 0},
    };
    for (Case const& test : cases)
    {
        MagicParticleAtlasWrapper atlas(128, 128, 256, nullptr);
        LoadToolImage(atlas, "disc", test.m_softness, test.m_texels);
        for (float const degrees : {0.0f, 30.0f})
        {
            for (u32 const colour : {0xFFFFD080u, 0x60FF7040u})
            {
                u32 textureQuads = 0;
                u32 quads = 0;
                std::vector<u8> const textured =
                    DrawOnLargeTarget(atlas, test.m_texels, false, degrees, test.m_size, colour, textureQuads);
                std::vector<u8> const drawn =
                    DrawOnLargeTarget(atlas, test.m_texels, true, degrees, test.m_size, colour, quads);
                std::pair<int, int> const difference = Compare(textured, drawn);
                std::string const where = std::to_string(test.m_texels) + " texels, softness " +
                                          std::to_string(test.m_softness) + ", " + std::to_string(test.m_size) +
                                          " pixels, " + std::to_string(degrees) + " degrees, colour " +
                                          std::to_string(colour);
                EXPECT_EQ(quads > textureQuads, test.m_triangles) << where;
                EXPECT_LE(difference.second, test.m_most) << where;
            }
        }
    }
    StopFeedingMatrices();
}

TEST_F(MagicParticleAtlasWrapperTest, ALargeGlowGoesToTheBatchUntexturedOnlyInAnAdditiveList)
{
    // Untextured triangles carry the falloff in their colours: drawn with the texture they would
    // fall off twice. Only an additive list sends them, as a call of their own without a texture;
    // a blended list keeps its order in one textured call.
    MagicParticleAtlasWrapper atlas(64, 64, 256, nullptr);
    LoadToolImage(atlas, "disc", 1.0f);
    FeedIdentityMatrices();
    LargeTarget target;
    // The list's own word counts, not the blending the batch is handed.
    ASSERT_TRUE(target.IsComplete());
    for (bool const additive : {true, false})
    {
        VertBatch_GLES2 batch(64, 64, 4000, 1, 0);
        batch.SetNumLayers(1);
        atlas.SetListAdditive(additive);
        atlas.BeginDrawParticles();
        float const halfX = 400.0f / float(LargeTarget::kWidth);
        float const halfY = 400.0f / float(LargeTarget::kHeight);
        float const xs[4] = {-1, 1, 1, -1};
        float const ys[4] = {1, 1, -1, -1};
        float const us[4] = {8, 40, 40, 8};
        float const vs[4] = {8, 8, 40, 40};
        MAGIC_PARTICLE_VERTEXES quad{};
        for (int i = 0; i < 4; ++i)
        {
            quad.vertex[i] = MAGIC_VERTEX_RECORD{xs[i] * halfX, ys[i] * halfY, 0.0f, us[i] / 64.0f, vs[i] / 64.0f};
        }
        quad.color = 0xFFFFD080u;
        atlas.Draw(&quad);
        atlas.EndDrawParticlesVertBatchLayer(batch.GetLayer(0), additive);
        VertBatchLayer* layer = batch.GetLayer(0);
        ASSERT_EQ(layer->GetDrawCallCount(), 1u) << "additive " << additive;
        VertBatchLayer::DrawCall const* call = layer->GetDrawCall(0);
        EXPECT_EQ(call->m_texture == nullptr, additive) << "additive " << additive;
        layer->Clear();
    }
    StopFeedingMatrices();
}

} // namespace MagicParticleAtlasWrapperTestLocal
