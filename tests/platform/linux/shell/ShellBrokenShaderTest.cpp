// A shader that does not compile never stops the game: a copy of the bundle whose every shader
// source is damaged still starts, shows the menu and plays a fight to its last frame, and each
// broken program is reported once, in one line.
#include "ShellScriptedRun.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace ShellBrokenShaderTestLocal
{
using namespace ShellTestSupport;

/// ATTACK, space's tutorial of a new player's first visit played, then CONTINUE: the fight is
/// under way well before the last frame.
const std::string kAttackScript = "300 tap 1020 491\n" + SpaceTutorialThenContinue(300);
const int kFightFrames = 1900;
const char* const kDamage = "\nthis is not a shader\n";

/// A copy of the built bundle with text no compiler accepts after every shader source.
std::string DamagedBundle(const VantleTestSupport::TemporaryFolder& folder)
{
    const std::filesystem::path bundle = folder / "bundle";
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, bundle, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle / "shaders"))
    {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".vs" || extension == ".fs"))
        {
            std::ofstream(entry.path(), std::ios::app) << kDamage;
        }
    }
    return bundle.string();
}
} // namespace ShellBrokenShaderTestLocal

TEST(ShellBrokenShaderTest, UncompilableShadersAreReportedOnceEachInOneLineAndTheGamePlaysOn)
{
    using namespace ShellBrokenShaderTestLocal;
    VantleTestSupport::TemporaryFolder folder("broken-shaders");
    const std::string bundle = DamagedBundle(folder);
    PrepareReturningPlayer(folder / "fight-save");
    // The bundle given last wins over the built one PlayScripted names.
    const RunResult played = PlayScripted(folder, "fight", kAttackScript, kFightFrames, {"--data", bundle});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    std::istringstream lines(played.m_stderr);
    std::string line;
    std::set<std::string> reports;
    bool sawTwoDimensional = false;
    bool sawScene = false;
    while (std::getline(lines, line))
    {
        EXPECT_EQ(0u, line.rfind("wyrmcrusher: ", 0)) << line;
        if (line.find(" is unusable: ") == std::string::npos)
        {
            continue;
        }
        EXPECT_TRUE(reports.insert(line).second) << "reported twice: " << line;
        sawTwoDimensional = sawTwoDimensional || line.find("\"gles1_vertex_simple2d\"") != std::string::npos;
        sawScene = sawScene || line.find("\"hazeland/gles2_hazeland_corematerial\"") != std::string::npos;
    }
    EXPECT_TRUE(sawTwoDimensional) << played.m_stderr;
    EXPECT_TRUE(sawScene) << played.m_stderr;
    EXPECT_TRUE(std::filesystem::exists(folder / "fight.png"));
}
