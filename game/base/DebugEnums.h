#pragma once

#include "properties/EnumDefinition.h"

namespace DebugTap
{
/// What a tap in play does while debugging.
enum DebugTap : int
{
    DEBUGTAP_NONE = 0,
    DEBUGTAP_KILL = 1,
    DEBUGTAP_SPAWN_SEMENT = 2,
    DEBUGTAP_CREATE_WAYPOINT = 3,
    DEBUGTAP_LINK_WAYPOINT = 4,
};

inline char const* VantlePropertyEnumName(DebugTap*)
{
    return "DebugTap";
}
EnumDefinition VantlePropertyEnumBuild(DebugTap*);
} // namespace DebugTap

namespace PowerupSpawnStyle
{
/// Where powerups appear.
enum PowerupSpawnStyle : int
{
    POWERUP_SPAWN_NONE = 0,
    POWERUP_SPAWN_BUILDINGS = 1,
    POWERUP_SPAWN_ENEMIES = 2,
    POWERUP_SPAWN_FLOATIES = 3,
};

inline char const* VantlePropertyEnumName(PowerupSpawnStyle*)
{
    return "PowerupSpawnStyle";
}
EnumDefinition VantlePropertyEnumBuild(PowerupSpawnStyle*);
} // namespace PowerupSpawnStyle

namespace Collision
{
/// Kinds of collision shape, as bits.
enum Flags : int
{
    CF_NONE = 0,
    CF_PLAYER = 1,
    CF_ENEMY = 2,
    CF_PROJECTILE = 4,
    CF_EXPLOSION = 8,
    CF_BUILDING = 16,
    CF_SNAKE_HEAD = 32,
};

inline char const* VantlePropertyEnumName(Flags*)
{
    return "CollisionFlags";
}
EnumDefinition VantlePropertyEnumBuild(Flags*);
} // namespace Collision
