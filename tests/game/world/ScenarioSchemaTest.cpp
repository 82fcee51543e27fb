/*
 * Parses short XML fragments into scenario, phase and enemy-group properties and checks the values
 * they end up with. Defaults are set up after parsing, so a test sees both the keys it wrote and
 * those filled in for it. Location entries also depend on the continents of the built world, which
 * therefore has to exist before the scenario is parsed. Enemy groups need a further step,
 * SetUpGameVars, which looks up each entry's template and derives the group's points, count,
 * behaviour and objective.
 */
#include "WorldTestSupport.h"

#include "game/world/PhaseProperties.h"
#include "game/world/ScenarioProperties.h"

#include <map>

namespace
{
namespace ScenarioSchemaTestLocal
{
/// Enemy templates by name, as the enemy builder would answer.
class TemplateTable : public IEnemyTemplateSource
{
public:
    // An unknown name returns false and leaves out untouched, so a caller must not read it as a
    // result.
    bool FindEnemyTemplate(Vantle::AsciiString const& name, EnemyTemplateInfo& out) const override
    {
        auto const found = m_templates.find(name._GetPtr());
        if (found == m_templates.end())
        {
            return false;
        }
        out = found->second;
        return true;
    }

    std::map<std::string, EnemyTemplateInfo> m_templates;
};

// This has to differ from kBehaviourGround, or the rows expecting an air group could not be told
// from those expecting a ground group.
const int kAir = 1;

class ScenarioSchemaTest : public WorldTestSupport::WorldFixture
{
protected:
    template <typename T>
    _GamePropertyPtr<T> Parse(char const* xml)
    {
        // The returned smart pointer keeps the property alive, while the XML document is gone once
        // this helper returns. The property therefore has to hold its own copy of what it read.
        _GamePropertyPtr<T> property(new T());
        TiXmlDocument document;
        document.Parse(xml);
        property->Parse(document.RootElement());
        // Running this after Parse lets the helper complete what the XML left out, and the tests
        // below show that values read from the XML survive it.
        property->SetupDefaults();
        return property;
    }
};

TEST_F(ScenarioSchemaTest, AScenarioWithoutKeysSurvivesItsPhasesWithTheDefaults)
{
    // The element carries nothing but an id, so each value checked below is a default.
    _GamePropertyPtr<ScenarioProperties> scenario = Parse<ScenarioProperties>(R"(<ScenarioProperties id="S"/>)");
    EXPECT_EQ(SCENARIO_CONDITION_SURVIVE, scenario->m_completeCondition);
    EXPECT_EQ(SCENARIO_HUD_NONE, scenario->m_specialHud);
    EXPECT_EQ(1000000, scenario->m_bonusPoints);
    EXPECT_EQ(3, scenario->m_numPhasesMin);
    EXPECT_EQ(100, scenario->m_sequenceNumberMax);
    EXPECT_STREQ("uiNewsUpdate", scenario->m_completionSound._GetPtr());
    EXPECT_TRUE(scenario->m_noSpecificLocation);
}

TEST_F(ScenarioSchemaTest, EnumerationsAreReadAndWrittenByName)
{
    _GamePropertyPtr<ScenarioProperties> scenario = Parse<ScenarioProperties>(R"(
<ScenarioProperties id="S">
  <ScenarioCompleteCondition id="completeCondition" value="SCENARIO_CONDITION_COLLECT_POWERUP"/>
  <ScenarioHud id="specialHud" value="SCENARIO_HUD_BOSS"/>
</ScenarioProperties>)");
    EXPECT_EQ(SCENARIO_CONDITION_COLLECT_POWERUP, scenario->m_completeCondition);
    EXPECT_EQ(SCENARIO_HUD_BOSS, scenario->m_specialHud);
    // Writing goes into a bare element, which is then printed to text. Finding the enumerator's
    // name there shows that the file stores the name and not its number.
    TiXmlElement element("ScenarioProperties");
    scenario->Write(&element);
    TiXmlPrinter printer;
    element.Accept(&printer);
    EXPECT_NE(std::string::npos, std::string(printer.CStr()).find("SCENARIO_HUD_BOSS"));
}

TEST_F(ScenarioSchemaTest, EveryContinentGetsALocationEntry)
{
    // The world comes first because the XML below names only South; the entry for North can come
    // only from the world's continents.
    ASSERT_TRUE(Build(WorldTestSupport::SmallWorld()));
    _GamePropertyPtr<ScenarioProperties> scenario = Parse<ScenarioProperties>(R"(
<ScenarioProperties id="S"><container id="Locations"><string id="South" value="harbour"/></container></ScenarioProperties>)");
    // Entries follow the order of the continents, not of the XML. North is added with an empty
    // value, while South keeps "harbour".
    ASSERT_EQ(2, scenario->m_locations->GetSize());
    EXPECT_STREQ("North", scenario->m_locations->GetChild(0)->GetID()._GetPtr());
    EXPECT_STREQ("", scenario->m_locations->GetChild(0)->GetValueAsString()._GetPtr());
    EXPECT_STREQ("harbour", scenario->m_locations->GetChild(1)->GetValueAsString()._GetPtr());
}

TEST_F(ScenarioSchemaTest, ALocationEntryOffersTheMapSectionsOfItsContinent)
{
    std::string world = WorldTestSupport::SmallWorld();
    std::string const south = R"(<ContinentProperties id="South">)";
    // The sections are spliced in directly after South's opening tag, so that tag has to appear in
    // SmallWorld exactly as spelled above for find to give the right position.
    world.insert(world.find(south) + south.size(),
                 R"(<container id="MapSections"><MapSectionProperties id="harbour"/><MapSectionProperties id="docks"/></container>)");
    ASSERT_TRUE(Build(world.c_str()));
    _GamePropertyPtr<ScenarioProperties> scenario = Parse<ScenarioProperties>(R"(<ScenarioProperties id="S"/>)");
    ASSERT_EQ(2, scenario->m_locations->GetSize());
    GameProperty* location = scenario->m_locations->GetChild(1).Get();
    ASSERT_STREQ("South", location->GetID()._GetPtr());
    std::vector<Vantle::AsciiString> choices;
    // StringValues returns a callable that fills the list. It is handed the location itself, whose
    // id names the continent, so only South's sections are offered, in file order.
    location->StringValues()(choices, location);
    ASSERT_EQ(2u, choices.size());
    EXPECT_STREQ("harbour", choices[0]._GetPtr());
    EXPECT_STREQ("docks", choices[1]._GetPtr());
}

TEST_F(ScenarioSchemaTest, AGroupCostsEachEntryOnceAndCountsAsGroundWhenAnyEntryIs)
{
    TemplateTable templates;
    // The fields are points, behaviour and objective, in that order.
    templates.m_templates["soldier"] = EnemyTemplateInfo{5, WaveEnemyGroup::kBehaviourGround, WaveEnemyGroup::kObjectiveNone};
    templates.m_templates["helicopter"] = EnemyTemplateInfo{20, kAir, WaveEnemyGroup::kObjectiveNone};
    templates.m_templates["target"] = EnemyTemplateInfo{50, kAir, WaveEnemyGroup::kObjectiveDestroy};
    struct Case
    {
        char const* m_first;
        char const* m_second;
        int m_points;
        int m_count;
        int m_behaviour;
        int m_objective;
    };
    // Points and count go by entry, not by the number spawned. In the first row the helicopter
    // entry asks for 4 but costs 20 once, and 20 + 5 = 25. A name without a template adds neither
    // points nor count, so "missing" with "target" gives 50 and 1.
    Case const cases[] = {
        {"helicopter", "soldier", 25, 2, WaveEnemyGroup::kBehaviourGround, WaveEnemyGroup::kObjectiveNone},
        {"helicopter", "helicopter", 40, 2, kAir, WaveEnemyGroup::kObjectiveNone},
        // A missing first template leaves the group on the ground; a later objective still counts.
        {"missing", "target", 50, 1, WaveEnemyGroup::kBehaviourGround, WaveEnemyGroup::kObjectiveDestroy},
        {"missing", "helicopter", 20, 1, WaveEnemyGroup::kBehaviourGround, WaveEnemyGroup::kObjectiveNone},
    };
    for (Case const& entry : cases)
    {
        std::string const xml = std::string(R"(<WaveEnemyGroup id="G"><container id="Enemies"><WaveEnemy id="a"><string id="EnemyType" value=")") +
                                entry.m_first + R"("/><int id="numberToSpawn" value="4"/></WaveEnemy><WaveEnemy id="b"><string id="EnemyType" value=")" +
                                entry.m_second + R"("/></WaveEnemy></container></WaveEnemyGroup>)";
        _GamePropertyPtr<WaveEnemyGroup> group = Parse<WaveEnemyGroup>(xml.c_str());
        // Templates are passed in only here; parsing alone does not resolve the enemy names.
        group->SetUpGameVars(templates);
        EXPECT_EQ(entry.m_points, group->m_points) << entry.m_first << "+" << entry.m_second;
        EXPECT_EQ(entry.m_count, group->m_count) << entry.m_first << "+" << entry.m_second;
        EXPECT_EQ(entry.m_behaviour, group->m_behaviour) << entry.m_first << "+" << entry.m_second;
        EXPECT_EQ(entry.m_objective, group->m_objective) << entry.m_first << "+" << entry.m_second;
    }
    // A group with no Enemies container at all is accepted and sums to zero.
    _GamePropertyPtr<WaveEnemyGroup> empty = Parse<WaveEnemyGroup>(R"(<WaveEnemyGroup id="E"/>)");
    empty->SetUpGameVars(templates);
    EXPECT_EQ(0, empty->m_points);
    EXPECT_EQ(0, empty->m_count);
}

TEST_F(ScenarioSchemaTest, PhaseDefaultsAndGroupsInFileOrder)
{
    _GamePropertyPtr<PhaseProperties> phase = Parse<PhaseProperties>(R"(
<PhaseProperties id="P"><container id="Groups"><WaveEnemyGroup id="one"/><WaveEnemyGroup id="two"/></container></PhaseProperties>)");
    EXPECT_EQ(0, phase->m_numWavesLimit);
    EXPECT_FLOAT_EQ(45.0f, phase->m_phaseTime);
    ASSERT_EQ(2, phase->GetNumGroups());
    EXPECT_STREQ("two", phase->GetGroup(1)->GetID()._GetPtr());
    // An index just past the last group gives null and not an error, so callers can test the
    // result.
    EXPECT_EQ(nullptr, phase->GetGroup(2));
    // Group "one" has no keys of its own, so these are defaults, and they reach groups nested
    // inside a phase.
    WaveEnemyGroup* group = phase->GetGroup(0);
    EXPECT_FLOAT_EQ(1.0f, group->m_spawnDelay);
    EXPECT_FLOAT_EQ(20.0f, group->m_angleVariance);
}
} // namespace ScenarioSchemaTestLocal
} // namespace
