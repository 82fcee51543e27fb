// How a fight ends in the running game. A won city: the HUD's victory sequence bends the session's
// time, calls the victory's stages from its keyframes and ends the session, which pays, saves and
// returns to the menu with the won result. A destroyed robot: the reconstruction offer, paid
// through the wallet or given up. Frames here count as engine frames, as in the running game, so
// the UI's animations advance.
#include "game/app/GameStartSupport.h"
#include "audio/cues/SoundCategory.h"
#include "core/base/MissingNames.h"
#include "audio/cues/SoundProperties.h"
#include "gamecore/EntityRegistry.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "ui/components/NamedProperty.h"

#include "game/base/LinkCheck.h"
#include "game/entities/Enemy.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/GameSession.h"
#include "game/states/GadgetPicker.h"
#include "game/states/GameStateMain.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/ContinentProperties.h"
#include "game/world/Leaderboard.h"
#include "game/world/PhaseProperties.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/Scenario.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldMapCity.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IPushService.h"
#include "services/interfaces/ServiceAggregate.h"

#include "core/base/MissingNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace GameSessionEndTestLocal
{
/// The mission sequence calls "EndSession" at 2.4 s; the session ends at the next frame.
const int kMissionVictoryFrames = 180;
/// The robot's death blast has died down and the offer is up by then.
const int kOfferFrames = 600;
/// The store's price of the first reconstruction (data/Services/Offline/ios/offlineitems.json).
const int kReconstructionPrice = 15;
/// The capital's lead-up, the robot's collapse segment by segment and the final sequence.
const int kCapitalVictoryFrames = 900;

class GameSessionEndTest : public GameStartSupport::StartedGameTest
{
protected:
    Vantle::Component* Find(char const* path)
    {
        StateMachine::State* state = m_game.GetCurrentGameState();
        return state != nullptr ? Vantle::UserInterfaceManager::GetInstance()->FindComponent(state->GetScreen(),
                                                                                            Vantle::AsciiString(path))
                                : nullptr;
    }

    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    bool InMenu() { return m_game.GetCurrentGameState()->GetName() == Vantle::AsciiString("main"); }

    /// Runs and draws frames until the game is back in the menu or the frames are spent; answers
    /// the frames run. A lost fight ends only once a frame has been drawn after its end.
    int RunToMenu(int most)
    {
        int frames = 0;
        while (frames < most && !InMenu())
        {
            Run(1);
            m_game.Draw(GameStartSupport::kFrameTime);
            ++frames;
        }
        return frames;
    }

    /// Attacks, then destroys the robot (not on the player's request) and runs until the
    /// reconstruction is offered.
    void DestroyTheRobot()
    {
        Attack();
        Run(120);
        KillTheRobotAndWaitForTheOffer();
    }

    void KillTheRobotAndWaitForTheOffer()
    {
        GameSession* session = m_game.GetCurrentSession();
        ASSERT_NE(nullptr, session->GetSnake());
        session->GetSnake()->ForceKill();
        for (int frame = 0; frame < kOfferFrames && session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED; ++frame)
        {
            Run(1);
        }
        ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    }

    std::filesystem::path SavePath() const { return std::filesystem::path(m_folder / "documents") / "save.xml"; }

    /// The menu shows the won result: the banner with its victory headline.
    void ExpectWonResultInMenu()
    {
        ASSERT_TRUE(InMenu());
        Vantle::Component* banner = Find("@news");
        ASSERT_NE(nullptr, banner);
        EXPECT_TRUE(banner->IsEnabled());
        Vantle::Component* headline = Find("@headlineVictory");
        ASSERT_NE(nullptr, headline);
        EXPECT_TRUE(headline->IsEnabled());
        EXPECT_TRUE(std::filesystem::exists(SavePath()));
    }

    /// Wins capital `capital` (its threat level reached) and comes back to the menu with the
    /// won result shown; names asked for before the win are forgotten.
    void WinCapitalIntoMenu(int capital)
    {
        WorldManager* world = m_game.GetWorldManager();
        world->GetProgress().m_capitalProgression = capital;
        world->GetProgress().m_previousCapitalProgression = capital;
        world->SetCapitalToCurrentProgress();
        world->GetProgress().m_threatLevel = world->GetCapitalProps(capital)->m_requiredThreatLevel;
        world->SelectNextCity();
        ASSERT_EQ(static_cast<WorldManager::CityBase*>(world->GetCapital(capital)), world->GetCurrentCity());
        Attack();
        Run(120);
        Vantle::MissingNames::Clear();
        m_game.GetCurrentSession()->ToGameOverCapitalVictory();
        RunToMenu(kCapitalVictoryFrames);
        ExpectWonResultInMenu();
    }
};

TEST_F(GameSessionEndTest, AWonMissionCitySlowsTheFightShowsTheBannerAndEndsInTheMenuWithTheResult)
{
    Attack();
    Run(120);
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session->GetSnake());
    WorldManager* world = m_game.GetWorldManager();
    int const threat = world->GetProgress().m_threatLevel;
    std::filesystem::remove(SavePath());
    m_game.GetScoring().AddToScore(700);
    Run(1);
    unsigned long long const money = m_game.GetInventory()->GetCurrentMoney();

    session->ToGameOverMissionVictory();
    EXPECT_EQ(SESSIONSTATE_MISSION_VICTORY, session->GetState());
    float const before = session->GetSessionTime();
    float const bend = session->GetHud().GetSequenceTimeBend();
    Run(1);
    // The sequence's slow motion: the session's clock runs at the bend, not at real time.
    EXPECT_LT(bend, 1.0f);
    EXPECT_GT(bend, 0.0f);
    EXPECT_NEAR(bend * GameStartSupport::kFrameTime, session->GetSessionTime() - before, 1e-5f);
    // The sequence moves on: its bend and flash change in the frames that follow.
    Run(20);
    EXPECT_NE(bend, session->GetHud().GetSequenceTimeBend());

    // Its "ShowComplete" keyframe brings up the mission-complete banner with the mission's outro.
    Run(40);
    Vantle::Component* complete = Find("@missionComplete");
    ASSERT_NE(nullptr, complete);
    EXPECT_TRUE(complete->IsEnabled());
    Vantle::ComponentText* outro = dynamic_cast<Vantle::ComponentText*>(Find("@missionComplete.text1"));
    ASSERT_NE(nullptr, outro);
    EXPECT_EQ("CITY DESTROYED", outro->GetDisplayedString());
    EXPECT_FALSE(Find("@statusPlate")->IsEnabled());

    // Its "EndSession" keyframe ends the session: paid, saved and back in the menu.
    int const frames = RunToMenu(kMissionVictoryFrames - 61);
    EXPECT_LT(frames, kMissionVictoryFrames - 61);
    ExpectWonResultInMenu();
    // The session's whole score, kills in the slow motion included, is paid out as money.
    EXPECT_EQ(money + m_game.GetScoring().m_score, m_game.GetInventory()->GetCurrentMoney());
    EXPECT_EQ(threat + 1, world->GetProgress().m_threatLevel);
    EXPECT_FALSE(world->GetProgress().m_savedSegments.empty());
}

