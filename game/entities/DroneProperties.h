#pragma once

#include "properties/GamePropertyTemplate.h"

#include "core/math/Colour.h"
#include "game/base/GamePropertyEnums.h"
#include "game/entities/EntityPicker.h"

namespace DroneTravel
{
/// How a drone moves; files name it by the enumerator.
enum DroneTravel : int
{
    DRONETRAVEL_STRAIGHT = 0,
    DRONETRAVEL_HARASS_TARGET = 1,
    DRONETRAVEL_HEAL_SEGMENTS = 2,
    DRONETRAVEL_SHIELD_SEGMENTS = 3,
    DRONETRAVEL_STICK_ON_TARGET = 4,
    DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC = 5,
    DRONETRAVEL_RETURN = 6,
    DRONETRAVEL_TOTAL = 7,
};

inline char const* VantlePropertyEnumName(DroneTravel*)
{
    return "DroneTravel";
}
EnumDefinition VantlePropertyEnumBuild(DroneTravel*);
} // namespace DroneTravel

VANTLE_PROPERTY_CLASS_INTERMEDIATE(DroneProperties, GamePropertyTemplate)
/// One kind of drone: a template of the "Drone" builder, loaded from "properties/Drone.xml".
/// Declared ranges are editor information only; values read from files are used as read.
class DroneProperties : public DronePropertiesIntermediate
{
public:
    DroneProperties();
    ~DroneProperties() override;

    void SetupProperty() override;

    Vantle::AsciiString m_gun;
    float m_relocateWaitTime;
    float m_lifeTime;
    bool m_explodeOnReachTarget;
    bool m_collideWithEntities;
    bool m_hasShadow;
    bool m_fireOnDeath;
    float m_scale;
    float m_collisionRadius;
    float m_health;
    float m_speed;
    float m_accel;
    float m_stopFactor;
    float m_accelStrafe;
    float m_strafePeriod;
    float m_shadowDistance;
    Colour m_shadowColour;
    float m_arcingShadowPeriod;
    DrawLayer m_drawLayer;
    DroneTravel::DroneTravel m_travelType;
    Vantle::AsciiString m_deathExplosion;
    Vantle::AsciiString m_sprite;
    Vantle::AsciiString m_particle;
    EntityPicker m_trail;
    Vantle::AsciiString m_soundLaunch;
};
