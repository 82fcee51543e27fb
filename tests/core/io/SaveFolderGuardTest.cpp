#include "core/io/SaveFolderGuard.h"

#include "core/io/AtomicFile.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Vantle;
using VantleTestSupport::ReadFile;
using VantleTestSupport::WriteFile;

namespace
{
namespace SaveFolderGuardTestLocal
{
const char kGood[] = "<save money=\"2600\"/>";
const char kNewer[] = "<save money=\"3100\"/>";

// Stands for a reader's parser: a whole element with a whole number.
bool IsReadable(std::string const& bytes)
{
    std::string::size_type const quote = bytes.find('"');
    if (bytes.rfind("<save money=\"", 0) != 0 || bytes.size() < 16 || bytes.compare(bytes.size() - 3, 3, "\"/>") != 0)
        return false;
    for (std::string::size_type i = quote + 1; i < bytes.size() - 3; ++i)
    {
        if (bytes[i] < '0' || bytes[i] > '9')
            return false;
    }
    return true;
}

bool Write(std::string const& path, std::string const& bytes)
{
    return AtomicFile::Write(path, bytes.data(), bytes.size());
}

// Files in the folder whose names start with prefix.
std::vector<std::string> FilesStartingWith(std::string const& folder, std::string const& prefix)
{
    std::vector<std::string> found;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
    {
        std::string const name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            found.push_back(entry.path().string());
    }
    return found;
}
}  // namespace SaveFolderGuardTestLocal
}  // namespace

class SaveFolderGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        Guard().SetFolder(m_folder.Path());
        Guard().SetClock([this] { return m_now; });
    }
    void TearDown() override
    {
        Guard().SetClock(nullptr);
        Guard().SetFolder("");
    }

    static SaveFolderGuard& Guard() { return SaveFolderGuard::GetInstance(); }
    std::string Save() const { return m_folder / "save.xml"; }

    SaveFolderGuard::LOAD_RESULT Load(std::string& bytes, std::string& printed)
    {
        ::testing::internal::CaptureStderr();
        SaveFolderGuard::LOAD_RESULT const result = Guard().Load(Save(), SaveFolderGuardTestLocal::IsReadable, bytes);
        printed = ::testing::internal::GetCapturedStderr();
        return result;
    }

    VantleTestSupport::TemporaryFolder m_folder{"save-guard"};
    double m_now = 1000.0;
};

TEST_F(SaveFolderGuardTest, ADamagedFileIsKeptAsideSaidInOneLineAndItsBackupTakesItsPlace)
{
    using namespace SaveFolderGuardTestLocal;
    struct Case
    {
        char const* m_name;
        std::string m_bytes;
    };
    Case const cases[] = {{"truncated", std::string(kGood).substr(0, 9)},
                          {"garbled", "<save money=\"26a0\"/>"},
                          {"empty", ""},
                          {"binary", std::string("\0\xff\x01<save", 8)}};
    for (Case const& damage : cases)
    {
        SCOPED_TRACE(damage.m_name);
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        WriteFile(Save(), damage.m_bytes);
        WriteFile(Save() + ".bak", kGood);

        std::string bytes;
        std::string printed;
        EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_BACKUP, Load(bytes, printed));
        EXPECT_EQ(kGood, bytes);
        std::vector<std::string> const damaged = FilesStartingWith(m_folder.Path(), "save.xml.damaged-");
        ASSERT_EQ(1u, damaged.size());
        EXPECT_EQ(damage.m_bytes, ReadFile(damaged[0]));
        // The next start reads the backup's content from the file itself.
        EXPECT_EQ(kGood, ReadFile(Save()));
        EXPECT_EQ(kGood, ReadFile(Save() + ".bak"));
        EXPECT_TRUE(FilesStartingWith(m_folder.Path(), "save.xml.baktmp").empty());
        // One line, naming the file, the damaged copy and the backup.
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
        EXPECT_NE(std::string::npos, printed.find(Save() + " could not be read")) << printed;
        EXPECT_NE(std::string::npos, printed.find(damaged[0])) << printed;
        EXPECT_NE(std::string::npos, printed.find("backup " + Save() + ".bak is used")) << printed;
    }
}