TEST_F(GameSessionEndTest, AFallenCapitalSelfDestructsTheRobotAndEndsInTheMenuWithTheResult)
{
    // The campaign's threat has reached the first capital: the next attack is on it.
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_threatLevel = 3;
    world->SelectNextCity();
    ASSERT_NE(nullptr, world->GetCurrentCity());
    ASSERT_TRUE(world->GetCurrentCity()->IsCapital());
    int const capitals = world->GetProgress().m_capitalProgression;
    Attack();
    Run(120);
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session->GetSnake());
    std::filesystem::remove(SavePath());

    session->ToGameOverCapitalVictory();
    EXPECT_EQ(SESSIONSTATE_CAPITAL_VICTORY, session->GetState());
    Vantle::Component* alert = Find("@alertBar");
    ASSERT_NE(nullptr, alert);
    EXPECT_TRUE(alert->IsEnabled());
    EXPECT_TRUE(alert->IsAnimationPlaying(Vantle::AsciiString("capitalVictory"), false));
    // Its words come from the string table, as every text a player reads.
    Vantle::ComponentText* words = dynamic_cast<Vantle::ComponentText*>(Find("@alertBar.text"));
    ASSERT_NE(nullptr, words);
    EXPECT_EQ("THE CAPITAL FALLS", words->GetDisplayedString());
    EXPECT_EQ(Vantle::AsciiString("ALERT_CAPITAL_FALLS"), Vantle::GetNamedProperty<Vantle::AsciiString>(words, "text"));
    Run(1);
    EXPECT_LT(session->GetHud().GetSequenceTimeBend(), 1.0f);

    // The lead-up starts the robot's self-destruct, which reclaims its segments one by one.
    bool selfDestructed = false;
    int frames = 0;
    while (frames < kCapitalVictoryFrames && !InMenu())
    {
        Snake* robot = session->GetSnake();
        selfDestructed = selfDestructed || (robot != nullptr && robot->GetState() == SNAKESTATE_SELF_DESTRUCTING);
        Run(1);
        ++frames;
    }
    EXPECT_TRUE(selfDestructed);
    EXPECT_LT(frames, kCapitalVictoryFrames);
    ExpectWonResultInMenu();
    EXPECT_EQ(capitals + 1, world->GetProgress().m_capitalProgression);
    // Once the banner has been read, it makes way and the fallen capital blows up on the globe.
    GameStateMain* menu = dynamic_cast<GameStateMain*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, menu);
    GameStartSupport::RunEngineFrames(m_game, 210);
    EXPECT_FALSE(Find("@news")->IsEnabled());
    WorldMapCity const* fallen = menu->GetWorldMapScreen().GetWorldMap().GetCity(capitals);
    ASSERT_NE(nullptr, fallen);
    EXPECT_TRUE(fallen->GetState() == WorldMapCity::STATE_DESTROYING || fallen->GetState() == WorldMapCity::STATE_COMPLETED)
        << fallen->GetState();
}

