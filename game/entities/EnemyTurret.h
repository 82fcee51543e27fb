#pragma once

#include "properties/GamePropertyTemplate.h"

#include "core/math/Vector3.h"

class GunProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(EnemyTurret, GamePropertyTemplate)
/// One turret of an enemy template: the gun it carries and where it is mounted.
class EnemyTurret : public EnemyTurretIntermediate
{
public:
    EnemyTurret();
    ~EnemyTurret() override;

    void SetupProperty() override;

    /// The weapon that "Gun" names among the game's "Guns", or null. A name that names no
    /// weapon is reported once per turret; the turret then stays inert.
    GunProperties* FindGun();

    Vantle::AsciiString m_gun;
    _Vector3<float> m_offset;
    bool m_controlsEnemyDirection;
    bool m_isAutomatic;

private:
    bool m_reportedMissingGun;
};
