#include "game/states/GameStateMain.h"

#include "core/base/MissingNames.h"
#include "core/math/Colour.h"
#include "core/runtime/Timing.h"
#include "game/app/GameStartSupport.h"
#include "game/app/LeaderboardPageSupport.h"
#include "game/base/GameCamera.h"
#include "game/base/GameCoordinates.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/GameScreen.h"
#include "game/states/GadgetPicker.h"
#include "game/ui/ComponentHazelandModel.h"
#include "scene/GameBinModel.h"
#include "game/world/ComponentProperties.h"
#include "game/world/WorldMapCity.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundProperties.h"
#include "platform/linux/particles/MagicParticles.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "scene/particles/MagicParticleEmitter.h"
#include "scene/skinned/GameSkinModel.h"
#include "support/RecordingDisplay.h"
#include "support/TemporaryFolder.h"
#include "ui/UserInterfaceManager.h"
#include "ui/input/InputManager.h"
#include "ui/input/TouchInputDevice.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace GameStateMainGlobeTestLocal
{
const float kWidth = 1280.0f;
const float kHeight = 720.0f;

/// The game started on the built bundle up to its main menu on a 1280 by 720 screen, with the
/// campaign at its second capital so that the first is taken and the last two are locked.
class GameStateMainGlobeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        m_display.SetWindowSize(0, static_cast<int>(kHeight), 0, static_cast<int>(kWidth));
        std::filesystem::create_directories(m_folder / "documents");
        // The account dashboard of a first start stays shut: it would hold the menu's input.
        std::ofstream(std::filesystem::path(m_folder / "documents") / "VantleUserDeviceSettings.json")
            << R"({"QuillmarkPlus::DeviceProperties": {"shown_first_startup": true}})";
        GameStartSupport::StartGame(m_game, m_folder / "documents", m_folder / "caches");
        ASSERT_TRUE(m_game.IsLoaded());
        m_game.UpdateScreenRes();
        m_menu = dynamic_cast<GameStateMain*>(m_game.GetCurrentGameState());
        ASSERT_NE(nullptr, m_menu);
        WorldManager::ProgressInfo& progress = m_game.GetWorldManager()->GetProgress();
        progress.m_capitalProgression = 1;
        progress.m_previousCapitalProgression = 1;
        // The menu is entered again on the campaign set above, which the reload reads back.
        ASSERT_TRUE(m_game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
        m_game.ReloadCurrentUserData();
        Frames(2);
        // The gadget picker a player past the first capital meets on the menu is closed, as its X
        // does: while it is up its shade takes every tap on the menu beneath.
        m_game.GetGadgetPicker()->Close();
        Frames(2);
    }

    void TearDown() override
    {
        m_game.End();
        Vantle::InputManager::GetInstance()->Destroy();
        FileManager::GetInstance()->ClearSystems();
    }

    /// Game frames; each counts as a frame of the engine, so the UI updates in every one.
    void Frames(int count) { GameStartSupport::RunEngineFrames(m_game, count); }

    Vantle::Component* Main(char const* path)
    {
        return Vantle::UserInterfaceManager::GetInstance()->FindComponent(m_menu->GetScreen(), Vantle::AsciiString(path));
    }

    /// Presses the button as a click on it does, and lets the UI act on it.
    void Press(char const* path)
    {
        Vantle::Component* component = Main(path);
        ASSERT_NE(nullptr, component) << path;
        ASSERT_TRUE(component->IsEnabled()) << path;
        static_cast<Vantle::ComponentButton*>(component)->FireButtonClickedEvent();
        Frames(1);
    }

    /// Puts the first finger down, or lifts it, at pixels from the screen centre, y up.
    static void Finger(bool down, _Vector2<float> const& at)
    {
        Vantle::TouchInputDevice::GetInstance()->TouchEventRecieved(1, down, 0.5f + at.x / kWidth, 0.5f - at.y / kHeight,
                                                                    1.0f);
    }

    /// Where the marker of the city shows on the screen: pixels from the centre, y up.
    _Vector2<float> MarkerOnScreen(int city)
    {
        _Vector3<float> world;
        Globe().GetCity(city)->GetWorldPosition(world);
        _Vector3<float> const ui = m_menu->WorldMenuToUI(world);
        return GameCoordinates::UIToScreen(ui, GameScreen::GetSize(),
                                           Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
    }

    /// A tap through the game's touch model on the city's marker, and two frames after each edge.
    void TapMarker(int city)
    {
        _Vector2<float> const marker = MarkerOnScreen(city);
        Finger(true, marker);
        Frames(2);
        Finger(false, marker);
        Frames(2);
    }

    WorldMap& Globe() { return m_menu->GetWorldMapScreen().GetWorldMap(); }

    /// The full-screen globe, turned to rest on the capital it shows.
    void OpenMap()
    {
        Press("worldMap.openMap");
        Frames(90);
        ASSERT_TRUE(Globe().IsFullScreen());
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-globe"};
    std::vector<std::string> m_calls;
    VantleTestSupport::RecordingDisplay m_display{m_calls};
    Prototype m_game;
    GameStateMain* m_menu = nullptr;
};

TEST_F(GameStateMainGlobeTest, EnteringTheMenuBuildsTheGlobeWithAMarkerPerCapital)
{
    WorldMap& globe = Globe();
    ASSERT_NE(nullptr, m_menu->Get3DWorld());
    EXPECT_EQ(m_menu->Get3DWorld(), globe.GetWorldScene()) << "the globe joins the menu's own scene";
    ASSERT_NE(nullptr, globe.GetGlobeModel());
    EXPECT_NE(nullptr, globe.GetContinentsModel());
    EXPECT_FALSE(globe.IsFullScreen());
    ASSERT_EQ(m_game.GetWorldManager()->GetNumCapitals(), globe.GetNumCities());
    int const states[] = {WorldMapCity::STATE_COMPLETED, WorldMapCity::STATE_IDLE, WorldMapCity::STATE_LOCKED,
                          WorldMapCity::STATE_LOCKED};
    for (int i = 0; i < globe.GetNumCities(); ++i)
    {
        EXPECT_EQ(states[i], globe.GetCity(i)->GetState()) << "marker " << i;
        EXPECT_NE(nullptr, globe.GetCity(i)->GetModel()) << "marker " << i;
    }
    // The current capital faces the viewer from the globe's place on the screen.
    EXPECT_EQ(1, globe.GetSelectedIndex());
    EXPECT_EQ(globe.GetSelectedCity(), globe.GetSettledCity());
    EXPECT_EQ(GameStateMain::kGlobeLayer, m_menu->GetGlobeLayer());
    EXPECT_TRUE(m_menu->DrawsUserInterface());
}

TEST_F(GameStateMainGlobeTest, ATapOnAMarkerOfTheFullScreenGlobeSelectsThatCapitalForTheAttack)
{
    OpenMap();
    EXPECT_TRUE(Main("worldMap.globeInput")->IsEnabled());
    EXPECT_EQ("Location 2: Sunspire", static_cast<Vantle::ComponentText*>(Main("worldMap.@location.text"))->GetString());
    EXPECT_TRUE(Main("worldMap.fullScreen.campaign")->IsEnabled());
    WorldMapCity const& taken = *Globe().GetCity(0);
    ASSERT_TRUE(Globe().IsSelectable(taken, nullptr));

    // A tap through the game's touch model, on the marker of the capital taken before.
    TapMarker(0);
    EXPECT_EQ(0, Globe().GetSelectedIndex());
    EXPECT_TRUE(Main("worldMap.fullScreen.challenge")->IsEnabled());
    EXPECT_FALSE(Main("worldMap.fullScreen.campaign")->IsEnabled());

    // The capital taken is chosen for a challenge: the attack goes there, and the map closes.
    Press("worldMap.fullScreen.challenge");
    WorldManager* world = m_game.GetWorldManager();
    EXPECT_EQ(world->GetCapital(0), world->GetSelectedCapital());
    EXPECT_EQ(static_cast<WorldManager::CityBase*>(world->GetCapital(0)), world->GetSessionCity());
    EXPECT_FALSE(Main("worldMap.globeInput")->IsEnabled());
    Frames(2);
    EXPECT_FALSE(Globe().IsFullScreen());
}

TEST_F(GameStateMainGlobeTest, ACapitalChosenForAChallengeShowsTheBestScoreOnItsLeaderboardInPlaceOfTheSidePanel)
{
    WorldManager* world = m_game.GetWorldManager();
    u64 const best = 1234567u;
    PlayerSaveData& player = m_game.GetGameSave().GetPlayerSaveData();
    player.SubmitHighScore(world->GetCapital(0)->GetLeaderboardId(), best);
    ASSERT_EQ(best, player.GetHighScore(world->GetCapital(0)->GetLeaderboardId()));
    ASSERT_NE(nullptr, Main("worldMap.survival"));
    EXPECT_FALSE(Main("worldMap.survival")->IsEnabled());
    EXPECT_TRUE(Main("sidePanel")->IsEnabled());
    OpenMap();
    TapMarker(0);
    Press("worldMap.fullScreen.challenge");
    ASSERT_EQ(world->GetCapital(0), world->GetSelectedCapital());
    EXPECT_TRUE(Main("worldMap.survival")->IsEnabled());
    EXPECT_FALSE(Main("sidePanel")->IsEnabled());
    auto* score = dynamic_cast<Vantle::ComponentText*>(Main("worldMap.survival.bestScore"));
    ASSERT_NE(nullptr, score);
    EXPECT_EQ(CreateMoneyString(best, false), score->GetDisplayedString());
    // No friend ahead: the friend's lines stay empty.
    auto* friendName = dynamic_cast<Vantle::ComponentText*>(Main("worldMap.survival.friendName"));
    ASSERT_NE(nullptr, friendName);
    EXPECT_EQ("", friendName->GetDisplayedString());
    // The full-screen globe takes the panel away again.
    Press("worldMap.openMap");
    EXPECT_FALSE(Main("worldMap.survival")->IsEnabled());
}

// The best shown is the player's own row on the capital's board when that is higher than the score
// saved here: a best set on another device.
TEST_F(GameStateMainGlobeTest, AChallengesBestScoreIsThePlayersRowOnTheBoardWhenThatIsHigher)
{
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    m_game.GetGameSave().GetPlayerSaveData().SubmitHighScore(capital->GetLeaderboardId(), 1000u);
    Vantle::IUser* player = LeaderboardPageSupport::SignIn();
    ASSERT_NE(nullptr, player);
    LeaderboardPageSupport::BoardPage page({LeaderboardPageSupport::BoardRow(player, 4000, 3)});
    capital->GetLeaderboard().CacheLeaderboardRecords(&page);
    OpenMap();
    TapMarker(0);
    Press("worldMap.fullScreen.challenge");
    ASSERT_EQ(capital, world->GetSelectedCapital());
    auto* score = dynamic_cast<Vantle::ComponentText*>(Main("worldMap.survival.bestScore"));
    ASSERT_NE(nullptr, score);
    EXPECT_EQ(CreateMoneyString(4000u, false), score->GetDisplayedString());
}

// A friend is named as the one to beat only with a score above the player's best; a friend behind
// (or one who has not played) leaves the lines empty.
TEST_F(GameStateMainGlobeTest, AChallengeNamesAFriendToBeatOnlyWhenTheFriendsScoreIsAboveTheBest)
{
    struct Case
    {
        char const* m_name;
        i64 m_friendScore;
        std::string m_shownName;
        std::string m_shownScore;
    };
    Case const cases[] = {{"ahead", 9000, "Ash", CreateMoneyString(9000u, false)}, {"behind", 0, "", ""}};
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    Vantle::IUser* player = LeaderboardPageSupport::SignIn();
    ASSERT_NE(nullptr, player);
    LeaderboardPageSupport::BoardUser ash("Ash");
    OpenMap();
    for (Case const& board : cases)
    {
        SCOPED_TRACE(board.m_name);
        LeaderboardPageSupport::BoardPage page(
            {LeaderboardPageSupport::BoardRow(&ash, board.m_friendScore, 1), LeaderboardPageSupport::BoardRow(player, 4000, 2)});
        capital->GetLeaderboard().CacheLeaderboardRecords(&page);
        TapMarker(0);
        Press("worldMap.fullScreen.challenge");
        ASSERT_EQ(capital, world->GetSelectedCapital());
        auto* name = dynamic_cast<Vantle::ComponentText*>(Main("worldMap.survival.friendName"));
        auto* score = dynamic_cast<Vantle::ComponentText*>(Main("worldMap.survival.bestScoreFriend"));
        ASSERT_NE(nullptr, name);
        ASSERT_NE(nullptr, score);
        EXPECT_EQ(board.m_shownName, name->GetDisplayedString());
        EXPECT_EQ(board.m_shownScore, score->GetDisplayedString());
        Press("worldMap.openMap");
        Frames(90);
    }
}

TEST_F(GameStateMainGlobeTest, ALockedCapitalTappedCannotBeChosenAndTheCampaignCityStays)
{
    OpenMap();
    int locked = -1;
    for (int i = 2; i < Globe().GetNumCities() && locked < 0; ++i)
    {
        locked = Globe().IsSelectable(*Globe().GetCity(i), nullptr) ? i : -1;
    }
    ASSERT_GE(locked, 0) << "a locked capital faces the viewer";
    TapMarker(locked);
    EXPECT_EQ(locked, Globe().GetSelectedIndex());
    EXPECT_TRUE(Main("worldMap.fullScreen.locked")->IsEnabled());
    EXPECT_FALSE(Main("worldMap.fullScreen.campaign")->IsEnabled());

    // Back: the globe returns to the capital it showed, and the next attack is the campaign's.
    Press("worldMap.fullScreen.back");
    EXPECT_EQ(1, Globe().GetSelectedIndex());
    EXPECT_EQ(nullptr, m_game.GetWorldManager()->GetSelectedCapital());
    EXPECT_FALSE(Main("worldMap.globeInput")->IsEnabled());
}

// Under the open globe's title a pip per capital lights the one picked, as the picking moves.
TEST_F(GameStateMainGlobeTest, TheOpenGlobeLightsThePipOfTheCapitalPicked)
{
    Vantle::MissingNames::Clear();
    OpenMap();
    u32 const lit = 0xFFFFE9B0u;
    for (int const picked : {1, 2, 0, 3})
    {
        Globe().SetSelected(picked, false);
        Globe().StartSlerpToSelected(0.0f);
        Frames(1);
        for (int pip = 0; pip < 4; ++pip)
        {
            std::string const path = "worldMap.fullScreen.capitalPips.pip" + std::to_string(pip);
            Vantle::Component* quad = Main(path.c_str());
            ASSERT_NE(nullptr, quad) << path;
            u32 const top = ComponentProperties::Get(quad, "colourTopLeft", Colour()).GetARGB();
            EXPECT_EQ(pip == picked, top == lit) << "picked " << picked << ", pip " << pip;
        }
    }
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}

// The open globe shows the mission the campaign is on, one past the missions won at its capital,
// while the side panel beside the small globe keeps the threat level itself.
TEST_F(GameStateMainGlobeTest, TheOpenGlobeShowsTheMissionTheCampaignIsOn)
{
    m_game.GetWorldManager()->GetProgress().m_threatLevel = 2;
    ASSERT_TRUE(m_game.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS));
    m_game.ReloadCurrentUserData();
    Frames(2);
    m_game.GetGadgetPicker()->Close();
    Frames(2);
    auto* side = dynamic_cast<Vantle::ComponentText*>(Main("sidePanel.threatLevelValue"));
    ASSERT_NE(nullptr, side);
    EXPECT_EQ("2", side->GetString());
    OpenMap();
    auto* mission = dynamic_cast<Vantle::ComponentText*>(Main("worldMap.fullScreen.threatLevelValue"));
    ASSERT_NE(nullptr, mission);
    EXPECT_TRUE(mission->IsEnabled());
    EXPECT_EQ("3", mission->GetString());
    EXPECT_EQ("2", side->GetString());
}

// A screen that lacks a part the globe's controller binds is reported by the part's name.
TEST_F(GameStateMainGlobeTest, APartTheGlobesScreenLacksIsReported)
{
    Vantle::MissingNames::Clear();
    m_menu->GetWorldMapScreen().Init(Main("sidePanel"));
    std::vector<std::string> named;
    for (Vantle::MissingNames::Record const& record : Vantle::MissingNames::Reported())
    {
        named.push_back(record.m_name);
    }
    for (char const* part : {"@globeDummy", "@globeInput", "@leaderboardList", "@location", "@locks"})
    {
        EXPECT_NE(named.end(), std::find(named.begin(), named.end(), std::string(part))) << part;
    }
    // The side panel has a threat text of its own.
    EXPECT_EQ(named.end(), std::find(named.begin(), named.end(), std::string("@threatLevelValue")));
}

TEST_F(GameStateMainGlobeTest, ATapOutsideTheFullScreenGlobeOrOnTheSmallGlobeSelectsNothing)
{
    TapMarker(0);
    EXPECT_EQ(1, Globe().GetSelectedIndex());
}

TEST_F(GameStateMainGlobeTest, LeavingTheMenuLetsTheGlobeAndItsMarkersGo)
{
    m_menu->Exit();
    EXPECT_EQ(0, Globe().GetNumCities());
    EXPECT_EQ(nullptr, Globe().GetGlobeModel());
    EXPECT_EQ(-1, Globe().GetSelectedIndex());
    // Entered again, the menu builds them anew.
    m_game.ReloadCurrentUserData();
    Frames(1);
    EXPECT_EQ(4, Globe().GetNumCities());
}

TEST_F(GameStateMainGlobeTest, TheRestingGlobesScriptedTurnPlaysOutInHalfItsDuration)
{
    // Away from the current capital, then the scripted two-second turn back to it, which the
    // resting globe steps twice a frame.
    Globe().SetSelected(0, true);
    Globe().StartSlerpToSelected(0.0f);
    m_menu->WorldMapSequence(Vantle::AsciiString("gotoCurrent"));
    ASSERT_TRUE(Globe().IsSlerping());
    float const duration = Globe().GetSlerpDuration();
    EXPECT_EQ(2.0f, duration);
    int const frames = static_cast<int>(duration / GameStartSupport::kFrameTime + 0.5f) / 2;
    Frames(frames - 2);
    EXPECT_TRUE(Globe().IsSlerping());
    EXPECT_NEAR(duration - 4.0f * GameStartSupport::kFrameTime, Globe().GetSlerpElapsed(), 1e-3f);
    Frames(3);
    EXPECT_FALSE(Globe().IsSlerping());
    EXPECT_EQ(Globe().GetCity(1), Globe().GetSettledCity());
}

// The open globe left alone for five seconds tells the player how to work it in a bubble; closing
// the globe hides the bubble again.
TEST_F(GameStateMainGlobeTest, TheOpenGlobeLeftAloneShowsItsHintBubbleAndClosingItHidesIt)
{
    Vantle::MissingNames::Clear();
    OpenMap();
    Vantle::Component* hints = Main("worldMap.hints");
    ASSERT_NE(nullptr, hints);
    // Opened a second and a half ago: not yet after three seconds more, then it fades in.
    Frames(180);
    EXPECT_FALSE(hints->IsEnabled());
    Frames(36);
    EXPECT_TRUE(hints->IsEnabled());
    EXPECT_TRUE(hints->IsAnimationPlaying(Vantle::AsciiString("show"), false));
    Press("worldMap.fullScreen.back");
    Frames(2);
    EXPECT_FALSE(Globe().IsFullScreen());
    EXPECT_FALSE(hints->IsEnabled());
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}

// The capital just taken falls on the menu's globe in smoke and with a blast: the menu runs and
// draws the particles of the effect its marker starts.
TEST_F(GameStateMainGlobeTest, TheRuinsOfACapitalFallingOnTheGlobeSmokeInTheMenu)
{
    WorldMapCity* city = Globe().GetCity(0);
    ASSERT_NE(nullptr, city);
    city->ToDestroying();
    // It falls with a blast the player hears.
    SoundCue const* blast = SoundProperties::GetGameSoundProperties()->GetCue(Vantle::AsciiString("uiCapitalDestroy"));
    ASSERT_NE(nullptr, blast);
    EXPECT_TRUE(blast->IsPlaying());
    Vantle::MagicParticleEmitter* smoke = nullptr;
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
    {
        auto* magic = dynamic_cast<Vantle::MagicParticleEmitter*>(emitter.Get());
        if (magic != nullptr && Vantle::AsciiString(magic->GetName()) == Vantle::AsciiString("cityDemolished"))
        {
            smoke = magic;
        }
    }
    ASSERT_NE(nullptr, smoke);
    ASSERT_EQ(0, Magic_GetParticleCount(smoke->GetKitHandle()));
    // Drawn before it has emitted: the draw looks for its particles and finds none yet.
    m_game.Draw(GameStartSupport::kFrameTime);
    EXPECT_EQ(1, smoke->GetEmptyDrawCount());
    Frames(30);
    EXPECT_EQ(m_menu, m_game.GetCurrentGameState());
    EXPECT_GT(Magic_GetParticleCount(smoke->GetKitHandle()), 0);
}

// The menu that shows a won capital plays its fall on the globe: the capital blows up, the globe
// turns to the next continent's capital and lights it up, the gadget the capital earned is offered
// and the new continent counts as seen.
TEST_F(GameStateMainGlobeTest, AFallenCapitalBlowsUpOnTheGlobeAndTheNextContinentIsUnlocked)
{
    WorldManager::ProgressInfo& progress = m_game.GetWorldManager()->GetProgress();
    // The first capital has just fallen: the menu is entered with the campaign on the second.
    m_menu->Exit();
    m_game.ReloadCurrentUserData();
    progress.m_previousCapitalProgression = 0;
    Frames(2);
    m_game.GetGadgetPicker()->Close();
    Frames(1);
    ASSERT_EQ(nullptr, m_game.GetGadgetPicker()->GetScreen());
    ASSERT_EQ(WorldMapCity::STATE_IDLE, Globe().GetCity(0)->GetState());
    ASSERT_EQ(WorldMapCity::STATE_LOCKED, Globe().GetCity(1)->GetState());
    ASSERT_EQ(0, Globe().GetSelectedIndex());
    Vantle::MissingNames::Clear();

    ASSERT_TRUE(m_menu->GetScreen()->InvokeTrigger(Vantle::AsciiString("worldMap.triggerCapitalFalls")));
    Frames(150);
    EXPECT_EQ(WorldMapCity::STATE_IDLE, Globe().GetCity(0)->GetState());
    Frames(60);
    int const blast = Globe().GetCity(0)->GetState();
    EXPECT_TRUE(blast == WorldMapCity::STATE_DESTROYING || blast == WorldMapCity::STATE_COMPLETED) << blast;
    Frames(180);
    EXPECT_EQ(WorldMapCity::STATE_COMPLETED, Globe().GetCity(0)->GetState());
    EXPECT_EQ(1, Globe().GetSelectedIndex());
    Frames(60);
    EXPECT_EQ(WorldMapCity::STATE_UNLOCK, Globe().GetCity(1)->GetState());
    Frames(100);
    EXPECT_EQ(WorldMapCity::STATE_IDLE, Globe().GetCity(1)->GetState());
    EXPECT_EQ(1, progress.m_previousCapitalProgression);
    ASSERT_NE(nullptr, m_game.GetGadgetPicker()->GetScreen());
    EXPECT_EQ(0, static_cast<int>(m_game.GetGadgetPicker()->GetSlot()));
    // The blast, the unlock chime and their effects are all in the bundle.
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}

// The full-screen globe on a capital taken shows that capital's scores panel, and says why
// when no page can come: here no player is signed in to the game services.
TEST_F(GameStateMainGlobeTest, ACapitalTakenOnTheFullScreenGlobeShowsItsScoresPanelOrWhyItCannot)
{
    Vantle::MissingNames::Clear();
    OpenMap();
    Vantle::Component* panel = Main("worldMap.fullScreen.leaderboard");
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(panel->IsEnabled());
    Globe().SetSelected(0, false);
    Globe().StartSlerpToSelected(0.0f);
    EXPECT_TRUE(panel->IsEnabled());
    Frames(10);
    EXPECT_TRUE(Main("worldMap.fullScreen.leaderboard.errorText")->IsEnabled());
    EXPECT_FALSE(Main("worldMap.fullScreen.leaderboard.leaderboardList")->IsEnabled());
    EXPECT_FALSE(Main("worldMap.fullScreen.leaderboard.loadingText")->IsEnabled());
    // The list the screen fills is the panel's own, and every board the capitals name exists.
    EXPECT_EQ(Main("worldMap.fullScreen.leaderboard.leaderboardList"), Main("@leaderboardList"));
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());

    // The current capital has no challenge: no scores panel.
    Globe().SetSelected(1, false);
    Globe().StartSlerpToSelected(0.0f);
    EXPECT_FALSE(panel->IsEnabled());
}

