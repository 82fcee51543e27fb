/*
 * Declares a mission's properties and keeps its availability flags lined up with the world's
 * continents. SetupProperty walks up to the owning world and has DeclareAvailability make the
 * flags, so that IsAvailableOn needs only a continent's index and no name. A mission set up
 * outside a world gets no new flags until DeclareAvailability is called with one.
 */
#include "MissionProperties.h"

#include "WorldProperties.h"
#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(MissionProperties, GamePropertyTemplate)

namespace
{
namespace MissionPropertiesLocal
{
const float kDefaultChanceToOccur = 10.0f;
const int kDefaultThreatLevelMax = 5;

/// The world whose "Missions" container holds `mission`, or null while it stands alone.
WorldProperties* OwningWorld(MissionProperties* mission)
{
    // The way up has two steps, the container and then its owner. A grandparent that is not a
    // WorldProperties gives null as well.
    GamePropertyContainer* missions = mission->GetParent();
    GamePropertyContainer* world = missions != nullptr ? missions->GetParent() : nullptr;
    return static_cast<WorldProperties*>(GameProperty::TryCastTo(world, &WorldProperties::TypeInfo));
}
} // namespace MissionPropertiesLocal
} // namespace

MissionProperties::MissionProperties()
    : m_threatLevelMin(0),
      m_threatLevelMax(MissionPropertiesLocal::kDefaultThreatLevelMax),
      m_difficultyModifier(1.0f),
      m_chanceToOccur(MissionPropertiesLocal::kDefaultChanceToOccur),
      m_chanceRegrowth(1.0f),
      m_scenariosBeforeFinale(0),
      m_bossMission(false)
{
}

void MissionProperties::SetupProperty()
{
    using namespace MissionPropertiesLocal;
    DeclareLinkedProperty(this, m_threatLevelMin, "threatLevelMin", 0);
    DeclareLinkedProperty(this, m_threatLevelMax, "threatLevelMax", kDefaultThreatLevelMax);
    DeclareLinkedProperty(this, m_difficultyModifier, "Difficulty Modifier", 1.0f);
    DeclareLinkedProperty(this, m_chanceToOccur, "Chance to occur", kDefaultChanceToOccur);
    DeclareLinkedProperty(this, m_chanceRegrowth, "Chance regrowth", 1.0f);
    DeclareLinkedProperty(this, m_scenariosBeforeFinale, "Scenarios before finale", 0);
    m_availability = DeclareTypedContainer(this, "Availability", "bool");
    // Has to follow the line above, because DeclareAvailability returns at once while
    // m_availability is null.
    DeclareAvailability(OwningWorld(this));
    DeclareLinkedProperty(this, m_beginningScenario, "Beginning Scenario", Vantle::AsciiString());
    DeclareLinkedProperty(this, m_finalScenario, "Final Scenario", Vantle::AsciiString());
    m_scenarios = DeclareTypedContainer(this, "Scenarios", "string");
    // The bracketed defaults are ordinary text, so a mission that gives no text of its own keeps
    // the placeholder.
    DeclareLinkedProperty(this, m_objective, "Objective", Vantle::AsciiString("<Mission Objective>"));
    DeclareLinkedProperty(this, m_objectiveNews, "ObjectiveNews", Vantle::AsciiString("<Mission Objective News>"));
    DeclareLinkedProperty(this, m_objectiveComplete, "ObjectiveComplete", Vantle::AsciiString("<Mission Complete Text>"));
    DeclareLinkedProperty(this, m_objectiveFinal, "Objective Final", Vantle::AsciiString("<Mission Complete Text>"));
    DeclareLinkedProperty(this, m_objectiveOutro1, "objectiveOutro1", Vantle::AsciiString("<objectiveOutro1>"));
    DeclareLinkedProperty(this, m_objectiveOutro2, "objectiveOutro2", Vantle::AsciiString("<objectiveOutro2>"));
    DeclareLinkedProperty(this, m_missionImage, "Mission Image", Vantle::AsciiString("UI/city.tex"));
    DeclareLinkedProperty(this, m_bossMission, "Boss Mission", false);
    // Made with AddContainer, so no child type is named, unlike the two containers above.
    m_cameoOnComplete = AddContainer(Vantle::AsciiString("Comeo On Complete"));
}

// With continents A, B, C and flags read as C, A: A is found at 1 and moved to 0, B is made and
// moved to 1, and C is then already at 2. A second run finds each flag in its place and moves
// nothing.
void MissionProperties::DeclareAvailability(WorldProperties* world)
{
    if (world == nullptr || !m_availability)
    {
        return;
    }
    for (int index = 0; index < world->GetNumContinents(); ++index)
    {
        _GamePropertyPtr<GameProperty> const& continent = world->m_continents->GetChild(index);
        // An empty slot has no ID to name a flag by.
        if (!continent)
        {
            continue;
        }
        GamePropertyBaseType<bool>* flag = nullptr;
        GamePropertyContainer::MakeOrUpdateProperty<bool>(m_availability.Get(), flag, continent->GetID(), false);
        // Moved into place, so that flag j belongs to continent j whatever order the file gave.
        int const found = m_availability->FindChildIterator(continent->GetID());
        // The size check keeps a failed search from being used as a position.
        if (found < m_availability->GetSize() && found != index)
        {
            // The handle is a copy, not a reference into the container, because the next call
            // reorders the children.
            _GamePropertyPtr<GameProperty> const flagHandle = m_availability->GetChild(found);
            m_availability->RepositionChild(flagHandle, index);
        }
    }
}

bool MissionProperties::IsAvailableOn(int index)
{
    // A child that is not a bool counts as no flag, so it reads as not available.
    GamePropertyBaseType<bool> const* flag = ChildAtOfClass<GamePropertyBaseType<bool>>(m_availability.Get(), index);
    return flag != nullptr && flag->m_value;
}
