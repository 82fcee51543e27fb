// The screen tour: the game executable driven by screen-tour.script through every screen a player
// reaches from the main menu, at two window sizes, keeping a snapshot of each (its picture and the
// texts drawn in it, with where their letters lie). Every text a player reads must be translated
// (no string-table key, no "STRING NOT FOUND") and lie inside its frame: its own box, what clips it
// sideways, and for a button's caption the button itself with a little room on each side.
#include "ShellGameProcess.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ShellScreenTourTestLocal
{
using namespace ShellTestSupport;

/// Glyphs overhang their box a little (italics, descenders, the cash sign); in workspace units.
const float kOverhang = 6.0f;
/// A caption keeps this much of its button's frame clear on every side; in workspace units.
const float kCaptionRoom = 3.0f;
const float kWorkspaceWidth = 1280.0f;
const float kWorkspaceHeight = 720.0f;
/// The tour's last frame (the script quits at it).
const int kTourFrames = 3800;

struct Rectangle
{
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
};

struct DrawnText
{
    std::string m_text;
    Rectangle m_letters;
    Rectangle m_own;
    Rectangle m_parent;
    Rectangle m_clip;
    bool m_caption = false;
    std::string m_path;
};

bool ReadRectangle(const std::string& field, Rectangle& rect)
{
    return std::sscanf(field.c_str(), "%f %f %f %f", &rect.m_left, &rect.m_top, &rect.m_right, &rect.m_bottom) == 4;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
    {
        fields.push_back(field);
    }
    return fields;
}

/// The texts of a snapshot's report; a malformed line fails the test.
std::vector<DrawnText> ReadReport(const std::string& path)
{
    std::vector<DrawnText> texts;
    std::stringstream stream(VantleTestSupport::ReadFile(path));
    std::string line;
    while (std::getline(stream, line))
    {
        const std::vector<std::string> fields = SplitTabs(line);
        DrawnText text;
        const bool read = fields.size() == 7 && ReadRectangle(fields[1], text.m_letters) &&
                          ReadRectangle(fields[2], text.m_own) && ReadRectangle(fields[3], text.m_parent) &&
                          ReadRectangle(fields[4], text.m_clip);
        EXPECT_TRUE(read) << path << ": " << line;
        if (!read)
        {
            continue;
        }
        text.m_text = fields[0];
        text.m_caption = fields[5] == "caption";
        text.m_path = fields[6];
        texts.push_back(text);
    }
    return texts;
}

/// The snapshot names of the tour, in order.
std::vector<std::string> TourSnapshots(const std::string& script)
{
    std::vector<std::string> names;
    const std::regex snapshot(R"(^\s*\d+\s+snapshot\s+(\S+))");
    std::stringstream stream(script);
    std::string line;
    std::smatch match;
    while (std::getline(stream, line))
    {
        if (std::regex_search(line, match, snapshot))
        {
            names.push_back(match[1]);
        }
    }
    return names;
}

/// Every key of the bundle's string tables.
std::set<std::string> StringKeys()
{
    std::set<std::string> keys;
    const std::string table = VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_SOURCE_DATA) + "/StringTables/Wyrmcrusher.json");
    const std::regex key(R"re("([A-Za-z0-9_]+)"\s*:\s*")re");
    for (std::sregex_iterator at(table.begin(), table.end(), key), end; at != end; ++at)
    {
        keys.insert((*at)[1]);
    }
    return keys;
}

/// A key shown whole, or a word shaped like one inside a sentence ("Destroy CITY_FROSTGATE").
bool HasRawKey(const std::string& text, const std::set<std::string>& keys)
{
    static const std::regex keyShape(R"(\b[A-Z][A-Z0-9]*(_[A-Z0-9]+)+\b)");
    return text.find("STRING NOT FOUND") != std::string::npos || keys.count(text) != 0 ||
           std::regex_search(text, keyShape);
}