// The mini map's continent lies level in its panel, its far side tipped away up the screen: the
// menu camera keeps the world's y up the screen, and the model is laid for that. (Seen in
// perspective from the screen's middle, the far side leans off the near side's line.)
TEST_F(GameStateMainGlobeTest, TheMiniMapContinentLiesLevelInItsPanel)
{
    GameCamera* camera = m_game.GetMenuCamera();
    ASSERT_NE(nullptr, camera);
    auto* base = dynamic_cast<ComponentHazelandModel*>(Main("sidePanel.miniMap.base"));
    ASSERT_NE(nullptr, base);
    ASSERT_TRUE(base->GetBinModel());
    _Matrix44<float> const& place = base->GetBinModel()->m_transform;
    auto onScreen = [&](float x, float y) {
        _Vector3<float> const world(x * place.m[0] + y * place.m[4] + place.m[12],
                                    x * place.m[1] + y * place.m[5] + place.m[13],
                                    x * place.m[2] + y * place.m[6] + place.m[14]);
        return camera->ScreenPos3D(world);
    };
    float const reach = 100.0f;
    _Vector2<float> const west = onScreen(-reach, 0.0f);
    _Vector2<float> const east = onScreen(reach, 0.0f);
    _Vector2<float> const south = onScreen(0.0f, -reach);
    _Vector2<float> const north = onScreen(0.0f, reach);
    EXPECT_GT(east.x - west.x, reach);
    EXPECT_NEAR(west.y, east.y, 1.0f);
    EXPECT_GT(north.y - south.y, reach * 0.25f);
    EXPECT_LT(std::fabs(north.x - south.x), (north.y - south.y) * 0.5f);
}

