#pragma once

#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

/// What a wave group needs to know of an enemy template; the enemy builder answers.
struct EnemyTemplateInfo
{
    int m_pointValue = 0;
    int m_behaviour = 0;
    int m_objective = 0;
};

/// Finds enemy templates by name for the wave groups' derived values.
class IEnemyTemplateSource
{
public:
    virtual ~IEnemyTemplateSource() = default;
    /// False when there is no template of that name.
    virtual bool FindEnemyTemplate(Vantle::AsciiString const& name, EnemyTemplateInfo& out) const = 0;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(WaveEnemy, GamePropertyTemplate)
/// One enemy entry of a wave group: its template, how many spawn and where.
class WaveEnemy : public WaveEnemyIntermediate
{
public:
    WaveEnemy();
    void SetupProperty() override;

    float m_spawnOffsetToTarget;
    float m_spawnOffsetPerpendicular;
    float m_spawnOffsetToTargetRange;
    float m_spawnOffsetPerpendicularRange;
    int m_numberToSpawn;
    int m_numberToSpawnRange;
    float m_chanceToSpawn;
    Vantle::AsciiString m_enemyType;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(WaveEnemyGroup, GamePropertyTemplate)
/// Enemies that spawn together, with the cost and placement the wave manager derives from them.
class WaveEnemyGroup : public WaveEnemyGroupIntermediate
{
public:
    /// The enemy behaviour that counts as ground troops.
    static constexpr int kBehaviourGround = 0;
    /// The objective of a group before any entry gives it one.
    static constexpr int kObjectiveNone = 0;
    /// The objective that makes a group an objective group.
    static constexpr int kObjectiveDestroy = 1;

    WaveEnemyGroup();
    void SetupProperty() override;

    /// Computes the cost, count, behaviour and objective from the entries' templates; entries
    /// whose template is missing add nothing.
    void SetUpGameVars(IEnemyTemplateSource const& templates);

    float m_spawnDelay;
    float m_incomingAngle;
    float m_angleVariance;
    bool m_separateFormations;
    _GamePropertyPtr<GamePropertyContainer> m_enemies;

    int m_points;
    int m_count;
    int m_behaviour;
    int m_objective;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(PhaseProperties, GamePropertyTemplate)
/// One wave phase of "Properties/WaveManager.xml": how long it runs, how many enemies it may
/// spawn and its enemy groups.
class PhaseProperties : public PhasePropertiesIntermediate
{
public:
    PhaseProperties();
    void SetupProperty() override;

    int GetNumGroups();
    /// Null for an index out of range.
    WaveEnemyGroup* GetGroup(int index);

    int m_numWavesLimit;
    float m_phaseTime;
    bool m_overrideEnemyPointsLimit;
    bool m_preSpawn;
    _GamePropertyPtr<GamePropertyContainer> m_introCameo;
    _GamePropertyPtr<GamePropertyContainer> m_outroCameo;
    _GamePropertyPtr<GamePropertyContainer> m_groups;
};
