// What the game's analytics provider records of a player's play: the answers to the rebuild offer
// in a fight, and the first-time spends, which are told once in a player's lifetime however many
// times the game is started on the same save. And what the game's analytics variables report of
// the fight and the campaign at the moment they are asked.
#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "core/io/FileManager.h"
#include "core/runtime/Event.h"
#include "game/app/Prototype.h"
#include "game/states/GameSession.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/ScenarioManager.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/WorldManager.h"
#include "services/LocalAnalyticsService.h"
#include "services/analytics/AnalyticParameterFactory.h"
#include "services/analytics/IAnalyticParameter.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace GameAnalyticsEventsTestLocal
{
/// The robot's death blast has died down and the offer is up by then.
const int kOfferFrames = 600;
/// The store's price of the first paid reconstruction (data/Services/Offline/ios/offlineitems.json).
const int kReconstructionPrice = 15;

/// One event the provider recorded: its name and its values as JSON.
struct Recorded
{
    std::string m_name;
    Json::Value m_params;
};

/// The events recorded in the documents' analytics file, oldest first.
std::vector<Recorded> ReadEvents(std::filesystem::path const& documents)
{
    std::vector<Recorded> events;
    std::ifstream file(documents / Vantle::LocalAnalyticsService::kFileName);
    std::string line;
    while (std::getline(file, line))
    {
        Json::Value record;
        Json::Reader reader;
        if (reader.parse(line, record) && record["kind"].asString() == "Emit")
        {
            events.push_back({record["event"].asString(), record["params"]});
        }
    }
    return events;
}

int Count(std::vector<Recorded> const& events, std::string const& name)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](Recorded const& event) { return event.m_name == name; }));
}

/// The first-time prism spends: the plain one and every variant share one mark.
int FirstPrismSpends(std::vector<Recorded> const& events)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](Recorded const& event) {
        return event.m_name.rfind("firstPrismSpend", 0) == 0;
    }));
}

std::string Names(std::vector<Recorded> const& events)
{
    std::ostringstream out;
    for (Recorded const& event : events)
    {
        out << event.m_name << ' ';
    }
    return out.str();
}

/// An answer to the rebuild offer and what the analytics must hold after it.
struct OfferCase
{
    char const* m_name;
    /// The player has had the free first reconstruction.
    bool m_hadFreeReconstruction;
    char const* m_button;
    /// Told once each.
    std::vector<char const*> m_told;
    /// Never told.
    std::vector<char const*> m_untold;
};

void PrintTo(OfferCase const& offer, std::ostream* out) { *out << offer.m_name; }

class GameOfferAnalyticsTest : public GameStartSupport::StartedGameTest, public ::testing::WithParamInterface<OfferCase>
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    void DestroyTheRobotAndWaitForTheOffer()
    {
        Attack();
        Run(120);
        GameSession* session = m_game.GetCurrentSession();
        ASSERT_NE(nullptr, session->GetSnake());
        session->GetSnake()->ForceKill();
        for (int frame = 0; frame < kOfferFrames && session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED; ++frame)
        {
            Run(1);
        }
        ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    }
};