// The last capital fallen, its blast on the globe ends on the prestige offer: the medal the level
// earns flashes in, and the world map's PRESTIGE button leads back to the offer.
TEST_F(GameSessionEndTest, TheLastCapitalFallenEndsInTheMenuOnThePrestigeOffer)
{
    WorldManager* world = m_game.GetWorldManager();
    int const last = world->GetNumCapitals() - 1;
    WinCapitalIntoMenu(last);
    if (HasFatalFailure())
    {
        return;
    }
    ASSERT_TRUE(world->IsPrestigeAvailable());
    EXPECT_FALSE(Find("prestigeOffer")->IsEnabled());
    Run(360);
    EXPECT_TRUE(Find("prestigeOffer")->IsEnabled());
    EXPECT_TRUE(Find("prestigeOffer.panel")->IsEnabled());
    EXPECT_TRUE(Find("prestigeOffer.panel.medal")->IsAnimationPlaying(Vantle::AsciiString("award0"), false));
    EXPECT_TRUE(Find("worldMap.prestigeButton")->IsEnabled());
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}

/// A capital won, and the shop the player leaves for while its fall plays on the globe.
struct FallLeftCase
{
    const char* m_name;
    /// The last capital: its fall ends on the prestige offer, not on a gadget.
    bool m_last;
    /// The menu's button to the shop and the shop's state.
    const char* m_shopButton;
    const char* m_shop;
    /// The frames of the fall the player watches before leaving.
    int m_watched;
};

void PrintTo(FallLeftCase const& fall, std::ostream* out) { *out << fall.m_name; }

class GameFallLeftForTheShopsTest : public GameSessionEndTest, public ::testing::WithParamInterface<FallLeftCase>
{
protected:
    /// To the shop with the button, a look round, and back to the menu.
    void VisitTheShop(FallLeftCase const& fall)
    {
        Press(fall.m_shopButton);
        Run(3);
        ASSERT_TRUE(IsIn(fall.m_shop));
        Run(60);
        Press("@backButton");
        Run(3);
        ASSERT_TRUE(InMenu());
    }
};

// The fall of a won capital on the globe, left for a shop before it ended, has not been seen: back
// from the shop it plays again from its start, the blast and all, and ends on the gadget the
// capital earned or, after the last capital, on the prestige offer, the fallen capital never shown
// as the one to attack. Seen once, it does not play again.
TEST_P(GameFallLeftForTheShopsTest, TheFallPlaysAgainInFullOnTheWayBackAndEndsOnItsOffer)
{
    FallLeftCase const& fall = GetParam();
    WorldManager* world = m_game.GetWorldManager();
    int const capital = fall.m_last ? world->GetNumCapitals() - 1 : 0;
    WinCapitalIntoMenu(capital);
    if (HasFatalFailure())
    {
        return;
    }
    // The player leaves before the fall has ended.
    Run(fall.m_watched);
    VisitTheShop(fall);

    auto globe = [this]() -> WorldMap& {
        return dynamic_cast<GameStateMain*>(m_game.GetCurrentGameState())->GetWorldMapScreen().GetWorldMap();
    };
    // The blast comes again, after the same wait as the first time.
    Run(120);
    ASSERT_NE(nullptr, globe().GetCity(capital));
    EXPECT_EQ(WorldMapCity::STATE_IDLE, globe().GetCity(capital)->GetState());
    Run(90);
    int const blast = globe().GetCity(capital)->GetState();
    EXPECT_TRUE(blast == WorldMapCity::STATE_DESTROYING || blast == WorldMapCity::STATE_COMPLETED) << blast;
    Run(400);
    EXPECT_EQ(world->GetProgress().m_capitalProgression, world->GetProgress().m_previousCapitalProgression);
    EXPECT_EQ(WorldMapCity::STATE_COMPLETED, globe().GetCity(capital)->GetState());
    GadgetPicker* picker = m_game.GetGadgetPicker();
    if (fall.m_last)
    {
        EXPECT_TRUE(Find("prestigeOffer")->IsEnabled());
        EXPECT_TRUE(Find("prestigeOffer.panel")->IsEnabled());
        EXPECT_EQ(nullptr, picker->GetScreen());
    }
    else
    {
        EXPECT_EQ(capital + 1, globe().GetSelectedIndex());
        EXPECT_EQ(WorldMapCity::STATE_IDLE, globe().GetCity(capital + 1)->GetState());
        ASSERT_NE(nullptr, picker->GetScreen());
        EXPECT_EQ(capital, static_cast<int>(picker->GetSlot()));
        picker->Close();
        Run(1);
    }
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());

    VisitTheShop(fall);
    Run(600);
    EXPECT_EQ(WorldMapCity::STATE_COMPLETED, globe().GetCity(capital)->GetState());
    EXPECT_FALSE(Find("prestigeOffer")->IsEnabled());
    EXPECT_EQ(nullptr, picker->GetScreen());
}

