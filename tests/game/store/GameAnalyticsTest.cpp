/*
 * Checks the text and validity of the analytics parameters that describe the game, and the events
 * that reach the local recorder. The first fixture points GameAnalytics at a filled State, builds
 * parameters through the factory from XML elements and compares what they report. Some tests
 * change the state between calls on the same parameter, because validity is worked out when asked.
 * The second fixture starts the service manager with the local analytics provider, and its test
 * reads back the file that the recorder wrote.
 */
#include "game/base/StateMachine.h"
#include "game/store/AnalyticParameter_GameVar.h"
#include "game/store/GadgetControl.h"
#include "game/store/GameAnalytics.h"
#include "game/store/GameAnalyticsState.h"
#include "game/store/Inventory.h"

#include "StoreTestSupport.h"
#include "core/runtime/Event.h"
#include "properties/GamePropertyManager.h"
#include "services/LocalAnalyticsService.h"
#include "services/ServicesTestSupport.h"
#include "services/ServiceProviders.h"
#include "services/analytics/AnalyticParameterFactory.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
namespace GameAnalyticsTestLocal
{
/// The game's state as a test sets it: the record with a value in every field, a campaign the
/// progress query reads and a machine running the state "main".
class State : public GameAnalyticsState
{
public:
    State()
    {
        m_gamesPlayed = 12;
        m_playingSeconds = 1.5f;
        // Larger than a signed 32-bit integer can hold, so a signed conversion on the way to
        // CASH_COLLECTED would show up as a wrong number.
        m_sessionScore = 4000000000u;
        m_currentScenarioId = Vantle::AsciiString("wave3");
        m_hasCurrentCapital = true;
        m_capitalScoreProgress = 0.25f;
        m_sfxEnabled = false;
        m_loanTags = TextQuery([] { return Vantle::AsciiString("rbbf"); });
        // Captures this and reads m_campaign at the time of the query, so later edits by a test
        // are seen. It also ties the object to its address: a copy would go on reading the
        // original's campaign.
        m_progress = ProgressQuery([this] { return m_campaign; });
        m_machine.AddState(new StateMachine::State(Vantle::AsciiString("main")));
        m_machine.SetStateInstant(Vantle::AsciiString("main"), true);
        // Points at the object's own machine. A test sets this to null to stand for a game without
        // one.
        m_stateMachine = &m_machine;
    }

    Progress m_campaign;
    StateMachine m_machine;
};

class GameAnalyticsTest : public ::testing::Test
{
protected:
    void SetUp() override { GameAnalytics::SetState(&m_state); }
    // GameAnalytics holds a plain pointer to the fixture's state, so it is cleared before that
    // state is destroyed.
    void TearDown() override { GameAnalytics::SetState(nullptr); }

    /// A parameter made by the factory from its configuration element.
    std::unique_ptr<Vantle::IAnalyticParameter> Make(char const* type, char const* key, char const* value)
    {
        TiXmlElement element("param");
        element.SetAttribute("type", type);
        // A null key or value leaves the attribute out altogether, which differs from writing a
        // blank one; tests use it to build a parameter without a key.
        if (key != nullptr)
        {
            element.SetAttribute("key", key);
        }
        if (value != nullptr)
        {
            element.SetAttribute("value", value);
        }
        std::unique_ptr<Vantle::IAnalyticParameter> parameter(
            Vantle::AnalyticParameterFactory::GetInstance()->Create(Vantle::AsciiString(type)));
        if (parameter)
        {
            // The element is gone once Make returns while the parameter lives on, so Init has to
            // copy whatever it needs from it.
            parameter->Init(&element);
        }
        return parameter;
    }

    // Builds a parameter, asks it once and discards it. A type that the factory does not know
    // gives a marker text, so it cannot be mistaken for a parameter with nothing to report.
    std::string Value(char const* type, char const* value)
    {
        std::unique_ptr<Vantle::IAnalyticParameter> parameter = Make(type, "k", value);
        return parameter ? parameter->GetValue(Vantle::Event("any"))._GetPtr() : std::string("<no kind>");
    }