TEST_P(GameOfferAnalyticsTest, TheAnswerToTheRebuildOfferReachesTheAnalytics)
{
    OfferCase const& offer = GetParam();
    if (offer.m_hadFreeReconstruction)
    {
        m_game.GetGameSave().GetPlayerSaveData().SetHintDisplayed("reconstruct");
    }
    m_game.GetInventory()->AddPremium(kReconstructionPrice);
    DestroyTheRobotAndWaitForTheOffer();
    Press(offer.m_button);
    Run(3);
    std::vector<Recorded> const events = ReadEvents(m_folder / "documents");
    for (char const* name : offer.m_told)
    {
        EXPECT_EQ(1, Count(events, name)) << name << " in " << Names(events);
    }
    for (char const* name : offer.m_untold)
    {
        EXPECT_EQ(0, Count(events, name)) << name << " in " << Names(events);
    }
    if (offer.m_hadFreeReconstruction && std::string(offer.m_button) == "@retryPayButton")
    {
        // One first prism spend, the reconstruction's own, and the price with the spend.
        EXPECT_EQ(1, FirstPrismSpends(events)) << Names(events);
        auto const paid = std::find_if(events.begin(), events.end(),
                                       [](Recorded const& event) { return event.m_name == "prismSpendReconstruct"; });
        ASSERT_NE(events.end(), paid);
        EXPECT_EQ(kReconstructionPrice, paid->m_params["RECONSTRUCT_COST"].asInt());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GameOfferAnalyticsTest,
    ::testing::Values(OfferCase{"PaidRebuild", true, "@retryPayButton",
                                {"firstPrismSpendReconstruct", "prismSpendReconstruct", "prismSpend", "reconstructAccept"},
                                {"firstPrismSpend", "reconstructDecline"}},
                      OfferCase{"FreeRebuild", false, "@retryPayButton", {"reconstructAccept"},
                                {"prismSpendReconstruct", "firstPrismSpendReconstruct", "reconstructDecline"}},
                      OfferCase{"GivenUp", true, "@retryNoButton", {"reconstructDecline"},
                                {"reconstructAccept", "prismSpendReconstruct"}}),
    [](::testing::TestParamInfo<OfferCase> const& info) { return std::string(info.param.m_name); });

// A city fought and lost: its start, the offer, the answer and the lost result are all recorded,
// once each, by the time the player is back in the menu.
TEST_F(GameOfferAnalyticsTest, ALostCitysMilestonesReachTheAnalytics)
{
    DestroyTheRobotAndWaitForTheOffer();
    Press("@retryNoButton");
    for (int frame = 0; frame < 60 && m_game.GetCurrentGameState()->GetName() != Vantle::AsciiString("main"); ++frame)
    {
        Run(1);
        m_game.Draw(GameStartSupport::kFrameTime);
    }
    ASSERT_EQ(Vantle::AsciiString("main"), m_game.GetCurrentGameState()->GetName());
    Run(1);
    std::vector<Recorded> const events = ReadEvents(m_folder / "documents");
    for (char const* name : {"levelStart", "reconstructPresented", "reconstructDecline", "levelFailed", "damagePerSecond"})
    {
        EXPECT_EQ(1, Count(events, name)) << name << " in " << Names(events);
    }
    EXPECT_EQ(0, Count(events, "levelComplete")) << Names(events);
}

/// A purchase in the store and the events it tells: the first-time one once per player, the
/// spend every time.
struct SpendCase
{
    char const* m_name;
    char const* m_item;
    bool m_prisms;
    char const* m_firstEvent;
    char const* m_spendEvent;
};

void PrintTo(SpendCase const& spend, std::ostream* out) { *out << spend.m_name; }

class GameFirstSpendAcrossRunsTest : public ::testing::TestWithParam<SpendCase>
{
protected:
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::filesystem::create_directories(m_folder / "documents");
        Vantle::MissingNames::Clear();
    }

    void TearDown() override { Stop(); }

    /// A new run of the game on the same documents, past its menu's opening.
    Prototype& Start()
    {
        Stop();
        m_game = std::make_unique<Prototype>();
        GameStartSupport::StartGame(*m_game, m_folder / "documents", m_folder / "caches");
        EXPECT_TRUE(m_game->IsLoaded());
        GameStartSupport::RunEngineFrames(*m_game, 3);
        return *m_game;
    }

    void Stop()
    {
        if (!m_game)
        {
            return;
        }
        m_game->End();
        m_game.reset();
        Vantle::ServiceManager::Destroy();
        Vantle::SoundManager::DestroyInstance();
        FileManager::GetInstance()->ClearSystems();
    }

    std::unique_ptr<Prototype> m_game;
    VantleTestSupport::TemporaryFolder m_folder{"vantle-first-spend"};
};

TEST_P(GameFirstSpendAcrossRunsTest, TheFirstSpendIsToldOnceAcrossRunsOfTheGame)
{
    SpendCase const& spend = GetParam();
    for (int run = 0; run < 2; ++run)
    {
        Prototype& game = Start();
        Inventory* wallet = game.GetInventory();
        InventoryItem* item = wallet->GetItem(Vantle::AsciiString(spend.m_item));
        ASSERT_NE(nullptr, item) << spend.m_item;
        unsigned long long const price = static_cast<unsigned long long>(item->GetCost());
        spend.m_prisms ? wallet->AddPremium(price) : wallet->AddMoney(price);
        ASSERT_TRUE(wallet->Purchase(item, {}, true)) << "run " << run;
        GameStartSupport::RunEngineFrames(game, 2);
    }
    std::vector<Recorded> const events = ReadEvents(m_folder / "documents");
    EXPECT_EQ(1, Count(events, spend.m_firstEvent)) << Names(events);
    EXPECT_EQ(2, Count(events, spend.m_spendEvent)) << Names(events);
}

