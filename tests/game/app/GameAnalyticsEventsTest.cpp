// What the game's analytics provider records of a player's play: the answers to the rebuild offer
// in a fight, and the first-time spends, which are told once in a player's lifetime however many
// times the game is started on the same save.
#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "core/io/FileManager.h"
#include "game/app/Prototype.h"
#include "game/states/GameSession.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "services/LocalAnalyticsService.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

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
} // namespace GameAnalyticsEventsTestLocal
} // namespace
