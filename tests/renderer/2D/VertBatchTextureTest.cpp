/*
 * Checks how a batch texture picks its texture and size and how texture coordinates reach the
 * batch's vertices. The fixture builds a batch with one layer and puts two images in its atlas.
 * Some tests query a container directly, while others add geometry through the layer and read the
 * stored vertices back from the batch. An atlas image takes precedence over a container's own
 * texture, and coordinates given as fractions of that image become coordinates on its page.
 */
#include "renderer/2D/VertBatchTexture.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/Texture.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecRequest.h"
#include "renderer/2D/FakeTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace VertBatchTextureTestLocal
{
using namespace Vantle;

using VertBatchTestSupport::FakeTexture;

// A container that claims the batch-texture kind without being one.
class ImpostorContainer : public GameTextureContainer
{
public:
    // Code that trusted the kind alone would cast this object to a type it is not. The quad test
    // expects its coordinates to pass through unchanged.
    ImpostorContainer() : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_VERTBATCHTEXTURE) {}
    SmartPtr<Texture> GetUploadableTexture() const override { return SmartPtr<Texture>(); }
    unsigned int GetHeight() const override { return 0; }
    unsigned int GetWidth() const override { return 0; }
};

// Carries another kind with no texture and zero size, to show that such a container leaves a
// quad's coordinates alone even when it has nothing to draw from.
class UploadableContainer : public GameTextureContainer
{
public:
    UploadableContainer() : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_UPLOADABLE) {}
    SmartPtr<Texture> GetUploadableTexture() const override { return SmartPtr<Texture>(); }
    unsigned int GetHeight() const override { return 0; }
    unsigned int GetWidth() const override { return 0; }
};

class VertBatchTextureTest : public ::testing::Test
{
protected:
    // The page size is divided by the fourth argument and the fifth is the padding, so this atlas
    // has 64 by 64 pages without padding.
    VertBatchTextureTest() : m_batch(64, 64, 1000, 1, 0)
    {
        // The layer has to exist before its pointer can be fetched.
        m_batch.SetNumLayers(1);
        m_layer = m_batch.GetLayer(0);
        // Something first, so the image of interest does not sit at the page's corner.
        std::vector<u8> const pixels(16 * 8 * 4, 0xFF);
        m_batch.GetTextureAtlas()->AddTexture(pixels.data(), 16, 8, Key(1));
        // At four bytes a pixel this image needs 240 bytes, so the 512-byte buffer made for the 16
        // by 8 image covers it too.
        m_rec = m_batch.GetTextureAtlas()->AddTexture(pixels.data(), 6, 10, Key(2));
    }

    // Values 1 and 2 are the images in the atlas; any other value, such as 99, finds nothing.
    static TextureAtlasRecHashType Key(u32 value) { return TextureAtlasRecHashType(0, value); }

    // Only the container varies between calls. The quad always asks for u from 0.25 to 1 and v
    // from 0 to 0.5, so differences in the stored coordinates come from the container.
    void AddQuad(GameTextureContainer const* texture)
    {
        m_layer->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 0.0f, texture, Colour::White, nullptr,
                           nullptr, 0.25f, 0.0f, 1.0f, 0.5f, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, 0, false);
    }

    VertBatchBase m_batch;
    VertBatchLayer* m_layer;
    TextureAtlasRec* m_rec;
};

TEST_F(VertBatchTextureTest, NewBatchTextureIsAnEmptyAlphaBlendedBatchTexture)
{
    SmartPtr<VertBatchTexture> texture(new VertBatchTexture());
    EXPECT_EQ(texture->GetKind(), GameTextureContainer::KIND_VERTBATCHTEXTURE);
    EXPECT_EQ(texture->GetPreferredBlendMode(), GameTextureContainer::PREFERREDBLEND_ALPHA);
    EXPECT_EQ(texture->GetAtlasRec(), nullptr);
    EXPECT_FALSE(texture->GetUploadableTexture());
    EXPECT_EQ(texture->GetWidth(), 0u);
    EXPECT_EQ(texture->GetHeight(), 0u);
    // Converting a negative float to an unsigned integer is undefined in C++, so a negative width
    // has to be caught first and reads as 0.
    texture->SetWidth(-4.0f);
    EXPECT_EQ(texture->GetWidth(), 0u);
}

