#pragma once

#include "properties/GamePropertyTemplate.h"

#include "core/math/Colour.h"
#include "game/entities/EntityPicker.h"
#include "game/entities/EntityTypes.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(ProjectileProperties, GamePropertyTemplate)
/// One projectile template of the projectile builder: how it travels, how long it lives, what a
/// hit does and what it shows. Editor ranges are not enforced: values read from files stand.
class ProjectileProperties : public ProjectilePropertiesIntermediate
{
public:
    ProjectileProperties();
    ~ProjectileProperties() override;

    void SetupProperty() override;

    float m_radius;
    /// Declared for property files; the projectile does not read it.
    Colour m_colour;
    float m_scale;
    bool m_explodesOnReachRange;
    bool m_explodesOnReachTarget;
    float m_visualSpinSpeed;
    float m_visualSpinSpeedVariation;
    float m_sinWaveDisplacement;
    float m_sinWaveFreq;
    ProjectileTravel::ProjectileTravel m_travelType;
    float m_accel;
    float m_lifeTime;
    float m_lifeTimeVariation;
    float m_fadeDownTime;
    float m_turnSpeed;
    float m_scalePerSecond;
    float m_minDistanceHoming;
    float m_damage;
    float m_damagePool;
    float m_stunTime;
    bool m_buildingCollision;
    /// Cue played when a projectile of this template is created; empty for none.
    Vantle::AsciiString m_soundLaunch;
    float m_hitImpulse;
    float m_hitImpulsePeriod;
    float m_multiHitPeriod;
    bool m_linearCollision;
    EntityPicker m_sprite;
    EntityPicker m_explosion;
    EntityPicker m_trail;
};