INSTANTIATE_TEST_SUITE_P(Spends, GameFirstSpendAcrossRunsTest,
                         ::testing::Values(SpendCase{"Prisms", "Reconstruction", true, "firstPrismSpend", "prismSpend"},
                                           SpendCase{"Cash", "RedUpgrade1", false, "firstCashSpend", "cashSpend"}),
                         [](::testing::TestParamInfo<SpendCase> const& info) { return std::string(info.param.m_name); });
/// A parameter of that kind as the analytics configuration would make it, reporting under "k".
std::unique_ptr<Vantle::IAnalyticParameter> Parameter(char const* type, char const* variable)
{
    TiXmlElement element("param");
    element.SetAttribute("type", type);
    element.SetAttribute("key", "k");
    if (variable != nullptr)
    {
        element.SetAttribute("value", variable);
    }
    std::unique_ptr<Vantle::IAnalyticParameter> parameter(
        Vantle::AnalyticParameterFactory::GetInstance()->Create(Vantle::AsciiString(type)));
    if (parameter)
    {
        parameter->Init(&element);
    }
    return parameter;
}

std::string Value(char const* type, char const* variable)
{
    std::unique_ptr<Vantle::IAnalyticParameter> parameter = Parameter(type, variable);
    return parameter ? parameter->GetValue(Vantle::Event("any"))._GetPtr() : std::string("<no kind>");
}

using GameAnalyticsVariablesTest = GameStartSupport::StartedGameTest;

// A fight in the first city: the games played, the seconds played, the cash collected so far, the
// wave being fought and the robot's weapons are read as they stand; the capital damage says
// nothing of a city that is not a capital.
TEST_F(GameAnalyticsVariablesTest, TheVariablesReportTheFightAsItStands)
{
    m_game.GetGameSave().GetPlayerSaveData().m_gamesFinished = 7;
    Attack();
    GameStartSupport::RunEngineFrames(m_game, 120);
    m_game.GetScoring().m_score = 4321;
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_GT(session->GetPlayTime(), 1.0f);
    EXPECT_EQ("7", Value("GameVar", "TOTAL_GAMES_PLAYED"));
    EXPECT_NEAR(session->GetPlayTime(), std::stof(Value("GameVar", "ELAPSED_TIME")), 1e-3f);
    EXPECT_EQ("4321", Value("GameVar", "CASH_COLLECTED"));
    ScenarioManager* scenarios = m_game.GetWorldManager()->GetScenarioManager();
    ASSERT_NE(nullptr, scenarios->GetCurrentScenarioProperties());
    std::string const wave = scenarios->GetCurrentScenarioProperties()->GetID()._GetPtr();
    ASSERT_FALSE(wave.empty());
    EXPECT_EQ(wave, Value("GameVar", "LAST_WAVE"));
    EXPECT_FALSE(m_game.GetWorldManager()->GetCurrentCity()->IsCapital());
    EXPECT_FALSE(Parameter("GameVar", "CAPITAL_DAMAGE_LEFT")->IsValid());
    // The robot's first body segment is a red one at the first level.
    std::string const red = m_game.GetGadgetControl()->GetAnalyticTag(SegmentColour::red)._GetPtr();
    ASSERT_FALSE(red.empty());
    EXPECT_TRUE(Parameter("WeaponArray", nullptr)->IsValid());
    EXPECT_NE(std::string::npos, Value("WeaponArray", nullptr).find(red + "1")) << Value("WeaponArray", nullptr);
}

// In the menu there is no robot in a fight: the weapons are those of the robot the campaign keeps,
// each saved segment read through its template, one without a template skipped.
TEST_F(GameAnalyticsVariablesTest, OutsideAFightTheWeaponsAreThoseOfTheSavedRobot)
{
    std::vector<WorldManager::SegmentRecord>& saved = m_game.GetWorldManager()->GetProgress().m_savedSegments;
    saved = {{Vantle::AsciiString("headDefault"), 0}, {Vantle::AsciiString("red"), 0},
             {Vantle::AsciiString("noSuchSegment"), 0}, {Vantle::AsciiString("blue2"), 0},
             {Vantle::AsciiString("tailDefault"), 0}};
    GadgetControl const* loadout = m_game.GetGadgetControl();
    std::string const red = loadout->GetAnalyticTag(SegmentColour::red)._GetPtr();
    std::string const blue = loadout->GetAnalyticTag(SegmentColour::blue)._GetPtr();
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    EXPECT_TRUE(Parameter("WeaponArray", nullptr)->IsValid());
    EXPECT_EQ(red + "1" + blue + "2", Value("WeaponArray", nullptr));
}
} // namespace GameAnalyticsEventsTestLocal
} // namespace