// A finger put down beside the picker's panel holds the input until it lifts: dragged over a perk
// and lifted there, it picks nothing; a tap on the same place picks that perk.
TEST_F(GameStateMainGlobeTest, AFingerDownBesideTheGadgetPickerHoldsTheInputUntilItLifts)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    picker->Show(1, nullptr);
    Frames(3);
    ASSERT_NE(nullptr, picker->GetScreen());
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* trap = ui->FindComponent(picker->GetScreen(), Vantle::AsciiString("@focusTrap"));
    ASSERT_NE(nullptr, trap);
    int const before = picker->GetHighlightedPerk();
    // Workspace points, as pixels from the centre, y up: the shade's top-left and a perk.
    _Vector2<float> const beside(30.0f - kWidth * 0.5f, kHeight * 0.5f - 60.0f);
    _Vector2<float> const perk(0.0f, kHeight * 0.5f - 385.0f);

    Finger(true, beside);
    Frames(2);
    EXPECT_EQ(trap, ui->GetFocusedComponent());
    for (int step = 1; step <= 4; ++step)
    {
        Finger(true, beside + (perk - beside) * (static_cast<float>(step) / 4.0f));
        Frames(1);
        EXPECT_EQ(trap, ui->GetFocusedComponent()) << step;
    }
    Finger(false, perk);
    Frames(2);
    EXPECT_EQ(nullptr, ui->GetFocusedComponent());
    EXPECT_EQ(before, picker->GetHighlightedPerk());

    Finger(true, perk);
    Frames(1);
    Finger(false, perk);
    Frames(2);
    EXPECT_NE(before, picker->GetHighlightedPerk());
    EXPECT_GE(picker->GetHighlightedPerk(), 0);
}
} // namespace GameStateMainGlobeTestLocal
