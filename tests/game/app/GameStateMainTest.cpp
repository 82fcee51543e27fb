/*
 * Drives a started game on its main menu and checks what the menu, the top bar, the mini map, the
 * analytics variables and the notices then show. The tests change progress, wallet, sound switches
 * or services directly on the game, run frames where the effect needs them, and read widgets back
 * by path. Widgets come from separate screens: Main searches the menu's own screen, TopBar the
 * loaded top bar. Campaign progress set in memory has to be saved before ReloadCurrentUserData,
 * which reads the save again. Where an animation is the evidence, Plays asks the widget whether it
 * is running.
 */
#include "game/states/GameStateMain.h"
#include "game/base/DebugProperties.h"
#include "game/states/GameStatePlaying.h"
#include "game/states/GadgetPicker.h"
#include "core/runtime/Event.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "services/analytics/AnalyticParameterFactory.h"
#include "services/analytics/IAnalyticParameter.h"
#include <tinyxml.h>

#include "game/app/GameStartSupport.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/IEntityBuilder.h"
#include "game/states/RewardTraveller.h"
#include "game/world/ContinentProperties.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/texture/ComponentTexture.h"
#include "core/base/MissingNames.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/Inventory.h"
#include "game/ui/ComponentHazelandModel.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/world/GameScene_Hazeland.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IDashboardLaunchContext.h"
#include "services/interfaces/INews.h"
#include "services/interfaces/INewsService.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/components/NamedProperty.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/visual/ComponentVisual.h"
#include "game/store/GadgetItemProperties.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetProperties.h"
#include "game/store/InventoryItem.h"
#include "game/store/WeaponItemProperties.h"
#include "game/world/PlayerSaveData.h"
#include "support/TemporaryFolder.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GameStateMainTestLocal
{

/// The game started on the built bundle up to its main menu.
class GameStateMainTest : public GameStartSupport::StartedGameTest
{
protected:
    // The base SetUp has to run first, since the current game state exists only once the game is
    // started. A failed assertion here keeps the test body from running, so the tests use m_menu
    // without checking it again.
    void SetUp() override
    {
        StartedGameTest::SetUp();
        m_menu = dynamic_cast<GameStateMain*>(m_game.GetCurrentGameState());
        ASSERT_NE(nullptr, m_menu);
    }

    // Looks the path up from the root of the loaded "topBar" screen, which is not part of the
    // menu's screen: a top bar path given to Main would be searched for in the wrong tree.
    Vantle::Component* TopBar(char const* path)
    {
        Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
        return ui->FindComponent(ui->GetLoadedScreen(Vantle::AsciiString("topBar")), Vantle::AsciiString(path));
    }

    // Searches from the menu's current screen on each call, so a lookup made after a reload starts
    // from the screen the menu holds then.
    Vantle::Component* Main(char const* path)
    {
        return Vantle::UserInterfaceManager::GetInstance()->FindComponent(m_menu->GetScreen(), Vantle::AsciiString(path));
    }

    // A null component counts as not playing. An expectation of false therefore also holds when
    // the widget is missing, so such a check needs a companion that proves the widget exists.
    bool Plays(Vantle::Component* component, char const* animation)
    {
        return component != nullptr && component->IsAnimationPlaying(Vantle::AsciiString(animation), false);
    }

    // Gives null when the account provider is not registered, so callers assert on the result
    // before they use it.
    Vantle::QuillmarkPlusDashboardService* AccountDashboard()
    {
        Vantle::Provider_QuillmarkPlus* account = Vantle::ServiceManager::GetInstance()->GetProvider<Vantle::Provider_QuillmarkPlus>();
        return account != nullptr ? account->GetDashboardService() : nullptr;
    }

    // Not owned: it points at the state object inside m_game. The tests go on using it after
    // reloads and resets, which enter the same object again.
    GameStateMain* m_menu = nullptr;
};

TEST_F(GameStateMainTest, TheMenuEntersWithItsScreenTheTopBarAndTheBalances)
{
    ASSERT_NE(nullptr, m_menu->GetScreen());
    // The account dashboard a first start opens over the menu holds it until the player closes it.
    Vantle::QuillmarkPlusDashboardService* dashboard = AccountDashboard();
    // Asserted before the dashboard is asked whether it shows, because the lookup gives null
    // without the account provider.
    ASSERT_NE(nullptr, dashboard);
    // Both starts are accepted. If the dashboard is up, the menu's screen must be disabled and is
    // released by dismissing it; if not, the screen must be enabled already. The checks below hold
    // in either case.
    if (dashboard->IsShowing())
    {
        EXPECT_FALSE(m_menu->GetScreen()->IsEnabled());
        dashboard->Dismiss();
    }
    EXPECT_TRUE(m_menu->GetScreen()->IsEnabled());
    Vantle::Component* cash = TopBar("@currency");
    ASSERT_NE(nullptr, cash);
    EXPECT_TRUE(cash->IsEnabled());
    // The counter must already stand at the wallet's amount on entry, with no frames run to let it
    // count up.
    EXPECT_EQ(m_game.GetInventory()->GetCurrentMoney(), static_cast<ComponentTextAnimated*>(cash)->GetCurrentValue());
    EXPECT_TRUE(m_menu->IsDrawingParticles());
    EXPECT_TRUE(m_menu->IsSyncPointSent());
}

// The mini map names the capital and the city under threat; the steps whose cities are not drawn
// yet, or were won, keep their numbers.
TEST_F(GameStateMainTest, TheMiniMapNamesTheCapitalAndTheCityUnderThreat)
{
    WorldManager* world = m_game.GetWorldManager();
    ASSERT_NE(nullptr, world->GetCurrentCity());
    world->GetProgress().m_threatLevel = 1;
    // The current city depends on the threat level, so it is selected again after the level
    // changes. Otherwise the name compared below would belong to the city chosen for the old
    // level.
    world->SelectNextCity();
    // Continent 0 at threat level 1 without a destruction: steps count from zero and labels from
    // one, so the city under threat is at label 2 and label 1 is a city already won.
    m_menu->SetUpMiniMap(0, 1, false);
    Run(2);
    // Returns a fixed text when the label is missing, so that the comparison fails with a readable
    // value instead of following a null pointer.
    auto label = [this](int number) {
        Vantle::ComponentText* text =
            dynamic_cast<Vantle::ComponentText*>(Main(("sidePanel.miniMap.cityLabel" + std::to_string(number)).c_str()));
        return text != nullptr ? text->GetDisplayedString() : std::string("no label");
    };
    EXPECT_EQ("CITY 1", label(1));
    Vantle::ComponentText* marked = dynamic_cast<Vantle::ComponentText*>(Main("sidePanel.miniMap.cityLabel2"));
    ASSERT_NE(nullptr, marked);
    // The "text" property holds the city's name as the world data gives it, while
    // GetDisplayedString gives what is drawn. The property proves which city was chosen; the
    // displayed text, checked next, proves the placeholder is gone.
    EXPECT_EQ(world->GetCurrentCity()->GetName(), Vantle::GetNamedProperty<Vantle::AsciiString>(marked, "text"));
    EXPECT_NE("CITY 2", label(2));
    EXPECT_EQ("CITY 3", label(3));
    // The first continent's capital falls at threat level 3: the fourth step.
    EXPECT_EQ("Frostgate", label(4));
}

// Every city name of the world, capitals and mission cities, fits its label on one line, and
// every label lies within the mini map, which cuts off what lies beyond it.
TEST_F(GameStateMainTest, EveryCityNameFitsItsMiniMapLabel)
{
    Vantle::Component* miniMap = Main("sidePanel.miniMap");
    ASSERT_NE(nullptr, miniMap);
    float const mapWidth = Vantle::GetNamedProperty<float>(miniMap, "width");
    // A label's left edge and its right edge, left plus width, must both lie in the range from 0
    // to the map's width. With a map 300 wide, for example, a label 100 wide may start at 200 at
    // the latest.
    for (int number = 1; number <= 4; ++number)
    {
        Vantle::Component* each = Main(("sidePanel.miniMap.cityLabel" + std::to_string(number)).c_str());
        ASSERT_NE(nullptr, each);
        float const left = Vantle::GetNamedProperty<_Vector3<float>>(each, "position").x;
        EXPECT_GE(left, 0.0f) << number;
        EXPECT_LE(left + Vantle::GetNamedProperty<float>(each, "width"), mapWidth) << number;
    }
    WorldProperties* properties = m_game.GetWorldManager()->GetWorldProperties();
    ASSERT_NE(nullptr, properties);
    Vantle::ComponentText* label = dynamic_cast<Vantle::ComponentText*>(Main("sidePanel.miniMap.cityLabel2"));
    ASSERT_NE(nullptr, label);
    // The box is read once from label 2, which then serves as the measuring label for all the
    // names; the other labels are checked only for their place in the map.
    float const width = Vantle::GetNamedProperty<float>(label, "width");
    float const height = Vantle::GetNamedProperty<float>(label, "height");
    // A text too wide for its box is shrunk to fit it: laid out unshrunk, a name shows whether it
    // fits at the label's own size.
    Vantle::SetNamedProperty<bool>(label, "confineToWidth", false);
    // Capitals and mission cities are kept apart in the continent data, so both are gathered here.
    // A continent added to the world properties is covered without a change to this test.
    std::vector<Vantle::AsciiString> names;
    for (int index = 0; index < properties->GetNumContinents(); ++index)
    {
        ContinentProperties* continent = properties->GetContinent(index);
        names.push_back(continent->m_capital->m_name);
        for (int city = 0; city < continent->GetNumNonCapitals(); ++city)
        {
            names.push_back(continent->GetNonCapital(city)->m_name);
        }
    }
    for (Vantle::AsciiString const& name : names)
    {
        label->SetDataNameValue(name);
        // The text is laid out again by hand, since no frame runs inside this loop and the bounds
        // read below must belong to the name just set.
        label->UpdateText();
        Vantle::VantleRectangleT<float> drawn;
        ASSERT_TRUE(label->GetDrawnTextLocalBounds(drawn)) << name._GetPtr();
        // The name is a key into the game's texts. If the label displays the key itself, no text
        // was found for it, and the size measured below would say nothing about the real name.
        EXPECT_NE(std::string(name._GetPtr()), label->GetDisplayedString());
        EXPECT_LE(drawn.right - drawn.left, width) << label->GetDisplayedString();
        EXPECT_LE(drawn.bottom - drawn.top, height) << label->GetDisplayedString();
    }
}

TEST_F(GameStateMainTest, OnlyAForcedAccountDashboardPutsTheMenuOutOfUseAndItsClosingGivesItBack)
{
    Vantle::QuillmarkPlusDashboardService* dashboard = AccountDashboard();
    ASSERT_NE(nullptr, dashboard);
    // A first start may have opened the dashboard already. Closing it gives both cases below the
    // same beginning: an enabled menu.
    dashboard->Dismiss();
    ASSERT_TRUE(m_menu->GetScreen()->IsEnabled());
    // Forced: the first start's opening and the account gate's; not forced: the player's own, from
    // the account button.
    for (const bool forced : {true, false})
    {
        Vantle::IDashboardLaunchContext* context = dashboard->CreateLaunchContext(nullptr);
        if (forced)
        {
            // The key is set only for the forced case; the other case leaves it out altogether, so
            // the test also covers a launch context without the key.
            context->SetValue(Vantle::QuillmarkPlusDashboardService::kIsForcedKey, true);
        }
        ASSERT_TRUE(dashboard->Launch(context));
        Run(2);
        // Forced true expects a disabled screen, forced false an enabled one. The second round
        // would fail if a forced launch left its mark on the next, unforced one.
        EXPECT_EQ(!forced, m_menu->GetScreen()->IsEnabled()) << "forced " << forced;
        dashboard->Dismiss();
        Run(2);
        EXPECT_TRUE(m_menu->GetScreen()->IsEnabled()) << "forced " << forced;
    }
}

TEST_F(GameStateMainTest, TheFirstEverOpeningPlaysUntilTheHintIsMarkedAndAgainAfterAPrestige)
{
    // The state after the very first entry. The four openings that follow alternate: the greeting
    // is shown once, marked by the reload, made due again by the prestige level, and marked once
    // more.
    EXPECT_STREQ("triggerMenuStartFirstEver", m_menu->GetLastOpening()._GetPtr());
    // A reload of the user's data enters with reason 5, which marks the greeting seen.
    m_game.ReloadCurrentUserData();
    EXPECT_STREQ("triggerMenuStart", m_menu->GetLastOpening()._GetPtr());
    // The reload reads the save again, so the prestige is saved first.
    m_game.GetWorldManager()->GetProgress().m_prestigeLevel = 1;
    // Without this save the reload would bring back prestige level 0 from the file and the
    // ordinary opening would play, so the expectation below would fail.
    ASSERT_TRUE(m_game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
    m_game.ReloadCurrentUserData();
    EXPECT_STREQ("triggerMenuStartFirstEver", m_menu->GetLastOpening()._GetPtr());
    m_game.ReloadCurrentUserData();
    EXPECT_STREQ("triggerMenuStart", m_menu->GetLastOpening()._GetPtr());
}

TEST_F(GameStateMainTest, AResetWhileTheMenuIsCurrentEntersItAgainAtTheNextUpdate)
{
    // Moves the menu past its first-ever opening, so that the opening's return after the reset can
    // only come from the reset and not from the start of the game.
    m_game.ReloadCurrentUserData();
    ASSERT_STREQ("triggerMenuStart", m_menu->GetLastOpening()._GetPtr());
    EntitySpawnInfo info;
    IEntity* sprite = m_game.GetEntityManager()->Create(Vantle::AsciiString("AnimatedSprite"), &info);
    ASSERT_NE(nullptr, sprite);
    // The builder's count is the baseline: one live sprite now, none once the reset has cleared
    // the entities.
    ASSERT_EQ(1, m_game.GetEntityManager()->GetBuilder(Vantle::AsciiString("AnimatedSprite"))->GetCount());

    // An effect and a game sound going, and a score counted.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const effect = m_game.CreateEmitter(Vantle::AsciiString("heal"), 8);
    // The emitter is held by a smart pointer because its state is read again after the reset has
    // stopped it.
    ASSERT_TRUE(effect.Get());
    ASSERT_EQ(Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING, effect->GetState());
    SoundCueInstance* sound = SoundProperties::GetGameSoundProperties()->PlayCue(Vantle::AsciiString("segmentInsertion"));
    ASSERT_TRUE(sound != nullptr && sound->IsPlaying());
    m_game.GetScoring().AddToScore(500);

    // As a prestige does: the menu's first-ever opening plays again once the reset is done.
    m_game.GetWorldManager()->GetProgress().m_prestigeLevel = 1;
    // Asked for twice in a row on purpose: the request only sets the reset pending, and a single
    // update below must be enough to clear it.
    m_game.ResetToMainMenu();
    m_game.ResetToMainMenu();
    EXPECT_TRUE(m_game.IsResetToMainMenuPending());
    EXPECT_STREQ("triggerMenuStart", m_menu->GetLastOpening()._GetPtr());
    // The old score and the old opening must both still be there, which proves that the request
    // itself neither tears anything down nor enters the menu.
    EXPECT_EQ(500u, m_game.GetScoring().m_score) << "nothing happens before the next update";
    // One update carries out the whole reset: entities are removed, the effect and the sound end,
    // the score returns to zero and the menu is entered again.
    Run(1);
    EXPECT_FALSE(m_game.IsResetToMainMenuPending());
    EXPECT_TRUE(IsIn("main"));
    EXPECT_STREQ("triggerMenuStartFirstEver", m_menu->GetLastOpening()._GetPtr());
    EXPECT_EQ(0, m_game.GetEntityManager()->GetBuilder(Vantle::AsciiString("AnimatedSprite"))->GetCount());
    EXPECT_EQ(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED, effect->GetState());
    EXPECT_TRUE(sound->IsCompleted()) << "every sound but the music stops";
    EXPECT_EQ(0u, m_game.GetScoring().m_score);
}

TEST_F(GameStateMainTest, TheAnalyticsProgressVariablesReportTheCampaign)
{
    WorldManager::ProgressInfo& progress = m_game.GetWorldManager()->GetProgress();
    progress.m_prestigeLevel = 1;
    progress.m_capitalProgression = 2;
    progress.m_threatLevel = 3;
    progress.m_restartCount = 4;
    struct Case
    {
        char const* variable;
        char const* expected;
    };
    // PROGRESS_KEY packs prestige, capital and threat level into one byte each: 1 * 65536 + 2 *
    // 256 + 3 = 66051. The numbered names for continent and city count from one, so capital 2
    // gives Continent_3 and threat 3 gives City_4, while the restart count is passed on as it is.
    Case const cases[] = {
        {"PROGRESS_KEY", "66051"},          {"CITY_VALUE", "75"},
        {"PRESTIGE_NUMBER", "Prestige_1"},  {"PRESTIGE_NUMBER_CAPPED", "Prestige_1"},
        {"NEXT_PRESTIGE_NUMBER", "Prestige_2"}, {"CONTINENT_NUMBER", "Continent_3"},
        {"CITY_NUMBER", "City_4"},          {"CONTINENT_RESTARTS", "4"},
    };
    for (Case const& c : cases)
    {
        // Each variable goes the way a configured parameter does: an XML element names the type,
        // the key and the variable, the factory creates the parameter by type, and Init reads the
        // element before a value is asked for.
        TiXmlElement element("param");
        element.SetAttribute("type", "GameVar");
        element.SetAttribute("key", "k");
        element.SetAttribute("value", c.variable);
        std::unique_ptr<Vantle::IAnalyticParameter> parameter(
            Vantle::AnalyticParameterFactory::GetInstance()->Create(Vantle::AsciiString("GameVar")));
        ASSERT_TRUE(parameter);
        parameter->Init(&element);
        EXPECT_STREQ(c.expected, parameter->GetValue(Vantle::Event("any"))._GetPtr()) << c.variable;
    }
}

TEST_F(GameStateMainTest, TheAnalyticsReportTheSwitchesTheScreenAndTheLoansTheGameHandsThem)
{
    // Builds a fresh parameter for each query, as the previous test does. If the factory creates
    // nothing, a marker string comes back, which matches none of the expected values and so fails
    // with a clear message.
    auto const value = [](char const* variable) {
        TiXmlElement element("param");
        element.SetAttribute("type", "GameVar");
        element.SetAttribute("key", "k");
        element.SetAttribute("value", variable);
        std::unique_ptr<Vantle::IAnalyticParameter> parameter(
            Vantle::AnalyticParameterFactory::GetInstance()->Create(Vantle::AsciiString("GameVar")));
        if (!parameter)
        {
            return std::string("<no parameter>");
        }
        parameter->Init(&element);
        return std::string(parameter->GetValue(Vantle::Event("any"))._GetPtr());
    };
    // Music and voice are turned off while the effects switch is left alone. The mixed result
    // false, true, false shows that each variable reads its own switch.
    m_game.SetMusicEnabled(nullptr, false, false);
    m_game.SetVOEnabled(nullptr, false, false);
    struct Case
    {
        char const* variable;
        std::string expected;
    };
    // The expected loan string and balance are taken from the game when this table is built, so
    // nothing between here and the loop may change the loans or the wallet.
    Case const cases[] = {
        {"MUSIC_STATUS", "false"},
        {"SFX_STATUS", "true"},
        {"VO_STATUS", "false"},
        {"CURRENT_SCREEN", "main"},
        {"WEAPON_ROTATION", m_game.GetLoanWeaponIdString()._GetPtr()},
        {"CASH_BALANCE", std::to_string(static_cast<unsigned int>(m_game.GetInventory()->GetCurrentMoney()))},
    };
    // Index 4 is WEAPON_ROTATION, so the row order matters here. An empty loan string would equal
    // an empty answer from the analytics, and the comparison would then prove nothing.
    ASSERT_FALSE(cases[4].expected.empty()) << "the day lends weapons";
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.expected, value(c.variable)) << c.variable;
    }
    // Switching back shows that the value is taken from the game at the time of the query rather
    // than remembered from an earlier one.
    m_game.SetMusicEnabled(nullptr, true, false);
    EXPECT_EQ("true", value("MUSIC_STATUS"));
}

