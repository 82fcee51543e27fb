/*
 * Checks the reader of property list manifests, first on text in memory and then on files. Tables
 * pair an input with the answer or failure reason it must give, and a fresh manifest is used for
 * each table row. String lookups answer with an empty string when there is no usable value, so a
 * separate query tells an empty entry from a missing one. Failures must return false and fill the
 * error text.
 */
#include "platform/linux/device/InfoPlist.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace InfoPlistTestLocal
{
/// A top-level dictionary body, the string the manifest answers for key "K" and whether it
/// holds a string there at all.
struct DictionaryCase
{
    const char* m_body;
    const char* m_value;
    // Needed because m_value is empty both for an empty string element and for no string at all.
    bool m_present;
};

// Entities are decoded once, so &amp;amp; becomes &amp; and not a bare ampersand. The value must
// be the element right after its key: with an integer there, the string behind it is not taken. An
// empty string element counts as present.
const DictionaryCase kDictionaries[] = {
    {"<key>K</key><string>v</string>", "v", true},
    {"<key>K</key>\n\t <string>a &lt;b&gt; &quot;c&apos; &amp;amp;</string>", "a <b> \"c' &amp;", true},
    {"<key>K</key><string></string>", "", true},
    {"<key>K</key><integer>3</integer><string>no</string>", "", false},
    {"<key>K</key><string>cut short", "", false},
    {"<key>Other</key><string>v</string>", "", false},
    {"<key>K</key>", "", false},
    {"", "", false},
};

/// A manifest file that cannot be used and the words its one-line reason must hold.
struct BadFileCase
{
    const char* m_what;
    /// Writes the file (or what stands in its place) at the path.
    void (*m_make)(const std::string& path);
    // Matched as a part of the error text, so the message may hold more, such as the path.
    const char* m_reason;
};

// Leaves the path empty, so loading meets a file that does not exist.
void MakeNothing(const std::string&)
{
}

void MakeFolder(const std::string& path)
{
    std::filesystem::create_directories(path);
}

void MakeEmptyFile(const std::string& path)
{
    VantleTestSupport::WriteFile(path, "");
}

void MakeRandomBytes(const std::string& path)
{
    // The length is passed because the data contains a zero byte, at which a plain C string would
    // end. The literal has 11 bytes up to \xff and 9 after it, 20 in all.
    VantleTestSupport::WriteFile(path, std::string("\x89PNG\r\n\x1a\n\0\x07\xff garbage\n", 20));
}

void MakeTruncatedXml(const std::string& path)
{
    VantleTestSupport::WriteFile(path, "<plist><dict><key>CFBundleVersion</key>");
}

void MakeOtherXml(const std::string& path)
{
    // Well-formed XML, so the rejection has to come from the root element.
    VantleTestSupport::WriteFile(path, "<html><dict/></html>");
}

void MakeListBeforeZeroByte(const std::string& path)
{
    // The list takes 22 bytes, the zero byte 1 and the tail 4, hence 27. The part before the zero
    // byte is a valid list by itself, so a reader that stopped there would wrongly accept the
    // file.
    VantleTestSupport::WriteFile(path, std::string("<plist><dict/></plist>\0junk", 27));
}

const BadFileCase kBadFiles[] = {
    {"missing", &MakeNothing, "missing"},
    {"a folder", &MakeFolder, "a folder, not a file"},
    {"empty", &MakeEmptyFile, "empty"},
    {"random bytes", &MakeRandomBytes, "not XML"},
    {"cut-short XML", &MakeTruncatedXml, "not XML"},
    {"a property list followed by a zero byte", &MakeListBeforeZeroByte, "not XML"},
    {"XML of another kind", &MakeOtherXml, "not a property list"},
};
} // namespace InfoPlistTestLocal

