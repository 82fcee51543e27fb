/*
 * Feeds property lists to the parser as text, and a path to the loader, and checks the string
 * lookup as well as the error text that comes with a refusal.
 */
#include "platform/linux/shell/InfoPlist.h"

#include <gtest/gtest.h>

TEST(InfoPlistTest, StringEntriesOfTheDictionaryAreRead)
{
    Vantle::InfoPlist manifest;
    std::string error;
    // Entries of other types must not make the parse fail, and the escaped ampersand has to come
    // back as a plain one.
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
    // A value of another type reads as empty, just like a missing key, so callers cannot tell the
    // two apart.
    EXPECT_EQ("", manifest.GetString("CFBundleShortVersionString"));
    EXPECT_EQ("", manifest.GetString("UIRequiresFullScreen"));
    EXPECT_EQ("", manifest.GetString("Missing"));
}

TEST(InfoPlistTest, TextThatIsNoPropertyListIsRejected)
{
    // Empty text, a document cut off, a wrong root element and a root without a dictionary.
    const char* const kBad[] = {"", "<plist><dict><key>a</key>", "<html><dict/></html>", "<plist></plist>"};
    for (const char* text : kBad)
    {
        Vantle::InfoPlist manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(InfoPlistTest, MissingFileIsReportedWithItsPath)
{
    Vantle::InfoPlist manifest;
    std::string error;
    EXPECT_FALSE(manifest.Load("/nonexistent/Info.plist", error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/Info.plist"));
}
