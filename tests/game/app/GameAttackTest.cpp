// The attack button of the started game: it takes the game into space, where CONTINUE takes the
// robot built there into the city; the session runs in the game's frames, waves come for the
// robot, and what falls in the city (a unit's powerup drop, a prism segment) is real and pays.
#include "game/app/GameStartSupport.h"
#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/VantleSound.h"
#include "core/runtime/EventManager.h"
#include "game/world/PlayerSaveData.h"

#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntity.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/GameSession.h"
#include "game/states/IntroState.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetItemProperties.h"
#include "game/store/InventoryItem.h"
#include "game/store/Inventory.h"
#include "game/world/Map.h"
#include "game/world/WorldManager.h"
#include "support/TemporaryFolder.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/window/ComponentButton.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "game/base/DebugEnums.h"
#include "game/base/DebugProperties.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/entities/IEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"
#include "game/states/GameStateMain.h"
#include "game/states/GameStatePlaying.h"
#include "game/world/ContinentProperties.h"
#include "renderer/atlas/DynamicTextureAtlas.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IBankService.h"
#include "services/aggregates/LoginServiceAggregate.h"
#include "services/interfaces/ILoginService.h"
#include "services/interfaces/IPushService.h"
#include "services/interfaces/ServiceAggregate.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace GameAttackTestLocal
{
/// Longer than the chain waits before two neighbours combine ("transformDelay", Snake.xml), twice.
constexpr int kCombinationFrames = 80;

int Count(EntityManager* manager, Vantle::AsciiString const& name)
{
    int count = 0;
    for (IEntity* entity = manager->GetFirst(name); entity != manager->GetLast(name); entity = entity->GetNext())
    {
        count += entity->IsSetToDestroy() ? 0 : 1;
    }
    return count;
}

/// A push service that keeps the markers it is given.
class MarkerPushService : public Vantle::IPushService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestPush"); }
    void SetMarker(Vantle::AsciiString const& name, Vantle::AsciiString const& value) override
    {
        m_markers.push_back(std::string(name._GetPtr()) + "=" + value._GetPtr());
    }
    void SetTag(const char* key, const char* value, const char*) override { m_tags.push_back(std::string(key) + "=" + value); }
    std::vector<std::string> m_markers;
    std::vector<std::string> m_tags;
};

class PushAggregate : public Vantle::ServiceAggregate<Vantle::IPushServiceAggregate>
{
};

/// A bank that holds so many of each currency.
class FixedBankService : public Vantle::IBankService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestBank"); }
    i32 GetBalance(Vantle::IUser*, const char* currency) override { return std::string(currency) == "Prisms" ? 42 : 1350; }
};

class BankAggregate : public Vantle::ServiceAggregate<Vantle::IBankServiceAggregate>
{
};

/// The game services' sign-in, kept: how often, for whom and whether forced.
class RecordingLoginService : public Vantle::ILoginService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_GameCenter"); }
    void Login(Vantle::IUser* user, bool forced) override
    {
        ++m_logins;
        m_user = user;
        m_forced = forced;
    }
    int m_logins = 0;
    Vantle::IUser* m_user = nullptr;
    bool m_forced = false;
};

/// The game started up to its main menu, where its ATTACK button is pressed.
class GameAttackTest : public GameStartSupport::StartedGameTest
{
protected:
    /// Game frames; each counts as a frame of the engine, so the UI and its animations update in
    /// every one.
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }
};

