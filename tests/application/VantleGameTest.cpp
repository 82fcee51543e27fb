/*
 * Checks the base behaviour of VantleGame through the smallest subclasses that can be created:
 * version parsing, defaults, text limits, screenshots, file-system forwarding, the type record and
 * the global instance. Games write their calls to m_log, and a render target can share that log so
 * that the order between the two is visible. The VantleGameTest tests build their games on the
 * stack. The instance test instead lets a factory create one, and it clears the global pointer and
 * factory so that nothing carries over.
 */
#include "definitions/InputEventParameters.h"
#include "scene/GameViewport.h"
#include "application/VantleGame.h"
#include "core/text/AsciiString.h"
#include "renderer/Texture.h"
#include "renderer/Texture2DRenderTarget.h"
#include "support/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
/// The least texture there is: nothing on a GPU, only an identity to hand around.
class StubTexture : public Vantle::Texture
{
public:
    StubTexture() : Vantle::Texture(0) {}
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    unsigned int GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};
} // namespace

namespace VantleGameTestLocal
{

/// The least a game provides; it overrides neither file-system form.
class MinimalGame : public Vantle::VantleGame
{
public:
    void SystemInit(int, const char**) override {}
    void GameInit(int, const char**) override {}
    void Draw(float frameTime) override { m_log.push_back("draw " + std::to_string(frameTime)); }

    std::vector<std::string> m_log;
};

/// A game that registers its file systems in the four-argument form.
class FourArgumentGame : public MinimalGame
{
public:
    using Vantle::VantleGame::CreateFileSystems;
    // The using line above keeps the three-argument form visible; this override alone would hide
    // it, and calls with three arguments would not compile.
    void CreateFileSystems(const char* bundle, const char* documents, const char* cache, const char* extra) override
    {
        // Only extra may be null and is then written as "null"; the other three are put into a
        // string as they are and must point to text.
        m_log.push_back(std::string(bundle) + "|" + documents + "|" + cache + "|" + (extra ? extra : "null"));
    }
};

/// A render target that records the calls of a screenshot.
class RecordingTarget : public Vantle::Texture2DRenderTarget
{
public:
    // The log is held by reference and must outlive the target, so the test declares the game that
    // owns it first.
    explicit RecordingTarget(std::vector<std::string>& log) : Vantle::Texture2DRenderTarget(4, 4), m_log(log) {}

    // Reports success without calling the base, so the test needs no device to render on.
    bool BeginRender(const _Vector3<float>& v) override
    {
        m_log.push_back("beginRender " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z));
        return true;
    }
    void Clear(Colour colour) override { m_log.push_back("clear " + std::to_string(colour.GetARGB())); }
    // Unlike BeginRender and Clear, this still runs the base version, ahead of the test's check
    // that the target is no longer dirty.
    void EndRender() override
    {
        m_log.push_back("endRender");
        Vantle::Texture2DRenderTarget::EndRender();
    }

private:
    std::vector<std::string>& m_log;
};

// One version text with all that is derived from it. The number is major * 10000 + minor * 100 +
// patch, so 2, 10 and 30 give 21030. The formatted text pads the major part to four digits and the
// others to two.
struct VersionCase
{
    const char* m_text;
    i32 m_major;
    i32 m_minor;
    i32 m_patch;
    i32 m_number;
    const char* m_formatted;
};

