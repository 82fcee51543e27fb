/*
 * Runs Main's frame step against a hand-moved clock and checks what the application layer asks of
 * the game and the display. The fixture's game and display append to one shared log, so the order
 * of calls across both can be compared as a list of strings. The layer, the managers and the game
 * pointer are process-wide, so SetUp brings them to a known state and TearDown returns the layer
 * to normal mode before the game goes away.
 */
#include "application/ApplicationLayer.h"
#include "application/VantleGame.h"
#include "core/runtime/Main.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "renderer/Texture2DRenderTarget.h"
#include "support/ManualClock.h"
#include "support/RecordingDisplay.h"
#include "ui/UserInterfaceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ApplicationLayerTestLocal
{

// std::to_string writes six decimals, so 0.016f gives "update 0.016000" and 0.0001f gives
// "screenshot 0.000100".
std::string WithTime(const char* call, float frameTime)
{
    return std::string(call) + " " + std::to_string(frameTime);
}

/// A game that records what the layer asks of it into the shared log.
class RecordingGame : public Vantle::VantleGame
{
public:
    explicit RecordingGame(std::vector<std::string>& log) : m_log(log) {}

    void SystemInit(int, const char**) override {}
    void GameInit(int, const char**) override {}
    void UpdateBundleManager(float frameTime) override { m_log.push_back(WithTime("bundles", frameTime)); }
    void Update(float frameTime) override { m_log.push_back(WithTime("update", frameTime)); }
    void Draw(float frameTime) override { m_log.push_back(WithTime("draw", frameTime)); }
    void OnFramePresented(float frameTime) override { m_log.push_back(WithTime("presented", frameTime)); }
    void GetScreenshot(float frameTime, const Vantle::SmartPtr<Vantle::Texture2DRenderTarget>& target) override
    {
        m_log.push_back(WithTime("screenshot", frameTime));
        // Keeping the pointer adds a reference, which the release test counts.
        m_screenshotTargets.push_back(target);
        // Read during the call because the layer puts its own mask back afterwards.
        m_maskDuringScreenshot.push_back(Vantle::UserInterfaceManager::GetInstance()->GetApplicationUpdateMask());
        // The base version does the rendering and calls Draw, so one screenshot adds a "draw"
        // entry as well.
        Vantle::VantleGame::GetScreenshot(frameTime, target);
    }

    std::vector<Vantle::SmartPtr<Vantle::Texture2DRenderTarget>> m_screenshotTargets;
    std::vector<Vantle::UIUpdateMask::Type> m_maskDuringScreenshot;

private:
    std::vector<std::string>& m_log;
};

class ApplicationLayerTest : public ::testing::Test
{
protected:
    ApplicationLayerTest() : m_display(m_log), m_game(m_log) {}

    void SetUp() override
    {
        Vantle::Main::VantleStepEnd();
        Vantle::Timing::Init();
        SystemManager::GetInstance()->Init();
        Vantle::VantleGame::SetInstancePtr(&m_game);
        // The height pair comes before the width pair: this is a window 1280 wide and 720 high.
        m_display.SetWindowSize(0, 720, 0, 1280);
        Layer()->SetRequestedMode(Vantle::ApplicationLayer::APPLICATIONMODE_NORMAL);
        // Leave no screenshot behind from an earlier test.
        Layer()->Update(0.0f);
        // Drops whatever the Update above logged, so that each test counts from zero.
        m_log.clear();
    }

    void TearDown() override
    {
        Layer()->SetRequestedMode(Vantle::ApplicationLayer::APPLICATIONMODE_NORMAL);
        Layer()->Update(0.0f);
        // m_game dies with the fixture, so the global pointer is cleared here, but only after the
        // last Update has run with the game still registered.
        Vantle::VantleGame::SetInstancePtr(nullptr);
        Vantle::Main::VantleStepEnd();
    }

    static Vantle::ApplicationLayer* Layer() { return Vantle::ApplicationLayer::GetInstance(); }

    // Moves the clock before the update, so the argument is the time since the previous frame. The
    // render step runs even when the update returns false; only the update's result is returned.
    bool RunFrame(u64 microsecondsBefore)
    {
        m_clock.AdvanceMicroseconds(microsecondsBefore);
        const bool running = Vantle::Main::VantleFrameStepUpdate();
        Vantle::Main::VantleFrameStepRender();
        return running;
    }

    void EnterOverlay() { Layer()->SetRequestedMode(Vantle::ApplicationLayer::APPLICATIONMODE_QUOINID_OVERLAY); }

    // rfind from position 0 can match only at the start, so this counts entries that begin with
    // the prefix. "update" matches "update 0.016000" whatever the time is.
    std::size_t CountOf(const std::string& prefix) const
    {
        std::size_t count = 0;
        for (const std::string& entry : m_log)
        {
            count += entry.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    VantleTestSupport::ManualClock m_clock;
    // Declared before the display and the game, which hold references to it: it is built first and
    // destroyed last.
    std::vector<std::string> m_log;
    VantleTestSupport::RecordingDisplay m_display;
    RecordingGame m_game;
};

TEST_F(ApplicationLayerTest, TheLayerRegistersItselfWithTheFrameStep)
{
    // The fixture never sets the client, so the layer must have done it.
    EXPECT_EQ(Vantle::Main::GetFrameStepClient(), Layer());
}

TEST_F(ApplicationLayerTest, FramesReachTheGameAndDisplayInOrder)
{
    ASSERT_TRUE(RunFrame(4000));
    ASSERT_TRUE(RunFrame(16000));
    ASSERT_TRUE(RunFrame(17000));

    std::vector<std::string> expected;
    // The reported time lags one frame behind the clock: the third frame advances by 17000
    // microseconds but reports 0.016, the 16000 advanced before the second.
    for (float frameTime : {0.0f, 0.0f, 0.016f})
    {
        for (const std::string& call : {WithTime("bundles", frameTime), WithTime("update", frameTime),
                                        std::string("begin"), WithTime("draw", frameTime), std::string("end"),
                                        std::string("swap"), WithTime("presented", frameTime)})
        {
            expected.push_back(call);
        }
    }
    // Comparing the whole list also catches extra or repeated calls.
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(Vantle::UserInterfaceManager::GetInstance()->GetApplicationUpdateMask(),
              Vantle::UIUpdateMask::UIUPDATEMASK_GAME);
    EXPECT_EQ(Layer()->GetMode(), Vantle::ApplicationLayer::APPLICATIONMODE_NORMAL);
}

TEST_F(ApplicationLayerTest, OverlayFreezesTheGameAndShowsItsPictureRenderedOnce)
{
    EnterOverlay();
    // Three frames show that the picture is reused: three swaps, but one screenshot.
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(RunFrame(16000));
    }
    EXPECT_EQ(Layer()->GetMode(), Vantle::ApplicationLayer::APPLICATIONMODE_QUOINID_OVERLAY);
    EXPECT_EQ(CountOf("update"), 0u);
    EXPECT_EQ(CountOf("bundles"), 0u);
    // The game draws only into the screenshot, once, with the fixed frame time.
    ASSERT_EQ(CountOf("screenshot"), 1u);
    EXPECT_EQ(CountOf("draw"), 1u);
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), WithTime("screenshot", 0.0001f)), m_log.end());
    EXPECT_EQ(CountOf("swap"), 3u);

    // The game renders its picture as the game frame, then the overlay mask is back.
    EXPECT_EQ(m_game.m_maskDuringScreenshot[0], Vantle::UIUpdateMask::UIUPDATEMASK_GAME);
    EXPECT_EQ(Vantle::UserInterfaceManager::GetInstance()->GetApplicationUpdateMask(),
              Vantle::UIUpdateMask::UIUPDATEMASK_OVERLAY);

    const Vantle::SmartPtr<Vantle::Texture2DRenderTarget>& target = m_game.m_screenshotTargets[0];
    EXPECT_EQ(target->GetWidth(), 1280u);
    EXPECT_EQ(target->GetHeight(), 720u);
    // A dirty target would be rendered again in the next frame, as the next test shows.
    EXPECT_FALSE(target->IsDirty());
    EXPECT_EQ(Layer()->GetScreenShotWidth(), 1280);
    EXPECT_EQ(Layer()->GetScreenShotHeight(), 720);
}

