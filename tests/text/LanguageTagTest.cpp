/*
 * Checks how LanguageTag splits a language tag into subtags, replaces old forms, and measures and
 * chooses between candidate tags. Two tables of named cases drive the parameterised tests for
 * parsing and for counting removals; the single tests cover extensions, registry replacements,
 * region matching and selection. Each test holds a LocaleTables object while it works with tags,
 * and its three flags choose the supporting data, so the same text can give different results from
 * one test to another.
 */
#include "text/LanguageTag.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace LanguageTagTestLocal
{
using Vantle::Locale::IETF::LanguageTag;

// Keeps the list's order, so a comparison with the result also checks sorting. An empty list gives
// an empty string, which the case tables use for no subtags.
std::string Join(std::vector<LanguageTag::Subtag> const& list)
{
    std::string joined;
    for (LanguageTag::Subtag const& subtag : list)
    {
        joined += (joined.empty() ? "" : ",") + std::string(subtag.m_text);
    }
    return joined;
}

struct ParseCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in its table and made
    // of letters and digits.
    char const* name;
    char const* text;
    // When false, the expected subtags after it are not compared, and the rows leave them empty.
    bool parses;
    char const* language;
    char const* extlang;
    char const* script;
    char const* region;
    char const* variants;
    char const* privateUse;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(ParseCase const& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageTagParseTest : public ::testing::TestWithParam<ParseCase>
{
protected:
    // A fixture member, so it is built before each case's body runs and destroyed after it. With
    // all flags off, the replacements expected below come without the registry.
    TextTestSupport::LocaleTables m_tables{false, false, false};
};

TEST_P(LanguageTagParseTest, ParsesTheGrammar)
{
    ParseCase const& c = GetParam();
    LanguageTag tag;
    ASSERT_EQ(tag.Parse(c.text), c.parses);
    // Checked before the early return because the text is kept as given even when parsing fails.
    EXPECT_EQ(tag.GetText(), c.text);
    if (!c.parses)
    {
        return;
    }
    EXPECT_STREQ(tag.m_language, c.language);
    EXPECT_STREQ(tag.m_extlang, c.extlang);
    EXPECT_STREQ(tag.m_script, c.script);
    EXPECT_STREQ(tag.m_region, c.region);
    EXPECT_EQ(Join(tag.m_variants), c.variants);
    EXPECT_EQ(Join(tag.m_privateUse), c.privateUse);
}

// Ordinary tags keep the case they were written in, as EN-gb does, while CEL-GAULISH is matched as
// a whole and yields lower-case parts. Whole tags can also change language: zh-min-nan becomes
// nan, and sgn-BE-FR becomes sfb with no region left. A variant that starts with a digit needs
// four characters, so 1996 parses and 199 fails. i-default is accepted but fills no part.
INSTANTIATE_TEST_SUITE_P(
    Tags, LanguageTagParseTest,
    ::testing::Values(ParseCase{"CaseKept", "EN-gb", true, "EN", "", "", "gb", "", ""},
                      ParseCase{"ScriptAndRegion", "zh-Hant-TW", true, "zh", "", "Hant", "TW", "", ""},
                      ParseCase{"NumericRegion", "es-419", true, "es", "", "", "419", "", ""},
                      ParseCase{"Extlang", "zh-yue-HK", true, "zh", "yue", "", "HK", "", ""},
                      ParseCase{"DigitVariant", "de-DE-1996", true, "de", "", "", "DE", "1996", ""},
                      ParseCase{"ShortDigitVariant", "de-DE-199", false, "", "", "", "", "", ""},
                      ParseCase{"VariantsSorted", "en-foobar-basiceng", true, "en", "", "", "", "basiceng,foobar", ""},
                      ParseCase{"PrivateUse", "sr-Latn-RS-x-app", true, "sr", "", "Latn", "RS", "", "app"},
                      ParseCase{"PrivateUseOnly", "x-whatever", true, "", "", "", "", "", "whatever"},
                      ParseCase{"PrivateUseEmpty", "en-x", false, "", "", "", "", "", ""},
                      ParseCase{"TrailingDash", "en-US-", false, "", "", "", "", "", ""},
                      ParseCase{"DoubleDash", "en--US", false, "", "", "", "", "", ""},
                      ParseCase{"NineLetters", "abcdefghi", false, "", "", "", "", "", ""},
                      ParseCase{"OneLetter", "e", false, "", "", "", "", "", ""},
                      ParseCase{"Empty", "", false, "", "", "", "", "", ""},
                      ParseCase{"BadCharacter", "xx-invalid!", false, "", "", "", "", "", ""},
                      ParseCase{"TwoExtlangs", "zh-yue-abc", false, "", "", "", "", "", ""},
                      ParseCase{"RepeatedSingleton", "en-a-bbb-a-ccc", false, "", "", "", "", "", ""},
                      ParseCase{"IrregularDefault", "i-default", true, "", "", "", "", "", ""},
                      ParseCase{"IrregularOed", "en-GB-oed", true, "en", "gb", "", "", "", ""},
                      ParseCase{"RegularMin", "zh-min", true, "zh", "min", "", "", "", ""},
                      ParseCase{"RegularMinNan", "zh-min-nan", true, "nan", "", "", "", "", ""},
                      ParseCase{"RegularGaulish", "CEL-GAULISH", true, "cel", "", "", "", "gaulish", ""},
                      ParseCase{"SignLanguage", "sgn-BE-FR", true, "sfb", "", "", "", "", ""}),
    [](::testing::TestParamInfo<ParseCase> const& info) { return std::string(info.param.name); });

TEST(LanguageTagTest, ExtensionsAreKeptBySingleton)
{
    TextTestSupport::LocaleTables tables{false, false, false};
    LanguageTag tag;
    ASSERT_TRUE(tag.Parse("en-A-bbb-x-priv"));
    ASSERT_EQ(tag.m_extensions.size(), 1u);
    // The tag was written with a capital A, so this shows that extension keys are folded to lower
    // case.
    ASSERT_EQ(tag.m_extensions.count('a'), 1u);
    EXPECT_EQ(Join(tag.m_extensions.at('a')), "bbb");
    EXPECT_EQ(Join(tag.m_privateUse), "priv");
    // 3 matches one language, one extension and one private-use subtag; the singletons a and x add
    // nothing.
    EXPECT_EQ(tag.GetSpecificityRanking(), 3u);
}

TEST(LanguageTagTest, GrandfatheredLinksFollowTheRegistry)
{
    {
        // Lives in an inner block so that it is gone before the registry tables are built below.
        TextTestSupport::LocaleTables none{false, false, false};
        LanguageTag klingon;
        ASSERT_TRUE(klingon.Parse("i-klingon"));
        EXPECT_STREQ(klingon.m_language, "tlh");
        ASSERT_NE(klingon.m_grandfathered, nullptr);
        EXPECT_STREQ(klingon.m_grandfathered->m_tag, "i-klingon");
        LanguageTag byDefault;
        ASSERT_TRUE(byDefault.Parse("i-default"));
        // Parsing succeeds without a link here, so a null m_grandfathered does not mean that the
        // tag was refused.
        EXPECT_EQ(byDefault.m_grandfathered, nullptr);
    }
    TextTestSupport::LocaleTables registry{false, false, true};
    LanguageTag klingon;
    ASSERT_TRUE(klingon.Parse("i-klingon"));
    EXPECT_STREQ(klingon.m_language, "tlh");
    // With the registry loaded the language is still replaced by tlh, but no link is left behind,
    // unlike in the block above.
    EXPECT_EQ(klingon.m_grandfathered, nullptr);
}

TEST(LanguageTagTest, TheRegistryBringsSubtagsToTheirPreferredValues)
{
    TextTestSupport::LocaleTables registry{false, false, true};
    struct Case
    {
        char const* text;
        char const* language;
        char const* extlang;
        char const* script;
        char const* region;
    };
    // iw is replaced by he, and Qaai and DD by Zinh and DE. In zh-nan-TW the extlang takes the
    // language's place and the region stays, whereas zh-yue keeps both parts, so an extlang is not
    // promoted in every case.
    for (Case const& c : {Case{"iw", "he", "", "", ""}, Case{"zh-nan-TW", "nan", "", "", "TW"},
                          Case{"en-Qaai-DD", "en", "", "Zinh", "DE"}, Case{"zh-yue", "zh", "yue", "", ""}})
    {
        LanguageTag tag;
        ASSERT_TRUE(tag.Parse(c.text)) << c.text;
        EXPECT_STREQ(tag.m_language, c.language) << c.text;
        EXPECT_STREQ(tag.m_extlang, c.extlang) << c.text;
        EXPECT_STREQ(tag.m_script, c.script) << c.text;
        EXPECT_STREQ(tag.m_region, c.region) << c.text;
    }
}

struct RemovalCase
{
    char const* name;
    char const* from;
    char const* to;
    // The number of subtags to drop from the end of from to reach to, or kCannotReach when cutting
    // cannot get there.
    u32 removals;
};

void PrintTo(RemovalCase const& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageTagRemovalTest : public ::testing::TestWithParam<RemovalCase>
{
protected:
    TextTestSupport::LocaleTables m_tables{true, true, false};
};

TEST_P(LanguageTagRemovalTest, CountsTheSubtagsCutOffTheEnd)
{
    RemovalCase const& c = GetParam();
    LanguageTag from;
    LanguageTag to;
    ASSERT_TRUE(from.Parse(c.from));
    ASSERT_TRUE(to.Parse(c.to));
    EXPECT_EQ(from.CountRemovalsRequired(to), c.removals);
    // The two methods must agree: a count of 0 or more means the candidate can serve, and just the
    // kCannotReach value means it cannot.
    EXPECT_EQ(from.CanFulfil(to), c.removals != LanguageTag::kCannotReach);
}

const u32 kCannot = LanguageTag::kCannotReach;

// Subtags come off the end only: en-Latn-US reaches en-Latn by dropping US (1) and en by dropping
// both (2), but en-US would need Latn taken from the middle. Likewise x-priv must go before an
// extension can. In en-a-bbb-ccc-x-priv the count is 3, for priv, ccc and bbb, without the
// singletons. MX and 419 match both ways at no cost because one region contains the other, while
// AR and MX do not match.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LanguageTagRemovalTest,
    ::testing::Values(RemovalCase{"Same", "en-GB", "EN-gb", 0}, RemovalCase{"CutScript", "en-Latn-US", "en-Latn", 1},
                      RemovalCase{"CutBoth", "en-Latn-US", "en", 2},
                      RemovalCase{"RegionKeptBeforeScript", "en-Latn-US", "en-US", kCannot},
                      RemovalCase{"OtherRegion", "en-Latn-US", "en-GB", kCannot},
                      RemovalCase{"OtherLanguage", "en", "fr", kCannot},
                      RemovalCase{"CandidateLonger", "en", "en-US", kCannot},
                      RemovalCase{"VariantsSorted", "en-foobar-basiceng", "en-basiceng-foobar", 0},
                      RemovalCase{"VariantsSortedBack", "en-basiceng-foobar", "en-foobar-basiceng", 0},
                      RemovalCase{"CutVariant", "de-DE-1996", "de-DE", 1},
                      RemovalCase{"MexicoInLatinAmerica", "es-MX", "es-419", 0},
                      RemovalCase{"LatinAmericaHoldsMexico", "es-419", "es-MX", 0},
                      RemovalCase{"ArgentinaNotMexico", "es-AR", "es-MX", kCannot},
                      RemovalCase{"CutExtensionAndPrivate", "en-a-bbb-ccc-x-priv", "en", 3},
                      RemovalCase{"PrivateKeptExtensionCut", "en-a-bbb-x-priv", "en-x-priv", kCannot},
                      RemovalCase{"SameGrandfathered", "i-klingon", "i-klingon", 0}),
    [](::testing::TestParamInfo<RemovalCase> const& info) { return std::string(info.param.name); });

TEST(LanguageTagTest, RegionsMatchOnlyWhenEqualWithoutTheRegionTable)
{
    TextTestSupport::LocaleTables none{false, false, false};
    LanguageTag mexico;
    LanguageTag latinAmerica;
    ASSERT_TRUE(mexico.Parse("es-MX"));
    ASSERT_TRUE(latinAmerica.Parse("es-419"));
    // The same pair counts 0 removals in the table above, where the region data is loaded.
    EXPECT_FALSE(mexico.CanFulfil(latinAmerica));
    LanguageTag upper;
    ASSERT_TRUE(upper.Parse("es-mx"));
    // Differs from es-MX only in case, which the region comparison ignores.
    EXPECT_EQ(mexico.CountRemovalsRequired(upper), 0u);
}

TEST(LanguageTagTest, SelectsTheCandidateNeedingTheFewestRemovals)
{
    TextTestSupport::LocaleTables tables{true, true, false};
    std::vector<LanguageTag> candidates(2);
    ASSERT_TRUE(candidates[0].Parse("en"));
    ASSERT_TRUE(candidates[1].Parse("en-Latn"));
    LanguageTag request;
    ASSERT_TRUE(request.Parse("en-Latn-US"));
    // en-Latn needs one removal and en needs two. The result points into the given range, whose
    // end is one past the last candidate.
    EXPECT_EQ(request.SelectBestTag(candidates.data(), candidates.data() + 2), &candidates[1]);

    // en-US is completed to en-Latn-US first: a candidate en-US can then not be reached.
    ASSERT_TRUE(request.Parse("en-US"));
    std::vector<LanguageTag> others(2);
    ASSERT_TRUE(others[0].Parse("en-US"));
    ASSERT_TRUE(others[1].Parse("en"));
    EXPECT_EQ(request.SelectBestTag(others.data(), others.data() + 2), &others[1]);
    // Repeats the completion on a copy to show the count behind the choice: en-Latn-US reaches en
    // by dropping US and Latn, which makes 2.
    LanguageTag completed = request;
    completed.GuessMissingSubtags();
    EXPECT_STREQ(completed.m_script, "Latn");
    EXPECT_EQ(completed.CountRemovalsRequired(others[1]), 2u);

    LanguageTag japanese;
    ASSERT_TRUE(japanese.Parse("ja"));
    // Null is the answer when no candidate can be reached, here because both have another
    // language.
    EXPECT_EQ(japanese.SelectBestTag(others.data(), others.data() + 2), nullptr);
}

TEST(LanguageTagTest, EqualCountsGoToTheMoreSpecificThenTheEarlier)
{
    TextTestSupport::LocaleTables none{false, false, false};
    std::vector<LanguageTag> candidates(3);
    ASSERT_TRUE(candidates[0].Parse("en-x-one"));
    ASSERT_TRUE(candidates[1].Parse("en-x-one"));
    ASSERT_TRUE(candidates[2].Parse("en"));
    LanguageTag request;
    ASSERT_TRUE(request.Parse("en-x-one"));
    // The first two candidates need 0 removals and are equally specific, while en needs 1. Their
    // texts are equal, so the address is what shows that the earlier one won.
    EXPECT_EQ(request.SelectBestTag(candidates.data(), candidates.data() + 3), &candidates[0]);
}
} // namespace LanguageTagTestLocal
} // namespace
