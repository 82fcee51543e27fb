/*
 * Calls the world map's interface callbacks directly on a test host and reads what they leave in
 * the progress, the save data and the host's counters. Each callback is built around the host or
 * its parts and called once with its parameters. The tip tests need no host: they call the static
 * draw, which fills three indices from a counter and a tip count.
 */
#include "game/ui/WorldMapUICallbacks.h"

#include "CallbackHostTestSupport.h"

#include "game/world/PlayerSaveData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using WorldMapUICallbacksTest = CallbackHostTestSupport::CallbackFixture;

TEST(WorldMapTipsTest, OneOrTwoTipsNeverKeepTheDrawGoing)
{
    // With one or two tips there can't be three different indices, so a draw that insisted on them
    // would never return.
    for (u32 count : {1u, 2u, 3u, 7u})
    {
        for (i32 counter : {0, 1, 5, 1234567})
        {
            u32 indices[3];
            WorldMapUICallbacks::DrawTipIndices(counter, count, indices);
            std::set<u32> distinct(indices, indices + 3);
            // One tip gives a set of size 1, two give 2, and 7 tips must fill the three slots with
            // different indices: min(7, 3) = 3.
            EXPECT_EQ(distinct.size(), std::min(count, 3u)) << count << " tips, counter " << counter;
            for (u32 index : indices)
            {
                EXPECT_LT(index, count);
            }
        }
    }
}

TEST(WorldMapTipsTest, TheSameCounterShowsTheSameTips)
{
    u32 first[3];
    u32 again[3];
    WorldMapUICallbacks::DrawTipIndices(41, 20, first);
    WorldMapUICallbacks::DrawTipIndices(41, 20, again);
    EXPECT_EQ(std::vector<u32>(first, first + 3), std::vector<u32>(again, again + 3));
}

TEST_F(WorldMapUICallbacksTest, SeeingANewContinentCatchesThePreviousProgressionUp)
{
    m_world->GetProgress().m_capitalProgression = 2;
    m_world->GetProgress().m_previousCapitalProgression = 1;
    // The previous progression must rise from 1 to the current 2.
    UICallback_SetSeenNewContinent(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_world->GetProgress().m_previousCapitalProgression, 2);
    EXPECT_TRUE(m_world->GetProgress().m_changed);
}

TEST_F(WorldMapUICallbacksTest, PrestigeWithoutItBeingAvailableChangesNothing)
{
    m_world->GetProgress().m_capitalProgression = 1;
    UICallback_PrestigeIncreaseLevel(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_world->GetProgress().GetPrestigeLevel(), 0);
    EXPECT_EQ(m_host.m_resets, 0);

    UICallback_PrestigeDecline(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_host.m_resets, 1);
}

TEST_F(WorldMapUICallbacksTest, HintsAndTipsAreMarkedForTheNextSave)
{
    PlayerSaveData& player = m_host.m_save.GetPlayerSaveData();
    EXPECT_FALSE(player.IsHintDisplayed("spaceTutorial2"));
    UICallback_HintsSetDisplayed(m_host.m_parts).Call(nullptr, Params({"spaceTutorial2"}));
    EXPECT_TRUE(player.IsHintDisplayed("spaceTutorial2"));
    i32 const tips = player.m_tipCount;
    UICallback_TipsIncrementProgress(m_host.m_parts).Call(nullptr, Params({}));
    EXPECT_EQ(player.m_tipCount, tips + 1);
    // The callbacks change the save data in memory only.
    EXPECT_EQ(m_host.m_saves, 0);
}
} // namespace
