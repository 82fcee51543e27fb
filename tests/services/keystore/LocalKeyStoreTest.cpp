/*
 * Tests the file-backed key store: one file per key in the save folder, holding the text followed
 * by a zero byte. Values are written and read back through the store, while other tests place
 * damaged files directly and look at what GetValue() makes of them. Its result tells a stored
 * empty text from no value at all.
 */
#include "services/keystore/LocalKeyStore.h"

#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace
{
using Vantle::LocalKeyStore;

class LocalKeyStoreTest : public ServicesTestSupport::ServicesTest
{
protected:
    // Repeats the store's naming scheme, so "User" maps to LocalKeyStore.User.txt; a change to
    // that scheme has to be made here too.
    std::string FileOf(const char* key) const { return m_save / (std::string("LocalKeyStore.") + key + ".txt"); }
};

TEST_F(LocalKeyStoreTest, ValuesRoundTripThroughOnePrivateFileEach)
{
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = {{"User", "{\"id\":42}"}, {"Users", ""}, {"a.b c", "line\nbreak"}};
    for (const auto& testCase : cases)
    {
        ASSERT_TRUE(LocalKeyStore::SetValue(testCase.key, testCase.value)) << testCase.key;
        std::string value = "unchanged";
        EXPECT_TRUE(LocalKeyStore::GetValue(testCase.key, value)) << testCase.key;
        EXPECT_EQ(testCase.value, value) << testCase.key;
        // The zero byte is part of the file, so an empty value gives a file of one byte and not an
        // empty file.
        EXPECT_EQ(std::string(testCase.value) + '\0', VantleTestSupport::ReadFile(FileOf(testCase.key)));
        struct stat info = {};
        ASSERT_EQ(0, stat(FileOf(testCase.key).c_str(), &info));
        // Only the owner may read or write the file.
        EXPECT_EQ(0600u, info.st_mode & 0777u) << testCase.key;
    }
    // No temporary file may remain beside the finished one after a write.
    EXPECT_FALSE(VantleTestSupport::FileExists(FileOf("User") + "tmp"));
}

TEST_F(LocalKeyStoreTest, KeyNeverWrittenAnswersFalseAndLeavesTheValue)
{
    std::string value = "unchanged";
    EXPECT_FALSE(LocalKeyStore::GetValue("Never", value));
    EXPECT_EQ("unchanged", value);
}

TEST_F(LocalKeyStoreTest, DamagedFilesReadAsFarAsTheyGo)
{
    // No zero byte: the whole text. Bytes after the zero byte are not part of the value.
    VantleTestSupport::WriteFile(FileOf("Cut"), "abc");
    // The length is needed because the literal contains a zero byte: three letters, the zero and
    // four more letters make 8. Without it the string would end at "abc".
    VantleTestSupport::WriteFile(FileOf("Tail"), std::string("abc\0junk", 8));
    VantleTestSupport::WriteFile(FileOf("Empty"), "");
    std::string value = "unchanged";
    EXPECT_TRUE(LocalKeyStore::GetValue("Cut", value));
    EXPECT_EQ("abc", value);
    EXPECT_TRUE(LocalKeyStore::GetValue("Tail", value));
    EXPECT_EQ("abc", value);
    value = "unchanged";
    // A file without a single byte counts as no value, and the caller's text is left alone.
    EXPECT_FALSE(LocalKeyStore::GetValue("Empty", value));
    EXPECT_EQ("unchanged", value);
}

// Both kinds of slash are refused for reading and writing, so a key cannot lead out of the save
// folder. A null key or value is refused as well.
TEST_F(LocalKeyStoreTest, KeysWithFolderSeparatorsNeverBecomePaths)
{
    for (const char* key : {"../x", "a/b", "a\\b", "/abs"})
    {
        EXPECT_FALSE(LocalKeyStore::SetValue(key, "v")) << key;
        std::string value;
        EXPECT_FALSE(LocalKeyStore::GetValue(key, value)) << key;
    }
    EXPECT_FALSE(LocalKeyStore::SetValue(nullptr, "v"));
    EXPECT_FALSE(LocalKeyStore::SetValue("k", nullptr));
}

} // namespace
