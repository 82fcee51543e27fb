/*
 * Loads the bundle's weapon, projectile, explosion, enemy, sprite, trail and drone data and checks
 * that it holds together. The fixture fills one builder per entity type plus a container of guns,
 * and publishes the manager and the guns through static setters, because lookups such as
 * GunProperties::Resolve and FindGun take no manager or container. Sound cues, emitters and the
 * ids of sprites and trails are read straight from their files, as plain sets of names. One test
 * follows the references from one piece of data to another, and the other compares damage, health
 * and cooldown to see that fights can end either way.
 */
#include "EntityTestSupport.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EnemyTurret.h"
#include "game/entities/Enemy.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/Drone.h"
#include "game/entities/DroneProperties.h"
#include "game/entities/Trail.h"
#include "game/entities/EntityManager.h"
#include "game/entities/Explosion.h"
#include "game/entities/ExplosionProperties.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"
#include "game/entities/ProjectileProperties.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <tinyxml.h>

#include <fstream>
#include <set>
#include <string>

namespace
{
namespace BundleWeaponDataTestLocal
{
// The bundle's weapon, projectile, explosion and enemy files read through their schemas, as the
// game reads them from the bundle (paths as the game spells them, matched without regard to case).
class BundleWeaponDataTest : public ::testing::Test
{
protected:
    // The property manager and the file system come before any loading, and the manager is
    // published before the builders read their files. The guns come last and are shared once they
    // are filled.
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_files = new Vantle::FileSystem_Direct;
        // The root is the parent of the properties directory, which is why the paths loaded below
        // begin with "Properties/".
        m_files->Initialise(VANTLE_PROPERTIES_DIR "/../", true);
        ::FileManager::GetInstance()->AddSystem(m_files, 0, 100);
        EntityManager::SetInstance(&m_manager);
        m_projectiles = Load(new Projectile::Builder());
        m_explosions = Load(new Explosion::Builder());
        m_enemies = Load(new Enemy::Builder());
        m_sprites = Load(new AnimatedSprite::Builder());
        m_trails = Load(new Trail::Builder());
        m_drones = Load(new Drone::Builder());
        m_guns = GamePropertyContainer::NewContainer(Vantle::AsciiString("Guns"));
        // Set before the file is read, so that it is in force while the children are made.
        m_guns->SetCreateChildrenOfType(Vantle::AsciiString("GunProperties"));
        m_guns->LoadFromXml(Vantle::AsciiString("Properties/Guns.xml"));
        GunProperties::SetGuns(m_guns);
    }

    // The shared gun pointer and the fixture's own are both emptied before the property manager
    // goes, so that no gun outlives it. The published manager is a member of this fixture and must
    // be withdrawn before the fixture ends.
    void TearDown() override
    {
        GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer>());
        m_guns = _GamePropertyPtr<GamePropertyContainer>();
        m_manager.Destroy();
        EntityManager::SetInstance(nullptr);
        ::FileManager::GetInstance()->RemoveSystem(m_files);
        GamePropertyManager::Destroy();
    }

    // Adds the builder to the manager before loading it, and returns the same pointer with its own
    // type, so the fixture can keep it without a cast.
    template <typename TBuilder> TBuilder* Load(TBuilder* builder)
    {
        m_manager.AddBuilder(builder);
        builder->LoadContent();
        return builder;
    }

    // Collects the builder's templates that are a T, in file index order. Templates of another
    // type are skipped without a failure, so a caller that needs a minimum has to check the count
    // itself.
    template <typename T> static std::vector<T*> Templates(IEntityBuilder* builder)
    {
        std::vector<T*> found;
        for (int index = 0; index < builder->GetPropertyTemplateCount(); ++index)
        {
            GameProperty* typed = GameProperty::TryCastTo(builder->GetPropertyTemplate(index), &T::TypeInfo);
            if (typed != nullptr)
            {
                // The cast is sound only because TryCastTo has just confirmed the type.
                found.push_back(static_cast<T*>(typed));
            }
        }
        return found;
    }

    // Does for the gun container what Templates does for a builder; entries that are not guns are
    // left out.
    std::vector<GunProperties*> Guns()
    {
        std::vector<GunProperties*> found;
        for (int index = 0; index < m_guns->GetSize(); ++index)
        {
            GameProperty* typed = GameProperty::TryCastTo(m_guns->GetChild(index).Get(), &GunProperties::TypeInfo);
            if (typed != nullptr)
            {
                found.push_back(static_cast<GunProperties*>(typed));
            }
        }
        return found;
    }