TEST_F(ApplicationLayerTest, ScreenshotIsRenderedAgainOnlyWhenLostOrResized)
{
    EnterOverlay();
    RunFrame(16000);
    ASSERT_EQ(CountOf("screenshot"), 1u);

    RunFrame(16000);
    EXPECT_EQ(CountOf("screenshot"), 1u);

    // Only the window changes here; the target is still clean, so the size alone triggers the
    // second screenshot.
    m_display.SetWindowSize(0, 1080, 0, 1920);
    RunFrame(16000);
    EXPECT_EQ(CountOf("screenshot"), 2u);
    EXPECT_EQ(Layer()->GetScreenShotWidth(), 1920);
    // The same target is drawn again; its size follows when the device layer recreates it.
    EXPECT_EQ(m_game.m_screenshotTargets[1].Get(), m_game.m_screenshotTargets[0].Get());

    // Stands for lost contents with the size unchanged.
    m_game.m_screenshotTargets[1]->SetDirty();
    RunFrame(16000);
    EXPECT_EQ(CountOf("screenshot"), 3u);

    // The redraw has cleared the dirty flag, so this frame adds nothing.
    RunFrame(16000);
    EXPECT_EQ(CountOf("screenshot"), 3u);
}

TEST_F(ApplicationLayerTest, ReturningToNormalReleasesTheScreenshot)
{
    EnterOverlay();
    RunFrame(16000);
    ASSERT_EQ(m_game.m_screenshotTargets.size(), 1u);
    // Held by the layer and by the recording.
    EXPECT_EQ(m_game.m_screenshotTargets[0]->GetReferenceCount(), 2u);

    Layer()->SetRequestedMode(Vantle::ApplicationLayer::APPLICATIONMODE_NORMAL);
    RunFrame(16000);
    // Only the recording's reference is left.
    EXPECT_EQ(m_game.m_screenshotTargets[0]->GetReferenceCount(), 1u);
    // The frame that drops the picture already updates the game again.
    EXPECT_EQ(CountOf("update"), 1u);

    // A later overlay renders a fresh target although the window size did not change.
    EnterOverlay();
    RunFrame(16000);
    ASSERT_EQ(m_game.m_screenshotTargets.size(), 2u);
    // The recording still holds the first target, so its address cannot have been reused:
    // different pointers mean a new object.
    EXPECT_NE(m_game.m_screenshotTargets[1].Get(), m_game.m_screenshotTargets[0].Get());
}

TEST(ApplicationLayerClampTest, OverlayFrameTimeIsClamped)
{
    // A time above 1.0 is replaced rather than limited: 1.5 gives 1/60, while exactly 1.0 gives
    // 0.1. Otherwise the result stays between 0.0001 and 0.1, so 0.2 gives 0.1, -3.0 gives 0.0001
    // and 0.05 passes unchanged. Exact comparison works because each result is a constant or the
    // input itself.
    const struct
    {
        float m_in;
        float m_out;
    } cases[] = {
        {1.5f, 1.0f / 60.0f}, {1.0f, 0.1f},  {0.2f, 0.1f},       {0.05f, 0.05f},
        {0.0f, 0.0001f},      {0.0001f, 0.0001f}, {-3.0f, 0.0001f}, {0.00011f, 0.00011f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Vantle::ApplicationLayer::ClampQuoinIDOverlayFrameTime(c.m_in), c.m_out) << c.m_in;
    }
}

} // namespace ApplicationLayerTestLocal
