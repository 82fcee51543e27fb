// The last frame of a fight, as the menu shows it: the game started on a headless GL context of the
// workspace's size, a fight given up, and the menu's result banner read back from the screen. The
// fight's end is drawn a second time into the game's render target; the banner's photo and the
// news ticker's picture under it show that target. One fight a process: the display's built-in
// programs are made once, on the first context.
#include "game/app/GameStartSupport.h"

#include "core/io/FileSystem_Direct.h"
#include "core/math/Random.h"
#include "game/states/GameSession.h"
#include "game/states/GameStatePlaying.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget_OpenGL.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/texture/ComponentTexture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace GameResultPictureTestLocal
{
const int kWidth = 1280;
const int kHeight = 720;
/// The file system the display reads its built-in programs from while it starts.
const unsigned int kDisplayFilesId = 0x5045;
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

typedef std::array<u8, 4> Pixel;

/// City grey: the blocks and the asphalt of the streets, where the menu shows a blue sea, green
/// land and dark panels.
bool IsCityGrey(Pixel const& pixel)
{
    int const low = std::min({pixel[0], pixel[1], pixel[2]});
    int const high = std::max({pixel[0], pixel[1], pixel[2]});
    return high - low < 24 && high > 40;
}

class GameResultPictureTest : public GameStartSupport::GameStartTest
{
protected:
    void SetUp() override
    {
        GameStartTest::SetUp();
        m_gl = std::make_unique<Vantle::HeadlessEGLContext>(kWidth, kHeight);
        if (!m_gl->IsValid())
        {
            GTEST_SKIP() << "no headless GL: " << m_gl->GetError();
        }
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->SetRenderResolution(kWidth, kHeight);
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_GAME_BUNDLE_DIR, true);
        FileManager::GetInstance()->AddSystem(bundle, kDisplayFilesId, 0);
        m_display->Init(nullptr, nullptr, false);
        FileManager::GetInstance()->RemoveSystem(bundle);
        m_display->SetWindowSize(0, kHeight, 0, kWidth);

        std::filesystem::create_directories(m_folder / "documents");
        // The account dashboard of a first start stays shut: it would cover the menu.
        std::ofstream(std::filesystem::path(m_folder / "documents") / "VantleUserDeviceSettings.json")
            << R"({"QuillmarkPlus::DeviceProperties": {"shown_first_startup": true}})";
        Vantle::VantleGame::FixRandomSeed(GameStartSupport::kStartedGameSeed);
        ASSERT_TRUE(Start(m_game) > 0 && m_game.IsLoaded());
        m_game.UpdateScreenRes();
        Frames(2);
    }

    void TearDown() override
    {
        if (m_game.IsLoaded())
        {
            m_game.End();
        }
        GameStartTest::TearDown();
        m_display.reset();
        m_gl.reset();
    }

    /// Engine frames, each updated and drawn as the shell does.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GameStartSupport::RunEngineFrames(m_game, 1);
            Draw();
        }
    }

    void Draw()
    {
        m_display->BeginFrame();
        m_game.Draw(GameStartSupport::kFrameTime);
        m_display->EndFrame();
        m_display->SwapBuffers();
    }

    bool IsIn(char const* state) { return m_game.GetCurrentGameState()->GetName() == Vantle::AsciiString(state); }

    void Press(char const* id)
    {
        Vantle::Component* button = Vantle::UserInterfaceManager::GetInstance()->FindComponent(
            m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString(id));
        ASSERT_NE(nullptr, button) << id;
        bool handled = false;
        static_cast<Vantle::ComponentButton*>(button)->GetOnButtonPressedEvent().Invoke(handled);
    }

    /// ATTACK, CONTINUE in space, a while in the city, then the robot given up as the pause
    /// panel's GIVE UP does; runs until the menu is back with the result.
    void FightAndGiveUp()
    {
        Press("@toGame");
        Frames(3);
        ASSERT_TRUE(IsIn("Intro"));
        // A new player's first visit: space's tutorial cores go onto the chain before CONTINUE.
        GameStartSupport::AttachFloatingSegments(m_game);
        Press("@continueButton");
        for (int frame = 0; frame < GameStartSupport::kMostSpaceFrames && IsIn("Intro"); ++frame)
        {
            Frames(1);
        }
        ASSERT_TRUE(IsIn("game"));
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
        int const width = right - left;
        int const height = bottom - top;
        std::vector<u8> pixels(static_cast<size_t>(width) * height * 4);
        // GL counts rows from the bottom.
        glReadPixels(left, kHeight - bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int city = 0;
        for (size_t at = 0; at < pixels.size(); at += 4)
        {
            city += IsCityGrey(Pixel{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]}) ? 1 : 0;
        }
        return static_cast<float>(city) / static_cast<float>(width * height);
    }

    Vantle::Texture2DRenderTarget* Target() { return m_game.GetWorldRenderTarget(); }

    std::unique_ptr<Vantle::HeadlessEGLContext> m_gl;
    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
    Prototype m_game;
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
