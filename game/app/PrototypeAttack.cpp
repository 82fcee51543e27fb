// The concrete game starts an attack: the robot that goes into the city, built from the segments
// the last attack recorded or new from the robot's starting segments, and the change to play.
#include "game/app/Prototype.h"

#include "core/math/Random.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/world/WorldManager.h"

#include <vector>

namespace
{
namespace PrototypeAttackLocal
{
/// A new robot is made of these colours, drawn with the game's seeded random.
const char* const kStartingColours[] = {"red", "blue", "yellow"};
const u32 kStartingColourCount = 3;

/// Adds the segment of that template at the robot's tail; null when the pool has none.
SnakeSegment* AddSegment(EntityManager& entities, Snake& snake, Vantle::AsciiString const& name)
{
    EntitySpawnInfo info;
    SnakeSegment* segment = static_cast<SnakeSegment*>(entities.Create(ENTITY_TYPE_SEGMENT, &info, name));
    if (segment == nullptr)
    {
        return nullptr;
    }
    if (snake.GetSegmentCount() == 0)
    {
        snake.InsertFirstSegment(segment, true);
    }
    else
    {
        snake.InsertSegmentAtTail(segment, true);
    }
    return segment;
}
} // namespace PrototypeAttackLocal
} // namespace

void Prototype::End()
{
    m_currentSession->Destroy();
    Game::End();
}

void Prototype::StartAttack()
{
    StateMachine::State* current = GetCurrentGameState();
    EntityManager* entities = GetEntityManager();
    WorldManager* world = GetWorldManager();
    if (!IsLoaded() || entities == nullptr || world == nullptr || (current != nullptr && current->GetName() == GAME_STATE_GAME))
    {
        return;
    }
    if (world->GetSessionCity() == nullptr)
    {
        // A campaign without a city to attack starts from its first city.
        world->SetUpStartingWorld();
    }
    entities->DestroyAllEntities();
    CreateAttackRobot(*entities, *world);
    GetStateMachine()->ChangeState(GAME_STATE_GAME, false);
}

Snake* Prototype::CreateAttackRobot(EntityManager& entities, WorldManager& world)
{
    using namespace PrototypeAttackLocal;
    EntitySpawnInfo origin;
    Snake* snake = static_cast<Snake*>(entities.Create(ENTITY_TYPE_SNAKE, &origin));
    if (snake == nullptr)
    {
        return nullptr;
    }
    std::vector<WorldManager::SegmentRecord> const& saved = world.GetProgress().m_savedSegments;
    if (!saved.empty() && world.GetSelectedCapital() == nullptr)
    {
        for (WorldManager::SegmentRecord const& record : saved)
        {
            if (SnakeSegment* segment = AddSegment(entities, *snake, record.m_id))
            {
                segment->SetHealth(static_cast<float>(record.m_value));
                segment->SetDamageSprite(0.0f);
            }
        }
    }
    if (snake->GetSegmentCount() == 0)
    {
        SnakeProperties const* properties = snake->GetSnakeProperties();
        int const count = properties != nullptr && properties->m_startingSegments > 0 ? properties->m_startingSegments : 1;
        for (int index = 0; index < count; ++index)
        {
            AddSegment(entities, *snake, Vantle::AsciiString(kStartingColours[Math::g_random.NextBelow(kStartingColourCount)]));
        }
    }
    snake->PregeneratePath(0.0f);
    return snake;
}
