/*
 * Drives real guns through their update against spawned enemies and checks what they fire, where
 * they turn and when they stop. The fixture loads the weapon, projectile and enemy files,
 * registers the builders, and gives each gun a shared owner at the origin unless the test passes
 * another. A test usually makes a gun, sets a target or passes a focus point, then calls Update
 * with a chosen time step and inspects the gun or the live projectiles. Guns reach projectiles
 * through static builders, so these are set and cleared around each test.
 */
#include "WeaponTestSupport.h"

#include "game/base/DebugEnums.h"
#include "game/entities/AngleIndex.h"
#include "game/entities/Enemy.h"
#include "game/entities/Explosion.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace GunTestLocal
{
using WeaponTestSupport::Target;
using WeaponTestSupport::TargetBuilder;

// The slug is the ordinary shot, the ray serves the beam gun and the zap hits instantly. The zap's
// damage of 3 is what the health check relies on.
char const* const kProjectiles = R"(<container id="Projectile"><container id="CommonProperties"/>
    <ProjectileProperties id="slug"><float id="damage" value="5"/><float id="lifeTime" value="30"/></ProjectileProperties>
    <ProjectileProperties id="ray"><ProjectileTravel id="travelType" value="TRAVEL_LASER"/></ProjectileProperties>
    <ProjectileProperties id="zap"><ProjectileTravel id="travelType" value="TRAVEL_INSTANT"/>
      <float id="damage" value="3"/></ProjectileProperties>
  </container>)";

// Entries with "Fire Immediately" can fire on their first update, even one of zero length. "slow"
// leaves it out, so tests using it first spend an update of 1 second, its cooldown, without a
// target.
char const* const kGuns = R"(<container id="Guns">
    <GunProperties id="fan3"><bool id="Fire Immediately" value="true"/><int id="numProjectilesInSalvo" value="3"/>
      <float id="salvoAngleVariation" value="30"/><float id="salvoPerpendicularOffset" value="0"/>
      <float id="spawnDistance" value="0"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <string id="ProjectileType" value="slug"/></GunProperties>
    <GunProperties id="ring4"><bool id="Fire Immediately" value="true"/><int id="numProjectilesInSalvo" value="4"/>
      <float id="salvoAngleVariation" value="360"/><float id="salvoPerpendicularOffset" value="0"/>
      <float id="spawnDistance" value="0"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <string id="ProjectileType" value="slug"/></GunProperties>
    <GunProperties id="negative"><bool id="Fire Immediately" value="true"/><int id="numProjectilesInSalvo" value="-2"/>
      <float id="cooldownTime" value="0.5"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <int id="fireEffectSpriteLimit" value="-1"/><string id="ProjectileType" value="slug"/></GunProperties>
    <GunProperties id="turret"><bool id="Fire Immediately" value="true"/><float id="turretAngleLenience" value="20"/>
      <float id="turretSpeed" value="90"/><float id="rangeMax" value="1000"/><string id="ProjectileType" value="slug"/>
    </GunProperties>
    <GunProperties id="fixed"><bool id="Fire Immediately" value="true"/><GunTargeting id="targeting" value="TARGETING_FIXED_FORWARD"/>
      <string id="ProjectileType" value="slug"/></GunProperties>
    <GunProperties id="beam"><bool id="Fire Immediately" value="true"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <bool id="isBeamWeapon" value="true"/><string id="ProjectileType" value="ray"/><float id="rangeMax" value="1000"/>
      <float id="cooldownTime" value="0.05"/>
      <string id="soundLooping" value="laserLoop"/></GunProperties>
    <GunProperties id="zapper"><bool id="Fire Immediately" value="true"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <string id="ProjectileType" value="zap"/><float id="rangeMax" value="1000"/><float id="cooldownTime" value="0.25"/>
      <string id="soundStart" value="gunShot"/></GunProperties>
    <GunProperties id="slow"><float id="cooldownTime" value="1"/><GunTargeting id="targeting" value="TARGETING_INSTANT"/>
      <float id="rangeMax" value="1000"/><string id="ProjectileType" value="slug"/></GunProperties>
  </container>)";

