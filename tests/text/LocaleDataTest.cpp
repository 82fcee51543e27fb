/*
 * Checks the three process-wide locale tables (likely subtags, region codes, subtag registry)
 * against files that LocaleDataWriter builds in memory. A LocaleTables object at the start of a
 * test, or in its fixture, unloads all three tables, loads the requested ones and unloads them
 * again when it goes out of scope, so no test sees another's data. Tests of damaged, cyclic or
 * big-endian files begin with everything unloaded and pass their own bytes to the loaders. The
 * others query the small data set of LocaleJson(), where 419 reaches MX by way of 013.
 */
#include "text/LikelyLocaleSubtags.h"
#include "text/LocaleDataSource.h"
#include "text/SubTagRegistry.h"
#include "text/UN_M49LookupTable.h"
#include "tools/localetool/LocaleDataWriter.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace LocaleDataTestLocal
{
using Vantle::LocaleDataWriter;
using Vantle::Locale::LikelyLocaleSubtags;
using Vantle::Locale::UN_M49::LookupTable;
using Vantle::Locale::IETF::RFC5646::SubTagRegistry;

// The expected text joins language, script and region with "_" and shows a null subtag as "-". A
// null, empty or unknown input asks for a guess.
struct LikelyCase
{
    char const* name;
    char const* language;
    char const* script;
    char const* region;
    char const* expected;
};

void PrintTo(LikelyCase const& c, std::ostream* os)
{
    *os << c.name;
}

class LikelySubtagsTest : public ::testing::TestWithParam<LikelyCase>
{
protected:
    TextTestSupport::LocaleTables m_tables{true, false, false};
};

TEST_P(LikelySubtagsTest, FillsOnlyTheAbsentSubtags)
{
    // GuessLikelyValues writes through the pointers it is given, so it works on local copies and
    // leaves the const parameter as it was.
    LikelyCase const& c = GetParam();
    char const* language = c.language;
    char const* script = c.script;
    char const* region = c.region;
    LikelyLocaleSubtags::GetInstance().GuessLikelyValues(&language, &script, &region);
    // A subtag that could not be guessed stays null, and std::string must not be built from null.
    auto text = [](char const* s) { return std::string(s != nullptr ? s : "-"); };
    EXPECT_EQ(text(language) + "_" + text(script) + "_" + text(region), c.expected);
}

// A given language keeps its spelling: "EN" finds the entry for "en" but comes back as "EN". The
// script alone is looked up under "und_Cyrl", which also supplies the language "ru".
INSTANTIATE_TEST_SUITE_P(
    Keys, LikelySubtagsTest,
    // zh_TW gives Hant where zh alone gives Hans: the region key is tried first.
    ::testing::Values(LikelyCase{"LanguageAndRegion", "zh", nullptr, "TW", "zh_Hant_TW"},
                      LikelyCase{"LanguageAlone", "en", nullptr, nullptr, "en_Latn_US"},
                      LikelyCase{"ScriptAlone", nullptr, "Cyrl", nullptr, "ru_Cyrl_RU"},
                      LikelyCase{"Complete", "en", "Latn", "US", "en_Latn_US"},
                      LikelyCase{"UnknownScriptReplaced", "zh", "zzzz", "", "zh_Hans_CN"},
                      LikelyCase{"UnknownRegionReplaced", "fr", "", "ZZ", "fr_Latn_FR"},
                      LikelyCase{"KeysIgnoreCase", "EN", nullptr, nullptr, "EN_Latn_US"},
                      LikelyCase{"NothingFound", "xx", nullptr, nullptr, "xx_-_-"}),
    [](::testing::TestParamInfo<LikelyCase> const& info) { return std::string(info.param.name); });

TEST(LocaleDataTest, AnUnloadedLikelyTableGuessesNothing)
{
    // The guesses stay null although "en" has an entry in the source data, because the guard loads
    // no table.
    TextTestSupport::LocaleTables none{false, false, false};
    char const* language = "en";
    char const* script = nullptr;
    char const* region = nullptr;
    LikelyLocaleSubtags::GetInstance().GuessLikelyValues(&language, &script, &region);
    EXPECT_EQ(script, nullptr);
    EXPECT_EQ(region, nullptr);
}

TEST(LocaleDataTest, RegionCodes)
{
    TextTestSupport::LocaleTables tables{false, true, false};
    LookupTable const& table = LookupTable::GetInstance();
    struct Case
    {
        char const* text;
        u16 code;
    };
    // Two letters are looked up without regard to case and three digits are read as a decimal
    // number, so "013" gives 13. Mixed, too short, too long, unlisted and empty texts all give
    // 0xFFFF.
    for (Case const& c : {Case{"us", 840}, Case{"US", 840}, Case{"419", 419}, Case{"013", 13}, Case{"U1", 0xFFFF},
                          Case{"USA", 0xFFFF}, Case{"ZZ", 0xFFFF}, Case{"4190", 0xFFFF}, Case{"4a", 0xFFFF},
                          Case{"", 0xFFFF}})
    {
        EXPECT_EQ(table.ToRegionCode(c.text), c.code) << c.text;
    }
    // Containment counts over several levels and in both argument orders: 419 holds 013, which
    // holds MX, and 001 reaches US through 019 and 021.
    EXPECT_TRUE(table.RegionCodesMatch("419", "MX"));
    EXPECT_TRUE(table.RegionCodesMatch("MX", "419"));
    EXPECT_TRUE(table.RegionCodesMatch("001", "us"));
    // AR (under 005) and MX (under 013) share the ancestor 419, but neither contains the other.
    EXPECT_FALSE(table.RegionCodesMatch("AR", "MX"));
    EXPECT_FALSE(table.RegionCodesMatch("XX", "MX"));
    EXPECT_FALSE(table.RegionCodesMatch(nullptr, "MX"));
}

TEST(LocaleDataTest, WithoutATableOnlyEqualRegionsMatch)
{
    TextTestSupport::LocaleTables none{false, false, false};
    LookupTable const& table = LookupTable::GetInstance();
    // Equality ignores case and needs no table; containment does need one, so 419 no longer
    // matches MX below.
    EXPECT_TRUE(table.RegionCodesMatch("xx", "XX"));
    EXPECT_TRUE(table.RegionCodesMatch("419", "419"));
    EXPECT_FALSE(table.RegionCodesMatch("419", "MX"));
}

TEST(LocaleDataTest, ABigEndianRegionFileAnswersAsItsLittleEndianTwin)
{
    TextTestSupport::LocaleTables none{false, false, false};
    Vantle::LocaleDataSourceText const source = TextTestSupport::LocaleSource();
    std::vector<u8> little;
    std::vector<u8> big;
    std::string error;
    ASSERT_TRUE(LocaleDataWriter::BuildM49(source, false, little, error));
    ASSERT_TRUE(LocaleDataWriter::BuildM49(source, true, big, error));
    // If both files had the same bytes, the comparison at the end would prove nothing about byte
    // order.
    ASSERT_NE(little, big);
    LookupTable& table = LookupTable::GetInstance();
    std::vector<std::vector<bool>> answers;
    char const* regions[] = {"US", "MX", "419", "001", "AR", "GB", "150"};
    for (std::vector<u8> const* file : {&little, &big})
    {
        // The second load replaces the first table without an Unload between them.
        ASSERT_TRUE(table.LoadBlob(file->data(), u32(file->size())));
        std::vector<bool> row;
        for (char const* a : regions)
        {
            for (char const* b : regions)
            {
                row.push_back(table.RegionCodesMatch(a, b));
            }
            // Each of the seven regions adds seven match results and this flag, 56 answers per
            // file, so a name that resolves in one byte order only shows up too.
            row.push_back(table.ToRegionCode(a) == LookupTable::kNoRegion);
        }
        answers.push_back(row);
    }
    EXPECT_EQ(answers[0], answers[1]);
}

TEST(LocaleDataTest, CutAndMarkedFilesAreRefused)
{
    TextTestSupport::LocaleTables none{false, false, false};
    Vantle::LocaleDataSourceText const source = TextTestSupport::LocaleSource();
    std::vector<u8> likely;
    std::vector<u8> regions;
    std::vector<u8> registry;
    std::string error;
    ASSERT_TRUE(LocaleDataWriter::BuildLikelySubtags(source, likely, error));
    ASSERT_TRUE(LocaleDataWriter::BuildM49(source, false, regions, error));
    ASSERT_TRUE(LocaleDataWriter::BuildRegistry(source, registry, error));
    // The likely-subtags string area may be cut anywhere (a cut string reads short); its records may not.
    for (size_t length = 0; length < 6 + 4 * source.m_likelySubtags.size(); ++length)
    {
        // LocaleSource() has ten likely entries, so the bound is 6 + 4 * 10 = 46 and lengths 0 to
        // 45 must fail.
        EXPECT_FALSE(LikelyLocaleSubtags::GetInstance().LoadBlob(likely.data(), u32(length))) << length;
    }
    // Here the bound is the whole size: a region file short of even its last byte is refused.
    for (size_t length = 0; length < regions.size(); ++length)
    {
        EXPECT_FALSE(LookupTable::GetInstance().LoadBlob(regions.data(), u32(length))) << length;
    }
    for (size_t length = 0; length < registry.size(); ++length)
    {
        EXPECT_FALSE(SubTagRegistry::GetInstance().LoadInternal(registry.data(), u32(length))) << length;
    }
    // Each check below changes one byte in a fresh copy of full length, so the length cannot be
    // the cause of the refusal.
    std::vector<u8> wrong = likely;
    wrong[3] = 2;
    EXPECT_FALSE(LikelyLocaleSubtags::GetInstance().LoadBlob(wrong.data(), u32(wrong.size())));
    wrong = regions;
    wrong[4] = 2;
    EXPECT_FALSE(LookupTable::GetInstance().LoadBlob(wrong.data(), u32(wrong.size())));
    wrong = registry;
    wrong[0] = 5;
    EXPECT_FALSE(SubTagRegistry::GetInstance().LoadInternal(wrong.data(), u32(wrong.size())));
}

TEST(LocaleDataTest, CutLikelyStringsReadAsEmptyNeverPastTheEnd)
{
    TextTestSupport::LocaleTables none{false, false, false};
    Vantle::LocaleDataSourceText source;
    source.m_likelySubtags["en"] = "en_Latn_US";
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(LocaleDataWriter::BuildLikelySubtags(source, bytes, error));
    // Cut inside the value: the script and region fall off the end.
    bytes.resize(bytes.size() - 6);
    // The load succeeds because the cut lies in the string area and leaves the record whole.
    ASSERT_TRUE(LikelyLocaleSubtags::GetInstance().LoadBlob(bytes.data(), u32(bytes.size())));
    LikelyLocaleSubtags::Entry const* entry = LikelyLocaleSubtags::GetInstance().DoLookup("en");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->m_language, "en");
    // The lost region must read as an empty string, not as null.
    EXPECT_STREQ(entry->m_region, "");
}