/// Four seconds in, the capital has blown up; the frames of a case "JustBeforeTheOffer" come
/// after the globe's turn and the new continent's unlock (8.8 s in) or after the blast (5.25 s in),
/// a moment before the offer.
const FallLeftCase kFallLeftCases[] = {
    {"FirstCapitalForTheArmoury", false, "weaponsButton", "weapons", 240},
    {"LastCapitalForTheGadgets", true, "gadgetsButton", "gadgets", 240},
    {"FirstCapitalJustBeforeTheOffer", false, "weaponsButton", "weapons", 528},
    {"LastCapitalJustBeforeTheOffer", true, "gadgetsButton", "gadgets", 315},
};

INSTANTIATE_TEST_SUITE_P(Shops, GameFallLeftForTheShopsTest, ::testing::ValuesIn(kFallLeftCases),
                         [](::testing::TestParamInfo<FallLeftCase> const& info) { return std::string(info.param.m_name); });

// The capital's bar names the city the player fights for, in the player's language, never by the
// key the data names it with.
TEST_F(GameSessionEndTest, TheCapitalsBarNamesTheCityInThePlayersLanguage)
{
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_threatLevel = 3;
    world->SelectNextCity();
    ASSERT_TRUE(world->GetCurrentCity() != nullptr && world->GetCurrentCity()->IsCapital());
    Attack();
    Run(120);
    Vantle::ComponentText* name = dynamic_cast<Vantle::ComponentText*>(Find("@capitalBar.text"));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ("Frostgate", name->GetString());
}

TEST_F(GameSessionEndTest, AFreshPlayersDestroyedRobotIsOfferedTheReconstructionFree)
{
    DestroyTheRobot();
    Vantle::ComponentText* price = dynamic_cast<Vantle::ComponentText*>(Find("@reconstructPrompt.premiumAmount"));
    ASSERT_NE(nullptr, price);
    EXPECT_TRUE(Find("@reconstructPrompt")->IsEnabled());
    EXPECT_EQ("FREE", price->GetDisplayedString());
}

// The session shows its offer on the play screen it was handed: a play screen that lacks the
// offer, or the offer's price line, has it reported, not silently left out while the player waits
// for it.
struct OfferPartCase
{
    char const* m_name;
    /// The part taken away from the play screen, and the name it is reported under.
    char const* m_path;
    char const* m_reported;
};

const OfferPartCase kOfferPartCases[] = {
    {"Offer", "@reconstructPrompt", "@reconstructPrompt"},
    {"Price", "@reconstructPrompt.premiumAmount", "@premiumAmount"},
};

void PrintTo(OfferPartCase const& part, std::ostream* out) { *out << part.m_name; }

class GameOfferPartTest : public GameSessionEndTest, public ::testing::WithParamInterface<OfferPartCase>
{
};

TEST_P(GameOfferPartTest, APlayScreenWithoutTheOfferOrItsPriceHasTheMissingPartReported)
{
    Attack();
    Run(120);
    Vantle::Component* part = Find(GetParam().m_path);
    ASSERT_NE(nullptr, part);
    Vantle::GameCore::DestroyEntity(part);
    Vantle::MissingNames::Clear();
    KillTheRobotAndWaitForTheOffer();
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    std::string const reported = GetParam().m_reported;
    EXPECT_TRUE(std::any_of(missing.begin(), missing.end(), [&reported](Vantle::MissingNames::Record const& record) {
        return record.m_kind == Vantle::MissingNames::kWidget && record.m_name == reported;
    })) << missing.size() << " names reported missing";
}

INSTANTIATE_TEST_SUITE_P(Parts, GameOfferPartTest, ::testing::ValuesIn(kOfferPartCases),
                         [](::testing::TestParamInfo<OfferPartCase> const& info) { return std::string(info.param.m_name); });

