/*
 * Checks the texture class from creation to upload, first without GL and then on the headless
 * context. The helpers build sources from plain byte vectors, so expected sizes and colours can be
 * worked out by hand. Textures loaded with a final argument of false start without a GPU copy and
 * get one when their GL name is asked for or they are set. The plain tests stay on paths that need
 * no context, while the fixture tests read results back from GL.
 */
#include "TextureGLTest.h"

#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D_iPhone.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Vantle::AsciiString;
using Vantle::MemoryBlockTextureSource;
using Vantle::SmartPtr;
using Vantle::Texture;
using Vantle::Texture2D;
using Vantle::TextureSamplerSettings;
using Vantle::TextureSource;
using Vantle::GuaranteedPixelFormat_OpenGLES2;
using Vantle::TextureInfo::DataInfo;
using Vantle::iPhone::GLFormatFinder;
using Vantle::iPhone::Texture2D_iPhone;

// Bytes R, G, B, A in memory.
const unsigned int kRGBAFormatIndex = 3;

SmartPtr<TextureSource> MakeRGBASource(unsigned int width, unsigned int height, std::vector<u8> const& pixels,
                                       Vantle::TextureInfo::TextureType type = Vantle::TextureInfo::TEXTURE_TYPE_2D)
{
    // Width and height are narrowed to 16 bits here while the original sizes keep the full value,
    // so sources wider or higher than 65535 can't be described.
    DataInfo info;
    info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[kRGBAFormatIndex];
    info.type = type;
    info.width = static_cast<u16>(width);
    info.height = static_cast<u16>(height);
    info.originalWidth = width;
    info.originalHeight = height;
    return SmartPtr<TextureSource>(new MemoryBlockTextureSource(info, pixels.data(), static_cast<unsigned>(pixels.size()),
                                                                AsciiString("test pixels")));
}

std::vector<u8> Fill(unsigned int width, unsigned int height, u8 r, u8 g, u8 b, u8 a)
{
    std::vector<u8> pixels;
    for (unsigned int i = 0; i < width * height; ++i)
    {
        // Four bytes are added per pixel, so a 2 by 2 fill gives 16 bytes, row after row without
        // padding.
        pixels.insert(pixels.end(), {r, g, b, a});
    }
    return pixels;
}

/// A source that never has pixels.
class EmptySource : public TextureSource
{
public:
    // A null result stands for a source that exists but can't supply data, a different case from a
    // null source pointer.
    Data const* LockLayers() override { return nullptr; }
    void UnlockLayers(Data const*) override {}
    u32 GetHash() override { return 0; }
};

TEST(TextureTest, CreateReturnsNullWithoutAUsable2DSource)
{
    EXPECT_FALSE(Texture::Create(SmartPtr<TextureSource>(), Texture::POW2_PAD));
    EXPECT_FALSE(Texture::Create(SmartPtr<TextureSource>(new EmptySource), Texture::POW2_PAD));
    // The pixels are good here; it is the volume type that rules the source out, as the cube type
    // does below.
    EXPECT_FALSE(Texture::Load(MakeRGBASource(2, 2, Fill(2, 2, 1, 2, 3, 4), Vantle::TextureInfo::TEXTURE_TYPE_VOLUME),
                               Texture::POW2_PAD));
    EXPECT_FALSE(Texture::Create(MakeRGBASource(2, 2, Fill(2, 2, 1, 2, 3, 4), Vantle::TextureInfo::TEXTURE_TYPE_CUBE),
                                 Texture::POW2_SCALE));
    EXPECT_FALSE(Texture2D::Load(SmartPtr<TextureSource>(), 0, Texture::POW2_PAD, false));
}

