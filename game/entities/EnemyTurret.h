#pragma once

#include "properties/GamePropertyTemplate.h"

#include "core/base/SourceLocation.h"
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
    /// weapon is reported as asked at the caller's line; the turret then stays inert.
    GunProperties* FindGun(Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());

    Vantle::AsciiString m_gun;
    _Vector3<float> m_offset;
    bool m_controlsEnemyDirection;
    bool m_isAutomatic;
};
