/*
 * Binds the members of a continent, its capital and its other locations to named properties with
 * default values. Each SetupProperty links plain members by name, and where there are child
 * objects or containers it creates those too; a continent's setup makes its capital and the
 * containers for its locations, map sections and intro cameos. The two accessors at the end read
 * locations through their container.
 */
#include "ContinentProperties.h"

#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(CapitalProperties, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(NonCapitalProperties, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(ContinentProperties, GamePropertyTemplate)

namespace
{
namespace ContinentPropertiesLocal
{
// These three constants feed both the constructor and SetupProperty, so a capital's initial member
// values and its declared defaults stay equal when one is changed.
const char* const kDefaultLeaderboardId = "0";
const unsigned long long kDefaultRequiredDamage = 50000000ull;
const int kDefaultRequiredThreatLevel = 5;
} // namespace ContinentPropertiesLocal
} // namespace

CapitalProperties::CapitalProperties()
    : m_leaderboardId(ContinentPropertiesLocal::kDefaultLeaderboardId),
      m_requiredDamage(ContinentPropertiesLocal::kDefaultRequiredDamage),
      m_requiredThreatLevel(ContinentPropertiesLocal::kDefaultRequiredThreatLevel)
{
}

void CapitalProperties::SetupProperty()
{
    using namespace ContinentPropertiesLocal;
    DeclareLinkedProperty(this, m_leaderboardId, "leaderboardId", Vantle::AsciiString(kDefaultLeaderboardId));
    DeclareLinkedProperty(this, m_name, "name", Vantle::AsciiString());
    DeclareLinkedProperty(this, m_meshNode, "meshNode", Vantle::AsciiString());
    DeclareLinkedProperty(this, m_requiredDamage, "requiredDamage", kDefaultRequiredDamage);
    DeclareLinkedProperty(this, m_requiredThreatLevel, "requiredThreatLevel", kDefaultRequiredThreatLevel);
    m_allowedScenarios = DeclareTypedContainer(this, "Allowed Scenarios", "string");
    m_allowedScenariosLeaderboards = DeclareTypedContainer(this, "Allowed Scenarios Leaderboards", "string");
}

void NonCapitalProperties::SetupProperty()
{
    // The property is declared as "Name" here but as "name" on the capital; keep each spelling in
    // step with the data.
    DeclareLinkedProperty(this, m_name, "Name", Vantle::AsciiString());
}

// These values repeat the 1.0f defaults in SetupProperty; no shared constant ties them, so change
// both together.
ContinentProperties::ContinentProperties()
    : m_difficultyModifier(1.0f), m_difficultyModifierLeaderboard(1.0f), m_buildingsScoreModifier(1.0f)
{
}

void ContinentProperties::SetupProperty()
{
    DeclareLinkedProperty(this, m_difficultyModifier, "Difficulty Modifier", 1.0f);
    DeclareLinkedProperty(this, m_difficultyModifierLeaderboard, "difficultyModifierLeaderboard", 1.0f);
    DeclareLinkedProperty(this, m_buildingsScoreModifier, "Buildings score modifier", 1.0f);
    m_capital = DeclareChildOfClass<CapitalProperties>(this, "Capital");
    m_nonCapitals = DeclareTypedContainer(this, "Non-Capitals", "NonCapitalProperties");
    DeclareLinkedProperty(this, m_linkingPiece, "LinkingPiece", Vantle::AsciiString());
    m_mapSections = DeclareTypedContainer(this, "MapSections", "MapSectionProperties");
    DeclareLinkedProperty(this, m_buildingAtlas, "BuildingAtlas", Vantle::AsciiString());
    m_introCameos = DeclareTypedContainer(this, "IntroCameos", "CameoSequenceProperties");
}

int ContinentProperties::GetNumNonCapitals()
{
    // An unset container counts as empty, so a loop from 0 up to this count does not run.
    return m_nonCapitals ? m_nonCapitals->GetSize() : 0;
}

NonCapitalProperties* ContinentProperties::GetNonCapital(int index)
{
    return ChildAtOfClass<NonCapitalProperties>(m_nonCapitals.Get(), index);
}