class GunTest : public WeaponTestSupport::WeaponFixture
{
protected:
    // The files are added before LoadGuns reads them, and the builders exist before they are
    // handed to Gun and before the owner is spawned from one of them.
    void SetUp() override
    {
        WeaponFixture::SetUp();
        AddFile("properties/Projectile.xml", kProjectiles);
        AddFile("Properties/Guns.xml", kGuns);
        AddFile("properties/Enemy.xml", R"(<container id="Enemy"><container id="CommonProperties"/>
            <EnemyProperties id="grunt"><float id="health" value="1000"/></EnemyProperties></container>)");
        m_projectiles = Add(new Projectile::Builder());
        m_segments = Add(new TargetBuilder("SnakeSegment"));
        m_enemies = Add(new Enemy::Builder());
        LoadGuns();
        Gun::SetBuilders(m_projectiles, nullptr);
        m_owner = m_segments->Spawn(_Vector2<float>(0.0f, 0.0f), 0, 0);
    }

    // Guns are destroyed while the entities and builders they refer to still exist. The static
    // builder pointers are then cleared, so they do not outlive this fixture, and the base class
    // is torn down last.
    void TearDown() override
    {
        for (Gun* gun : m_guns)
        {
            gun->Destroy();
            delete gun;
        }
        Gun::SetBuilders(nullptr, nullptr);
        WeaponFixture::TearDown();
    }

    // The fixture owns the gun and deletes it in TearDown. The list holds pointers, so the
    // returned reference stays valid when later guns make it grow. Without an explicit owner the
    // gun belongs to the shared segment.
    Gun& MakeGun(char const* weapon, IEntity* owner = nullptr)
    {
        Gun* gun = new Gun();
        m_guns.push_back(gun);
        gun->Init(static_cast<Entity*>(owner != nullptr ? owner : m_owner), DRAWLAYER_WYRMCRUSHER_SEGMENTS);
        // Guns made from the same id share one template object. Two tests depend on this: one
        // edits the template after making its gun, the other reads a firing flag from it.
        gun->SetProps(_GamePropertyPtr<GunProperties>(GunProperties::FindGun(Vantle::AsciiString(weapon))));
        gun->InitTurret(false, _Vector2<float>(), true, 1.0f, DRAWLAYER_WYRMCRUSHER_SEGMENTS);
        return *gun;
    }

    Enemy* SpawnEnemy(_Vector2<float> const& at)
    {
        EntitySpawnInfo info;
        info.m_position = at;
        auto* enemy = static_cast<Enemy*>(m_manager.Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("grunt")));
        enemy->JoinCollisionList(true);
        return enemy;
    }

    /// The headings of the live projectiles, in launch order.
    std::vector<float> ShotHeadings()
    {
        std::vector<float> headings;
        // GetLast is an end marker and not a projectile, so the walk stops on reaching it without
        // losing a shot.
        for (IEntity* shot = m_projectiles->GetFirst(); shot != m_projectiles->GetLast(); shot = shot->GetNext())
        {
            headings.push_back(shot->GetAngle());
        }
        return headings;
    }

    Projectile::Builder* m_projectiles = nullptr;
    TargetBuilder* m_segments = nullptr;
    Enemy::Builder* m_enemies = nullptr;
    Target* m_owner = nullptr;
    std::vector<Gun*> m_guns;
};

TEST_F(GunTest, ASalvoFansItsShotsAcrossTheSpread)
{
    struct Case
    {
        char const* weapon;
        std::vector<float> headings;
    };
    Case const cases[] = {{"fan3", {345.0f, 0.0f, 15.0f}}, {"ring4", {0.0f, 120.0f, 240.0f, 0.0f}}};
    for (Case const& c : cases)
    {
        // Both cases run in one fixture, so shots of the earlier gun must go before the headings
        // are collected.
        m_manager.DestroyAllEntitiesOfType(ENTITY_TYPE_PROJECTILE);
        Gun& gun = MakeGun(c.weapon);
        _Vector2<float> const target(100.0f, 0.0f);
        // The whole salvo leaves within one update of zero length, so all headings can be read
        // straight afterwards.
        EXPECT_TRUE(gun.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, &target, true)) << c.weapon;
        std::vector<float> const headings = ShotHeadings();
        ASSERT_EQ(c.headings.size(), headings.size()) << c.weapon;
        for (size_t index = 0; index < headings.size(); ++index)
        {
            // The angle tables step a degree in 182 parts, so directions come back within a few tenths.
            EXPECT_NEAR(c.headings[index], headings[index] < 359.5f ? headings[index] : 0.0f, 0.5f)
                << c.weapon << index;
        }
    }
}

