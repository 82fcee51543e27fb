#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace TextureAtlasTestLocal
{
using Vantle::TextureAtlas;
using Vantle::TextureAtlasRec;
using Vantle::TextureAtlasRecHashType;

TextureAtlasRecHashType Key(u32 value)
{
    return TextureAtlasRecHashType(value, 0);
}

/// An A8 atlas of 256 x 256 pages; pictures are numbered so every texel says where it came from.
class TextureAtlasTest : public ::testing::Test
{
protected:
    Vantle::SmartPtr<TextureAtlas> MakeAtlas(u32 padding, u32 size = 256)
    {
        return Vantle::SmartPtr<TextureAtlas>(
            new TextureAtlas(size, size, padding, Vantle::ATLAS_TEXTURE_MODE_A8, false, 1));
    }

    // Texel (x, y) of the picture holds 1 + x + 16 * y.
    static std::vector<u8> Picture(u32 width, u32 height)
    {
        std::vector<u8> pixels(width * height);
        for (u32 y = 0; y < height; ++y)
        {
            for (u32 x = 0; x < width; ++x)
            {
                pixels[y * width + x] = u8(1 + x + 16 * y);
            }
        }
        return pixels;
    }

    static std::vector<u8> PagePixels(Vantle::TextureAtlasPage const& page)
    {
        Vantle::TextureSource::Data const* data = page.GetSource()->LockLayers();
        unsigned size = 0;
        u8 const* bytes = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
        std::vector<u8> copy(bytes, bytes + size);
        page.GetSource()->UnlockLayers(data);
        return copy;
    }
};

TEST_F(TextureAtlasTest, FirstPictureSplitsTheRootIntoAStripAndLandsTopLeft)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(0);
    std::vector<u8> pixels = Picture(64, 32);
    TextureAtlasRec* node = atlas->AddTexture(pixels.data(), 64, 32, Key(1));
    ASSERT_NE(node, nullptr);
    Vantle::TextureAtlasPage const& page = *atlas->GetPages().at(0);
    TextureAtlasRec const* root = page.GetRoot();
    // Leftover width 192 is not greater than leftover height 224: a horizontal split first.
    ASSERT_NE(root->child0, nullptr);
    EXPECT_EQ(std::vector<u32>(root->child0->rect, root->child0->rect + 4), (std::vector<u32>{0, 0, 256, 32}));
    EXPECT_EQ(std::vector<u32>(root->child1->rect, root->child1->rect + 4), (std::vector<u32>{0, 32, 256, 256}));
    EXPECT_EQ(root->child0->child0, node);
    EXPECT_EQ(std::vector<u32>(node->rect, node->rect + 4), (std::vector<u32>{0, 0, 64, 32}));
    EXPECT_FLOAT_EQ(node->uvMin.x, 0.0f);
    EXPECT_FLOAT_EQ(node->uvMax.x, 0.25f);
    EXPECT_FLOAT_EQ(node->uvMax.y, 0.125f);
    for (u32 i = 0; i < page.GetNodes().size(); ++i)
    {
        EXPECT_EQ(page.GetNodes()[i]->index, i);
    }
}

TEST_F(TextureAtlasTest, PaddedPictureRepeatsItsEdgeIntoAOneTexelBorder)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(2);
    std::vector<u8> pixels = Picture(10, 10);
    TextureAtlasRec* node = atlas->AddTexture(pixels.data(), 10, 10, Key(7));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->rect[2] - node->rect[0], 14u);
    EXPECT_EQ(node->rect[3] - node->rect[1], 14u);
    EXPECT_FLOAT_EQ(node->uvMin.x, float(node->rect[0] + 2) / 256.0f);
    EXPECT_FLOAT_EQ(node->uvMin.y, float(node->rect[1] + 2) / 256.0f);
    EXPECT_FLOAT_EQ(node->pad.x, 2.0f);

    std::vector<u8> page = PagePixels(*atlas->GetPages().at(0));
    ASSERT_EQ(page.size(), 256u * 256u);
    u32 const left = node->rect[0] + 2;
    u32 const top = node->rect[1] + 2;
    auto at = [&](int x, int y) { return page[(top + y) * 256 + left + x]; };
    auto source = [&](int x, int y) { return pixels[y * 10 + x]; };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(at(i, i), source(i, i));
        EXPECT_EQ(at(-1, i), source(0, i)) << "left border row " << i;
        EXPECT_EQ(at(10, i), source(9, i)) << "right border row " << i;
        EXPECT_EQ(at(i, -1), source(i, 0)) << "top border column " << i;
        EXPECT_EQ(at(i, 10), source(i, 9)) << "bottom border column " << i;
    }
    EXPECT_EQ(at(-1, -1), source(0, 0));
    EXPECT_EQ(at(10, -1), source(9, 0));
    EXPECT_EQ(at(-1, 10), source(0, 9));
    EXPECT_EQ(at(10, 10), source(9, 9));
    // The outer ring of the padding is left as it was.
    EXPECT_EQ(at(-2, -2), 0);
    EXPECT_EQ(at(11, 5), 0);
}

