#pragma once

#include "ScenarioManager.h"
#include "ScenarioShow.h"
#include "Scoring.h"
#include "WaveManager.h"

#include "core/text/AsciiString.h"
#include "properties/GamePropertyContainer.h"

#include <vector>

class Building;
class CameoSequenceProperties;
class DebugProperties;
class Enemy;
class Entity;
class IEntity;
class CityLinks;
class WorldManager;

/// One objective of a play session: the robot travels to a map section, then a shuffled choice of
/// wave phases runs in the main wave manager beside the special phases in the special one until
/// the scenario's condition holds; it then plays its closing dialogue and reports itself ended to
/// the scenario manager, which starts the next one. The manager reuses one object: `Init` resets
/// it completely.
class Scenario : public IScenario
{
public:
    enum State : i32
    {
        STATE_TRAVELLING = 0,
        STATE_EXECUTING = 1,
        STATE_ENDING = 2,
        STATE_ENDED = 3,
    };

    /// The robot's state in which results are applied and dialogues shown.
    static constexpr int kRobotIdleState = 3;

    Scenario();
    ~Scenario() override;
    Scenario(Scenario const&) = delete;
    Scenario& operator=(Scenario const&) = delete;

    void Init(ScenarioProperties* properties, ScenarioManager* manager, int powerups) override;
    void Update(float frameTime) override;
    bool IsEnded() const override { return m_state == STATE_ENDED; }
    u32 GetSpecialPhaseHash() const override { return m_specialWaves.GetPhaseHash(); }
    void PostUpdate() override;
    Scoring::ResultType GetResult() const override { return m_result; }
    bool IsExecuting() const override { return m_state == STATE_EXECUTING; }
    void PlayRespawnCameo() override;
    void Destroy() { m_phaseList.clear(); }

    int GetNumPowerups() const { return m_numPowerups; }
    void OnEnemyKill(Enemy* enemy);
    void OnBuildingKill(Building* building);
    /// A nuke enemy detonated: the scenario fails.
    void OnNukeDetonate() { EndScenario(Scoring::RESULT_LOST); }
    void OnPowerupGained() { m_powerupCollected = true; }
    /// The scenario is won by collecting a powerup and none has been collected yet.
    bool IsWaitingForPowerup() const;
    /// An objective enemy was damaged; the value falls from 1 as the target is worn down.
    void OnTargetEnemyDamaged(float value);
    /// Whether the entity is one the running scenario asks the player to destroy: an enemy of its
    /// special waves or of objective "destroy", or a building it placed as a target. The
    /// robot's rebuild clears the city of everything else.
    bool IsTarget(IEntity* entity) const;

    /// Where the scenario posts what it shows (its widget, counter, report, alerts and
    /// dialogues); empty while no fight runs, which shows nothing. A new handler starts with
    /// nothing shown: the report and the mission alert are down.
    void SetShowHandler(ScenarioShowHandler const& handler);
    /// The entities the shown widget marks, which release their wait once the robot nears one;
    /// null for none. Not owned: the play session hands the widget's list whenever the widget
    /// changes and before every update.
    void SetMarkedTargets(std::vector<Entity*> const* targets) { m_markedTargets = targets; }
    /// The links of the session the scenario runs in: the score keeper and the campaign; null
    /// while no fight runs (no score, no campaign). Not owned.
    void SetCityLinks(CityLinks* links) { m_cityLinks = links; }
    /// The play area the scenario lays its sections on and its waves walk; null: none. Not owned:
    /// the play session owns both.
    void SetMap(Map* map);

