#pragma once

#include "game/base/GameStateMachine.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/GunProperties.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "properties/GamePropertyManager.h"

#include "RobotPropertyFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace RobotTestSupport
{

/// An entity manager with the robot's builders holding the bundle's robot, segment, weapon and
/// powerup files, and a world of its own with nothing equipped.
class RobotEnvironment
{
public:
    /// `before` (may be null) is registered ahead of the robot's builders, as the game's table
    /// puts the sprites first.
    void StartRobot(IEntityBuilder* before = nullptr)
    {
        GamePropertyManager::Init(false, "base");
        m_manager = new EntityManager();
        EntityManager::SetInstance(m_manager);
        if (before != nullptr)
        {
            m_manager->AddBuilder(before);
        }
        m_segments = new SnakeSegment::Builder();
        m_snakes = new Snake::Builder();
        m_manager->AddBuilder(m_segments);
        m_manager->AddBuilder(m_snakes);
        m_manager->LoadContent();
        ASSERT_TRUE(ParseInto(m_segments->GetPropertyContainer(), "SnakeSegment.xml"));
        ASSERT_TRUE(ParseInto(m_snakes->GetPropertyContainer(), "Snake.xml"));
        m_guns = GamePropertyContainer::NewContainer(Vantle::AsciiString("Guns"));
        m_guns->SetCreateChildrenOfType(Vantle::AsciiString("GunProperties"));
        ASSERT_TRUE(ParseInto(m_guns.Get(), "Guns.xml"));
        GunProperties::SetGuns(m_guns);
        m_powerups = _GamePropertyPtr<SegmentPowerupProperties>(new SegmentPowerupProperties());
        m_powerups->SetupDefaults();
        SegmentPowerupProperties::SetInstance(m_powerups);
        SnakeWorld::SetInstance(&m_world);
        m_world.m_onCue = SnakeWorld::CueEvent(this, &RobotEnvironment::OnCue);
    }

    void StopRobot()
    {
        SnakeWorld::SetInstance(nullptr);
        SegmentPowerupProperties::SetInstance(_GamePropertyPtr<SegmentPowerupProperties>());
        GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer>());
        m_guns = _GamePropertyPtr<GamePropertyContainer>();
        m_powerups = _GamePropertyPtr<SegmentPowerupProperties>();
        m_manager->Destroy();
        EntityManager::SetInstance(nullptr);
        delete m_manager;
        GamePropertyManager::Destroy();
    }

    void OnCue(Vantle::AsciiString const& name) { m_cues.push_back(name._GetPtr()); }

    /// A robot at the position, still in its spawning state.
    Snake* MakeSnake(_Vector2<float> const& position = _Vector2<float>())
    {
        EntitySpawnInfo info;
        info.m_position = position;
        return static_cast<Snake*>(m_manager->Create(ENTITY_TYPE_SNAKE, &info));
    }

    SnakeSegment* MakeSegment(char const* name, _Vector2<float> const& position = _Vector2<float>())
    {
        EntitySpawnInfo info;
        info.m_position = position;
        return static_cast<SnakeSegment*>(m_manager->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(name)));
    }

    /// A robot whose chain holds the named segments, head to tail.
    Snake* MakeChain(std::vector<char const*> const& names)
    {
        Snake* snake = MakeSnake();
        for (char const* name : names)
        {
            snake->InsertSegmentAtTail(MakeSegment(name), true);
        }
        snake->CalcLength();
        return snake;
    }

    /// The template names of the chain between head and tail.
    static std::vector<std::string> ChainNames(Snake* snake)
    {
        std::vector<std::string> names;
        for (SnakeSegment* segment = snake->GetHead()->GetNextSegment(); segment != nullptr && segment != snake->GetTail();
             segment = segment->GetNextSegment())
        {
            names.push_back(segment->GetSegmentProperties()->GetName()._GetPtr());
        }
        return names;
    }

    /// One game frame: the session clock, the manager's passes and the removal of the dead.
    void Step(float dt)
    {
        m_world.m_sessionTime += dt;
        m_manager->Update(dt);
        m_manager->PostUpdate(dt);
    }

    /// Frames of dt until `seconds` have passed.
    void RunFor(float seconds, float dt)
    {
        int const frames = static_cast<int>(seconds / dt + 0.5f);
        for (int frame = 0; frame < frames; ++frame)
        {
            Step(dt);
        }
    }

    EntityManager* m_manager = nullptr;
    SnakeSegment::Builder* m_segments = nullptr;
    Snake::Builder* m_snakes = nullptr;
    _GamePropertyPtr<GamePropertyContainer> m_guns;
    _GamePropertyPtr<SegmentPowerupProperties> m_powerups;
    SnakeWorld m_world;
    std::vector<std::string> m_cues;
};

class RobotFixture : public ::testing::Test, public RobotEnvironment
{
protected:
    void SetUp() override { StartRobot(); }
    void TearDown() override { StopRobot(); }
};

} // namespace RobotTestSupport
