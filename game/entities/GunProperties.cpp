/*
 * Holds the tunable values of a weapon type and answers questions about it that depend on other
 * property templates. The constructor gives the members their starting values, and SetupProperty
 * then ties them to named properties. The weapon types sit in one shared container, set through
 * SetGuns and searched by name in FindGun. Resolve turns a picker into the template it points at;
 * IsHealing and IsVampiric start from that, and IsHealing can go on through a drone's weapon name
 * to another weapon type. That last step finds nothing until the shared container has been set.
 */
#include "GunProperties.h"

#include "DroneProperties.h"
#include "ProjectileProperties.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(GunProperties, GamePropertyTemplate)

namespace
{
namespace GunPropertiesLocal
{
/// The drone template a weapon launches; null when the weapon launches none. Its weapon and
/// travel are read from its members: the editor's nodes for them are gone once loading finishes.
DroneProperties* AsDrone(GamePropertyContainer* container)
{
    // Callers hand over the result of Resolve unchecked, so a null container has to be acceptable
    // here.
    return static_cast<DroneProperties*>(GameProperty::TryCastTo(container, &DroneProperties::TypeInfo));
}
} // namespace GunPropertiesLocal
} // namespace

// Shared by all weapon types; while it is empty, FindGun returns null for every name.
_GamePropertyPtr<GamePropertyContainer> GunProperties::s_guns;

// The defaults here are repeated in SetupProperty, so change both together. The last three flags
// are run-time state and are not linked to any property.
GunProperties::GunProperties()
    : m_fireImmediately(false), m_cooldownTime(1.0f), m_cooldownTimeVariation(0.0f), m_rangeMin(0.0f),
      m_rangeMax(300.0f), m_rangeFiringProportion(1.0f), m_spawnDistance(30.0f), m_turretSpeed(3.0f),
      m_projectileSpeed(100.0f), m_turretInAccuracy(0.0f), m_turretAngleLenience(0.0f),
      m_projectileSpeedVariation(0.0f), m_turrentMinEnemyTrackTime(0.5f), m_freezeTurretOnFire(0.0f),
      m_targeting(GunTargeting::TARGETING_POINT_AT), m_numProjectilesInSalvo(1), m_salvoAngleVariation(0.0f),
      m_salvoPerpendicularOffset(20.0f), m_salvoTimeOffset(0.0f), m_salvoPhaseOffset(0.0f), m_salvoTickTock(false),
      m_salvoMultiply(1), m_salvoMultiplyPhaseOffset(1.0f), m_isBeamWeapon(false), m_sweepingTarget(false),
      m_turretScale(1.0f), m_fireEffectOffset(0.0f), m_fireEffectScale(1.0f), m_fireEffectSpriteLimit(0),
      m_turretKickOffset(10.0f), m_turretKickScale(0.0f), m_recreateDronesOnFiring(false),
      m_useZoomedOutViewInDemo(false), m_demoWallsKillBullets(true), m_useCameraFollowInDemo(false),
      m_segmentHealthMod(1.0f), m_firedThisFrame(false), m_wasFiring(false), m_askingHealing(false)
{
}

GunProperties::~GunProperties() = default;