TEST_F(GameStateMainTest, TheSoundTogglesShowTheSwitchesOnEntry)
{
    m_game.SetMusicEnabled(nullptr, false, true);
    // The reload enters the menu again, and it is on entry that the lamps take their position. The
    // effects switch was not touched, so its lamp must show on.
    m_game.ReloadCurrentUserData();
    EXPECT_TRUE(Plays(TopBar("@musicToggle.lamp"), "switchOff"));
    EXPECT_TRUE(Plays(TopBar("@sfxToggle.lamp"), "switchOn"));
}

// The top bar's counters follow the wallet: money or prisms earned flash the counter green and it
// counts up from what it showed, spent ones flash it red and it counts down; a purchase the
// wallet cannot pay flashes the currency that is short, and only that one.
TEST_F(GameStateMainTest, TheTopBarCountersCountTowardsTheWalletAndFlashWhatIsShort)
{
    struct Case
    {
        char const* counter;
        bool premium;
        long long change;
        char const* flash;
    } const cases[] = {
        {"@currency", false, 500, "awardedMoney"},
        {"@currency", false, -200, "payMoney"},
        {"@tokenAmount", true, 30, "awardedPremium"},
        {"@tokenAmount", true, -10, "payPremium"},
    };
    Inventory* wallet = m_game.GetInventory();
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.flash);
        auto* counter = dynamic_cast<ComponentTextAnimated*>(TopBar(c.counter));
        ASSERT_NE(nullptr, counter);
        // Lets the counting of the previous case finish, since the counter must equal the wallet
        // before the new change is measured.
        GameStartSupport::RunEngineFrames(m_game, 120);
        unsigned long long const before = c.premium ? wallet->GetCurrentPremium() : wallet->GetCurrentMoney();
        ASSERT_EQ(before, counter->GetCurrentValue());
        // A flash left over from an earlier case would satisfy the check below, so all animations
        // are stopped first.
        counter->StopAllAnimations(true);
        // Changed behind the counter's back, then shown.
        if (c.premium)
        {
            // A negative change becomes a huge unsigned number: -10 turns into 2^64 - 10, and
            // adding that wraps round to 10 less. The assertion below confirms that the wallet
            // moved by exactly the signed amount. AddMoney takes its change in the same way.
            wallet->AddPremium(static_cast<unsigned long long>(c.change));
        }
        else
        {
            wallet->AddMoney(static_cast<unsigned long long>(c.change));
        }
        unsigned long long const after = c.premium ? wallet->GetCurrentPremium() : wallet->GetCurrentMoney();
        ASSERT_EQ(static_cast<long long>(before) + c.change, static_cast<long long>(after));
        m_game.UpdateCurrencyDisplay(0, true, true);
        GameStartSupport::RunEngineFrames(m_game, 1);
        EXPECT_TRUE(Plays(counter, c.flash));
        unsigned long long const shown = counter->GetCurrentValue();
        // After one frame the counter must still be on its way: below the target when money was
        // earned, above it when money was spent. A counter that jumped straight to the new amount
        // would fail here.
        EXPECT_TRUE(c.change > 0 ? shown < after : shown > after) << shown << " counts from " << before;
        GameStartSupport::RunEngineFrames(m_game, 120);
        EXPECT_EQ(after, counter->GetCurrentValue());
    }

    GameStartSupport::RunEngineFrames(m_game, 60);
    m_game.TopBarGank(true, false);
    EXPECT_TRUE(Plays(TopBar("@currency"), "notEnough"));
    EXPECT_FALSE(Plays(TopBar("@premiumCurrency"), "notEnough"));
    // The first flash has to end before the second request. The money counter is expected not to
    // flash there, and would still be seen flashing otherwise.
    GameStartSupport::RunEngineFrames(m_game, 60);
    m_game.TopBarGank(false, true);
    EXPECT_FALSE(Plays(TopBar("@currency"), "notEnough"));
    EXPECT_TRUE(Plays(TopBar("@premiumCurrency"), "notEnough"));
}