/// Whether inner lies inside outer grown by the margin (a negative margin shrinks it).
bool Inside(const Rectangle& inner, const Rectangle& outer, float margin)
{
    return inner.m_left >= outer.m_left - margin && inner.m_right <= outer.m_right + margin &&
           inner.m_top >= outer.m_top - margin && inner.m_bottom <= outer.m_bottom + margin;
}

bool InsideSideways(const Rectangle& inner, const Rectangle& outer, float margin)
{
    return inner.m_left >= outer.m_left - margin && inner.m_right <= outer.m_right + margin;
}

std::string Describe(const DrawnText& text)
{
    char letters[96];
    std::snprintf(letters, sizeof(letters), "letters %.0f..%.0f x %.0f..%.0f", text.m_letters.m_left,
                  text.m_letters.m_right, text.m_letters.m_top, text.m_letters.m_bottom);
    return "\"" + text.m_text + "\" (" + text.m_path + ", " + letters + ")";
}

struct TourSize
{
    const char* m_name;
    int m_width;
    int m_height;
};

class ShellScreenTourTest : public ::testing::TestWithParam<TourSize>
{
};

TEST_P(ShellScreenTourTest, EveryScreenShowsTranslatedTextsInsideTheirFrames)
{
    const TourSize& size = GetParam();
    // Kept in the build tree for a look after a run, never in the sources.
    const std::string folder = std::string(WYRMCRUSHER_TOUR_FOLDER) + "/" + size.m_name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string save = folder + "/save";
    PrepareReturningPlayer(save);
    const std::string script = VantleTestSupport::ReadFile(WYRMCRUSHER_TOUR_SCRIPT);
    const std::vector<std::string> snapshots = TourSnapshots(script);
    ASSERT_GE(snapshots.size(), 20u);

    Launch launch;
    launch.m_workingFolder = folder;
    GameProcess game({"--headless", "--frames", std::to_string(kTourFrames), "--size",
                      std::to_string(size.m_width) + "x" + std::to_string(size.m_height), "--seed", "1", "--script",
                      WYRMCRUSHER_TOUR_SCRIPT, "--save-dir", save, "--cache-dir", folder + "/cache", "--data",
                      WYRMCRUSHER_BUNDLE},
                     folder, launch);
    const RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;

    // The workspace is fitted into the window keeping its shape.
    const float scale = std::min(size.m_width / kWorkspaceWidth, size.m_height / kWorkspaceHeight);
    const std::set<std::string> keys = StringKeys();
    // Each fault once, with the first snapshot that shows it: the top bar is in most of them.
    std::map<std::string, std::string> faults;
    for (const std::string& name : snapshots)
    {
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name + ".png")) << name;
        const std::vector<DrawnText> texts = ReadReport(folder + "/" + name + ".txt");
        EXPECT_FALSE(texts.empty()) << name;
        for (const DrawnText& text : texts)
        {
            std::vector<std::string> found;
            if (HasRawKey(text.m_text, keys))
            {
                found.push_back("a raw key");
            }
            if (!Inside(text.m_letters, text.m_own, kOverhang * scale))
            {
                found.push_back("out of its box");
            }
            // Lists scroll their texts out at the top and bottom; nothing is cut at the sides.
            if (!InsideSideways(text.m_letters, text.m_clip, kOverhang * scale))
            {
                found.push_back("cut off");
            }
            if (text.m_caption && !Inside(text.m_letters, text.m_parent, -kCaptionRoom * scale))
            {
                found.push_back("touching its button's frame");
            }
            for (const std::string& fault : found)
            {
                faults.emplace(fault + ": " + Describe(text), name);
            }
        }
    }
    for (const auto& fault : faults)
    {
        ADD_FAILURE() << fault.first << " in " << fault.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellScreenTourTest,
                         ::testing::Values(TourSize{"1280x720", 1280, 720}, TourSize{"1024x768", 1024, 768}),
                         [](const ::testing::TestParamInfo<TourSize>& info) { return std::string(info.param.m_name).replace(4, 1, "_"); });

} // namespace ShellScreenTourTestLocal
