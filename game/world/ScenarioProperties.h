#pragma once

#include "core/text/AsciiString.h"
#include "properties/EnumDefinition.h"
#include "properties/GamePropertyTemplate.h"

/// What ends a scenario in success.
VANTLE_PROPERTY_ENUM(ScenarioCompleteCondition, SCENARIO_CONDITION_SURVIVE = 0, SCENARIO_CONDITION_DESTROY_ENEMIES = 1,
                     SCENARIO_CONDITION_DESTROY_BUILDING = 2, SCENARIO_CONDITION_DESTROY_TARGET_ENEMY = 3,
                     SCENARIO_CONDITION_COLLECT_POWERUP = 4)
/// The HUD widget a scenario shows.
VANTLE_PROPERTY_ENUM(ScenarioHud, SCENARIO_HUD_NONE = 0, SCENARIO_HUD_BOSS = 1, SCENARIO_HUD_BUILDING_TARGET = 2,
                     SCENARIO_HUD_TIMER = 3, SCENARIO_HUD_MULTI_ENEMY_HEALTH_BAR = 4, SCENARIO_HUD_OBJECTIVE_COUNT = 5,
                     SCENARIO_HUD_OBJECTIVE_COUNT_NO_INDICATORS = 6, SCENARIO_HUD_POWERUP_TARGET = 7)
/// When a mid-scenario dialogue fires.
VANTLE_PROPERTY_ENUM(ScenarioCameoTrigger, CAMEOTRIGGER_NONE = 0, CAMEOTRIGGER_TARGET_HEALTH = 1)

VANTLE_PROPERTY_CLASS_INTERMEDIATE(ScenarioPhase, GamePropertyTemplate)
/// An entry of a scenario's phase lists: its id names a phase of the wave file.
class ScenarioPhase : public ScenarioPhaseIntermediate
{
public:
    void SetupProperty() override {}
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(MidScenarioCameoProp, GamePropertyTemplate)
/// Dialogues that a condition fires while a scenario runs.
class MidScenarioCameoProp : public MidScenarioCameoPropIntermediate
{
public:
    MidScenarioCameoProp();
    void SetupProperty() override;

    ScenarioCameoTrigger m_trigger;
    float m_param;
    _GamePropertyPtr<GamePropertyContainer> m_cameo;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(ScenarioProperties, GamePropertyTemplate)
/// One scenario of "Properties/ScenarioProperties.xml": when it may be picked, what completes
/// it, its phases, its rewards and its dialogues.
class ScenarioProperties : public ScenarioPropertiesIntermediate
{
public:
    ScenarioProperties();
    void SetupProperty() override;

    /// Whether the scenario may be picked as scenario number `number` of a capital session.
    bool IsInSequenceWindow(int number) const { return m_sequenceNumberMin <= number && number <= m_sequenceNumberMax; }

    int m_sequenceNumberMin;
    int m_sequenceNumberMax;
    float m_selectionChanceMax;
    float m_selectionChanceRegrowth;
    ScenarioCompleteCondition m_completeCondition;
    int m_minTargetBuildings;
    int m_maxTargetBuildings;
    ScenarioHud m_specialHud;
    Vantle::AsciiString m_reportTitle;
    Vantle::AsciiString m_reportSubTitle;
    int m_bonusPoints;
    int m_numPhasesMin;
    int m_numPhasesRange;
    float m_enemyPointsAllocation;
    float m_enemyNumberAllocation;
    float m_specialWaveDelay;
    Vantle::AsciiString m_completionSound;
    Vantle::AsciiString m_music;
    bool m_noSpecificLocation;
    /// One string per continent, named by the continent's id: the map section to play in.
    _GamePropertyPtr<GamePropertyContainer> m_locations;
    _GamePropertyPtr<GamePropertyContainer> m_phases;
    _GamePropertyPtr<GamePropertyContainer> m_specialPhases;
    _GamePropertyPtr<GamePropertyContainer> m_cameoOpening;
    _GamePropertyPtr<GamePropertyContainer> m_cameoSuccess;
    _GamePropertyPtr<GamePropertyContainer> m_cameoFail;
    _GamePropertyPtr<GamePropertyContainer> m_triggeredCameos;
};