TEST_F(GameAttackTest, TheAttackButtonGoesThroughSpaceAndContinueTakesTheRobotBuiltThereIntoTheCity)
{
    Press("@toGame");
    Run(3);
    ASSERT_NE(nullptr, m_game.GetCurrentGameState());
    ASSERT_EQ(Vantle::AsciiString("Intro"), m_game.GetCurrentGameState()->GetName());
    IntroState* space = dynamic_cast<IntroState*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(IntroState::SUBSTATE_WAITING, space->GetSubState());
    Snake* robot = space->GetSnake();
    ASSERT_NE(nullptr, robot);
    // The first visit ever: one segment on the chain and the tutorial's first core floating, so
    // CONTINUE does nothing yet.
    EXPECT_EQ(1, robot->GetSegmentCount());
    EXPECT_FALSE(space->AreAllAttached());
    Press("@continueButton");
    EXPECT_EQ(IntroState::SUBSTATE_WAITING, space->GetSubState());

    // ATTACK again while in space changes nothing.
    m_game.StartAttack();
    Run(1);
    EXPECT_EQ(Vantle::AsciiString("Intro"), m_game.GetCurrentGameState()->GetName());
    EXPECT_EQ(robot, space->GetSnake());

    // The player drags each of the tutorial's cores on; then CONTINUE flashes the screen white and
    // the game changes to play once the flash is over.
    AttachFloatingSegments();
    ASSERT_TRUE(space->AreAllAttached());
    // Neighbours of two primary colours mix a moment after they meet on the chain.
    Run(kCombinationFrames);
    int const built = robot->GetSegmentCount();
    EXPECT_GT(built, 1);
    Press("@continueButton");
    EXPECT_EQ(IntroState::SUBSTATE_TRANSITION_OUT, space->GetSubState());
    Run(10);
    EXPECT_EQ(Vantle::AsciiString("Intro"), m_game.GetCurrentGameState()->GetName());
    Run(60);
    ASSERT_EQ(Vantle::AsciiString("game"), m_game.GetCurrentGameState()->GetName());
    GameSession* session = m_game.GetCurrentSession();
    EXPECT_EQ(robot, session->GetSnake());
    EXPECT_EQ(built, session->GetSnake()->GetSegmentCount());
    EXPECT_NE(nullptr, session->GetMap().GetCurrentSection());
    EXPECT_GT(Count(m_game.GetEntityManager(), ENTITY_TYPE_BUILDING), 0);

    // Pressed again while the fight runs, the button changes nothing.
    m_game.StartAttack();
    Run(1);
    EXPECT_EQ(Vantle::AsciiString("game"), m_game.GetCurrentGameState()->GetName());
    EXPECT_EQ(session->GetSnake(), SnakeWorld::GetInstance().m_snake);
}

TEST_F(GameAttackTest, TheRobotBuiltInSpaceWearsTheHeadOfTheGadgetEquippedOnTheMenu)
{
    // Equipped on the menu before any fight has bound the loadout to the robot.
    GadgetControl* loadout = m_game.GetGadgetControl();
    _GamePropertyPtr<GadgetItemProperties> flameHead;
    for (int perk = 0; perk < 8 && !flameHead; ++perk)
    {
        _GamePropertyPtr<GadgetItemProperties> gadget = loadout->GetGadgetItemProp(1, perk);
        if (gadget && gadget->m_gadget == GadgetType::GADGET_FLAME_HEAD)
        {
            flameHead = gadget;
        }
    }
    ASSERT_TRUE(flameHead);
    if (InventoryItem* item = m_game.GetInventory()->GetItem(flameHead->GetID()))
    {
        item->m_numberOwned = 1;
    }
    ASSERT_TRUE(loadout->SetGadgetEquipped(1u, flameHead));
    Press("@toGame");
    Run(3);
    IntroState* space = dynamic_cast<IntroState*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, space);
    ASSERT_NE(nullptr, space->GetSnake());
    EXPECT_STREQ("headFlame", space->GetSnake()->GetHead()->GetSegmentProperties()->GetName()._GetPtr());
}

