/*
 * Pins the exact text that the money, timer and location helpers produce, and the behaviour of a
 * few small helpers beside them. The formatting tests are tables of input and expected string,
 * with the borders of each format among the rows. The shuffle test replays the same random
 * sequence by hand and compares both the result and the generator's final state. The remaining
 * tests cover profile totals, a stats object that stores nothing, and picker delegates that
 * compare by their contents.
 */
#include "game/base/GameTextUtilities.h"

#include "core/math/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace GameTextUtilitiesTestLocal
{
// Prefix expected when the dollar flag is false; the digits follow it without a space.
const std::string kCash = "\xEE\x80\x80";

TEST(GameTextUtilitiesTest, MoneyGroupsThousandsBehindItsSign)
{
    struct Case
    {
        u64 m_amount;
        bool m_dollar;
        std::string m_expected;
    };
    // 999 and 1000 sit on either side of the first separator. The largest u64 has 20 digits and
    // needs six commas, and its group 073 shows that inner groups keep their leading zeros.
    Case const cases[] = {
        {0, true, "$0"},
        {999, true, "$999"},
        {100, true, "$100"},
        {1000, true, "$1,000"},
        {1000, false, kCash + "1,000"},
        {12345, true, "$12,345"},
        {123456, true, "$123,456"},
        {1234567, true, "$1,234,567"},
        {std::numeric_limits<u64>::max(), true, "$18,446,744,073,709,551,615"},
        {std::numeric_limits<u64>::max(), false, kCash + "18,446,744,073,709,551,615"},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_expected, CreateMoneyString(entry.m_amount, entry.m_dollar)) << entry.m_amount;
    }
}

TEST(GameTextUtilitiesTest, PrismAmountsReadSignFirstAsCashDoes)
{
    struct Case
    {
        u64 m_amount;
        std::string m_expected;
    };
    // Unlike the cash prefix, this one ends in a space, so 1250 reads as the sign, a space and
    // 1,250.
    const std::string prism = "\xE2\x97\x86 ";
    Case const cases[] = {{0, prism + "0"}, {5, prism + "5"}, {35, prism + "35"}, {1250, prism + "1,250"}};
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_expected, CreatePrismString(entry.m_amount)) << entry.m_amount;
    }
}

TEST(GameTextUtilitiesTest, TimerShowsMinutesSecondsAndHundredths)
{
    struct Case
    {
        float m_seconds;
        char const* m_expected;
    };
    // Hundredths are cut off, not rounded: 0.999 gives 99. Minutes never roll over into hours, so
    // 3600 seconds is 60:00:00. For a negative time each part carries its own minus sign: -61.5
    // splits into -1 minute, -1 second and -50 hundredths.
    Case const cases[] = {
        {75.5f, "1:15:50"}, {0.999f, "0:00:99"}, {3600.0f, "60:00:00"}, {59.5f, "0:59:50"},
        {61.0f, "1:01:00"}, {0.0f, "0:00:00"}, {-61.5f, "-1:-1:-50"},
    };
    for (Case const& entry : cases)
    {
        Vantle::AsciiString text;
        CreateTimerString(entry.m_seconds, text);
        EXPECT_STREQ(entry.m_expected, text._GetPtr()) << entry.m_seconds;
    }
}

TEST(GameTextUtilitiesTest, TimerOfHugeTimesStaysWithinItsText)
{
    // Values whose minutes do not fit an int must still give a terminated text, not an overrun.
    float const cases[] = {1.0e12f, -1.0e12f, std::numeric_limits<float>::max()};
    // 1.0e12 seconds is about 1.67e10 minutes, while a 32-bit int ends near 2.1e9. Only the length
    // is checked, as the digits for such input are not part of the contract.
    for (float seconds : cases)
    {
        Vantle::AsciiString text;
        CreateTimerString(seconds, text);
        EXPECT_GT(text.GetLength(), 0u) << seconds;
        EXPECT_LT(text.GetLength(), 40u) << seconds;
    }
}

TEST(GameTextUtilitiesTest, LocationShowsDegreesMinutesSecondsAndHemisphere)
{
    struct Case
    {
        float m_value;
        float m_range;
        bool m_latitude;
        char const* m_expected;
    };
    // The angle is value / range * 360, shown without a sign: 0.3125 gives 112.5 degrees, or
    // 112d30'0", and 500000 of 2000000 gives 90. The letter comes from the sign of the value, and
    // zero counts as not positive, so it reads S or W. In the row with range 0 the value 0.5 still
    // selects N although the angle is zero.
    Case const cases[] = {
        {0.3125f, 1.0f, true, "112d30'0\"N"},
        {-0.125f, 1.0f, false, "45d0'0\"W"},
        {0.125f, 1.0f, false, "45d0'0\"E"},
        {-0.3125f, 1.0f, true, "112d30'0\"S"},
        {0.0f, 1.0f, true, "0d0'0\"S"},
        {0.0f, 1.0f, false, "0d0'0\"W"},
        {500000.0f, 2000000.0f, true, "90d0'0\"N"},
        // No range to measure against: a zero angle rather than a division by zero.
        {0.5f, 0.0f, true, "0d0'0\"N"},
    };
    for (Case const& entry : cases)
    {
        Vantle::AsciiString text;
        CreateLocationString(entry.m_value, entry.m_range, entry.m_latitude, text);
        EXPECT_STREQ(entry.m_expected, text._GetPtr()) << entry.m_value << " / " << entry.m_range;
    }
}