    State m_state;
};

TEST_F(GameAnalyticsTest, GameVariablesReportTheGameState)
{
    Inventory inventory;
    StoreTestSupport::RecordingHost host(inventory);
    // Balances are reported from their low 32 bits: 2^32 in cash reads as "0", and 2^32 + 9 in
    // premium reads as "9".
    inventory.AddMoney(1ULL << 32);
    inventory.AddPremium((1ULL << 32) + 9);
    Json::Value item(Json::objectValue);
    item["referenceId"] = "Reconstruction";
    inventory.m_items[Vantle::AsciiString("Reconstruction")].reset(new InventoryItem(item));
    // The JSON above has no pricing, so the cost that RECONSTRUCT_COST reports is set by hand.
    inventory.GetItem(Vantle::AsciiString("Reconstruction"))->m_cost = 15;
    m_state.m_inventory = &inventory;
    // The four campaign values differ from one another, so a variable that reads the wrong field
    // gives a wrong number.
    m_state.m_campaign.m_prestige = 1;
    m_state.m_campaign.m_capitalProgression = 2;
    m_state.m_campaign.m_threatLevel = 3;
    m_state.m_campaign.m_restarts = 4;
    struct Case
    {
        char const* variable;
        char const* expected;
    };
    // PROGRESS_KEY packs prestige, capital progression and threat level into one byte each: 1 *
    // 65536 + 2 * 256 + 3 = 66051. Continent and city numbers are counted from one, so 2 becomes
    // Continent_3 and 3 becomes City_4. The damage left is 1 - 0.25. Variable names are matched
    // with case.
    Case const cases[] = {
        {"WEAPON_ROTATION", "rbbf"},
        {"TOTAL_GAMES_PLAYED", "12"},
        {"CASH_BALANCE", "0"},
        {"PRISM_BALANCE", "9"},
        {"ELAPSED_TIME", "1.500000"},
        {"CURRENT_SCREEN", "main"},
        {"CASH_COLLECTED", "4000000000"},
        {"LAST_WAVE", "wave3"},
        {"IAP_STATUS", ""},
        {"PROGRESS_KEY", "66051"},
        {"PRESTIGE_NUMBER", "Prestige_1"},
        {"NEXT_PRESTIGE_NUMBER", "Prestige_2"},
        {"CONTINENT_NUMBER", "Continent_3"},
        {"CITY_NUMBER", "City_4"},
        {"CITY_VALUE", "75"},
        {"LAST_FAILED_LEVEL", "0"},
        {"CONTINENT_RESTARTS", "4"},
        {"CAPITAL_DAMAGE_LEFT", "0.750000"},
        {"RECONSTRUCT_COST", "15"},
        {"FRIEND_COUNT", ""},
        {"MUSIC_STATUS", "true"},
        {"SFX_STATUS", "false"},
        {"HEADPHONE_STATUS", "FALSE"},
        {"cash_balance", ""},
        {"NOT_A_VARIABLE", ""},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.expected, Value("GameVar", c.variable)) << c.variable;
    }
    // The capped variant stops at 3, so a prestige of 5 is reported as Prestige_3.
    m_state.m_campaign.m_prestige = 5;
    EXPECT_EQ("Prestige_3", Value("GameVar", "PRESTIGE_NUMBER_CAPPED"));
    m_state.m_campaign.m_prestige = 0;
    EXPECT_EQ("Prestige_1", Value("GameVar", "NEXT_PRESTIGE_NUMBER"));
}

TEST_F(GameAnalyticsTest, ValidityNeedsAKeyAndTheStateTheValueIsAbout)
{
    EXPECT_FALSE(Make("GameVar", nullptr, "CASH_BALANCE")->IsValid());
    EXPECT_TRUE(Make("GameVar", "k", "CASH_BALANCE")->IsValid());
    std::unique_ptr<Vantle::IAnalyticParameter> damage = Make("GameVar", "k", "CAPITAL_DAMAGE_LEFT");
    // Only a city that is known not to be the capital makes the value invalid; having no city at
    // all does not. One parameter is asked three times, so the answer must follow the state and
    // cannot be fixed at Init.
    for (auto const& c : {std::make_pair(GameAnalyticsState::CAPITALCITY_NONE, true),
                          std::make_pair(GameAnalyticsState::CAPITALCITY_CAPITAL, true),
                          std::make_pair(GameAnalyticsState::CAPITALCITY_NOT_CAPITAL, false)})
    {
        m_state.m_capitalCity = c.first;
        EXPECT_EQ(c.second, damage->IsValid()) << c.first;
    }
    std::unique_ptr<Vantle::IAnalyticParameter> screen = Make("GameVar", "k", "CURRENT_SCREEN");
    EXPECT_TRUE(screen->IsValid());
    m_state.m_stateMachine = nullptr;
    EXPECT_FALSE(screen->IsValid());
    // A merge takes the other's variable only under the same key.
    std::unique_ptr<Vantle::IAnalyticParameter> games = Make("GameVar", "k", "TOTAL_GAMES_PLAYED");
    std::unique_ptr<Vantle::IAnalyticParameter> other = Make("GameVar", "other", "WEAPON_ROTATION");
    // The other parameter is valid, but its key differs, so nothing is taken over and the screen
    // parameter stays invalid without a state machine.
    screen->Merge(other.get());
    EXPECT_FALSE(screen->IsValid());
    screen->Merge(games.get());
    EXPECT_TRUE(screen->IsValid());
    std::unique_ptr<Vantle::IAnalyticParameter> copy(screen->Copy());
    // 12 is the number of games played, which shows that the merge replaced the variable and that
    // the copy carries the merged one.
    EXPECT_EQ("12", std::string(copy->GetValue(Vantle::Event("any"))._GetPtr()));
}

