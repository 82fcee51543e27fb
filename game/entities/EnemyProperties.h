#pragma once

#include "properties/GamePropertyTemplate.h"

#include "core/math/Colour.h"
#include "game/base/GamePropertyEnums.h"

class EnemyTurret;
class SoundCueInstance;

namespace EnemyBehaviour
{
/// How a unit moves and attacks; files name it by the enumerator.
enum EnemyBehaviour : int
{
    ENEMYBEHAVIOUR_GROUND = 0,
    ENEMYBEHAVIOUR_HELICOPTER = 1,
    ENEMYBEHAVIOUR_NUKE = 2,
    ENEMYBEHAVIOUR_BOMBER = 3,
    ENEMYBEHAVIOUR_BOMB_TRUCK = 4,
    ENEMYBEHAVIOUR_BOSS_MECH = 5,
    ENEMYBEHAVIOUR_TURRET = 6,
    ENEMYBEHAVIOUR_MELEE_CRAWLER = 7,
    ENEMYBEHAVIOUR_DROPSHIP = 8,
    ENEMYBEHAVIOUR_DEMO = 9,
};

inline char const* VantlePropertyEnumName(EnemyBehaviour*)
{
    return "EnemyBehaviour";
}
EnumDefinition VantlePropertyEnumBuild(EnemyBehaviour*);
} // namespace EnemyBehaviour

namespace EnemyObjective
{
/// Whether a unit is a mission target.
enum EnemyObjective : int
{
    ENEMYOBJECTIVE_NONE = 0,
    ENEMYOBJECTIVE_DESTROY = 1,
};

inline char const* VantlePropertyEnumName(EnemyObjective*)
{
    return "EnemyObjective";
}
EnumDefinition VantlePropertyEnumBuild(EnemyObjective*);
} // namespace EnemyObjective

namespace EnemyJumpPath
{
/// The path of a unit's jump.
enum EnemyJumpPath : int
{
    JUMP_SQUARE = 0,
    JUMP_ARC = 1,
};

inline char const* VantlePropertyEnumName(EnemyJumpPath*)
{
    return "EnemyJumpPath";
}
EnumDefinition VantlePropertyEnumBuild(EnemyJumpPath*);
} // namespace EnemyJumpPath

VANTLE_PROPERTY_CLASS_INTERMEDIATE(EnemyProperties, GamePropertyTemplate)
/// One kind of enemy: a template of the "Enemy" builder, loaded from "properties/Enemy.xml".
/// Declared ranges are editor information only; values read from files are used as read.
class EnemyProperties : public EnemyPropertiesIntermediate
{
public:
    /// The explosion tags an enemy writes into the explosions it makes.
    static Vantle::AsciiString const EXPLOSION_TAG_ENEMY_DEATH;
    static Vantle::AsciiString const EXPLOSION_TAG_NUKE;
    static Vantle::AsciiString const EXPLOSION_TAG_SNAKE_COLLISION;

    EnemyProperties();
    ~EnemyProperties() override;

    void SetupProperty() override;

    /// The number of turret entries of the "guns" list.
    int GetTurretCount();
    /// The turret entry at that index, or null when the entry is not an `EnemyTurret`. A
    /// template whose "guns" is not a container is reported once and has no turrets.
    EnemyTurret* GetTurret(int index);

    Vantle::AsciiString m_name;
    int m_enemyPointValue;
    float m_lifeTime;
    float m_dyingTime;
    float m_relocateWaitTime;
    float m_meleeTime;
    float m_jumpTime;
    float m_meleeOffset;
    float m_meleeChargeTime;
    float m_meleeSlowdown;
    float m_jumpHeight;
    EnemyJumpPath::EnemyJumpPath m_jumpType;
    float m_scale;
    float m_collisionRadius;
    /// Kept with the template for the file's sake; the enemy does not read it.
    Colour m_colour;
    int m_scoreValue;
    float m_health;
    float m_speed;
    float m_turnSpeed;
    float m_gyrationPeriod;
    float m_stopFactor;
    float m_shadowDistance;
    Colour m_shadowColour;
    DrawLayer m_drawLayer;
    float m_stunResistance;
    EnemyBehaviour::EnemyBehaviour m_behaviour;
    Vantle::AsciiString m_soundSpawn;
    Vantle::AsciiString m_soundDeath;
    Vantle::AsciiString m_soundFinalDeath;
    Vantle::AsciiString m_soundLooping;
    Vantle::AsciiString m_soundJump;
    Vantle::AsciiString m_soundLand;
    Vantle::AsciiString m_soundMeleeAttach;
    Vantle::AsciiString m_soundMeleeDash;
    Vantle::AsciiString m_spawnsSegment;
    float m_chanceOfSegmentSpawn;
    EnemyObjective::EnemyObjective m_objective;
    Vantle::AsciiString m_deathExplosion;
    Vantle::AsciiString m_finalDeathExplosion;
    Vantle::AsciiString m_deathSmallExplosions;
    Vantle::AsciiString m_landingExplosion;
    Vantle::AsciiString m_meleeGrindExplosion;
    float m_mass;
    float m_friction;
    bool m_slowDownOnDeath;
    Vantle::AsciiString m_sprite;

    /// Run-time state of the builder's looping sound; never saved.
    bool m_loopingSoundRequested;
    /// The playing loop of this template, owned by the sound manager.
    SoundCueInstance* m_loopingSoundInstance;

private:
    /// The "guns" list; null until set up.
    GamePropertyContainer* m_guns;
    bool m_reportedMissingGuns;
};
