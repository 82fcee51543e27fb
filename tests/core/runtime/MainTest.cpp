/*
 * Drives the main loop's update and render steps by hand with a manual clock and checks what
 * reaches the application. RunFrame moves the clock, runs the update step and then the render
 * step, while RecordingClient logs each callback in order. The update step opens a step and the
 * render step closes it, so the two have to alternate. Quitting goes through SystemManager in two
 * stages, a request and then QuitGame, and only the second stops the loop. All of this lives in
 * process-wide state, which the fixture sets up and puts back around each test.
 */
#include "core/runtime/IFrameStepClient.h"
#include "core/runtime/Main.h"
#include "core/runtime/ReportingManager.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MainTestLocal
{

/// Records what the frame step drives. Like the game, it calls QuitGame at the end of its
/// update once it requested a quit (unless told not to). A request stays recorded for the rest
/// of the process, so the client answers only its own.
class RecordingClient : public Vantle::IFrameStepClient
{
public:
    void UpdateApplication(float frameTime) override
    {
        m_calls.push_back("update " + std::to_string(frameTime));
        m_updateTimes.push_back(frameTime);
        // The update has already been added to the list, so the number counts from 1: a value of 3
        // requests the quit during the third update. The default of -1 never matches.
        if (m_requestQuitAtUpdate == static_cast<int>(m_updateTimes.size()))
        {
            SystemManager::GetInstance()->RequestQuit();
            m_quitRequested = true;
        }
        // Runs in the same update as the request, so a quit requested in update 3 also takes
        // effect in update 3.
        if (m_actOnQuitRequest && m_quitRequested &&
            SystemManager::GetInstance()->GetQuitState() == SystemManager::QUITSTATE_REQUESTED)
        {
            SystemManager::GetInstance()->QuitGame();
        }
    }
    void BeginFrame() override { m_calls.push_back("begin"); }
    void DrawApplication(float frameTime) override { m_calls.push_back("draw " + std::to_string(frameTime)); }
    void EndFrame() override { m_calls.push_back("end"); }
    void SwapBuffers() override { m_calls.push_back("swap"); }
    void OnFramePresented(float frameTime) override { m_calls.push_back("presented " + std::to_string(frameTime)); }

    std::vector<std::string> m_calls;
    std::vector<float> m_updateTimes;
    int m_requestQuitAtUpdate = -1;
    bool m_actOnQuitRequest = true;
    bool m_quitRequested = false;
};

class MainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Closes a step that an earlier test may have left open; otherwise the first update here
        // would be refused.
        Vantle::Main::VantleStepEnd();
        Vantle::Timing::Init();
        SystemManager::GetInstance()->Init();
        Vantle::Main::SetFrameStepClient(&m_client);
    }

    void TearDown() override
    {
        // The client is a member of the fixture, so it must be detached before the fixture is
        // destroyed, or Main would keep a dangling pointer.
        Vantle::Main::SetFrameStepClient(nullptr);
        SystemManager::GetInstance()->Init();
        Vantle::Main::VantleStepEnd();
        Vantle::Profiling::Internal::ReportingManager::Destroy();
    }

    /// One display frame: the update step, then the render step when the shell would draw.
    bool RunFrame(u64 microsecondsBefore)
    {
        // The clock moves before the update, so the given interval lies between the previous
        // frame's update and this one.
        m_clock.AdvanceMicroseconds(microsecondsBefore);
        const bool running = Vantle::Main::VantleFrameStepUpdate();
        Vantle::Main::VantleFrameStepRender();
        return running;
    }

    static std::vector<std::string> RenderedFrame(const std::string& frameTime)
    {
        return {"begin", "draw " + frameTime, "end", "swap", "presented " + frameTime};
    }

    VantleTestSupport::ManualClock m_clock;
    RecordingClient m_client;
};

TEST_F(MainTest, FrameTimeLagsOneFrameAndTheFirstTwoFramesGetZero)
{
    // Each interval differs, so a frame time shows which one it came from. The third update gets
    // 0.01 from the 10000 passed to frame 2, and the sixth gets 0.08 from frame 5. The opening
    // 5000 and the final 160000 are not reported.
    const u64 intervals[] = {5000, 10000, 20000, 40000, 80000, 160000};
    for (u64 interval : intervals)
    {
        ASSERT_TRUE(RunFrame(interval));
    }
    // Frame n receives the interval between the clock advances of frames n - 2 and n - 1.
    const std::vector<float> expected = {0.0f, 0.0f, 0.01f, 0.02f, 0.04f, 0.08f};
    EXPECT_EQ(m_client.m_updateTimes, expected);
    // Six frames leave the counter at 5, because the first one doesn't raise it.
    EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), 5u);
}

TEST_F(MainTest, EachFrameUpdatesThenDrawsAndPresentsWithTheSameFrameTime)
{
    // Two frames get past the initial zero frame times. The third then receives the 1000
    // microseconds of frame 2, which is 0.001, and not its own 25000.
    RunFrame(1000);
    RunFrame(1000);
    m_client.m_calls.clear();
    RunFrame(25000);

    std::vector<std::string> expected = {"update " + std::to_string(0.001f)};
    for (const std::string& call : RenderedFrame(std::to_string(0.001f)))
    {
        expected.push_back(call);
    }
    EXPECT_EQ(m_client.m_calls, expected);
    EXPECT_FALSE(Vantle::Main::IsInsideStep());
}