TEST_F(GameSessionEndTest, ADestroyedRobotIsOfferedAReconstructionAtItsPrice)
{
    m_game.GetGameSave().GetPlayerSaveData().SetHintDisplayed("reconstruct");
    DestroyTheRobot();
    Vantle::Component* prompt = Find("@reconstructPrompt");
    ASSERT_NE(nullptr, prompt);
    EXPECT_TRUE(prompt->IsEnabled());
    Vantle::ComponentText* price = dynamic_cast<Vantle::ComponentText*>(Find("@reconstructPrompt.premiumAmount"));
    ASSERT_NE(nullptr, price);
    EXPECT_EQ("\xE2\x97\x86 " + std::to_string(kReconstructionPrice), price->GetDisplayedString());
    EXPECT_TRUE(m_game.GetGameSave().GetPlayerSaveData().IsAnalyticSent(PlayerSaveData::FIRST_GAME_END_PRESENETED));
}

/// An answer to the offer's REBUILD: whether the player has had the free first reconstruction,
/// the prisms in the wallet, and what follows.
struct RebuildCase
{
    const char* m_name;
    bool m_hadFreeReconstruction;
    unsigned long long m_prisms;
    bool m_rebuilt;
    unsigned long long m_prismsAfter;
    /// The price the next offer of the same fight shows: the free one used, the item's price,
    /// and each paid one doubling it.
    int m_nextPrice;
    /// The push service's tags afterwards: a paid reconstruction counts on from the tag's value.
    std::vector<std::string> m_tags;
};

/// The player's count of paid reconstructions, as the push service keeps it between runs.
const char* const kPaidBefore = "3";

/// A push service that answers every tag read with `kPaidBefore` at once and keeps what is set.
class CountingPushService : public Vantle::IPushService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestPush"); }
    void GetTag(const char* key, const Vantle::Delegate2<void, const char*, const char*>& answer) override
    {
        answer(key, kPaidBefore);
    }
    void SetTag(const char* key, const char* value, const char* type) override
    {
        m_tags.push_back(std::string(key) + "=" + value + ":" + type);
    }
    std::vector<std::string> m_tags;
};

class PushAggregate : public Vantle::ServiceAggregate<Vantle::IPushServiceAggregate>
{
};

void PrintTo(RebuildCase const& answer, std::ostream* out) { *out << answer.m_name; }

/// The push service outlives the game, which ends in TearDown.
class GameRebuildOfferTest : public GameSessionEndTest, public ::testing::WithParamInterface<RebuildCase>
{
protected:
    CountingPushService m_push;
};

TEST_P(GameRebuildOfferTest, RebuildIsPaidThroughTheWalletOrChangesNothing)
{
    RebuildCase const& answer = GetParam();
    if (answer.m_hadFreeReconstruction)
    {
        m_game.GetGameSave().GetPlayerSaveData().SetHintDisplayed("reconstruct");
    }
    Inventory* wallet = m_game.GetInventory();
    wallet->AddPremium(answer.m_prisms);
    DestroyTheRobot();
    GameSession* session = m_game.GetCurrentSession();
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);

    Press("@retryPayButton");
    Run(2);
    EXPECT_EQ(answer.m_prismsAfter, wallet->GetCurrentPremium());
    EXPECT_EQ(answer.m_tags, m_push.m_tags);
    Vantle::Component* prompt = Find("@reconstructPrompt");
    ASSERT_NE(nullptr, prompt);
    if (answer.m_rebuilt)
    {
        // The robot is rebuilt and the fight goes on without the offer.
        EXPECT_EQ(SESSIONSTATE_PLAYING, session->GetState());
        EXPECT_EQ(1, session->GetRespawnCount());
        EXPECT_FALSE(prompt->IsEnabled());
        // The free reconstruction is used up for good once granted.
        EXPECT_TRUE(m_game.GetGameSave().GetPlayerSaveData().IsHintDisplayed("reconstruct"));
        // Destroyed again once rebuilt, the robot is offered the next reconstruction.
        for (int frame = 0; frame < kOfferFrames * 4 && session->GetSnake()->GetState() == SNAKESTATE_RESPAWNING; ++frame)
        {
            Run(1);
        }
        KillTheRobotAndWaitForTheOffer();
        Vantle::ComponentText* price = dynamic_cast<Vantle::ComponentText*>(Find("@reconstructPrompt.premiumAmount"));
        ASSERT_NE(nullptr, price);
        EXPECT_EQ("\xE2\x97\x86 " + std::to_string(answer.m_nextPrice), price->GetDisplayedString());
    }
    else
    {
        // A payment the wallet refuses leaves everything as it was: the offer stays up.
        EXPECT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
        EXPECT_EQ(0, session->GetRespawnCount());
        EXPECT_TRUE(prompt->IsEnabled());
        EXPECT_EQ("game", std::string(m_game.GetCurrentGameState()->GetName()._GetPtr()));
    }
}