    // Gathers cue ids from two levels, the "container" elements under the root and the "SoundCue"
    // elements directly inside them, into one flat set. A file without a root gives an empty set,
    // and every cue named in the data then fails its check.
    static std::set<std::string> CueNames()
    {
        std::set<std::string> names;
        TiXmlDocument document;
        EXPECT_TRUE(document.LoadFile(VANTLE_PROPERTIES_DIR "/SoundProperties.xml"));
        TiXmlElement* root = document.RootElement();
        for (TiXmlElement* list = root != nullptr ? root->FirstChildElement("container") : nullptr; list != nullptr;
             list = list->NextSiblingElement("container"))
        {
            for (TiXmlElement* cue = list->FirstChildElement("SoundCue"); cue != nullptr;
                 cue = cue->NextSiblingElement("SoundCue"))
            {
                names.insert(cue->Attribute("id"));
            }
        }
        return names;
    }

    /// The ids of the elements named `element` at the top of a property file of the bundle.
    static std::set<std::string> TemplateIds(char const* path, char const* element)
    {
        std::set<std::string> ids;
        TiXmlDocument document;
        EXPECT_TRUE(document.LoadFile(path)) << path;
        // Only direct children of the root are visited, so animations nested inside a sprite do
        // not count as sprites.
        TiXmlElement* root = document.RootElement();
        for (TiXmlElement* child = root != nullptr ? root->FirstChildElement(element) : nullptr; child != nullptr;
             child = child->NextSiblingElement(element))
        {
            ids.insert(child->Attribute("id"));
        }
        return ids;
    }

    // An empty name means that nothing was chosen and passes. Only a name that is given has to be
    // among the ids.
    static bool Names(std::set<std::string> const& ids, EntityPicker const& picker)
    {
        Vantle::AsciiString const& name = picker.GetStringProperty()->m_value;
        return name.IsEmpty() || ids.count(name._GetPtr()) == 1;
    }

    // Emitter names come from the JSON particle file, which lies beside the properties directory
    // and not inside it.
    static std::set<std::string> EmitterNames()
    {
        std::set<std::string> names;
        std::ifstream file(VANTLE_PROPERTIES_DIR "/../particles/particles.json");
        Json::Value root;
        file >> root;
        for (Json::Value const& emitter : root["emitters"])
        {
            names.insert(emitter["name"].asString());
        }
        return names;
    }

    /// Owned by the file manager once added.
    Vantle::FileSystem_Direct* m_files = nullptr;
    EntityManager m_manager;
    Projectile::Builder* m_projectiles = nullptr;
    Explosion::Builder* m_explosions = nullptr;
    Enemy::Builder* m_enemies = nullptr;
    AnimatedSprite::Builder* m_sprites = nullptr;
    Trail::Builder* m_trails = nullptr;
    Drone::Builder* m_drones = nullptr;
    _GamePropertyPtr<GamePropertyContainer> m_guns;
};