TEST_F(TextureAtlasTest, PageWidePictureGetsNoHorizontalPaddingNorBorder)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(2, 64);
    std::vector<u8> pixels = Picture(64, 4);
    TextureAtlasRec* node = atlas->AddTexture(pixels.data(), 64, 4, Key(3));
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->pad.x, 0.0f);
    EXPECT_FLOAT_EQ(node->pad.y, 2.0f);
    EXPECT_FLOAT_EQ(node->uvMin.x, float(node->rect[0]) / 64.0f);
    std::vector<u8> page = PagePixels(*atlas->GetPages().at(0));
    // No border without padding on both axes: the row above the picture stays clear.
    EXPECT_EQ(page[(node->rect[1] + 1) * 64 + 5], 0);
}

TEST_F(TextureAtlasTest, RefusedPicturesChangeNothing)
{
    struct Case
    {
        char const* what;
        u32 width;
        u32 height;
        u32 key;
    };
    Case const cases[] = {
        {"wider than a page", 257, 1, 1}, {"taller than a page", 1, 257, 1}, {"zero width", 0, 4, 1},
        {"zero height", 4, 0, 1},         {"zero key", 4, 4, 0},
    };
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(0);
    std::vector<u8> pixels(257 * 257, 9);
    for (Case const& c : cases)
    {
        EXPECT_EQ(atlas->AddTexture(pixels.data(), c.width, c.height, Key(c.key)), nullptr) << c.what;
    }
    EXPECT_TRUE(atlas->GetPages().empty());
}

TEST_F(TextureAtlasTest, PaddingThatCannotFitIsRefusedRatherThanWrapped)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(0);
    std::vector<u8> pixels = Picture(8, 8);
    EXPECT_EQ(atlas->AddTexture(pixels.data(), 8, 8, Key(1), 0x80000000u), nullptr);
    EXPECT_EQ(atlas->AddTexture(pixels.data(), 8, 8, Key(1), 125), nullptr);
}

TEST_F(TextureAtlasTest, SameKeyTwiceKeepsTheFirstFindable)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(1);
    std::vector<u8> pixels = Picture(4, 4);
    TextureAtlasRec* first = atlas->AddTexture(pixels.data(), 4, 4, Key(5));
    TextureAtlasRec* second = atlas->AddTexture(pixels.data(), 4, 4, Key(5));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(atlas->FindItem(Key(5)), first);
}