// The quoted strings are the property names and are independent of the member names. Their
// spelling and mixed styles are part of the name, so a member can be renamed freely but its string
// cannot be tidied without declaring a different property.
void GunProperties::SetupProperty()
{
    Vantle::AsciiString const none;
    DeclareLinkedProperty(this, m_fireImmediately, "Fire Immediately", false);
    DeclareLinkedProperty(this, m_cooldownTime, "cooldownTime", 1.0f);
    DeclareLinkedProperty(this, m_cooldownTimeVariation, "cooldownTimeVariation", 0.0f);
    DeclareLinkedProperty(this, m_rangeMin, "rangeMin", 0.0f);
    DeclareLinkedProperty(this, m_rangeMax, "rangeMax", 300.0f);
    DeclareLinkedProperty(this, m_rangeFiringProportion, "rangeFiringProportion", 1.0f);
    DeclareLinkedProperty(this, m_spawnDistance, "spawnDistance", 30.0f);
    DeclareLinkedProperty(this, m_turretSpeed, "turretSpeed", 3.0f);
    DeclareLinkedProperty(this, m_projectileSpeed, "projectileSpeed", 100.0f);
    DeclareLinkedProperty(this, m_turretInAccuracy, "turretInAccuracy", 0.0f);
    DeclareLinkedProperty(this, m_turretAngleLenience, "turretAngleLenience", 0.0f);
    DeclareLinkedProperty(this, m_projectileSpeedVariation, "projectileSpeedVariation", 0.0f);
    DeclareLinkedProperty(this, m_turrentMinEnemyTrackTime, "turrentMinEnemyTrackTime", 0.5f);
    DeclareLinkedProperty(this, m_freezeTurretOnFire, "freezeTurretOnFire", 0.0f);
    DeclareLinkedProperty(this, m_targeting, "targeting", GunTargeting::TARGETING_POINT_AT);
    DeclareLinkedProperty(this, m_numProjectilesInSalvo, "numProjectilesInSalvo", 1);
    DeclareLinkedProperty(this, m_salvoAngleVariation, "salvoAngleVariation", 0.0f);
    DeclareLinkedProperty(this, m_salvoPerpendicularOffset, "salvoPerpendicularOffset", 20.0f);
    DeclareLinkedProperty(this, m_salvoTimeOffset, "salvoTimeOffset", 0.0f);
    DeclareLinkedProperty(this, m_salvoPhaseOffset, "salvoPhaseOffset", 0.0f);
    DeclareLinkedProperty(this, m_salvoTickTock, "salvoTickTock", false);
    DeclareLinkedProperty(this, m_salvoMultiply, "salvoMultiply", 1);
    DeclareLinkedProperty(this, m_salvoMultiplyPhaseOffset, "salvoMultiplyPhaseOffset", 1.0f);
    DeclareLinkedProperty(this, m_isBeamWeapon, "isBeamWeapon", false);
    DeclareLinkedProperty(this, m_sweepingTarget, "sweepingTarget", false);
    DeclareLinkedProperty(this, m_soundStartSalvo, "soundStartSalvo", none);
    DeclareLinkedProperty(this, m_soundLooping, "soundLooping", none);
    DeclareLinkedProperty(this, m_soundStop, "soundStop", none);
    DeclareLinkedProperty(this, m_soundStart, "soundStart", none);
    DeclareLinkedProperty(this, m_soundSwitchTarget, "soundSwitchTarget", none);
    DeclareLinkedProperty(this, m_soundInsertSpecial, "soundInsertSpecial", none);
    // Template references are pickers set up for one entity type rather than linked values;
    // Resolve later turns such a picker into a container.
    m_fireEffectSprite.SetupForType(this, Vantle::AsciiString("fireEffectSprite"), ENTITY_TYPE_SPRITE);
    m_turretSprite.SetupForType(this, Vantle::AsciiString("turretSprite"), ENTITY_TYPE_SPRITE);
    DeclareLinkedProperty(this, m_turretScale, "turretScale", 1.0f);
    DeclareLinkedProperty(this, m_fireEffectOffset, "fireEffectOffset", 0.0f);
    DeclareLinkedProperty(this, m_fireEffectScale, "fireEffectScale", 1.0f);
    DeclareLinkedProperty(this, m_fireEffectSpriteLimit, "fireEffectSpriteLimit", 0);
    DeclareLinkedProperty(this, m_turretKickOffset, "turretKickOffset", 10.0f);
    DeclareLinkedProperty(this, m_turretKickScale, "turretKickScale", 0.0f);
    m_projectileType.SetupForType(this, Vantle::AsciiString("ProjectileType"), ENTITY_TYPE_PROJECTILE);
    m_droneType.SetupForType(this, Vantle::AsciiString("droneType"), ENTITY_TYPE_DRONE);
    DeclareLinkedProperty(this, m_recreateDronesOnFiring, "Recreate Drones On Firing", false);
    DeclareLinkedProperty(this, m_useZoomedOutViewInDemo, "Use zoomed out view in demo", false);
    DeclareLinkedProperty(this, m_demoWallsKillBullets, "Demo walls kill bullets", true);
    DeclareLinkedProperty(this, m_useCameraFollowInDemo, "Use camera follow in demo", false);
    DeclareLinkedProperty(this, m_segmentHealthMod, "segmentHealthMod", 1.0f);
}

void GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer> const& guns)
{
    s_guns = guns;
}

// Hands out a bare pointer without a reference of its own; null when no container is set.
GamePropertyContainer* GunProperties::GetGuns()
{
    return s_guns.Get();
}

GunProperties* GunProperties::FindGun(Vantle::AsciiString const& name)
{
    if (!s_guns || name.IsEmpty())
    {
        return nullptr;
    }
    // Only the raw pointer is kept, so the result relies on the container continuing to hold the
    // child.
    GameProperty* gun = s_guns->GetChild(name._GetPtr()).Get();
    // The type check makes the static cast below valid; a child of another type counts as not
    // found.
    if (gun == nullptr || !gun->GetInheritsFrom(&GunProperties::TypeInfo))
    {
        return nullptr;
    }
    return static_cast<GunProperties*>(gun);
}

// Returns the template a picker refers to, or null when it names none or the alias is not a
// container. It may change the picker, because the lookup by name is done on first need.
GamePropertyContainer* GunProperties::Resolve(EntityPicker& picker)
{
    // An alias that is already present is used as it stands; the search runs only when there is
    // none and the picker has a name to search for.
    if (picker.GetAlias() == nullptr && picker.GetStringProperty() != nullptr &&
        !picker.GetStringProperty()->m_value.IsEmpty())
    {
        picker.FindAlias();
    }
    // Read again because FindAlias may just have filled it in.
    GameProperty* alias = picker.GetAlias();
    if (alias == nullptr || !alias->GetInheritsFrom(&GamePropertyContainer::TypeInfo))
    {
        return nullptr;
    }
    return static_cast<GamePropertyContainer*>(alias);
}

// Healing is expressed as negative damage: a projectile with damage -5 heals, one with 0 does not.
// Without a projectile, the answer comes from the weapon carried by the drone, through as many
// drones as the chain has.
bool GunProperties::IsHealing()
{
    using namespace GunPropertiesLocal;
    // A projectile that resolves settles the answer, even if a drone type is set as well.
    if (GamePropertyContainer* projectile = Resolve(m_projectileType))
    {
        GameProperty* typed = GameProperty::TryCastTo(projectile, &ProjectileProperties::TypeInfo);
        return typed != nullptr && static_cast<ProjectileProperties*>(typed)->m_damage < 0.0f;
    }
    DroneProperties* drone = AsDrone(Resolve(m_droneType));
    // The flag is already set when the chain of drones has come back to this weapon; answering
    // false ends the recursion.
    if (drone == nullptr || m_askingHealing)
    {
        return false;
    }
    GunProperties* droneGun = FindGun(drone->m_gun);
    if (droneGun == nullptr)
    {
        return false;
    }
    // A drone whose weapon leads back here would ask for ever; such a loop heals nothing.
    m_askingHealing = true;
    // If weapon A launches a drone that carries A, this call enters the same object with the flag
    // set, gets false, and the outer call returns false too.
    bool const healing = droneGun->IsHealing();
    // Cleared so that the next question is answered afresh; the early returns above all come
    // before the flag is set.
    m_askingHealing = false;
    return healing;
}

// Looks only at how this weapon's own drone travels; unlike IsHealing, it neither consults the
// projectile first nor follows the drone's weapon.
bool GunProperties::IsVampiric()
{
    using namespace GunPropertiesLocal;
    DroneProperties* drone = AsDrone(Resolve(m_droneType));
    return drone != nullptr && drone->m_travelType == DroneTravel::DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC;
}