// A top bar that lacks a part the game asks for says so, naming the part: the counter, the flash
// or the traveller would otherwise silently stay still.
TEST_F(GameStateMainTest, ATopBarPartTheGameAsksForAndCannotFindIsReported)
{
    enum Ask
    {
        ASK_COUNTERS,
        ASK_SHORT,
        ASK_TRAVELLERS,
    };
    struct Case
    {
        char const* part;
        Ask ask;
    } const cases[] = {
        {"@currency", ASK_COUNTERS},
        {"@tokenAmount", ASK_COUNTERS},
        {"@premiumCurrency", ASK_SHORT},
        {"@cashShortText", ASK_SHORT},
        {"@prismTraveller0", ASK_TRAVELLERS},
    };
    // Each case hides one part by renaming it, makes the game ask for it, and expects exactly one
    // report with that part's path. A second report would mean that another part is missing too,
    // or that one is reported twice.
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.part);
        Vantle::Component* part = TopBar(c.part);
        ASSERT_NE(nullptr, part);
        // The old id is copied before SetId replaces it, because it is needed to put the part
        // back.
        Vantle::AsciiString const id(part->GetIdString().GetValue());
        part->SetId(Vantle::AsciiString("renamedAway"));
        // Cleared after the test's own lookup and just before the request, so that only names
        // missed by the request are counted.
        Vantle::MissingNames::Clear();
        switch (c.ask)
        {
        case ASK_COUNTERS:
            m_game.GetInventory()->AddMoney(40);
            m_game.GetInventory()->AddPremium(4);
            m_game.UpdateCurrencyDisplay(0, true, true);
            break;
        case ASK_SHORT:
            m_game.TopBarGank(true, true);
            break;
        case ASK_TRAVELLERS:
            m_game.SendPremiumTravellers(50);
            // The record is read only after these two frames, so that a lookup made while the
            // travellers start is also caught.
            GameStartSupport::RunEngineFrames(m_game, 2);
            break;
        }
        std::vector<Vantle::MissingNames::Record> const missed = Vantle::MissingNames::Reported();
        // The id is restored before the assertions, since a failed one leaves the test at once and
        // the part would keep the wrong name.
        part->SetId(id);
        ASSERT_EQ(1u, missed.size());
        EXPECT_EQ(Vantle::MissingNames::kWidget, missed[0].m_kind);
        EXPECT_EQ(c.part, missed[0].m_name);
        GameStartSupport::RunEngineFrames(m_game, 120);
    }
}