TEST_F(TextureAtlasTest, FullPageOpensANewOneAndFindItemSearchesInPageOrder)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(0, 16);
    std::vector<u8> pixels = Picture(16, 16);
    ASSERT_NE(atlas->AddTexture(pixels.data(), 16, 16, Key(1)), nullptr);
    TextureAtlasRec* second = atlas->AddTexture(pixels.data(), 16, 16, Key(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(atlas->GetPages().size(), 2u);
    EXPECT_EQ(second->page, atlas->GetPages()[1].get());
    EXPECT_EQ(atlas->FindItem(Key(2)), second);
    EXPECT_EQ(atlas->FindItem(Key(3)), nullptr);
}

TEST_F(TextureAtlasTest, NamesMakeKeysFromTheirFileHash)
{
    Vantle::SmartPtr<TextureAtlas> atlas = MakeAtlas(0);
    std::vector<u8> pixels = Picture(2, 2);
    TextureAtlasRec* node = atlas->AddTexture(pixels.data(), 2, 2, TextureAtlasRecHashType::FromName("ui/button.png"));
    EXPECT_EQ(atlas->FindItem("ui/button.png"), node);
    EXPECT_EQ(atlas->FindItem(static_cast<char const*>(nullptr)), nullptr);
}

TEST_F(TextureAtlasTest, DownscaleMultiplierDividesNewPageSizes)
{
    TextureAtlas atlas(512, 256, 0, Vantle::ATLAS_TEXTURE_MODE_RGBA8, false, 2);
    EXPECT_EQ(atlas.GetPageWidth(), 256u);
    EXPECT_EQ(atlas.GetPageHeight(), 128u);
}

/// RGBA4 pixels: colour fields in bits 4-15, alpha in bits 0-3.
class TextureAtlasCompositeTest : public TextureAtlasTest
{
protected:
    static u16 Pixel(u32 r, u32 g, u32 b, u32 a) { return u16((r << 12) | (g << 8) | (b << 4) | a); }

    Vantle::SmartPtr<Vantle::TextureSource> Rgba4Source(std::vector<u16> const& pixels, u16 width, u16 height)
    {
        Vantle::TextureInfo::DataInfo info;
        info.pixelFormat = Vantle::GetAtlasPixelFormat(Vantle::ATLAS_TEXTURE_MODE_RGBA4);
        info.width = width;
        info.height = height;
        return Vantle::SmartPtr<Vantle::TextureSource>(new Vantle::MemoryBlockTextureSource(
            info, pixels.data(), unsigned(pixels.size() * 2), Vantle::AsciiString("overlay")));
    }

    u16 Blend(u16 source, u16 destination)
    {
        Vantle::TextureAtlasPage page(4, 4, nullptr, Vantle::ATLAS_TEXTURE_MODE_RGBA4, nullptr);
        page.CompositeTexture_Blended(reinterpret_cast<u8 const*>(&source), reinterpret_cast<u8*>(&destination), 1);
        return destination;
    }
};

TEST_F(TextureAtlasCompositeTest, BlendFollowsSourceAlpha)
{
    struct Case
    {
        u16 source;
        u16 destination;
        u16 expected;
    };
    Case const cases[] = {
        {Pixel(1, 2, 3, 15), Pixel(9, 9, 9, 7), Pixel(1, 2, 3, 15)},
        {Pixel(1, 2, 3, 0), Pixel(9, 8, 7, 15), Pixel(9, 8, 7, 15)},
        // e = 8 * 15 = 120; C = (15 * 7 + 120 * 15 / 15) / 15 = 15; alpha = (22 * 15 - 105) / 15 = 15.
        {Pixel(15, 0, 0, 7), Pixel(15, 15, 15, 15), Pixel(15, 8, 8, 15)},
        {Pixel(0, 0, 0, 0), Pixel(0, 0, 0, 0), Pixel(0, 0, 0, 0)},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(Blend(c.source, c.destination), c.expected) << std::hex << c.source << " over " << c.destination;
    }
}

TEST_F(TextureAtlasCompositeTest, CompositeCopiesOrBlendsOverTheImageOnly)
{
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(16, 16, 1, Vantle::ATLAS_TEXTURE_MODE_RGBA4, false, 1));
    std::vector<u16> base(4, Pixel(9, 8, 7, 15));
    TextureAtlasRec* node = atlas->AddTexture(base.data(), 2, 2, Key(1));
    ASSERT_NE(node, nullptr);

    std::vector<u16> overlay = {Pixel(1, 1, 1, 15), Pixel(0, 0, 0, 0), Pixel(2, 2, 2, 15), Pixel(3, 3, 3, 15)};
    ASSERT_TRUE(node->CompositeTextureOnExistingRect(Rgba4Source(overlay, 2, 2), Vantle::TextureInfo::TB_Blended));
    std::vector<u8> bytes = PagePixels(*atlas->GetPages()[0]);
    auto at = [&](u32 x, u32 y) {
        u16 value = 0;
        std::memcpy(&value, &bytes[(y * 16 + x) * 2], 2);
        return value;
    };
    u32 const left = node->rect[0] + 1;
    u32 const top = node->rect[1] + 1;
    EXPECT_EQ(at(left, top), Pixel(1, 1, 1, 15));
    EXPECT_EQ(at(left + 1, top), Pixel(9, 8, 7, 15)) << "transparent source keeps the destination";
    EXPECT_EQ(at(left - 1, top), Pixel(9, 8, 7, 15)) << "the border is not composited";

    ASSERT_TRUE(node->CompositeTextureOnExistingRect(Rgba4Source(overlay, 2, 2), Vantle::TextureInfo::TB_None));
    bytes = PagePixels(*atlas->GetPages()[0]);
    EXPECT_EQ(at(left + 1, top), Pixel(0, 0, 0, 0));
}

TEST_F(TextureAtlasCompositeTest, CompositeRefusesWhatDoesNotMatch)
{
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(16, 16, 0, Vantle::ATLAS_TEXTURE_MODE_RGBA4, false, 1));
    std::vector<u16> base(4, Pixel(9, 8, 7, 15));
    TextureAtlasRec* node = atlas->AddTexture(base.data(), 2, 2, Key(1));
    ASSERT_NE(node, nullptr);
    std::vector<u16> wrongSize(6, Pixel(1, 1, 1, 15));
    EXPECT_FALSE(node->CompositeTextureOnExistingRect(Rgba4Source(wrongSize, 3, 2), Vantle::TextureInfo::TB_None));
    EXPECT_FALSE(node->CompositeTextureOnExistingRect(Rgba4Source(base, 2, 2), Vantle::TextureInfo::TB_Additive));
    EXPECT_FALSE(node->CompositeTextureOnExistingRect(Vantle::SmartPtr<Vantle::TextureSource>(),
                                                      Vantle::TextureInfo::TB_None));
}

} // namespace TextureAtlasTestLocal
