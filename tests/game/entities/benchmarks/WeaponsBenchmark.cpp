// One frame of weapons at scale: 256 projectiles (the pool's size) stepped twice, which stands in
// for 512, and 100 guns acquiring targets among 100 enemies, aiming and firing, with the entity
// manager's update, collision pass and post-update. Reports the CPU time of one frame.

#include "../EntityTestSupport.h"
#include "../WeaponTestSupport.h"

#include "game/base/DebugEnums.h"
#include "game/entities/Enemy.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace WeaponsBenchmarkLocal
{
const float kFrameTime = 1.0f / 60.0f;

char const* const kProjectiles = R"(<container id="Projectile"><container id="CommonProperties"/>
    <ProjectileProperties id="slug"><float id="damage" value="5"/><float id="lifeTime" value="30"/></ProjectileProperties>
  </container>)";

char const* const kGuns = R"(<container id="Guns">
    <GunProperties id="slow"><float id="cooldownTime" value="1"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <float id="rangeMax" value="1000"/><string id="ProjectileType" value="slug"/></GunProperties>
  </container>)";

/// The weapons' world: files in memory, the projectile, segment and enemy builders, the guns.
/// Set up and torn down by hand, outside any test run.
class Weapons : public WeaponTestSupport::WeaponFixture
{
public:
    void Start()
    {
        SetUp();
        AddFile("properties/Projectile.xml", kProjectiles);
        AddFile("Properties/Guns.xml", kGuns);
        AddFile("properties/Enemy.xml", R"(<container id="Enemy"><container id="CommonProperties"/>
            <EnemyProperties id="grunt"><float id="health" value="1000000"/></EnemyProperties></container>)");
        m_projectiles = Add(new Projectile::Builder());
        m_segments = Add(new WeaponTestSupport::TargetBuilder("SnakeSegment"));
        Add(new Enemy::Builder());
        LoadGuns();
        Gun::SetBuilders(m_projectiles, nullptr);
        m_owner = m_segments->Spawn(_Vector2<float>(0.0f, 0.0f), 0, 0);
        for (int index = 0; index < 100; ++index)
        {
            EntitySpawnInfo info;
            info.m_position = _Vector2<float>(static_cast<float>(index % 10) * 40.0f, static_cast<float>(index / 10) * 40.0f);
            auto* enemy = static_cast<Enemy*>(m_manager.Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("grunt")));
            enemy->JoinCollisionList(true);
        }
        for (int index = 0; index < 100; ++index)
        {
            Gun* gun = new Gun();
            m_guns.push_back(gun);
            gun->Init(static_cast<Entity*>(m_owner), DRAWLAYER_WYRMCRUSHER_SEGMENTS);
            gun->SetProps(_GamePropertyPtr<GunProperties>(GunProperties::FindGun(Vantle::AsciiString("slow"))));
            gun->InitTurret(false, _Vector2<float>(), true, 1.0f, DRAWLAYER_WYRMCRUSHER_SEGMENTS);
        }
        for (int index = 0; index < 256; ++index)
        {
            EntitySpawnInfo info;
            info.m_position = _Vector2<float>(static_cast<float>(index), -300.0f);
            info.m_velocity = _Vector2<float>(0.0f, 1.0f);
            info.m_owner = m_owner;
            m_manager.Create(ENTITY_TYPE_PROJECTILE, &info, Vantle::AsciiString("slug"));
        }
    }

    void Frame()
    {
        Entity* second = nullptr;
        m_manager.Update(kFrameTime);
        for (IEntity* shot = m_projectiles->GetFirst(); shot != m_projectiles->GetLast(); shot = shot->GetNext())
        {
            shot->Update(kFrameTime);
        }
        for (Gun* gun : m_guns)
        {
            gun->AcquireTarget(kFrameTime, nullptr, second);
            gun->Update(kFrameTime, _Vector2<float>(200.0f, 200.0f), 0.0f, 0.0f, nullptr, false);
            gun->PostUpdate(kFrameTime);
        }
        m_manager.PostUpdate(kFrameTime);
    }

    void Stop()
    {
        for (Gun* gun : m_guns)
        {
            gun->Destroy();
            delete gun;
        }
        m_guns.clear();
        Gun::SetBuilders(nullptr, nullptr);
        TearDown();
    }

    int ProjectileCount() const { return m_projectiles->GetCount(); }

private:
    void TestBody() override {}

    Projectile::Builder* m_projectiles = nullptr;
    WeaponTestSupport::TargetBuilder* m_segments = nullptr;
    WeaponTestSupport::Target* m_owner = nullptr;
    std::vector<Gun*> m_guns;
};

// Each iteration is a fresh world run for a second of play, so every frame has the full load (the
// projectiles live 30 s); setting up and tearing down are not timed.
void BM_WeaponsFrame(benchmark::State& state)
{
    int const frames = 60;
    double projectiles = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Weapons weapons;
        weapons.Start();
        state.ResumeTiming();
        for (int frame = 0; frame < frames; ++frame)
        {
            weapons.Frame();
        }
        state.PauseTiming();
        projectiles = weapons.ProjectileCount();
        weapons.Stop();
        state.ResumeTiming();
    }
    state.counters["projectiles"] = projectiles;
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WeaponsFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace WeaponsBenchmarkLocal

BENCHMARK_MAIN();
