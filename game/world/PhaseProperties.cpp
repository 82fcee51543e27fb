/*
 * Declares the properties of wave phases, of the enemy groups inside them and of the entries
 * inside those, one container level below the other. The SetupProperty methods link the members
 * and make the child containers. SetUpGameVars is a separate, later step: it looks up each entry's
 * template in a source the caller passes in, so the entries must be loaded and the source ready by
 * then.
 */
#include "PhaseProperties.h"

#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/TemplateNamePickerDelegate.h"

VANTLE_PROPERTY_CLASS_REGISTER(WaveEnemy, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(WaveEnemyGroup, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(PhaseProperties, GamePropertyTemplate)

namespace
{
namespace PhasePropertiesLocal
{
// The number and enemy type defaults each serve a constructor and the matching SetupProperty, so
// the two cannot drift apart.
const float kDefaultPerpendicularRange = 100.0f;
const char* const kDefaultEnemyType = "soldier";
const float kDefaultIncomingAngle = 0.1f;
const float kDefaultAngleVariance = 20.0f;
const float kDefaultPhaseTime = 45.0f;
const char* const kCameoSequenceType = "CameoSequenceProperties";
} // namespace PhasePropertiesLocal
} // namespace

WaveEnemy::WaveEnemy()
    : m_spawnOffsetToTarget(0.0f),
      m_spawnOffsetPerpendicular(0.0f),
      m_spawnOffsetToTargetRange(0.0f),
      m_spawnOffsetPerpendicularRange(PhasePropertiesLocal::kDefaultPerpendicularRange),
      m_numberToSpawn(1),
      m_numberToSpawnRange(0),
      m_chanceToSpawn(1.0f),
      m_enemyType(PhasePropertiesLocal::kDefaultEnemyType)
{
}

void WaveEnemy::SetupProperty()
{
    using namespace PhasePropertiesLocal;
    DeclareLinkedProperty(this, m_spawnOffsetToTarget, "spawnOffsetToTarget", 0.0f);
    DeclareLinkedProperty(this, m_spawnOffsetPerpendicular, "spawnOffsetPerpendicular", 0.0f);
    DeclareLinkedProperty(this, m_spawnOffsetToTargetRange, "spawnOffsetToTargetRange", 0.0f);
    DeclareLinkedProperty(this, m_spawnOffsetPerpendicularRange, "spawnOffsetPerpendicularRange", kDefaultPerpendicularRange);
    DeclareLinkedProperty(this, m_numberToSpawn, "numberToSpawn", 1);
    DeclareLinkedProperty(this, m_numberToSpawnRange, "numberToSpawnRange", 0);
    DeclareLinkedProperty(this, m_chanceToSpawn, "chanceToSpawn", 1.0f);
    // The editor offers the enemy builder's templates.
    if (GameProperty* type = DeclareLinkedProperty(this, m_enemyType, "EnemyType", Vantle::AsciiString(kDefaultEnemyType)))
    {
        type->StringValues() = MakeTemplateNamePickerDelegate(ENTITY_TYPE_ENEMY, false);
    }
}

// The last four members start as an empty ground group with no objective. SetupProperty does not
// declare them, since SetUpGameVars derives them.
WaveEnemyGroup::WaveEnemyGroup()
    : m_spawnDelay(1.0f),
      m_incomingAngle(PhasePropertiesLocal::kDefaultIncomingAngle),
      m_angleVariance(PhasePropertiesLocal::kDefaultAngleVariance),
      m_separateFormations(false),
      m_points(0),
      m_count(0),
      m_behaviour(kBehaviourGround),
      m_objective(kObjectiveNone)
{
}

void WaveEnemyGroup::SetupProperty()
{
    using namespace PhasePropertiesLocal;
    DeclareLinkedProperty(this, m_spawnDelay, "spawnDelay", 1.0f);
    DeclareLinkedProperty(this, m_incomingAngle, "incomingAngle", kDefaultIncomingAngle);
    DeclareLinkedProperty(this, m_angleVariance, "AngleVariance", kDefaultAngleVariance);
    DeclareLinkedProperty(this, m_separateFormations, "separateFormations", false);
    // The child type is given as a string, which the compiler cannot check against the class
    // registered above. Renaming the class means changing it here too.
    m_enemies = DeclareTypedContainer(this, "Enemies", "WaveEnemy");
}

void WaveEnemyGroup::SetUpGameVars(IEnemyTemplateSource const& templates)
{
    // Points and count are sums built up below. Without the reset a second call would count the
    // group twice.
    m_points = 0;
    m_count = 0;
    m_behaviour = kBehaviourGround;
    for (int index = 0; m_enemies && index < m_enemies->GetSize(); ++index)
    {
        WaveEnemy* entry = ChildAtOfClass<WaveEnemy>(m_enemies.Get(), index);
        // Made afresh for each entry, so that no value of one template carries over to the next.
        EnemyTemplateInfo info;
        // The null test comes first because the lookup reads the entry's m_enemyType.
        if (entry == nullptr || !templates.FindEnemyTemplate(entry->m_enemyType, info))
        {
            continue;
        }
        // Added once per entry, whatever its m_numberToSpawn. Two entries worth 10 and 20 and a
        // third without a template give 30 points and a count of 2.
        m_points += info.m_pointValue;
        ++m_count;
        // The first entry sets the placement; any later ground or objective entry widens it.
        if (index == 0)
        {
            m_behaviour = info.m_behaviour;
            m_objective = info.m_objective;
            continue;
        }
        // Ground wins from any place in the list: behaviours 2 then 3 stay 2, while 2 then 0 end
        // as 0. A later entry with another behaviour changes nothing.
        if (info.m_behaviour == kBehaviourGround)
        {
            m_behaviour = kBehaviourGround;
        }
        // One such entry is enough to make the whole group an objective group.
        if (info.m_objective == kObjectiveDestroy)
        {
            m_objective = kObjectiveDestroy;
        }
    }
}

PhaseProperties::PhaseProperties()
    : m_numWavesLimit(0), m_phaseTime(PhasePropertiesLocal::kDefaultPhaseTime), m_overrideEnemyPointsLimit(false), m_preSpawn(false)
{
}

void PhaseProperties::SetupProperty()
{
    using namespace PhasePropertiesLocal;
    DeclareLinkedProperty(this, m_numWavesLimit, "numWavesLimit", 0);
    DeclareLinkedProperty(this, m_phaseTime, "PhaseTime", kDefaultPhaseTime);
    DeclareLinkedProperty(this, m_overrideEnemyPointsLimit, "overrideEnemyPointsLimit", false);
    DeclareLinkedProperty(this, m_preSpawn, "preSpawn", false);
    m_introCameo = DeclareTypedContainer(this, "IntroCameo", kCameoSequenceType);
    m_outroCameo = DeclareTypedContainer(this, "OutroCameo", kCameoSequenceType);
    m_groups = DeclareTypedContainer(this, "Groups", "WaveEnemyGroup");
}

int PhaseProperties::GetNumGroups()
{
    // Counts children of any type, while GetGroup returns null for one that is not a
    // WaveEnemyGroup, so callers check each result.
    return m_groups ? m_groups->GetSize() : 0;
}

WaveEnemyGroup* PhaseProperties::GetGroup(int index)
{
    return ChildAtOfClass<WaveEnemyGroup>(m_groups.Get(), index);
}
