/*
 * Defines the shared entity names, the property enums for projectile travel and gun targeting, and
 * the test for primary segment colours. Each enum's build function pairs its values with their
 * text, and the registration after it makes the enum known to the property system.
 */
#include "EntityTypes.h"

#include "game/base/GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

namespace
{
namespace EntityTypesLocal
{
/// The last colour that can be primary; the primaries are the even ones up to it.
const int kLastPrimaryColour = SegmentColour::blue;
} // namespace EntityTypesLocal
} // namespace

namespace ProjectileTravel
{
// The unnamed pointer carries no data; its type alone selects the overload for this enum. A new
// enumerator needs its own pair here to have a name.
EnumDefinition VantlePropertyEnumBuild(ProjectileTravel*)
{
    return MakeEnumDefinition({{TRAVEL_SIMPLE, "TRAVEL_SIMPLE"},
                               {TRAVEL_HOMING, "TRAVEL_HOMING"},
                               {TRAVEL_MAGNETIC, "TRAVEL_MAGNETIC"},
                               {TRAVEL_DRONE, "TRAVEL_DRONE"},
                               {TRAVEL_LIGHTNING, "TRAVEL_LIGHTNING"},
                               {TRAVEL_LASER, "TRAVEL_LASER"},
                               {TRAVEL_INSTANT, "TRAVEL_INSTANT"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(ProjectileTravel)
} // namespace ProjectileTravel

namespace GunTargeting
{
// Works like the builder for ProjectileTravel, with this enum's own pointer type selecting it.
EnumDefinition VantlePropertyEnumBuild(GunTargeting*)
{
    return MakeEnumDefinition({{TARGETING_POINT_AT, "TARGETING_POINT_AT"},
                               {TARGETING_INSTANT, "TARGETING_INSTANT"},
                               {TARGETING_FIXED_FORWARD, "TARGETING_FIXED_FORWARD"},
                               {TARGETING_SEGMENTS, "TARGETING_SEGMENTS"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(GunTargeting)
} // namespace GunTargeting

// The extern declarations in the header give these constants external linkage; a namespace-scope
// const without one would be visible in this file only.
Vantle::AsciiString const SEGMENT_POWERUPS[kSegmentPowerupCount] = {
    Vantle::AsciiString("powerupShield"), Vantle::AsciiString("powerupRapidFire"), Vantle::AsciiString("powerupNuke")};

Vantle::AsciiString const ENTITY_TYPE_SPRITE("AnimatedSprite");
Vantle::AsciiString const ENTITY_TYPE_PROJECTILE("Projectile");
Vantle::AsciiString const ENTITY_TYPE_ENEMY("Enemy");
Vantle::AsciiString const ENTITY_TYPE_SEGMENT("SnakeSegment");
Vantle::AsciiString const ENTITY_TYPE_EXPLOSION("Explosion");
Vantle::AsciiString const ENTITY_TYPE_DRONE("Drone");
Vantle::AsciiString const ENTITY_TYPE_BUILDING("Building");
Vantle::AsciiString const ENTITY_TYPE_SNAKE("Snake");
// Must remain a single object, since explosions compare its identity: a copy with the same text
// would not be recognised.
Vantle::AsciiString const EXPLOSION_MECH_LANDING("MechLand");

namespace SegmentColour
{
bool IsPrimaryColour(Colour colour)
{
    int const value = static_cast<int>(colour);
    // Both tests are needed: an odd value such as 3 fails on its remainder of 1, and an even value
    // beyond blue fails the upper limit. The result depends on the numeric order of the colours,
    // so renumbering them changes it.
    return value <= EntityTypesLocal::kLastPrimaryColour && value % 2 == 0;
}
} // namespace SegmentColour
