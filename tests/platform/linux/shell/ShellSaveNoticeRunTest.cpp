// A damaged or missing save as a player meets it: the game falls back to the backup (or starts a
// new campaign when there is none) and the menu tells the player so, once, with where the
// damaged copy is kept. Damage that still parses is seen by the save's digest.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ShellSaveNoticeRunTestLocal
{
using ShellTestSupport::RunResult;
namespace fs = std::filesystem;

const int kFrames = 400;
const char* const kSave = "save.xml";
/// The notice shows as the menu opens, OK (data/ui/screens/main.xml) closes it.
const char* const kNoticeScript = "330 snapshot %RUN%-notice\n340 tap 640 434\n380 snapshot %RUN%-closed\n";
const char* const kMessage = "main.saveNotice.message";
const char* const kKeptAs = "main.saveNotice.keptAs";
const char* const kOwnedWeapon = "<OrangeFlak owned=\"";

std::string ScriptFor(const std::string& run)
{
    std::string script = kNoticeScript;
    for (size_t at = script.find("%RUN%"); at != std::string::npos; at = script.find("%RUN%"))
    {
        script.replace(at, 5, run);
    }
    return script;
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
        {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

size_t CountLinesWith(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
    {
        ++count;
    }
    return count;
}

/// Changes one byte of the owned weapon's element name: the file still parses.
void FlipWeaponName(const std::string& path)
{
    std::string save = VantleTestSupport::ReadFile(path);
    const size_t at = save.find(kOwnedWeapon);
    ASSERT_NE(std::string::npos, at);
    save[at + 2] = 'H';
    VantleTestSupport::WriteFile(path, save);
}
} // namespace ShellSaveNoticeRunTestLocal

class ShellSaveNoticeRunTest : public ::testing::Test
{
protected:
    /// A save folder the game itself has written twice over a player's save with 2600 money and
    /// the orange flak owned: the save and its backup both hold them, with their digests.
    void PrepareSavedTwice(const std::string& run)
    {
        using namespace ShellSaveNoticeRunTestLocal;
        const std::string save = m_folder / (run + "-save");
        ShellTestSupport::PrepareReturningPlayer(save);
        const RunResult first = ShellTestSupport::PlayScripted(m_folder, run, "", kFrames);
        ASSERT_EQ(0, first.m_status) << first.m_stderr;
        std::string written = VantleTestSupport::ReadFile(save + "/" + kSave);
        const std::string money = "<mny amount=\"0\"";
        const std::string weapon = std::string(kOwnedWeapon) + "0\"";
        ASSERT_NE(std::string::npos, written.find(money));
        ASSERT_NE(std::string::npos, written.find(weapon));
        written.replace(written.find(money), money.size(), "<mny amount=\"2600\"");
        written.replace(written.find(weapon), weapon.size(), std::string(kOwnedWeapon) + "1\"");
        // Written as a save from before digests; the next start takes it and saves it with one.
        fs::remove(save + "/" + kSave + ".sha256");
        VantleTestSupport::WriteFile(save + "/" + kSave, written);
        const RunResult second = ShellTestSupport::PlayScripted(m_folder, run, "", kFrames);
        ASSERT_EQ(0, second.m_status) << second.m_stderr;
        ASSERT_TRUE(fs::exists(save + "/" + kSave + ".sha256"));
        ASSERT_EQ("1", ShellTestSupport::SavedAttribute(VantleTestSupport::ReadFile(save + "/" + kSave + ".bak"), "OrangeFlak", "owned"));
    }

    VantleTestSupport::TemporaryFolder m_folder{"save-notice"};
};

TEST_F(ShellSaveNoticeRunTest, TheMenuSaysOnceThatTheLastSaveWasLostAndWhichSaveThePlayerHasNow)
{
    using namespace ShellSaveNoticeRunTestLocal;
    enum DAMAGE
    {
        DAMAGE_FLIPPED_BYTE,
        DAMAGE_MISSING,
        DAMAGE_BOTH,
    };
    struct Case
    {
        const char* m_run;
        DAMAGE m_damage;
        const char* m_message;
        const char* m_said;
        const char* m_money;
        const char* m_owned;
    };
    const Case cases[] = {
        {"flipped", DAMAGE_FLIPPED_BYTE, "Your last save was damaged. An older save was loaded.",
         "could not be read (its content does not match its digest)", "2600", "1"},
        {"missing", DAMAGE_MISSING, "Your last save was missing. An older save was loaded.", "is missing", "2600", "1"},
        {"both", DAMAGE_BOTH, "Your save was damaged and no older save could be loaded. A new campaign starts.",
         "there is no usable backup", "0", "0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_run);
        PrepareSavedTwice(test.m_run);
        const std::string save = m_folder / (std::string(test.m_run) + "-save");
        if (test.m_damage == DAMAGE_MISSING)
        {
            fs::remove(save + "/" + kSave);
        }
        else
        {
            FlipWeaponName(save + "/" + kSave);
        }
        if (test.m_damage == DAMAGE_BOTH)
        {
            FlipWeaponName(save + "/" + kSave + ".bak");
        }

        const RunResult run = ShellTestSupport::PlayScripted(m_folder, test.m_run, ScriptFor(test.m_run), kFrames);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        EXPECT_EQ(1u, CountLinesWith(run.m_stderr, test.m_said)) << run.m_stderr;
        const std::string notice = VantleTestSupport::ReadFile(m_folder / (std::string(test.m_run) + "-notice.txt"));
        EXPECT_EQ("THE LAST SAVE COULD NOT BE LOADED", ShellTestSupport::DrawnText(notice, "main.saveNotice.headline")) << notice;
        EXPECT_EQ(test.m_message, ShellTestSupport::DrawnText(notice, kMessage)) << notice;
        const std::vector<std::string> kept = FilesStartingWith(save, std::string(kSave) + ".damaged-");
        if (test.m_damage == DAMAGE_MISSING)
        {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ("", ShellTestSupport::DrawnText(notice, kKeptAs)) << notice;
        }
        else
        {
            ASSERT_EQ(1u, kept.size());
            EXPECT_EQ(kept[0], ShellTestSupport::DrawnText(notice, kKeptAs)) << notice;
            EXPECT_NE(std::string::npos, VantleTestSupport::ReadFile(kept[0]).find("<OHangeFlak owned=\"1\""));
        }
        // OK closes it; the menu behind is the player's.
        const std::string closed = VantleTestSupport::ReadFile(m_folder / (std::string(test.m_run) + "-closed.txt"));
        EXPECT_EQ("", ShellTestSupport::DrawnText(closed, kMessage)) << closed;
        EXPECT_EQ("ATTACK", ShellTestSupport::DrawnText(closed, "main.toGameHolder.toGame.btnText")) << closed;
        // What the game saves from now on is the save the notice named.
        const std::string now = VantleTestSupport::ReadFile(save + "/" + kSave);
        EXPECT_EQ(test.m_money, ShellTestSupport::SavedAttribute(now, "mny", "amount"));
        EXPECT_EQ(test.m_owned, ShellTestSupport::SavedAttribute(now, "OrangeFlak", "owned"));
    }

    // Told once: the next start loads the save it now has without a word.
    const RunResult again = ShellTestSupport::PlayScripted(m_folder, "flipped", ScriptFor("flipped"), kFrames);
    ASSERT_EQ(0, again.m_status) << again.m_stderr;
    EXPECT_EQ(0u, CountLinesWith(again.m_stderr, "could not be read")) << again.m_stderr;
    const std::string notice = VantleTestSupport::ReadFile(m_folder / "flipped-notice.txt");
    EXPECT_EQ("", ShellTestSupport::DrawnText(notice, kMessage)) << notice;
    EXPECT_EQ("ATTACK", ShellTestSupport::DrawnText(notice, "main.toGameHolder.toGame.btnText")) << notice;
}