TEST_F(MainTest, UpdateWithoutRenderLeavesTheStepOpenAndTheNextUpdateAnswersFalse)
{
    RunFrame(1000);
    ASSERT_TRUE(Vantle::Main::VantleFrameStepUpdate());
    EXPECT_TRUE(Vantle::Main::IsInsideStep());
    const u64 frames = Vantle::Timing::GetCurrentFrameCount();
    const std::size_t updates = m_client.m_updateTimes.size();

    // An update while a step is open is refused. A shell that skips a render therefore gets false
    // here, which by itself doesn't mean that the application has quit.
    EXPECT_FALSE(Vantle::Main::VantleFrameStepUpdate());
    // Nothing else happened: no clock advance and no application update.
    EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), frames);
    EXPECT_EQ(m_client.m_updateTimes.size(), updates);
    EXPECT_TRUE(Vantle::Main::IsInsideStep());

    // Rendering closes the open step, after which updates are accepted again.
    Vantle::Main::VantleFrameStepRender();
    EXPECT_FALSE(Vantle::Main::IsInsideStep());
    EXPECT_TRUE(Vantle::Main::VantleFrameStepUpdate());
}

TEST_F(MainTest, RenderOutsideAStepDoesNothing)
{
    // With no step open there is nothing to draw or close, so a stray render call is harmless.
    Vantle::Main::VantleFrameStepRender();
    EXPECT_TRUE(m_client.m_calls.empty());
    EXPECT_FALSE(Vantle::Main::IsInsideStep());
}

TEST_F(MainTest, QuitDuringUpdateSkipsThatFramesDrawAndStopsTheNextUpdate)
{
    m_client.m_requestQuitAtUpdate = 3;
    ASSERT_TRUE(RunFrame(1000));
    ASSERT_TRUE(RunFrame(1000));
    m_client.m_calls.clear();

    // The update that quits still answers true: the running flag was read before it.
    EXPECT_TRUE(Vantle::Main::VantleFrameStepUpdate());
    EXPECT_FALSE(SystemManager::GetInstance()->IsRunning());
    // The render step sees that the application has stopped and makes no client calls, not even
    // "begin", but it still closes the step.
    Vantle::Main::VantleFrameStepRender();
    EXPECT_EQ(m_client.m_calls, (std::vector<std::string>{"update " + std::to_string(0.001f)}));
    EXPECT_FALSE(Vantle::Main::IsInsideStep());

    const u64 frames = Vantle::Timing::GetCurrentFrameCount();
    EXPECT_FALSE(Vantle::Main::VantleFrameStepUpdate());
    // The stopped update neither advances the clock nor reaches the application, and its step
    // stays open until the shell ends it.
    EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), frames);
    EXPECT_EQ(m_client.m_updateTimes.size(), 3u);
    EXPECT_TRUE(Vantle::Main::IsInsideStep());
    // Closes the step without drawing, so the log keeps its single "update" entry.
    Vantle::Main::VantleFrameStepRender();
    EXPECT_FALSE(Vantle::Main::IsInsideStep());
    EXPECT_EQ(m_client.m_calls.size(), 1u);
}

TEST_F(MainTest, RequestWithoutQuitGameKeepsTheLoopRunning)
{
    // The client requests the quit but doesn't follow up with QuitGame, so the state stays at
    // REQUESTED and frames go on.
    m_client.m_actOnQuitRequest = false;
    m_client.m_requestQuitAtUpdate = 1;
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_TRUE(RunFrame(1000)) << frame;
    }
    EXPECT_EQ(SystemManager::GetInstance()->GetQuitState(), SystemManager::QUITSTATE_REQUESTED);
}

TEST_F(MainTest, EndOfFrameReportingRunsOnlyWhileTheApplicationRuns)
{
    Vantle::Profiling::Internal::ReportingManager* reporting =
        Vantle::Profiling::Internal::ReportingManager::GetInstance();
    // Compared relative to its starting value, so the test doesn't depend on where the counter
    // begins.
    const u32 before = reporting->GetFrameCounter();
    RunFrame(1000);
    RunFrame(1000);
    EXPECT_EQ(reporting->GetFrameCounter(), before + 2);

    m_client.m_requestQuitAtUpdate = 3;
    RunFrame(1000);
    // The third frame quits during its update, so the end-of-frame report is skipped and the
    // counter stays at two above the start.
    EXPECT_EQ(reporting->GetFrameCounter(), before + 2);
}

TEST_F(MainTest, StepsWithoutAClientStillCountFrames)
{
    // A null client is allowed: the steps run and keep time without callbacks. Three frames give a
    // count of 2.
    Vantle::Main::SetFrameStepClient(nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(RunFrame(1000));
    }
    EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), 2u);
    EXPECT_TRUE(m_client.m_calls.empty());
}

} // namespace MainTestLocal
