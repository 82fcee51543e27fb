// One frame of a robot of 60 segments walking toward map targets with every turret updating,
// while 24 projectiles sit among its segments: the entity manager's pre-update, update,
// collision pass (each hit damages a segment and heals it back, so the chain stays whole) and
// post-update, plus the robot's own collision query from each projectile. The frame time is
// the reported time per iteration.

#include "game/base/DebugEnums.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/GunProperties.h"
#include "game/entities/TypedEntityBuilder.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "gamecore/shapes/ColCircle.h"
#include "game/robot/RobotPropertyFiles.h"
#include "properties/GamePropertyManager.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>

namespace SnakeBenchmarkLocal
{
using RobotTestSupport::ParseInto;

constexpr int kSegments = 60;
constexpr int kProbes = 24;
constexpr float kFrame = 1.0f / 60.0f;

/// A stand-in projectile: a circle that hurts what it touches.
class Probe : public Entity
{
public:
    Probe() : m_circle(_Vector2<float>(), 12.0f) {}
    // The collision shape points at the probe's own circle, so a probe must not be copied or moved
    // after this. Without spawn info it starts at the origin.
    void Init(EntitySpawnInfo* info) override
    {
        m_position = info != nullptr ? info->m_position : _Vector2<float>();
        m_circle.SetPosition(m_position);
        m_collisionShape = &m_circle;
        m_collisionType = Collision::CF_PROJECTILE;
        m_collisionTarget = Collision::CF_PLAYER;
    }
    void Destroy() override {}
    // The circle keeps its own position, so it has to be moved along with the entity; otherwise
    // hits would be tested at the old place.
    void SetPos(_Vector2<float> const& position) override
    {
        m_position = position;
        m_circle.SetPosition(position);
    }
    void CollisionResponse(IEntity* other, _Vector2<float> const*) override
    {
        // The cast has no check and relies on the target mask set in Init: what a probe meets as
        // CF_PLAYER here is a segment. The amount really lost is healed back, so scaled damage
        // evens out too.
        SnakeSegment* segment = static_cast<SnakeSegment*>(other);
        float const lost = segment->TakeDamage(1.0f, this);
        segment->HealSegment(0, lost);
        ++m_hits;
    }
    int m_hits = 0;
    Vantle::ColCircle m_circle;
};

class ProbeBuilder : public TypedEntityBuilder<Probe>
{
public:
    // The builder gets the same count as the probe list, so the two must change together.
    ProbeBuilder() : TypedEntityBuilder<Probe>(Vantle::AsciiString("Probe"), Vantle::AsciiString("none"), kProbes, 0) {}
};

// The benchmark library may call this function several times while it settles the iteration count,
// so it builds its whole world each time and takes the globals down at the end. Setup and warm-up
// stand outside the timed loop.
void RobotFrame(benchmark::State& state)
{
    GamePropertyManager::Init(false, "base");
    EntityManager* manager = new EntityManager();
    EntityManager::SetInstance(manager);
    SnakeSegment::Builder* segments = new SnakeSegment::Builder();
    Snake::Builder* snakes = new Snake::Builder();
    ProbeBuilder* probes = new ProbeBuilder();
    manager->AddBuilder(probes);
    manager->AddBuilder(segments);
    manager->AddBuilder(snakes);
    manager->LoadContent();
    _GamePropertyPtr<GamePropertyContainer> guns = GamePropertyContainer::NewContainer(Vantle::AsciiString("Guns"));
    guns->SetCreateChildrenOfType(Vantle::AsciiString("GunProperties"));
    if (!ParseInto(segments->GetPropertyContainer(), "SnakeSegment.xml") ||
        !ParseInto(snakes->GetPropertyContainer(), "Snake.xml") || !ParseInto(guns.Get(), "Guns.xml"))
    {
        state.SkipWithError("the robot's property files did not load");
        return;
    }
    GunProperties::SetGuns(guns);
    _GamePropertyPtr<SegmentPowerupProperties> powerups(new SegmentPowerupProperties());
    powerups->SetupDefaults();
    SegmentPowerupProperties::SetInstance(powerups);
    SnakeWorld world;
    world.m_sectionMin = _Vector2<float>(-4000.0f, -4000.0f);
    world.m_sectionMax = _Vector2<float>(4000.0f, 4000.0f);
    char const* const colours[] = {"red", "orange", "yellow", "green", "blue", "purple"};
    char const* const weapons[] = {"RedBlaster", "OrangeFlak", "YellowBolt", "GreenNeedle", "BlueBeam", "PurpleVoid"};
    for (int colour = 0; colour < 6; ++colour)
    {
        world.m_weapons[colour] = Vantle::AsciiString(weapons[colour]);
    }
    // The world is a local variable behind a global pointer, which is why the pointer is reset
    // before the function ends.
    SnakeWorld::SetInstance(&world);

    EntitySpawnInfo info;
    Snake* snake = static_cast<Snake*>(manager->Create(ENTITY_TYPE_SNAKE, &info));
    for (int index = 0; index < kSegments; ++index)
    {
        // Top-level segments in a repeating colour order never merge or mix.
        std::string const name = std::string(colours[index % 6]) + "3";
        EntitySpawnInfo segmentInfo;
        snake->InsertSegmentAtTail(
            static_cast<SnakeSegment*>(manager->Create(ENTITY_TYPE_SEGMENT, &segmentInfo, Vantle::AsciiString(name.c_str()))),
            true);
    }
    snake->StartRampaging();
    // Two seconds of untimed frames let the robot get going before the measurement. The session
    // time is moved on by hand in each frame, here and in the timed loop.
    for (int frame = 0; frame < 120; ++frame)
    {
        world.m_sessionTime += kFrame;
        manager->Update(kFrame);
        manager->PostUpdate(kFrame);
    }
    Probe* probeList[kProbes];
    for (int index = 0; index < kProbes; ++index)
    {
        // The probes are created after the warm-up, so their hit counts cover the timed frames
        // alone.
        probeList[index] = static_cast<Probe*>(manager->Create(Vantle::AsciiString("Probe"), &info));
    }

    int frame = 0;
    int hits = 0;
    for (auto _ : state)
    {
        if (frame % 240 == 0)
        {
            // The target turns a quarter circle every 240 frames: frame 0 gives 0, frame 240 gives
            // 90 degrees, and frame 960 is back at 0. It lies 2000 units from where the robot then
            // stands, so there is distance left to walk.
            float const turn = static_cast<float>(frame / 240 % 4) * 1.5707964f;
            snake->SetMapTarget(snake->GetPos() + _Vector2<float>(std::cos(turn), std::sin(turn)) * 2000.0f);
        }
        // Each projectile sits on a segment spread along the chain.
        SnakeSegment* segment = snake->GetHead();
        for (int index = 0; index < kProbes && segment != nullptr; ++index)
        {
            probeList[index]->SetPos(segment->GetPos() + _Vector2<float>(5.0f, 0.0f));
            _Vector2<float> push;
            hits += snake->TestSnakeCollision(probeList[index]->GetPos(), 20.0f, push) ? 1 : 0;
            // Two links are skipped after each probe: probe 0 sits on the head and probe 23 is 46
            // links behind it. The null checks end the walk early if the chain is shorter.
            for (int step = 0; step < 2 && segment != nullptr; ++step)
            {
                segment = segment->GetNextSegment();
            }
        }
        world.m_sessionTime += kFrame;
        manager->Update(kFrame);
        manager->PostUpdate(kFrame);
        ++frame;
    }
    int totalHits = 0;
    for (Probe* probe : probeList)
    {
        totalHits += probe->m_hits;
    }
    state.counters["segments"] = static_cast<double>(snake->GetSegmentCount());
    // Hits come from the manager's collision pass and are averaged over the frames run, with 0 if
    // there were none.
    state.counters["hitsPerFrame"] = frame > 0 ? static_cast<double>(totalHits) / frame : 0.0;
    // Nothing else reads the result of the direct collision queries, so this keeps the compiler
    // from removing them from the measured work.
    benchmark::DoNotOptimize(hits);

    SnakeWorld::SetInstance(nullptr);
    SegmentPowerupProperties::SetInstance(_GamePropertyPtr<SegmentPowerupProperties>());
    GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer>());
    // The manager destroys its contents while it is still the global instance, so code that looks
    // it up during destruction finds it. It is deleted after the pointer is cleared.
    manager->Destroy();
    EntityManager::SetInstance(nullptr);
    delete manager;
    GamePropertyManager::Destroy();
}
BENCHMARK(RobotFrame)->Unit(benchmark::kMicrosecond);
} // namespace SnakeBenchmarkLocal

BENCHMARK_MAIN();
