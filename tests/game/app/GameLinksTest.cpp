// Every link a lower area of the game lends to a higher one is set in the running game: an empty
// link makes its step silently do nothing.
#include "GameStartSupport.h"

#include "game/base/LinkCheck.h"
#include "game/states/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
/// The links the play session lends while a fight runs and takes back when it ends: outside a
/// fight there is no score, HUD, scenario, play camera, map section or fight clock to reach.
std::vector<std::string> const kFightOnlyLinks = {
    "CombatLinks.m_addScore",       "CombatLinks.m_spawnSegment",       "CombatLinks.m_targetEnemyDamaged",
    "CombatLinks.m_enemyKilled",    "CombatLinks.m_nukeDetonated",      "CombatLinks.m_showScorePopup",
    "CombatLinks.m_addHudTarget",   "CombatLinks.m_slowTime",           "CombatLinks.m_cameraNudge",
    "CombatLinks.m_miniTargetSlot", "CombatLinks.m_dropshipWaypoint",   "EntityGameLinks.SectionBoundsQuery",
    "EntityGameLinks.GameClockQuery",
};

std::string Join(std::vector<std::string> const& names)
{
    std::string text;
    for (std::string const& name : names)
    {
        text += name + " ";
    }
    return text;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

class GameLinksTest : public GameStartSupport::StartedGameTest
{
protected:
    void SetUp() override
    {
        LinkCheck::ClearSkipped();
        GameStartSupport::StartedGameTest::SetUp();
    }
};

TEST_F(GameLinksTest, InTheMenuOnlyTheFightsOwnLinksAreEmpty)
{
    EXPECT_EQ(Sorted(kFightOnlyLinks), Sorted(LinkCheck::Unset())) << Join(LinkCheck::Unset());
}

TEST_F(GameLinksTest, AFightRunsWithEveryLinkSetAndSkipsNoCall)
{
    Attack();
    EXPECT_TRUE(LinkCheck::Unset().empty()) << "empty in a fight: " << Join(LinkCheck::Unset());
    GameStartSupport::RunEngineFrames(m_game, 600);
    EXPECT_TRUE(LinkCheck::Unset().empty()) << "empty in a fight: " << Join(LinkCheck::Unset());
    EXPECT_TRUE(LinkCheck::SkippedLinks().empty()) << "skipped: " << Join(LinkCheck::SkippedLinks());
}
