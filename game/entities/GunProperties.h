#pragma once

#include "properties/GamePropertyTemplate.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(GunProperties, GamePropertyTemplate)
/// One weapon type: how its turret aims, how often and how many times it fires, what it fires and
/// how it sounds. Every weapon type is a child of the game's "Guns" container; its id is the
/// weapon's name. Editor ranges are not enforced: values read from files are used as read.
class GunProperties : public GunPropertiesIntermediate
{
public:
    /// Where the game's weapon types are read from.
    static char const* const kLoadFile;
    /// The id of the container that holds them.
    static char const* const kContainerId;

    GunProperties();
    ~GunProperties() override;

    void SetupProperty() override;

    /// Makes the game's "Guns" container (its children are made as `GunProperties`), loads the
    /// weapon types into it and keeps it for `FindGun`.
    static _GamePropertyPtr<GamePropertyContainer> LoadGuns();
    /// Keeps the given container as the game's "Guns" (null forgets it).
    static void SetGuns(_GamePropertyPtr<GamePropertyContainer> const& guns);
    static GamePropertyContainer* GetGuns();
    /// The weapon type of that name among the "Guns", or null.
    static GunProperties* FindGun(Vantle::AsciiString const& name);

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
    float m_turretScale;
    float m_fireEffectOffset;
    float m_fireEffectScale;
    int m_fireEffectSpriteLimit;
    float m_turretKickOffset;
    float m_turretKickScale;
    bool m_recreateDronesOnFiring;
    bool m_useZoomedOutViewInDemo;
    bool m_demoWallsKillBullets;
    bool m_useCameraFollowInDemo;
    float m_segmentHealthMod;

    /// Run-time marks shared by every gun of this type (looping sounds); never saved.
    bool m_firedThisFrame;
    bool m_wasFiring;

private:
    static _GamePropertyPtr<GamePropertyContainer> s_guns;
};
