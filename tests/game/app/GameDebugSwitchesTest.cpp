// The game's properties reach the running game: the debug switches a developer sets in the
// property editor (the loadout overrides equip what they name, freezing the robot records it as it
// stands), and a property that asks for updates gets one every frame.
#include "game/app/GameStartSupport.h"

#include "game/base/DebugProperties.h"
#include "properties/GamePropertyManager.h"
#include "game/robot/Snake.h"
#include "game/states/GameSession.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetItemProperties.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/WorldManager.h"

#include <gtest/gtest.h>

namespace
{

class GameDebugSwitchesTest : public GameStartSupport::StartedGameTest
{
protected:
    /// Sets the debug switch as the property editor does.
    void Set(char const* key, char const* value)
    {
        DebugProperties* debug = m_game.GetDebugProperties();
        ASSERT_NE(nullptr, debug);
        GameProperty* property = debug->GetChild(key).Get();
        ASSERT_NE(nullptr, property) << key;
        property->SetValueFromString(Vantle::AsciiString(value));
    }

    GadgetControl& Loadout() { return *m_game.GetGadgetControl(); }
};

TEST_F(GameDebugSwitchesTest, TheLoadoutOverridesEquipTheWeaponAndGadgetTheyName)
{
    // A second red weapon the player owns, bought without equipping it.
    Inventory* store = m_game.GetInventory();
    ASSERT_NE(nullptr, store);
    InventoryItem* scatter = store->GetItem(Vantle::AsciiString("RedScatter"));
    ASSERT_NE(nullptr, scatter);
    store->AddPremium(100);
    ASSERT_TRUE(store->Purchase(scatter, [](InventoryItem*, bool) {}, false));
    ASSERT_FALSE(Loadout().GetWeaponEquipped(SegmentColour::red).Equals(Vantle::AsciiString("RedScatter")));

    Set("redWeapon", "RedScatter");
    EXPECT_TRUE(Loadout().GetWeaponEquipped(SegmentColour::red).Equals(Vantle::AsciiString("RedScatter")));
    // Recorded as the player's choice.
    EXPECT_EQ(StringHash("RedScatter", 10), m_game.GetGameSave().GetPlayerSaveData().GetWeaponEquipped(SegmentColour::red));

    GadgetSlotType const slot = static_cast<GadgetSlotType>(0);
    _GamePropertyPtr<GadgetItemProperties> const second = Loadout().GetGadgetItemProp(slot, 1);
    ASSERT_TRUE(second);
    ASSERT_FALSE(Loadout().GetGadgetEquipped(slot).Equals(second->GetID()));
    Set("gadgetEquipped0", second->GetID()._GetPtr());
    EXPECT_TRUE(Loadout().GetGadgetEquipped(slot).Equals(second->GetID()));
}

TEST_F(GameDebugSwitchesTest, FreezingTheRobotRecordsItAsItStandsInTheFight)
{
    SkipSpaceTutorial();
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    ASSERT_NE(nullptr, session->GetSnake());
    std::vector<WorldManager::SegmentRecord>& saved = m_game.GetWorldManager()->GetProgress().m_savedSegments;
    saved.clear();
    Set("freezeSnakeConfiguration", "true");
    std::vector<SegmentRecord> robot;
    session->GetSnake()->RecordSegments(robot);
    ASSERT_FALSE(robot.empty());
    ASSERT_EQ(robot.size(), saved.size());
    for (size_t i = 0; i < robot.size(); ++i)
    {
        EXPECT_EQ(robot[i].m_name, saved[i].m_id) << i;
        EXPECT_EQ(robot[i].m_health, saved[i].m_value) << i;
    }
    Set("freezeSnakeConfiguration", "false");
}

} // namespace

namespace
{

/// A property that counts the updates the game gives it.
class CountedProperty : public GamePropertyContainer
{
public:
    void Update() override { ++m_updates; }
    int m_updates = 0;
};

TEST_F(GameDebugSwitchesTest, APropertyThatAsksForUpdatesGetsOneEveryFrame)
{
    ASSERT_NE(nullptr, GamePropertyManager::GetInstance());
    _GamePropertyPtr<CountedProperty> counted(new CountedProperty());
    counted->SetRequiresUpdate(true);
    Run(5);
    EXPECT_EQ(5, counted->m_updates);
    counted->SetRequiresUpdate(false);
}

} // namespace
