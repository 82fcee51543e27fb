/*
 * Checks the frame time report at two levels. Made-up frames go straight into the collector and
 * its text is compared with figures worked out by hand; then the whole game runs headless with
 * --frame-stats and the same report is looked for on its standard output. At both levels the
 * report covers the frames from the requested one up to the last, both included.
 */
#include "platform/linux/shell/FrameStats.h"

#include "ShellGameProcess.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace FrameStatsTestLocal
{
// Frame times are handed over in nanoseconds and reported in milliseconds.
const u64 kMillisecond = 1000000ull;
} // namespace FrameStatsTestLocal

TEST(FrameStatsTest, SumsUpTheFramesFromTheFirstOneAskedFor)
{
    using FrameStatsTestLocal::kMillisecond;
    // Counting starts at frame 3. Were frames 1 and 2 let in, the count would be 22 and the update
    // maximum 500 ms.
    Vantle::FrameStats stats(3);
    // Start-up frames, slow as loading is, are not play.
    stats.AddFrame(1, 500 * kMillisecond, 500 * kMillisecond, 0);
    stats.AddFrame(2, 500 * kMillisecond, 500 * kMillisecond, 0);
    // Twenty frames: update 1..20 ms, draw 2 ms, present 7 ms.
    for (u64 frame = 3; frame < 23; ++frame)
    {
        // Frames 3 to 7 are labelled intro and 8 to 22 game, hence the 5 and 15 expected below.
        stats.AddFrame(frame, (frame - 2) * kMillisecond, 2 * kMillisecond, 7 * kMillisecond,
                       frame < 8 ? "intro" : "game");
    }
    EXPECT_EQ(20u, stats.GetFrameCount());
    const std::string summary = stats.Summarise();
    EXPECT_NE(std::string::npos, summary.find("frames 3-22 (20)")) << summary;
    // With the times 1 to 20 ms sorted, the median is the upper of the two middle values, 10 and
    // 11, not their average, and the 95th percentile is already the largest.
    EXPECT_NE(std::string::npos, summary.find("update:                   mean 10.500, median 11.000, p95 20.000, "
                                              "max 20.000 ms"))
        << summary;
    EXPECT_NE(std::string::npos, summary.find("draw submission:          mean 2.000, median 2.000")) << summary;
    // 10.5 ms of update plus 2 ms of draw; with the 7 ms of present added it would read 19.5.
    EXPECT_NE(std::string::npos, summary.find("update + draw submission: mean 12.500")) << summary;
    EXPECT_NE(std::string::npos, summary.find("not counted above): mean 7.000")) << summary;
    // The states of the kept frames only, in name order.
    EXPECT_NE(std::string::npos, summary.find("  states: game 15, intro 5\n")) << summary;
}

TEST(FrameStatsTest, ARunWithoutFramesInRangeSaysSo)
{
    Vantle::FrameStats stats(100);
    // One frame short of the start, so nothing is kept and the report is a single line without
    // figures.
    stats.AddFrame(99, 1, 1, 1);
    EXPECT_EQ("frame stats: no frame from frame 100 on\n", stats.Summarise());
}

TEST(FrameStatsTest, TheGamePrintsItsFrameTimesAtTheEndOfARun)
{
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::GameProcess game({"--headless", "--frames", "40", "--frame-stats", "31", "--size", "160x90",
                                        "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data",
                                        WYRMCRUSHER_BUNDLE},
                                       folder.Path());
    const ShellTestSupport::RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stdout.find("frame stats: frames 31-40 (10), main-thread CPU per frame\n"))
        << run.m_stdout;
    // Only the label is matched, since measured times differ from run to run.
    EXPECT_NE(std::string::npos, run.m_stdout.find("  update + draw submission: mean ")) << run.m_stdout;
}

TEST(FrameStatsTest, AFightsFramesAreCountedInThePlayingState)
{
    VantleTestSupport::TemporaryFolder folder;
    // A first start's account dashboard would cover the menu and keep ATTACK from being pressed.
    ShellTestSupport::MarkReturningPlayer(folder / "save");
    // ATTACK, space's tutorial of a new player's first visit played, then CONTINUE: the city
    // follows some hundred frames later.
    const std::string script = folder / "fight.script";
    VantleTestSupport::WriteFile(script, "300 tap 1020 491\n" + ShellTestSupport::SpaceTutorialThenContinue(300));
    ShellTestSupport::GameProcess game({"--headless", "--frames", "1020", "--frame-stats", "1000", "--size", "320x180",
                                        "--seed", "1", "--script", script, "--save-dir", folder / "save",
                                        "--cache-dir", folder / "cache", "--data", WYRMCRUSHER_BUNDLE},
                                       folder.Path());
    const ShellTestSupport::RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    // Frames 1000 to 1020 are 21 frames. The match runs to the line's end, so a single frame in
    // another state would break it.
    EXPECT_NE(std::string::npos, run.m_stdout.find("  states: game 21\n")) << run.m_stdout;
}
