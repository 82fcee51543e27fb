#pragma once

#include "ScenarioProperties.h"
#include "Scoring.h"

#include "core/base/SourceLocation.h"
#include "core/base/Types.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "properties/GamePropertyContainer.h"

#include <vector>

class CityLinks;
class ContinentProperties;
class MissionProperties;
class PhaseProperties;
class ScenarioManager;
class WorldManager;

/// The scenario that runs one objective in the city; the manager starts it and watches for its
/// end.
class IScenario
{
public:
    virtual ~IScenario() = default;
    /// Starts the scenario with its properties and the number of powerups it offers.
    virtual void Init(ScenarioProperties* properties, ScenarioManager* manager, int powerups) = 0;
    virtual void Update(float frameTime) = 0;
    /// True once the scenario has ended, in success or failure.
    virtual bool IsEnded() const = 0;
    /// The hash of the special waves' phase, by which the robot knows their enemies.
    virtual u32 GetSpecialPhaseHash() const = 0;
    /// After the entities' updates: the waves collect what the frame changed.
    virtual void PostUpdate() {}
    /// The scenario's result once it has one; the play session judges a mission's end by it.
    virtual Scoring::ResultType GetResult() const { return Scoring::RESULT_NONE; }
    /// The robot has reached the scenario's place and its waves run.
    virtual bool IsExecuting() const { return false; }
    /// Shows a respawn dialogue after the robot is rebuilt.
    virtual void PlayRespawnCameo() {}
};

/// Runs the scenarios of a play session: chooses each next scenario and computes every frame
/// the enemy-point budget and the enemy limit that drive the waves.
class ScenarioManager
{
public:
    static const char* const kScenariosFile;
    static const char* const kWavesFile;
    static const char* const kCameoDefinitionsFile;
    /// The respawn dialogues: the file holds the "SpecialCameos" container and its
    /// "RespawnCameos" child.
    static const char* const kSpecialCameosFile;

    /// The tunables of the game's base property file, at their defaults until bound.
    struct Tunables
    {
        float m_segmentSpawnInterval = 10.0f;
        float m_baseTime = 240.0f;
        int m_basePoints = 40;
        float m_baseTimePointsIncrease = 400.0f;
        float m_timeIncreaseExponent = 1.0f;
        int m_baseSegmentNum = 8;
        float m_increasePerAdditionalSegment = 0.1f;
        float m_segmentIncreaseExponent = 1.0f;
        float m_segmentIncreaseAdjustSpeed = 0.5f;
        float m_segmentIncreaseAdjustSpeedDown = 0.25f;
        float m_threatLevelIncreaseFactor = 0.2f;
        float m_threatLevelIncreaseExponent = 1.0f;
        int m_baseEnemyLimit = 40;
        float m_enemyLimitIncrease = 40.0f;
        float m_enemyLimitIncreaseExponent = 1.0f;
        float m_maxEnemyPointsPerSpawn = 0.5f;
        float m_minEnemyPointsPerSpawn = 0.0f;
        float m_enemySpawnInterval = 1.0f;
    };

    ScenarioManager();
    ~ScenarioManager();
    ScenarioManager(ScenarioManager const&) = delete;
    ScenarioManager& operator=(ScenarioManager const&) = delete;

    /// Loads the cameo, scenario and wave files and binds the tunables of the "Segments" and
    /// "EnemyPoints" groups of `baseProperties` (null keeps the defaults).
    void StaticInit(GamePropertyContainer* baseProperties);
    /// Binds the tunables only.
    void BindTunables(GamePropertyContainer* baseProperties);
    /// Uses these containers as the scenario and wave data.
    void SetData(_GamePropertyPtr<GamePropertyContainer> const& scenarios, _GamePropertyPtr<GamePropertyContainer> const& waves);

    /// Non-owning links to the running scenario and to the play session's links to its city (its
    /// clock and the robot's size), set by the session while it runs.
    void SetScenario(IScenario* scenario) { m_scenario = scenario; }
    void SetCityLinks(CityLinks const* links) { m_cityLinks = links; }
    /// The fight's links the budget reads; null outside a session.
    CityLinks const* GetCityLinks() const { return m_cityLinks; }
    /// The campaign that owns this manager, whose session city and challenge it plans for; set
    /// by the campaign when it takes the manager. Not owned; null plans as for no city.
    void SetWorld(WorldManager const* world) { m_world = world; }

    /// Prepares a new session (null mission: a capital) and starts its first scenario.
    void Init(MissionProperties* mission);
    /// Chooses the next scenario and starts it.
    void NextScenario();
    /// The per-frame step: robot size smoothing, budget, ramp, limit, the scenario's update and
    /// the next scenario when one has ended.
    void Update(float frameTime);
    /// The enemy-point budget before the difficulty ramp; also sets the segment damage factor.
    int CalcCurrentAllowedEnemyPoints(float playTime, u32 size, ContinentProperties const* continent);
    void SetDifficultyScale(float start, float time);

