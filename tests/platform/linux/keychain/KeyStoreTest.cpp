/*
 * Runs the key store against real files in a temporary folder. SetUp points the static KeyStore at
 * that folder, SetValue writes items into the keychain's own subfolder, and the tests then read
 * them back, inspect the files or damage them by hand. Calling Initialise again stands for a
 * restart or switches to another folder or team. A few tests go to the Keychain underneath, to
 * count its queries or to use an access group the store would not.
 */
#include "core/device/KeyStore.h"
#include "platform/linux/keychain/Keychain.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace KeyStoreTestLocal
{

using Vantle::Keychain;
using Vantle::KeyStore;

class KeyStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops before the store is set up if there is no folder to give it.
        ASSERT_FALSE(m_saveFolder.Path().empty());
        KeyStore::Initialise(m_saveFolder.Path().c_str());
    }

    void TearDown() override
    {
        // KeyStore's settings are static and outlive the fixture, so they are moved off this
        // test's folder before that member is destroyed.
        KeyStore::Initialise("");
    }

    std::filesystem::path KeychainFolder() const { return m_saveFolder / Keychain::kFolderName; }

    std::vector<std::filesystem::path> ItemFiles() const
    {
        std::vector<std::filesystem::path> files;
        // This iterator throws if the folder does not exist, so a value has to be stored before
        // the files are listed.
        for (auto const& entry : std::filesystem::directory_iterator(KeychainFolder()))
        {
            files.push_back(entry.path());
        }
        return files;
    }

    // The file of the item whose key is given (keys are stored in the clear).
    std::filesystem::path ItemFileOf(std::string const& key) const
    {
        for (auto const& path : ItemFiles())
        {
            // A plain search through the bytes: it would also match an item that merely mentions
            // the key in its value, and the listing order is unspecified. Tests using it store one
            // item.
            if (VantleTestSupport::ReadFile(path).find(key) != std::string::npos)
            {
                return path;
            }
        }
        // An empty path stands for no match.
        return {};
    }

    VantleTestSupport::TemporaryFolder m_saveFolder{"vantle-keystore"};
};

TEST_F(KeyStoreTest, SettingAKeyTwiceKeepsOneItemWithTheSecondValue)
{
    ASSERT_TRUE(KeyStore::SetValue("DeviceID", "first"));
    // Compared with the count after the second write, so the test does not depend on how many
    // files one item takes.
    size_t const filesAfterFirst = ItemFiles().size();
    ASSERT_TRUE(KeyStore::SetValue("DeviceID", "second"));

    std::string value;
    EXPECT_TRUE(KeyStore::GetValue("DeviceID", value));
    EXPECT_EQ(value, "second");
    EXPECT_EQ(ItemFiles().size(), filesAfterFirst);
    for (auto const& path : ItemFiles())
    {
        // Looks at the last three characters of the name, so that no temporary file is left behind
        // by the replacement. Names must have at least three characters, or the subtraction would
        // wrap round and substr would throw.
        EXPECT_NE(path.filename().string().substr(path.filename().string().size() - 3), "tmp") << path;
    }
}

TEST_F(KeyStoreTest, MissingKeyAnswersFalseAndLeavesOutAlone)
{
    std::string value = "untouched";
    EXPECT_FALSE(KeyStore::GetValue("configOverride", value));
    EXPECT_EQ(value, "untouched");
}

TEST_F(KeyStoreTest, EmptyValueIsStoredButReadsAsFalseWithEmptyOut)
{
    EXPECT_TRUE(KeyStore::SetValue("configOverride", ""));
    // False alone cannot tell an empty value from a missing key. The prefilled text can: a stored
    // empty value clears it, a missing key leaves it as it was.
    std::string value = "previous";
    EXPECT_FALSE(KeyStore::GetValue("configOverride", value));
    EXPECT_EQ(value, "");
}

TEST_F(KeyStoreTest, NullArgumentsAreRefused)
{
    std::string value = "untouched";
    EXPECT_FALSE(KeyStore::SetValue(nullptr, "x"));
    EXPECT_FALSE(KeyStore::SetValue("k", nullptr));
    EXPECT_FALSE(KeyStore::GetValue(nullptr, value));
    EXPECT_EQ(value, "untouched");
}