TEST(LocaleDataTest, ACycleInTheRegionTableEnds)
{
    TextTestSupport::LocaleTables none{false, false, false};
    Vantle::LocaleDataSourceText source;
    source.m_regions["MX"] = 484;
    // 013 and 419 contain each other. From 13 the containers are 419, then 13 again or 001, so 150
    // is never met and the query below must end with false instead of circling.
    source.m_contains = {{"013", {"419"}}, {"419", {"013"}}, {"001", {"MX", "419"}}};
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(LocaleDataWriter::BuildM49(source, false, bytes, error));
    LookupTable& table = LookupTable::GetInstance();
    ASSERT_TRUE(table.LoadBlob(bytes.data(), u32(bytes.size())));
    EXPECT_FALSE(table.RegionAContainsB(150, 13));
    EXPECT_TRUE(table.RegionAContainsB(1, 484));
}

TEST(LocaleDataTest, RegistryRecordsAreFoundByTypeAndTag)
{
    TextTestSupport::LocaleTables tables{false, false, true};
    SubTagRegistry const& registry = SubTagRegistry::GetInstance();
    // Type names are matched without regard to case; the source spells this one "language".
    ASSERT_NE(registry.GetTypeGroup("LANGUAGE"), nullptr);
    EXPECT_EQ(registry.GetTypeGroup("nothing"), nullptr);
    EXPECT_STREQ(registry.SwapRedundant("I-KLINGON"), "tlh");
    char const* text = "en-US";
    // Without a replacement the caller's own pointer comes back. EXPECT_EQ compares addresses
    // here, not characters.
    EXPECT_EQ(registry.SwapRedundant(text), text);
}

TEST(LocaleDataTest, TheDataFilesAreNamedInTheLocaleFolder)
{
    EXPECT_EQ(Vantle::Locale::LocaleDataSource::GetDirectory(), "locale");
    EXPECT_STREQ(Vantle::Locale::LocaleDataSource::kLikelySubtagsFile, "\\likelySubtags.dat");
    // The file constants begin with a backslash, as above, while a full path is joined with a
    // forward slash.
    EXPECT_EQ(Vantle::Locale::LocaleDataSource::GetPath(Vantle::Locale::LocaleDataSource::kM49File),
              "locale/m49lookup.dat");
}
} // namespace LocaleDataTestLocal
} // namespace