TEST_F(GameAttackTest, PausingTheFightTurnsTheMusicDownAndResumingBringsItBack)
{
    Attack();
    StateMachine::State* playing = m_game.GetCurrentGameState();
    ASSERT_TRUE(IsIn("game"));
    PlayerSaveData& player = m_game.GetGameSave().GetPlayerSaveData();
    ASSERT_FALSE(player.IsAnalyticSent(PlayerSaveData::FIRST_PAUSE_SCREEN));
    struct Counter
    {
        void Heard(Vantle::Event const&) { ++m_count; }
        int m_count = 0;
    } firstPause;
    Vantle::EventManager::ListenerDelegate const heard(&firstPause, &Counter::Heard);
    Vantle::EventManager::GetInstance()->AddListener("firstPauseScreen", heard);
    // A game sound and a button's sound, both playing as the pause comes.
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    ASSERT_NE(nullptr, sounds);
    std::vector<SoundCueInstance*> cues;
    for (char const* name : {"segmentInsertion", "uiBuy"})
    {
        SoundCueInstance* cue = sounds->PlayCue(Vantle::AsciiString(name));
        ASSERT_TRUE(cue != nullptr && cue->IsPlaying()) << name;
        cues.push_back(cue);
    }

    playing->ToPaused();
    EXPECT_FLOAT_EQ(0.3f, Vantle::SoundManager::GetInstance()->GetMusicVolume());
    for (SoundCueInstance* cue : cues)
    {
        EXPECT_FALSE(cue->IsPlaying()) << "every category but the menu's waits";
        // The pause holds once the mixer's thread has taken the sound in.
        auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!cue->GetSound()->IsPaused() && std::chrono::steady_clock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(cue->GetSound()->IsPaused());
    }
    EXPECT_TRUE(player.IsAnalyticSent(PlayerSaveData::FIRST_PAUSE_SCREEN));
    playing->ToUnPaused();
    EXPECT_FLOAT_EQ(1.0f, Vantle::SoundManager::GetInstance()->GetMusicVolume());
    for (SoundCueInstance* cue : cues)
    {
        EXPECT_FALSE(cue->GetSound()->IsPaused());
        EXPECT_TRUE(cue->IsPlaying());
    }
    // The first pause screen is told once per save.
    playing->ToPaused();
    playing->ToUnPaused();
    EXPECT_EQ(1, firstPause.m_count);
    Vantle::EventManager::GetInstance()->RemoveListener("firstPauseScreen", heard);
}

TEST_F(GameAttackTest, TheRobotLandsTravelsIntoTheCityAndWavesComeForIt)
{
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    int mostEnemies = 0;
    for (int second = 0; second < 40 && mostEnemies == 0; ++second)
    {
        Run(60);
        mostEnemies = std::max(mostEnemies, Count(m_game.GetEntityManager(), ENTITY_TYPE_ENEMY));
    }
    EXPECT_GT(mostEnemies, 0);
    ASSERT_NE(nullptr, session->GetSnake());
    EXPECT_TRUE(session->GetSnake()->FinishedLanding());
    // The robot stands in the city it attacks and the camera keeps it in view.
    Vantle::VantleRectangleT<float> const section = session->GetMap().GetSectionVisualBounds();
    _Vector2<float> const robot = session->GetSnake()->GetPos();
    EXPECT_GE(robot.x, section.left);
    EXPECT_LE(robot.x, section.right);
    EXPECT_GE(robot.y, section.top);
    EXPECT_LE(robot.y, section.bottom);
    _Vector3<float> const& camera = m_game.GetGameCamera()->GetTarget();
    EXPECT_LT((_Vector2<float>(camera.x, camera.y) - robot).Length(), 600.0f);
}

TEST_F(GameAttackTest, AWonCityPaysSavesAndReturnsToTheMenuWithItsResult)
{
    Attack();
    Run(120);
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session->GetSnake());
    m_game.GetScoring().AddToScore(1200);
    u32 const score = m_game.GetScoring().m_score;
    unsigned long long const money = m_game.GetInventory()->GetCurrentMoney();
    WorldManager* world = m_game.GetWorldManager();
    int const threat = world->GetProgress().m_threatLevel;
    std::filesystem::path const save = std::filesystem::path(m_folder / "documents") / "save.xml";
    std::filesystem::remove(save);

    // The HUD's victory sequence ends the session.
    session->ToGameOverMissionVictory();
    session->VictorySequenceEndSession();
    Run(3);

    ASSERT_NE(nullptr, m_game.GetCurrentGameState());
    EXPECT_EQ(Vantle::AsciiString("main"), m_game.GetCurrentGameState()->GetName());
    EXPECT_EQ(nullptr, SnakeWorld::GetInstance().m_snake);
    EXPECT_EQ(money + score, m_game.GetInventory()->GetCurrentMoney());
    EXPECT_EQ(threat + 1, world->GetProgress().m_threatLevel);
    // The robot is kept for the next attack and the progress is on disk.
    EXPECT_FALSE(world->GetProgress().m_savedSegments.empty());
    ASSERT_TRUE(std::filesystem::exists(save));
    // The menu opens with the result: the banner names the city destroyed.
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* screen = m_game.GetCurrentGameState()->GetScreen();
    Vantle::Component* banner = ui->FindComponent(screen, Vantle::AsciiString("@news"));
    ASSERT_NE(nullptr, banner);
    EXPECT_TRUE(banner->IsEnabled());
    Vantle::Component* victory = ui->FindComponent(banner, Vantle::AsciiString("@headlineVictory"));
    ASSERT_NE(nullptr, victory);
    EXPECT_TRUE(victory->IsEnabled());

    // And the next attack starts with the robot the last one ended with.
    size_t const kept = world->GetProgress().m_savedSegments.size();
    Attack();
    Run(2);
    ASSERT_NE(nullptr, m_game.GetCurrentSession()->GetSnake());
    EXPECT_EQ(static_cast<int>(kept), m_game.GetCurrentSession()->GetSnake()->GetSegmentCount());
}

