/*
 * Ties the weapon demo's settings to named properties. The constructor gives the number members
 * their defaults, and SetupProperty then declares the members as properties with those same
 * defaults, so both steps agree on the starting values. The enemy group differs: it is a child
 * object created through its own declaration.
 */
#include "WeaponDemoProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/world/PhaseProperties.h"
#include "game/world/WorldPropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(WeaponDemoProperties, GamePropertyTemplate)

namespace
{
namespace WeaponDemoPropertiesLocal
{
// Shared by the constructor and SetupProperty, so a default changed here changes in both.
const int kDefaultResetHealth = 100;
const float kDefaultSpawnInterval = 2.0f;
const float kDefaultZoom = 1.0f;
const float kDefaultDroneZoom = 0.5f;
const int kDefaultUpgradeLevel = 1;
} // namespace WeaponDemoPropertiesLocal
} // namespace

const char* const WeaponDemoProperties::kFilePath = "Properties/WeaponDemoProperties.xml";
const char* const WeaponDemoProperties::kId = "WeaponDemo";

WeaponDemoProperties::WeaponDemoProperties()
    : m_segmentRotation(0.0f), m_enemyRotation(0.0f), m_healingResetHealth(WeaponDemoPropertiesLocal::kDefaultResetHealth),
      m_timeBetweenSpawns(WeaponDemoPropertiesLocal::kDefaultSpawnInterval), m_cameraZoom(WeaponDemoPropertiesLocal::kDefaultZoom),
      m_cameraZoomForDrones(WeaponDemoPropertiesLocal::kDefaultDroneZoom),
      m_segmentUpgradeLevel(WeaponDemoPropertiesLocal::kDefaultUpgradeLevel)
{
}

// The quoted strings are the property names and don't depend on the member names: m_enemyRotation
// is declared as "Enemy Rotation". Renaming a member leaves its property name as it was.
void WeaponDemoProperties::SetupProperty()
{
    using namespace WeaponDemoPropertiesLocal;
    _Vector2<float> const origin(0.0f, 0.0f);
    DeclareLinkedProperty(this, m_segmentPos, "SegmentPos", origin);
    DeclareLinkedProperty(this, m_segmentRotation, "SegmentRotation", 0.0f);
    DeclareLinkedProperty(this, m_enemyStartPos, "EnemyStartPos", origin);
    DeclareLinkedProperty(this, m_enemyTargetPos, "EnemyTargetPos", origin);
    DeclareLinkedProperty(this, m_enemyRotation, "Enemy Rotation", 0.0f);
    DeclareLinkedProperty(this, m_healingResetHealth, "Healing demo health reset amount", kDefaultResetHealth);
    DeclareLinkedProperty(this, m_timeBetweenSpawns, "Time between enemy spawns", kDefaultSpawnInterval);
    DeclareLinkedProperty(this, m_cameraZoom, "Camera Zoom", kDefaultZoom);
    DeclareLinkedProperty(this, m_cameraZoomForDrones, "Camera Zoom For Drones", kDefaultDroneZoom);
    DeclareLinkedProperty(this, m_enemyType, "Enemy type", Vantle::AsciiString());
    // The constructor doesn't assign this pointer, so code that uses the group has to run after
    // SetupProperty.
    m_enemyGroup = DeclareChildOfClass<WaveEnemyGroup>(this, "Enemy group");
    DeclareLinkedProperty(this, m_segmentUpgradeLevel, "segmentUpgradeLevel", kDefaultUpgradeLevel);
}
