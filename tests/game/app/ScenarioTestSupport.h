#pragma once

#include "game/entities/Enemy.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/world/Scenario.h"

#include <vector>

/// What the started-game tests of scenarios and waves share.
namespace ScenarioTestSupport
{
/// More frames than the robot takes to reach a scenario's section: the robot a new player's
/// first visit to space builds (its tutorial's cores on the chain) takes some 2000 to the depot.
const int kMostTravelFrames = 3000;

/// Runs frames (one a call of `runFrame`) until the scenario executes or the frames are spent.
template <typename RunFrame>
void RunUntilExecuting(Scenario& scenario, RunFrame runFrame)
{
    for (int frame = 0; frame < kMostTravelFrames && scenario.GetState() == Scenario::STATE_TRAVELLING; ++frame)
    {
        runFrame();
    }
}

/// The enemies in play, none that is set to destroy.
inline std::vector<Enemy*> LivingEnemies()
{
    std::vector<Enemy*> living;
    IEntityBuilder* enemies = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_ENEMY);
    for (IEntity* entity = enemies != nullptr ? enemies->GetFirst() : nullptr; entity != nullptr;
         entity = enemies->GetNext(entity))
    {
        if (!entity->IsSetToDestroy())
        {
            living.push_back(static_cast<Enemy*>(entity));
        }
    }
    return living;
}
} // namespace ScenarioTestSupport