TEST_F(GameStateMainTest, MiniMapCitiesShowTheThreatLevel)
{
    struct Case
    {
        int threat;
        bool destroy;
        // Markers before the threat level are completed, the one at it is current, and later ones
        // are locked. The destroy flag changes only the marker just before the current one: at
        // threat 2, index 1 plays "destroy" instead of "completed".
        char const* markers[4];
    } const cases[] = {
        {0, false, {"current", "locked", "locked", "locked"}},
        {2, false, {"completed", "completed", "current", "locked"}},
        {2, true, {"completed", "destroy", "current", "locked"}},
    };
    for (Case const& c : cases)
    {
        m_menu->SetUpMiniMap(0, c.threat, c.destroy);
        for (int i = 0; i < 4; ++i)
        {
            // Marker ids start at one while the table starts at zero, so index 0 is looked up as
            // "@miniMap.@1".
            std::string const path = "@miniMap.@" + std::to_string(i + 1);
            EXPECT_TRUE(Plays(Main(path.c_str()), c.markers[i])) << c.threat << " " << c.destroy << " marker " << i + 1;
        }
    }
}

// The debug switch that jumps the campaign to another capital shows the jump on the menu at once.
TEST_F(GameStateMainTest, ADebugJumpToACapitalShowsOnTheMenusMiniMap)
{
    auto* base = dynamic_cast<ComponentHazelandModel*>(Main("@miniMap.@base"));
    ASSERT_NE(nullptr, base);
    DebugProperties* debug = m_game.GetDebugProperties();
    ASSERT_NE(nullptr, debug);
    debug->m_jumpToCapital = 2;
    // The change handler is called by hand, because writing the field alone does not announce the
    // new value. No frame is run afterwards, so the mini map must be updated within this call.
    debug->JumpToCapitalChanged(nullptr);
    EXPECT_EQ(2, m_game.GetWorldManager()->GetProgress().m_capitalProgression);
    EXPECT_STREQ("UI/mapBase2.binmodel", Vantle::GetNamedProperty<Vantle::AsciiString>(base, "modelName")._GetPtr());
}

