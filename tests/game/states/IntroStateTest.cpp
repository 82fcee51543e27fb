/*
 * Exercises segment pricing, purchases, spawn points and hint marking in IntroState. The fixture
 * builds the state on a SpaceHost, so a test arranges money, items or progress on the host, calls
 * the state, then reads the outcome from the same host objects or from the state. The host must
 * exist before the state and outlive it.
 */
#include "game/states/IntroState.h"

#include "SpaceTestSupport.h"

#include "game/base/GameCamera.h"
#include "game/base/StateMachine.h"
#include "game/base/TouchTable.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/ui/ScreenFlash.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/// The game as the space state sees it: a campaign, a save, a wallet with the space purchases
/// and, unless a test gives one, no entity manager, so no segment can be made.
class SpaceHost : public IGameHost
{
public:
    StateMachine* GetStateMachine() override { return &m_machine; }
    WorldManager* GetWorldManager() const override { return m_world.get(); }
    Inventory* GetInventory() override { return &m_inventory; }
    bool SaveGame() override { return true; }
    void ResetToMainMenu() override {}

    StateMachine m_machine;
    std::unique_ptr<WorldManager> m_world = std::make_unique<WorldManager>();
    // Must stay declared before m_parts, as must m_scoring: members are initialised in declaration
    // order and m_parts is built from both.
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    Inventory m_inventory;
    TouchTable m_touches;
    ScreenFlash m_flash;
};

class IntroStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_host = std::make_unique<SpaceHost>();
        m_state = std::make_unique<IntroState>(*m_host, m_host->m_parts, nullptr, m_host->m_touches, m_host->m_flash);
    }

    void TearDown() override
    {
        // The state goes before the host whose members it was given, the reverse of SetUp.
        m_state.reset();
        m_host.reset();
        GamePropertyManager::Destroy();
    }

    InventoryItem* AddItem(char const* id, int cost) { return SpaceTestSupport::AddCashItem(m_host->m_inventory, id, cost); }

    std::unique_ptr<SpaceHost> m_host;
    std::unique_ptr<IntroState> m_state;
};

TEST(IntroStatePriceTest, SegmentPricesGrowWithEachPurchase)
{
    struct Case
    {
        int m_base;
        int m_multiplier;
        int m_bought;
        int m_price;
    };
    // The price is the base multiplied once per earlier purchase: 1000 * 2 * 2 * 2 = 8000, and
    // with none bought it stays 1000.
    Case const cases[] = {{1000, 2, 3, 8000}, {1000, 2, 0, 1000}, {10000000, 10, 1, 100000000}, {5, 2, 10, 5120}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(IntroState::ScaledPrice(c.m_base, c.m_multiplier, c.m_bought), c.m_price) << c.m_bought;
    }
}

TEST_F(IntroStateTest, ABoughtSegmentThatCannotBePlacedRefundsItsPrice)
{
    AddItem("PowerCore", 1000);
    m_host->m_inventory.AddMoney(5000);
    // The call reports true even though no segment can be made, so the result alone does not prove
    // a purchase: the wallet is back at 5000 and the count still 0.
    ASSERT_TRUE(m_state->BuySegment(Vantle::AsciiString("red,blue")));
    EXPECT_EQ(m_host->m_inventory.GetCurrentMoney(), 5000u);
    EXPECT_EQ(m_host->m_world->GetProgress().m_segmentsBought, 0);
    // One name is picked from the comma-separated list; the test accepts either and does not
    // depend on which.
    EXPECT_TRUE(m_state->GetSegmentToBuy() == Vantle::AsciiString("red") ||
                m_state->GetSegmentToBuy() == Vantle::AsciiString("blue"));
}

TEST_F(IntroStateTest, AnUnaffordableOrEmptyPurchaseBuysNothing)
{
    AddItem("Powerup", 1000);
    EXPECT_FALSE(m_state->BuySegment(Vantle::AsciiString("")));
    m_host->m_inventory.AddMoney(10);
    // The wallet holds 10 against a price of 1000.
    m_state->BuySegment(Vantle::AsciiString("powerupShield"));
    EXPECT_EQ(m_host->m_inventory.GetCurrentMoney(), 10u);
    EXPECT_EQ(m_host->m_world->GetProgress().m_powerupsBought, 0);
}

TEST_F(IntroStateTest, ReconfigureIsBoughtOnceAVisit)
{
    AddItem("Reconfigure", 100);
    m_host->m_inventory.AddMoney(1000);
    m_state->BuyReconfigure();
    EXPECT_TRUE(m_state->IsReconfigureEnabled());
    // The first call took 100 from 1000; this repeat takes nothing, leaving 900.
    m_state->BuyReconfigure();
    EXPECT_EQ(m_host->m_inventory.GetCurrentMoney(), 900u);
}

TEST_F(IntroStateTest, SpawnPointsCycleFromTheLastOneUsed)
{
    _Vector2<float> const offsets[3] = {{0.0f, 275.0f}, {-300.0f, -150.0f}, {200.0f, -150.0f}};
    m_state->SetSpawnOffsets(offsets);
    // Passing -1 continues from the index last used, 0 at the start: the picks are offsets 1, 2, 0
    // and 1 again.
    float const expected[] = {-300.0f, 200.0f, 0.0f, -300.0f};
    for (float x : expected)
    {
        EXPECT_EQ(m_state->GetNextSpawnPos(-1).x, x);
    }
    // A non-negative argument replaces the remembered index: after 2 comes 0, whose y is 275. The
    // loop ended on 1, which would have led to 2.
    _Vector2<float> const fixed = m_state->GetNextSpawnPos(2);
    EXPECT_EQ(fixed.y, 275.0f);
    EXPECT_EQ(m_state->GetNextSpawnIndex(), 0);
}

TEST_F(IntroStateTest, SpaceHintsAreMarkedForPlayersWhoNoLongerNeedThem)
{
    PlayerSaveData& player = m_host->m_save.GetPlayerSaveData();
    // A first visit ever marks nothing.
    m_state->MarkSpaceHints();
    EXPECT_FALSE(player.IsHintDisplayed("spaceTutorialOut"));
    EXPECT_TRUE(m_state->IsStoryVisit());

    // A tutorial left unfinished is not shown again.
    player.SetHintDisplayed("spaceTutorialStart");
    m_state->MarkSpaceHints();
    EXPECT_TRUE(player.IsHintDisplayed("spaceTutorial4"));
    EXPECT_TRUE(player.IsHintDisplayed("spaceTutorialOut"));
}

TEST_F(IntroStateTest, AVisitAfterACityMarksEverySpaceHint)
{
    // A threat level of 2 ends the story visit, so marking goes ahead although no hint was
    // displayed before.
    m_host->m_world->GetProgress().m_threatLevel = 2;
    EXPECT_FALSE(m_state->IsStoryVisit());
    m_state->MarkSpaceHints();
    for (char const* hint : {"spaceTutorialStart", "spaceTutorial1", "spaceTutorial6", "spaceTutorialOut"})
    {
        EXPECT_TRUE(m_host->m_save.GetPlayerSaveData().IsHintDisplayed(hint)) << hint;
    }
}
} // namespace