TEST_F(GameAttackTest, PickupsDroppedInTheCityAreRealAndAPrismSegmentPaysTheBundlesPrismsIntoTheWallet)
{
    Attack();
    Run(120);
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session->GetSnake());
    // The powerup block the loading steps read from the bundle decides what a unit's "powerup"
    // drop becomes; without it nothing would fall.
    SegmentPowerupProperties* powerups = SegmentPowerupProperties::GetInstance();
    ASSERT_NE(nullptr, powerups);
    EXPECT_NE(nullptr, session->SpawnSegmentOnScreenAt(Vantle::AsciiString("powerup"), session->GetSnake()->GetPos()));

    // The bundle's own numbers, not the block's defaults.
    TiXmlDocument file((std::string(VANTLE_GAME_BUNDLE_DIR) + "/properties/powerupProperties.xml").c_str());
    ASSERT_TRUE(file.LoadFile());
    int fromFile = 0;
    for (TiXmlElement* block = file.RootElement()->FirstChildElement("container"); block != nullptr;
         block = block->NextSiblingElement("container"))
    {
        if (std::string(block->Attribute("id")) == "bonusProps")
        {
            for (TiXmlElement* value = block->FirstChildElement("int"); value != nullptr; value = value->NextSiblingElement("int"))
            {
                fromFile = std::string(value->Attribute("id")) == "premiumBonus" ? std::atoi(value->Attribute("value")) : fromFile;
            }
        }
    }
    int const bonus = powerups->m_bonusProps.m_premiumBonus;
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(fromFile, bonus);
    unsigned long long const before = m_game.GetInventory()->GetCurrentPremium();
    EntitySpawnInfo info;
    SnakeSegment* prism = static_cast<SnakeSegment*>(
        m_game.GetEntityManager()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString("resourcePremium")));
    ASSERT_NE(nullptr, prism);
    ASSERT_TRUE(session->GetSnake()->InsertSegmentAtTail(prism, true));
    Run(60);
    EXPECT_EQ(before + static_cast<unsigned long long>(bonus), m_game.GetInventory()->GetCurrentPremium());
    EXPECT_EQ(static_cast<u32>(bonus), m_game.GetScoring().GetCollectedPremiums());
}

TEST_F(GameAttackTest, LosingFocusMidFightShowsThePauseScreenAndPausesUnderIt)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    // Shown: enabled, and on a layer the UI draws.
    auto const pauseShown = [ui]() {
        Vantle::ComponentScreen* pause = ui->GetLoadedScreen(Vantle::AsciiString("pause"));
        return pause != nullptr && pause->IsEnabled() && ui->GetComponentDrawLayer(pause->GetDrawLayer()) != nullptr;
    };
    // In the menu the application's pause changes nothing.
    m_game.Paused();
    EXPECT_FALSE(pauseShown());
    Attack();
    Run(60);
    auto* playing = dynamic_cast<GameStatePlaying*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, playing);
    ASSERT_FALSE(playing->IsPaused());
    m_game.Paused();
    EXPECT_TRUE(playing->IsPaused());
    EXPECT_TRUE(pauseShown());
    EXPECT_FLOAT_EQ(0.3f, Vantle::SoundManager::GetInstance()->GetMusicVolume());
    // Frozen under the screen: the fight's clock stands still.
    float const clock = m_game.GetCurrentSession()->GetSessionTime();
    Run(30);
    EXPECT_FLOAT_EQ(clock, m_game.GetCurrentSession()->GetSessionTime());
    EXPECT_TRUE(IsIn("game"));
}