TEST_F(GameStateMainTest, TheMiniMapShowsTheContinentAndItsCitiesInTheGlobeScene)
{
    auto* base = dynamic_cast<ComponentHazelandModel*>(Main("@miniMap.@base"));
    auto* cities = dynamic_cast<ComponentHazelandModel*>(Main("@miniMap.@cities"));
    ASSERT_NE(nullptr, base);
    ASSERT_NE(nullptr, cities);
    // Continent 2 is not where a new campaign stands, so the model names checked below can only
    // come from this call.
    m_menu->SetUpMiniMap(2, 1, false);
    EXPECT_STREQ("UI/mapBase2.binmodel", Vantle::GetNamedProperty<Vantle::AsciiString>(base, "modelName")._GetPtr());
    EXPECT_STREQ("UI/mapCities2.skinmodel", Vantle::GetNamedProperty<Vantle::AsciiString>(cities, "modelName")._GetPtr());
    EXPECT_STREQ("UI/mapCities1.animdata",
                 Vantle::GetNamedProperty<Vantle::AsciiString>(cities, "animationName")._GetPtr());
    // Both models are in the menu's globe scene, with the globe's own.
    Vantle::GameScene_Hazeland* scene = m_menu->Get3DWorld();
    ASSERT_TRUE(base->GetBinModel());
    ASSERT_TRUE(cities->GetSkinModel());
    EXPECT_EQ(scene, base->GetScene());
    EXPECT_EQ(scene, cities->GetScene());
    auto const& statics = scene->GetBinModels();
    auto const& skinned = scene->GetSkinModels();
    // A model could name the scene without being in its lists, so membership is checked as well:
    // the continent is a static model, the cities a skinned one.
    EXPECT_NE(statics.end(), std::find(statics.begin(), statics.end(), base->GetBinModel()));
    EXPECT_NE(skinned.end(), std::find(skinned.begin(), skinned.end(), cities->GetSkinModel()));
    EXPECT_STREQ("UI/mapBase2.binmodel", base->GetBinModel()->m_modelFile->GetName()._GetPtr());
}