TEST_F(GameAnalyticsTest, WeaponArrayDeviceStateAndDamageStats)
{
    // The manager must be running before the property tree is created. The inner block ends the
    // life of the tree and the loadout before Destroy is called.
    GamePropertyManager::Init(false, "base");
    {
        char const tree[] = R"(<GadgetProperties id="GadgetProperties"><container id="Weapons">
            <WeaponItemProperties id="RedBlaster"><SegmentColour id="colour" value="red"/><string id="analyticTag" value="rb"/></WeaponItemProperties>
            </container></GadgetProperties>)";
        _GamePropertyPtr<GadgetProperties> properties(new GadgetProperties());
        TiXmlDocument document;
        document.Parse(tree);
        properties->Parse(document.RootElement());
        properties->SetupDefaults();
        GadgetControl loadout;
        loadout.InitWithTree(properties);
        m_state.m_loadout = &loadout;
        std::unique_ptr<Vantle::IAnalyticParameter> weapons = Make("WeaponArray", "k", nullptr);
        EXPECT_FALSE(weapons->IsValid()) << "no robot and no saved segments";
        // Each weapon segment adds its tag followed by its second number plus one, in segment
        // order: red with 0 gives rb1 and red with 2 gives rb3. The head and the powerup add
        // nothing.
        m_state.m_segments = {{SegmentColour::red, 0}, {SegmentColour::head, 0}, {SegmentColour::powerupNuke, 0},
                              {SegmentColour::red, 2}};
        EXPECT_TRUE(weapons->IsValid());
        EXPECT_EQ("rb1rb3", Value("WeaponArray", nullptr));
        EXPECT_EQ("null", Value("DamageStats", nullptr));
        // The loadout is a local of this block, so the state must stop pointing at it before the
        // block ends.
        m_state.m_loadout = nullptr;
    }
    GamePropertyManager::Destroy();
    EXPECT_EQ("headphones_off", Value("DeviceState", "HEADPHONE_STATE"));
    EXPECT_EQ("sound_off", Value("DeviceState", "DEVICE_SOUND_STATE"));
    EXPECT_EQ("", Value("DeviceState", "headphone_state"));
}

class GameAnalyticsServiceTest : public ServicesTestSupport::ServicesTest
{
protected:
    // The order matters: the configuration files are written before the manager starts, and the
    // provider is registered before InitialiseProviders runs. The file system id directs the
    // recorder's output to the save folder that the test reads.
    void SetUp() override
    {
        ServicesTest::SetUp();
        WriteConfig("ServiceManager.xml", "<serviceManager/>");
        WriteConfig("Provider_LocalAnalytics.xml", "<provider><IAnalyticsV2Service/></provider>");
        InitialiseManager();
        Manager()->SetFileSystemId(ServicesTestSupport::SystemId("save"));
        Vantle::ServiceProviders::RegisterProvider_LocalAnalytics();
        Manager()->InitialiseProviders();
    }
};

TEST_F(GameAnalyticsServiceTest, EventsReachTheLocalRecorderWithoutSecretsOrReceipts)
{
    Inventory inventory;
    StoreTestSupport::RecordingHost host(inventory);
    Json::Value method(Json::objectValue);
    method["currency"] = "Prisms";
    method["amount"] = 3;
    Json::Value item(Json::objectValue);
    item["referenceId"] = "Gadget";
    item["itemPricing"][0]["methods"].append(method);
    inventory.m_items[Vantle::AsciiString("Gadget")].reset(new InventoryItem(item));
    // Exactly the price of the item, so the purchase goes through. That purchase is what produces
    // the two prism events looked for below.
    inventory.AddPremium(3);
    ASSERT_TRUE(inventory.Purchase(inventory.GetItem(Vantle::AsciiString("Gadget")), {}, false));
    GameAnalytics::EventRecord("storePurchase")
        .Set("PRODUCT", "gems.small")
        .Set("receipt", "MIIT-receipt-bytes")
        .Set("TransactionId", "txn-42")
        .Set("authToken", "tok-secret")
        .Send();
    GameAnalytics::TriggerEvent(Vantle::AsciiString("pause"));
    // Gives the services one frame to write out what is still queued before the file is read.
    Manager()->Update(1.0f / 60.0f);
    std::string const text = VantleTestSupport::ReadFile(m_save / Vantle::LocalAnalyticsService::kFileName);
    // Names wrapped in quotes match only as whole JSON strings, so a longer name that merely
    // contains one does not count.
    for (char const* present : {"\"firstPrismSpend\"", "\"prismSpend\"", "\"PRISM_SPENT\"", "\"storePurchase\"",
                                "gems.small", "\"pause\""})
    {
        EXPECT_NE(std::string::npos, text.find(present)) << present << "\n" << text;
    }
    // For the receipt and the transaction the key must be missing along with the value; for the
    // token only the value is checked.
    for (char const* absent : {"MIIT-receipt-bytes", "txn-42", "tok-secret", "receipt", "TransactionId"})
    {
        EXPECT_EQ(std::string::npos, text.find(absent)) << absent << "\n" << text;
    }
}

} // namespace GameAnalyticsTestLocal
} // namespace