TEST_F(GameAttackTest, AFightWithItsPauseButtonOffDoesNotPauseOnLostFocus)
{
    Attack();
    Run(60);
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* button = ui->FindComponent(m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString("@pauseButton"));
    ASSERT_NE(nullptr, button);
    button->SetIsEnabled(false);
    m_game.Paused();
    EXPECT_FALSE(dynamic_cast<GameStatePlaying*>(m_game.GetCurrentGameState())->IsPaused());
}

/// The attack with a push service registered; it outlives the game, which ends in TearDown.
class GameAttackPushTest : public GameAttackTest
{
protected:
    MarkerPushService m_push;
};

TEST_F(GameAttackPushTest, EveryFightIsMarkedPlayedWithThePushService)
{
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);
    Attack();
    EXPECT_EQ((std::vector<std::string>{"played_game=played_game"}), m_push.m_markers);
    EXPECT_TRUE(m_push.m_tags.empty()) << "a campaign city is no leaderboard fight";
}

TEST_F(GameAttackPushTest, AFightForALeaderboardTellsThePushServiceOfTheFirstSurvivalGame)
{
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);
    WorldManager* world = m_game.GetWorldManager();
    ASSERT_NE(nullptr, world->GetCapital(0));
    world->MapSetSelectedCapital(world->GetCapital(0), true);
    Attack();
    EXPECT_EQ((std::vector<std::string>{"survival_played=true"}), m_push.m_tags);
}

// The first visit to the gadgets, from the menu's button, is told to the push service once.
TEST_F(GameAttackPushTest, TheFirstVisitToTheGadgetsFromTheMenuIsToldToThePushServiceOnce)
{
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);
    for (int visit = 0; visit < 2; ++visit)
    {
        ASSERT_TRUE(IsIn("main"));
        Press("gadgetsButton");
        Run(30);
        ASSERT_TRUE(IsIn("gadgets")) << visit;
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(30);
    }
    EXPECT_EQ((std::vector<std::string>{"gadget_selection_opened=true"}), m_push.m_tags);
}

// The menu tells the push service how far the campaign has come, so that its messages can be
// aimed at the players of a continent.
TEST_F(GameAttackPushTest, TheMenuTellsThePushServiceTheCampaignsProgress)
{
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);
    m_game.ReloadCurrentUserData();
    Run(2);
    ASSERT_TRUE(IsIn("main"));
    std::vector<std::string> const expected = {"current_continent_number=0", "current_continent_name=THE IRON STEPPES",
                                               "current_city_number=0"};
    EXPECT_EQ(expected, m_push.m_tags);
}

// With a bank too, the push service hears the player's two balances.
TEST_F(GameAttackPushTest, TheMenuTellsThePushServiceTheBankBalances)
{
    FixedBankService bank;
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);
    Vantle::ServiceManager::GetInstance()->AddService<BankAggregate>(&bank);
    m_game.ReloadCurrentUserData();
    Run(2);
    ASSERT_TRUE(IsIn("main"));
    Vantle::ServiceManager::GetInstance()->RemoveService(&bank);
    std::vector<std::string> const expected = {"current_continent_number=0", "current_continent_name=THE IRON STEPPES",
                                               "current_city_number=0", "prism_amount=42", "cash_amount=1350"};
    EXPECT_EQ(expected, m_push.m_tags);
}

// A returning player's plain menu start signs the game services in, quietly, as the account's
// default user.
TEST_F(GameAttackTest, TheMenuStartSignsTheGameServicesIn)
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    if (Vantle::ILoginService* platform = services->GetService<Vantle::ILoginService>("Provider_GameCenter"))
    {
        services->RemoveService(platform);
    }
    RecordingLoginService login;
    services->AddService<Vantle::LoginServiceAggregate>(&login);
    m_game.ReloadCurrentUserData();
    Run(2);
    services->RemoveService(&login);
    ASSERT_TRUE(IsIn("main"));
    ASSERT_EQ(Vantle::AsciiString("triggerMenuStart"),
              dynamic_cast<GameStateMain*>(m_game.GetCurrentGameState())->GetLastOpening());
    ASSERT_EQ(1, login.m_logins);
    EXPECT_EQ(Vantle::ServiceManager::GetDefaultUser("Provider_Quoinnet"), login.m_user);
    EXPECT_FALSE(login.m_forced);
}