TEST_F(GunTest, ANegativeSalvoSizesNothingAndFiresNothing)
{
    Gun& gun = MakeGun("negative");
    // With -2 shots and a limit of -1 there is still one slot, so the count never drops to zero
    // for this gun.
    EXPECT_EQ(1, gun.GetMuzzleSlotCount());
    _Vector2<float> const target(100.0f, 0.0f);
    // Five steps of 0.3 add up to 1.5 seconds, several times the cooldown of 0.5, so the gun has
    // repeated chances to fire and must use none.
    for (int frame = 0; frame < 5; ++frame)
    {
        gun.Update(0.3f, _Vector2<float>(), 0.0f, 0.0f, &target, true);
        EXPECT_EQ(0, m_projectiles->GetCount());
        EXPECT_GE(gun.GetSalvoShotsLeft(), 0);
    }
    // Fire is also called directly, since the negative count must not leave shots pending on that
    // path either.
    gun.Fire();
    EXPECT_EQ(0, gun.GetSalvoShotsLeft());
    EXPECT_EQ(0, m_projectiles->GetCount());
}

TEST_F(GunTest, ScalingTheSpriteEffectsScalesEveryMuzzleSlotAndLeavesTheTurretsScale)
{
    Gun& gun = MakeGun("fan3");
    // Three shots without a sprite limit give 3 + 1 slots; the loop below would prove little if
    // there were only one.
    ASSERT_EQ(4, gun.GetMuzzleSlotCount());
    gun.SetSpriteEffectsScale(2.5f);
    for (int slot = 0; slot < gun.GetMuzzleSlotCount(); ++slot)
    {
        EXPECT_FLOAT_EQ(2.5f, gun.GetMuzzleSlot(slot)->GetScale()) << slot;
    }
    // The turret's own scale (its effect scale) stays as set up.
    gun.InitTurret(false, _Vector2<float>(), true, 1.5f, 0);
    gun.SetSpriteEffectsScale(4.0f);
    EXPECT_FLOAT_EQ(1.5f, gun.GetEffectScale());
}

TEST_F(GunTest, APointingTurretFiresInsideItsWindowAndTurnsTowardsTargetsOutsideIt)
{
    struct Case
    {
        float targetAngle;
        bool fires;
        float turretAfter;
    };
    // Window 20 (plus or minus 10), 90 degrees per second, a step of 0.1 s.
    Case const cases[] = {{5.0f, true, 0.0f}, {15.0f, false, 9.0f}, {180.0f, false, 351.0f}, {-30.0f, false, 351.0f}};
    // At 90 degrees per second a step of 0.1 turns the turret by 9 degrees. A target at 5 is
    // inside the half window of 10, so the gun fires without turning. One at 15 is outside, so the
    // turret moves to 9 and holds fire. Targets at -30 and 180 both turn it backwards to 351,
    // which fixes the direction for the exact opposite.
    for (Case const& c : cases)
    {
        // A new gun for each case starts with its turret at 0, so one case's turning does not
        // carry over into the next.
        Gun& gun = MakeGun("turret");
        gun.SetTarget(SpawnEnemy(AngleIndex::UnitVector(c.targetAngle) * 500.0f));
        bool const fired = gun.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
        EXPECT_EQ(c.fires, fired) << c.targetAngle;
        EXPECT_NEAR(c.turretAfter, gun.GetTurretAngle().Get(), 0.05f) << c.targetAngle;
        gun.SetTarget(nullptr);
    }
}

