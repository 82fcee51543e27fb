// One frame of a busy fight as the play session runs it: a robot of 30 segments with every
// turret hunting, 50 enemies around it, 200 projectiles in flight and a street of buildings.
// Enemies and projectiles that die are replaced before the next frame, so every frame carries
// the same load. The reported CPU time per iteration is the main thread's time for the session's
// update (touch model, entity updates, collision pass, removals) and the entities' draw
// submission.

#include "game/states/SessionTestSupport.h"

#include "core/math/Random.h"
#include "game/world/Building.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace BusyFightLocal
{
using SessionTestSupport::SessionEnvironment;

constexpr int kSegments = 30;
constexpr int kEnemies = 50;
constexpr int kProjectiles = 200;
constexpr int kBuildingsPerSide = 10;
constexpr float kFrame = 1.0f / 60.0f;
// Secondary colours in turn: neither mixed nor merged, so the chain keeps its length.
char const* const kColours[] = {"orange", "green", "purple"};

int CountActive(IEntityBuilder* builder)
{
    int count = 0;
    for (IEntity* entity = builder->GetFirst(); entity != nullptr; entity = entity->GetNext())
    {
        count += entity->IsSetToDestroy() ? 0 : 1;
    }
    return count;
}

class BusyFight : public SessionEnvironment
{
public:
    void SetUp()
    {
        Start();
        m_buildings = new Building::Builder();
        m_manager->AddBuilder(m_buildings);
        m_buildings->LoadContent();
        RobotTestSupport::ParseInto(m_buildings->GetPropertyContainer(), "Building.xml");
        Math::g_random = Math::Random(7);
        std::vector<char const*> chain;
        for (int index = 0; index < kSegments; ++index)
        {
            chain.push_back(kColours[index % 3]);
        }
        // The victory mark keeps the chain whole: its segments take no damage, so every frame
        // carries all 30 turrets.
        MakeChain(chain)->SetVictory(true);
        m_session->Create();
        for (int index = 0; index < kBuildingsPerSide * 2; ++index)
        {
            EntitySpawnInfo info;
            info.m_position = _Vector2<float>(-900.0f + 180.0f * (index % kBuildingsPerSide), index < kBuildingsPerSide ? 400.0f : -400.0f);
            m_manager->Create(ENTITY_TYPE_BUILDING, &info, Vantle::AsciiString("house"));
        }
        // Past the landing, so the robot walks and fights.
        for (int frame = 0; frame < 180; ++frame)
        {
            Frame();
        }
    }

    void TearDown() { Stop(); }

    /// Brings the enemies and the projectiles back to their counts.
    void TopUp()
    {
        for (int count = CountActive(m_enemies); count < kEnemies; ++count)
        {
            float const angle = Math::g_random.NextFloat(6.2831853f);
            float const distance = 250.0f + Math::g_random.NextFloat(350.0f);
            MakeEnemy("infantry", _Vector2<float>(std::cos(angle) * distance, std::sin(angle) * distance));
        }
        for (int count = CountActive(m_projectiles); count < kProjectiles; ++count)
        {
            EntitySpawnInfo info;
            float const angle = Math::g_random.NextFloat(6.2831853f);
            info.m_position = _Vector2<float>(std::cos(angle) * 500.0f, std::sin(angle) * 500.0f);
            info.m_velocity = _Vector2<float>(-std::cos(angle) * 300.0f, -std::sin(angle) * 300.0f);
            info.m_angle = angle * 57.29578f + 180.0f;
            m_manager->Create(ENTITY_TYPE_PROJECTILE, &info, Vantle::AsciiString("RedBlaster1"));
        }
    }

    Building::Builder* m_buildings = nullptr;
};

void BM_BusyFightFrame(benchmark::State& state)
{
    BusyFight fight;
    fight.SetUp();
    for (auto _ : state)
    {
        state.PauseTiming();
        fight.TopUp();
        state.ResumeTiming();
        fight.m_session->Update(kFrame);
        fight.m_session->Draw();
        fight.m_manager->Draw();
    }
    state.counters["enemies"] = CountActive(fight.m_enemies);
    state.counters["projectiles"] = CountActive(fight.m_projectiles);
    state.counters["buildings"] = CountActive(fight.m_buildings);
    state.counters["segments"] = fight.m_session->GetSnake() != nullptr ? fight.m_session->GetSnake()->GetSegmentCount() : 0;
    fight.TearDown();
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMillisecond);

} // namespace BusyFightLocal

BENCHMARK_MAIN();
