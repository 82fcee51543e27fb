// The city's buildings in a started game: which of them take part in collisions.
#include "game/app/GameStartSupport.h"

#include "game/base/GameCamera.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/world/Building.h"
#include "properties/GamePropertyContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace GameBuildingsTestLocal
{
/// A nearer reach than the setting's own (700 units): 200 units.
const float kNearReachSquared = 40000.0f;
const float kUsualReachSquared = 490000.0f;
/// Frames for the city to stand and the camera to settle over the robot.
const int kSettleFrames = 30;

/// A started game whose setting "CollisionRadiusSquared" was changed in the property editor while
/// the game loaded (the editor's nodes of the settings go with the last loading step).
class GameBuildingsTest : public GameStartSupport::StartedGameTest
{
protected:
    void SetUp() override
    {
        GameStartSupport::GameStartTest::SetUp();
        std::filesystem::create_directories(m_folder / "documents");
        Vantle::VantleGame::FixRandomSeed(GameStartSupport::kStartedGameSeed);
        StartAllButTheLastStep(m_game);
        GameProperty* reach = m_game.GetRootProperties()->GetChild("CollisionRadiusSquared").Get();
        ASSERT_NE(nullptr, reach);
        reach->SetValueFromString(Vantle::AsciiString(std::to_string(kNearReachSquared).c_str()));
        for (int frame = 0; frame < GameStartSupport::kMostLoadingFrames && !m_game.IsLoaded(); ++frame)
        {
            m_game.Update(GameStartSupport::kFrameTime);
        }
        ASSERT_TRUE(m_game.IsLoaded());
        Run(2);
    }
};

// Only the buildings within the setting's reach of the camera take part in collisions: one
// further than it is out of the collision list, wherever the usual reach would have taken it in.
TEST_F(GameBuildingsTest, OnlyBuildingsWithinTheSettingsReachOfTheCameraCollide)
{
    Attack();
    GameStartSupport::RunEngineFrames(m_game, kSettleFrames);
    _Vector3<float> const camera = m_game.GetGameCamera()->GetPosition();
    IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_BUILDING);
    ASSERT_NE(nullptr, builder);
    int near = 0;
    int beyondTheSetting = 0;
    for (IEntity* entity = builder->GetFirst(); entity != nullptr; entity = builder->GetNext(entity))
    {
        auto* building = static_cast<Building*>(entity);
        if (building->IsSetToDestroy())
        {
            continue;
        }
        float const dx = building->GetPos().x - camera.x;
        float const dy = building->GetPos().y - camera.y;
        float const distanceSquared = dx * dx + dy * dy;
        // The camera moves in the frame: the buildings close to the edge are left out.
        if (distanceSquared < 0.8f * kNearReachSquared)
        {
            ++near;
            EXPECT_TRUE(building->IsInCollisionList()) << "a building " << std::sqrt(distanceSquared) << " away";
        }
        else if (distanceSquared > 1.2f * kNearReachSquared && distanceSquared < 0.8f * kUsualReachSquared)
        {
            ++beyondTheSetting;
            EXPECT_FALSE(building->IsInCollisionList()) << "a building " << std::sqrt(distanceSquared) << " away";
        }
    }
    EXPECT_GT(near, 0);
    EXPECT_GT(beyondTheSetting, 0);
}

// In the editor a building's three sounds offer the game's sound cues, none first: a name typed
// by hand that is no cue would make the building silent.
using GameBuildingsWhileLoadingTest = GameStartSupport::GameStartTest;
TEST_F(GameBuildingsWhileLoadingTest, TheEditorOffersTheSoundCuesForABuildingsSounds)
{
    Prototype game;
    StartAllButTheLastStep(game);
    ASSERT_FALSE(game.IsLoaded());
    IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_BUILDING);
    ASSERT_NE(nullptr, builder);
    GameProperty* house = builder->GetPropertyContainer()->GetChild("house").Get();
    ASSERT_NE(nullptr, house);
    for (char const* key : {"soundCollapse", "soundDamage", "soundRunOver"})
    {
        GameProperty* property = house->GetChild(key).Get();
        ASSERT_NE(nullptr, property) << key;
        ASSERT_TRUE(static_cast<bool>(property->StringValues())) << key;
        std::vector<Vantle::AsciiString> choices;
        property->StringValues()(choices, property);
        ASSERT_FALSE(choices.empty()) << key;
        EXPECT_TRUE(choices.front().IsEmpty()) << key;
        EXPECT_NE(choices.end(), std::find(choices.begin(), choices.end(), Vantle::AsciiString("explosionLarge"))) << key;
        EXPECT_NE(choices.end(), std::find(choices.begin(), choices.end(), Vantle::AsciiString("explosionSmall"))) << key;
    }
    game.End();
}
} // namespace GameBuildingsTestLocal
