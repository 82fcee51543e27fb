// The pause of a fight in the started game on a 1280 by 720 screen: a controller's pause button
// (which the keyboard's Escape also asks for) pauses the fight and resumes it, and the pause panel
// covers everything on the play screen, the reconstruction offer too, so that no tap reaches what
// lies beneath it while the fight is paused.
#include "GameStartSupport.h"
#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"

#include "game/robot/Snake.h"
#include "game/world/PlayerSaveData.h"
#include "game/states/GameSession.h"
#include "game/states/GameStatePlaying.h"
#include "support/RecordingDisplay.h"
#include "ui/input/InputDeviceControllerApple.h"
#include "ui/input/InputManager.h"
#include "ui/input/TouchInputDevice.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace GamePauseTestLocal
{
const float kWidth = 1280.0f;
const float kHeight = 720.0f;
/// The robot has landed and its pause button has slid in by then.
const int kLandedFrames = 120;
/// More frames than the robot takes to blow apart and the offer to come up.
const int kMostDyingFrames = 900;

/// In workspace units (data/ui/screens/game.xml): REBUILD of the reconstruction offer, and the
/// pause panel's RESUME.
struct Point
{
    float x;
    float y;
};
const Point kRebuild = {525.0f, 417.0f};
const Point kResume = {460.0f, 485.0f};
} // namespace GamePauseTestLocal

class GamePauseTest : public GameStartSupport::StartedGameTest
{
protected:
    void SetUp() override
    {
        using namespace GamePauseTestLocal;
        m_display.SetWindowSize(0, static_cast<int>(kHeight), 0, static_cast<int>(kWidth));
        GameStartSupport::StartedGameTest::SetUp();
        m_game.UpdateScreenRes();
    }

    /// Game frames; each counts as a frame of the engine, so the UI updates in every one.
    void Frames(int count) { GameStartSupport::RunEngineFrames(m_game, count); }

    GameStatePlaying* Playing() { return dynamic_cast<GameStatePlaying*>(m_game.GetCurrentGameState()); }

    /// Into a city, and the robot destroyed until the rebuild offer is up (or the frames run
    /// out); the fight's session, null without a session or a robot.
    GameSession* DestroyTheRobotInAFight()
    {
        using namespace GamePauseTestLocal;
        Attack();
        Frames(kLandedFrames);
        GameSession* session = m_game.GetCurrentSession();
        if (session == nullptr || session->GetSnake() == nullptr)
        {
            return nullptr;
        }
        session->GetSnake()->ForceKill();
        for (int frame = 0; frame < kMostDyingFrames && session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED; ++frame)
        {
            Frames(1);
        }
        return session;
    }

    Vantle::Component* OnPlayScreen(char const* path)
    {
        return Vantle::UserInterfaceManager::GetInstance()->FindComponent(m_game.GetCurrentGameState()->GetScreen(),
                                                                         Vantle::AsciiString(path));
    }

    bool Shown(char const* path)
    {
        Vantle::Component* component = OnPlayScreen(path);
        return component != nullptr && component->IsEnabled();
    }

    /// A tap of the first finger at a workspace point, as the shell delivers a click.
    void Tap(GamePauseTestLocal::Point at)
    {
        using namespace GamePauseTestLocal;
        for (bool down : {true, false})
        {
            Vantle::TouchInputDevice::GetInstance()->TouchEventRecieved(1, down, at.x / kWidth, at.y / kHeight, 1.0f);
            Frames(2);
        }
        Frames(3);
    }

    /// Asks for a pause as a controller's pause button, or the keyboard's Escape, does.
    void PauseKey()
    {
        Vantle::InputManager* input = Vantle::InputManager::GetInstance();
        if (m_controllers == nullptr)
        {
            m_controllers = dynamic_cast<Vantle::InputDeviceControllerApple*>(input->GetControllerDevice());
        }
        if (m_controllers == nullptr)
        {
            // The test's device facts name no system that has game controllers: the device is
            // added as the game adds it on one that has, and the input manager owns it.
            m_controllers = new Vantle::InputDeviceControllerApple();
            m_controllers->Init();
            input->AddInputDevice(m_controllers);
        }
        m_controllers->RequestPause();
        Frames(3);
    }

    /// Owned by the input manager.
    Vantle::InputDeviceControllerApple* m_controllers = nullptr;
    std::vector<std::string> m_calls;
    VantleTestSupport::RecordingDisplay m_display{m_calls};
};

TEST_F(GamePauseTest, ThePauseKeyPausesTheFightUnderThePausePanelAndResumesIt)
{
    Attack();
    Frames(GamePauseTestLocal::kLandedFrames);
    GameStatePlaying* playing = Playing();
    ASSERT_NE(nullptr, playing);
    ASSERT_FALSE(playing->IsPaused());
    PauseKey();
    EXPECT_TRUE(playing->IsPaused());
    EXPECT_TRUE(Shown("@pausePanel"));
    float const clock = m_game.GetCurrentSession()->GetSessionTime();
    Frames(30);
    EXPECT_FLOAT_EQ(clock, m_game.GetCurrentSession()->GetSessionTime());
    PauseKey();
    EXPECT_FALSE(playing->IsPaused());
    EXPECT_FALSE(Shown("@pausePanel"));
    Frames(30);
    EXPECT_GT(m_game.GetCurrentSession()->GetSessionTime(), clock);
}