    State GetState() const { return m_state; }
    ScenarioProperties* GetProperties() const { return m_properties.Get(); }
    std::vector<Vantle::AsciiString> const& GetPhaseList() const { return m_phaseList; }
    int GetMainPhaseIndex() const { return m_mainPhaseIndex; }
    /// The manager that runs this scenario; null before Init.
    ScenarioManager* GetManager() const { return m_manager; }
    int GetSpecialPhaseIndex() const { return m_specialPhaseIndex; }
    float GetPhaseTimer() const { return m_phaseTimer; }
    int GetObjectiveEnemyKills() const { return m_objectiveEnemyKills; }
    int GetObjectiveBuildingKills() const { return m_objectiveBuildingKills; }
    Scoring::ResultType GetPendingResult() const { return m_pendingResult; }
    WaveManager& GetMainWaves() { return m_mainWaves; }
    WaveManager& GetSpecialWaves() { return m_specialWaves; }
    CameoSequenceProperties* GetCurrentCameo() const { return m_currentCameo.Get(); }
    bool IsScenarioHudShown() const { return m_scenarioHudShown; }
    /// Whether the end-of-scenario report this scenario raised is still up.
    bool IsReportShown() const { return m_reportShown; }
    /// Whether the mission alert this scenario raised is still up.
    bool IsMissionAlertShown() const { return m_missionAlertShown; }
    /// 0 before the camera has reached a target of the scenario, 2 after.
    int GetCameraPanState() const { return m_cameraPanState; }

private:
    void ToTravelling();
    void UpdateTravelling(float dt);
    /// Releases the first target the robot has come near from its wait and shows the scenario
    /// HUD, once per scenario.
    void UpdateCameraPan();
    void ToExecuting();
    void BeginPhase(Vantle::AsciiString const& id);
    void UpdateExecuting(float dt);
    void EvaluateCompletion(bool mainsDone, bool specialsDone);
    /// Places a pre-spawned special phase whose enemies found no place when the scenario started.
    void PlaceMissingPreSpawn();
    void EndScenario(Scoring::ResultType result);
    /// A random child of the container, in the HUD's dialogue box or the mission alert's.
    void ShowRandomCameo(GamePropertyContainer* cameos, bool inMissionAlert = false);
    void ShowCameo(CameoSequenceProperties* cameo, bool inMissionAlert = false);
    void ShowScenarioHUD();
    /// Hands the thing to be shown to the handler; false when none is bound or it was not shown.
    bool Show(ScenarioShow const& show);
    bool Show(ScenarioShow::Kind kind);
    void UpdateObjectiveCount();
    /// The debug lines of the enemy budget, the session time and the robot's size.
    void WriteExecutingDebugInfo();
    bool IsSpecialPhaseActive() const;
    static bool IsPhaseFinished(WaveManager const& waves);
    bool UpdateSpecialPhases();
    bool UpdateMainPhases();
    bool IsRobotIdle() const;
    bool IsMissionFinale() const;
    bool AnyLivingEnemyOfPhase(u32 hash) const;
    WorldManager* GetWorldManager() const;
    u32 GetSessionScore() const;
    DebugProperties const* GetDebugProperties() const;

    int m_objectiveEnemyKills;
    int m_objectiveBuildingKills;
    int m_mainPhaseIndex;
    std::vector<Vantle::AsciiString> m_phaseList;
    int m_specialPhaseIndex;
    _GamePropertyPtr<ScenarioProperties> m_properties;
    float m_scenarioTime;
    float m_phaseTimer;
    State m_state;
    float m_reportTimer;
    float m_finalAlertDelay;
    _GamePropertyPtr<CameoSequenceProperties> m_currentCameo;
    /// Not owned: the manager owns this scenario.
    ScenarioManager* m_manager;
    WaveManager m_mainWaves;
    WaveManager m_specialWaves;
    Scoring::ResultType m_result;
    Scoring::ResultType m_pendingResult;
    int m_numPowerups;
    u32 m_startScore;
    float m_lastTargetValue;
    bool m_powerupCollected;
    bool m_abortRequested;
    bool m_scenarioHudShown;
    int m_cameraPanState;
    ScenarioShowHandler m_show;
    std::vector<Entity*> const* m_markedTargets = nullptr;
    /// Survive `Init`: a report or an alert raised at a scenario's end stays up into the next.
    bool m_reportShown = false;
    bool m_missionAlertShown = false;
    CityLinks* m_cityLinks = nullptr;
    Map* m_map = nullptr;
};