/// The newest enemy's id: ids grow with every enemy spawned; -1 without enemies.
int NewestEnemyId()
{
    IEntityBuilder* enemies = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_ENEMY);
    int newest = -1;
    for (IEntity* entity = enemies != nullptr ? enemies->GetFirst() : nullptr; entity != nullptr;
         entity = enemies->GetNext(entity))
    {
        newest = std::max(newest, static_cast<Enemy*>(entity)->GetId());
    }
    return newest;
}

// The campaign's busiest city: the last continent at threat 4, before its capital. The robot is
// destroyed once the waves are in and rebuilt after the player has read the offer: the next waves
// must come for it, each within its phase's time.
TEST_F(GameSessionEndTest, ARebuiltRobotOnTheLastContinentFightsOnWithWavesThatKeepComing)
{
    const int kFightFrames = 1800;
    const int kMostFrames = 60 * 120;
    const int kReadingFrames = 600;
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_capitalProgression = 3;
    world->GetProgress().m_threatLevel = 4;
    world->SelectNextCity();
    ASSERT_NE(nullptr, world->GetCurrentCity());
    Attack();
    Run(kFightFrames);
    KillTheRobotAndWaitForTheOffer();
    GameSession* session = m_game.GetCurrentSession();
    // A player reads the offer before taking it.
    Run(kReadingFrames);
    Press("@retryPayButton");
    Run(2);
    ASSERT_EQ(SESSIONSTATE_PLAYING, session->GetState());
    for (int frame = 0; frame < kOfferFrames * 4 && session->GetSnake()->GetState() == SNAKESTATE_RESPAWNING; ++frame)
    {
        Run(1);
    }
    // Every enemy went with the old robot: whatever shows now came after.
    int newest = NewestEnemyId();
    for (int wave = 0; wave < 3; ++wave)
    {
        Scenario* scenario = dynamic_cast<Scenario*>(m_game.GetCurrentSession()->GetCurrentScenario());
        ASSERT_NE(nullptr, scenario);
        PhaseProperties const* phase = scenario->GetMainWaves().GetCurrentPhase();
        ASSERT_NE(nullptr, phase);
        const int phaseFrames =
            phase->m_phaseTime > 0.0f ? std::min(static_cast<int>(phase->m_phaseTime * 60.0f), kMostFrames) : kMostFrames;
        int frames = 0;
        while (frames < phaseFrames && NewestEnemyId() <= newest &&
               session->GetState() == SESSIONSTATE_PLAYING)
        {
            Run(1);
            ++frames;
        }
        EXPECT_GT(NewestEnemyId(), newest) << "wave " << wave << ": no enemy in " << frames << " frames of phase "
                                           << phase->GetID()._GetPtr() << ", dropships "
                                           << scenario->GetMainWaves().GetDropships().size();
        newest = std::max(newest, NewestEnemyId());
        // On to the next wave's time, unless the enemies have destroyed the robot again.
        for (int frame = 0; frame < phaseFrames / 2 && session->GetState() == SESSIONSTATE_PLAYING; ++frame)
        {
            Run(1);
        }
        if (session->GetState() != SESSIONSTATE_PLAYING)
        {
            break;
        }
    }
}

const RebuildCase kRebuildCases[] = {
    {"FirstOneFree", false, 0, true, 0, kReconstructionPrice, {}},
    {"Paid", true, 40, true, 40 - kReconstructionPrice, 2 * kReconstructionPrice, {"prism_spend_reconstruct=4:numeric"}},
    {"TooFewPrisms", true, kReconstructionPrice - 1, false, kReconstructionPrice - 1, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Answers, GameRebuildOfferTest, ::testing::ValuesIn(kRebuildCases),
                         [](::testing::TestParamInfo<RebuildCase> const& info) { return std::string(info.param.m_name); });

size_t PlayingCues(char const* category)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    SoundCategory* found = sounds != nullptr ? sounds->GetCategory(Vantle::AsciiString(category)) : nullptr;
    EXPECT_NE(nullptr, found) << category;
    return found != nullptr ? found->GetActiveCues().size() : 0u;
}

