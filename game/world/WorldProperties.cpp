/*
 * Declares the world's tunable values and gives access to its lists of continents and missions.
 * SetupProperty links each member to a named property with a default and creates the containers,
 * so it has to run before the lists hold anything. The accessors read those containers and report
 * a count of zero while they do not exist.
 */
#include "WorldProperties.h"

#include "ContinentProperties.h"
#include "MissionProperties.h"
#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(WorldProperties, GamePropertyTemplate)

const char* const WorldProperties::kId = "WorldProperties";
const char* const WorldProperties::kSaveFile = "properties/WorldProperties.xml";
const char* const WorldProperties::kLoadFile = "Properties/WorldProperties.xml";

namespace
{
namespace WorldPropertiesLocal
{
// Used both by the constructor and as the declared default, so the member has the same value
// before and after SetupProperty.
const float kDefaultPrestigeDifficultyFactor = 0.9f;
} // namespace WorldPropertiesLocal
} // namespace

// Without a container nothing is linked and the members are left as they were.
void WorldProperties::WorldMapInput::Init(GamePropertyContainer* container)
{
    if (container == nullptr)
    {
        return;
    }
    DeclareLinkedProperty(container, m_useDirectTouch, "useDirectTouch", true);
    DeclareLinkedProperty(container, m_worldPos, "worldPos", _Vector3<float>(0.0f, 0.0f, 0.0f));
    DeclareLinkedProperty(container, m_worldScale, "worldScale", 2.0f);
    DeclareLinkedProperty(container, m_cityScale, "cityScale", 1.0f);
    DeclareLinkedProperty(container, m_rotationDrag, "rotationDrag", 0.98f);
    DeclareLinkedProperty(container, m_fingerDrag, "fingerDrag", 0.95f);
    DeclareLinkedProperty(container, m_touchRadius, "touchRadius", 270.0f);
    DeclareLinkedProperty(container, m_touchSpeed, "touchSpeed", 1.0f);
    DeclareLinkedProperty(container, m_minSpeedForAutoSelect, "minSpeedForAutoSelect", 0.1f);
    DeclareLinkedProperty(container, m_slerpToCityTime, "slerpToCityTime", 1.0f);
    DeclareLinkedProperty(container, m_slerpToCityTimeClicked, "slerpToCityTimeClicked", 1.0f);
    DeclareLinkedProperty(container, m_selectionDirection, "selectionDirection", _Vector3<float>(0.0f, 0.0f, 1.0f));
    DeclareLinkedProperty(container, m_zCutOff, "zCutOff", -100.0f);
    // The start lies above the end: lock badges are opaque from a depth of 20 and gone at -40. The
    // world-map screen divides by the difference, so the two must not be equal.
    DeclareLinkedProperty(container, m_infoFadeStart, "infoFadeStart", 20.0f);
    DeclareLinkedProperty(container, m_infoFadeEnd, "infoFadeEnd", -40.0f);
    // Added to infoScaleMin in proportion to the fade: the badge scale goes from 0.2 at the fade's
    // end to 0.4 at its start.
    DeclareLinkedProperty(container, m_infoScaleFactor, "infoScaleFactor", 0.2f);
    DeclareLinkedProperty(container, m_infoScaleMin, "infoScaleMin", 0.2f);
    DeclareLinkedProperty(container, m_idleRotation, "idleRotation", 0.1f);
    DeclareLinkedProperty(container, m_worldIntroDelay, "worldIntroDelay", 1.2f);
    DeclareLinkedProperty(container, m_capitalHealthBarOffsetMin, "Capital health bar offset min",
                          _Vector3<float>(0.0f, 30.0f, 0.0f));
    DeclareLinkedProperty(container, m_capitalHealthBarOffsetMax, "Capital health bar offset max",
                          _Vector3<float>(0.0f, 60.0f, 0.0f));
}

WorldProperties::WorldProperties() : m_prestigeDifficultyFactor(WorldPropertiesLocal::kDefaultPrestigeDifficultyFactor)
{
}

WorldProperties::~WorldProperties() = default;

void WorldProperties::SetupProperty()
{
    SetSaveXmlPath(Vantle::AsciiString(kSaveFile));
    SetID(Vantle::AsciiString(kId));
    DeclareLinkedProperty(this, m_prestigeDifficultyFactor, "prestigeDifficultyFactor",
                          WorldPropertiesLocal::kDefaultPrestigeDifficultyFactor);
    // The map's values sit in a container of their own, which must exist before Init can link them
    // into it.
    _GamePropertyPtr<GamePropertyContainer> input = AddContainer(Vantle::AsciiString("WorldMapInput"));
    m_worldMapInput.Init(input.Get());
    // The last argument names the property class of the children, the same class that GetContinent
    // and GetMission ask for.
    m_continents = DeclareTypedContainer(this, "Continents", "ContinentProperties");
    m_missions = DeclareTypedContainer(this, "Missions", "MissionProperties");
}

// Needs the mission list to be filled: with no missions the loop does nothing. Each mission gets
// this object to declare its availability against.
void WorldProperties::InitialiseMissionScenarioDropdowns()
{
    for (int index = 0; index < GetNumMissions(); ++index)
    {
        MissionProperties* mission = GetMission(index);
        if (mission != nullptr)
        {
            mission->DeclareAvailability(this);
        }
    }
}

// Zero before SetupProperty, so loops over the count need no check of the container.
int WorldProperties::GetNumContinents()
{
    return m_continents ? m_continents->GetSize() : 0;
}

ContinentProperties* WorldProperties::GetContinent(int index)
{
    return ChildAtOfClass<ContinentProperties>(m_continents.Get(), index);
}

int WorldProperties::GetNumMissions()
{
    return m_missions ? m_missions->GetSize() : 0;
}

// Callers must allow for null, as the loop over the missions does.
MissionProperties* WorldProperties::GetMission(int index)
{
    return ChildAtOfClass<MissionProperties>(m_missions.Get(), index);
}