TEST_F(GameAttackTest, TheFightLoadsItsAtlasesAndLeavingUnloadsThem)
{
    auto const loaded = [this](Vantle::AsciiString const& name) {
        GamePropertyContainer* atlases = m_game.GetTextureAtlases();
        int const index = atlases->FindChildIterator(name);
        auto* atlas = index < atlases->GetSize() ? dynamic_cast<GamePropertyTextureAtlas*>(atlases->GetChild(index).Get()) : nullptr;
        EXPECT_NE(nullptr, atlas) << name._GetPtr();
        return atlas != nullptr && atlas->GetAtlas() != nullptr && atlas->GetAtlas()->IsTextureDataLoaded();
    };
    ContinentProperties* continent = m_game.GetWorldManager()->GetCurrentContinent();
    ASSERT_NE(nullptr, continent);
    std::vector<Vantle::AsciiString> names;
    for (char const* name : {"groundEnemies", "explosionEffects", "powerupBuilding", "missionBuilding", "buildingDamage"})
    {
        names.push_back(Vantle::AsciiString(name));
    }
    names.push_back(continent->m_buildingAtlas);
    for (Vantle::AsciiString const& name : names)
    {
        EXPECT_FALSE(loaded(name)) << name._GetPtr();
    }
    Attack();
    for (Vantle::AsciiString const& name : names)
    {
        EXPECT_TRUE(loaded(name)) << name._GetPtr();
    }
    m_game.ChangeState(Vantle::AsciiString("main"));
    Run(3);
    ASSERT_TRUE(IsIn("main"));
    for (Vantle::AsciiString const& name : names)
    {
        EXPECT_FALSE(loaded(name)) << name._GetPtr();
    }
    // The robot's and the flying units' atlases stay loaded for the game's life.
    EXPECT_TRUE(loaded(Vantle::AsciiString("snakeAtlas")));
    EXPECT_TRUE(loaded(Vantle::AsciiString("airEnemies")));
}

TEST_F(GameAttackTest, ShowCollisionDrawsTheShapesOfTheChosenCollisionTypes)
{
    Attack();
    DebugProperties* debug = m_game.GetDebugProperties();
    ASSERT_NE(nullptr, debug);
    int const index = debug->FindChildIterator(Vantle::AsciiString("show collision"));
    ASSERT_LT(index, debug->GetSize());
    GameProperty* show = debug->GetChild(index).Get();
    // Counts the shapes drawn and not drawn of entities of the type, and of all others.
    struct Drawn
    {
        int chosenOn = 0;
        int chosenOff = 0;
        int otherOn = 0;
        int other = 0;
    };
    auto const count = [this](u32 type) {
        Drawn drawn;
        EntityManager* manager = m_game.GetEntityManager();
        for (int b = 0; b < manager->GetBuilderCount(); ++b)
        {
            IEntityBuilder* builder = manager->GetBuilderAtIndex(b);
            for (IEntity* entity = builder->GetFirst(); entity != builder->GetLast(); entity = entity->GetNext())
            {
                auto* circle = dynamic_cast<Vantle::ColCircle*>(entity->GetCollisionShape());
                if (circle == nullptr)
                {
                    continue;
                }
                bool const chosen = (entity->GetCollisionType() & type) != 0;
                (chosen ? (circle->IsDebugDrawOn() ? drawn.chosenOn : drawn.chosenOff)
                        : (circle->IsDebugDrawOn() ? drawn.otherOn : drawn.other))++;
            }
        }
        return drawn;
    };
    show->SetValueFromString(Vantle::AsciiString("CF_BUILDING"));
    Drawn buildings = count(Collision::CF_BUILDING);
    EXPECT_GT(buildings.chosenOn, 0);
    EXPECT_EQ(0, buildings.chosenOff);
    EXPECT_EQ(0, buildings.otherOn);
    EXPECT_GT(buildings.other, 0) << "the robot's segments have shapes too";
    show->SetValueFromString(Vantle::AsciiString("CF_NONE"));
    Drawn none = count(Collision::CF_BUILDING | Collision::CF_PLAYER);
    EXPECT_EQ(0, none.chosenOn + none.otherOn);
}