    IScenario* GetCurrentScenario() const { return m_scenario; }
    /// The mission of the session; null for a capital.
    MissionProperties* GetMission() const { return m_mission; }
    ScenarioProperties* GetCurrentScenarioProperties() const { return m_currentProperties; }
    ScenarioCompleteCondition GetScenarioConditions() const;
    u32 GetSpecialPhaseHash() const;
    GamePropertyContainer* GetScenarioProperties() const { return m_scenarios.Get(); }
    /// Null when there is no phase of that name or it is of another type.
    /// A name that finds nothing is reported as missing, as asked at `location`.
    PhaseProperties* GetPhaseProps(Vantle::AsciiString const& name,
                                   Vantle::SourceLocation const& location = Vantle::SourceLocation::Current()) const;
    /// The speakers of the cameo dialogues.
    GamePropertyContainer* GetCameoDefinitions() const { return m_cameoDefinitions.Get(); }
    /// The special dialogues' container, holding "RespawnCameos".
    GamePropertyContainer* GetSpecialCameos() const { return m_specialCameos.Get(); }
    /// The "WaveManager" container of every wave phase.
    GamePropertyContainer* GetWaveProperties() const { return m_waves.Get(); }
    /// A respawn dialogue drawn at random; null when there is none.
    GameProperty* GetRespawnCameo() const;

    int GetAllowedEnemyPoints() const { return m_allowedEnemyPoints; }
    int GetEnemyLimit() const { return m_enemyLimit; }
    float GetSegmentDamageFactor() const { return m_segmentDamageFactor; }
    bool GetScenarioMusic() const { return m_scenarioMusic; }
    void SetScenarioMusic(bool playing) { m_scenarioMusic = playing; }
    int GetScenarioCounter() const { return m_scenarioCounter; }
    /// Counts a wave of enemies begun: every main phase a scenario of this session starts.
    void CountWaveBegun() { ++m_wavesBegun; }
    /// The waves begun since the session started, across its scenarios; 0 before the first.
    int GetWavesBegun() const { return m_wavesBegun; }
    float GetSmoothedRobotSize() const { return m_smoothedSize; }
    float GetDifficultyScale() const { return m_difficultyScale; }
    /// The number of powerups the last started scenario offers.
    int GetLastPowerupCount() const { return m_lastPowerups; }
    Tunables const& GetTunables() const { return m_tunables; }
    /// The tuning the base properties' "EnemyPoints" and "Segments" values are linked to.
    Tunables& GetTunables() { return m_tunables; }
    std::vector<ScenarioProperties*> const& GetCandidates() const { return m_candidates; }

private:
    void AddCandidates(std::vector<Vantle::AsciiString> const& names);
    void AddCandidate(ScenarioProperties* scenario);
    /// A non-empty name that finds nothing is reported as missing.
    ScenarioProperties* FindScenario(Vantle::AsciiString const& name,
                                     Vantle::SourceLocation const& location = Vantle::SourceLocation::Current()) const;
    ScenarioProperties* PickWeighted(int number);
    /// Whether this scenario offers a powerup, then the cadence moves on.
    bool StepPowerupCadence(int number);
    bool IsSurvivalChallenge() const;

    Tunables m_tunables;
    _GamePropertyPtr<GamePropertyContainer> m_cameoDefinitions;
    _GamePropertyPtr<GamePropertyContainer> m_specialCameos;
    _GamePropertyPtr<GamePropertyContainer> m_respawnCameos;
    _GamePropertyPtr<GamePropertyContainer> m_scenarios;
    _GamePropertyPtr<GamePropertyContainer> m_waves;

    /// Owned by the world properties, which outlive every session.
    MissionProperties* m_mission;
    std::vector<ScenarioProperties*> m_candidates;
    RandomSelectorRegrowth m_scenarioSelector;
    int m_scenarioCounter;
    int m_wavesBegun;
    int m_powerupPeriod;
    int m_powerupCounter;
    int m_powerupSlot;
    int m_lastPowerups;
    bool m_scenarioMusic;
    float m_smoothedSize;
    float m_difficultyScale;
    float m_difficultyStart;
    float m_difficultyTime;
    float m_difficultyElapsed;
    int m_allowedEnemyPoints;
    int m_enemyLimit;
    float m_segmentDamageFactor;
    ScenarioProperties* m_currentProperties;
    IScenario* m_scenario;
    CityLinks const* m_cityLinks;
    WorldManager const* m_world;
};
