/*
 * Checks how the save folder guard keeps a good copy of a save, notices damage by parser or
 * digest, and falls back to the backup. The guard is a singleton, so the fixture points it at a
 * temporary folder and a hand-driven clock, then resets both. Writes through AtomicFile bring in
 * the guard's backups and digests, whereas the fixture helper WriteFile changes a file behind its
 * back. Calling SetFolder again stands for a new start of the game, after which Load has to judge
 * the files from disk alone.
 */
#include "core/io/SaveFolderGuard.h"

#include "core/io/AtomicFile.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace Vantle;
using VantleTestSupport::ReadFile;
using VantleTestSupport::WriteFile;

namespace
{
namespace SaveFolderGuardTestLocal
{
// Both texts have the same length, so a mix-up shows only in the content.
const char kGood[] = "<save money=\"2600\"/>";
const char kNewer[] = "<save money=\"3100\"/>";

// Stands for a reader's parser: a whole element with a whole number.
bool IsReadable(std::string const& bytes)
{
    std::string::size_type const quote = bytes.find('"');
    // rfind from position 0 works as a starts-with test. The opening takes 13 bytes and the ending
    // 3, so requiring 16 keeps the two from sharing a quote and the subtractions from wrapping.
    if (bytes.rfind("<save money=\"", 0) != 0 || bytes.size() < 16 || bytes.compare(bytes.size() - 3, 3, "\"/>") != 0)
        return false;
    // Only the characters between the quotes are looked at: 26a0 fails at the letter, while 2100
    // passes although no test ever saved it.
    for (std::string::size_type i = quote + 1; i < bytes.size() - 3; ++i)
    {
        if (bytes[i] < '0' || bytes[i] > '9')
            return false;
    }
    return true;
}

// Takes the route on which the guard makes backups and digests, unlike WriteFile.
bool Write(std::string const& path, std::string const& bytes)
{
    return AtomicFile::Write(path, bytes.data(), bytes.size());
}

// Files in the folder whose names start with prefix.
std::vector<std::string> FilesStartingWith(std::string const& folder, std::string const& prefix)
{
    std::vector<std::string> found;
    // The iteration order is unspecified, so callers check the count before they use the first
    // element.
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
        // Gives each test its own folder, although the guard itself is shared by the whole
        // process.
        Guard().SetFolder(m_folder.Path());
        // The lambda reads m_now at each call, so a test moves the guard's time by assigning that
        // member.
        Guard().SetClock([this] { return m_now; });
    }
    void TearDown() override
    {
        // The clock lambda points into this fixture while the guard lives on, so it must be
        // dropped before the fixture is destroyed.
        Guard().SetClock(nullptr);
        Guard().SetFolder("");
    }

    static SaveFolderGuard& Guard() { return SaveFolderGuard::GetInstance(); }
    std::string Save() const { return m_folder / "save.xml"; }

    // Captures stderr around the load so that tests can count the printed lines. GoogleTest allows
    // one stderr capture at a time, so this must not be called while another is open.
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
    // The truncated case keeps the nine bytes up to mon. The binary case passes its length of 8,
    // because without it the leading zero byte would end the string and repeat the empty case.
    Case const cases[] = {{"truncated", std::string(kGood).substr(0, 9)},
                          {"garbled", "<save money=\"26a0\"/>"},
                          {"empty", ""},
                          {"binary", std::string("\0\xff\x01<save", 8)}};
    for (Case const& damage : cases)
    {
        SCOPED_TRACE(damage.m_name);
        // Empties the folder for each case, or damaged copies from the case before would be
        // counted as well.
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        // Written directly, so no digest exists and the reader's check alone finds the damage.
        WriteFile(Save(), damage.m_bytes);
        WriteFile(Save() + ".bak", kGood);

        std::string bytes;
        std::string printed;
        EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_BACKUP, Load(bytes, printed));
        EXPECT_EQ(kGood, bytes);
        std::vector<std::string> const damaged = FilesStartingWith(m_folder.Path(), "save.xml.damaged-");
        // Must stop the test on a wrong count, since the first element is used next.
        ASSERT_EQ(1u, damaged.size());
        EXPECT_EQ(damage.m_bytes, ReadFile(damaged[0]));
        // The next start reads the backup's content from the file itself.
        EXPECT_EQ(kGood, ReadFile(Save()));
        EXPECT_EQ(kGood, ReadFile(Save() + ".bak"));
        // The restore must not leave its temporary copy behind.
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
        // Filled beforehand to show that a failed load clears the caller's string.
        std::string bytes = "left over";
        std::string printed;
        EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_DAMAGED, Load(bytes, printed));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(std::filesystem::exists(Save()));
        // The prefix for the save does not match the backup's copy, whose name has .bak before the
        // damaged part, so the two are counted separately.
        EXPECT_EQ(1u, FilesStartingWith(m_folder.Path(), "save.xml.damaged-").size());
        EXPECT_EQ(damagedBackup ? 1u : 0u, FilesStartingWith(m_folder.Path(), "save.xml.bak.damaged-").size());
        // Still a single line, even when both files were damaged.
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
        EXPECT_NE(std::string::npos, printed.find("no usable backup")) << printed;
    }
}

