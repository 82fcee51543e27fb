/*
 * Runs the particle tool inside the test process, passing arguments as strings and capturing both
 * of its streams. The bundle's source is built into a file and read back with ParticleKit's
 * reader, which ties what the tool writes to what that reader accepts. Bad sources must give an
 * error and leave no output file, and incomplete command lines must fail.
 */
#include "platform/linux/particles/MagicParticles.h"
#include "platform/linux/particles/ParticleEffectReader.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"
#include "tools/particletool/ParticleTool.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct ToolRun
{
    int code = 0;
    std::string out;
    std::string err;
};

// The first entry is the tool's name, as in main, so the real arguments start at index 1. The
// pointers borrow from args, which outlives the call. The array has no null at its end, so the
// count is its only bound.
ToolRun RunTool(std::vector<std::string> const& args)
{
    std::vector<char const*> argv = {"particletool"};
    for (std::string const& arg : args)
    {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.code = Vantle::ParticleTool::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(ParticleToolTest, WritesTheBundleEffectsWithEveryEffectTheGameCreates)
{
    VantleTestSupport::TemporaryFolder folder;
    std::string const output = folder / "particles.ptc";
    ToolRun const run = RunTool({"build", output, VANTLE_BUNDLE_SOURCE_DIR "/particles/particles.json"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string const bytes = VantleTestSupport::ReadFile(output);
    ParticleKit::EffectFileData data;
    std::string error;
    ASSERT_TRUE(ParticleKit::ReadEffectFile(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size(), data, error))
        << error;
    std::set<std::string> names;
    for (ParticleKit::EmitterData const& emitter : data.emitters)
    {
        // insert gives false in second when the name is already there. Duplicates have to be
        // caught here, because the set hides them from the count further down.
        EXPECT_TRUE(names.insert(emitter.name).second) << "two effects named " << emitter.name;
    }
    // Each of these names must be in the bundle, while effects beyond them are allowed.
    char const* const wanted[] = {
        "cityDemolished", "newContinent", "clouds", "landingRubble", "landing", "snakeTrail", "headStrike",
        "capitalChargeUp", "capitalExplode", "respawn", "respawnHeadExplosion", "premiumCombo", "redCombo",
        "orangeCombo", "yellowCombo", "greenCombo", "blueCombo", "purpleCombo", "healCenter", "heal", "mechJets",
        "space", "entryBurn", "tutorial", "repairAllCharge", "repairAllQuick", "repairAll", "configureActive",
    };
    for (char const* name : wanted)
    {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // Every image fits the 1024-pixel atlases the game asks for.
    for (ParticleKit::EffectImage const& image : data.images)
    {
        EXPECT_LE(image.width, 1024);
    }
}

struct BadSource
{
    char const* name;
    char const* json;
};

TEST(ParticleToolTest, RefusesBadSourcesAndWritesNothing)
{
    // Apart from the last, the sources are well-formed JSON, so they get past the parser and are
    // refused for what they say.
    BadSource const cases[] = {
        {"no emitters list", R"({"images": {}})"},
        {"unknown image", R"({"images": {}, "emitters": [{"name": "a", "types": [{"image": "x"}]}]})"},
        {"bad shape", R"({"images": {"d": {"shape": "star"}}, "emitters": []})"},
        {"bad colour",
         R"({"images": {"d": {}}, "emitters": [{"name": "a", "types": [{"image": "d", "colour": "red"}]}]})"},
        {"parent folder",
         R"({"images": {"d": {}}, "emitters": [{"name": "a", "folder": "../x", "types": [{"image": "d"}]}]})"},
        {"no types", R"({"images": {"d": {}}, "emitters": [{"name": "a", "types": []}]})"},
        {"life of zero",
         R"({"images": {"d": {}}, "emitters": [{"name": "a", "types": [{"image": "d", "life": 0}]}]})"},
        {"not JSON", "{"},
    };
    for (BadSource const& source : cases)
    {
        // Each case gets a folder of its own, so an out.ptc left by one cannot fail the next.
        VantleTestSupport::TemporaryFolder folder;
        VantleTestSupport::WriteFile(folder / "source.json", source.json);
        ToolRun const run = RunTool({"build", folder / "out.ptc", folder / "source.json"});
        EXPECT_NE(run.code, 0) << source.name;
        EXPECT_FALSE(run.err.empty()) << source.name;
        EXPECT_FALSE(VantleTestSupport::FileExists(folder / "out.ptc")) << source.name;
    }
}

TEST(ParticleToolTest, PrintsItsUsage)
{
    ToolRun const help = RunTool({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: particletool build"), std::string::npos);
    EXPECT_NE(RunTool({}).code, 0);
    EXPECT_NE(RunTool({"build", "only-one"}).code, 0);
}

} // namespace
