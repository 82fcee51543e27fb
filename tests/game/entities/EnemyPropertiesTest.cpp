/*
 * Checks how enemy templates and their turrets are read from XML: the values left when keys are
 * absent, the values taken when they are given, and the search for a turret's weapon by name. Load
 * parses a text into a fresh root container and fills in defaults, and Child then fetches a
 * template by its id and type. The property manager has to exist before a container is made and
 * until the last one is released. The guns are held in a static container that the turrets search.
 */
#include "core/base/MissingNames.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EnemyTurret.h"
#include "game/entities/GunProperties.h"

#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
namespace EnemyPropertiesTestLocal
{
class EnemyPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override
    {
        // Both holders let go of their containers while the manager still exists. Left alone,
        // m_root would be released with the fixture, after Destroy has run.
        m_root = _GamePropertyPtr<GamePropertyContainer>();
        GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer>());
        GamePropertyManager::Destroy();
    }

    /// A container read from XML as a builder reads its property file.
    GamePropertyContainer& Load(char const* xml)
    {
        // A second Load in the same test replaces the root, so pointers got from Child before it
        // must not be used afterwards.
        m_root = GamePropertyContainer::NewContainer(Vantle::AsciiString("root"));
        TiXmlDocument document;
        document.Parse(xml);
        // A text without a root element leaves the container empty, and Child then returns null.
        if (document.RootElement() != nullptr)
        {
            // The outer element is read into m_root itself, so the templates inside it become
            // direct children, where Child looks for them.
            m_root->Parse(document.RootElement());
        }
        m_root->SetupDefaults();
        return *m_root;
    }

    // Returns null both for an unknown id and for a child of another type. The type info is asked
    // first because the static cast checks nothing at run time.
    template <typename T> T* Child(char const* id)
    {
        GameProperty* child = m_root->GetChild(id).Get();
        return child != nullptr && child->GetInheritsFrom(&T::TypeInfo) ? static_cast<T*>(child) : nullptr;
    }

    _GamePropertyPtr<GamePropertyContainer> m_root;
};

TEST_F(EnemyPropertiesTest, ATemplateWithoutKeysIsAGroundUnitWithSquareJumpsAndNoTurrets)
{
    Load(R"(<container id="Enemy"><EnemyProperties id="plain"/></container>)");
    EnemyProperties* enemy = Child<EnemyProperties>("plain");
    ASSERT_NE(nullptr, enemy);
    EXPECT_EQ(EnemyBehaviour::ENEMYBEHAVIOUR_GROUND, enemy->m_behaviour);
    EXPECT_EQ(EnemyObjective::ENEMYOBJECTIVE_NONE, enemy->m_objective);
    EXPECT_EQ(EnemyJumpPath::JUMP_SQUARE, enemy->m_jumpType);
    EXPECT_EQ(DRAWLAYER_GROUND_UNITS, enemy->m_drawLayer);
    EXPECT_FLOAT_EQ(1.0f, enemy->m_health);
    EXPECT_FLOAT_EQ(60.0f, enemy->m_speed);
    EXPECT_FLOAT_EQ(0.95f, enemy->m_stopFactor);
    // In ARGB order this is an alpha of 0x60, 96 out of 255, over black.
    EXPECT_EQ(0x60000000u, enemy->m_shadowColour.GetARGB());
    EXPECT_EQ(0, enemy->GetTurretCount());
    // With no turrets index 0 is already past the end, and the answer is null.
    EXPECT_EQ(nullptr, enemy->GetTurret(0));
}

