/*
 * Gives scenarios and their mid-scenario dialogues their defaults and ties each field to a named
 * property. The constructors set the plain values, then SetupProperty links the fields under their
 * property names and creates the child containers, so a container pointer is assigned only once
 * SetupProperty has run. The "Locations" list also depends on shared state: it takes one entry per
 * continent from WorldManager::instance, so the world has to be in place before a scenario is set
 * up. The type names passed as strings tie the containers to property classes, two of which are
 * registered here.
 */
#include "ScenarioProperties.h"

#include "ContinentProperties.h"
#include "WorldManager.h"
#include "WorldProperties.h"
#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/base/GameTextUtilities.h"
#include "properties/editor/ChildrenNamePickerDelegate.h"

VANTLE_REGISTER_PROPERTY_ENUM(ScenarioCompleteCondition)
VANTLE_REGISTER_PROPERTY_ENUM(ScenarioHud)
VANTLE_REGISTER_PROPERTY_ENUM(ScenarioCameoTrigger)
VANTLE_PROPERTY_CLASS_REGISTER(ScenarioPhase, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(MidScenarioCameoProp, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(ScenarioProperties, GamePropertyTemplate)

namespace
{
namespace ScenarioPropertiesLocal
{
// These defaults serve both the constructors and SetupProperty. Sharing them keeps a field's value
// before the setup equal to the default its property declares.
const int kDefaultSequenceNumberMax = 100;
const int kDefaultBonusPoints = 1000000;
const int kDefaultNumPhasesMin = 3;
const float kDefaultAllocation = 0.5f;
const char* const kDefaultReportText = "String";
const char* const kDefaultCompletionSound = "uiNewsUpdate";
const char* const kCameoSequenceType = "CameoSequenceProperties";
} // namespace ScenarioPropertiesLocal
} // namespace

MidScenarioCameoProp::MidScenarioCameoProp()
    : m_trigger(CAMEOTRIGGER_TARGET_HEALTH), m_param(ScenarioPropertiesLocal::kDefaultAllocation)
{
}

// The links refer to this object's own fields, while the dialogue is a child container whose
// pointer is assigned here and not in the constructor.
void MidScenarioCameoProp::SetupProperty()
{
    DeclareLinkedProperty(this, m_trigger, "trigger", CAMEOTRIGGER_TARGET_HEALTH);
    DeclareLinkedProperty(this, m_param, "param", ScenarioPropertiesLocal::kDefaultAllocation);
    m_cameo = DeclareTypedContainer(this, "cameo", ScenarioPropertiesLocal::kCameoSequenceType);
}

// Only the plain values are set here. The report texts and the completion sound have no entry in
// this list: their defaults come from the declarations in SetupProperty.
ScenarioProperties::ScenarioProperties()
    : m_sequenceNumberMin(0),
      m_sequenceNumberMax(ScenarioPropertiesLocal::kDefaultSequenceNumberMax),
      m_selectionChanceMax(1.0f),
      m_selectionChanceRegrowth(1.0f),
      m_completeCondition(SCENARIO_CONDITION_SURVIVE),
      m_minTargetBuildings(0),
      m_maxTargetBuildings(0),
      m_specialHud(SCENARIO_HUD_NONE),
      m_bonusPoints(ScenarioPropertiesLocal::kDefaultBonusPoints),
      m_numPhasesMin(ScenarioPropertiesLocal::kDefaultNumPhasesMin),
      m_numPhasesRange(0),
      m_enemyPointsAllocation(ScenarioPropertiesLocal::kDefaultAllocation),
      m_enemyNumberAllocation(ScenarioPropertiesLocal::kDefaultAllocation),
      m_specialWaveDelay(0.0f),
      m_noSpecificLocation(true)
{
}

void ScenarioProperties::SetupProperty()
{
    using namespace ScenarioPropertiesLocal;
    // Both ends of the window count: with the defaults 0 and 100, IsInSequenceWindow accepts
    // number 100 and refuses 101.
    DeclareLinkedProperty(this, m_sequenceNumberMin, "sequenceNumberMin", 0);
    DeclareLinkedProperty(this, m_sequenceNumberMax, "sequenceNumberMax", kDefaultSequenceNumberMax);
    DeclareLinkedProperty(this, m_selectionChanceMax, "selectionChanceMax", 1.0f);
    DeclareLinkedProperty(this, m_selectionChanceRegrowth, "selectionChanceRegrowth", 1.0f);
    DeclareLinkedProperty(this, m_completeCondition, "completeCondition", SCENARIO_CONDITION_SURVIVE);
    DeclareLinkedProperty(this, m_minTargetBuildings, "MinTargetBuildings", 0);
    DeclareLinkedProperty(this, m_maxTargetBuildings, "MaxTargetBuildings", 0);
    DeclareLinkedProperty(this, m_specialHud, "specialHud", SCENARIO_HUD_NONE);
    // The report's texts are string-table ids: the editor offers the table's keys.
    for (GameProperty* text : {static_cast<GameProperty*>(DeclareLinkedProperty(this, m_reportTitle, "reportTitle",
                                                                               Vantle::AsciiString(kDefaultReportText))),
                               static_cast<GameProperty*>(DeclareLinkedProperty(this, m_reportSubTitle, "reportSubTitle",
                                                                               Vantle::AsciiString(kDefaultReportText)))})
    {
        // A declaration that yields no property is passed over, so the scenario merely lacks the
        // key picker for that text.
        if (text != nullptr)
        {
            text->StringValues() = MakeStringTablePickerDelegate();
        }
    }
    DeclareLinkedProperty(this, m_bonusPoints, "bonusPoints", kDefaultBonusPoints);
    DeclareLinkedProperty(this, m_numPhasesMin, "numPhasesMin", kDefaultNumPhasesMin);
    DeclareLinkedProperty(this, m_numPhasesRange, "numPhasesRange", 0);
    DeclareLinkedProperty(this, m_enemyPointsAllocation, "enemyPointsAllocation", kDefaultAllocation);
    DeclareLinkedProperty(this, m_enemyNumberAllocation, "enemyNumberAllocation", kDefaultAllocation);
    DeclareLinkedProperty(this, m_specialWaveDelay, "specialWaveDelay", 0.0f);
    DeclareLinkedProperty(this, m_completionSound, "completionSound", Vantle::AsciiString(kDefaultCompletionSound));
    DeclareLinkedProperty(this, m_music, "music", Vantle::AsciiString());
    DeclareLinkedProperty(this, m_noSpecificLocation, "No specific location", true);
    // This has to come before the loop below, which fills the container and does nothing when it
    // is null.
    m_locations = DeclareTypedContainer(this, "Locations", "string");
    // The world is loaded before the scenarios: every continent gets its entry.
    WorldProperties* world = WorldManager::instance != nullptr ? WorldManager::instance->GetWorldProperties() : nullptr;
    // Without a world manager or world properties the loop body never runs, and the scenario is
    // set up without adding any continent entries.
    for (int index = 0; world != nullptr && m_locations && index < world->GetNumContinents(); ++index)
    {
        // The entry is named by the continent's id and not by its index, so a stored map section
        // stays with its continent if the order changes. The pointer starts null and is tested
        // before the picker is attached.
        GamePropertyBaseType<Vantle::AsciiString>* location = nullptr;
        GamePropertyContainer::MakeOrUpdateProperty<Vantle::AsciiString>(
            m_locations.Get(), location, world->m_continents->GetChild(index)->GetID(), Vantle::AsciiString());
        // The editor offers the continent's own map sections.
        ContinentProperties* continent = world->GetContinent(index);
        // A continent without map sections still keeps its string entry; only the picker is left
        // out.
        if (location != nullptr && continent != nullptr && continent->m_mapSections)
        {
            location->StringValues() = MakeChildrenNamePickerDelegate(continent->m_mapSections, 0, false, 0, false, false);
        }
    }
    // Both phase lists hold the same entry type, so an entry can stand in either; the list it is
    // in tells whether its phase is a main or a special one.
    m_phases = DeclareTypedContainer(this, "Phases", "ScenarioPhase");
    m_specialPhases = DeclareTypedContainer(this, "specialPhases", "ScenarioPhase");
    m_cameoOpening = DeclareTypedContainer(this, "cameoOpening", kCameoSequenceType);
    m_cameoSuccess = DeclareTypedContainer(this, "cameoSuccess", kCameoSequenceType);
    m_cameoFail = DeclareTypedContainer(this, "cameoFail", kCameoSequenceType);
    m_triggeredCameos = DeclareTypedContainer(this, "triggeredCameos", "MidScenarioCameoProp");
}
