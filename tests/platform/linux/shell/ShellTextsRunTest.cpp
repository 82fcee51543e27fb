// The texts a player reads, as the real game draws them: the account's refusals say what was
// wrong, the top bar's switch captions keep clear of their switches' edges, and a label's
// descenders are drawn whole rather than cut at its box.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace ShellTextsRunTestLocal
{
using ShellTestSupport::Picture;
using ShellTestSupport::RunResult;

/// The error popup's text (data/ui/screens/qmplus_login.xml).
const char* const kErrorPath = "qmplus_login.popup_error.popup.desc";
/// The full-screen globe's capital label (data/ui/screens/main.xml).
const char* const kLocationPath = "main.worldMap.fullScreen.location.text";
/// The sign-up form's second password rule, "Letters and digits" (data/ui/screens/qmplus_login.xml).
const char* const kPasswordRulePath = "qmplus_login.login.show_signup.bullets.rule_2";
/// Frames by which a first start shows the account dashboard's landing panel.
const int kDashboardFrame = 170;

/// One line of a snapshot's text report: the words, where the letters lie and what clips them.
struct ReportLine
{
    std::string m_words;
    float m_letters[4] = {0, 0, 0, 0};
    float m_box[4] = {0, 0, 0, 0};
    float m_parent[4] = {0, 0, 0, 0};
    float m_clip[4] = {0, 0, 0, 0};
    std::string m_path;
};

/// The report's line for the component path; false when nothing was drawn there.
bool FindLine(const std::string& report, const std::string& path, ReportLine& found)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '\t'))
        {
            fields.push_back(field);
        }
        if (fields.size() < 8 || fields.back() != path)
        {
            continue;
        }
        found.m_words = fields[0];
        std::istringstream letters(fields[1]);
        std::istringstream box(fields[2]);
        std::istringstream parent(fields[3]);
        std::istringstream clip(fields[4]);
        for (int index = 0; index < 4; ++index)
        {
            letters >> found.m_letters[index];
            box >> found.m_box[index];
            parent >> found.m_parent[index];
            clip >> found.m_clip[index];
        }
        found.m_path = path;
        return true;
    }
    return false;
}

RunResult Play(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, const std::string& script,
               int frames)
{
    return ShellTestSupport::PlayScripted(folder, run, script, frames, {"--size", "1280x720", "--seed", "1"});
}

/// The menu's cream text (0xFFE9B0), bright against the dark backdrop.
bool IsCream(const u8* pixel)
{
    return pixel[0] > 160 && pixel[1] > 140 && pixel[2] > 90 && pixel[0] > pixel[2] + 30;
}

/// The password rules' blue-grey letters over the dashboard's dark panel.
bool IsRuleGrey(const u8* pixel)
{
    return pixel[2] > 110 && pixel[1] > 90 && pixel[0] > 80;
}
} // namespace ShellTextsRunTestLocal
} // namespace

TEST(ShellAccountErrorRunTest, EachRefusalSaysItsOwnReason)
{
    using namespace ShellTextsRunTestLocal;
    struct Case
    {
        const char* m_run;
        /// Taps from the landing panel of a first start.
        const char* m_taps;
        const char* m_shown;
    };
    // SIGN UP on the landing panel, then the form's SIGN UP with nothing typed: a password that
    // breaks the rules is too weak, which is not a wrong password. SIGN IN, then the form's
    // SIGN IN with nothing typed: the e-mail is missing.
    const Case cases[] = {
        {"weak", "180 tap 840 370\n240 tap 440 455\n",
         "This password is too weak: use at least 8 characters, with letters and digits."},
        {"missing", "180 tap 440 350\n240 tap 440 350\n", "Enter your e-mail."},
    };
    VantleTestSupport::TemporaryFolder folder("account-errors");
    for (const Case& test : cases)
    {
        const std::string script = std::string(test.m_taps) + "300 snapshot " + test.m_run + "\n";
        const RunResult run = Play(folder, test.m_run, script, 305);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        const std::string report = VantleTestSupport::ReadFile(folder / (std::string(test.m_run) + ".txt"));
        ReportLine error;
        ASSERT_TRUE(FindLine(report, kErrorPath, error)) << test.m_run << ": no error shown\n" << report;
        EXPECT_EQ(test.m_shown, error.m_words) << test.m_run;
        EXPECT_EQ(std::string::npos, error.m_words.find("Wrong password")) << test.m_run;
    }
}

