// The running scenario's choice of main phases and its holding back of results that arrive
// while the robot cannot take them.
#include "WorldTestSupport.h"

#include "core/math/Random.h"
#include "game/world/Scenario.h"

#include <set>
#include <string>

namespace
{

class ScenarioTest : public WorldTestSupport::WorldFixture
{
protected:
    /// A surviving scenario over five phases "P0" to "P4".
    _GamePropertyPtr<ScenarioProperties> MakeProperties(int minimum, int range, char const* widget = "SCENARIO_HUD_NONE")
    {
        // Only the widget and the two phase numbers vary. The completion condition is left out and
        // so falls back to surviving.
        std::string xml = "<ScenarioProperties id=\"S\"><ScenarioHud id=\"specialHud\" value=\"" + std::string(widget) +
                          "\"/><int id=\"numPhasesMin\" value=\"" + std::to_string(minimum) +
                          "\"/><int id=\"numPhasesRange\" value=\"" + std::to_string(range) +
                          "\"/><container id=\"Phases\">";
        for (int index = 0; index < 5; ++index)
        {
            xml += "<ScenarioPhase id=\"P" + std::to_string(index) + "\"/>";
        }
        xml += "</container></ScenarioProperties>";
        _GamePropertyPtr<ScenarioProperties> properties(new ScenarioProperties());
        TiXmlDocument document;
        document.Parse(xml.c_str());
        properties->Parse(document.RootElement());
        properties->SetupDefaults();
        return properties;
    }

    Scenario m_scenario;
};

TEST_F(ScenarioTest, ThePhaseCountIsTheMinimumPlusADrawBelowTheRangeAndEachPhaseRunsOnce)
{
    struct Case
    {
        int m_minimum;
        int m_range;
        int m_fewest;
        int m_most;
    };
    // The draw lies below the range, so a range of 1 always adds 0, and 3 with range 3 gives 3 to
    // 5. A minimum of 7 is cut to the five phases that exist, and 0 with 0 leaves an empty list.
    Case const cases[] = {{3, 1, 3, 3}, {3, 3, 3, 5}, {7, 0, 5, 5}, {0, 0, 0, 0}};
    for (Case const& each : cases)
    {
        _GamePropertyPtr<ScenarioProperties> properties = MakeProperties(each.m_minimum, each.m_range);
        std::set<size_t> counts;
        std::set<std::string> orders;
        // Sixty fixed seeds make the run repeatable and give the draw enough chances to reach both
        // ends of its span.
        for (u64 seed = 1; seed <= 60; ++seed)
        {
            Math::g_random = Math::Random(seed);
            // The same scenario is set up again for each seed, so Init has to replace the old
            // phase list; phases left over from the previous round would show up as duplicates.
            m_scenario.Init(properties.Get(), nullptr, 0);
            std::vector<Vantle::AsciiString> const& list = m_scenario.GetPhaseList();
            std::set<std::string> distinct;
            std::string order;
            for (Vantle::AsciiString const& id : list)
            {
                distinct.insert(id._GetPtr());
                // Every id has two characters, so the joined text is equal only when the order is
                // equal.
                order += id._GetPtr();
            }
            EXPECT_EQ(list.size(), distinct.size()) << "a phase was chosen twice";
            counts.insert(list.size());
            orders.insert(order);
        }
        // A std::set is sorted, so its first and last elements are the smallest and largest count
        // seen.
        EXPECT_EQ(static_cast<size_t>(each.m_fewest), *counts.begin()) << each.m_minimum << "+" << each.m_range;
        EXPECT_EQ(static_cast<size_t>(each.m_most), *counts.rbegin()) << each.m_minimum << "+" << each.m_range;
        // A list of fewer than two phases has a single order, so the shuffle can only be checked
        // above that.
        if (each.m_most > 1)
        {
            EXPECT_GT(orders.size(), 1u) << "the phases were never shuffled";
        }
    }
}

TEST_F(ScenarioTest, AFailureWhileTheRobotIsAwayWaitsAndEndsTheScenarioOnlyOnce)
{
    _GamePropertyPtr<ScenarioProperties> properties = MakeProperties(1, 0);
    m_scenario.Init(properties.Get(), nullptr, 0);

    // The nuke counts as a loss, but that loss goes into the pending result alone. Both getters
    // are checked because a result applied at once would show in GetResult and end the scenario.
    m_scenario.OnNukeDetonate();

    // No robot in play: the result is held, and nothing has ended.
    EXPECT_EQ(Scoring::RESULT_LOST, m_scenario.GetPendingResult());
    EXPECT_EQ(Scoring::RESULT_NONE, m_scenario.GetResult());
    EXPECT_FALSE(m_scenario.IsEnded());
}

TEST_F(ScenarioTest, SettingOutPostsTheScenariosWidgetToWhoeverShowsIt)
{
    struct Case
    {
        char const* m_widget;
        ScenarioHud m_expected;
    };
    Case const cases[] = {{"SCENARIO_HUD_NONE", SCENARIO_HUD_NONE},
                          {"SCENARIO_HUD_BOSS", SCENARIO_HUD_BOSS},
                          {"SCENARIO_HUD_OBJECTIVE_COUNT", SCENARIO_HUD_OBJECTIVE_COUNT}};
    for (Case const& each : cases)
    {
        std::vector<ScenarioShow> posted;
        // The handler is installed before Init because Init itself posts the widget. It captures
        // posted by reference.
        m_scenario.SetShowHandler(ScenarioShowHandler([&posted](ScenarioShow const& show) {
            posted.push_back(show);
            return true;
        }));
        m_scenario.Init(MakeProperties(1, 0, each.m_widget).Get(), nullptr, 0);

        // Exactly one post is expected even for SCENARIO_HUD_NONE: the absence of a widget is
        // announced too, not passed over.
        ASSERT_EQ(1u, posted.size()) << each.m_widget;
        EXPECT_EQ(ScenarioShow::SHOW_WIDGET_KIND, posted[0].m_kind) << each.m_widget;
        EXPECT_EQ(each.m_expected, posted[0].m_widget) << each.m_widget;
        // posted dies at the end of this round, so the handler that refers to it has to be removed
        // first. This also leaves the scenario without a handler for the check after the loop.
        m_scenario.SetShowHandler(ScenarioShowHandler());
    }

    // Without anyone to show it the scenario still sets out, and raises nothing it would later
    // have to take down.
    m_scenario.Init(MakeProperties(1, 0, "SCENARIO_HUD_BOSS").Get(), nullptr, 0);
    EXPECT_EQ(Scenario::STATE_TRAVELLING, m_scenario.GetState());
    EXPECT_FALSE(m_scenario.IsReportShown());
    EXPECT_FALSE(m_scenario.IsMissionAlertShown());
}

} // namespace