TEST_F(SaveFolderGuardTest, AMissingFileIsNoDamage)
{
    std::string bytes;
    std::string printed;
    // With neither file nor backup there is nothing to report: Load prints no message and creates
    // no file.
    EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_MISSING, Load(bytes, printed));
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(SaveFolderGuardTest, EveryReplacementKeepsThePreviousGoodFileAsTheBackup)
{
    using namespace SaveFolderGuardTestLocal;
    ASSERT_TRUE(Write(Save(), kGood));
    // The first write replaces nothing, so there is no earlier content to keep.
    EXPECT_FALSE(std::filesystem::exists(Save() + ".bak"));
    ASSERT_TRUE(Write(Save(), kNewer));
    EXPECT_EQ(kGood, ReadFile(Save() + ".bak"));
    EXPECT_EQ(kNewer, ReadFile(Save()));

    // A good file read at start is backed up at the first replacement.
    Guard().SetFolder(m_folder.Path());
    std::string bytes;
    std::string printed;
    // After the new start the guard has not yet seen this file. Reading it successfully is what
    // allows the next write to keep it as the backup.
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
    // The save was neither loaded nor written through the guard, so its content is unproven. The
    // write goes ahead but leaves the older backup in place.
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
    // Files in subfolders are covered too, and a path spelled with a dot element still counts as
    // inside the folder.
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
    // Times count from the first failure. The message comes at 0, is held back at 1 and 59,
    // returns at 61 because more than a minute has passed, and is held back at 62 because the wait
    // now runs from 61.
    Step const steps[] = {{0.0, true}, {1.0, false}, {59.0, false}, {61.0, true}, {62.0, false}};
    for (Step const& step : steps)
    {
        SCOPED_TRACE(step.m_seconds);
        m_now = 1000.0 + step.m_seconds;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Write(Save(), kNewer));
        std::string const printed = ::testing::internal::GetCapturedStderr();
        // The failing state is set on silent failures as well; only the message is limited.
        EXPECT_TRUE(Guard().IsWriteFailing());
        EXPECT_EQ(kGood, ReadFile(Save()));
        if (!step.m_said)
        {
            EXPECT_TRUE(printed.empty()) << printed;
            continue;
        }
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
        EXPECT_NE(std::string::npos, printed.find("cannot save into " + m_folder.Path() + " (")) << printed;
        // The system's own reason is part of the message; here it comes from the folder that
        // occupies the temporary path.
        EXPECT_NE(std::string::npos, printed.find("Is a directory")) << printed;
    }
    // With the obstacle gone, one successful write is enough to end the failing state.
    std::filesystem::remove(AtomicFile::TemporaryPath(Save()));
    ASSERT_TRUE(Write(Save(), kNewer));
    EXPECT_FALSE(Guard().IsWriteFailing());
}

