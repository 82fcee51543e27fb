#include "renderer/atlas/DynamicTextureAtlas.h"
#include "renderer/atlas/TextureAtlasRecHashBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DynamicTextureAtlasTestLocal
{
using Vantle::DynamicTextureAtlas;
using Vantle::SmartPtr;
using Vantle::TextureAtlasRecHashType;
using Vantle::TextureAtlasRecRequest;

SmartPtr<DynamicTextureAtlas> MakeAtlas()
{
    return SmartPtr<DynamicTextureAtlas>(new DynamicTextureAtlas(32, 32, 1, Vantle::ATLAS_TEXTURE_MODE_A8, false, 1));
}

TEST(DynamicTextureAtlasTest, RequestMadeBeforeItsImageResolvesOnceTheImageIsAdded)
{
    SmartPtr<DynamicTextureAtlas> atlas = MakeAtlas();
    SmartPtr<TextureAtlasRecRequest> request = atlas->FindAtlasRec("glyph.png");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetRect(), nullptr);
    std::vector<u8> pixels(16, 7);
    ASSERT_TRUE(atlas->AddTextureRec(pixels.data(), 4, 4, TextureAtlasRecHashType::FromName("glyph.png")));
    ASSERT_NE(request->GetRect(), nullptr);
    EXPECT_EQ(request->GetRect()->width, 4u);
    EXPECT_EQ(atlas->FindItem("glyph.png"), nullptr);
    EXPECT_FALSE(atlas->FindAtlasRec(""));
}

TEST(DynamicTextureAtlasTest, AddedRequestsAreNamedForTheirPage)
{
    SmartPtr<DynamicTextureAtlas> atlas = MakeAtlas();
    std::vector<u8> pixels(32 * 32, 1);
    SmartPtr<TextureAtlasRecRequest> first = atlas->AddTextureRec(pixels.data(), 32, 32, TextureAtlasRecHashType(1, 0));
    SmartPtr<TextureAtlasRecRequest> second = atlas->AddTextureRec(pixels.data(), 3, 2, TextureAtlasRecHashType(2, 0));
    SmartPtr<TextureAtlasRecRequest> third = atlas->AddTextureRec(pixels.data(), 3, 2, TextureAtlasRecHashType(3, 0));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(std::string(first->m_name._GetPtr()), "DynamicTextureAtlas::TextureRec (newPage): 32 32");
    EXPECT_EQ(std::string(second->m_name._GetPtr()), "DynamicTextureAtlas::TextureRec (newPage): 3 2");
    EXPECT_EQ(std::string(third->m_name._GetPtr()), "DynamicTextureAtlas::TextureRec (existingPage): 3 2");
    EXPECT_FALSE(atlas->AddTextureRec(pixels.data(), 0, 2, TextureAtlasRecHashType(4, 0)));
}

TEST(DynamicTextureAtlasTest, DeadRequestsAreDroppedOnRevertNotice)
{
    SmartPtr<DynamicTextureAtlas> atlas = MakeAtlas();
    SmartPtr<TextureAtlasRecRequest> kept = atlas->FindAtlasRec("kept");
    atlas->FindAtlasRec("dropped");
    EXPECT_EQ(atlas->GetRequests().size(), 2u);
    atlas->NotifyRevertAllRequests();
    EXPECT_EQ(atlas->GetRequests().size(), 1u);
}

TEST(TextureAtlasRecHashBuilderTest, BitsAppendLeastSignificantFirstAndStopAt96)
{
    Vantle::TextureAtlasRecHashBuilder builder;
    u8 const three = 0x3;
    builder.Write(&three, 2);
    u8 const five = 0x5;
    builder.Write(&five, 3);
    // 11 then 101: bits 0-4 = 1,1,1,0,1.
    EXPECT_EQ(builder.GetKey(), TextureAtlasRecHashType(0x17, 0));
    u8 const ones[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    builder.Write(ones, 128);
    EXPECT_EQ(builder.GetBitCount(), 96u);
    // Bits are ORed in: bit 3, written as 0 first, stays 0.
    EXPECT_EQ(builder.GetKey(), TextureAtlasRecHashType(~0ull & ~0x8ull, 0xFFFFFFFFu));
}

TEST(TextureAtlasRecHashBuilderTest, KeyBytesSplitIntoTheTwoWordsLittleEndian)
{
    Vantle::TextureAtlasRecHashBuilder builder;
    u8 const bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    builder.Write(bytes, 96);
    EXPECT_EQ(builder.GetKey(), TextureAtlasRecHashType(0x0807060504030201ull, 0x0C0B0A09u));
}

} // namespace DynamicTextureAtlasTestLocal