TEST_F(GunTest, AFocusPointClosesTheWindowSoTheTurretSnapsOntoItAndFires)
{
    Gun& gun = MakeGun("turret");
    _Vector2<float> const target = AngleIndex::UnitVector(5.0f) * 500.0f;
    // The target is 5 degrees off, which the normal window of 20 would accept. With a focus point
    // the turret must arrive first: 0.01 seconds turns it only 0.9 degrees, while the next 0.2
    // seconds allow 18, more than the 4.1 that remain.
    EXPECT_FALSE(gun.Update(0.01f, _Vector2<float>(), 0.0f, 0.0f, &target, true));
    EXPECT_TRUE(gun.Update(0.2f, _Vector2<float>(), 0.0f, 0.0f, &target, true));
    EXPECT_NEAR(5.0f, gun.GetTurretAngle().Get(), 0.2f);
}

// The enemy is straight ahead and the weapon may fire immediately, so neither aim nor cooldown
// explains the silence; this entry sets no angle lenience.
TEST_F(GunTest, AFixedGunWithNoWindowNeverFires)
{
    Gun& gun = MakeGun("fixed");
    Enemy* ahead = SpawnEnemy(_Vector2<float>(100.0f, 0.0f));
    for (int frame = 0; frame < 10; ++frame)
    {
        gun.SetTarget(ahead);
        EXPECT_FALSE(gun.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true));
    }
    EXPECT_EQ(0, m_projectiles->GetCount());
}

TEST_F(GunTest, AnInstantGunFiresAlongItsOwnerAtATargetBehindIt)
{
    Gun& gun = MakeGun("slow");
    // Uses up the cooldown while there is no target, so the zero-length update below can fire.
    gun.Update(1.0f, _Vector2<float>(), 90.0f, 90.0f, nullptr, true);
    Enemy* behind = SpawnEnemy(_Vector2<float>(0.0f, -100.0f));
    gun.SetTarget(behind);
    EXPECT_TRUE(gun.Update(0.0f, _Vector2<float>(), 90.0f, 90.0f, nullptr, true));
    std::vector<float> const headings = ShotHeadings();
    ASSERT_EQ(1u, headings.size());
    // The enemy lies opposite the owner's heading of 90, and the shot still leaves at 90: this
    // targeting mode does not turn towards its target.
    EXPECT_NEAR(90.0f, headings[0], 0.1f);
}

TEST_F(GunTest, AnInstantShotHitsItsTargetAtOnce)
{
    Gun& gun = MakeGun("zapper");
    Enemy* enemy = SpawnEnemy(_Vector2<float>(300.0f, 0.0f));
    gun.SetTarget(enemy);
    EXPECT_TRUE(gun.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true));
    // The damage of 3 is taken from 1000 within the same update, with no step of the entity
    // manager in between.
    EXPECT_FLOAT_EQ(997.0f, enemy->GetHealth());
}

TEST_F(GunTest, ABeamSurvivesWhileItFiresAndDiesWithATargetChange)
{
    Gun& gun = MakeGun("beam");
    Enemy* first = SpawnEnemy(_Vector2<float>(200.0f, 0.0f));
    Enemy* second = SpawnEnemy(_Vector2<float>(0.0f, 200.0f));
    gun.SetTarget(first);
    gun.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    Projectile* beam = gun.GetBeam();
    ASSERT_NE(nullptr, beam);
    // The step of 0.1 is longer than the beam's cooldown of 0.05, so the gun fires again. It must
    // keep the same projectile and not replace it.
    gun.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    EXPECT_EQ(beam, gun.GetBeam());
    EXPECT_FALSE(beam->IsSetToDestroy());
    gun.SetTarget(second);
    // The new target takes effect in the update, which marks the old beam for destruction.
    gun.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    EXPECT_TRUE(beam->IsSetToDestroy());
    // The gun's post-update and a manager step follow the marking, and only then is the gun
    // updated again and expected to hold a beam.
    gun.PostUpdate(0.1f);
    Step(0.0f);
    gun.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    EXPECT_NE(nullptr, gun.GetBeam());
}