// Follows the names from guns to drones, projectiles, explosions and enemies. An optional
// reference may be empty, but one that is filled in must lead somewhere. Most checks are EXPECT,
// so one run reports every broken name instead of stopping at the first.
TEST_F(BundleWeaponDataTest, EveryNameTheDataGivesResolves)
{
    std::set<std::string> const cues = CueNames();
    std::set<std::string> const emitters = EmitterNames();
    auto const cueKnown = [&cues](Vantle::AsciiString const& name) {
        return name.IsEmpty() || cues.count(name._GetPtr()) == 1;
    };
    std::vector<GunProperties*> const guns = Guns();
    // Without a lower bound, a gun file that failed to load would let the loops below pass without
    // checking anything.
    ASSERT_GE(guns.size(), 40u);
    std::set<std::string> const sprites = TemplateIds(VANTLE_PROPERTIES_DIR "/AnimatedSprite.xml", "SpriteProperties");
    std::set<std::string> const trails = TemplateIds(VANTLE_PROPERTIES_DIR "/Trail.xml", "TrailProperties");
    int turrets = 0;
    for (GunProperties* gun : guns)
    {
        // A weapon fires a projectile or launches drones.
        bool const fires = GunProperties::Resolve(gun->m_projectileType) != nullptr ||
                           GunProperties::Resolve(gun->m_droneType) != nullptr;
        EXPECT_TRUE(fires) << gun->GetID()._GetPtr();
        EXPECT_TRUE(cueKnown(gun->m_soundStart) && cueKnown(gun->m_soundLooping) && cueKnown(gun->m_soundStop))
            << gun->GetID()._GetPtr();
        EXPECT_TRUE(Names(sprites, gun->m_turretSprite) && Names(sprites, gun->m_fireEffectSprite))
            << gun->GetID()._GetPtr();
        // Counts guns that name a turret sprite, for the minimum below.
        turrets += gun->m_turretSprite.GetStringProperty()->m_value.IsEmpty() ? 0 : 1;
    }
    // The robot's coloured weapons show turrets.
    EXPECT_GE(turrets, 36);
    int launched = 0;
    for (DroneProperties* drone : Templates<DroneProperties>(m_drones))
    {
        EXPECT_TRUE(drone->m_gun.IsEmpty() || GunProperties::FindGun(drone->m_gun) != nullptr)
            << drone->GetID()._GetPtr();
        // Unlike the other references of a drone, the sprite is required: an empty name is not
        // among the ids and fails here.
        EXPECT_EQ(1u, sprites.count(drone->m_sprite._GetPtr())) << drone->GetID()._GetPtr();
        EXPECT_TRUE(Names(trails, drone->m_trail)) << drone->GetID()._GetPtr();
        EXPECT_TRUE(drone->m_deathExplosion.IsEmpty() ||
                    m_explosions->GetPropertyTemplate(drone->m_deathExplosion) != nullptr)
            << drone->GetID()._GetPtr();
        EXPECT_TRUE(cueKnown(drone->m_soundLaunch)) << drone->GetID()._GetPtr();
        EXPECT_TRUE(drone->m_particle.IsEmpty() || emitters.count(drone->m_particle._GetPtr()) == 1)
            << drone->GetID()._GetPtr();
        for (GunProperties* gun : guns)
        {
            // Counts pairs of gun and drone by comparing the resolved template's address, so a
            // drone launched by two guns adds two.
            launched += GunProperties::Resolve(gun->m_droneType) == drone ? 1 : 0;
        }
    }
    // Some weapon of the store launches drones.
    EXPECT_GE(launched, 1);
    for (ProjectileProperties* shot : Templates<ProjectileProperties>(m_projectiles))
    {
        EXPECT_TRUE(Names(sprites, shot->m_sprite)) << shot->GetID()._GetPtr();
        EXPECT_TRUE(Names(trails, shot->m_trail)) << shot->GetID()._GetPtr();
        // True when the projectile names no explosion at all, or names one that resolves.
        bool const drawn = shot->m_explosion.GetStringProperty()->m_value.IsEmpty() ||
                           GunProperties::Resolve(shot->m_explosion) != nullptr;
        EXPECT_TRUE(drawn) << shot->GetID()._GetPtr();
    }
    for (ExplosionProperties* blast : Templates<ExplosionProperties>(m_explosions))
    {
        EXPECT_TRUE(Names(sprites, blast->m_sprite)) << blast->GetID()._GetPtr();
        EXPECT_TRUE(cueKnown(blast->m_sound)) << blast->GetID()._GetPtr();
        EXPECT_TRUE(blast->m_particleEmitter.IsEmpty() || emitters.count(blast->m_particleEmitter._GetPtr()) == 1)
            << blast->GetID()._GetPtr();
    }
    // These two explosions are looked up by constants in the code rather than by a name in the
    // data, so the loops above would not notice if they were missing.
    ASSERT_NE(nullptr, m_explosions->GetPropertyTemplate(Vantle::AsciiString(Explosion::kNukeShockwave)));
    ASSERT_NE(nullptr, m_explosions->GetPropertyTemplate(Vantle::AsciiString(Explosion::kShockwaveHit)));
    // Anything written to the error stream while the enemies are looked up is collected and must
    // turn out empty. The checks inside the loop are EXPECT and let it run on, so the capture is
    // always closed at the end.
    testing::internal::CaptureStderr();
    for (EnemyProperties* enemy : Templates<EnemyProperties>(m_enemies))
    {
        for (int index = 0; index < enemy->GetTurretCount(); ++index)
        {
            EXPECT_NE(nullptr, enemy->GetTurret(index)->FindGun()) << enemy->GetID()._GetPtr();
        }
        // Pointers to the fields let one check cover all the cues of an enemy, and the failing cue
        // is printed with the enemy's id.
        for (Vantle::AsciiString const* cue :
             {&enemy->m_soundSpawn, &enemy->m_soundDeath, &enemy->m_soundFinalDeath, &enemy->m_soundLooping,
              &enemy->m_soundJump, &enemy->m_soundLand, &enemy->m_soundMeleeAttach, &enemy->m_soundMeleeDash})
        {
            EXPECT_TRUE(cueKnown(*cue)) << enemy->GetID()._GetPtr() << " " << cue->_GetPtr();
        }
        for (Vantle::AsciiString const* blast :
             {&enemy->m_deathExplosion, &enemy->m_finalDeathExplosion, &enemy->m_deathSmallExplosions,
              &enemy->m_landingExplosion, &enemy->m_meleeGrindExplosion})
        {
            EXPECT_TRUE(blast->IsEmpty() || m_explosions->GetPropertyTemplate(*blast) != nullptr)
                << enemy->GetID()._GetPtr();
        }
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// Compares numbers from the data without running a fight. The first half needs health and damage
// that let the player win; the second needs enemy weapons that do damage and a nuke with a running
// timer.
TEST_F(BundleWeaponDataTest, FightsCanBeWonAndLost)
{
    // Won: every enemy can be hurt, and a fully upgraded weapon hits harder than a new one.
    for (GunProperties* gun : Guns())
    {
        // The cooldown is a divisor in the damage rate below, so zero has to be ruled out for more
        // than balance reasons.
        EXPECT_GT(gun->m_cooldownTime, 0.0f) << gun->GetID()._GetPtr();
        EXPECT_GT(gun->m_rangeMax, 0.0f) << gun->GetID()._GetPtr();
    }
    GunProperties* fresh = GunProperties::FindGun(Vantle::AsciiString("RedBlaster1"));
    GunProperties* full = GunProperties::FindGun(Vantle::AsciiString("RedBlaster3"));
    ASSERT_NE(nullptr, fresh);
    ASSERT_NE(nullptr, full);
    // Damage per second, counting the whole salvo: 10 damage with 2 projectiles and a cooldown of
    // 0.5 gives 10 * 2 / 0.5 = 40. It assumes that every shot hits.
    auto const perSecond = [](GunProperties* gun) {
        auto* shot = static_cast<ProjectileProperties*>(GunProperties::Resolve(gun->m_projectileType));
        return shot->m_damage * static_cast<float>(gun->m_numProjectilesInSalvo) / gun->m_cooldownTime;
    };
    // The upgrade must be worth more than double: if the first blaster deals 40 a second, the
    // third needs over 80.
    EXPECT_GT(perSecond(full), 2.0f * perSecond(fresh));
    for (EnemyProperties* enemy : Templates<EnemyProperties>(m_enemies))
    {
        EXPECT_GT(enemy->m_health, 0.0f) << enemy->GetID()._GetPtr();
        // A new blaster alone brings down any unit but the boss within half a minute.
        if (enemy->m_behaviour != EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH)
        {
            // Health divided by damage per second is the time to kill. At 40 a second, an enemy
            // with 1000 health takes 25 seconds and passes, while one with 1200 takes exactly 30
            // and fails.
            EXPECT_LT(enemy->m_health / perSecond(fresh), 30.0f) << enemy->GetID()._GetPtr();
        }
    }
    // Lost: enemies' weapons hurt the robot, and a nuke left alone detonates.
    int armed = 0;
    bool nukeTicks = false;
    for (EnemyProperties* enemy : Templates<EnemyProperties>(m_enemies))
    {
        for (int index = 0; index < enemy->GetTurretCount(); ++index)
        {
            GunProperties* gun = enemy->GetTurret(index)->FindGun();
            auto* shot = static_cast<ProjectileProperties*>(GunProperties::Resolve(gun->m_projectileType));
            EXPECT_GT(shot->m_damage, 0.0f) << enemy->GetID()._GetPtr();
            // Counts turrets, not enemies, so an enemy with two turrets adds two to the total
            // compared below.
            armed += 1;
        }
        // A single enemy has to meet all three conditions: nuke behaviour, a lifetime above zero
        // and the destroy objective. Once one does, the flag stays set for the rest of the loop.
        nukeTicks =
            nukeTicks || (enemy->m_behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_NUKE && enemy->m_lifeTime > 0.0f &&
                          enemy->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY);
    }
    EXPECT_GE(armed, 8);
    EXPECT_TRUE(nukeTicks);
}
} // namespace BundleWeaponDataTestLocal
} // namespace
