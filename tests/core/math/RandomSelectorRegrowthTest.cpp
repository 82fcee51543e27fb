/*
 * Checks how RandomSelectorRegrowth draws weighted items and restores the weight of those drawn.
 * The usual rhythm is one UpdateRegrowth, then one SelectItem: a drawn item falls to 0, sits out
 * the next update and then regrows up to its maximum. Masked items neither regrow nor get drawn. A
 * selector draws from its own copy of Math::g_random, so tests that depend on the numbers seed
 * that global before building the selector.
 */
#include "core/math/RandomSelectorRegrowth.h"

#include <gtest/gtest.h>

namespace
{

// The item starts at full chance because its current and maximum chance are given the same number.
RandomSelectorRegrowth::ChanceItem Item(float maximum, float regrowth, u32 id, bool masked = false)
{
    return RandomSelectorRegrowth::ChanceItem{maximum, maximum, regrowth, id, 0, masked};
}

} // namespace

TEST(RandomSelectorRegrowthTest, SingleItemIsDrawnEveryTimeThroughTheZeroTotalRule)
{
    Math::g_random = Math::Random(7);
    RandomSelectorRegrowth selector;
    // Id 5 differs from index 0, so the results 5, 0, 5, 0 tell a real draw from the fallback.
    selector.AddItem(Item(1.0f, 1.0f, 5));
    for (int draw = 0; draw < 4; ++draw)
    {
        selector.UpdateRegrowth();
        // While it cools down the total is 0 and the first drawable index (0) comes back.
        EXPECT_EQ(draw % 2 == 0 ? 5u : 0u, selector.SelectItem()) << draw;
    }
}

TEST(RandomSelectorRegrowthTest, TwoFullItemsAlternateStrictly)
{
    Math::g_random = Math::Random(99);
    RandomSelectorRegrowth selector;
    selector.AddItem(Item(1.0f, 1.0f, 0));
    selector.AddItem(Item(1.0f, 1.0f, 1));
    selector.UpdateRegrowth();
    u32 previous = selector.SelectItem();
    for (int draw = 0; draw < 8; ++draw)
    {
        selector.UpdateRegrowth();
        // The item drawn last is still at 0 here, so the other one holds the whole total whatever
        // the random number is.
        u32 const next = selector.SelectItem();
        EXPECT_NE(previous, next) << draw;
        previous = next;
    }
}

TEST(RandomSelectorRegrowthTest, AllMaskedReturnsZeroAndMaskedKeepsItsChance)
{
    RandomSelectorRegrowth selector;
    RandomSelectorRegrowth::ChanceItem masked = Item(1.0f, 0.5f, 3, true);
    // Below its maximum of 1, this item would reach 0.9 in one update if masking did not stop it.
    masked.m_currentChance = 0.4f;
    selector.AddItem(masked);
    for (int update = 0; update < 3; ++update)
    {
        selector.UpdateRegrowth();
        EXPECT_EQ(0u, selector.SelectItem());
    }
    EXPECT_EQ(0.4f, selector.GetItem(0).m_currentChance);
    EXPECT_EQ(0u, selector.GetNumUnMaskedSelections());
}

TEST(RandomSelectorRegrowthTest, SelectorsFromTheSameGlobalStateDrawAlike)
{
    Math::g_random = Math::Random(2024);
    RandomSelectorRegrowth first;
    RandomSelectorRegrowth second;
    for (RandomSelectorRegrowth* selector : {&first, &second})
    {
        // Both selectors need the same weights in the same order, since either would change which
        // item a number falls on.
        selector->AddItem(Item(3.0f, 0.25f, 0));
        selector->AddItem(Item(1.0f, 0.25f, 1));
        selector->AddItem(Item(2.0f, 0.25f, 2));
    }
    for (int draw = 0; draw < 10; ++draw)
    {
        first.UpdateRegrowth();
        second.UpdateRegrowth();
        EXPECT_EQ(first.SelectItem(), second.SelectItem()) << draw;
    }
    // The draws came from private copies: the global sequence is untouched.
    EXPECT_EQ(Math::Random(2024).m_state, Math::g_random.m_state);
}

TEST(RandomSelectorRegrowthTest, AHeavierItemIsDrawnForTheShareOfTheUnitItsWeightCovers)
{
    for (u64 seed = 1; seed <= 40; ++seed)
    {
        Math::g_random = Math::Random(seed * 7919);
        RandomSelectorRegrowth selector;
        selector.AddItem(Item(3.0f, 1.0f, 0));
        selector.AddItem(Item(1.0f, 1.0f, 1));
        // The selector draws from a copy of the global state: the same step gives its fraction.
        Math::Random copy = Math::g_random;
        // The weights add up to 4, so the first item owns the fractions below 3 / 4 = 0.75 and the
        // second owns the rest.
        float const unit = copy.NextUnit();
        EXPECT_EQ(unit < 0.75f ? 0u : 1u, selector.SelectItem()) << seed;
    }
}

TEST(RandomSelectorRegrowthTest, AddItemCountsTheMaximumUntilTheNextUpdate)
{
    RandomSelectorRegrowth selector;
    RandomSelectorRegrowth::ChanceItem item = Item(2.0f, 0.25f, 0);
    item.m_currentChance = 0.5f;
    selector.AddItem(item);
    EXPECT_EQ(2.0f, selector.GetTotalChance());
    selector.UpdateRegrowth();
    // Regrowth is a fraction of the maximum, not an absolute step: 0.5 + 0.25 * 2 = 1.
    EXPECT_EQ(1.0f, selector.GetTotalChance());
}

TEST(RandomSelectorRegrowthTest, AnUnmaskedItemRegrowsFromTheChanceItKeptWhileMasked)
{
    RandomSelectorRegrowth selector;
    RandomSelectorRegrowth::ChanceItem item = Item(1.0f, 0.5f, 0, true);
    item.m_currentChance = 0.4f;
    selector.AddItem(item);
    selector.UpdateRegrowth();
    selector.GetItem(0).m_masked = false;
    selector.UpdateRegrowth();
    EXPECT_FLOAT_EQ(0.9f, selector.GetItem(0).m_currentChance);
    // Uncapped, 0.9 + 0.5 would be 1.4, so this step shows the limit at the maximum.
    selector.UpdateRegrowth();
    EXPECT_FLOAT_EQ(1.0f, selector.GetItem(0).m_currentChance);
}

TEST(RandomSelectorRegrowthTest, ADrawnItemSitsOutItsCooldownThenRegrowsToItsMaximum)
{
    RandomSelectorRegrowth selector;
    // No seed is needed, as a single item wins whatever number comes up.
    selector.SetSize(1, 0.5f);
    selector.UpdateRegrowth();
    EXPECT_EQ(0u, selector.SelectItem());
    selector.UpdateRegrowth();
    EXPECT_EQ(0.0f, selector.GetItem(0).m_currentChance);
    selector.UpdateRegrowth();
    EXPECT_FLOAT_EQ(0.5f, selector.GetItem(0).m_currentChance);
    selector.UpdateRegrowth();
    EXPECT_FLOAT_EQ(1.0f, selector.GetItem(0).m_currentChance);
}