TEST_F(EnemyPropertiesTest, EveryKeyIsReadAndRangesAreNotEnforced)
{
    Load(R"(<container id="Enemy"><EnemyProperties id="boss">
        <string id="name" value="enemy_boss"/><int id="enemyPointValue" value="20"/>
        <float id="lifeTime" value="45"/><float id="dyingTime" value="3"/><float id="relocateWaitTime" value="4"/>
        <float id="meleeTime" value="5"/><float id="jumpTime" value="1.5"/><float id="meleeOffset" value="80"/>
        <float id="meleeChargeTime" value="0.6"/><float id="meleeSlowdown" value="0.3"/><float id="jumpHeight" value="400"/>
        <EnemyJumpPath id="jumpType" value="JUMP_ARC"/><float id="scale" value="2"/>
        <float id="CollisionRadius" value="60"/><int id="scoreValue" value="2000"/><float id="health" value="1500"/>
        <float id="speed" value="20000"/><float id="turnSpeed" value="45"/><float id="gyrationPeriod" value="30"/>
        <float id="stopFactor" value="0.5"/><float id="shadowDistance" value="40"/>
        <DrawLayer id="drawLayer" value="DRAWLAYER_AIR_UNITS"/><float id="stunResistance" value="60"/>
        <EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_BOSS_MECH"/><string id="soundLooping" value="laserLoop"/>
        <string id="spawnsSegment" value="red"/><float id="chanceOfSegmentSpawn" value="0.25"/>
        <EnemyObjective id="objective" value="ENEMYOBJECTIVE_DESTROY"/><string id="landingExplosion" value="mechLanding"/>
        <float id="mass" value="0.2"/><float id="friction" value="2"/><bool id="slowDownOnDeath" value="true"/>
        <container id="guns">
          <EnemyTurret id="left"><string id="Gun" value="cannon"/><vector3 id="offset" value="-30,10,0"/>
            <bool id="controlsEnemyDirection" value="true"/></EnemyTurret>
          <EnemyTurret id="claw"><string id="Gun" value="missing"/><bool id="isAutomatic" value="false"/></EnemyTurret>
        </container>
        <string id="Sprite" value="enemyMech"/>
      </EnemyProperties></container>)");
    EnemyProperties* enemy = Child<EnemyProperties>("boss");
    ASSERT_NE(nullptr, enemy);
    EXPECT_STREQ("enemy_boss", enemy->m_name._GetPtr());
    EXPECT_EQ(20, enemy->m_enemyPointValue);
    EXPECT_FLOAT_EQ(45.0f, enemy->m_lifeTime);
    EXPECT_FLOAT_EQ(1.5f, enemy->m_jumpTime);
    EXPECT_FLOAT_EQ(80.0f, enemy->m_meleeOffset);
    EXPECT_EQ(EnemyJumpPath::JUMP_ARC, enemy->m_jumpType);
    // Far above the default of 60, and it comes back exactly as written, with no clamping.
    EXPECT_FLOAT_EQ(20000.0f, enemy->m_speed);
    EXPECT_EQ(DRAWLAYER_AIR_UNITS, enemy->m_drawLayer);
    EXPECT_EQ(EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH, enemy->m_behaviour);
    EXPECT_EQ(EnemyObjective::ENEMYOBJECTIVE_DESTROY, enemy->m_objective);
    EXPECT_STREQ("laserLoop", enemy->m_soundLooping._GetPtr());
    EXPECT_STREQ("mechLanding", enemy->m_landingExplosion._GetPtr());
    EXPECT_FLOAT_EQ(2.0f, enemy->m_friction);
    EXPECT_TRUE(enemy->m_slowDownOnDeath);
    EXPECT_STREQ("enemyMech", enemy->m_sprite._GetPtr());

    // The turrets are the children of the container named guns, numbered in the order they are
    // written: left is 0 and claw is 1.
    ASSERT_EQ(2, enemy->GetTurretCount());
    EnemyTurret* left = enemy->GetTurret(0);
    ASSERT_NE(nullptr, left);
    EXPECT_STREQ("cannon", left->m_gun._GetPtr());
    EXPECT_FLOAT_EQ(-30.0f, left->m_offset.x);
    EXPECT_FLOAT_EQ(10.0f, left->m_offset.y);
    EXPECT_TRUE(left->m_controlsEnemyDirection);
    // The left turret has no isAutomatic key, so this true is the default, while claw turns it off
    // with a key of its own.
    EXPECT_TRUE(left->m_isAutomatic);
    EnemyTurret* claw = enemy->GetTurret(1);
    // The gun that claw names is in no container set up by this test, and the turret is read all
    // the same.
    ASSERT_NE(nullptr, claw);
    EXPECT_FALSE(claw->m_isAutomatic);
}

TEST_F(EnemyPropertiesTest, ATurretNamingNoWeaponStaysInertAndIsReportedOnce)
{
    // Kept apart from m_root, which Load replaces below.
    _GamePropertyPtr<GamePropertyContainer> guns = GamePropertyContainer::NewContainer(Vantle::AsciiString("Guns"));
    TiXmlDocument gunsDocument;
    gunsDocument.Parse(R"(<container id="Guns"><GunProperties id="cannon"/></container>)");
    guns->Parse(gunsDocument.RootElement());
    guns->SetupDefaults();
    // The container is shared by all turrets and must be set before FindGun is asked; TearDown
    // empties it again.
    GunProperties::SetGuns(guns);

    Load(R"(<container id="Enemy"><EnemyProperties id="tank"><container id="guns">
          <EnemyTurret id="a"><string id="Gun" value="cannon"/></EnemyTurret>
          <EnemyTurret id="b"><string id="Gun" value="nowhere"/></EnemyTurret>
        </container></EnemyProperties></container>)");
    EnemyProperties* tank = Child<EnemyProperties>("tank");
    ASSERT_NE(nullptr, tank);
    // The turret must give the very object that the static search finds. The next check rules out
    // that the two agree only by both being null.
    EXPECT_EQ(GunProperties::FindGun(Vantle::AsciiString("cannon")), tank->GetTurret(0)->FindGun());
    EXPECT_NE(nullptr, tank->GetTurret(0)->FindGun());

    // The miss is reported among the bundle's missing names, once for the line that asked.
    Vantle::MissingNames::Clear();
    // The loop makes both asks come from the same place in the source, which is what keeps them to
    // one record. Written out as two calls they would be two places.
    for (int ask = 0; ask < 2; ++ask)
    {
        EXPECT_EQ(nullptr, tank->GetTurret(1)->FindGun());
    }
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ(std::string(Vantle::MissingNames::kTemplate), missing[0].m_kind);
    EXPECT_EQ("Guns.nowhere", missing[0].m_name);
    // A find result of 0 means that the text starts with this path. What follows the colon is left
    // open, so the check still holds when code moves within the file, but not when the file is
    // renamed.
    EXPECT_EQ(0u, missing[0].m_where.find("tests/game/entities/EnemyPropertiesTest.cpp:")) << missing[0].m_where;
    Vantle::MissingNames::Clear();
}
} // namespace EnemyPropertiesTestLocal
} // namespace