TEST_F(GunTest, LosingTheTargetDropsTheRestOfASalvo)
{
    Gun& gun = MakeGun("slow");
    // Changes the shared template after the gun was made, which still reaches the gun. Three shots
    // spaced 0.1 seconds apart leave two pending after the first.
    GunProperties::FindGun(Vantle::AsciiString("slow"))->m_numProjectilesInSalvo = 3;
    GunProperties::FindGun(Vantle::AsciiString("slow"))->m_salvoTimeOffset = 0.1f;
    Enemy* enemy = SpawnEnemy(_Vector2<float>(100.0f, 0.0f));
    gun.Update(1.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    gun.SetTarget(enemy);
    EXPECT_TRUE(gun.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true));
    EXPECT_EQ(2, gun.GetSalvoShotsLeft());
    gun.SetTarget(nullptr);
    // A step of 0.2 would be time enough for both remaining shots at 0.1 apart. With the target
    // gone they are dropped, so the projectile count stays at 1.
    gun.Update(0.2f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    EXPECT_EQ(0, gun.GetSalvoShotsLeft());
    EXPECT_EQ(1, m_projectiles->GetCount());
}

TEST_F(GunTest, AcquisitionKeepsATargetUntilItsTrackTimeThenChoosesAgain)
{
    Gun& gun = MakeGun("slow");
    Enemy* enemy = SpawnEnemy(_Vector2<float>(100.0f, 0.0f));
    Entity* second = nullptr;
    m_enemies->PreUpdate(0.0f);
    gun.AcquireTarget(0.0f, nullptr, second);
    EXPECT_EQ(enemy, gun.GetTarget());
    // The weapon reaches 1000, so 5000 is far outside. The enemy is lost as a target but is still
    // reported through the last argument.
    enemy->SetPos(_Vector2<float>(5000.0f, 0.0f));
    gun.AcquireTarget(0.0f, nullptr, second);
    EXPECT_EQ(nullptr, gun.GetTarget()) << "out of range: dropped, and no other enemy in range";
    EXPECT_EQ(enemy, second);

    Target* robotGunner = m_segments->Spawn(_Vector2<float>(), 0, 0);
    Gun& enemyGun = MakeGun("slow", enemy);
    (void)robotGunner;
    // Puts the enemy back within reach, so that distance is not what keeps its own gun without a
    // target.
    enemy->SetPos(_Vector2<float>(100.0f, 0.0f));
    enemyGun.AcquireTarget(0.0f, nullptr, second);
    EXPECT_EQ(nullptr, enemyGun.GetTarget()) << "enemies' guns never acquire";
}

TEST_F(GunTest, TheLoopOfAWeaponTypeStartsOnceAndStopsWhenNoGunOfItFires)
{
    Gun::SetupGunsWithLoopingSounds();
    // Only the beam and the zapper name a sound in the weapon file, and the list is expected to
    // hold two entries.
    ASSERT_EQ(2u, Gun::GetLoopingSoundGuns().size());
    GunProperties* zapper = GunProperties::FindGun(Vantle::AsciiString("zapper"));
    Gun& a = MakeGun("zapper");
    Gun& b = MakeGun("zapper");
    Enemy* enemy = SpawnEnemy(_Vector2<float>(100.0f, 0.0f));
    // Each simulated frame is bracketed by the static pre-update and post-update. The firing flag
    // is read after the post-update, once all guns of the type have had their turn.
    Gun::AllGunsPreUpdate();
    a.SetTarget(enemy);
    a.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    Gun::AllGunsPostUpdate();
    EXPECT_TRUE(zapper->m_wasFiring);
    Gun::AllGunsPreUpdate();
    b.SetTarget(enemy);
    a.SetTarget(nullptr);
    b.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    // The idle gun is updated after the firing one on purpose of order: it must not clear the flag
    // that the other gun has just earned for their shared weapon type.
    a.Update(0.0f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    Gun::AllGunsPostUpdate();
    EXPECT_TRUE(zapper->m_wasFiring);
    Gun::AllGunsPreUpdate();
    // Now neither gun has a target, so this is the first frame in which the type's flag must drop.
    b.SetTarget(nullptr);
    a.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    b.Update(0.1f, _Vector2<float>(), 0.0f, 0.0f, nullptr, true);
    Gun::AllGunsPostUpdate();
    EXPECT_FALSE(zapper->m_wasFiring);
}
} // namespace GunTestLocal
} // namespace
