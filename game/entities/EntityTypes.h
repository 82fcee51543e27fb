#pragma once

#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"
#include "properties/EnumDefinition.h"

/// The names under which the entity types register their builders and are created. The trail
/// registers under the literal "Trail".
extern Vantle::AsciiString const ENTITY_TYPE_SPRITE;
extern Vantle::AsciiString const ENTITY_TYPE_PROJECTILE;
extern Vantle::AsciiString const ENTITY_TYPE_ENEMY;
extern Vantle::AsciiString const ENTITY_TYPE_SEGMENT;
extern Vantle::AsciiString const ENTITY_TYPE_EXPLOSION;
extern Vantle::AsciiString const ENTITY_TYPE_DRONE;
extern Vantle::AsciiString const ENTITY_TYPE_BUILDING;
extern Vantle::AsciiString const ENTITY_TYPE_SNAKE;

/// The source name a boss mech gives the explosion of its landing. Explosions recognise it by
/// identity (this very object), not by its text.
extern Vantle::AsciiString const EXPLOSION_MECH_LANDING;

/// The number of powerup segment templates.
constexpr int kSegmentPowerupCount = 3;
/// The powerup segment templates: "powerupShield", "powerupRapidFire", "powerupNuke".
extern Vantle::AsciiString const SEGMENT_POWERUPS[kSegmentPowerupCount];

namespace SegmentColour
{
/// True exactly for red, yellow and blue.
bool IsPrimaryColour(Colour colour);
} // namespace SegmentColour

namespace ProjectileTravel
{
/// How a projectile moves.
enum ProjectileTravel : int
{
    TRAVEL_SIMPLE = 0,
    TRAVEL_HOMING = 1,
    TRAVEL_MAGNETIC = 2,
    TRAVEL_DRONE = 3,
    TRAVEL_LIGHTNING = 4,
    TRAVEL_LASER = 5,
    TRAVEL_INSTANT = 6,
};

inline char const* VantlePropertyEnumName(ProjectileTravel*)
{
    return "ProjectileTravel";
}
EnumDefinition VantlePropertyEnumBuild(ProjectileTravel*);
} // namespace ProjectileTravel

namespace GunTargeting
{
/// How a gun aims.
enum GunTargeting : int
{
    TARGETING_POINT_AT = 0,
    TARGETING_INSTANT = 1,
    TARGETING_FIXED_FORWARD = 2,
    TARGETING_SEGMENTS = 3,
};

inline char const* VantlePropertyEnumName(GunTargeting*)
{
    return "GunTargeting";
}
EnumDefinition VantlePropertyEnumBuild(GunTargeting*);
} // namespace GunTargeting
