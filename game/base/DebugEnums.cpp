/*
 * Pairs the values of three debugging enums with their names and registers each enum with the
 * property system. Each namespace follows the same pattern: a build function returns the table,
 * and the macro after it does the registering.
 */
#include "DebugEnums.h"

#include "GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

namespace DebugTap
{
// The pointer is unnamed and never read; its type alone picks the right overload among the enums.
EnumDefinition VantlePropertyEnumBuild(DebugTap*)
{
    return MakeEnumDefinition({{DEBUGTAP_NONE, "DEBUGTAP_NONE"},
                               {DEBUGTAP_KILL, "DEBUGTAP_KILL"},
                               {DEBUGTAP_SPAWN_SEMENT, "DEBUGTAP_SPAWN_SEMENT"},
                               {DEBUGTAP_CREATE_WAYPOINT, "DEBUGTAP_CREATE_WAYPOINT"},
                               {DEBUGTAP_LINK_WAYPOINT, "DEBUGTAP_LINK_WAYPOINT"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(DebugTap)
} // namespace DebugTap

namespace PowerupSpawnStyle
{
EnumDefinition VantlePropertyEnumBuild(PowerupSpawnStyle*)
{
    return MakeEnumDefinition({{POWERUP_SPAWN_NONE, "POWERUP_SPAWN_NONE"},
                               {POWERUP_SPAWN_BUILDINGS, "POWERUP_SPAWN_BUILDINGS"},
                               {POWERUP_SPAWN_ENEMIES, "POWERUP_SPAWN_ENEMIES"},
                               {POWERUP_SPAWN_FLOATIES, "POWERUP_SPAWN_FLOATIES"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(PowerupSpawnStyle)
} // namespace PowerupSpawnStyle

namespace Collision
{
// Lists single bits only: a mix such as CF_PLAYER with CF_ENEMY, 1 + 2 = 3, has no entry of its
// own.
EnumDefinition VantlePropertyEnumBuild(Flags*)
{
    return MakeEnumDefinition({{CF_NONE, "CF_NONE"},
                               {CF_PLAYER, "CF_PLAYER"},
                               {CF_ENEMY, "CF_ENEMY"},
                               {CF_PROJECTILE, "CF_PROJECTILE"},
                               {CF_EXPLOSION, "CF_EXPLOSION"},
                               {CF_BUILDING, "CF_BUILDING"},
                               {CF_SNAKE_HEAD, "CF_SNAKE_HEAD"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(Flags)
} // namespace Collision
