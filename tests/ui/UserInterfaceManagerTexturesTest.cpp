// The UI manager's texture and atlas caches: a texture is loaded once while it is held, flags
// make separate entries, and file-changed listeners hear of changed files.
#include "ui/UITestSupport.h"

#include "renderer/HeadlessGLContext.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/texturedata/PNGWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

// Checks the manager's texture and atlas lookups against a real PNG and a small headless GL
// context, which the fixture sets up for each test. The tests hold textures through SmartPtr
// locals, so letting those go is what ends a cache entry's life. The key comparison is tested
// apart from loading, and the change events are fired by hand rather than by touching a file.
class UserInterfaceManagerTexturesTest : public UIFixture
{
protected:
    // The base fixture comes first because the file writing below uses it. A skip returns from
    // here before the image is written and the test body does not run, but googletest still calls
    // TearDown.
    void SetUp() override
    {
        UIFixture::SetUp();
        m_context.reset(new VantleRendererTest::HeadlessGLContext(16, 16));
        if (!m_context->IsValid())
            GTEST_SKIP() << "no headless GL context: " << m_context->GetError();
        // 4 by 4 pixels of four bytes each, 64 bytes in all. Both sides are already powers of two.
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        std::vector<u8> png;
        ASSERT_TRUE(EncodePNG(pixels.data(), 4, 4, true, png));
        WriteFile("ui/textures/Icon.png", std::vector<unsigned char>(png.begin(), png.end()));
    }
    // Undoes SetUp in reverse order, so the GL context goes before the base fixture it was built
    // on. A skipped test comes through here too.
    void TearDown() override
    {
        m_context.reset();
        UIFixture::TearDown();
    }

    std::unique_ptr<VantleRendererTest::HeadlessGLContext> m_context;
};

TEST_F(UserInterfaceManagerTexturesTest, ATextureIsLoadedOnceWhileHeldAndAgainWhenReleased)
{
    SmartPtr<Texture2D> first = Manager().LoadTexture(AsciiString("ui/textures/Icon.png"), Texture::POW2_PAD, false, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(TextureSamplerSettings::WRAP_CLAMP_TO_EDGE, first->m_wrapS);
    EXPECT_EQ(TextureSamplerSettings::WRAP_CLAMP_TO_EDGE, first->m_wrapT);
    // The same file in other letter case and with the same flags is the same texture.
    SmartPtr<Texture2D> again = Manager().LoadTexture(AsciiString("ui/textures/icon.PNG"), Texture::POW2_PAD, false, false);
    EXPECT_EQ(first.Get(), again.Get());
    // Only the last argument differs from the first load, and that is enough for a second texture
    // with repeat wrapping.
    SmartPtr<Texture2D> wrapped = Manager().LoadTexture(AsciiString("ui/textures/Icon.png"), Texture::POW2_PAD, false, true);
    ASSERT_TRUE(wrapped);
    EXPECT_NE(first.Get(), wrapped.Get());
    EXPECT_EQ(TextureSamplerSettings::WRAP_REPEAT, wrapped->m_wrapS);
    // Only the path is set, so this lookup also relies on a new key's defaults matching the flags
    // of the first load.
    QuoinUI::UITextureLoadParams key;
    key.m_path = AsciiString("ui/textures/Icon.png");
    EXPECT_EQ(first.Get(), Manager().GetLoadedTexture(key).Get());
    // Both handles point to the same texture, so both must be cleared before the cache lets go of
    // it.
    first = SmartPtr<Texture2D>();
    again = SmartPtr<Texture2D>();
    EXPECT_FALSE(Manager().GetLoadedTexture(key));
    // Only success is checked: a new object may be given the old address, so comparing pointers
    // would prove nothing.
    SmartPtr<Texture2D> reloaded = Manager().LoadTexture(AsciiString("ui/textures/Icon.png"), Texture::POW2_PAD, false, false);
    EXPECT_TRUE(reloaded);
}

TEST_F(UserInterfaceManagerTexturesTest, MissingFilesLoadNothingAndCacheNothing)
{
    EXPECT_FALSE(Manager().LoadTexture(AsciiString(""), Texture::POW2_PAD, false, false));
    EXPECT_FALSE(Manager().LoadTexture(AsciiString("ui/textures/none.png"), Texture::POW2_PAD, false, false));
    // The load has to fail before the lookup below, which shows that the failed attempt left no
    // entry behind.
    EXPECT_FALSE(Manager().LoadTextureAtlas(AsciiString("ui/atlases/none.atlas")));
    EXPECT_FALSE(Manager().GetLoadedTextureAtlas(AsciiString("ui/atlases/none.atlas")));
}

TEST_F(UserInterfaceManagerTexturesTest, KeysOrderByMethodThenFlagsThenPathIgnoringCase)
{
    auto make = [](Texture::Pow2RescaleMethod method, bool first, bool wrap, char const* path) {
        QuoinUI::UITextureLoadParams key;
        key.m_method = method;
        key.m_first = first;
        key.m_wrap = wrap;
        key.m_path = AsciiString(path);
        return key;
    };
    // In each of the first three pairs the fields of lower rank point the other way, so the result
    // is true only if the higher field decides. Here the method wins although both flags and the
    // path "z" would sort the left key last.
    EXPECT_TRUE(make(Texture::POW2_PAD, true, true, "z") < make(Texture::POW2_SCALE, false, false, "a"));
    EXPECT_TRUE(make(Texture::POW2_PAD, false, true, "z") < make(Texture::POW2_PAD, true, false, "a"));
    EXPECT_TRUE(make(Texture::POW2_PAD, false, false, "z") < make(Texture::POW2_PAD, false, true, "a"));
    EXPECT_TRUE(make(Texture::POW2_PAD, false, false, "A") < make(Texture::POW2_PAD, false, false, "b"));
    // Neither key is less than the other, so an ordered container treats "a" and "A" as one key.
    EXPECT_FALSE(make(Texture::POW2_PAD, false, false, "a") < make(Texture::POW2_PAD, false, false, "A"));
    EXPECT_FALSE(make(Texture::POW2_PAD, false, false, "A") < make(Texture::POW2_PAD, false, false, "a"));
}

TEST_F(UserInterfaceManagerTexturesTest, FileChangedListenersHearThePath)
{
    std::vector<std::string> heard;
    // Kept in a variable because Remove must be given the same delegate as Add. It captures the
    // list by reference, so it is removed while that list still exists.
    UserInterfaceManager::FileChangedListeners::DelegateType listener(
        [&](AsciiString const& path) { heard.push_back(path._GetPtr()); });
    Manager().GetTextureFileChangedListeners().Add(listener);
    Manager().FireEventTextureAssetFileChanged(AsciiString("ui/textures/Icon.png"));
    // The listener is still attached here, so the single path expected below shows that atlas
    // changes do not reach texture listeners.
    Manager().FireEventTextureAtlasAssetFileChanged(AsciiString("ui/atlases/a.atlas"));
    Manager().GetTextureFileChangedListeners().Remove(listener);
    EXPECT_EQ(std::vector<std::string>{"ui/textures/Icon.png"}, heard);
}

} // namespace
