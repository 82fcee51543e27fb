/*
 * Binds a turret's template properties to its fields, then resolves the stored gun name to that
 * gun's properties afresh on each `FindGun` call, so a changed name takes effect at the next
 * lookup.
 */
#include "EnemyTurret.h"

#include "GunProperties.h"

#include "core/base/MissingNames.h"
#include "game/base/GamePropertyDeclare.h"

#include <string>

VANTLE_PROPERTY_CLASS_REGISTER(EnemyTurret, GamePropertyTemplate)

EnemyTurret::EnemyTurret()
    : m_gun("Default"), m_controlsEnemyDirection(false), m_isAutomatic(true)
{
}

EnemyTurret::~EnemyTurret() = default;

void EnemyTurret::SetupProperty()
{
    // The gun and flag defaults repeat the constructor's values; change both places together.
    DeclareLinkedProperty(this, m_gun, "Gun", Vantle::AsciiString("Default"));
    DeclareLinkedProperty(this, m_offset, "offset", _Vector3<float>(0.0f, 0.0f, 0.0f));
    DeclareLinkedProperty(this, m_controlsEnemyDirection, "controlsEnemyDirection", false);
    DeclareLinkedProperty(this, m_isAutomatic, "isAutomatic", true);
}

GunProperties* EnemyTurret::FindGun(Vantle::SourceLocation const& where)
{
    GunProperties* gun = GunProperties::FindGun(m_gun);
    if (gun == nullptr)
    {
        // With `m_gun` "Default" the reported name is "Guns.Default".
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, std::string("Guns.") + m_gun._GetPtr(),
                                     Vantle::MissingNames::Where(where));
    }
    return gun;
}