TEST(ShellTopBarSwitchRunTest, EachSwitchCaptionKeepsClearOfItsSwitchsEdges)
{
    using namespace ShellTextsRunTestLocal;
    struct Case
    {
        const char* m_words;
        const char* m_path;
    };
    const Case cases[] = {
        {"MUSIC", "topBar.slideMenu.audioToggles.musicToggle.label"},
        {"SFX", "topBar.slideMenu.audioToggles.sfxToggle.label"},
        {"VOICE", "topBar.slideMenu.audioToggles.voiceToggle.label"},
    };
    // The switch (the caption's parent) is 86 wide; its lamp takes the left 20. A caption keeps
    // this much clear of the lamp and of the switch's right edge.
    const float lamp = 20.0f;
    const float margin = 4.0f;
    VantleTestSupport::TemporaryFolder folder("switches");
    const RunResult run = Play(folder, "menu", "160 tap 640 465\n240 snapshot menu\n", 245);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string report = VantleTestSupport::ReadFile(folder / "menu.txt");
    for (const Case& test : cases)
    {
        ReportLine caption;
        ASSERT_TRUE(FindLine(report, test.m_path, caption)) << test.m_words;
        EXPECT_EQ(test.m_words, caption.m_words);
        EXPECT_GE(caption.m_letters[0], caption.m_parent[0] + lamp + margin) << test.m_words << " touches its lamp";
        EXPECT_LE(caption.m_letters[2], caption.m_parent[2] - margin) << test.m_words << " touches its right edge";
    }
}

TEST(ShellGlyphClipRunTest, LabelsDrawTheirDescendersWhole)
{
    using namespace ShellTextsRunTestLocal;
    struct Case
    {
        const char* m_name;
        const char* m_script;
        const char* m_path;
        const char* m_word;
        bool (*m_isLetter)(const u8*);
    };
    const Case cases[] = {
        // PLAY WITHOUT, then the small globe: the world map full screen, labelled "Location 1: Frostgate".
        {"globe", "160 tap 640 465\n230 tap 394 404\n330 snapshot globe\n", kLocationPath, "Frostgate", &IsCream},
        // SIGN UP on the first start's dashboard: the password rules under the password field.
        {"rules", "170 tap 840 370\n240 snapshot rules\n", kPasswordRulePath, "digits", &IsRuleGrey},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_name);
        VantleTestSupport::TemporaryFolder folder("descenders");
        const RunResult run = Play(folder, test.m_name, test.m_script, 335);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        const std::string report = VantleTestSupport::ReadFile(folder / (std::string(test.m_name) + ".txt"));
        ReportLine label;
        ASSERT_TRUE(FindLine(report, test.m_path, label)) << report;
        ASSERT_NE(std::string::npos, label.m_words.find(test.m_word));
        Picture picture;
        ASSERT_TRUE(ShellTestSupport::ReadPicture(folder, (std::string(test.m_name) + ".png").c_str(), picture));
        // Letter pixels per row across the label, from its clip's top to well below its bottom.
        const int left = static_cast<int>(label.m_clip[0]);
        const int right = static_cast<int>(label.m_clip[2]);
        const int top = static_cast<int>(label.m_clip[1]);
        const int clipBottom = static_cast<int>(label.m_clip[3]);
        std::vector<int> lit;
        for (int y = top; y < clipBottom + 12 && y < picture.m_height; ++y)
        {
            int count = 0;
            for (int x = left; x < right; ++x)
            {
                count += test.m_isLetter(picture.GetPixel(x, y)) ? 1 : 0;
            }
            lit.push_back(count);
        }
        // The baseline is the last row that many letters reach; below it only the g's tail is lit.
        int busiest = 0;
        for (int count : lit)
        {
            busiest = std::max(busiest, count);
        }
        int baseline = -1;
        int lowest = -1;
        for (int row = 0; row < static_cast<int>(lit.size()); ++row)
        {
            baseline = lit[row] * 3 >= busiest ? row : baseline;
            lowest = lit[row] > 0 ? row : lowest;
        }
        ASSERT_GE(baseline, 0);
        // The g's tail hangs a good few rows below the baseline, and it ends above the clip's edge:
        // a cut tail stops flat on the last row the clip lets through.
        EXPECT_GE(lowest - baseline, 4) << "the descender is cut " << lowest - baseline << " rows below the baseline";
        EXPECT_LT(top + lowest, clipBottom - 1) << "the lowest lit row lies on the clip's edge";
    }
}
