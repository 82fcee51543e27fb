/*
 * Describes a drone template to the property system: the names under which files set its fields,
 * their defaults and the spellings of the travel modes. The constructor fills the plain fields
 * first, and SetupProperty then links them to their names and states the defaults a second time.
 * Apart from the shadow colour, the two lists of defaults share no constant, so a default changed
 * in one must be changed in the other as well.
 */
#include "DroneProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

VANTLE_PROPERTY_CLASS_REGISTER(DroneProperties, GamePropertyTemplate)

namespace DroneTravel
{
EnumDefinition VantlePropertyEnumBuild(DroneTravel*)
{
    // Files store a travel mode by these spellings, so renaming one here breaks the files that use
    // it. DRONETRAVEL_TOTAL is the count of the modes before it, yet it is listed too, so a file
    // can name the value 7, which is no mode.
    return MakeEnumDefinition({{DRONETRAVEL_STRAIGHT, "DRONETRAVEL_STRAIGHT"},
                               {DRONETRAVEL_HARASS_TARGET, "DRONETRAVEL_HARASS_TARGET"},
                               {DRONETRAVEL_HEAL_SEGMENTS, "DRONETRAVEL_HEAL_SEGMENTS"},
                               {DRONETRAVEL_SHIELD_SEGMENTS, "DRONETRAVEL_SHIELD_SEGMENTS"},
                               {DRONETRAVEL_STICK_ON_TARGET, "DRONETRAVEL_STICK_ON_TARGET"},
                               {DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC, "DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC"},
                               {DRONETRAVEL_RETURN, "DRONETRAVEL_RETURN"},
                               {DRONETRAVEL_TOTAL, "DRONETRAVEL_TOTAL"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(DroneTravel)
} // namespace DroneTravel

namespace
{
namespace DronePropertiesLocal
{
/// The shadow's tint: black at 96 of 255.
const Colour kShadowColour(0x60000000u);
} // namespace DronePropertiesLocal
} // namespace

// The string fields left out of the list start empty, which agrees with the empty default
// SetupProperty gives them.
DroneProperties::DroneProperties()
    : m_gun("Default"), m_relocateWaitTime(2.0f), m_lifeTime(0.0f), m_explodeOnReachTarget(false),
      m_collideWithEntities(false), m_hasShadow(true), m_fireOnDeath(false), m_scale(1.0f), m_collisionRadius(20.0f),
      m_health(1.0f), m_speed(60.0f), m_accel(200.0f), m_stopFactor(0.95f), m_accelStrafe(10.0f),
      m_strafePeriod(0.6f), m_shadowDistance(80.0f), m_shadowColour(DronePropertiesLocal::kShadowColour),
      m_arcingShadowPeriod(0.0f), m_drawLayer(DRAWLAYER_GROUND_UNITS),
      m_travelType(DroneTravel::DRONETRAVEL_HARASS_TARGET)
{
}

DroneProperties::~DroneProperties() = default;

void DroneProperties::SetupProperty()
{
    Vantle::AsciiString const none;
    // The quoted names are the ones files use, and their style is uneven: "Gun" beside "lifeTime",
    // and "Has shadow" with a space. Keep them as they stand.
    DeclareLinkedProperty(this, m_gun, "Gun", Vantle::AsciiString("Default"));
    DeclareLinkedProperty(this, m_relocateWaitTime, "relocateWaitTime", 2.0f);
    DeclareLinkedProperty(this, m_lifeTime, "lifeTime", 0.0f);
    DeclareLinkedProperty(this, m_explodeOnReachTarget, "explodeOnReachTarget", false);
    DeclareLinkedProperty(this, m_collideWithEntities, "collideWithEntities", false);
    DeclareLinkedProperty(this, m_hasShadow, "Has shadow", true);
    DeclareLinkedProperty(this, m_fireOnDeath, "fireOnDeath", false);
    DeclareLinkedProperty(this, m_scale, "scale", 1.0f);
    DeclareLinkedProperty(this, m_collisionRadius, "CollisionRadius", 20.0f);
    DeclareLinkedProperty(this, m_health, "health", 1.0f);
    DeclareLinkedProperty(this, m_speed, "speed", 60.0f);
    DeclareLinkedProperty(this, m_accel, "accel", 200.0f);
    DeclareLinkedProperty(this, m_stopFactor, "stopFactor", 0.95f);
    DeclareLinkedProperty(this, m_accelStrafe, "accelStrafe", 10.0f);
    DeclareLinkedProperty(this, m_strafePeriod, "strafePeriod", 0.6f);
    DeclareLinkedProperty(this, m_shadowDistance, "shadowDistance", 80.0f);
    DeclareLinkedProperty(this, m_shadowColour, "shadowColour", DronePropertiesLocal::kShadowColour);
    DeclareLinkedProperty(this, m_arcingShadowPeriod, "arcingShadowPeriod", 0.0f);
    DeclareLinkedProperty(this, m_drawLayer, "drawLayer", DRAWLAYER_GROUND_UNITS);
    DeclareLinkedProperty(this, m_travelType, "travelType", DroneTravel::DRONETRAVEL_HARASS_TARGET);
    DeclareLinkedProperty(this, m_deathExplosion, "deathExplosion", none);
    DeclareLinkedProperty(this, m_sprite, "Sprite", none);
    DeclareLinkedProperty(this, m_particle, "Particle", none);
    // The picker is not linked like the plain fields: it is handed this object and sets itself up
    // on it.
    m_trail.SetupForType(this, Vantle::AsciiString("Trail"), Vantle::AsciiString("Trail"));
    DeclareLinkedProperty(this, m_soundLaunch, "soundLaunch", none);
}