TEST(TextureTest, NewTextureReportsItsInitialState)
{
    SmartPtr<Texture2D> texture = Texture2D::Load(MakeRGBASource(4, 4, Fill(4, 4, 1, 2, 3, 4)), 0, Texture::POW2_PAD, false);
    ASSERT_TRUE(texture);
    // The source is 4 by 4, yet the info reads 1 by 1 before the first caching, so the picture's
    // size can't be taken from it at this point.
    EXPECT_EQ(texture->GetInfo().width, 1);
    EXPECT_EQ(texture->GetInfo().height, 1);
    EXPECT_EQ(texture->GetInfo().layers, 1);
    EXPECT_EQ(texture->GetInfo().mipmaps, 1);
    EXPECT_TRUE(texture->HasAlpha());
    EXPECT_EQ(texture->m_wrapS, TextureSamplerSettings::WRAP_REPEAT);
    EXPECT_EQ(texture->m_wrapT, TextureSamplerSettings::WRAP_REPEAT);
    EXPECT_EQ(texture->GetMinFilter(), TextureSamplerSettings::FILTER_DEFAULT);
    EXPECT_EQ(texture->GetMagFilter(), TextureSamplerSettings::FILTER_DEFAULT);
    EXPECT_FALSE(texture->IsCached());
    EXPECT_EQ(texture->GetGPUMemoryUsageEstimate(), 0u);
}

TEST(TextureTest, UnknownRescaleMethodLeavesTheTextureWithoutSource)
{
    SmartPtr<Texture2D> texture =
        Texture2D::Load(MakeRGBASource(2, 2, Fill(2, 2, 1, 2, 3, 4)), 0, static_cast<Texture::Pow2RescaleMethod>(7), true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetHash(), 0u);
    EXPECT_FALSE(texture->IsCached());
    // Without a source there is nothing to upload, so the name is 0 and the call works even with
    // no GL context.
    EXPECT_EQ(texture->GetGLTextureName(), 0u);
    EXPECT_EQ(texture->Debug_ToString(), AsciiString("Texture2D(Null Texture Source!)"));
}

TEST(TextureTest, RescaleMethodTextForms)
{
    struct Case
    {
        char const* text;
        Texture::Pow2RescaleMethod method;
    };
    // The whole word has to match whatever its case, so "Padding" isn't taken for "pad". Text that
    // doesn't match, the empty string included, falls back to scaling.
    Case const cases[] = {
        {"pad", Texture::POW2_PAD},       {"PAD", Texture::POW2_PAD},         {"Pad", Texture::POW2_PAD},
        {"Scale", Texture::POW2_SCALE},   {"Padding", Texture::POW2_SCALE},   {"", Texture::POW2_SCALE},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(Vantle::DeserializePow2RescaleMethod(entry.text), entry.method) << entry.text;
    }
    EXPECT_EQ(Vantle::Serialize(Texture::POW2_PAD), AsciiString("Pad"));
    EXPECT_EQ(Vantle::Serialize(Texture::POW2_SCALE), AsciiString("Scale"));
    EXPECT_EQ(Vantle::Serialize(static_cast<Texture::Pow2RescaleMethod>(7)), AsciiString("Unknown"));
}

/// GL textures on the headless context, with the format table built from that context.
class GLTextureTest : public VantleRendererTest::TextureGLTest
{
protected:
    static GLint BoundMinFilter(unsigned int name)
    {
        GLint filter = 0;
        // GL reads parameters from the bound texture, so the name is bound first and stays bound
        // after the call.
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    }
};

TEST_F(GLTextureTest, MipmappedTextureReportsAThirdMoreMemory)
{
    SmartPtr<Texture2D> texture = Texture2D::Load(MakeRGBASource(256, 256, Fill(256, 256, 10, 20, 30, 255)), 0, Texture::POW2_PAD, true);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->GetGLTextureName(), 0u);
    EXPECT_TRUE(texture->IsCached());
    // Level zero takes 256 * 256 * 4 = 262144 bytes, and a full mipmap chain adds about a third.
    // The integer division cuts 349525.33 to 349525, one byte above the exact sum of the levels,
    // so this is an estimate.
    EXPECT_EQ(texture->GetGPUMemoryUsageEstimate(), 262144u * 4 / 3);
    EXPECT_EQ(texture->GetGPUMemoryUsageEstimate(), 349525u);
}

