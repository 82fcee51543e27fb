// The fragments the game shades per frame in the menu and in a fight, from its own count
// (--fragment-stats), in the busiest city a player reaches without an account (the last
// continent at threat 2, as scripts/frame-budget plays it). A software driver spends most of a
// frame on them.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ShellFragmentsRunTestLocal
{
/// The save of the frame-budget city: the last continent's capital, threat level 2, the intro
/// seen.
const char* const kSave = "<save_file>\n  <player_progress>\n    <cp capitalprogression=\"3\" />\n"
                          "    <tl threatlevel=\"2\" />\n    <in intro=\"1\" />\n  </player_progress>\n</save_file>\n";
/// The menu's gadget picker asks for the city's open gadget slots first (a pick, then its
/// confirmation, three times): the first slot's first card (rearranging, which changes nothing
/// in the fight; its middle card is the focus fire a held finger would aim), then the middle card
/// of the second slot's three and the third slot's only card. Then ATTACK, CONTINUE in space,
/// and the robot steered and firing in the city.
const char* const kScript = "200 tap 275 385\n215 tap 640 580\n230 tap 640 385\n245 tap 640 580\n"
                            "260 tap 640 385\n275 tap 640 580\n600 tap 1020 491\n660 tap 1150 610\n"
                            "720 touch-down 640 400\n740 touch-move 760 440\n760 touch-move 880 380\n"
                            "780 touch-up 880 380\n870 tap 400 300\n1020 tap 900 500\n"
                            "1170 touch-down 300 500\n1200 touch-move 500 600\n1220 touch-up 500 600\n"
                            "1320 touch-down 640 400\n1340 touch-move 760 440\n1360 touch-move 880 380\n"
                            "1380 touch-up 880 380\n1470 tap 400 300\n1620 tap 900 500\n";
/// The menu is settled, the picker closed, from frame 400 until ATTACK; the robot has landed and
/// fights from about frame 1000 on.
const int kCountFrom = 400;
const int kFrames = 1700;

/// The figures of a line of the summary: total screens per frame, blended and opaque.
struct Figures
{
    double m_total = -1.0;
    double m_blended = -1.0;
    double m_opaque = -1.0;
};

/// The figures on the line that starts with `start` (the group's per-frame line or a layer's).
Figures Find(std::string const& summary, std::string const& start, char const* format)
{
    Figures figures;
    std::size_t const at = summary.find(start);
    if (at != std::string::npos)
    {
        std::sscanf(summary.c_str() + at + start.size(), format, &figures.m_total, &figures.m_blended,
                    &figures.m_opaque);
    }
    return figures;
}
} // namespace ShellFragmentsRunTestLocal

TEST(ShellFragmentsRunTest, TheMenuAndAFightShadeWhatOpaqueThingsHideOnlyOnce)
{
    using namespace ShellFragmentsRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::PrepareReturningPlayer(folder / "fight-save");
    VantleTestSupport::WriteFile(folder / "fight-save/save.xml", kSave);
    ShellTestSupport::RunResult const run = ShellTestSupport::PlayScripted(
        folder, "fight", kScript, kFrames, {"--seed", "1", "--fragment-stats", std::to_string(kCountFrom)});
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    std::string const& summary = run.m_stdout;
    // The menu's backdrop gradient is copied onto the screen from a picture made once, not
    // shaded each frame: its layer shades only the side panel over it (about a sixth of the
    // screen).
    ASSERT_NE(std::string::npos, summary.find("fragments in main: ")) << summary;
    std::string const menu = summary.substr(summary.find("fragments in main: "));
    Figures const backdrop = Find(menu, "  ui Backdrop ", "%lf (blended %lf, opaque %lf)");
    EXPECT_GT(backdrop.m_total, 0.1) << summary;
    EXPECT_LT(backdrop.m_total, 0.2) << summary;
    // The globe's models (its sea's front half, the continents, the capitals and the mini map)
    // count too, their faces turned away not.
    Figures const globe = Find(menu, "  globe ", "%lf (blended %lf, opaque %lf)");
    EXPECT_GT(globe.m_total, 0.2) << summary;
    EXPECT_LT(globe.m_total, 0.32) << summary;
    // The fight's ground is opaque and drawn first: it is copied onto the screen from a picture
    // around the view as the view moves over it, drawn again only when the view has moved past
    // the picture's margin or while it zooms (the landing's zoom, at the fight's start, is most
    // of it here). Its layer then shades little more than the strips of the buildings' shadows
    // beside their roofs and the robot's dust; drawn each frame, the ground alone was a whole
    // screen.
    ASSERT_NE(std::string::npos, summary.find("fragments in game: ")) << summary;
    std::string const fight = summary.substr(summary.find("fragments in game: "));
    Figures const ground = Find(fight, "  world 0 ", "%lf (blended %lf, opaque %lf)");
    EXPECT_GT(ground.m_opaque, 0.05) << summary;
    EXPECT_LT(ground.m_opaque, 0.35) << summary;
    EXPECT_LT(ground.m_blended, 0.2) << summary;
    // Everything the fight shades, the ground's pictures too, stays under 1.4 screens a frame.
    // Most of it is the landing: for its three seconds the robot's impact (a big explosion every
    // fifteenth of a second, the rubble's dust and the zoom that redraws the ground) shades some
    // four screens a frame; the fight after it, under one.
    Figures const total =
        Find(fight, "fragments in game: ", "%*d frames at %*dx%*d, per frame %lf screens (blended %lf, opaque %lf)");
    EXPECT_GT(total.m_total, 0.5) << summary;
    EXPECT_LT(total.m_total, 1.4) << summary;
}