TEST_F(GameStateMainTest, TheFirstOpenedGadgetSlotWithoutAGadgetIsOffered)
{
    m_game.GetWorldManager()->GetProgress().m_capitalProgression = 3;
    GadgetControl* loadout = m_game.GetGadgetControl();
    for (int slot = 0; slot < 3; ++slot)
        loadout->SetGadgetEquipped(static_cast<unsigned int>(slot), _GamePropertyPtr<GadgetItemProperties>());
    // With all three slots open and empty, the lowest one is offered. Once slots 0 and 1 are
    // filled the answer moves to 2, and with all of them filled it is -1.
    EXPECT_EQ(0, m_menu->FindLeftoverGadgetSlot());
    for (int slot = 0; slot < 3; ++slot)
    {
        _GamePropertyPtr<GadgetItemProperties> gadget = loadout->GetGadgetItemProp(static_cast<GadgetSlotType>(slot), 0);
        ASSERT_TRUE(gadget) << slot;
        // The first gadget of each slot is marked as owned before it is equipped. A gadget without
        // an inventory entry is passed over here, and the assertions on SetGadgetEquipped below
        // would show it if that mattered.
        if (InventoryItem* item = m_game.GetInventory()->GetItem(gadget->GetID()))
            item->m_numberOwned = 1;
    }
    ASSERT_TRUE(loadout->SetGadgetEquipped(0u, loadout->GetGadgetItemProp(0, 0)));
    ASSERT_TRUE(loadout->SetGadgetEquipped(1u, loadout->GetGadgetItemProp(1, 0)));
    EXPECT_EQ(2, m_menu->FindLeftoverGadgetSlot());
    ASSERT_TRUE(loadout->SetGadgetEquipped(2u, loadout->GetGadgetItemProp(2, 0)));
    EXPECT_EQ(-1, m_menu->FindLeftoverGadgetSlot());
    m_game.GetWorldManager()->GetProgress().m_capitalProgression = 0;
    EXPECT_EQ(-1, m_menu->FindLeftoverGadgetSlot()) << "no capital taken, no slot opened";
}