TEST_F(SaveFolderGuardTest, WithoutAUsableBackupTheDamagedFilesAreKeptAndTheReaderStartsAfresh)
{
    using namespace SaveFolderGuardTestLocal;
    for (bool const damagedBackup : {false, true})
    {
        SCOPED_TRACE(damagedBackup ? "damaged backup" : "no backup");
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        WriteFile(Save(), "<save money=\"26a0\"/>");
        if (damagedBackup)
            WriteFile(Save() + ".bak", "<save mon");
        std::string bytes = "left over";
        std::string printed;
        EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_DAMAGED, Load(bytes, printed));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(std::filesystem::exists(Save()));
        EXPECT_EQ(1u, FilesStartingWith(m_folder.Path(), "save.xml.damaged-").size());
        EXPECT_EQ(damagedBackup ? 1u : 0u, FilesStartingWith(m_folder.Path(), "save.xml.bak.damaged-").size());
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
        EXPECT_NE(std::string::npos, printed.find("no usable backup")) << printed;
    }
}

TEST_F(SaveFolderGuardTest, AMissingFileIsNoDamage)
{
    std::string bytes;
    std::string printed;
    EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_MISSING, Load(bytes, printed));
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(SaveFolderGuardTest, EveryReplacementKeepsThePreviousGoodFileAsTheBackup)
{
    using namespace SaveFolderGuardTestLocal;
    ASSERT_TRUE(Write(Save(), kGood));
    EXPECT_FALSE(std::filesystem::exists(Save() + ".bak"));
    ASSERT_TRUE(Write(Save(), kNewer));
    EXPECT_EQ(kGood, ReadFile(Save() + ".bak"));
    EXPECT_EQ(kNewer, ReadFile(Save()));

    // A good file read at start is backed up at the first replacement.
    Guard().SetFolder(m_folder.Path());
    std::string bytes;
    std::string printed;
    ASSERT_EQ(SaveFolderGuard::LOAD_RESULT_READ, Load(bytes, printed));
    ASSERT_TRUE(Write(Save(), kGood));
    EXPECT_EQ(kNewer, ReadFile(Save() + ".bak"));
    EXPECT_TRUE(FilesStartingWith(m_folder.Path(), "save.xml.baktmp").empty());
}

TEST_F(SaveFolderGuardTest, AFileNeverReadNorWrittenHereNeverReplacesTheBackup)
{
    using namespace SaveFolderGuardTestLocal;
    // It may be damaged: the good backup must not be lost for it.
    WriteFile(Save(), "<save money=\"26a0\"/>");
    WriteFile(Save() + ".bak", kGood);
    ASSERT_TRUE(Write(Save(), kNewer));
    EXPECT_EQ(kGood, ReadFile(Save() + ".bak"));
}

TEST_F(SaveFolderGuardTest, FilesOutsideTheFolderGetNoBackup)
{
    using namespace SaveFolderGuardTestLocal;
    VantleTestSupport::TemporaryFolder elsewhere("save-guard-other");
    std::string const target = elsewhere / "shot.png";
    ASSERT_TRUE(Write(target, kGood));
    ASSERT_TRUE(Write(target, kNewer));
    EXPECT_FALSE(std::filesystem::exists(target + ".bak"));
    EXPECT_FALSE(Guard().Covers(target));
    EXPECT_TRUE(Guard().Covers(m_folder / "keychain/item"));
    EXPECT_TRUE(Guard().Covers(m_folder.Path() + "/./save.xml"));
}

TEST_F(SaveFolderGuardTest, AFailedWriteIsSaidAtMostOnceAMinuteAndTheFileStaysAsItWas)
{
    using namespace SaveFolderGuardTestLocal;
    ASSERT_TRUE(Write(Save(), kGood));
    // A folder where the temporary file must go stops even root from writing.
    std::filesystem::create_directory(AtomicFile::TemporaryPath(Save()));
    struct Step
    {
        double m_seconds;
        bool m_said;
    };
    Step const steps[] = {{0.0, true}, {1.0, false}, {59.0, false}, {61.0, true}, {62.0, false}};
    for (Step const& step : steps)
    {
        SCOPED_TRACE(step.m_seconds);
        m_now = 1000.0 + step.m_seconds;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Write(Save(), kNewer));
        std::string const printed = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Guard().IsWriteFailing());
        EXPECT_EQ(kGood, ReadFile(Save()));
        if (!step.m_said)
        {
            EXPECT_TRUE(printed.empty()) << printed;
            continue;
        }
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
        EXPECT_NE(std::string::npos, printed.find("cannot save into " + m_folder.Path() + " (")) << printed;
        EXPECT_NE(std::string::npos, printed.find("Is a directory")) << printed;
    }
    std::filesystem::remove(AtomicFile::TemporaryPath(Save()));
    ASSERT_TRUE(Write(Save(), kNewer));
    EXPECT_FALSE(Guard().IsWriteFailing());
}
