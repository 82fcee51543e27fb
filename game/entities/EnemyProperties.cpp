/*
 * Describes one kind of enemy as a set of named, typed properties and gives access to its list of
 * turrets. The constructor puts starting values in the members, then SetupProperty ties them to
 * property names and adds the "guns" container. The enum tables above the class translate between
 * enumerators and the text used for them in property files. GetTurret relies on GetTurretCount for
 * its bounds, and both depend on the container pointer that SetupProperty stores, so setup has to
 * come before any turret query.
 */
#include "EnemyProperties.h"

#include "EnemyTurret.h"

#include "core/base/ConsoleLog.h"
#include "game/base/GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

#include <string>

VANTLE_PROPERTY_CLASS_REGISTER(EnemyProperties, GamePropertyTemplate)

namespace EnemyBehaviour
{
// The pointer argument is unnamed and never read. Its type alone selects this overload, so each
// enum can have a builder of the same name in its own namespace.
EnumDefinition VantlePropertyEnumBuild(EnemyBehaviour*)
{
    // The table is written by hand: a new enumerator needs its own pair here as well as in the
    // header. The text is what property files contain, so changing a string breaks files that use
    // the old one.
    return MakeEnumDefinition({{ENEMYBEHAVIOUR_GROUND, "ENEMYBEHAVIOUR_GROUND"},
                               {ENEMYBEHAVIOUR_HELICOPTER, "ENEMYBEHAVIOUR_HELICOPTER"},
                               {ENEMYBEHAVIOUR_NUKE, "ENEMYBEHAVIOUR_NUKE"},
                               {ENEMYBEHAVIOUR_BOMBER, "ENEMYBEHAVIOUR_BOMBER"},
                               {ENEMYBEHAVIOUR_BOMB_TRUCK, "ENEMYBEHAVIOUR_BOMB_TRUCK"},
                               {ENEMYBEHAVIOUR_BOSS_MECH, "ENEMYBEHAVIOUR_BOSS_MECH"},
                               {ENEMYBEHAVIOUR_TURRET, "ENEMYBEHAVIOUR_TURRET"},
                               {ENEMYBEHAVIOUR_MELEE_CRAWLER, "ENEMYBEHAVIOUR_MELEE_CRAWLER"},
                               {ENEMYBEHAVIOUR_DROPSHIP, "ENEMYBEHAVIOUR_DROPSHIP"},
                               {ENEMYBEHAVIOUR_DEMO, "ENEMYBEHAVIOUR_DEMO"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(EnemyBehaviour)
} // namespace EnemyBehaviour

namespace EnemyObjective
{
EnumDefinition VantlePropertyEnumBuild(EnemyObjective*)
{
    return MakeEnumDefinition(
        {{ENEMYOBJECTIVE_NONE, "ENEMYOBJECTIVE_NONE"}, {ENEMYOBJECTIVE_DESTROY, "ENEMYOBJECTIVE_DESTROY"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(EnemyObjective)
} // namespace EnemyObjective

namespace EnemyJumpPath
{
EnumDefinition VantlePropertyEnumBuild(EnemyJumpPath*)
{
    return MakeEnumDefinition({{JUMP_SQUARE, "JUMP_SQUARE"}, {JUMP_ARC, "JUMP_ARC"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(EnemyJumpPath)
} // namespace EnemyJumpPath

Vantle::AsciiString const EnemyProperties::EXPLOSION_TAG_ENEMY_DEATH("enemyDeath");
Vantle::AsciiString const EnemyProperties::EXPLOSION_TAG_NUKE("nuke");
Vantle::AsciiString const EnemyProperties::EXPLOSION_TAG_SNAKE_COLLISION("snakeCollision");

namespace
{
namespace EnemyPropertiesLocal
{
/// The shadow's tint: black at 96 of 255.
const Colour kShadowColour(0x60000000u);
} // namespace EnemyPropertiesLocal
} // namespace

// The text members are left out of the list because they default-construct themselves. The
// numbers, enums and pointers would be indeterminate without an entry here.
EnemyProperties::EnemyProperties()
    : m_enemyPointValue(1), m_lifeTime(0.0f), m_dyingTime(0.0f), m_relocateWaitTime(2.0f), m_meleeTime(0.0f),
      m_jumpTime(1.0f), m_meleeOffset(100.0f), m_meleeChargeTime(0.8f), m_meleeSlowdown(0.2f), m_jumpHeight(300.0f),
      m_jumpType(EnemyJumpPath::JUMP_SQUARE), m_scale(1.0f), m_collisionRadius(20.0f), m_colour(Colour::Black),
      m_scoreValue(1), m_health(1.0f), m_speed(60.0f), m_turnSpeed(120.0f), m_gyrationPeriod(90.0f),
      m_stopFactor(0.95f), m_shadowDistance(9.0f), m_shadowColour(EnemyPropertiesLocal::kShadowColour),
      m_drawLayer(DRAWLAYER_GROUND_UNITS), m_stunResistance(30.0f), m_behaviour(EnemyBehaviour::ENEMYBEHAVIOUR_GROUND),
      m_chanceOfSegmentSpawn(1.0f), m_objective(EnemyObjective::ENEMYOBJECTIVE_NONE), m_mass(1.0f), m_friction(1.0f),
      m_slowDownOnDeath(false), m_loopingSoundRequested(false), m_loopingSoundInstance(nullptr), m_guns(nullptr),
      m_reportedMissingGuns(false)
{
}

// Neither raw pointer is deleted here, since the template owns neither the sound instance nor the
// "guns" container through them.
EnemyProperties::~EnemyProperties() = default;

// Each call links a member to its property name and default. The defaults repeat the constructor's
// values, for example 60 for speed and 0.95 for stopFactor, so change both places together. The
// looping sound members are left undeclared, which keeps them out of the property data.
void EnemyProperties::SetupProperty()
{
    Vantle::AsciiString const none;
    DeclareLinkedProperty(this, m_name, "name", none);
    DeclareLinkedProperty(this, m_enemyPointValue, "enemyPointValue", 1);
    DeclareLinkedProperty(this, m_lifeTime, "lifeTime", 0.0f);
    DeclareLinkedProperty(this, m_dyingTime, "dyingTime", 0.0f);
    DeclareLinkedProperty(this, m_relocateWaitTime, "relocateWaitTime", 2.0f);
    DeclareLinkedProperty(this, m_meleeTime, "meleeTime", 0.0f);
    DeclareLinkedProperty(this, m_jumpTime, "jumpTime", 1.0f);
    DeclareLinkedProperty(this, m_meleeOffset, "meleeOffset", 100.0f);
    DeclareLinkedProperty(this, m_meleeChargeTime, "meleeChargeTime", 0.8f);
    DeclareLinkedProperty(this, m_meleeSlowdown, "meleeSlowdown", 0.2f);
    DeclareLinkedProperty(this, m_jumpHeight, "jumpHeight", 300.0f);
    DeclareLinkedProperty(this, m_jumpType, "jumpType", EnemyJumpPath::JUMP_SQUARE);
    DeclareLinkedProperty(this, m_scale, "scale", 1.0f);
    // The capital first letter is part of the property name, as with "Colour" and "Sprite",
    // although the other names start in lower case.
    DeclareLinkedProperty(this, m_collisionRadius, "CollisionRadius", 20.0f);
    DeclareLinkedProperty(this, m_colour, "Colour", Colour::Black);
    DeclareLinkedProperty(this, m_scoreValue, "scoreValue", 1);
    DeclareLinkedProperty(this, m_health, "health", 1.0f);
    DeclareLinkedProperty(this, m_speed, "speed", 60.0f);
    DeclareLinkedProperty(this, m_turnSpeed, "turnSpeed", 120.0f);
    DeclareLinkedProperty(this, m_gyrationPeriod, "gyrationPeriod", 90.0f);
    DeclareLinkedProperty(this, m_stopFactor, "stopFactor", 0.95f);
    DeclareLinkedProperty(this, m_shadowDistance, "shadowDistance", 9.0f);
    DeclareLinkedProperty(this, m_shadowColour, "shadowColour", EnemyPropertiesLocal::kShadowColour);
    DeclareLinkedProperty(this, m_drawLayer, "drawLayer", DRAWLAYER_GROUND_UNITS);
    DeclareLinkedProperty(this, m_stunResistance, "stunResistance", 30.0f);
    DeclareLinkedProperty(this, m_behaviour, "behaviour", EnemyBehaviour::ENEMYBEHAVIOUR_GROUND);
    DeclareLinkedProperty(this, m_soundSpawn, "soundSpawn", none);
    DeclareLinkedProperty(this, m_soundDeath, "soundDeath", none);
    DeclareLinkedProperty(this, m_soundFinalDeath, "soundFinalDeath", none);
    DeclareLinkedProperty(this, m_soundLooping, "soundLooping", none);
    DeclareLinkedProperty(this, m_soundJump, "soundJump", none);
    DeclareLinkedProperty(this, m_soundLand, "soundLand", none);
    DeclareLinkedProperty(this, m_soundMeleeAttach, "soundMeleeAttach", none);
    DeclareLinkedProperty(this, m_soundMeleeDash, "soundMeleeDash", none);
    DeclareLinkedProperty(this, m_spawnsSegment, "spawnsSegment", none);
    DeclareLinkedProperty(this, m_chanceOfSegmentSpawn, "chanceOfSegmentSpawn", 1.0f);
    DeclareLinkedProperty(this, m_objective, "objective", EnemyObjective::ENEMYOBJECTIVE_NONE);
    DeclareLinkedProperty(this, m_deathExplosion, "deathExplosion", none);
    DeclareLinkedProperty(this, m_finalDeathExplosion, "finalDeathExplosion", none);
    DeclareLinkedProperty(this, m_deathSmallExplosions, "deathSmallExplosions", none);
    DeclareLinkedProperty(this, m_landingExplosion, "landingExplosion", none);
    DeclareLinkedProperty(this, m_meleeGrindExplosion, "meleeGrindExplosion", none);
    DeclareLinkedProperty(this, m_mass, "mass", 1.0f);
    DeclareLinkedProperty(this, m_friction, "friction", 1.0f);
    DeclareLinkedProperty(this, m_slowDownOnDeath, "slowDownOnDeath", false);
    _GamePropertyPtr<GamePropertyContainer> guns = AddContainer(Vantle::AsciiString("guns"));
    if (guns)
    {
        // Sets the type for children the list creates itself. GetTurret still checks each entry's
        // type before casting.
        guns->SetCreateChildrenOfType(Vantle::AsciiString("EnemyTurret"));
    }
    // This raw pointer does not keep the container alive once the local handle goes; it relies on
    // the property tree holding it. It stays null if no container was added, which GetTurretCount
    // tests for.
    m_guns = guns.Get();
    DeclareLinkedProperty(this, m_sprite, "Sprite", none);
}

// Counts every entry in the list, whatever its type. A loop up to this count must therefore still
// test each GetTurret result for null.
int EnemyProperties::GetTurretCount()
{
    if (m_guns == nullptr)
    {
        if (!m_reportedMissingGuns)
        {
            // The flag belongs to this object, so repeated queries log one line per template. A
            // query made before SetupProperty also uses up that one report.
            m_reportedMissingGuns = true;
            // Starting with a std::string makes each + join text; two plain character pointers
            // could not be added.
            Vantle::ConsoleLog::WriteDebugLine(std::string("Enemy template ") + GetID()._GetPtr() +
                                               " has no \"guns\" list; it has no turrets");
        }
        return 0;
    }
    return m_guns->GetSize();
}

EnemyTurret* EnemyProperties::GetTurret(int index)
{
    // With three entries, indices 0 to 2 pass, while -1 and 3 give null. A missing list counts as
    // zero, so every index fails here and m_guns is not dereferenced below.
    if (index < 0 || index >= GetTurretCount())
    {
        return nullptr;
    }
    GameProperty* entry = m_guns->GetChild(index).Get();
    // Types derived from EnemyTurret pass too. The static_cast below does no checking of its own,
    // so it is valid only after this test.
    if (entry == nullptr || !entry->GetInheritsFrom(&EnemyTurret::TypeInfo))
    {
        return nullptr;
    }
    return static_cast<EnemyTurret*>(entry);
}
