#include "EnemyTurret.h"

#include "GunProperties.h"

#include "core/base/ConsoleLog.h"
#include "game/base/GamePropertyDeclare.h"

#include <string>

VANTLE_PROPERTY_CLASS_REGISTER(EnemyTurret, GamePropertyTemplate)

EnemyTurret::EnemyTurret()
    : m_gun("Default"), m_controlsEnemyDirection(false), m_isAutomatic(true), m_reportedMissingGun(false)
{
}

EnemyTurret::~EnemyTurret() = default;

void EnemyTurret::SetupProperty()
{
    DeclareLinkedProperty(this, m_gun, "Gun", Vantle::AsciiString("Default"));
    DeclareLinkedProperty(this, m_offset, "offset", _Vector3<float>(0.0f, 0.0f, 0.0f));
    DeclareLinkedProperty(this, m_controlsEnemyDirection, "controlsEnemyDirection", false);
    DeclareLinkedProperty(this, m_isAutomatic, "isAutomatic", true);
}

GunProperties* EnemyTurret::FindGun()
{
    GunProperties* gun = GunProperties::FindGun(m_gun);
    if (gun == nullptr && !m_reportedMissingGun)
    {
        m_reportedMissingGun = true;
        Vantle::ConsoleLog::WriteDebugLine(std::string("Enemy turret ") + GetID()._GetPtr() + " names no weapon \"" +
                                           m_gun._GetPtr() + "\"; the turret stays inert");
    }
    return gun;
}