// The music switched off and on again under the pause panel comes back as quietly as the pause
// left it, and at full volume once the fight resumes.
TEST_F(GamePauseTest, MusicSwitchedBackOnUnderThePauseStaysQuietUntilTheFightResumes)
{
    SoundCategory* music = SoundProperties::GetGameSoundProperties()->GetCategory(Vantle::AsciiString("Music"));
    ASSERT_NE(nullptr, music);
    Attack();
    Frames(GamePauseTestLocal::kLandedFrames);
    PauseKey();
    ASSERT_TRUE(Playing()->IsPaused());
    m_game.SetMusicEnabled(nullptr, false, false);
    EXPECT_EQ(0.0f, music->GetCodeVolume());
    m_game.SetMusicEnabled(nullptr, true, false);
    EXPECT_FLOAT_EQ(0.3f, music->GetCodeVolume());
    PauseKey();
    ASSERT_FALSE(Playing()->IsPaused());
    EXPECT_FLOAT_EQ(1.0f, music->GetCodeVolume());
    m_game.SetMusicEnabled(nullptr, false, false);
    m_game.SetMusicEnabled(nullptr, true, false);
    EXPECT_FLOAT_EQ(1.0f, music->GetCodeVolume());
}

// The game left with the rebuild offer up pauses behind the pause panel: REBUILD waits under it
// until the player resumes (it lay over the panel and a tap on it rebuilt the robot in the paused
// fight).
TEST_F(GamePauseTest, ThePausePanelCoversTheRebuildOfferUntilThePlayerResumes)
{
    using namespace GamePauseTestLocal;
    GameSession* session = DestroyTheRobotInAFight();
    ASSERT_NE(nullptr, session);
    ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    ASSERT_TRUE(Shown("@reconstructPrompt"));
    m_game.Paused();
    Frames(3);
    ASSERT_TRUE(Playing()->IsPaused());
    ASSERT_TRUE(Shown("@pausePanel"));
    Tap(kRebuild);
    EXPECT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState()) << "REBUILD took a tap through the pause panel";
    EXPECT_TRUE(Playing()->IsPaused());
    Tap(kResume);
    ASSERT_FALSE(Playing()->IsPaused());
    EXPECT_TRUE(Shown("@reconstructPrompt"));
    Tap(kRebuild);
    EXPECT_EQ(SESSIONSTATE_PLAYING, session->GetState());
}

// Leaving the game with the rebuild offer up tells the offer a purchase was cut short (its notice,
// and the fight paused), unless a panel already holds the player: the store's conversion panel or
// a hint.
TEST_F(GamePauseTest, LeavingTheGameAtTheRebuildOfferShowsThePaymentNoticeUnlessAPanelHoldsThePlayer)
{
    using namespace GamePauseTestLocal;
    GameSession* session = DestroyTheRobotInAFight();
    ASSERT_NE(nullptr, session);
    ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    struct Holding
    {
        char const* m_screen;
        char const* m_panel;
    };
    Holding const holdings[] = {{"purchases", "purchases"}, {"hints", "hints.bubble"}};
    for (Holding const& holding : holdings)
    {
        ASSERT_NE(nullptr, ui->DisplayScreen(Vantle::AsciiString(holding.m_screen))) << holding.m_screen;
        Vantle::Component* panel = ui->FindComponent(Vantle::AsciiString(holding.m_panel));
        ASSERT_NE(nullptr, panel) << holding.m_panel;
        panel->SetIsEnabled(true);
        m_game.Paused();
        Frames(3);
        EXPECT_FALSE(Shown("reconstructPrompt.payFailNotice")) << "with " << holding.m_panel << " up";
        EXPECT_FALSE(Playing()->IsPaused()) << "with " << holding.m_panel << " up";
        ui->RemoveActiveScreen(Vantle::AsciiString(holding.m_screen));
        Frames(3);
    }
    m_game.Paused();
    Frames(3);
    EXPECT_TRUE(Shown("reconstructPrompt.payFailNotice"));
    EXPECT_TRUE(Playing()->IsPaused());
}

/// The tip texts shown on the pages of the pause panel's tip roll, in page order.
std::vector<std::string> TipsShown(Vantle::Component* tips)
{
    std::vector<std::string> shown;
    auto* roll = dynamic_cast<Vantle::ComponentCredits*>(tips);
    for (int page = 0; roll != nullptr && page < 3; ++page)
    {
        Vantle::Component* text = roll->GetPage(page) != nullptr ? roll->GetPage(page)->GetComponent(Vantle::AsciiString("hintText")) : nullptr;
        auto* hint = dynamic_cast<Vantle::ComponentText*>(text);
        shown.push_back(hint != nullptr ? hint->GetString() : std::string());
    }
    return shown;
}

// The pause panel rolls three different tips from the game's list across its foot, in the
// player's language; the next pause shows the next three.
TEST_F(GamePauseTest, ThePausePanelShowsThreeDifferentTipsAndTheNextPauseShowsOthers)
{
    using namespace GamePauseTestLocal;
    Attack();
    Frames(kLandedFrames);
    PlayerSaveData const& player = m_game.GetGameSave().GetPlayerSaveData();
    i32 const counted = player.m_tipCount;
    PauseKey();
    ASSERT_TRUE(Shown("@pausePanel"));
    std::vector<std::string> const first = TipsShown(OnPlayScreen("pausePanel.tips"));
    ASSERT_EQ(3u, first.size());
    for (std::string const& tip : first)
    {
        EXPECT_NE(0u, tip.rfind("TIP_", 0)) << "untranslated: " << tip;
        EXPECT_GT(tip.size(), 20u) << tip;
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(counted + 1, player.m_tipCount);
    PauseKey();
    PauseKey();
    EXPECT_EQ(counted + 2, player.m_tipCount);
    EXPECT_NE(first, TipsShown(OnPlayScreen("pausePanel.tips")));
}
} // namespace
