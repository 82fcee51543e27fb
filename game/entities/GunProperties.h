#pragma once

#include "properties/GamePropertyTemplate.h"

#include "game/entities/EntityPicker.h"
#include "game/entities/EntityTypes.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(GunProperties, GamePropertyTemplate)
/// One weapon type: how its turret aims, how often and how many times it fires, what it fires and
/// how it sounds. Every weapon type is a child of the game's "Guns" container; its id is the
/// weapon's name. Editor ranges are not enforced: values read from files are used as read.
class GunProperties : public GunPropertiesIntermediate
{
public:
    GunProperties();
    ~GunProperties() override;

    void SetupProperty() override;

    /// Keeps the game's "Guns" container for `FindGun` (null forgets it); the game loads it.
    static void SetGuns(_GamePropertyPtr<GamePropertyContainer> const& guns);
    static GamePropertyContainer* GetGuns();
    /// The weapon type of that name among the "Guns", or null.
    static GunProperties* FindGun(Vantle::AsciiString const& name);

    /// True when the weapon heals: its projectile's "damage" is negative, or its drones carry a
    /// weapon that heals.
    bool IsHealing();
    /// True when the weapon's drones stick to their target and drain it for their parent.
    bool IsVampiric();
    /// The template a picker names, resolving it when it has a name and is not resolved yet.
    static GamePropertyContainer* Resolve(EntityPicker& picker);

    bool m_fireImmediately;
    float m_cooldownTime;
    /// Declared for property files; the firing cycle does not read it.
    float m_cooldownTimeVariation;
    float m_rangeMin;
    float m_rangeMax;
    float m_rangeFiringProportion;
    float m_spawnDistance;
    float m_turretSpeed;
    float m_projectileSpeed;
    float m_turretInAccuracy;
    float m_turretAngleLenience;
    float m_projectileSpeedVariation;
    float m_turrentMinEnemyTrackTime;
    float m_freezeTurretOnFire;
    GunTargeting::GunTargeting m_targeting;
    int m_numProjectilesInSalvo;
    float m_salvoAngleVariation;
    float m_salvoPerpendicularOffset;
    float m_salvoTimeOffset;
    float m_salvoPhaseOffset;
    bool m_salvoTickTock;
    int m_salvoMultiply;
    float m_salvoMultiplyPhaseOffset;
    bool m_isBeamWeapon;
    bool m_sweepingTarget;
    Vantle::AsciiString m_soundStartSalvo;
    Vantle::AsciiString m_soundLooping;
    Vantle::AsciiString m_soundStop;
    Vantle::AsciiString m_soundStart;
    Vantle::AsciiString m_soundSwitchTarget;
    Vantle::AsciiString m_soundInsertSpecial;
    EntityPicker m_fireEffectSprite;
    EntityPicker m_turretSprite;
    float m_turretScale;
    float m_fireEffectOffset;
    float m_fireEffectScale;
    int m_fireEffectSpriteLimit;
    float m_turretKickOffset;
    float m_turretKickScale;
    EntityPicker m_projectileType;
    EntityPicker m_droneType;
    bool m_recreateDronesOnFiring;
    bool m_useZoomedOutViewInDemo;
    bool m_demoWallsKillBullets;
    bool m_useCameraFollowInDemo;
    float m_segmentHealthMod;

    /// Run-time marks shared by every gun of this type (looping sounds); never saved.
    bool m_firedThisFrame;
    bool m_wasFiring;

private:
    /// Guards `IsHealing` against drones whose weapons lead back to this one.
    bool m_askingHealing;

    static _GamePropertyPtr<GamePropertyContainer> s_guns;
};