TEST_F(GameStateMainTest, TheGlobesShowGadgetsStepOffersTheSlotOfTheLastCapitalTaken)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    struct Case
    {
        int capitals;
        bool shown;
        int slot;
    };
    // The slot offered is the number of capitals taken minus one: 1 capital gives slot 0 and 3
    // capitals give slot 2. With no capital taken, the step must show nothing.
    Case const cases[] = {{0, false, 0}, {1, true, 0}, {3, true, 2}};
    for (Case const& c : cases)
    {
        if (picker->GetScreen() != nullptr)
        {
            // The picker is hidden before each case, or one still up from the case before would
            // pass for a new offer. Its screen may not exist yet in the first round, hence the
            // null check.
            picker->GetScreen()->SetIsEnabled(false);
        }
        m_game.GetWorldManager()->GetProgress().m_capitalProgression = c.capitals;
        m_menu->WorldMapSequence(Vantle::AsciiString("showGadgets"));
        EXPECT_EQ(c.shown, picker->GetScreen() != nullptr && picker->GetScreen()->IsEnabled()) << c.capitals;
        if (c.shown)
        {
            EXPECT_EQ(c.slot, static_cast<int>(picker->GetSlot())) << c.capitals;
            EXPECT_EQ(nullptr, picker->GetRespecItem());
        }
    }
}

namespace
{
// Reads a vector property from the component's property map. A missing property or one of another
// type gives a default vector, not a failure, so a misspelt name shows only in the comparisons
// made with the result.
_Vector3<float> Vector3Of(Vantle::Component* component, char const* name)
{
    auto* entry = dynamic_cast<Vantle::UIPropertyMapEntry<_Vector3<float>>*>(
        component->GetPropertyPtr(Vantle::AsciiString(name)));
    return entry != nullptr ? entry->GetCachedValue() : _Vector3<float>();
}
} // namespace

TEST_F(GameStateMainTest, ARewardFliesSlowlyThenFastShrinkingToItsTargetAndGoesWhenItArrives)
{
    auto* reward = dynamic_cast<Vantle::ComponentVisual*>(Main("@miniMap"));
    auto* target = dynamic_cast<Vantle::ComponentVisual*>(TopBar("@tokenAmount"));
    ASSERT_NE(nullptr, reward);
    ASSERT_NE(nullptr, target);
    _Vector3<float> const start = Vector3Of(reward, "position");
    auto owned = std::make_unique<RewardTraveller>(reward, target, 1.0f);
    // The menu takes ownership in the next line, so this raw pointer is kept for reading. It is
    // valid only while the traveller is in flight.
    RewardTraveller const* traveller = owned.get();
    m_menu->AddTraveller(std::move(owned));
    struct Step
    {
        float m_elapsed;
        float m_along;
        float m_scale;
    };
    // The share of the way is the time's share to the fifth power; the size never drops below
    // an eighth.
    for (Step const& step : {Step{0.5f, 0.03125f, 0.96875f}, Step{0.75f, 0.2373047f, 0.7626953f}, Step{1.0f, 1.0f, 0.125f}})
    {
        // The table gives total times, while the update takes a step, so the time already elapsed
        // is subtracted: the steps are 0.5, 0.25 and 0.25.
        m_menu->UpdateTravellers(step.m_elapsed - traveller->GetElapsed());
        // Still one traveller even at the full second: the reward stays for the update that brings
        // it to its target and goes with the one after.
        ASSERT_EQ(1u, m_menu->GetTravellerCount());
        ASSERT_TRUE(traveller->IsTargetResolved());
        _Vector3<float> const expected = start + traveller->GetDistance() * step.m_along;
        _Vector3<float> const position = Vector3Of(reward, "position");
        EXPECT_NEAR(expected.x, position.x, 1e-3f) << step.m_elapsed;
        EXPECT_NEAR(expected.y, position.y, 1e-3f) << step.m_elapsed;
        EXPECT_NEAR(step.m_scale, Vector3Of(reward, "scale").x, 1e-5f) << step.m_elapsed;
    }
    // Guards against an empty proof: with a distance of zero, each position check above would pass
    // without any movement. It has to come before the next update, which destroys the traveller.
    EXPECT_NE(0.0f, traveller->GetDistance().x + traveller->GetDistance().y) << "the target lies elsewhere";
    m_menu->UpdateTravellers(0.1f);
    EXPECT_EQ(0u, m_menu->GetTravellerCount());
}

TEST_F(GameStateMainTest, ARewardWithoutDurationOrComponentsGoesAtItsFirstUpdate)
{
    auto* reward = dynamic_cast<Vantle::ComponentVisual*>(Main("@miniMap"));
    ASSERT_NE(nullptr, reward);
    m_menu->AddTraveller(std::make_unique<RewardTraveller>(reward, reward, 0.0f));
    m_menu->AddTraveller(std::make_unique<RewardTraveller>(nullptr, reward, 1.0f));
    // The only valid one of the three: it has both components and 5 seconds to fly, so it outlives
    // a step of 0.1. The first has no duration and the second no reward to move.
    m_menu->AddTraveller(std::make_unique<RewardTraveller>(reward, reward, 5.0f));
    m_menu->Update(0.1f);
    EXPECT_EQ(1u, m_menu->GetTravellerCount()) << "the state's update moves the rewards on";
}


// Gives an empty string when the badge or its number is missing, which no expected count equals.
// The text is copied into the returned string while the temporary property value still lives.
std::string ShownNumber(Vantle::Component* badge)
{
    Vantle::Component* number =
        badge != nullptr ? Vantle::UserInterfaceManager::GetInstance()->FindComponent(badge, Vantle::AsciiString("number")) : nullptr;
    return number != nullptr ? Vantle::GetNamedProperty<Vantle::AsciiString>(number, "text")._GetPtr() : "";
}

