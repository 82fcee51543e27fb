#pragma once

#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

class WorldProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(MissionProperties, GamePropertyTemplate)
/// One kind of attack on a mission city: its threat range, its weight in the mission selector,
/// its difficulty, its scenarios and texts, and the continents it may occur on.
class MissionProperties : public MissionPropertiesIntermediate
{
public:
    MissionProperties();
    void SetupProperty() override;

    /// Declares one false flag per continent of `world` in continent order; a flag that exists
    /// keeps its value and moves into its continent's place.
    void DeclareAvailability(WorldProperties* world);
    /// Whether flag `index` (the continent's place) is set; false when there is none.
    bool IsAvailableOn(int index);

    int m_threatLevelMin;
    int m_threatLevelMax;
    float m_difficultyModifier;
    float m_chanceToOccur;
    float m_chanceRegrowth;
    int m_scenariosBeforeFinale;
    _GamePropertyPtr<GamePropertyContainer> m_availability;
    Vantle::AsciiString m_beginningScenario;
    Vantle::AsciiString m_finalScenario;
    _GamePropertyPtr<GamePropertyContainer> m_scenarios;
    Vantle::AsciiString m_objective;
    Vantle::AsciiString m_objectiveNews;
    Vantle::AsciiString m_objectiveComplete;
    Vantle::AsciiString m_objectiveFinal;
    Vantle::AsciiString m_objectiveOutro1;
    Vantle::AsciiString m_objectiveOutro2;
    Vantle::AsciiString m_missionImage;
    bool m_bossMission;
    /// The "Comeo On Complete" cameo line, kept as the file gives it until cameos are built.
    _GamePropertyPtr<GamePropertyContainer> m_cameoOnComplete;
};