TEST_F(SaveFolderGuardTest, EachKindOfDamageFallsBackToTheBackupAndSaysWhereTheDamagedCopyIs)
{
    using namespace SaveFolderGuardTestLocal;
    // kDamaged still parses: only its digest tells it from the file the game wrote.
    std::string const kDamaged = "<save money=\"2100\"/>";
    // What is done to a file after the game has written it. The flipped text 2100 is one digit
    // away from both 2600 and 3100, so it stands for a single changed byte in the backup as well
    // as in the save.
    enum DAMAGE
    {
        DAMAGE_NONE,
        DAMAGE_FLIPPED_BYTE,
        DAMAGE_TRUNCATED,
        DAMAGE_MISSING,
    };
    // One row sets the damage to both files and the result, content and message part that Load
    // must then give.
    struct Case
    {
        char const* m_name;
        DAMAGE m_save;
        DAMAGE m_backup;
        SaveFolderGuard::LOAD_RESULT m_result;
        std::string m_loaded;
        char const* m_said;
    };
    Case const cases[] = {
        {"flipped byte that still parses", DAMAGE_FLIPPED_BYTE, DAMAGE_NONE, SaveFolderGuard::LOAD_RESULT_BACKUP, kGood,
         "could not be read (its content does not match its digest); the damaged copy is kept as "},
        {"truncated", DAMAGE_TRUNCATED, DAMAGE_NONE, SaveFolderGuard::LOAD_RESULT_BACKUP, kGood,
         "could not be read; the damaged copy is kept as "},
        {"missing beside a good backup", DAMAGE_MISSING, DAMAGE_NONE, SaveFolderGuard::LOAD_RESULT_BACKUP, kGood,
         "is missing; the backup "},
        {"both damaged", DAMAGE_FLIPPED_BYTE, DAMAGE_FLIPPED_BYTE, SaveFolderGuard::LOAD_RESULT_DAMAGED, "",
         "the backup could not be read either and is kept as "},
        {"missing beside a damaged backup", DAMAGE_MISSING, DAMAGE_TRUNCATED, SaveFolderGuard::LOAD_RESULT_DAMAGED, "",
         "is missing; the backup could not be read either"},
    };
    // Bypasses AtomicFile, so the digests written earlier stay as they were and no longer match.
    // DAMAGE_NONE leaves the file alone.
    auto const damage = [&](std::string const& path, DAMAGE how) {
        if (how == DAMAGE_FLIPPED_BYTE)
            WriteFile(path, kDamaged);
        else if (how == DAMAGE_TRUNCATED)
            WriteFile(path, std::string(kGood).substr(0, 9));
        else if (how == DAMAGE_MISSING)
            std::filesystem::remove(path);
    };
    for (Case const& test : cases)
    {
        SCOPED_TRACE(test.m_name);
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        // Forgets the round before; otherwise the guard would still hold what it knew of files
        // that are now deleted.
        Guard().SetFolder(m_folder.Path());
        // Written by the game twice: the first content is the backup, both with their digests.
        ASSERT_TRUE(Write(Save(), kGood));
        ASSERT_TRUE(Write(Save(), kNewer));
        ASSERT_EQ(kGood, ReadFile(Save() + ".bak"));
        // Read before the damage is done, to show later that the kept copy is the damaged one.
        std::string const original = ReadFile(Save());
        damage(Save(), test.m_save);
        damage(Save() + ".bak", test.m_backup);
        // The new start makes Load judge what is on disk instead of what this run wrote.
        Guard().SetFolder(m_folder.Path());

        std::string bytes = "left over";
        // Optional output of Load that tells a caller whether the file was missing and where its
        // damaged copy went.
        SaveFolderGuard::Fallback fallback;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(test.m_result, Guard().Load(Save(), IsReadable, bytes, &fallback));
        std::string const printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(test.m_loaded, bytes);
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
        EXPECT_NE(std::string::npos, printed.find(test.m_said)) << printed;
        EXPECT_EQ(test.m_save == DAMAGE_MISSING, fallback.m_wasMissing);
        std::vector<std::string> const kept = FilesStartingWith(m_folder.Path(), "save.xml.damaged-");
        // A missing file leaves nothing to set aside, so there is neither a copy nor a path to
        // one.
        if (test.m_save == DAMAGE_MISSING)
        {
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(fallback.m_keptAs.empty());
        }
        else
        {
            ASSERT_EQ(1u, kept.size());
            EXPECT_EQ(kept[0], fallback.m_keptAs);
            EXPECT_NE(original, ReadFile(kept[0]));
            EXPECT_NE(std::string::npos, printed.find(kept[0])) << printed;
        }
        if (test.m_result == SaveFolderGuard::LOAD_RESULT_BACKUP)
        {
            // The backup took the file's place, digest and all: the next start reads it silently.
            EXPECT_EQ(kGood, ReadFile(Save()));
            // Another start follows, so this load succeeds only if the restored file and its
            // digest on disk agree.
            Guard().SetFolder(m_folder.Path());
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_READ, Guard().Load(Save(), IsReadable, bytes));
            EXPECT_TRUE(::testing::internal::GetCapturedStderr().empty());
        }
        else
        {
            // Nothing damaged is left to be read, nor a digest to refuse the fresh file.
            EXPECT_FALSE(std::filesystem::exists(Save()));
            EXPECT_FALSE(std::filesystem::exists(Save() + ".bak"));
            EXPECT_FALSE(std::filesystem::exists(Save() + SaveFolderGuard::kDigestSuffix));
            // A fresh save must work at once: a digest left from the damaged file would make the
            // following load refuse it.
            ASSERT_TRUE(Write(Save(), kNewer));
            Guard().SetFolder(m_folder.Path());
            EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_READ, Guard().Load(Save(), IsReadable, bytes));
        }
    }
}