// A segment dropped where a unit or a building fell is heard as it lands, and shows its type's
// landing effect there.
TEST_F(GameAttackTest, ASegmentDroppedInTheCityLandsWithItsSoundAndItsEffect)
{
    Attack();
    Run(120);
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session->GetSnake());
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    auto const quiet = [sounds] {
        for (SoundCategory* category : sounds->GetCategoriesByPriority())
        {
            category->Stop();
        }
    };
    _Vector2<float> const where = session->GetSnake()->GetPos() + _Vector2<float>(300.0f, 0.0f);
    quiet();
    SnakeSegment* dropped = session->SpawnSegmentOnScreenAt(Vantle::AsciiString("powerupShield"), where);
    ASSERT_NE(nullptr, dropped);
    SnakeSegmentProperties* properties = dropped->GetSegmentProperties();
    ASSERT_FALSE(properties->m_soundCreated.IsEmpty());
    SoundCue* landed = sounds->GetCue(properties->m_soundCreated);
    ASSERT_NE(nullptr, landed);
    EXPECT_TRUE(landed->IsPlaying());

    // The bundle's drops have no landing effect of their own: one is lent to the type here.
    Vantle::AsciiString const kept = properties->m_spawnEmitter;
    properties->m_spawnEmitter = Vantle::AsciiString("explosionSmall");
    _Vector2<float> const second = where + _Vector2<float>(0.0f, 200.0f);
    ASSERT_NE(nullptr, session->SpawnSegmentOnScreenAt(Vantle::AsciiString("powerupShield"), second));
    properties->m_spawnEmitter = kept;
    int shown = 0;
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
    {
        _Vector3<float> const& at = emitter->GetPosition();
        if (Vantle::AsciiString(emitter->GetName()) == Vantle::AsciiString("explosionSmall") && at.x == second.x &&
            at.y == second.y)
        {
            EXPECT_EQ(8u, emitter->GetDrawLayer()) << "drawn with the effects";
            ++shown;
        }
    }
    EXPECT_EQ(1, shown);
}

// A player's first challenge of a capital's leaderboard is told, and marked told in the save.
TEST_F(GameAttackTest, TheFirstChallengeOfACapitalIsToldOncePerSave)
{
    PlayerSaveData& player = m_game.GetGameSave().GetPlayerSaveData();
    ASSERT_FALSE(player.IsAnalyticSent(PlayerSaveData::FIRST_SURVIVAL_LEVEL_START));
    struct Counter
    {
        void Heard(Vantle::Event const&) { ++m_count; }
        int m_count = 0;
    } firstChallenge;
    Vantle::EventManager::ListenerDelegate const heard(&firstChallenge, &Counter::Heard);
    Vantle::EventManager::GetInstance()->AddListener("firstSurvivalLevelStart", heard);
    WorldManager* world = m_game.GetWorldManager();
    ASSERT_NE(nullptr, world->GetCapital(0));
    world->MapSetSelectedCapital(world->GetCapital(0), true);
    Attack();
    EXPECT_TRUE(player.IsAnalyticSent(PlayerSaveData::FIRST_SURVIVAL_LEVEL_START));
    EXPECT_EQ(1, firstChallenge.m_count);
    Vantle::EventManager::GetInstance()->RemoveListener("firstSurvivalLevelStart", heard);
}

// Music switched on under the fight's pause plays at the pause's quiet volume; leaving the pause
// brings it back to full.
TEST_F(GameAttackTest, MusicSwitchedOnUnderThePauseStaysQuietUntilThePauseEnds)
{
    Attack();
    StateMachine::State* playing = m_game.GetCurrentGameState();
    SoundCategory* music = SoundProperties::GetGameSoundProperties()->GetCategory(Vantle::AsciiString("Music"));
    ASSERT_NE(nullptr, music);
    playing->ToPaused();
    m_game.SetMusicEnabled(nullptr, false, false);
    EXPECT_FLOAT_EQ(0.0f, music->GetCodeVolume());
    m_game.SetMusicEnabled(nullptr, true, false);
    EXPECT_FLOAT_EQ(0.3f, music->GetCodeVolume());
    EXPECT_TRUE(m_game.IsMusicEnabled());
    playing->ToUnPaused();
    EXPECT_FLOAT_EQ(1.0f, music->GetCodeVolume());
    // Out of the pause the switch gives the full volume.
    m_game.SetMusicEnabled(nullptr, false, false);
    m_game.SetMusicEnabled(nullptr, true, false);
    EXPECT_FLOAT_EQ(1.0f, music->GetCodeVolume());
}
} // namespace GameAttackTestLocal
