/*
 * Feeds small XML property files to the weapon fixture, loads them with LoadGuns and checks what
 * the resulting gun templates hold. Templates are fetched by id, so each test has to add its files
 * before loading and look guns up afterwards. The healing test adds projectile and drone templates
 * as well, because a gun's answer there depends on the chain of references behind it. The last
 * test loads nothing and checks the defaults of projectile and explosion properties directly.
 */
#include "WeaponTestSupport.h"

#include "game/entities/ExplosionProperties.h"
#include "game/entities/GunProperties.h"
#include "game/entities/ProjectileProperties.h"

#include <gtest/gtest.h>

namespace
{
namespace GunPropertiesTestLocal
{
class GunPropertiesTest : public WeaponTestSupport::WeaponFixture
{
protected:
    // Looks up a loaded template by its id. The result can be dereferenced only when the id is in
    // the loaded file, which is why the first two tests assert on it before reading fields.
    GunProperties* Gun(char const* name) { return GunProperties::FindGun(Vantle::AsciiString(name)); }
};

TEST_F(GunPropertiesTest, AnEntryWithoutKeysIsAPointingOneShotWeaponWithNothingToFire)
{
    // The entry has an id and no keys, so each value checked below is a default and not something
    // read from the file.
    AddFile("Properties/Guns.xml", R"(<container id="Guns"><GunProperties id="plain"/></container>)");
    LoadGuns();
    GunProperties* gun = Gun("plain");
    ASSERT_NE(nullptr, gun);
    EXPECT_EQ(GunTargeting::TARGETING_POINT_AT, gun->m_targeting);
    EXPECT_FLOAT_EQ(1.0f, gun->m_cooldownTime);
    EXPECT_FLOAT_EQ(0.0f, gun->m_rangeMin);
    EXPECT_FLOAT_EQ(300.0f, gun->m_rangeMax);
    EXPECT_EQ(1, gun->m_numProjectilesInSalvo);
    EXPECT_EQ(1, gun->m_salvoMultiply);
    EXPECT_TRUE(gun->m_demoWallsKillBullets);
    // An unset reference resolves to null, and the two queries at the end must answer false in
    // that state instead of following the reference.
    EXPECT_EQ(nullptr, GunProperties::Resolve(gun->m_projectileType));
    EXPECT_EQ(nullptr, GunProperties::Resolve(gun->m_droneType));
    EXPECT_FALSE(gun->IsHealing());
    EXPECT_FALSE(gun->IsVampiric());
}

// Checks the mapping from key to field one by one. A key renamed on only one side leaves its field
// at the default and fails here.
TEST_F(GunPropertiesTest, EveryKeyIsReadAsTheFileSpellsIt)
{
    // Keys are matched by their exact spelling, and the styles are mixed: some have spaces and
    // capitals, such as "Fire Immediately", others are camel case. Values are picked away from the
    // known defaults, for example 2.5 against a cooldown of 1 and 420 against a maximum range of
    // 300, so a key that is ignored shows up.
    AddFile("Properties/Guns.xml", R"(<container id="Guns"><GunProperties id="full">
        <bool id="Fire Immediately" value="true"/><float id="cooldownTime" value="2.5"/>
        <float id="cooldownTimeVariation" value="0.5"/><float id="rangeMin" value="40"/><float id="rangeMax" value="420"/>
        <float id="rangeFiringProportion" value="0.8"/><float id="spawnDistance" value="12"/>
        <float id="turretSpeed" value="90"/><float id="projectileSpeed" value="250"/>
        <float id="turretInAccuracy" value="6"/><float id="turretAngleLenience" value="20"/>
        <float id="projectileSpeedVariation" value="0.2"/><float id="turrentMinEnemyTrackTime" value="1.5"/>
        <float id="freezeTurretOnFire" value="0.3"/><GunTargeting id="targeting" value="TARGETING_FIXED_FORWARD"/>
        <int id="numProjectilesInSalvo" value="4"/><float id="salvoAngleVariation" value="30"/>
        <float id="salvoPerpendicularOffset" value="8"/><float id="salvoTimeOffset" value="0.1"/>
        <float id="salvoPhaseOffset" value="0.5"/><bool id="salvoTickTock" value="true"/>
        <int id="salvoMultiply" value="2"/><float id="salvoMultiplyPhaseOffset" value="0.25"/>
        <bool id="isBeamWeapon" value="true"/><bool id="sweepingTarget" value="true"/>
        <string id="soundStartSalvo" value="a"/><string id="soundLooping" value="b"/><string id="soundStop" value="c"/>
        <string id="soundStart" value="d"/><string id="soundSwitchTarget" value="e"/>
        <string id="soundInsertSpecial" value="f"/><float id="turretScale" value="1.5"/>
        <float id="fireEffectOffset" value="-4"/><float id="fireEffectScale" value="2"/>
        <int id="fireEffectSpriteLimit" value="2"/><float id="turretKickOffset" value="6"/>
        <float id="turretKickScale" value="0.2"/><bool id="Recreate Drones On Firing" value="true"/>
        <bool id="Use zoomed out view in demo" value="true"/><bool id="Demo walls kill bullets" value="false"/>
        <bool id="Use camera follow in demo" value="true"/><float id="segmentHealthMod" value="1.25"/>
      </GunProperties></container>)");
    LoadGuns();
    GunProperties* gun = Gun("full");
    ASSERT_NE(nullptr, gun);
    EXPECT_TRUE(gun->m_fireImmediately);
    EXPECT_FLOAT_EQ(2.5f, gun->m_cooldownTime);
    EXPECT_FLOAT_EQ(0.5f, gun->m_cooldownTimeVariation);
    EXPECT_FLOAT_EQ(40.0f, gun->m_rangeMin);
    EXPECT_FLOAT_EQ(420.0f, gun->m_rangeMax);
    EXPECT_FLOAT_EQ(0.8f, gun->m_rangeFiringProportion);
    EXPECT_FLOAT_EQ(12.0f, gun->m_spawnDistance);
    EXPECT_FLOAT_EQ(90.0f, gun->m_turretSpeed);
    EXPECT_FLOAT_EQ(250.0f, gun->m_projectileSpeed);
    EXPECT_FLOAT_EQ(6.0f, gun->m_turretInAccuracy);
    EXPECT_FLOAT_EQ(20.0f, gun->m_turretAngleLenience);
    EXPECT_FLOAT_EQ(0.2f, gun->m_projectileSpeedVariation);
    EXPECT_FLOAT_EQ(1.5f, gun->m_turrentMinEnemyTrackTime);
    EXPECT_FLOAT_EQ(0.3f, gun->m_freezeTurretOnFire);
    EXPECT_EQ(GunTargeting::TARGETING_FIXED_FORWARD, gun->m_targeting);
    EXPECT_EQ(4, gun->m_numProjectilesInSalvo);
    EXPECT_FLOAT_EQ(30.0f, gun->m_salvoAngleVariation);
    EXPECT_FLOAT_EQ(8.0f, gun->m_salvoPerpendicularOffset);
    EXPECT_FLOAT_EQ(0.1f, gun->m_salvoTimeOffset);
    EXPECT_FLOAT_EQ(0.5f, gun->m_salvoPhaseOffset);
    EXPECT_TRUE(gun->m_salvoTickTock);
    EXPECT_EQ(2, gun->m_salvoMultiply);
    EXPECT_FLOAT_EQ(0.25f, gun->m_salvoMultiplyPhaseOffset);
    EXPECT_TRUE(gun->m_isBeamWeapon);
    EXPECT_TRUE(gun->m_sweepingTarget);
    // Each sound key has its own letter, so two fields filled from each other's keys would be
    // noticed.
    EXPECT_STREQ("a", gun->m_soundStartSalvo._GetPtr());
    EXPECT_STREQ("b", gun->m_soundLooping._GetPtr());
    EXPECT_STREQ("c", gun->m_soundStop._GetPtr());
    EXPECT_STREQ("d", gun->m_soundStart._GetPtr());
    EXPECT_STREQ("e", gun->m_soundSwitchTarget._GetPtr());
    EXPECT_STREQ("f", gun->m_soundInsertSpecial._GetPtr());
    EXPECT_FLOAT_EQ(1.5f, gun->m_turretScale);
    EXPECT_FLOAT_EQ(-4.0f, gun->m_fireEffectOffset);
    EXPECT_FLOAT_EQ(2.0f, gun->m_fireEffectScale);
    EXPECT_EQ(2, gun->m_fireEffectSpriteLimit);
    EXPECT_FLOAT_EQ(6.0f, gun->m_turretKickOffset);
    EXPECT_FLOAT_EQ(0.2f, gun->m_turretKickScale);
    EXPECT_TRUE(gun->m_recreateDronesOnFiring);
    EXPECT_TRUE(gun->m_useZoomedOutViewInDemo);
    // This flag defaults to true, so only a false in the file can prove that the key was read.
    EXPECT_FALSE(gun->m_demoWallsKillBullets);
    EXPECT_TRUE(gun->m_useCameraFollowInDemo);
    EXPECT_FLOAT_EQ(1.25f, gun->m_segmentHealthMod);
}

// Covers the two ways a gun can heal, through its own projectile or through the weapon its drone
// carries, along with the vampiric case and references that lead nowhere.
TEST_F(GunPropertiesTest, HealingFollowsTheProjectileOrTheDronesWeapon)
{
    // The sign of the damage decides: 10 hurts and -5 heals. The entry with -20000 is used by no
    // gun and serves the range check at the end of the test.
    AddFile("properties/Projectile.xml", R"(<container id="Projectile"><container id="CommonProperties"/>
        <ProjectileProperties id="hurt"><float id="damage" value="10"/></ProjectileProperties>
        <ProjectileProperties id="mend"><float id="damage" value="-5"/></ProjectileProperties>
        <ProjectileProperties id="huge"><float id="damage" value="-20000"/></ProjectileProperties>
      </container>)");
    // Drones name a gun by id, and guns name drones by id, so the two files refer to each other.
    // The chain medicBay, medic, mender, mend ends at damage -5, which makes medicBay a healing
    // gun. The leech carries the ordinary shooter, so only its travel type sets it apart.
    AddFile("properties/Drone.xml", R"(<container id="Drone"><container id="CommonProperties"/>
        <DroneProperties id="medic"><string id="Gun" value="mender"/></DroneProperties>
        <DroneProperties id="leech"><string id="Gun" value="shooter"/>
          <DroneTravel id="travelType" value="DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC"/></DroneProperties>
        <DroneProperties id="loop"><string id="Gun" value="looping"/></DroneProperties>
      </container>)");
    // The gun "looping" names the drone "loop", whose gun is "looping" again, which closes a
    // cycle. The gun "lost" names a projectile id that is not defined.
    AddFile("Properties/Guns.xml", R"(<container id="Guns">
        <GunProperties id="shooter"><string id="ProjectileType" value="hurt"/></GunProperties>
        <GunProperties id="mender"><string id="ProjectileType" value="mend"/></GunProperties>
        <GunProperties id="medicBay"><string id="droneType" value="medic"/></GunProperties>
        <GunProperties id="leeches"><string id="droneType" value="leech"/></GunProperties>
        <GunProperties id="looping"><string id="droneType" value="loop"/></GunProperties>
        <GunProperties id="lost"><string id="ProjectileType" value="missing"/></GunProperties>
      </container>)");
    // Both template builders are registered before the guns are loaded. The projectile builder is
    // kept because the last check asks it for a template.
    EntityTestSupport::TestBuilder* projectiles = AddTemplateBuilder("Projectile");
    AddTemplateBuilder("Drone");
    LoadGuns();

    EXPECT_FALSE(Gun("shooter")->IsHealing());
    EXPECT_TRUE(Gun("mender")->IsHealing());
    EXPECT_TRUE(Gun("medicBay")->IsHealing());
    EXPECT_FALSE(Gun("medicBay")->IsVampiric());
    // Vampiric and healing are separate answers: the leech's weapon does 10 damage, so the gun is
    // vampiric without being healing.
    EXPECT_TRUE(Gun("leeches")->IsVampiric());
    EXPECT_FALSE(Gun("leeches")->IsHealing());
    // Following gun to drone to gun would go round without end here, so the query has to stop by
    // itself and answer false.
    EXPECT_FALSE(Gun("looping")->IsHealing());
    // A name that matches no template counts as no projectile, and both queries still return an
    // answer.
    EXPECT_FALSE(Gun("lost")->IsHealing());
    EXPECT_FALSE(Gun("lost")->IsVampiric());

    GameProperty* huge = projectiles->GetPropertyTemplate(Vantle::AsciiString("huge"));
    ASSERT_NE(nullptr, huge);
    // The cast below is unchecked, so the test stops here if the template is of another type.
    ASSERT_TRUE(huge->GetInheritsFrom(&ProjectileProperties::TypeInfo));
    // A very large negative damage must come through loading unchanged, not cut to some lower
    // bound.
    EXPECT_FLOAT_EQ(-20000.0f, static_cast<ProjectileProperties*>(huge)->m_damage);
}

TEST_F(GunPropertiesTest, ProjectileAndExplosionTemplatesStartFromTheirDefaults)
{
    // No file is involved, so SetupDefaults has to be called by hand before the fields are
    // compared.
    ProjectileProperties projectile;
    projectile.SetupDefaults();
    EXPECT_EQ(ProjectileTravel::TRAVEL_SIMPLE, projectile.m_travelType);
    EXPECT_FLOAT_EQ(10.0f, projectile.m_radius);
    EXPECT_FLOAT_EQ(10.0f, projectile.m_lifeTime);
    EXPECT_FLOAT_EQ(0.3f, projectile.m_turnSpeed);
    EXPECT_FLOAT_EQ(2.0f, projectile.m_sinWaveFreq);
    EXPECT_TRUE(projectile.m_buildingCollision);
    // A trail child must be present after the defaults are set up, even though no file described
    // one.
    EXPECT_NE(nullptr, projectile.GetChild("Trail").Get());

    ExplosionProperties explosion;
    explosion.SetupDefaults();
    EXPECT_EQ(SpecialExplosions::EXPLOSION_NORMAL, explosion.m_specialType);
    EXPECT_FLOAT_EQ(1.0f, explosion.m_damage);
    EXPECT_FLOAT_EQ(20.0f, explosion.m_radius);
    EXPECT_FLOAT_EQ(400.0f, explosion.m_shockwaveRadiusMax);
    EXPECT_FLOAT_EQ(2.0f, explosion.m_shockwaveExplansionTime);
    EXPECT_EQ(DRAWLAYER_EFFECTS, explosion.m_particleLayer);
    // This default is a name and not an empty string, so an explosion with no keys still refers to
    // a secondary explosion.
    EXPECT_STREQ("shockwavePops", explosion.m_shockwaveSecondaryExplosion._GetPtr());
    EXPECT_TRUE(explosion.m_shockwaveTexture);
}
} // namespace GunPropertiesTestLocal
} // namespace