TEST(VantleGameTest, SetVersionDerivesItsPartsWithOneCharacterPartsCountingTenfold)
{
    const VersionCase cases[] = {
        {"2.1.3", 2, 10, 30, 21030, "0002.10.30"},  {"1.12.5", 1, 12, 50, 11250, "0001.12.50"},
        {"1.2", 1, 20, 0, 12000, "0001.20.00"},     {"3", 3, 0, 0, 30000, "0003.00.00"},
        {"1.05.07", 1, 5, 7, 10507, "0001.05.07"},  {"1.2.3.4", 1, 20, 3, 12003, "0001.20.03"},
        {"1.2.3", 1, 20, 30, 12030, "0001.20.30"},  {"10.10.10", 10, 10, 10, 101010, "0010.10.10"},
        {"", 0, 0, 0, 0, "0000.00.00"},             {"1.", 1, 0, 0, 10000, "0001.00.00"},
    };
    // One game serves all rows, so each call must overwrite every part: the empty text follows
    // "10.10.10" and still has to give zeros.
    MinimalGame game;
    for (const VersionCase& c : cases)
    {
        game.SetVersion(c.m_text);
        EXPECT_STREQ(game.GetVersionText(), c.m_text);
        EXPECT_EQ(game.GetMajorVersion(), c.m_major) << c.m_text;
        EXPECT_EQ(game.GetMinorVersion(), c.m_minor) << c.m_text;
        EXPECT_EQ(game.GetPatchVersion(), c.m_patch) << c.m_text;
        EXPECT_EQ(game.GetVersionNumber(), c.m_number) << c.m_text;
        EXPECT_STREQ(game.GetFormattedVersion(), c.m_formatted) << c.m_text;
        // Even an empty text counts as a version that has been set.
        EXPECT_TRUE(game.IsVersionSet());
    }
}

TEST(VantleGameTest, NewGameStartsWithTheBaseVersionAndDefaults)
{
    MinimalGame game;
    EXPECT_STREQ(game.GetVersionText(), "1.0.0");
    // Both zeros stay 0 when taken tenfold, so only the major part adds to the number.
    EXPECT_EQ(game.GetVersionNumber(), 10000);
    EXPECT_TRUE(game.IsVersionSet());
    EXPECT_STREQ(game.GetHardwareName(), "IPHONE");
    EXPECT_FALSE(game.IsFastHardware());
    EXPECT_STREQ(game.GetLanguage(), "");
    EXPECT_EQ(game.GetGameValue(), 0u);
    EXPECT_EQ(game.GetFloatParameter(), 1.0f);
    EXPECT_TRUE(game.GetBoolParameter());
    EXPECT_STREQ(game.GetGameName(), "Unnamed Vantle Game");
    EXPECT_EQ(game.GetFrameRate(), 60.0);
    EXPECT_EQ(game.DefaultOrientation(), 3);
    EXPECT_FALSE(game.ShouldUpdateInBackground());
    EXPECT_STREQ(game.GetObbVersionString(), "");
    EXPECT_FALSE(game.IsEditorDebugDrawEnabled());
    EXPECT_FALSE(game.IsUIUpdateHookActive());
    EXPECT_FALSE(game.ShouldDeferEntityDeletes());
    EXPECT_FALSE(game.GetSplashTexture());
    EXPECT_EQ(game.FindEntity(Vantle::AsciiString("$ROOT_BundleManager$.a")), nullptr);
    EXPECT_EQ(game.FindGameTask(Vantle::AsciiString("task")), nullptr);
    EXPECT_EQ(game.GetViewInsetLeft(), 0);
    Vantle::QuoinUI::Input::InputEventParameters event;
    // The base class leaves even a pressed key unhandled.
    event.m_keyPressed = true;
    EXPECT_FALSE(game.HandleEditorInput(event));
    Vantle::SmartPtr<Vantle::GameViewport> viewport =
        game.CreateGameViewport("editor", Vantle::EditorViewportType::Game, 3, 4, 5);
    ASSERT_TRUE(viewport);
    EXPECT_STREQ(viewport->GetName()._GetPtr(), "editor");
    EXPECT_EQ(viewport->GetFirstValue(), 3u);
    EXPECT_EQ(viewport->GetThirdValue(), 5u);
}

TEST(VantleGameTest, SetVersionResetsTheHardwareSetBeforeIt)
{
    MinimalGame game;
    game.SetHardware("iPad13,1", true);
    EXPECT_STREQ(game.GetHardwareName(), "iPad13,1");
    EXPECT_TRUE(game.IsFastHardware());
    // Setting the version puts the hardware name and the fast flag back to their defaults, so a
    // caller must set the hardware after the version.
    game.SetVersion("2.0.0");
    EXPECT_STREQ(game.GetHardwareName(), "IPHONE");
    EXPECT_FALSE(game.IsFastHardware());
}