TEST_F(VertBatchTextureTest, AtlasImageStandsInForTheOwnTextureAndSize)
{
    SmartPtr<VertBatchTexture> texture(new VertBatchTexture());
    SmartPtr<Texture> const own(new FakeTexture());
    texture->SetTexture(own);
    // The fraction is dropped, not rounded: 33.9 reads back as 33.
    texture->SetWidth(33.9f);
    texture->SetHeight(20.0f);
    EXPECT_EQ(texture->GetUploadableTexture().Get(), own.Get());
    EXPECT_EQ(texture->GetWidth(), 33u);
    EXPECT_EQ(texture->GetHeight(), 20u);

    texture->SetAtlasRec(m_rec);
    EXPECT_EQ(texture->GetAtlasRec(), m_rec);
    EXPECT_EQ(texture->GetWidth(), 6u);
    EXPECT_EQ(texture->GetHeight(), 10u);
    // The image's page has no GL texture yet: the page is still what the image draws from.
    EXPECT_FALSE(texture->GetUploadableTexture());

    // SetAtlasRec also accepts a request, so the cast selects the plain pointer overload. Clearing
    // the image brings back the own texture, which was kept all along.
    texture->SetAtlasRec(static_cast<TextureAtlasRec*>(nullptr));
    EXPECT_EQ(texture->GetUploadableTexture().Get(), own.Get());
}

TEST_F(VertBatchTextureTest, RequestReplacesTheFixedImageAndFindsItsOwn)
{
    SmartPtr<TextureAtlas> const atlas(m_batch.GetTextureAtlas());
    SmartPtr<VertBatchTexture> texture(new VertBatchTexture());
    texture->SetAtlasRec(m_rec);
    // The 16 by 8 image, looked up separately so that the request's result can be compared by
    // pointer.
    TextureAtlasRec* const first = atlas->FindItem(Key(1));
    texture->SetAtlasRec(SmartPtr<TextureAtlasRecRequest>(
        new TextureAtlasRecRequest(atlas, Key(1), AsciiString("first"), nullptr)));
    EXPECT_EQ(texture->GetAtlasRec(), first);

    // A request that finds nothing leaves no image: the fixed one went when the request came.
    texture->SetAtlasRec(SmartPtr<TextureAtlasRecRequest>(
        new TextureAtlasRecRequest(atlas, Key(99), AsciiString("missing"), nullptr)));
    EXPECT_EQ(texture->GetAtlasRec(), nullptr);
    EXPECT_EQ(texture->GetWidth(), 0u);

    // Replacement works the other way too: a fixed image takes over from a request that found
    // nothing.
    texture->SetAtlasRec(m_rec);
    EXPECT_EQ(texture->GetAtlasRec(), m_rec);
}

TEST_F(VertBatchTextureTest, QuadCoordinatesFollowTheContainer)
{
    SmartPtr<VertBatchTexture> inAtlas(new VertBatchTexture());
    inAtlas->SetAtlasRec(m_rec);
    SmartPtr<VertBatchTexture> withTexture(new VertBatchTexture());
    withTexture->SetTexture(SmartPtr<Texture>(new FakeTexture()));
    // With neither image nor texture, the checked corners collapse onto the fallback coordinate
    // (0, 0).
    SmartPtr<VertBatchTexture> const empty(new VertBatchTexture());
    ImpostorContainer const impostor;
    UploadableContainer const uploadable;

    float const uMin = m_rec->uvMin.x;
    float const vMin = m_rec->uvMin.y;
    // An image coordinate is scaled by the span and then shifted by the minimum. With a minimum of
    // 0.25 and a span of 0.125, u = 0.25 becomes 0.28125 and u = 1 becomes 0.375.
    float const uSpan = m_rec->uvMax.x - m_rec->uvMin.x;
    float const vSpan = m_rec->uvMax.y - m_rec->uvMin.y;
    struct Case
    {
        char const* m_name;
        GameTextureContainer const* m_texture;
        // (u, v) of the first and third corner: the quad asks for (0.25, 0) and (1, 0.5).
        float m_uv[4];
    };
    Case const cases[] = {
        {"atlas image", inAtlas.Get(), {uMin + uSpan * 0.25f, vMin, uMin + uSpan, vMin + vSpan * 0.5f}},
        {"own texture", withTexture.Get(), {0.25f, 0.0f, 1.0f, 0.5f}},
        {"neither: fallback", empty.Get(), {0.0f, 0.0f, 0.0f, 0.0f}},
        {"other kind", &uploadable, {0.25f, 0.0f, 1.0f, 0.5f}},
        {"kind 0 but no batch texture", &impostor, {0.25f, 0.0f, 1.0f, 0.5f}},
        {"no container", nullptr, {0.25f, 0.0f, 1.0f, 0.5f}},
    };
    // The image is a part of its page away from the page's corner, so a missed mapping shows.
    ASSERT_TRUE(uMin > 0.0f || vMin > 0.0f);
    // If the image spanned the full page width, leaving out the scaling would go unnoticed.
    ASSERT_LT(uSpan, 1.0f);
    for (Case const& entry : cases)
    {
        // Without this, the vertices of the first case would stay at index 0 and be checked again
        // for the later ones.
        m_batch.Clear();
        AddQuad(entry.m_texture);
        ASSERT_EQ(m_batch.GetUsedVertexCount(), 4) << entry.m_name;
        VertBatchVertex const* stored = m_batch.GetVertices();
        // Corners 0 and 2 lie diagonally opposite, so together they cover both u values and both v
        // values.
        EXPECT_FLOAT_EQ(stored[0].u, entry.m_uv[0]) << entry.m_name;
        EXPECT_FLOAT_EQ(stored[0].v, entry.m_uv[1]) << entry.m_name;
        EXPECT_FLOAT_EQ(stored[2].u, entry.m_uv[2]) << entry.m_name;
        EXPECT_FLOAT_EQ(stored[2].v, entry.m_uv[3]) << entry.m_name;
    }
}