TEST_F(GameSessionEndTest, GivingUpTheOfferEndsTheFightInTheMenuWithTheLostResult)
{
    WorldManager* world = m_game.GetWorldManager();
    DestroyTheRobot();
    // The city's ambience plays on under the offer.
    EXPECT_GT(PlayingCues("World") + PlayingCues("PC"), 0u);
    std::filesystem::remove(SavePath());
    Press("@retryNoButton");
    EXPECT_FALSE(Find("@reconstructPrompt")->IsEnabled());
    EXPECT_EQ(SESSIONSTATE_GAME_OVER, m_game.GetCurrentSession()->GetState());
    EXPECT_LT(RunToMenu(60), 60);
    ASSERT_TRUE(InMenu());
    // The lost city: the threat level back to 0 and the failed level recorded, on disk.
    EXPECT_EQ(0, world->GetProgress().m_threatLevel);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    Vantle::Component* lost = Find("@headlineDefeat");
    ASSERT_NE(nullptr, lost);
    EXPECT_TRUE(lost->IsEnabled());
    EXPECT_FALSE(Find("@headlineVictory")->IsEnabled());
    // The fight's sounds ended with it.
    for (char const* category : {"World", "PC", "Boss"})
    {
        EXPECT_EQ(0u, PlayingCues(category)) << category;
    }
    // The robot's own game-over query is handed back for the menu's robots (the credits' one).
    std::vector<std::string> const unset = LinkCheck::Unset();
    EXPECT_EQ(unset.end(), std::find(unset.begin(), unset.end(), "CombatLinks.m_gameOver"));
}

// However a fight ends, its effects end with it: the menu draws every live emitter over the
// globe, so one left playing from the city would show there.
struct FightEndCase
{
    char const* m_name;
    bool m_won;
};

const FightEndCase kFightEndCases[] = {{"Lost", false}, {"Won", true}};

void PrintTo(FightEndCase const& end, std::ostream* out) { *out << end.m_name; }

class GameFightEndEffectsTest : public GameSessionEndTest, public ::testing::WithParamInterface<FightEndCase>
{
};

