/*
 * Describes a kind of projectile as named, tunable values. The constructor gives the members their
 * starting values, and SetupProperty then binds each value to a property name with a default and
 * sets up the links to the sprite, explosion and trail templates. Projectile reads the values in
 * flight and creates the three linked entities from the links.
 */
#include "ProjectileProperties.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(ProjectileProperties, GamePropertyTemplate)

namespace
{
namespace ProjectilePropertiesLocal
{
/// The trail type registers under this literal.
char const* const kTrailType = "Trail";
} // namespace ProjectilePropertiesLocal
} // namespace

// These values repeat the defaults declared in SetupProperty; a change to one has to be made in
// both places.
ProjectileProperties::ProjectileProperties()
    : m_radius(10.0f), m_colour(Colour::Black), m_scale(1.0f), m_explodesOnReachRange(false),
      m_explodesOnReachTarget(false), m_visualSpinSpeed(0.0f), m_visualSpinSpeedVariation(0.5f),
      m_sinWaveDisplacement(0.0f), m_sinWaveFreq(2.0f), m_travelType(ProjectileTravel::TRAVEL_SIMPLE), m_accel(0.0f),
      m_lifeTime(10.0f), m_lifeTimeVariation(0.0f), m_fadeDownTime(0.0f), m_turnSpeed(0.3f), m_scalePerSecond(0.0f),
      m_minDistanceHoming(30.0f), m_damage(10.0f), m_damagePool(0.0f), m_stunTime(0.0f), m_buildingCollision(true),
      m_hitImpulse(0.0f), m_hitImpulsePeriod(0.0f), m_multiHitPeriod(0.0f), m_linearCollision(false)
{
}

ProjectileProperties::~ProjectileProperties() = default;

// The quoted names are the keys of the values, and their upper and lower case differs from one to
// the next, so keep them exactly as they are.
void ProjectileProperties::SetupProperty()
{
    DeclareLinkedProperty(this, m_radius, "Radius", 10.0f);
    DeclareLinkedProperty(this, m_colour, "Colour", Colour::Black);
    DeclareLinkedProperty(this, m_scale, "scale", 1.0f);
    DeclareLinkedProperty(this, m_explodesOnReachRange, "explodesOnReachRange", false);
    DeclareLinkedProperty(this, m_explodesOnReachTarget, "explodesOnReachTarget", false);
    DeclareLinkedProperty(this, m_visualSpinSpeed, "visualSpinSpeed", 0.0f);
    // With 0.5 the spin lies between half the spin speed and none, for draws from 0 to 1.
    DeclareLinkedProperty(this, m_visualSpinSpeedVariation, "visualSpinSpeedVariation", 0.5f);
    DeclareLinkedProperty(this, m_sinWaveDisplacement, "sinWaveDisplacement", 0.0f);
    DeclareLinkedProperty(this, m_sinWaveFreq, "sinWaveFreq", 2.0f);
    DeclareLinkedProperty(this, m_travelType, "travelType", ProjectileTravel::TRAVEL_SIMPLE);
    DeclareLinkedProperty(this, m_accel, "accel", 0.0f);
    // In seconds, before the variation shortens it and the shot's range scale stretches it.
    DeclareLinkedProperty(this, m_lifeTime, "lifeTime", 10.0f);
    DeclareLinkedProperty(this, m_lifeTimeVariation, "lifeTimeVariation", 0.0f);
    DeclareLinkedProperty(this, m_fadeDownTime, "fadeDownTime", 0.0f);
    DeclareLinkedProperty(this, m_turnSpeed, "turnSpeed", 0.3f);
    DeclareLinkedProperty(this, m_scalePerSecond, "scalePerSecond", 0.0f);
    DeclareLinkedProperty(this, m_minDistanceHoming, "minDistanceHoming", 30.0f);
    DeclareLinkedProperty(this, m_damage, "damage", 10.0f);
    // With 0 the first hit that deals damage ends the shot.
    DeclareLinkedProperty(this, m_damagePool, "damagePool", 0.0f);
    DeclareLinkedProperty(this, m_stunTime, "stunTime", 0.0f);
    DeclareLinkedProperty(this, m_buildingCollision, "buildingCollision", true);
    DeclareLinkedProperty(this, m_soundLaunch, "soundLaunch", Vantle::AsciiString());
    DeclareLinkedProperty(this, m_hitImpulse, "hitImpulse", 0.0f);
    DeclareLinkedProperty(this, m_hitImpulsePeriod, "hitImpulsePeriod", 0.0f);
    // With 0 a shot that has hit is not re-armed by time.
    DeclareLinkedProperty(this, m_multiHitPeriod, "multiHitPeriod", 0.0f);
    DeclareLinkedProperty(this, m_linearCollision, "linearCollision", false);
    m_sprite.SetupForType(this, Vantle::AsciiString("Sprite"), ENTITY_TYPE_SPRITE);
    m_explosion.SetupForType(this, Vantle::AsciiString("Explosion"), ENTITY_TYPE_EXPLOSION);
    Vantle::AsciiString const trailType(ProjectilePropertiesLocal::kTrailType);
    // The trail is linked by a type name, which also serves as the property name, while the two
    // links above use entity type constants.
    m_trail.SetupForType(this, trailType, trailType);
}