TEST(GameTextUtilitiesTest, ShuffleSwapsHalfTheCountInPairsOfDraws)
{
    struct Case
    {
        u32 m_count;
        u32 m_draws;
    };
    // A shuffle makes count / 2 swaps, rounded down, with two draws each: 5 entries give 2 swaps
    // and 4 draws. Counts 0 and 1 must not draw at all.
    Case const cases[] = {{0, 0}, {1, 0}, {2, 2}, {5, 4}, {8, 8}};
    for (Case const& entry : cases)
    {
        // The shuffle draws from this global generator, so it is seeded here and the reference
        // below starts from the same seed. It is left advanced afterwards.
        Math::g_random = Math::Random(12345u);
        // One entry more than the count, as a marker that an index out of range would disturb.
        std::vector<u32> indices(entry.m_count + 1);
        for (u32 index = 0; index < indices.size(); ++index)
        {
            indices[index] = index;
        }
        ShuffleIndices(indices.data(), entry.m_count);

        Math::Random expected(12345u);
        std::vector<u32> reference(entry.m_count + 1);
        for (u32 index = 0; index < reference.size(); ++index)
        {
            reference[index] = index;
        }
        for (u32 swap = 0; swap < entry.m_draws / 2; ++swap)
        {
            // The upper half of the 64-bit product maps a 32-bit draw to 0 up to count - 1: a draw
            // of 0x80000000 with count 8 gives 4. The two draws stand in separate statements
            // because their order decides the result. Both may give the same index, which leaves
            // the entries as they are.
            u32 const first = static_cast<u32>((static_cast<u64>(expected.NextU32()) * entry.m_count) >> 32);
            u32 const second = static_cast<u32>((static_cast<u64>(expected.NextU32()) * entry.m_count) >> 32);
            std::swap(reference[first], reference[second]);
        }
        // Equal states mean that the shuffle took exactly as many draws as expected, even where
        // the resulting order could match by chance.
        EXPECT_EQ(expected.m_state, Math::g_random.m_state) << entry.m_count;
        EXPECT_EQ(reference, indices) << entry.m_count;
        // The entry past the count is never touched.
        EXPECT_EQ(entry.m_count, indices.back());
    }
}

TEST(GameTextUtilitiesTest, ProfileHelperKeepsTotalsOnlyWhileEnabled)
{
    ProfileHelper helper;
    // Made while the helper is still disabled. Had it been kept, the total below would be 4.5
    // instead of 3.5 and the count 3 instead of 2.
    helper.RecordFrameTime("frameTime", 1.0f);
    EXPECT_TRUE(helper.GetRecords().empty());
    helper.SetEnabled(true);
    helper.RecordFrameTime("frameTime", 1.0f);
    helper.RecordFrameTime("frameTime", 2.5f);
    helper.RecordFrameTime("other", 4.0f);
    ASSERT_EQ(2u, helper.GetRecords().size());
    // Records are keyed by the hash of their name, not by the text.
    ProfileHelper::Record const& record = helper.GetRecords().at(Vantle::AsciiString("frameTime").Hash());
    EXPECT_FLOAT_EQ(3.5f, record.m_total);
    EXPECT_EQ(2, record.m_count);
    EXPECT_STREQ("frameTime", record.m_name._GetPtr());
}

TEST(GameTextUtilitiesTest, StatsKeepNothing)
{
    Stats stats;
    EXPECT_STREQ("wyrmcrusherStats", stats.GetStoreName()._GetPtr());
    stats.AdjustStat("score", 5.0f, 1, false);
    float value = 7.0f;
    // A failed read must leave the caller's variable alone, so it is preset to 7 to show any
    // write.
    EXPECT_FALSE(stats.GetStat(1u, value, false));
    EXPECT_EQ(7.0f, value);
}

TEST(GameTextUtilitiesTest, PickerDelegatesCompareByWhatTheyRead)
{
    GamePickerDelegate const first = MakeStringTablePickerDelegate();
    GamePickerDelegate const second = MakeStringTablePickerDelegate();
    EXPECT_TRUE(first == second);
    int systemA = 0;
    int systemB = 0;
    // The delegates built from these pointers are only compared and never called, so two distinct
    // addresses are all the test needs.
    auto* a = reinterpret_cast<Vantle::IVantleParticleSystem*>(&systemA);
    auto* b = reinterpret_cast<Vantle::IVantleParticleSystem*>(&systemB);
    // Two delegates built separately for one system must be equal, so the comparison cannot rest
    // on the identity of the delegate objects.
    EXPECT_TRUE(MakeParticleSystemEmitterPickerDelegate(a) == MakeParticleSystemEmitterPickerDelegate(a));
    EXPECT_FALSE(MakeParticleSystemEmitterPickerDelegate(a) == MakeParticleSystemEmitterPickerDelegate(b));

    // Without a string table the picker offers nothing, and it empties the list first.
    SetPickerStringTable(nullptr);
    // Filled beforehand so that an untouched list can be told from an emptied one.
    std::vector<Vantle::AsciiString> values(2, Vantle::AsciiString("old"));
    GamePickerDelegate picker = MakeStringTablePickerDelegate();
    picker(values, nullptr);
    EXPECT_TRUE(values.empty());
}
} // namespace GameTextUtilitiesTestLocal
} // namespace
