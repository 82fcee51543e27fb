/*
 * Takes the view controller through touches, layout, splash, start-up, pausing and quitting, on a
 * clock that moves only when a test adds to m_now. The base fixture works without a GL context and
 * installs a recording game whose counters show what the controller asked of it. The GL fixture
 * makes a headless context before that set-up, and a further one declares that the surface keeps
 * its frames. ViewDidAppear and the first Draw bring up the splash; later Update calls move it
 * through fade in, hold and fade out, and the last of them starts the game.
 */
#include "ShellTestGame.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Main.h"
#include "platform/linux/device/UIDeviceHardware.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "platform/linux/shell/VantleViewController.h"
#include "properties/GamePropertyPipe.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

namespace ViewControllerTestLocal
{
const int kViewWidth = 200;
const int kViewHeight = 100;

// One call to the touch sink, kept in order of arrival without the sink's last argument.
struct ReportedTouch
{
    u64 m_id;
    bool m_active;
    float m_x;
    float m_y;
};

// These count calls from the process-wide event lists, so the test that reads them sets them to
// zero first.
int s_resignEvents = 0;
int s_becameActiveEvents = 0;

void CountResign()
{
    ++s_resignEvents;
}

void CountBecameActive()
{
    ++s_becameActiveEvents;
}

// A flat list: each rotation adds two entries, the current orientation and then the previous one.
std::vector<Vantle::Orientation> s_rotations;

void RecordRotation(Vantle::Orientation current, Vantle::Orientation previous)
{
    s_rotations.push_back(current);
    s_rotations.push_back(previous);
}
} // namespace ViewControllerTestLocal

class VantleViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_game = new ShellTestSupport::RecordingGame();
        // The count of ends lives in the fixture so that it can still be read after the game is
        // gone.
        m_game->m_ends = &m_ends;
        Vantle::VantleGame::SetInstancePtr(m_game);
        Vantle::VantleViewController::Settings settings;
        settings.m_bundlePath = WYRMCRUSHER_BUNDLE;
        settings.m_documentsPath = m_folder / "save";
        settings.m_cachesPath = m_folder / "cache";
        settings.m_version = "2.3.4";
        settings.m_launchImageFile = "Default.png";
        settings.m_screenModeWidth = 750;
        settings.m_screenModeHeight = 1334;
        settings.m_surfaceKeepsFrames = m_surfaceKeepsFrames;
        m_controller = std::make_unique<Vantle::VantleViewController>(
            settings, Vantle::VantleViewController::Clock(this, &VantleViewControllerTest::Now));
        m_controller->SetViewSize(ViewControllerTestLocal::kViewWidth, ViewControllerTestLocal::kViewHeight);
        m_controller->SetTouchSink(Vantle::VantleViewController::TouchSink(this, &VantleViewControllerTest::Record));
        m_controller->ViewDidLoad();
    }

    void TearDown() override
    {
        // A frame step left open would make the next test's first step fail.
        if (Vantle::Main::IsInsideStep())
        {
            Vantle::Main::VantleStepEnd();
        }
        // A test may have quit the game already, in which case the controller has finished and
        // must not destroy it a second time.
        if (!m_controller->HasFinished())
        {
            m_controller->DestroyGame();
        }
        // The clock and the touch sink call back into this fixture, so the controller must not
        // outlive it.
        m_controller.reset();
        Vantle::VantleGame::SetInstancePtr(nullptr);
    }

    // Time stands still between changes to m_now, which lets the tests check opacities and limits
    // to the exact microsecond.
    i64 Now() { return m_now; }
    void Record(u64 id, bool active, float x, float y, float) { m_reported.push_back({id, active, x, y}); }

    /// Runs the controller through its splash to an initialised game (needs a GL context).
    void StartGame()
    {
        m_controller->ViewDidAppear();
        m_controller->Draw();
        // Three stages follow, each closed by an Update: 350000 completes the fade in, the hold
        // length plus 1 ends the wait, and 250000 completes the fade out, after which the game is
        // started.
        m_now += 350000;
        m_controller->Update();
        m_now += Vantle::VantleViewController::kHoldMicroseconds + 1;
        m_controller->Update();
        m_now += 250000;
        m_controller->Update();
    }

    VantleTestSupport::TemporaryFolder m_folder;
    // The fixture does not delete this. Ending the game is left to the controller, and the pointer
    // must not be used after that.
    ShellTestSupport::RecordingGame* m_game = nullptr;
    int m_ends = 0;
    // The clock starts away from 0, so a start time left at 0 by mistake would show as a fade long
    // past its end.
    i64 m_now = 5000000;
    /// Whether the surface keeps its picture between frames, as a headless pbuffer does.
    bool m_surfaceKeepsFrames = false;
    std::unique_ptr<Vantle::VantleViewController> m_controller;
    std::vector<ViewControllerTestLocal::ReportedTouch> m_reported;
};