TEST_F(VertBatchTextureTest, ListCoordinatesMapAfterTheTransform)
{
    SmartPtr<VertBatchTexture> inAtlas(new VertBatchTexture());
    inAtlas->SetAtlasRec(m_rec);
    _Matrix44<float> move;
    // Element 12 is the x translation. A default matrix is the identity, so the second vertex
    // moves from x = 1 to x = 6.
    move.m[12] = 5.0f;
    // The coordinates sit at 0 and 1, the edges of the image, so the expected results are simply
    // its minimum and maximum on the page.
    VertBatchVertex const triangle[3] = {{0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0},
                                         {1, 0, 0, 1, 0, 255, 255, 255, 255, 0, 0, 0},
                                         {0, 1, 0, 0, 1, 255, 255, 255, 255, 0, 0, 0}};
    m_layer->AddTriangles(triangle, 3, inAtlas.Get(), nullptr, &move, VERTBATCHBLENDMODE_ALPHA, 0);
    VertBatchVertex const* stored = m_batch.GetVertices();
    EXPECT_EQ(stored[1].x, 6.0f);
    EXPECT_FLOAT_EQ(stored[0].u, m_rec->uvMin.x);
    EXPECT_FLOAT_EQ(stored[1].u, m_rec->uvMax.x);
    EXPECT_FLOAT_EQ(stored[2].v, m_rec->uvMax.y);
    // The caller's vertices are left as they were.
    EXPECT_EQ(triangle[1].u, 1.0f);
}

TEST_F(VertBatchTextureTest, BatchOwnsAnAtlasAndAnEmptyTexture)
{
    // A divisor of 2 turns 256 by 128 into pages of 128 by 64, with a padding of 1.
    VertBatchBase halved(256, 128, 10, 2, 1);
    TextureAtlas* const atlas = halved.GetTextureAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetPageWidth(), 128u);
    EXPECT_EQ(atlas->GetPageHeight(), 64u);
    EXPECT_EQ(atlas->GetPadding(), 1u);
    EXPECT_EQ(atlas->GetTextureMode(), ATLAS_TEXTURE_MODE_RGBA8);
    // The batch already has an atlas, so this call keeps it and the pointer fetched above still
    // matches.
    halved.CreateTextureAtlas(512, 512, 1, 0);
    EXPECT_EQ(halved.GetTextureAtlas(), atlas);

    ASSERT_TRUE(halved.GetVertBatchTexture());
    EXPECT_EQ(halved.GetVertBatchTexture()->GetAtlasRec(), nullptr);
    EXPECT_FALSE(halved.GetVertBatchTexture()->GetUploadableTexture());
    EXPECT_EQ(halved.GetFallbackUV().x, 0.0f);
    EXPECT_FLOAT_EQ(halved.DeviceResetGetTimeEstimate(), 0.0001f);
}

} // namespace VertBatchTextureTestLocal