TEST_F(GLTextureTest, NoMipMapsDropsMipmapFilteringAndKeepsLevelZeroSize)
{
    SmartPtr<Texture2D> texture = Texture2D::Load(MakeRGBASource(256, 256, Fill(256, 256, 10, 20, 30, 255)), 1, Texture::POW2_PAD, false);
    // The filter is set before the GL name is asked for, so it is in place when the upload
    // happens.
    texture->SetFilter(TextureSamplerSettings::FILTER_LINEAR_MIPMAP_LINEAR, TextureSamplerSettings::FILTER_LINEAR);
    unsigned int const name = texture->GetGLTextureName();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texture->GetGPUMemoryUsageEstimate(), 262144u);
    // A mipmap filter on a texture with just level zero would make it incomplete in GL, and it
    // would sample as black. The mipmap part of the request is therefore dropped and plain linear
    // remains.
    EXPECT_EQ(BoundMinFilter(name), GL_LINEAR);
}

TEST_F(GLTextureTest, UploadedTexelsHoldTheSourceColours)
{
    // Opaque black everywhere, so that one coloured texel stands out. Its first byte is at (0 * 2
    // + 1) * 4 = 4.
    std::vector<u8> pixels = Fill(2, 2, 0, 0, 0, 255);
    // Texel (1, 0): the second pixel of the first row.
    pixels[4] = 200;
    pixels[5] = 100;
    pixels[6] = 50;
    SmartPtr<Texture2D> texture = Texture2D::Load(MakeRGBASource(2, 2, pixels), 1, Texture::POW2_PAD, true);
    unsigned int const name = texture->GetGLTextureName();
    ASSERT_NE(name, 0u);
    // Three different channel values reveal a swapped channel order, and a texel off the diagonal
    // reveals swapped axes or a flipped row.
    EXPECT_EQ(ReadTexel(name, 1, 0), (std::array<u8, 4>{200, 100, 50, 255}));
    EXPECT_EQ(ReadTexel(name, 0, 0), (std::array<u8, 4>{0, 0, 0, 255}));
}

TEST_F(GLTextureTest, SetBindsTheTextureAndCountsTheUnit)
{
    SmartPtr<Texture2D> texture = Texture2D::Load(MakeRGBASource(2, 2, Fill(2, 2, 1, 2, 3, 4)), 0, Texture::POW2_PAD, false);
    unsigned int unit = 0;
    // The texture has no GPU copy yet, so Set has to create it before binding. The counter moves
    // from 0 to 1, the next free unit.
    texture->Set(&unit);
    EXPECT_EQ(unit, 1u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), texture->GetGLTextureName());
    EXPECT_EQ(Vantle::iPhone::g_CurrentlySetTexture, texture.Get());
    // Both records of the current texture must be cleared together, or one would go on naming a
    // texture that is no longer set.
    texture->UnSet(false);
    EXPECT_EQ(Vantle::iPhone::g_CurrentlySetTexture, nullptr);
    EXPECT_EQ(Vantle::g_CurrentlySetOpenGLTexture, nullptr);
}

TEST_F(GLTextureTest, SourceChangeDropsTheGPUCopy)
{
    // The source is kept in a variable because the test has to notify it later.
    SmartPtr<TextureSource> source = MakeRGBASource(2, 2, Fill(2, 2, 1, 2, 3, 4));
    SmartPtr<Texture2D> texture = Texture2D::Load(source, 0, Texture::POW2_PAD, true);
    ASSERT_NE(texture->GetGPUMemoryUsageEstimate(), 0u);
    source->NotifyFormatChanged();
    // This has to be checked before the name is asked for, because that call uploads the texture
    // again and the estimate would no longer be zero.
    EXPECT_EQ(texture->GetGPUMemoryUsageEstimate(), 0u);
    EXPECT_NE(texture->GetGLTextureName(), 0u);
}

} // namespace
