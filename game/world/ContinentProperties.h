#pragma once

#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

#include <vector>

class MissionProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(CapitalProperties, GamePropertyTemplate)
/// A continent's capital: its leaderboard, name, globe marker, target score, the threat level
/// that makes it the next city, and the scenarios its attacks may run.
class CapitalProperties : public CapitalPropertiesIntermediate
{
public:
    CapitalProperties();
    void SetupProperty() override;

    Vantle::AsciiString m_leaderboardId;
    /// String-table key of the display name.
    Vantle::AsciiString m_name;
    Vantle::AsciiString m_meshNode;
    unsigned long long m_requiredDamage;
    int m_requiredThreatLevel;
    _GamePropertyPtr<GamePropertyContainer> m_allowedScenarios;
    _GamePropertyPtr<GamePropertyContainer> m_allowedScenariosLeaderboards;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(NonCapitalProperties, GamePropertyTemplate)
/// A location on a continent where mission cities are placed.
class NonCapitalProperties : public NonCapitalPropertiesIntermediate
{
public:
    void SetupProperty() override;

    /// String-table key of the display name.
    Vantle::AsciiString m_name;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(ContinentProperties, GamePropertyTemplate)
/// One continent of the campaign: its capital, its mission locations, its difficulty and the
/// pieces its city maps are built from.
class ContinentProperties : public ContinentPropertiesIntermediate
{
public:
    ContinentProperties();
    void SetupProperty() override;

    int GetNumNonCapitals();
    /// Null for an index out of range.
    NonCapitalProperties* GetNonCapital(int index);

    float m_difficultyModifier;
    float m_difficultyModifierLeaderboard;
    float m_buildingsScoreModifier;
    _GamePropertyPtr<CapitalProperties> m_capital;
    _GamePropertyPtr<GamePropertyContainer> m_nonCapitals;
    Vantle::AsciiString m_linkingPiece;
    _GamePropertyPtr<GamePropertyContainer> m_mapSections;
    Vantle::AsciiString m_buildingAtlas;
    _GamePropertyPtr<GamePropertyContainer> m_introCameos;
    /// The missions that may occur here, in the order of the world's missions; filled by the
    /// world manager at loading, not kept in the file. The world properties own them.
    std::vector<MissionProperties*> m_missions;
};