TEST_F(VantleViewControllerTest, TouchPositionsAreFractionsOfTheView)
{
    m_controller->TouchesBegan(7, 100.0f, 50.0f);
    m_controller->TouchesBegan(8, 200.0f, 100.0f);
    // Touches reach the sink only through this call, not at the moment they begin. With a view of
    // 200 by 100, the point 100, 50 is reported as 0.5, 0.5 and the far corner as exactly 1.0,
    // 1.0.
    m_controller->UpdateActiveTouches();
    ASSERT_EQ(2u, m_reported.size());
    EXPECT_FLOAT_EQ(0.5f, m_reported[0].m_x);
    EXPECT_FLOAT_EQ(0.5f, m_reported[0].m_y);
    EXPECT_FLOAT_EQ(1.0f, m_reported[1].m_x);
    EXPECT_FLOAT_EQ(1.0f, m_reported[1].m_y);
    EXPECT_TRUE(m_reported[0].m_active);
}

TEST_F(VantleViewControllerTest, EndedTouchIsReportedOnceInactiveThenForgotten)
{
    m_controller->TouchesBegan(7, 10.0f, 10.0f);
    m_controller->UpdateActiveTouches();
    // The touch began at x 10 and ends at 20, so the last report must show 20 / 200 = 0.1 and not
    // the 0.05 it started from.
    m_controller->TouchesEnded(7, 20.0f, 10.0f);
    m_controller->UpdateActiveTouches();
    // This second pass must add nothing, because a touch leaves the set once its inactive state
    // has been reported.
    m_controller->UpdateActiveTouches();
    ASSERT_EQ(2u, m_reported.size());
    EXPECT_TRUE(m_reported[0].m_active);
    EXPECT_FALSE(m_reported[1].m_active);
    EXPECT_FLOAT_EQ(0.1f, m_reported[1].m_x);
    EXPECT_TRUE(m_controller->GetActiveTouches().empty());
}

TEST_F(VantleViewControllerTest, TouchBeganAndEndedBetweenFramesIsReportedOnceInactive)
{
    m_controller->TouchesBegan(9, 10.0f, 10.0f);
    m_controller->TouchesEnded(9, 10.0f, 10.0f);
    // Touch 10 never began, so its end is ignored. Touch 9 began and ended before any report, and
    // is still reported once so that a quick tap is not lost.
    m_controller->TouchesEnded(10, 10.0f, 10.0f);
    m_controller->UpdateActiveTouches();
    ASSERT_EQ(1u, m_reported.size());
    EXPECT_EQ(9u, m_reported[0].m_id);
    EXPECT_FALSE(m_reported[0].m_active);
}

TEST_F(VantleViewControllerTest, WithoutATouchDeviceTouchesStayInTheSet)
{
    // With an empty sink nothing can be reported, and a touch leaves the set only after its
    // report, so even a cancelled one stays.
    m_controller->SetTouchSink(Vantle::VantleViewController::TouchSink());
    m_controller->TouchesBegan(9, 10.0f, 10.0f);
    m_controller->TouchesCancelled(9, 10.0f, 10.0f);
    m_controller->UpdateActiveTouches();
    EXPECT_TRUE(m_reported.empty());
    EXPECT_EQ(1u, m_controller->GetActiveTouches().size());
}