TEST_F(SaveFolderGuardTest, AFileWrittenBeforeDigestsExistedStillLoadsAndGetsOneWhenWritten)
{
    using namespace SaveFolderGuardTestLocal;
    // Written directly, so the save has no digest beside it. Such a file is judged by the reader
    // alone and loads without a message.
    WriteFile(Save(), kGood);
    std::string bytes;
    std::string printed;
    ASSERT_EQ(SaveFolderGuard::LOAD_RESULT_READ, Load(bytes, printed));
    EXPECT_EQ(kGood, bytes);
    EXPECT_TRUE(printed.empty()) << printed;
    ASSERT_TRUE(Write(Save(), kNewer));
    // Both the file and its backup now carry digests: damage to either is seen.
    EXPECT_TRUE(std::filesystem::exists(Save() + SaveFolderGuard::kDigestSuffix));
    EXPECT_TRUE(std::filesystem::exists(Save() + ".bak" + SaveFolderGuard::kDigestSuffix));
    // This still parses, so only the digest made by the last write can reveal the change.
    WriteFile(Save(), "<save money=\"9100\"/>");
    Guard().SetFolder(m_folder.Path());
    EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_BACKUP, Load(bytes, printed));
    EXPECT_EQ(kGood, bytes);
}

// A file that stands for another machine's records (the local account backend's) is edited by
// hand on purpose: it gets no digest, and an edit of it is no damage.
TEST_F(SaveFolderGuardTest, AFileExemptFromDigestsLoadsAsEditedByHand)
{
    using namespace SaveFolderGuardTestLocal;
    // The text given is the beginning of the exempt file's name.
    Guard().ExemptFromDigest("HandEdited_");
    std::string const records = m_folder / "HandEdited_records.json";
    ASSERT_TRUE(Write(records, kGood));
    EXPECT_FALSE(std::filesystem::exists(records + SaveFolderGuard::kDigestSuffix));
    // The same change to a file with a digest would count as damage.
    WriteFile(records, kNewer);
    Guard().SetFolder(m_folder.Path());
    std::string bytes;
    // Calls the guard directly because the fixture's Load is tied to save.xml.
    EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_READ, Guard().Load(records, IsReadable, bytes));
    EXPECT_EQ(kNewer, bytes);
    // The save beside it is still guarded by its digest.
    ASSERT_TRUE(Write(Save(), kGood));
    EXPECT_TRUE(std::filesystem::exists(Save() + SaveFolderGuard::kDigestSuffix));
}

TEST_F(SaveFolderGuardTest, AWriteStoppedBetweenTheDigestAndTheContentLeavesTheFileReadable)
{
    using namespace SaveFolderGuardTestLocal;
    ASSERT_TRUE(Write(Save(), kGood));
    // The digest of the next content is in place; the content's rename never happened.
    std::string const temporary = AtomicFile::TemporaryPath(Save());
    // Replays the first half of a write by hand: the temporary file holds the new content, and
    // PrepareReplace records its digest before the rename.
    WriteFile(temporary, kNewer);
    ASSERT_TRUE(Guard().PrepareReplace(temporary, Save()));
    std::filesystem::remove(temporary);
    Guard().SetFolder(m_folder.Path());
    std::string bytes;
    std::string printed;
    // The digest step already ran for 3100 while the file still holds 2600. The guard must accept
    // the old content as well, or a stop at this moment would turn a good save into a damaged one.
    EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_READ, Load(bytes, printed));
    EXPECT_EQ(kGood, bytes);
    EXPECT_TRUE(printed.empty()) << printed;
}

TEST_F(SaveFolderGuardTest, RandomBytesChangedAreAlwaysSeenEvenWhenTheReaderTakesThem)
{
    using namespace SaveFolderGuardTestLocal;
    // A game save's length of text, changed in one to four bytes at seeded random places.
    std::string content;
    for (int line = 0; line < 60; ++line)
        content += "    <item" + std::to_string(line) + " owned=\"" + std::to_string(line % 2) + "\" />\n";
    // The fixed seed and plain remainders give the same changes on each run; the results of the
    // standard distributions may differ between libraries.
    std::mt19937 random(20261216u);
    for (int save = 0; save < 10; ++save)
    {
        SCOPED_TRACE(save);
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        Guard().SetFolder(m_folder.Path());
        // This first write becomes the backup when the longer content replaces it, which is why
        // the load below must return it.
        ASSERT_TRUE(Write(Save(), kGood));
        ASSERT_TRUE(Write(Save(), content));
        std::string damaged = content;
        int const changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes; ++change)
        {
            size_t const at = random() % damaged.size();
            // The XOR value lies between 1 and 255 and never 0, so a change always alters the byte
            // it hits; 0 with 1, for example, becomes the character 1.
            damaged[at] = static_cast<char>(damaged[at] ^ static_cast<char>(1 + random() % 255));
        }
        WriteFile(Save(), damaged);
        Guard().SetFolder(m_folder.Path());
        std::string bytes;
        ::testing::internal::CaptureStderr();
        // This reader accepts anything, so the digest alone has to find the damage.
        EXPECT_EQ(SaveFolderGuard::LOAD_RESULT_BACKUP, Guard().Load(Save(), [](std::string const&) { return true; }, bytes));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(kGood, bytes);
    }
}