TEST(VantleGameTest, LongTextsAreCutToTheirBuffers)
{
    MinimalGame game;
    // Longer than any of the buffers, and made of digits so that it also serves as a version
    // number.
    const std::string longText(200, '7');
    game.SetHardware(longText.c_str(), false);
    game.SetLanguage(longText.c_str());
    // 63 characters are kept in the hardware name and 31 in the language.
    EXPECT_EQ(std::string(game.GetHardwareName()), longText.substr(0, 63));
    EXPECT_EQ(std::string(game.GetLanguage()), longText.substr(0, 31));

    // The version text is cut too, and its absurd number saturates instead of overflowing.
    game.SetVersion(longText.c_str());
    EXPECT_EQ(std::string(game.GetVersionText()), longText.substr(0, 63));
    // 63 sevens are far beyond a 32-bit integer, so the major part stops at INT_MAX. The text has
    // no dot, which leaves the minor part at 0.
    EXPECT_EQ(game.GetMajorVersion(), INT_MAX);
    EXPECT_EQ(game.GetMinorVersion(), 0);
    // Null is taken as an empty text.
    game.SetVersion(nullptr);
    EXPECT_STREQ(game.GetVersionText(), "");
}

TEST(VantleGameTest, RenderAtHalfFramesLooksOnlyAtTheFirstText)
{
    // The first text must match exactly, including case, so "iphone 1g" is refused. The second
    // never decides: "iPhone 1G" there does not help "iPhone 4" or a null first text.
    const struct
    {
        const char* m_device;
        const char* m_other;
        bool m_half;
    } cases[] = {
        {"iPhone 1G", nullptr, true},         {"iPhone 3G", "iPhone 4", true},
        {"iPod Touch 1G", "", true},          {"iPhone 4", "iPhone 1G", false},
        {"iphone 1g", nullptr, false},        {nullptr, "iPhone 1G", false},
    };
    MinimalGame game;
    for (const auto& c : cases)
    {
        EXPECT_EQ(game.RenderAtHalfFrames(c.m_device, c.m_other), c.m_half)
            << (c.m_device != nullptr ? c.m_device : "null");
    }
}

TEST(VantleGameTest, ViewInsetsAreStoredLeftTopRightBottom)
{
    MinimalGame game;
    // The arguments come as left, right, top, bottom: 22 ends up in the right inset and 33 in the
    // top one.
    game.OnViewInsetsUpdated(11, 22, 33, 44);
    EXPECT_EQ(game.GetViewInsetLeft(), 11);
    EXPECT_EQ(game.GetViewInsetRight(), 22);
    EXPECT_EQ(game.GetViewInsetTop(), 33);
    EXPECT_EQ(game.GetViewInsetBottom(), 44);
}

TEST(VantleGameTest, ScreenshotClearsWithTheDisplayColourAndDrawsOneFrame)
{
    std::vector<std::string> log;
    VantleTestSupport::RecordingDisplay display(log);
    // The display is never passed to the game; creating it is enough for the screenshot to pick up
    // its clear colour.
    display.SetClearColour(Colour(0xFF102030u));
    MinimalGame game;
    // The target writes into the game's own log, so the draw shows up between the clear and the
    // end of rendering.
    Vantle::SmartPtr<Vantle::Texture2DRenderTarget> target(new RecordingTarget(game.m_log));
    // A new target starts dirty, which gives the later check for a clean one its meaning.
    ASSERT_TRUE(target->IsDirty());

    game.GetScreenshot(0.5f, target);
    EXPECT_EQ(game.m_log, (std::vector<std::string>{"beginRender 1.000000 1.000000 1.000000",
                                                    "clear " + std::to_string(0xFF102030u), "draw 0.500000",
                                                    "endRender"}));
    EXPECT_FALSE(target->IsDirty());
    // Without a target nothing is drawn.
    game.GetScreenshot(0.5f, Vantle::SmartPtr<Vantle::Texture2DRenderTarget>());
    // Still the four entries of the first screenshot: a null target skips the draw too.
    EXPECT_EQ(game.m_log.size(), 4u);
}