TEST_F(VantleViewControllerTest, SafeAreaInsetsRoundUpToWholePixels)
{
    // The last argument is the scale: 20.5 x 2 is exactly 41, 20.3 x 2 is 40.6 and rounds up to
    // 41, and 1.0 x 2 is 2. The insets come in the order left, right, top, bottom.
    m_controller->SetGameSafeArea(20.5f, 20.3f, 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(41, m_game->GetViewInsetLeft());
    EXPECT_EQ(41, m_game->GetViewInsetRight());
    EXPECT_EQ(0, m_game->GetViewInsetTop());
    EXPECT_EQ(2, m_game->GetViewInsetBottom());
}

TEST_F(VantleViewControllerTest, NativeResolutionFollowsTheViewsShape)
{
    // The screen mode is set upright, as 750 by 1334. A wide shape swaps its sides, and a tall one
    // uses them as they are.
    m_controller->ResetNativeResolution(1334, 750);
    EXPECT_EQ(1334, Vantle::DisplayManager::GetInstance()->GetNativeResolutionWidth());
    EXPECT_EQ(750, Vantle::DisplayManager::GetInstance()->GetNativeResolutionHeight());
    m_controller->ResetNativeResolution(750, 1334);
    EXPECT_EQ(750, Vantle::DisplayManager::GetInstance()->GetNativeResolutionWidth());
    EXPECT_EQ(1334, Vantle::DisplayManager::GetInstance()->GetNativeResolutionHeight());
}

TEST_F(VantleViewControllerTest, RotationReportsEngineOrientations)
{
    ViewControllerTestLocal::s_rotations.clear();
    Vantle::AppEvents::GetInstance()->GetOrientationDidChangeList().Add(&ViewControllerTestLocal::RecordRotation);
    // The interface orientations 4 and 1 must arrive as landscape left for the current one and
    // portrait for the previous one.
    m_controller->DidRotateFromInterfaceOrientation(4, 1);
    Vantle::AppEvents::GetInstance()->GetOrientationDidChangeList().Remove(&ViewControllerTestLocal::RecordRotation);
    const std::vector<Vantle::Orientation> expected = {Vantle::ORIENTATION_LANDSCAPE_LEFT, Vantle::ORIENTATION_PORTRAIT};
    EXPECT_EQ(expected, ViewControllerTestLocal::s_rotations);
}

TEST_F(VantleViewControllerTest, RenderResolutionIsTheMainViewsDrawableSize)
{
    // The functions below take no controller, so they can answer for this view only if it is the
    // main instance.
    ASSERT_EQ(m_controller.get(), Vantle::VantleViewController::MainInstance());
    EXPECT_EQ(ViewControllerTestLocal::kViewWidth, Vantle::GetRenderResolutionWidth());
    EXPECT_EQ(ViewControllerTestLocal::kViewHeight, Vantle::GetRenderResolutionHeight());
    EXPECT_EQ(0u, Vantle::GetEAGLViewFrameBuffer());
}

TEST_F(VantleViewControllerTest, BecomingActiveWithoutAPauseDoesNothing)
{
    // Resuming is tied to an earlier pause, so a lone activation must not reach the game.
    m_controller->BecameActive();
    EXPECT_FALSE(m_controller->IsPaused());
    EXPECT_EQ(0, m_game->m_resumes);
}

class VantleViewControllerGLTest : public VantleViewControllerTest
{
protected:
    void SetUp() override
    {
        // The context is made before the base SetUp builds the controller. If it is not valid, the
        // base SetUp never runs and m_controller stays null.
        m_context = std::make_unique<Vantle::HeadlessEGLContext>(ViewControllerTestLocal::kViewWidth,
                                                                 ViewControllerTestLocal::kViewHeight);
        if (!m_context->IsValid())
        {
            GTEST_SKIP() << "No headless OpenGL ES 2.0 context: " << m_context->GetError();
        }
        VantleViewControllerTest::SetUp();
    }

    void TearDown() override
    {
        // The base TearDown uses the controller without a check, so it may run only when SetUp got
        // far enough to make one.
        if (m_controller != nullptr)
        {
            VantleViewControllerTest::TearDown();
        }
        // The context goes last, after the controller has let go of whatever it made in it.
        m_context.reset();
    }

    std::unique_ptr<Vantle::HeadlessEGLContext> m_context;
};

TEST_F(VantleViewControllerGLTest, SplashFadesInHoldsFadesOutThenTheGameStarts)
{
    m_controller->ViewDidAppear();
    m_controller->Draw();
    ASSERT_TRUE(m_controller->HasSplashScreen());
    EXPECT_FLOAT_EQ(0.0f, m_controller->GetSplashOpacity());
    m_now += 175000;
    // Half of the 350000 has passed, and the fade in runs ahead of a straight line, so the opacity
    // is already above 0.5.
    EXPECT_GT(m_controller->GetSplashOpacity(), 0.5f);
    m_now += 175000;
    m_controller->Update();
    EXPECT_FLOAT_EQ(1.0f, m_controller->GetSplashOpacity());

    // The hold must be longer than its length, not equal to it.
    m_now += Vantle::VantleViewController::kHoldMicroseconds;
    m_controller->Update();
    EXPECT_FLOAT_EQ(1.0f, m_controller->GetSplashOpacity());
    m_now += 1;
    m_controller->Update();
    // The fade out takes 250000 and is linear, so half of it leaves an opacity of 0.5, and the
    // game must not have started yet.
    m_now += 125000;
    EXPECT_NEAR(0.5f, m_controller->GetSplashOpacity(), 1e-3f);
    m_controller->Update();
    EXPECT_FALSE(m_controller->IsGameInitialised());

    m_now += 125000;
    m_controller->Update();
    EXPECT_TRUE(m_controller->IsGameInitialised());
    EXPECT_FALSE(m_controller->HasSplashScreen());
    EXPECT_EQ(1, m_game->m_systemInits);
    EXPECT_EQ(1, m_game->m_gameInits);
    // The Update that ends the splash starts the game and also runs its first frame.
    EXPECT_EQ(1, m_game->m_updates);
}

namespace ViewControllerTestLocal
{
/// Paints the surface pure green, a colour the launch image does not have at its centre.
void MarkSurface()
{
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The match is exact, so a picture painted over the mark is noticed as soon as it changes red,
// green or blue at the centre; alpha is not compared.
bool CentreIsMarked()
{
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(kViewWidth / 2, kViewHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0;
}
} // namespace ViewControllerTestLocal

class VantleViewControllerKeptSurfaceTest : public VantleViewControllerGLTest
{
protected:
    void SetUp() override
    {
        // The base SetUp copies this flag into the controller's settings, so setting it afterwards
        // would have no effect.
        m_surfaceKeepsFrames = true;
        VantleViewControllerGLTest::SetUp();
    }
};

TEST_F(VantleViewControllerGLTest, EveryHeldSplashFrameIsDrawnOnASurfaceThatLosesIt)
{
    using namespace ViewControllerTestLocal;
    m_controller->ViewDidAppear();
    m_controller->Draw();
    m_now += 350000;
    m_controller->Update();
    m_controller->Draw();
    // The opacity is steady at this point, so if the next Draw skipped its painting the green
    // would still be there.
    MarkSurface();
    m_controller->Draw();
    EXPECT_FALSE(CentreIsMarked());
}

TEST_F(VantleViewControllerKeptSurfaceTest, AHeldSplashFrameIsPresentedWithoutDrawingItAgain)
{
    using namespace ViewControllerTestLocal;
    int presents = 0;
    // The hook counts presented frames apart from painting. The first three Draw calls give three
    // presents, although the third paints nothing.
    m_controller->SetPresentHook(Vantle::Delegate<void()>([&presents]() { ++presents; }));
    m_controller->ViewDidAppear();
    m_controller->Draw();
    m_now += 350000;
    m_controller->Update();
    m_controller->Draw();
    ASSERT_FLOAT_EQ(1.0f, m_controller->GetSplashOpacity());
    MarkSurface();
    // The same opacity on the same view: the surface already shows this frame.
    m_controller->Draw();
    EXPECT_TRUE(CentreIsMarked());
    EXPECT_EQ(3, presents);

    // A new size or a new opacity is a new picture.
    m_controller->SetViewSize(kViewWidth, kViewHeight - 1);
    m_controller->Draw();
    EXPECT_FALSE(CentreIsMarked());
    // Going back to the old size is a change again, so this Draw repaints, and the mark then
    // covers a frame that is up to date.
    m_controller->SetViewSize(kViewWidth, kViewHeight);
    m_controller->Draw();
    MarkSurface();
    m_now += Vantle::VantleViewController::kHoldMicroseconds + 1;
    m_controller->Update();
    // Halfway through the fade out the opacity has left 1, so the stored frame no longer matches
    // and has to be painted.
    m_now += 125000;
    m_controller->Draw();
    EXPECT_FALSE(CentreIsMarked());
}

TEST_F(VantleViewControllerGLTest, FirstFrameHandsTheLaunchImageToTheGameAsAnEngineTexture)
{
    m_controller->ViewDidAppear();
    EXPECT_FALSE(m_game->GetSplashTexture());
    m_controller->Draw();
    const Vantle::SmartPtr<Vantle::Texture> texture = m_game->GetSplashTexture();
    ASSERT_TRUE(texture);
    EXPECT_NE(0u, texture->GetGLTextureName());
    // Scaled to powers of two, as every engine texture.
    const unsigned width = texture->GetInfo().width;
    const unsigned height = texture->GetInfo().height;
    EXPECT_GT(width, 1u);
    // A power of two has a single bit set, so 8 & 7 is 0 while 6 & 5 is 4. A side of 1 would pass
    // as well, which is why the width is checked to be larger first.
    EXPECT_EQ(0u, width & (width - 1));
    EXPECT_EQ(0u, height & (height - 1));
}

TEST_F(VantleViewControllerGLTest, StartUpHandsTheGameItsVersionAndFolders)
{
    // This clears a query set earlier, so the agreement checked below has to come from start-up
    // itself.
    GamePropertyPipe::SetSimulatorQuery(GamePropertyPipe::SimulatorQuery());
    StartGame();
    // The editor gesture and the device facts agree on whether this is the simulator.
    EXPECT_EQ(IsSimulator(), GamePropertyPipe::IsSimulator());
    ASSERT_TRUE(m_controller->IsGameInitialised());
    EXPECT_STREQ("2.3.4", m_game->GetVersionText());
    EXPECT_EQ(WYRMCRUSHER_BUNDLE, m_game->m_bundlePath);
    EXPECT_EQ(m_folder / "save", m_game->m_documentsPath);
    // The game is given its own folder inside the caches path, with a closing slash.
    EXPECT_EQ(m_folder / "cache" + "/game/", m_game->m_cachePath);
    // Start-up runs once however often it is asked.
    m_controller->InitialiseGame();
    EXPECT_EQ(1, m_game->m_systemInits);
}

TEST_F(VantleViewControllerGLTest, PausingTwicePausesTheGameOnce)
{
    StartGame();
    ASSERT_TRUE(m_controller->IsGameInitialised());
    ViewControllerTestLocal::s_resignEvents = 0;
    ViewControllerTestLocal::s_becameActiveEvents = 0;
    Vantle::AppEvents::GetInstance()->GetResignActiveList().Add(&ViewControllerTestLocal::CountResign);
    Vantle::AppEvents::GetInstance()->GetBecameActiveList().Add(&ViewControllerTestLocal::CountBecameActive);
    // Both the game calls and the events follow the change of state, so a second resign while
    // paused, or a second activation while running, must count for nothing.
    m_controller->ResignActive();
    m_controller->ResignActive();
    EXPECT_TRUE(m_controller->IsPaused());
    m_controller->BecameActive();
    m_controller->BecameActive();
    Vantle::AppEvents::GetInstance()->GetResignActiveList().Remove(&ViewControllerTestLocal::CountResign);
    Vantle::AppEvents::GetInstance()->GetBecameActiveList().Remove(&ViewControllerTestLocal::CountBecameActive);
    EXPECT_EQ(1, m_game->m_pauses);
    EXPECT_EQ(1, m_game->m_resumes);
    EXPECT_EQ(1, ViewControllerTestLocal::s_resignEvents);
    EXPECT_EQ(1, ViewControllerTestLocal::s_becameActiveEvents);
}

TEST_F(VantleViewControllerGLTest, QuitFromTheGameDestroysItAndFinishes)
{
    StartGame();
    ASSERT_TRUE(m_controller->IsGameInitialised());
    // The quit is asked for outside the controller, which has to notice it in its next frame, here
    // one Draw and one Update.
    SystemManager::GetInstance()->QuitGame();
    m_controller->Draw();
    m_controller->Update();
    EXPECT_TRUE(m_controller->HasFinished());
    EXPECT_EQ(1, m_ends);
    EXPECT_EQ(nullptr, m_controller->GetGame());
}
