#include "DebugEnums.h"

#include "properties/GamePropertyEnum.h"

namespace DebugTap
{
EnumDefinition VantlePropertyEnumBuild(DebugTap*)
{
    EnumDefinition definition;
    definition.AddValue(DEBUGTAP_NONE, "DEBUGTAP_NONE");
    definition.AddValue(DEBUGTAP_KILL, "DEBUGTAP_KILL");
    definition.AddValue(DEBUGTAP_SPAWN_SEMENT, "DEBUGTAP_SPAWN_SEMENT");
    definition.AddValue(DEBUGTAP_CREATE_WAYPOINT, "DEBUGTAP_CREATE_WAYPOINT");
    definition.AddValue(DEBUGTAP_LINK_WAYPOINT, "DEBUGTAP_LINK_WAYPOINT");
    return definition;
}

VANTLE_REGISTER_PROPERTY_ENUM(DebugTap)
} // namespace DebugTap

namespace PowerupSpawnStyle
{
EnumDefinition VantlePropertyEnumBuild(PowerupSpawnStyle*)
{
    EnumDefinition definition;
    definition.AddValue(POWERUP_SPAWN_NONE, "POWERUP_SPAWN_NONE");
    definition.AddValue(POWERUP_SPAWN_BUILDINGS, "POWERUP_SPAWN_BUILDINGS");
    definition.AddValue(POWERUP_SPAWN_ENEMIES, "POWERUP_SPAWN_ENEMIES");
    definition.AddValue(POWERUP_SPAWN_FLOATIES, "POWERUP_SPAWN_FLOATIES");
    return definition;
}

VANTLE_REGISTER_PROPERTY_ENUM(PowerupSpawnStyle)
} // namespace PowerupSpawnStyle

namespace Collision
{
EnumDefinition VantlePropertyEnumBuild(Flags*)
{
    EnumDefinition definition;
    definition.AddValue(CF_NONE, "CF_NONE");
    definition.AddValue(CF_PLAYER, "CF_PLAYER");
    definition.AddValue(CF_ENEMY, "CF_ENEMY");
    definition.AddValue(CF_PROJECTILE, "CF_PROJECTILE");
    definition.AddValue(CF_EXPLOSION, "CF_EXPLOSION");
    definition.AddValue(CF_BUILDING, "CF_BUILDING");
    definition.AddValue(CF_SNAKE_HEAD, "CF_SNAKE_HEAD");
    return definition;
}

VANTLE_REGISTER_PROPERTY_ENUM(Flags)
} // namespace Collision