TEST(InfoPlistTest, StringEntriesOfTheDictionaryAreRead)
{
    Vantle::InfoPlist manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                               "<key>CFBundleVersion</key><string>1.2.3</string>"
                               "<key>UIRequiresFullScreen</key><true/>"
                               "<key>UILaunchImageFile</key><string>Launch &amp; Go.png</string>"
                               "<key>CFBundleShortVersionString</key><integer>4</integer>"
                               "</dict></plist>",
                               error))
        << error;
    EXPECT_EQ("1.2.3", manifest.GetString("CFBundleVersion"));
    EXPECT_EQ("Launch & Go.png", manifest.GetString("UILaunchImageFile"));
    // An integer, a boolean and a missing key all read as an empty string; numbers are not turned
    // into text.
    EXPECT_EQ("", manifest.GetString("CFBundleShortVersionString"));
    EXPECT_EQ("", manifest.GetString("UIRequiresFullScreen"));
    EXPECT_EQ("", manifest.GetString("Missing"));
}

TEST(InfoPlistTest, StringValueFollowsItsKeyOrIsEmpty)
{
    for (const InfoPlistTestLocal::DictionaryCase& dictionary : InfoPlistTestLocal::kDictionaries)
    {
        Vantle::InfoPlist manifest;
        std::string error;
        // The result is not checked because the cut-short body makes the whole text malformed;
        // lookups must still answer empty after such a failure.
        manifest.Parse(std::string("<plist version=\"1.0\"><dict>") + dictionary.m_body + "</dict></plist>", error);
        EXPECT_EQ(dictionary.m_value, manifest.GetString("K")) << dictionary.m_body;
        EXPECT_EQ(dictionary.m_present, manifest.HasString("K")) << dictionary.m_body;
    }
}

TEST(InfoPlistTest, TextThatIsNoPropertyListIsRejected)
{
    // In order: no text, elements left open, a root of another kind, and a property list without a
    // dictionary.
    const char* const kBad[] = {"", "<plist><dict><key>a</key>", "<html><dict/></html>", "<plist></plist>"};
    for (const char* text : kBad)
    {
        Vantle::InfoPlist manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(InfoPlistTest, RejectedTextLeavesNoEntriesOfAnEarlierRead)
{
    Vantle::InfoPlist manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("<plist><dict><key>K</key><string>v</string></dict></plist>", error)) << error;
    // The same object is used again and the text holds the same entry but is cut short, so neither
    // the old value nor a half-read new one may remain.
    EXPECT_FALSE(manifest.Parse("<plist><dict><key>K</key><string>v</string>", error));
    EXPECT_EQ("", manifest.GetString("K"));
}

TEST(InfoPlistTest, MissingFileIsReportedWithItsPath)
{
    Vantle::InfoPlist manifest;
    std::string error;
    EXPECT_FALSE(manifest.Load("/nonexistent/Info.plist", error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/Info.plist"));
}

TEST(InfoPlistTest, UnusableFileIsReportedInOneLineNamingFileAndReason)
{
    for (const InfoPlistTestLocal::BadFileCase& bad : InfoPlistTestLocal::kBadFiles)
    {
        // A new folder for each case keeps one case's file or directory from standing in the way
        // of the next.
        VantleTestSupport::TemporaryFolder folder;
        const std::string path = folder / "Info.plist";
        bad.m_make(path);
        Vantle::InfoPlist manifest;
        std::string error;
        EXPECT_FALSE(manifest.Load(path, error)) << bad.m_what;
        EXPECT_NE(std::string::npos, error.find(path)) << bad.m_what << ": " << error;
        EXPECT_NE(std::string::npos, error.find(bad.m_reason)) << bad.m_what << ": " << error;
        // The reason must fit on one line, so a parser message containing line breaks may not be
        // passed on as it is.
        EXPECT_EQ(std::string::npos, error.find('\n')) << bad.m_what << ": " << error;
    }
}

TEST(InfoPlistTest, FileIsReadWhole)
{
    VantleTestSupport::TemporaryFolder folder;
    const std::string path = folder / "Info.plist";
    // Longer than one read, so the value lies past the first chunk.
    const std::string padding(10000, ' ');
    VantleTestSupport::WriteFile(path, "<plist><dict>" + padding + "<key>CFBundleVersion</key><string>7.1</string>"
                                              "</dict></plist>");
    Vantle::InfoPlist manifest;
    std::string error;
    ASSERT_TRUE(manifest.Load(path, error)) << error;
    EXPECT_EQ("7.1", manifest.GetString("CFBundleVersion"));
}
