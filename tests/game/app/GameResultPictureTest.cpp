// The last frame of a fight, as the menu shows it: the game started on a headless GL context of the
// workspace's size, a fight given up, and the menu's result banner read back from the screen. The
// fight's end is drawn a second time into the game's render target; the banner's photo and the
// news ticker's picture under it show that target. One fight a process: the display's built-in
// programs are made once, on the first context.
#include "game/app/DrawnGameSupport.h"

#include "game/states/GameSession.h"
#include "game/states/GameStatePlaying.h"
#include "renderer/Texture2DRenderTarget_OpenGL.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/texture/ComponentTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace GameResultPictureTestLocal
{
/// The robot's blast has died down and the session has ended by then.
const int kMostEndFrames = 900;
/// The banner's photo inside its frame (data/ui/screens/main.xml), in workspace units, which
/// this screen shows one to one.
const int kPhotoLeft = 490;
const int kPhotoTop = 382;
const int kPhotoRight = 658;
const int kPhotoBottom = 474;
/// The news ticker's small picture under the banner.
const int kTickerLeft = 34;
const int kTickerTop = 675;
const int kTickerRight = 98;
const int kTickerBottom = 709;

using DrawnGameSupport::Pixel;

/// City grey: the blocks and the asphalt of the streets, where the menu shows a blue sea, green
/// land and dark panels.
bool IsCityGrey(Pixel const& pixel)
{
    int const low = std::min({pixel[0], pixel[1], pixel[2]});
    int const high = std::max({pixel[0], pixel[1], pixel[2]});
    return high - low < 24 && high > 40;
}

class GameResultPictureTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    /// ATTACK, CONTINUE in space, a while in the city, then the robot given up as the pause
    /// panel's GIVE UP does; runs until the menu is back with the result.
    void FightAndGiveUp()
    {
        Attack();
        Frames(240);
        GameSession* session = m_game.GetCurrentSession();
        ASSERT_NE(nullptr, session);
        session->ForceKill();
        for (int frame = 0; frame < kMostEndFrames && !IsIn("main"); ++frame)
        {
            Frames(1);
        }
        ASSERT_TRUE(IsIn("main"));
        // The banner rolls in.
        Frames(120);
    }

    /// The share of the workspace box that is city grey on the screen.
    float CityShareOnScreen(int left, int top, int right, int bottom)
    {
        std::vector<Pixel> const pixels = PixelsOnScreen(left, top, right, bottom);
        long const city = std::count_if(pixels.begin(), pixels.end(), IsCityGrey);
        return static_cast<float>(city) / static_cast<float>(pixels.size());
    }

    Vantle::Texture2DRenderTarget* Target() { return m_game.GetWorldRenderTarget(); }
};
} // namespace GameResultPictureTestLocal

using namespace GameResultPictureTestLocal;

TEST_F(GameResultPictureTest, TheResultBannerShowsTheFightsLastFrameAndKeepsItThroughALostDevice)
{
    ASSERT_NE(nullptr, Target());
    // Undrawn until a fight ends: the menu has nothing to show of one yet.
    EXPECT_TRUE(Target()->IsDirty());
    FightAndGiveUp();
    EXPECT_FALSE(Target()->IsDirty());
    auto* playing = dynamic_cast<GameStatePlaying*>(m_game.GetStateMachine()->GetState(Vantle::AsciiString("game")));
    ASSERT_NE(nullptr, playing);
    EXPECT_FALSE(playing->IsCaptureRequested());
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* screen = m_game.GetCurrentGameState()->GetScreen();
    for (char const* path : {"news.screenshot.image", "breakingNews.image"})
    {
        auto* image = dynamic_cast<Vantle::ComponentTexture*>(ui->FindComponent(screen, Vantle::AsciiString(path)));
        ASSERT_NE(nullptr, image) << path;
        EXPECT_TRUE(image->IsEnabled()) << path;
    }
    // The photo holds the city's streets, where the undrawn target is black.
    float const shown = CityShareOnScreen(kPhotoLeft, kPhotoTop, kPhotoRight, kPhotoBottom);
    EXPECT_GT(shown, 0.5f);
    EXPECT_GT(CityShareOnScreen(kTickerLeft, kTickerTop, kTickerRight, kTickerBottom), 0.5f);

    // The picture was kept when it was taken: a lost graphics device does not lose it.
    Target()->DeviceLost(m_display.get());
    Target()->DeviceReset(m_display.get());
    EXPECT_FALSE(Target()->IsDirty());
    Frames(1);
    EXPECT_FLOAT_EQ(shown, CityShareOnScreen(kPhotoLeft, kPhotoTop, kPhotoRight, kPhotoBottom));
    // Every widget the menu fills after a fight is there.
    for (Vantle::MissingNames::Record const& missing : Vantle::MissingNames::Reported())
    {
        EXPECT_EQ(std::string::npos, missing.m_where.find("GameStateMain")) << missing.Describe();
    }
}