TEST(VantleGameTest, FileSystemFormsForwardToTheOverriddenOne)
{
    FourArgumentGame game;
    game.CreateFileSystems("/bundle", "/documents", "/cache/game/");
    // The three-argument call arrives in the four-argument override with a null extra, hence the
    // "null" at the end.
    EXPECT_EQ(game.m_log, (std::vector<std::string>{"/bundle|/documents|/cache/game/|null"}));
}

TEST(VantleGameTest, GameOverridingNeitherFileSystemFormStopsInsteadOfRecursing)
{
    MinimalGame game;
    // Each form forwards to the other, so a game that overrides neither would bounce between them
    // without end. Both entry points are tried, and the test passes if every call returns.
    game.CreateFileSystems("/bundle", "/documents", "/cache");
    game.CreateFileSystems("/bundle", "/documents", "/cache", nullptr);
    // Still usable afterwards.
    game.CreateFileSystems("/bundle", "/documents", "/cache");
    SUCCEED();
}

TEST(VantleGameTest, SplashTextureAndGameValueAreKept)
{
    MinimalGame game;
    Vantle::SmartPtr<Vantle::Texture> texture(new StubTexture());
    game.SetSplashTexture(texture);
    EXPECT_EQ(game.GetSplashTexture().Get(), texture.Get());
    game.SetGameValue(0xDEADBEEFu);
    EXPECT_EQ(game.GetGameValue(), 0xDEADBEEFu);
}

TEST(VantleGameTest, EveryGameSharesTheBaseTypeRecord)
{
    MinimalGame first;
    FourArgumentGame second;
    Vantle::VantleGameTypeInfo* record = Vantle::TypeOf<Vantle::VantleGame>();
    // Neither subclass has a record of its own, so GetTypeInfo cannot tell one kind of game from
    // another.
    EXPECT_EQ(first.GetTypeInfo(), record);
    EXPECT_EQ(second.GetTypeInfo(), record);
    EXPECT_EQ(record->GetTypeId(), 1);
    EXPECT_EQ(record->GetParentTypeId(), 0);
    EXPECT_EQ(record->GetData(), nullptr);
    // The map is keyed by type id, here the 1 checked above.
    EXPECT_EQ(Vantle::VantleGameTypeInfo::GetTypeMap().at(1u), record);
}

// The factory is a plain function with no object to count in, so the count is global and the test
// resets it.
int g_factoryCalls = 0;

// Nothing here keeps the new game, so the test that triggers the factory deletes it.
Vantle::VantleGame* CountingFactory()
{
    ++g_factoryCalls;
    return new MinimalGame();
}

TEST(VantleGameInstanceTest, FactoryRunsOnceAndDeletingTheGameForgetsIt)
{
    // Both are cleared: with a factory still set, asking for the missing instance would create
    // one.
    Vantle::VantleGame::SetInstancePtr(nullptr);
    Vantle::VantleGame::SetInstanceFactory(nullptr);
    EXPECT_EQ(Vantle::VantleGame::GetInstancePtr(), nullptr);

    g_factoryCalls = 0;
    Vantle::VantleGame::SetInstanceFactory(&CountingFactory);
    Vantle::VantleGame* game = Vantle::VantleGame::GetInstancePtr();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Vantle::VantleGame::GetInstance(), game);
    // The first request created the game and the second found it, so the factory ran once.
    EXPECT_EQ(g_factoryCalls, 1);

    delete game;
    // The factory goes before the last check; otherwise GetInstancePtr would build another game
    // and hide whether deleting the first one cleared the pointer.
    Vantle::VantleGame::SetInstanceFactory(nullptr);
    EXPECT_EQ(Vantle::VantleGame::GetInstancePtr(), nullptr);
}

} // namespace VantleGameTestLocal
