// The save folder as a player meets it going wrong: a damaged save is kept aside under a name that
// says so, the game says so in one line and plays on from the backup; a folder that cannot be
// written (read-only, full) is said once, shown on screen, and leaves the previous save as it was.
#include "ShellScriptedRun.h"

#include "core/device/KeyStore.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ShellSaveFolderTestLocal
{
using ShellTestSupport::RunResult;
namespace fs = std::filesystem;

const int kMenuFrames = 360;
const int kMenuFramesForTemplate = 300;
const char* const kSave = "save.xml";
const char* const kSettings = "VantleUserDeviceSettings.json";
/// The music switch of the top bar: each turn saves the device settings and the save.
const char* const kMusicTurns = "250 tap 923 40\n290 tap 923 40\n330 tap 923 40\n";
/// The warning under the top bar (data/ui/screens/topBar.xml), a row above its caption.
const int kWarningLeft = 300;
const int kWarningRight = 770;
const int kWarningRow = 93;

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

/// The game's lines on stderr that hold the text.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end;
        const std::string line = output.substr(start, end - start);
        if (line.find(text) != std::string::npos)
        {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

/// Whether the red warning under the top bar shows in the run's picture.
bool WarningShows(const VantleTestSupport::TemporaryFolder& folder, const std::string& run)
{
    ShellTestSupport::Picture picture;
    if (!ShellTestSupport::ReadPicture(folder, (run + ".png").c_str(), picture))
    {
        return false;
    }
    int red = 0;
    int total = 0;
    for (int x = kWarningLeft; x <= kWarningRight; x += 8, ++total)
    {
        const u8* pixel = ShellTestSupport::AtWorkspacePoint(picture, x, kWarningRow);
        red += pixel[0] > 120 && pixel[0] > pixel[1] + 60 && pixel[0] > pixel[2] + 60 ? 1 : 0;
    }
    return red * 10 >= total * 9;
}

/// Mounts in a mount namespace of this test's own, so a test that dies leaves no mount behind.
/// Needs the right to mount (root); a test without it is skipped with the reason.
class TestMount
{
public:
    ~TestMount()
    {
        if (!m_path.empty())
        {
            umount2(m_path.c_str(), MNT_DETACH);
        }
    }

    /// The folder itself, made read-only for everyone, root too.
    bool ReadOnly(const std::string& path)
    {
        if (!EnterOwnNamespace() || mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        {
            return Failed("bind mount");
        }
        m_path = path;
        if (mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        {
            return Failed("read-only remount");
        }
        return true;
    }

    /// A small memory file system of kilobytes at path.
    bool Small(const std::string& path, int kilobytes)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (!EnterOwnNamespace() || mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
        {
            return Failed("tmpfs mount");
        }
        m_path = path;
        return true;
    }

    const std::string& Why() const { return m_why; }

private:
    bool EnterOwnNamespace()
    {
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }
    bool Failed(const char* what)
    {
        m_why = std::string("cannot make the test's ") + what + " (" + std::strerror(errno) + "); needs root";
        return false;
    }

    std::string m_path;
    std::string m_why;
};

/// Fills the file system of the folder until a write fails for want of space.
void Fill(const std::string& folder)
{
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush())
    {
    }
}
} // namespace ShellSaveFolderTestLocal

class ShellSaveFolderTest : public ::testing::Test
{
protected:
    /// A save written by the game itself, with the money set to `money`.
    static std::string GoodSave(const std::string& money)
    {
        static std::string s_template;
        if (s_template.empty())
        {
            VantleTestSupport::TemporaryFolder folder("save-template");
            ShellTestSupport::PrepareReturningPlayer(folder / "menu-save");
            ShellTestSupport::PlayScripted(folder, "menu", "", ShellSaveFolderTestLocal::kMenuFramesForTemplate);
            s_template = VantleTestSupport::ReadFile(folder / "menu-save/save.xml");
        }
        std::string save = s_template;
        const std::string written = "<mny amount=\"0\"";
        const size_t at = save.find(written);
        return at == std::string::npos ? std::string() : save.replace(at, written.size(), "<mny amount=\"" + money + "\"");
    }

    std::string SaveFolder(const std::string& run) const { return m_folder / (run + "-save"); }

    VantleTestSupport::TemporaryFolder m_folder{"save-folder"};
};

TEST_F(ShellSaveFolderTest, ADamagedSaveIsKeptAsideSaidInOneLineAndTheGamePlaysOnFromTheBackup)
{
    using namespace ShellSaveFolderTestLocal;
    const std::string backup = GoodSave("2600");
    ASSERT_FALSE(backup.empty());
    struct Case
    {
        const char* m_run;
        std::string m_damaged;
    };
    const Case cases[] = {{"truncated", backup.substr(0, backup.size() / 2)},
                          {"garbled", GoodSave("26a0")},
                          {"empty", ""}};
    for (const Case& damage : cases)
    {
        SCOPED_TRACE(damage.m_run);
        const std::string save = SaveFolder(damage.m_run);
        ShellTestSupport::PrepareReturningPlayer(save);
        VantleTestSupport::WriteFile(save + "/" + kSave, damage.m_damaged);
        VantleTestSupport::WriteFile(save + "/" + kSave + ".bak", backup);

        const RunResult run = ShellTestSupport::PlayScripted(m_folder, damage.m_run, "", kMenuFrames);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        const std::vector<std::string> damaged = FilesStartingWith(save, std::string(kSave) + ".damaged-");
        ASSERT_EQ(1u, damaged.size());
        EXPECT_EQ(damage.m_damaged, VantleTestSupport::ReadFile(damaged[0]));
        const std::vector<std::string> said = LinesWith(run.m_stderr, "could not be read");
        ASSERT_EQ(1u, said.size()) << run.m_stderr;
        EXPECT_EQ(0u, said[0].rfind("wyrmcrusher: " + save + "/" + kSave + " could not be read; the damaged copy is kept as " +
                                    damaged[0] + "; the backup " + save + "/" + kSave + ".bak is used instead", 0))
            << said[0];
        // The money of the backup is the player's again, and it is what the game saves from now on.
        EXPECT_EQ("2600", ShellTestSupport::SavedAttribute(VantleTestSupport::ReadFile(save + "/" + kSave), "mny", "amount"));
        EXPECT_FALSE(WarningShows(m_folder, damage.m_run));
    }
}

TEST_F(ShellSaveFolderTest, WithoutABackupADamagedFileIsStillKeptAndSaid)
{
    using namespace ShellSaveFolderTestLocal;
    struct Case
    {
        const char* m_run;
        const char* m_file;
        std::string m_damaged;
    };
    const Case cases[] = {{"save", kSave, GoodSave("26a0")}, {"settings", kSettings, "{\"QuillmarkPlus::Device"}};
    for (const Case& damage : cases)
    {
        SCOPED_TRACE(damage.m_run);
        const std::string save = SaveFolder(damage.m_run);
        ShellTestSupport::PrepareReturningPlayer(save);
        VantleTestSupport::WriteFile(save + "/" + damage.m_file, damage.m_damaged);

        const RunResult run = ShellTestSupport::PlayScripted(m_folder, damage.m_run, "", kMenuFrames);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        const std::vector<std::string> damaged = FilesStartingWith(save, std::string(damage.m_file) + ".damaged-");
        ASSERT_EQ(1u, damaged.size());
        EXPECT_EQ(damage.m_damaged, VantleTestSupport::ReadFile(damaged[0]));
        const std::vector<std::string> said = LinesWith(run.m_stderr, "could not be read");
        ASSERT_EQ(1u, said.size()) << run.m_stderr;
        EXPECT_NE(std::string::npos, said[0].find(damaged[0])) << said[0];
        EXPECT_NE(std::string::npos, said[0].find("no usable backup")) << said[0];
    }
    // The money written as "26a0" never became 0 in a save: the damaged copy keeps it as it was.
    EXPECT_EQ("0", ShellTestSupport::SavedAttribute(VantleTestSupport::ReadFile(SaveFolder("save") + "/" + kSave), "mny", "amount"));
}

TEST_F(ShellSaveFolderTest, AFolderThatCannotBeWrittenIsSaidOnceShownOnScreenAndKeepsThePreviousSave)
{
    using namespace ShellSaveFolderTestLocal;
    const std::string good = GoodSave("2600");
    ASSERT_FALSE(good.empty());
    struct Case
    {
        const char* m_run;
        const char* m_reason;
    };
    const Case cases[] = {{"readonly", "Read-only file system"}, {"full", "No space left on device"}};
    for (const Case& trouble : cases)
    {
        SCOPED_TRACE(trouble.m_run);
        const std::string save = SaveFolder(trouble.m_run);
        fs::create_directories(save);
        TestMount mount;
        const bool full = std::strcmp(trouble.m_run, "full") == 0;
        if (full && !mount.Small(save, 256))
        {
            GTEST_SKIP() << mount.Why();
        }
        ShellTestSupport::PrepareReturningPlayer(save);
        VantleTestSupport::WriteFile(save + "/" + kSave, good);
        if (full)
        {
            Fill(save);
        }
        else if (!mount.ReadOnly(save))
        {
            GTEST_SKIP() << mount.Why();
        }

        const RunResult run = ShellTestSupport::PlayScripted(m_folder, trouble.m_run, kMusicTurns, kMenuFrames + 60);
        EXPECT_EQ(0, run.m_status) << run.m_stderr;
        const std::vector<std::string> said = LinesWith(run.m_stderr, "cannot save");
        ASSERT_EQ(1u, said.size()) << run.m_stderr;
        EXPECT_EQ("wyrmcrusher: cannot save into " + save + " (" + trouble.m_reason +
                      "); the game goes on and the previous save is kept",
                  said[0]);
        EXPECT_EQ(good, VantleTestSupport::ReadFile(save + "/" + kSave));
        EXPECT_TRUE(FilesStartingWith(save, std::string(kSave) + "tmp").empty());
        EXPECT_TRUE(WarningShows(m_folder, trouble.m_run));
    }
}

namespace ShellSaveFolderTestLocal
{
/// The online stand-in's accounts file, as the game writes it: one verified account.
const char* const kAccounts = "FirebaseUsers_quillmark_plus.json";
const char* const kAccountsText = "{\n \"users\" : \n [\n  {\n   \"anonymous\" : false,\n"
                                  "   \"digest\" : \"b5dab0d499a147b777c3600dbc6cd5e36dcf0b017e8afb37c627cdcd3c517352\",\n"
                                  "   \"disabled\" : false,\n   \"email\" : \"pilot@wyrm.test\",\n   \"iterations\" : 100000,\n"
                                  "   \"links\" : [],\n   \"salt\" : \"5dceca9aba5f871add0f7521f4069fe7\",\n"
                                  "   \"uid\" : \"09290fd8374ffc510ee468061a3f\",\n   \"verified\" : true\n  }\n ]\n}\n";
/// The key-store item that keeps that account signed in across starts.
const char* const kSessionKey = "firebase_session_quillmark_plus";
const char* const kSessionText = "{\"expires\":4102444800,\"token\":\"t1\",\"uid\":\"09290fd8374ffc510ee468061a3f\"}";
/// The simulated store's queue: a product owned, a purchase not yet finished.
const char* const kStore = "SimulatedStoreKit.json";
const char* const kStoreText = "{\"next\":3,\"owned\":[\"com.quillmark.wyrmcrusher.prisms_small\"],\"transactions\":"
                               "[{\"id\":\"T2\",\"productId\":\"com.quillmark.wyrmcrusher.prisms_small\",\"state\":1}]}";
/// The top bar's account button once the menu has settled; the screens on show are listed after.
const char* const kOpenAccount = "250 tap 1248 40\n";
const char* const kLogoutButton = "button_logout";
} // namespace ShellSaveFolderTestLocal

// Every file of the save folder, not only the save: one damaged value refuses it whole, the
// damaged copy is kept, one line says so, and its backup takes its place, so the device settings,
// the signed-in account and the store's queue are the player's as before.
TEST_F(ShellSaveFolderTest, EveryFileOfTheSaveFolderFallsBackToItsBackupWhenDamaged)
{
    using namespace ShellSaveFolderTestLocal;
    struct Case
    {
        const char* m_run;
        const char* m_file;
        std::string m_good;
        std::string m_damaged;
    };
    const Case cases[] = {
        {"settings", kSettings, ShellTestSupport::kShownFirstStartup, "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": tru"},
        {"accounts", kAccounts, kAccountsText, std::string(kAccountsText).replace(std::string(kAccountsText).find("true"), 4, "\"yes\"")},
        {"store", kStore, kStoreText, std::string(kStoreText).replace(std::string(kStoreText).find("\"state\":1"), 9, "\"state\":\"1\"")}};
    for (const Case& damage : cases)
    {
        SCOPED_TRACE(damage.m_run);
        const std::string save = SaveFolder(damage.m_run);
        ShellTestSupport::PrepareReturningPlayer(save);
        Vantle::KeyStore::Initialise(save.c_str());
        ASSERT_TRUE(Vantle::KeyStore::SetValue(kSessionKey, kSessionText));
        VantleTestSupport::WriteFile(save + "/" + kAccounts, kAccountsText);
        VantleTestSupport::WriteFile(save + "/" + damage.m_file, damage.m_damaged);
        VantleTestSupport::WriteFile(save + "/" + damage.m_file + ".bak", damage.m_good);

        const RunResult run = ShellTestSupport::PlayScripted(m_folder, damage.m_run, kOpenAccount, kMenuFrames,
                                                             {"--list-buttons", m_folder / (std::string(damage.m_run) + ".buttons")});
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        const std::vector<std::string> damaged = FilesStartingWith(save, std::string(damage.m_file) + ".damaged-");
        ASSERT_EQ(1u, damaged.size());
        EXPECT_EQ(damage.m_damaged, VantleTestSupport::ReadFile(damaged[0]));
        const std::vector<std::string> said = LinesWith(run.m_stderr, "could not be read");
        ASSERT_EQ(1u, said.size()) << run.m_stderr;
        EXPECT_EQ(0u, said[0].rfind("wyrmcrusher: " + save + "/" + damage.m_file + " could not be read; the damaged copy is kept as " +
                                    damaged[0] + "; the backup " + save + "/" + damage.m_file + ".bak is used instead", 0))
            << said[0];
        // The file read again holds what the backup held.
        const std::string now = VantleTestSupport::ReadFile(save + "/" + damage.m_file);
        EXPECT_NE(std::string::npos, now.find(std::strcmp(damage.m_file, kStore) == 0 ? "prisms_small" : "true")) << now;
        // The backup's account is still signed in: the account button opens its profile with
        // LOG OUT.
        const std::string buttons = VantleTestSupport::ReadFile(m_folder / (std::string(damage.m_run) + ".buttons"));
        EXPECT_NE(std::string::npos, buttons.find(kLogoutButton)) << buttons;
    }
}