TEST_F(KeyStoreTest, ValuesOfManyKeysSurviveARestartUnchanged)
{
    struct Case
    {
        char const* m_key;
        std::string m_value;
    };
    // The values cover plain digits, quotes with a two-byte character, and a length of 4096. The
    // "\\n" in the second is a backslash followed by an n, not a line break, and must come back as
    // those two characters.
    const Case kCases[] = {
        {"DeviceID", "0123456789abcdef0123456789abcdef01234567"},
        {"Credentials", "{\"user\":\"p\xC3\xA9ter\",\"token\":\"t\\n0\"}"},
        {"timestamp_qmplus", "1712345678"},
        {"a key with spaces", std::string(4096, 'x')},
    };
    for (Case const& c : kCases)
    {
        ASSERT_TRUE(KeyStore::SetValue(c.m_key, c.m_value.c_str())) << c.m_key;
    }
    // Setting up again on the same folder plays the restart, so the values have to come from the
    // files.
    KeyStore::Initialise(m_saveFolder.Path().c_str());
    for (Case const& c : kCases)
    {
        std::string value;
        EXPECT_TRUE(KeyStore::GetValue(c.m_key, value)) << c.m_key;
        EXPECT_EQ(value, c.m_value) << c.m_key;
    }
}

TEST_F(KeyStoreTest, KeysThatLookLikePathsStayInsideThePrivateFolder)
{
    // Neither key may be used as a file name directly: the first climbs out of the folder, and
    // joining an absolute path in std::filesystem discards the folder in front of it.
    ASSERT_TRUE(KeyStore::SetValue("../../escape", "v1"));
    ASSERT_TRUE(KeyStore::SetValue("/etc/passwd", "v2"));
    std::vector<std::string> top;
    for (auto const& entry : std::filesystem::directory_iterator(m_saveFolder.Path()))
    {
        top.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(top, std::vector<std::string>{Keychain::kFolderName});
    std::string value;
    // The key itself is kept unchanged, so the same odd spelling still finds its value.
    EXPECT_TRUE(KeyStore::GetValue("../../escape", value));
    EXPECT_EQ(value, "v1");
}

TEST_F(KeyStoreTest, FolderAndItemsArePrivateWhateverTheUmask)
{
    // With a mask of 0 the system withholds no permission bits, so the modes checked below must be
    // asked for by the store. The mask belongs to the whole process, so it is restored before the
    // first assertion that could leave the test early.
    mode_t const previous = umask(0);
    bool const stored = KeyStore::SetValue("DeviceID", "secret");
    umask(previous);
    ASSERT_TRUE(stored);

    struct stat info;
    ASSERT_EQ(stat(KeychainFolder().c_str(), &info), 0);
    // The mask strips the file type bits from st_mode, leaving the permissions: full access for
    // the owner and none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (auto const& path : ItemFiles())
    {
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

TEST_F(KeyStoreTest, WidenedFolderIsMadePrivateAgainOnWrite)
{
    ASSERT_TRUE(KeyStore::SetValue("a", "1"));
    // Opens the folder to other users between two writes of the same key. The second write has to
    // tighten an existing folder, not just create a new one with the right mode.
    ASSERT_EQ(chmod(KeychainFolder().c_str(), 0755), 0);
    ASSERT_TRUE(KeyStore::SetValue("a", "2"));
    struct stat info;
    ASSERT_EQ(stat(KeychainFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(KeyStoreTest, UnusableSaveFolderFailsWithoutCrashing)
{
    // A file where the folder should be cannot hold the store, even for root.
    std::filesystem::path const blocker = m_saveFolder / "not-a-folder";
    VantleTestSupport::WriteFile(blocker, "x");
    KeyStore::Initialise(blocker.c_str());

    EXPECT_FALSE(KeyStore::SetValue("DeviceID", "value"));
    std::string value = "untouched";
    EXPECT_FALSE(KeyStore::GetValue("DeviceID", value));
    // A store that cannot be opened reads like a missing key: false, with the output untouched.
    EXPECT_EQ(value, "untouched");
}

TEST_F(KeyStoreTest, DamagedItemFileReadsAsMissingAndIsReplacedBySet)
{
    struct Case
    {
        char const* m_name;
        std::string (*m_damage)(std::string const&);
    };
    // Each function receives the bytes of a good file and returns the damaged ones. "Huge length"
    // keeps bytes 0 to 4, replaces 5 to 8 and resumes at 9, so the file keeps its size while the
    // number there is enormous in either byte order. "Trailing byte" shows that extra data is
    // refused as well as missing data.
    const Case kCases[] = {
        {"empty", [](std::string const&) { return std::string(); }},
        {"truncated", [](std::string const& b) { return b.substr(0, b.size() - 3); }},
        {"bad magic", [](std::string const& b) { return "XXXX" + b.substr(4); }},
        {"trailing byte", [](std::string const& b) { return b + "!"; }},
        {"huge length", [](std::string const& b) { return b.substr(0, 5) + std::string("\xFF\xFF\xFF\x7F", 4) + b.substr(9); }},
        {"text", [](std::string const&) { return std::string("hello world"); }},
    };
    for (Case const& c : kCases)
    {
        // Writes a whole item at the start of each pass, so the damage is applied to good bytes
        // and not to what the last pass left.
        ASSERT_TRUE(KeyStore::SetValue("Credentials", "original"));
        std::filesystem::path const file = ItemFileOf("Credentials");
        ASSERT_FALSE(file.empty());
        VantleTestSupport::WriteFile(file, c.m_damage(VantleTestSupport::ReadFile(file)));

        std::string value = "untouched";
        EXPECT_FALSE(KeyStore::GetValue("Credentials", value)) << c.m_name;
        EXPECT_EQ(value, "untouched") << c.m_name;

        // A damaged file must not block its key: the next write replaces it and the value can be
        // read again.
        EXPECT_TRUE(KeyStore::SetValue("Credentials", "repaired")) << c.m_name;
        EXPECT_TRUE(KeyStore::GetValue("Credentials", value)) << c.m_name;
        EXPECT_EQ(value, "repaired") << c.m_name;
    }
}

TEST_F(KeyStoreTest, SeedIdentifierIsQueriedOnceAndComesFromTheAccessGroup)
{
    KeyStore::Initialise(m_saveFolder.Path().c_str(), "com.example.store", "ABCDE12345");
    u32 const before = Keychain::GetInstance().GetQueryCount();
    EXPECT_EQ(Vantle::GetBundleSeedID(), "ABCDE12345");
    u32 const afterFirst = Keychain::GetInstance().GetQueryCount();
    // Greater than, not exactly one more, because the first lookup may need several queries. What
    // counts is that the second lookup adds none.
    EXPECT_GT(afterFirst, before);
    EXPECT_EQ(Vantle::GetBundleSeedID(), "ABCDE12345");
    EXPECT_EQ(Keychain::GetInstance().GetQueryCount(), afterFirst);
}

TEST_F(KeyStoreTest, SeedIdentifierFallsBackToTheTeamWithoutCaching)
{
    std::filesystem::path const blocker = m_saveFolder / "not-a-folder";
    VantleTestSupport::WriteFile(blocker, "x");
    // The store sits on a plain file and cannot work, so the identifier has to come from the team
    // given here.
    KeyStore::Initialise(blocker.c_str(), "com.example.store", "TEAMID0001");

    EXPECT_EQ(Vantle::GetBundleSeedID(), "TEAMID0001");
    u32 const afterFirst = Keychain::GetInstance().GetQueryCount();
    EXPECT_EQ(Vantle::GetBundleSeedID(), "TEAMID0001");
    // The fallback is not remembered: the second call asks the keychain again, so a real answer
    // could still be picked up later.
    EXPECT_GT(Keychain::GetInstance().GetQueryCount(), afterFirst);
}

TEST_F(KeyStoreTest, ItemsOutsideTheEntitledGroupAreRefused)
{
    Vantle::KeychainItemAttributes attributes;
    attributes.m_service = Vantle::s_KeyStoreOverride;
    // Only the group is foreign; the service is the store's own. The refusal therefore has to come
    // from the group check, for adding and for looking up alike.
    attributes.m_accessGroup = "OTHERTEAM1.com.other";
    attributes.m_account = "k";
    attributes.m_generic = "k";
    EXPECT_EQ(Keychain::GetInstance().Add(attributes, "v"), Vantle::KEYCHAINSTATUS_MISSING_ENTITLEMENT);
    EXPECT_EQ(Keychain::GetInstance().CopyMatching(attributes, nullptr, nullptr),
              Vantle::KEYCHAINSTATUS_MISSING_ENTITLEMENT);
}

TEST_F(KeyStoreTest, ServiceNameIsTheStoreOverride)
{
    // Fixes the exact spelling of the name that the group test above uses as its service.
    EXPECT_EQ(Vantle::s_KeyStoreOverride, "Quillmark");
}

TEST_F(KeyStoreTest, SecretsNeverReachTheConsole)
{
    char const* const kSecret = "s3cr3t-t0ken-value";
    // Both streams are captured across a write, a good read, a read of a damaged item and its
    // replacement, so paths that report errors are covered too. Return values are ignored because
    // only the output matters.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    KeyStore::SetValue("Credentials", kSecret);
    std::string value;
    KeyStore::GetValue("Credentials", value);
    VantleTestSupport::WriteFile(ItemFileOf("Credentials"), "broken");
    KeyStore::GetValue("Credentials", value);
    KeyStore::SetValue("Credentials", kSecret);
    // Capturing ends before the checks, so their failure messages reach the console.
    std::string const out = testing::internal::GetCapturedStdout();
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find(kSecret), std::string::npos);
    EXPECT_EQ(err.find(kSecret), std::string::npos);
}

} // namespace KeyStoreTestLocal
