/*
 * These tests fix how version texts are parsed and how versions are ordered. A table feeds each
 * text to TryParse, Parse and Deserialize, which must agree on the resulting numbers. A failed
 * parse still gives a defined version, made of the numbers completed before the error.
 */
#include "core/text/Version.h"
#include "core/text/VersionParser.h"

#include <gtest/gtest.h>

#include <string>

using Vantle::Version;

namespace VersionTestLocal
{
struct ParseCase
{
    char const* text;
    bool valid;
    // This is checked for invalid texts as well, where it holds the part parsed before the error.
    Version expected;
};
} // namespace VersionTestLocal

TEST(VersionParser, ParsesTheTable)
{
    // A number counts only once a valid end follows it, so 1.2a keeps the 1 and loses the 2. Empty
    // parts are skipped, which makes 1..2 the same as 1.2, and a fifth number is ignored. A build
    // number in brackets needs three numbers before it, so 1.4(7) fails with only the 1 stored.
    // Too large a number stops at 2147483647.
    VersionTestLocal::ParseCase const cases[] = {
        {"1.4.2", true, Version(1, 4, 2, 0)},
        {"1", true, Version(1, 0, 0, 0)},
        {"1..2", true, Version(1, 2, 0, 0)},
        {"1.4.2(117)", true, Version(1, 4, 2, 117)},
        {"1.4.2 (117) trailing text", true, Version(1, 4, 2, 117)},
        {"1.4(7)", false, Version(1, 0, 0, 0)},
        {"(7)", false, Version()},
        {"1.2.3.4.5", true, Version(1, 2, 3, 4)},
        {"1.2.3.4x", false, Version(1, 2, 3, 0)},
        {"1.2a", false, Version(1, 0, 0, 0)},
        {"1.4.2(117", false, Version(1, 4, 2, 0)},
        {"1.4.2(11a)", false, Version(1, 4, 2, 0)},
        {"1.2 .3", true, Version(1, 2, 3, 0)},
        {"1.2 3", false, Version(1, 0, 0, 0)},
        {" \t1.2\t", true, Version(1, 2, 0, 0)},
        {".5", true, Version(5, 0, 0, 0)},
        {"", true, Version()},
        {"v1", false, Version()},
        {"-1.0", false, Version()},
        {"1.99999999999999999999", true, Version(1, 2147483647, 0, 0)},
    };
    for (VersionTestLocal::ParseCase const& c : cases)
    {
        // The nines show that parsing overwrites all four numbers, also when it fails.
        Version version(9, 9, 9, 9);
        EXPECT_EQ(c.valid, Vantle::VersionParser::TryParse(c.text, version)) << c.text;
        EXPECT_EQ(0, Version::Compare(c.expected, version)) << c.text;
        Version parsed(9, 9, 9, 9);
        EXPECT_EQ(c.valid, Vantle::VersionParser::Parse(c.text, parsed)) << c.text;
        // Deserialize returns only the version, so its result for a bad text looks like any other
        // version.
        EXPECT_EQ(0, Version::Compare(c.expected, Vantle::Deserialize<Version>(c.text))) << c.text;
    }
}

TEST(VersionParser, NullAndOverlongTexts)
{
    Version version(1, 2, 3, 4);
    EXPECT_FALSE(Vantle::VersionParser::TryParse(nullptr, version));
    // A null text resets the version to zeros and does not leave the old value.
    EXPECT_EQ(0, Version::Compare(Version(), version));
    // Parsing stops at the 512th character.
    std::string const padded = "1.2" + std::string(600, ' ');
    // The limit falls inside the spaces, before the 2 is finished, so only the 1 is stored. A
    // short text with trailing blanks would be valid.
    EXPECT_FALSE(Vantle::VersionParser::TryParse(padded.c_str(), version));
    EXPECT_EQ(0, Version::Compare(Version(1, 0, 0, 0), version));
    // These 403 characters stay under the limit, and the 400 dots are empty parts that are
    // skipped.
    std::string const longButValid = std::string(400, '.') + "3.4";
    EXPECT_TRUE(Vantle::VersionParser::TryParse(longButValid.c_str(), version));
    EXPECT_EQ(0, Version::Compare(Version(3, 4, 0, 0), version));
}

TEST(Version, CompareIsLexicographicAndSigned)
{
    // The first number that differs decides, and it is compared as a number: 10 is above 9,
    // whatever follows.
    EXPECT_EQ(1, Version::Compare(Version(1, 10, 0, 0), Version(1, 9, 9, 9)));
    EXPECT_EQ(-1, Version::Compare(Version(-1, 0, 0, 0), Version(0, 0, 0, 0)));
    EXPECT_EQ(0, Version::Compare(Version(1, 2, 3, 4), Version(1, 2, 3, 4)));
    EXPECT_EQ(-1, Version::Compare(Version(1, 2, 3, 4), Version(1, 2, 3, 5)));
    EXPECT_TRUE(Version(1, 6, 9, 1) <= Version(1, 6, 9, 1));
    EXPECT_TRUE(Version(1, 6, 9, 0) <= Version(1, 6, 9, 1));
    EXPECT_FALSE(Version(2, 0, 0, 0) <= Version(1, 99, 99, 99));
    EXPECT_EQ(7, Version(7, 1, 0, 0).GetMajor());
    EXPECT_EQ(0, Version().GetMajor());
}
