#pragma once

#include "ScenarioManager.h"

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "core/math/Vector2.h"
#include "properties/GamePropertyTemplate.h"

#include <vector>

class Enemy;
class EnemyGroup;
class IEnemyTemplateSource;
class Map;
class PhaseProperties;
class WaveEnemyGroup;
class WayPointInstance;

/// Spawns the enemies of one wave phase: picks the phase's groups with a weighted selector that
/// favours cheap groups, waits for the spawn interval, the group's delay and room in the enemy
/// budget, and places each group from its behaviour, the current section's waypoints and the
/// camera. Two per running scenario (main and special phases). Main thread only.
class WaveManager
{
public:
    /// How `SelectNextGroup` narrows its choice.
    enum GroupSelectionType : int
    {
        /// Weighted among the affordable groups.
        GROUP_SELECTION_WEIGHTED = 0,
        /// Only the most expensive affordable groups.
        GROUP_SELECTION_MOST_EXPENSIVE = 1,
    };

    /// One living dropship and the round-robin counter over its waypoint's links.
    struct DropshipEntry
    {
        /// Not owned: dropped by `PostUpdate` once the enemy is set to destroy.
        Enemy* m_enemy;
        i32 m_counter;
    };

    /// `templates` (not owned, may be null) answers the groups' cost questions; null uses the
    /// game's enemy builder.
    explicit WaveManager(IEnemyTemplateSource const* templates = nullptr);
    WaveManager(WaveManager const&) = delete;
    WaveManager& operator=(WaveManager const&) = delete;

    /// Clears the counters and the phase at a scenario's start.
    void Init();
    void StartPhase(PhaseProperties* phase);
    /// Spawns the phase's groups at once up to `enemyPoints`.
    void PreSpawnPhase(PhaseProperties* phase, int enemyPoints);
    /// The per-frame step with the scenario manager's budget and this manager's share of it.
    void Update(float frameTime, int allowedEnemyPoints, u32 enemyLimit, float pointsFraction, float numberFraction);
    /// Drops the dropships about to be destroyed.
    void PostUpdate();
    /// A living enemy of this manager's groups reports its points (once per frame).
    void AddEnemyPoints(int points);
    /// The hash of the current phase's id; 0 without a phase.
    u32 GetPhaseHash() const;

    WaveEnemyGroup* SelectNextGroup(int budgetPoints, u32 budgetCount, int allowedPoints, int unused,
                                    GroupSelectionType type);
    /// Places one group; false when no enemy was created.
    bool SpawnGroup(WaveEnemyGroup* group);
    /// The weapons screen's demonstration: the group's enemies at the waypoint, in `formation`.
    static bool SpawnGroup(WaveEnemyGroup* group, EnemyGroup* formation, WayPointInstance* waypoint);
    /// Where a group of that behaviour and objective is placed and heads; false when there is no
    /// place for it.
    bool GetSpawnPositions(int behaviour, int objective, _Vector2<float>& spawnPosition, _Vector2<float>& spawnTarget,
                           WayPointInstance*& waypoint);

    /// The play area the groups are placed on; null: none. Not owned.
    void SetMap(Map* map) { m_map = map; }
    /// The scenario manager's spawn tunables, owned by it; null uses the defaults.
    void SetTunables(ScenarioManager::Tunables const* tunables) { m_tunables = tunables; }

    /// Whether the current phase is over: pre-spawned, or timed and past its time.
    bool IsPhaseFinished() const;
    float GetPhaseProgress() const { return m_phaseProgress; }
    PhaseProperties* GetCurrentPhase() const { return m_currentPhase.Get(); }
    WaveEnemyGroup* GetPendingGroup() const { return m_pendingGroup; }
    RandomSelectorRegrowth& GetGroupSelector() { return m_groupSelector; }
    float GetPhaseTimer() const { return m_phaseTimer; }
    i32 GetEnemiesSpawned() const { return m_enemiesSpawned; }
    i32 GetReportedEnemyPoints() const { return m_reportedEnemyPoints; }
    u32 GetReportedEnemyCount() const { return m_reportedEnemyCount; }
    float GetBias() const { return m_bias; }
    float GetSpawnTimer() const { return m_spawnTimer; }
    u32 GetObjectiveEnemiesSpawned() const { return m_objectiveEnemiesSpawned; }
    std::vector<DropshipEntry>& GetDropships() { return m_dropships; }

private:
    void FillGroupSelector(PhaseProperties* phase);
    Map* GetMap() const;
    ScenarioManager::Tunables const& GetTunables() const;
    /// Creates the entry's enemies; `formation` is the formation being filled (made on demand
    /// when `wave` is set, else the given one).
    static int SpawnEntries(WaveEnemyGroup* group, _Vector2<float> const& spawnPosition,
                            _Vector2<float> const& spawnTarget, WayPointInstance* waypoint, WaveManager* wave,
                            EnemyGroup* formation);

    float m_phaseProgress;
    _GamePropertyPtr<PhaseProperties> m_currentPhase;
    /// Not owned: a child of the current phase.
    WaveEnemyGroup* m_pendingGroup;
    RandomSelectorRegrowth m_groupSelector;
    float m_phaseTimer;
    i32 m_enemiesSpawned;
    i32 m_reportedEnemyPoints;
    u32 m_reportedEnemyCount;
    float m_bias;
    float m_spawnTimer;
    u32 m_objectiveEnemiesSpawned;
    std::vector<DropshipEntry> m_dropships;
    /// Not owned.
    IEnemyTemplateSource const* m_templates;
    Map* m_map;
    /// Not owned: the scenario manager's, which outlives its scenarios.
    ScenarioManager::Tunables const* m_tunables = nullptr;
};