TEST_P(GameFightEndEffectsTest, AnEffectStillPlayingWhenTheFightEndsStopsBeforeTheMenu)
{
    if (GetParam().m_won)
    {
        Attack();
        Run(120);
    }
    else
    {
        DestroyTheRobot();
    }
    // A looping effect of the city, as a burning building's or a mech's jets are.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const burning =
        m_game.GetParticles()->CreateEmitter(Vantle::AsciiString("mechJets"), 8);
    ASSERT_NE(nullptr, burning.Get());
    burning->ForceLooping(true);
    if (GetParam().m_won)
    {
        m_game.GetCurrentSession()->ToGameOverMissionVictory();
        RunToMenu(kMissionVictoryFrames);
    }
    else
    {
        Press("@retryNoButton");
        RunToMenu(60);
    }
    ASSERT_TRUE(InMenu());
    EXPECT_NE(Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING, burning->GetState());
    Run(2);
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
    {
        EXPECT_NE(burning.Get(), emitter.Get()) << "the fight's effect is still drawn in the menu";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, GameFightEndEffectsTest, ::testing::ValuesIn(kFightEndCases),
                         [](::testing::TestParamInfo<FightEndCase> const& info) { return std::string(info.param.m_name); });

// Leaderboard play on a capital: the banner greets a score above the one the fight set out to
// beat, and only such a score.
TEST_F(GameSessionEndTest, AnAttacksEndHasEveryCapitalsBoardDownloadedAfresh)
{
    WorldManager* world = m_game.GetWorldManager();
    ASSERT_NE(nullptr, world);
    WorldManager::CityCapital* capital = world->GetCapital(0);
    ASSERT_NE(nullptr, capital);
    capital->GetLeaderboard().LoadedPageCallback(Vantle::LEADERBOARDERROR_NONE, nullptr, Vantle::LEADERBOARDDOWNLOAD_FINISHED);
    ASSERT_TRUE(capital->GetLeaderboard().IsRefreshed());
    m_game.GetScoring().Init();
    m_game.FinaliseScore(Scoring::RESULT_WON);
    EXPECT_FALSE(capital->GetLeaderboard().IsRefreshed());
}

TEST_F(GameSessionEndTest, TheBannerGreetsANewHighScoreOnlyWhenLeaderboardPlayBeatTheOldOne)
{
    struct Case
    {
        char const* m_name;
        u64 m_best;
        bool m_greeted;
    };
    Case const cases[] = {{"beaten", 100, true}, {"not beaten", 1000000, false}};
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    ASSERT_NE(nullptr, capital);
    for (Case const& play : cases)
    {
        SCOPED_TRACE(play.m_name);
        world->MapSetSelectedCapital(capital, true);
        world->GetPlayerSaveData()->SubmitHighScore(capital->GetLeaderboardId(), play.m_best);
        Attack();
        Run(120);
        EXPECT_EQ(play.m_best, m_game.GetScoring().m_survivalBestScore) << "the score to beat is the player's best";
        m_game.GetScoring().AddToScore(500);
        // A leaderboard fight offers no rebuild: the robot's fall ends it.
        m_game.GetCurrentSession()->GetSnake()->ForceKill();
        RunToMenu(kOfferFrames + 120);
        ASSERT_TRUE(InMenu());
        Vantle::ComponentText* greeting = dynamic_cast<Vantle::ComponentText*>(Find("@news.newHighScore"));
        ASSERT_NE(nullptr, greeting);
        EXPECT_EQ(play.m_greeted, greeting->IsEnabled());
        EXPECT_EQ("NEW HIGH SCORE", greeting->GetDisplayedString());
    }
}

// A loss sends the threat level back to 0 and the next city is the continent's first again. The
// menu says so plainly: the banner names the city that held and tells of the setback, the mini
// map marks the first city current with the later ones locked, and the continent stays the one
// the player has reached.
TEST_F(GameSessionEndTest, AGivenUpFightTellsOfTheSetbackOnTheBannerAndTheMiniMap)
{
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_capitalProgression = 1;
    world->GetProgress().m_threatLevel = 1;
    world->SetCapitalToCurrentProgress();
    world->SelectNextCity();
    ASSERT_NE(nullptr, world->GetCurrentCity());
    Vantle::AsciiString const attacked = world->GetCurrentCity()->GetName();
    DestroyTheRobot();
    Press("@retryNoButton");
    ASSERT_LT(RunToMenu(60), 60);
    ASSERT_TRUE(InMenu());
    Run(2);
    EXPECT_EQ(0, world->GetProgress().m_threatLevel);
    EXPECT_EQ(1, world->GetProgress().m_capitalProgression);

    Vantle::ComponentText* city = dynamic_cast<Vantle::ComponentText*>(Find("news.cityName"));
    ASSERT_NE(nullptr, city);
    EXPECT_EQ(attacked, Vantle::GetNamedProperty<Vantle::AsciiString>(city, "text"));
    Vantle::ComponentText* setback = dynamic_cast<Vantle::ComponentText*>(Find("news.threatReset"));
    ASSERT_NE(nullptr, setback);
    EXPECT_TRUE(setback->IsEnabled());
    EXPECT_EQ("THREAT BACK TO 0: THE FIRST CITY IS NEXT", setback->GetDisplayedString());

    Vantle::Component* first = Find("sidePanel.miniMap.1");
    Vantle::Component* second = Find("sidePanel.miniMap.2");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(first->IsAnimationPlaying(Vantle::AsciiString("current"), false));
    EXPECT_TRUE(second->IsAnimationPlaying(Vantle::AsciiString("locked"), false));
    Vantle::ComponentText* continent = dynamic_cast<Vantle::ComponentText*>(Find("sidePanel.continent"));
    ASSERT_NE(nullptr, continent);
    EXPECT_EQ(Vantle::AsciiString("CONTINENT_MERIDIA"), Vantle::GetNamedProperty<Vantle::AsciiString>(continent, "text"));
}

// A won city's banner carries no setback.
TEST_F(GameSessionEndTest, AWonCitysBannerTellsOfNoSetback)
{
    Attack();
    Run(120);
    m_game.GetCurrentSession()->ToGameOverMissionVictory();
    ASSERT_LT(RunToMenu(kMissionVictoryFrames * 2), kMissionVictoryFrames * 2);
    Vantle::Component* setback = Find("news.threatReset");
    ASSERT_NE(nullptr, setback);
    EXPECT_FALSE(setback->IsEnabled());
}

} // namespace GameSessionEndTestLocal

using GameAfterGameTest = GameStartSupport::GameStartTest;

TEST_F(GameAfterGameTest, AGameGoneLeavesTheRobotsWorldNoneOfItsTables)
{
    // A robot's world that outlived its game kept the armour tables and debug switches of a game
    // already destroyed, so the next game's robot, built in space before any fight bound the
    // world anew, read freed memory for its health (found by the address sanitizer when one
    // process started a second game after a fight). The game owns the world its robots read.
    {
        Prototype game;
        ASSERT_TRUE(Start(game) > 0 && game.IsLoaded());
        game.ChangeState(Vantle::AsciiString("game"));
        GameStartSupport::RunEngineFrames(game, 3);
        SnakeWorld const& world = SnakeWorld::GetInstance();
        ASSERT_NE(nullptr, world.m_gadgetProperties);
        ASSERT_EQ(game.GetGadgetControl()->GetProperties(), world.m_gadgetProperties);
        ASSERT_NE(nullptr, world.m_debugProperties);
        game.End();
    }
    SnakeWorld const& after = SnakeWorld::GetInstance();
    EXPECT_EQ(nullptr, after.m_gadgetProperties);
    EXPECT_EQ(nullptr, after.m_debugProperties);
}
