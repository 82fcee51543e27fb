// The dialogue boxes of a fight: the scientist and the general speak in turn, each with the
// picture of the speaker, in the player's language.
#include "GameStartSupport.h"
#include "ScenarioTestSupport.h"

#include "core/base/MissingNames.h"
#include "game/states/GameSession.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldPropertyDeclare.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace GameCameoTestLocal
{
/// The robot has walked into the city and its first scenario has begun by then.
const int kMostFramesToTheFirstLine = 1200;
/// The first speaker's line has been read and the box has turned to the next speaker by then.
const int kMostFramesToTheNextSpeaker = 400;
/// More frames than the enemies of a scenario take to be placed and destroyed.
const int kMostFightFrames = 1200;
/// More than any enemy's health.
const float kLethalDamage = 1.0e6f;

class GameCameoTest : public GameStartSupport::StartedGameTest
{
protected:
    Vantle::Component* Find(char const* path)
    {
        return Vantle::UserInterfaceManager::GetInstance()->FindComponent(m_game.GetCurrentGameState()->GetScreen(),
                                                                           Vantle::AsciiString(path));
    }

    /// The ticker's line, once it is shown; empty while it is not.
    std::string Line()
    {
        Vantle::ComponentText* text = dynamic_cast<Vantle::ComponentText*>(Find("@tickerText"));
        return text != nullptr && text->IsEnabled() ? text->GetDisplayedString() : std::string();
    }

    /// Runs frames until the ticker shows that line, at most `most`; answers whether it did.
    bool RunToLine(std::string const& line, int most)
    {
        for (int frame = 0; frame < most && Line() != line; ++frame)
        {
            GameStartSupport::RunEngineFrames(m_game, 1);
        }
        return Line() == line;
    }

    /// Runs frames until the ticker shows a line other than `other`, at most `most`.
    std::string RunToLineOtherThan(std::string const& other, int most)
    {
        for (int frame = 0; frame < most; ++frame)
        {
            std::string const line = Line();
            if (!line.empty() && line != other)
            {
                return line;
            }
            // Engine frames: the UI's animations, which pace the dialogue, advance only in those.
            GameStartSupport::RunEngineFrames(m_game, 1);
        }
        return std::string();
    }

    /// The dialogue box that is up: the HUD's own, or the one in the mission's alert bar.
    Vantle::Component* Box()
    {
        for (char const* path : {"gameHUD.cameo", "gameHUD.missionBar.cameo"})
        {
            Vantle::Component* box = Find(path);
            if (box != nullptr && box->IsEnabled())
            {
                return box;
            }
        }
        return nullptr;
    }

    bool PictureShown(char const* speaker)
    {
        Vantle::Component* box = Box();
        Vantle::Component* picture =
            box != nullptr ? box->GetComponent(Vantle::AsciiString((std::string("pictureBox.") + speaker).c_str())) : nullptr;
        return picture != nullptr && picture->IsEnabled();
    }
};

TEST_F(GameCameoTest, TheFirstScenarioOpensWithTheScientistThenTheGeneralAnswers)
{
    Vantle::MissingNames::Clear();
    Attack();
    std::string const first = RunToLineOtherThan(std::string(), kMostFramesToTheFirstLine);
    EXPECT_EQ("Touchdown! The robot is in the city. Smash everything in reach.", first);
    EXPECT_NE(nullptr, Box());
    EXPECT_TRUE(PictureShown("scientist"));
    EXPECT_FALSE(PictureShown("general"));

    std::string const answer = RunToLineOtherThan(first, kMostFramesToTheNextSpeaker);
    EXPECT_EQ("A metal snake at our gates? Open fire!", answer);
    EXPECT_TRUE(PictureShown("general"));
    EXPECT_FALSE(PictureShown("scientist"));
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}
// A story visit (the campaign's first city here) is briefed in space, before the flight down.
TEST_F(GameCameoTest, AStoryVisitInSpaceIsBriefedByTheContinentsDialogue)
{
    Vantle::MissingNames::Clear();
    Press("@toGame");
    GameStartSupport::RunEngineFrames(m_game, 3);
    ASSERT_TRUE(IsIn("Intro"));
    std::string const first = RunToLineOtherThan(std::string(), kMostFramesToTheNextSpeaker);
    EXPECT_EQ("The robot is built. First stop: the Iron Steppes.", first);
    EXPECT_NE(nullptr, Box());
    EXPECT_TRUE(PictureShown("scientist"));
    std::string const answer = RunToLineOtherThan(first, kMostFramesToTheNextSpeaker);
    EXPECT_EQ("Frostgate has walls of ice. Come and break them, if you can.", answer);
    EXPECT_TRUE(PictureShown("general"));
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}
/// A scenario ended as the player brings it about, and the dialogue its end plays.
struct EndingCase
{
    char const* m_scenario;
    /// Won by destroying every enemy in the city; otherwise lost as the convoy's nuke goes off.
    bool m_won;
    char const* m_line;
    char const* m_speaker;
};

class GameCameoEndingTest : public GameCameoTest, public ::testing::WithParamInterface<EndingCase>
{
};

// The scenario's end plays its dialogue over the city, and the scenario waits for it: the next
// scenario begins only once the last line has been read and the box has gone.
TEST_P(GameCameoEndingTest, AScenariosEndPlaysItsDialogueAndTheNextWaitsForIt)
{
    EndingCase const& ending = GetParam();
    Vantle::MissingNames::Clear();
    // A fight for the first capital's leaderboard: without a mission, scenario follows scenario.
    WorldManager* world = WorldManager::GetInstance();
    world->MapSetSelectedCapital(world->GetCapital(0), true);
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    Scenario& scenario = session->GetScenario();
    auto const run = [this]() { GameStartSupport::RunEngineFrames(m_game, 1); };
    ScenarioTestSupport::RunUntilExecuting(scenario, run);
    ScenarioManager* manager = world->GetScenarioManager();
    ScenarioProperties* properties =
        FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString(ending.m_scenario));
    ASSERT_NE(nullptr, properties);
    scenario.Init(properties, manager, 0);
    ScenarioTestSupport::RunUntilExecuting(scenario, run);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario.GetState());

    if (ending.m_won)
    {
        for (int frame = 0; frame < kMostFightFrames && scenario.GetResult() == Scoring::RESULT_NONE; ++frame)
        {
            for (Enemy* enemy : ScenarioTestSupport::LivingEnemies())
            {
                enemy->TakeDamage(kLethalDamage, nullptr);
            }
            run();
        }
    }
    else
    {
        scenario.OnNukeDetonate();
    }
    ASSERT_EQ(ending.m_won ? Scoring::RESULT_WON : Scoring::RESULT_LOST, scenario.GetResult());
    ASSERT_TRUE(RunToLine(ending.m_line, kMostFramesToTheNextSpeaker)) << "shown: " << Line();
    EXPECT_NE(nullptr, Box());
    EXPECT_TRUE(PictureShown(ending.m_speaker));
    EXPECT_EQ(Scenario::STATE_ENDING, scenario.GetState());

    // The next scenario starts with the robot travelling again, once the box has gone.
    for (int frame = 0; frame < kMostFramesToTheNextSpeaker && scenario.GetState() != Scenario::STATE_TRAVELLING; ++frame)
    {
        run();
    }
    EXPECT_EQ(nullptr, Box()) << "the next scenario came while the dialogue was up";
    EXPECT_EQ(Scenario::STATE_TRAVELLING, scenario.GetState()) << "the next scenario never came";
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}

const EndingCase kEndings[] = {
    {"ScenarioClearStreets", true, "Streets clear. Not a soldier left standing.", "scientist"},
    {"ScenarioBreakTheConvoy", false, "The convoy got through. Too slow, machine.", "general"},
};

INSTANTIATE_TEST_SUITE_P(Endings, GameCameoEndingTest, ::testing::ValuesIn(kEndings),
                         [](::testing::TestParamInfo<EndingCase> const& info) {
                             return std::string(info.param.m_scenario) + (info.param.m_won ? "Won" : "Lost");
                         });
} // namespace GameCameoTestLocal
} // namespace