// The top bar counts the unread news on the news button and at the end of its bar once the
// player's news has come in, and hides both counts once everything is read. A count written to a
// badge the screen lacks would go unseen, so both badges must be there.
TEST_F(GameStateMainTest, TheUnreadNewsCountShowsOnTheTopBarUntilTheNewsIsRead)
{
    Run(3);
    Vantle::Component* onButton = TopBar("slideMenu.newsButton.notificationNews");
    Vantle::Component* onMenu = TopBar("slideMenu.notification");
    ASSERT_NE(nullptr, onButton);
    ASSERT_NE(nullptr, onMenu);
    // The account inbox's sample feed holds one unread post to show first: the welcome.
    EXPECT_TRUE(onButton->IsEnabled());
    EXPECT_EQ("1", ShownNumber(onButton));
    EXPECT_TRUE(onMenu->IsEnabled());
    EXPECT_EQ("1", ShownNumber(onMenu));

    Vantle::IUser* player = Vantle::ServiceManager::GetDefaultUser("Provider_Quoinnet");
    Vantle::INewsService* news = Vantle::ServiceManager::GetInstance()->GetService<Vantle::INewsService>(nullptr);
    ASSERT_NE(nullptr, news);
    // Marking the posts read does not by itself have to change the badges. The event triggered
    // below does that, and since no frame follows it, the handler must hide both badges within the
    // call.
    for (i32 index = 0; index < news->GetNewsCount(player); ++index)
    {
        news->GetNews(player, index)->MarkRead();
    }
    // What a news page shown tells the game.
    Vantle::Event("UpdateUINotifications").Trigger();
    EXPECT_FALSE(onButton->IsEnabled());
    EXPECT_FALSE(onMenu->IsEnabled());
}
// The notice of a new loan rotation shows the day's six weapons, each named in its colour's slot
// and tagged when it is the one equipped; it goes by itself, and the same rotation is not told
// again.
TEST_F(GameStateMainTest, TheLoanNoticeShowsTheDaysFreeWeaponsOncePerRotation)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    PlayerSaveData const& player = m_game.GetGameSave().GetPlayerSaveData();
    ASSERT_TRUE(m_game.ShouldDisplayWeaponNotification());
    m_game.ShowWeaponNotification();
    GameStartSupport::RunEngineFrames(m_game, 2);
    Vantle::Component* notice = ui->GetLoadedScreen(Vantle::AsciiString("weaponNotification"));
    ASSERT_NE(nullptr, notice);
    EXPECT_TRUE(notice->IsEnabled());
    // Showing the notice is what marks the rotation as seen, and this mark is why the question
    // asked again below must now be answered with no.
    EXPECT_TRUE(player.m_loanRotationSeen);
    EXPECT_FALSE(m_game.ShouldDisplayWeaponNotification()) << "the same rotation is told once";
    std::vector<InventoryItem*> loans;
    ASSERT_TRUE(m_game.GetLoanWeapons(loans));
    GadgetProperties* gadgets = m_game.GetGadgetControl()->GetProperties();
    // The position in this list is also the index into the loans and the value cast to
    // SegmentColour::Colour further down. The order must match that enum, and the loans may not
    // outnumber these six names.
    char const* const colours[] = {"red", "orange", "yellow", "green", "blue", "purple"};
    for (size_t colour = 0; colour < loans.size(); ++colour)
    {
        std::string const slotPath = std::string("@") + colours[colour] + "Weapon";
        Vantle::Component* slot = ui->FindComponent(notice, Vantle::AsciiString(slotPath.c_str()));
        ASSERT_NE(nullptr, slot) << slotPath;
        // The loan is an inventory item and carries no title. Its property id leads to the
        // weapon's properties, whose title is what the slot should show.
        auto* weapon = dynamic_cast<WeaponItemProperties*>(gadgets->m_weapons->GetChild(loans[colour]->GetPropertyID()._GetPtr()).Get());
        ASSERT_NE(nullptr, weapon) << slotPath;
        Vantle::Component* name = ui->FindComponent(slot, Vantle::AsciiString("@weaponName"));
        ASSERT_NE(nullptr, name) << slotPath;
        EXPECT_STREQ(weapon->m_title._GetPtr(), Vantle::GetNamedProperty<Vantle::AsciiString>(name, "text", Vantle::AsciiString())._GetPtr())
            << slotPath;
        bool const equipped = m_game.GetGadgetControl()
                                  ->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour))
                                  .Equals(loans[colour]->GetPropertyID());
        // The tag must play one of two animations according to what is equipped for this colour,
        // so a tag that was never set fails for either kind of weapon.
        EXPECT_TRUE(Plays(ui->FindComponent(slot, Vantle::AsciiString("@tag")), equipped ? "shown" : "hidden")) << slotPath;
        // The weapon's store icon shows above its name.
        auto* icon = dynamic_cast<Vantle::ComponentTexture*>(ui->FindComponent(slot, Vantle::AsciiString("@icon")));
        ASSERT_NE(nullptr, icon) << slotPath;
        EXPECT_TRUE(icon->GetTexturePtr()) << slotPath;
    }
    // Every part of the notice the game asked for was there.
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    // The record is not cleared within this test, so a name missed before the notice was shown
    // fails this check too.
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing.front().Describe());
    // The panel slides in over the menu, and away again by itself; then the notice is off.
    EXPECT_TRUE(Plays(ui->FindComponent(notice, Vantle::AsciiString("@panel")), "show"));
    // Seven seconds at 60 frames each, long enough for the panel to slide in, stay and leave.
    // Nothing dismisses the notice in between, so it must switch itself off.
    GameStartSupport::RunEngineFrames(m_game, 7 * 60);
    EXPECT_FALSE(notice->IsEnabled());
}
} // namespace GameStateMainTestLocal
