// What the running scenario shows the player on the play screen: its widget and objective counter,
// the report that rises when it is won, the mission's small bar and its final alert. Frames here
// count as engine frames, as in the running game, so the HUD's animations advance.
#include "game/app/GameStartSupport.h"
#include "game/app/LeaderboardPageSupport.h"
#include "game/app/ScenarioTestSupport.h"

#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "core/text/StringHash.h"

#include "game/base/GamePropertyEnums.h"
#include "game/base/GameTextUtilities.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/Enemy.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/ui/ScenarioHudTargetIcons.h"
#include "game/world/Building.h"
#include "game/world/Leaderboard.h"
#include "game/world/Map.h"
#include "game/world/MapSection.h"
#include "game/world/MissionProperties.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"
#include "game/world/WorldPropertyDeclare.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/texture/ComponentTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace GameScenarioHudTestLocal
{
/// More frames than the robot takes to reach the scenario's map section.
/// More frames than the enemies of a scenario take to be placed and destroyed.
const int kMostFightFrames = 1200;
/// More frames than a knocked-down building takes to collapse.
const int kMostCollapseFrames = 300;
/// More than any enemy's or building's health.
const float kLethalDamage = 1.0e6f;
/// The report's place below the screen's bottom edge while it is down.
const float kReportDownY = 724.0f;
/// Frames of the report's rise or fall, and a little more.
const int kReportMoveFrames = 30;
/// The final alert comes four seconds into the robot's journey.
const int kAlertDelayFrames = 240;
/// The alert is still up two seconds later, and gone three more seconds on.
const int kAlertReadFrames = 120;
const int kAlertGoneFrames = 180;
/// A scenario's dialogue of two lines has been read out by then.
const int kMostDialogueFrames = 900;
/// Well beyond the edge of the screen, from the robot.
const float kOffScreen = 3000.0f;
/// The indices of one quad in a draw call.
const size_t kQuadIndices = 6;
/// The opacity of a target's small picture in its marker.
const float kMiniTargetAlpha = 180.0f;
/// Further than the robot walks while the alert comes and goes.
const float kLongJourney = 20000.0f;
/// The missions' picture beside their objectives (data/ui/mission/city.png).
const char* const kMissionPicture = "64 by 64";

class GameScenarioHudTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    GameSession* Session() { return m_game.GetCurrentSession(); }
    GameHud& Hud() { return Session()->GetHud(); }

    Vantle::Component* FindInHud(char const* path)
    {
        return Hud().GetRoot()->GetComponent(Vantle::AsciiString(path));
    }

    /// The picture's size as loaded; 0 by 0 when it shows none.
    std::string PictureSize(char const* path)
    {
        auto* picture = dynamic_cast<Vantle::ComponentTexture*>(FindInHud(path));
        return picture == nullptr ? std::string("(no picture)")
                                  : std::to_string(picture->GetTextureWidth()) + " by " + std::to_string(picture->GetTextureHeight());
    }

    /// What the text of that path shows; "(missing)" when there is no such text.
    std::string Shown(char const* path)
    {
        auto* text = dynamic_cast<Vantle::ComponentText*>(FindInHud(path));
        return text != nullptr ? text->GetDisplayedString() : std::string("(missing)");
    }

    bool IsShown(char const* path)
    {
        Vantle::Component* component = FindInHud(path);
        return component != nullptr && component->IsEnabled();
    }

    float ReportY()
    {
        Vantle::Component* report = FindInHud("gameTicker.report");
        return report != nullptr ? Vantle::GetNamedProperty<_Vector3<float>>(report, "position").y : -1.0f;
    }

    /// Starts a fight and the scenario of that name in it, as the scenario manager does when it
    /// moves on. Without a mission (an empty name) the fight is for the first capital's
    /// leaderboard; with one, the first city's session starts over with that mission and the
    /// scenario follows the mission's first, once the robot has reached the first's section.
    Scenario* StartScenario(char const* name, char const* mission)
    {
        WorldManager* world = m_game.GetWorldManager();
        MissionProperties* missionProperties = nullptr;
        if (*mission == '\0')
        {
            world->MapSetSelectedCapital(world->GetCapital(0), true);
        }
        else
        {
            WorldProperties* properties = world->GetWorldProperties();
            for (int index = 0; index < properties->GetNumMissions() && missionProperties == nullptr; ++index)
            {
                if (properties->GetMission(index)->GetID() == Vantle::AsciiString(mission))
                {
                    missionProperties = properties->GetMission(index);
                }
            }
            auto* city = dynamic_cast<WorldManager::CityNonCapital*>(world->GetSessionCity());
            if (missionProperties == nullptr || city == nullptr)
            {
                return nullptr;
            }
            // The same place, with the mission asked for; the world owns the city from here.
            world->SetCurrentCity(
                new WorldManager::CityNonCapital(city->GetLocation(), missionProperties, city->GetContinent()));
        }
        Attack();
        ScenarioManager* manager = world->GetScenarioManager();
        if (Session() == nullptr || manager == nullptr)
        {
            return nullptr;
        }
        Scenario& scenario = Session()->GetScenario();
        if (missionProperties != nullptr)
        {
            // The mission starts over at once, as the session begins it, and its first scenario
            // brings the robot to its section.
            manager->Init(missionProperties);
        }
        RunUntilExecuting(scenario);
        ScenarioProperties* properties =
            FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString(name));
        if (properties == nullptr)
        {
            return nullptr;
        }
        scenario.Init(properties, manager, 0);
        return &scenario;
    }

    void RunUntilExecuting(Scenario& scenario)
    {
        ScenarioTestSupport::RunUntilExecuting(scenario, [this]() { Run(1); });
    }

    template <typename T>
    static std::vector<T*> Living(Vantle::AsciiString const& type)
    {
        std::vector<T*> living;
        IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(type);
        for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr;
             entity = builder->GetNext(entity))
        {
            if (!entity->IsSetToDestroy())
            {
                living.push_back(static_cast<T*>(entity));
            }
        }
        return living;
    }
};

// A won scenario raises its report from the bottom edge: the scenario's title and subtitle, its
// number and the money the fight earned in it. A second later it goes down again.
TEST_F(GameScenarioHudTest, AWonScenarioRaisesItsReportWithWhatItEarnedAndLowersItASecondLater)
{
    Scenario* scenario = StartScenario("ScenarioClearStreets", "");
    ASSERT_NE(nullptr, scenario);
    u32 const start = m_game.GetScoring().m_score;
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    EXPECT_FALSE(Hud().IsReportShown());
    EXPECT_EQ(kReportDownY, ReportY());

    for (int frame = 0; frame < kMostFightFrames && scenario->GetResult() == Scoring::RESULT_NONE; ++frame)
    {
        for (Enemy* enemy : Living<Enemy>(ENTITY_TYPE_ENEMY))
        {
            enemy->TakeDamage(kLethalDamage, nullptr);
        }
        Run(1);
    }
    ASSERT_EQ(Scoring::RESULT_WON, scenario->GetResult());
    ASSERT_TRUE(Hud().IsReportShown());
    // The scenario's bonus is paid after the report is written: the report shows the kills' money.
    u32 const earned = m_game.GetScoring().m_score - start - static_cast<u32>(scenario->GetProperties()->m_bonusPoints);
    EXPECT_GT(earned, 0u);
    EXPECT_EQ(CreateMoneyString(earned, false), Shown("@damageAmount"));
    EXPECT_EQ("STREETS CLEARED", Shown("@scenarioText"));
    EXPECT_EQ("No troops are left to stop you.", Shown("@subtitle"));
    EXPECT_EQ(std::to_string(scenario->GetManager()->GetScenarioCounter() + 1), Shown("gameTicker.report.number"));
    Run(kReportMoveFrames);
    EXPECT_LT(ReportY(), 720.0f - 80.0f);
    // The report stays up while the scenario's success dialogue plays; its second runs after.
    ASSERT_NE(nullptr, scenario->GetCurrentCameo());
    for (int frame = 0; frame < kMostDialogueFrames && scenario->GetCurrentCameo() != nullptr; ++frame)
    {
        Run(1);
    }
    ASSERT_EQ(nullptr, scenario->GetCurrentCameo());
    EXPECT_TRUE(Hud().IsReportShown());

    int frames = 0;
    while (frames < 120 && Hud().IsReportShown())
    {
        Run(1);
        ++frames;
    }
    EXPECT_FALSE(Hud().IsReportShown());
    EXPECT_NEAR(61, frames, 2);
    Run(kReportMoveFrames);
    EXPECT_EQ(kReportDownY, ReportY());
}

// A scenario whose target is an enemy names it on the bar of its health, in the player's words:
// the data names it by its key in the string table, and the bar showed the key.
TEST_F(GameScenarioHudTest, TheTargetsHealthBarNamesTheTargetInWords)
{
    Scenario* scenario = StartScenario("ScenarioWarlord", "");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    for (int frame = 0; frame < kMostFightFrames && !IsShown("bossBar"); ++frame)
    {
        Run(1);
    }
    ASSERT_TRUE(IsShown("bossBar"));
    EXPECT_EQ("WAR MACHINE", Shown("bossBar.text"));
}

// A mission's scenario that asks for targets destroyed shows the mission's objective beside the
// count of those destroyed out of all, marks the targets, and counts each one as it falls. The
// mission's first scenario also brings in the mission's small bar.
TEST_F(GameScenarioHudTest, TheObjectiveCounterShowsTheTargetsDestroyedOutOfAllAndCountsEachOne)
{
    Scenario* scenario = StartScenario("ScenarioFlattenTheDepot", "MissionDepot");
    ASSERT_NE(nullptr, scenario);
    EXPECT_EQ(SCENARIO_HUD_BUILDING_TARGET, Hud().GetScenarioHudType());
    EXPECT_FALSE(IsShown("@objectiveCounter"));
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    Run(2);

    EXPECT_TRUE(IsShown("missionMiniBar"));
    EXPECT_EQ("The army stores its arms here", Shown("missionMiniBar.text"));
    EXPECT_EQ(kMissionPicture, PictureSize("missionMiniBar.missionTex"));

    std::vector<Building*> targets;
    for (Building* building : Living<Building>(ENTITY_TYPE_BUILDING))
    {
        if (building->IsScenarioBuilding())
        {
            targets.push_back(building);
        }
    }
    ASSERT_FALSE(targets.empty());
    // The robot fires as it arrives: the targets it has already flattened count from the start.
    int const total = m_game.GetCurrentSession()->GetMap().GetCurrentSection()->GetObjectiveBuildingCount();
    int const fallen = total - static_cast<int>(targets.size());
    ASSERT_GE(fallen, 0);
    EXPECT_TRUE(scenario->IsScenarioHudShown());
    ASSERT_TRUE(IsShown("@objectiveCounter"));
    EXPECT_EQ("Flatten the depot", Shown("@objectiveCounter.@objective"));
    EXPECT_EQ(kMissionPicture, PictureSize("@objectiveCounter.@objectiveImage"));
    EXPECT_EQ(std::to_string(fallen) + " / " + std::to_string(total), Shown("@objectiveCounter.@count"));
    // Each target is marked by its own icon.
    ASSERT_NE(nullptr, Hud().GetTargets());
    EXPECT_EQ(static_cast<size_t>(total), Hud().GetTargets()->size());
    EXPECT_TRUE(IsShown("@targetIndicatorContainer0"));

    // Knocked down piece by piece, as the robot's head does, the building collapses and is counted
    // once it is gone.
    for (int piece = 0; piece < Building::kPieceCount; ++piece)
    {
        if (!targets.front()->GetPiece(piece).IsRemoved())
        {
            targets.front()->GetPiece(piece).Kill();
        }
    }
    std::string const before = Shown("@objectiveCounter.@count");
    for (int frame = 0; frame < kMostCollapseFrames && Shown("@objectiveCounter.@count") == before; ++frame)
    {
        Run(1);
    }
    EXPECT_EQ(std::to_string(fallen + 1) + " / " + std::to_string(total), Shown("@objectiveCounter.@count"));
}

// A target building beyond the screen's edge is drawn small in its marker's window, faded a
// little so the HUD shows through, and left as it stood in the city.
TEST_F(GameScenarioHudTest, AnOffScreenTargetBuildingIsDrawnSmallInItsMarkersWindow)
{
    Scenario* scenario = StartScenario("ScenarioFlattenTheDepot", "MissionDepot");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    Run(2);
    ScenarioHudTargetIcons* widget = Hud().GetScenarioWidget();
    ASSERT_NE(nullptr, widget);
    size_t index = 0;
    while (index < widget->GetTargets().size() && widget->GetTargets()[index] == nullptr)
    {
        ++index;
    }
    ASSERT_LT(index, widget->GetTargets().size());
    auto* building = static_cast<Building*>(widget->GetTargets()[index]);
    AnimatedSprite* roof = building->GetPiece(0).GetSprite();
    ASSERT_NE(nullptr, roof);
    building->SetPos(Session()->GetSnake()->GetHead()->GetPos() + _Vector2<float>(kOffScreen, 0.0f));
    Run(2);
    ASSERT_FALSE(widget->IsIconOnScreen(index));
    auto* icon = dynamic_cast<Vantle::ComponentVisual*>(widget->GetIcon(index));
    ASSERT_NE(nullptr, icon);
    _Vector2<float> slot;
    float height = 0.0f;
    ASSERT_TRUE(CombatLinks::Get().m_miniTargetSlot(icon, slot, height));
    ASSERT_GT(height, 0.0f);

    _Vector2<float> const scale = roof->GetScale();
    _Vector2<float> const at = roof->GetPos();
    Colour const colour = roof->GetColour();
    Vantle::VertBatchBase* batch = m_game.GetVertBatch();
    Vantle::VertBatchLayer* ui = batch->GetLayer(DRAWLAYER_UI);
    ui->Clear();
    // What the play state draws of the HUD each frame.
    Hud().Draw();
    // Other targets off the screen draw in their own windows: the quad nearest this window is
    // the building's.
    struct Quad
    {
        float m_left = 1.0e9f, m_right = -1.0e9f, m_bottom = 1.0e9f, m_top = -1.0e9f;
        float m_alpha = 0.0f;
    };
    std::vector<Quad> quads;
    for (unsigned int call = 0; call < ui->GetDrawCallCount(); ++call)
    {
        Vantle::VertBatchLayer::DrawCall const* drawn = ui->GetDrawCall(call);
        for (size_t first = 0; first + kQuadIndices <= drawn->m_indices.size(); first += kQuadIndices)
        {
            Quad quad;
            for (size_t corner = first; corner < first + kQuadIndices; ++corner)
            {
                Vantle::VertBatchVertex const& vertex = batch->GetVertices()[drawn->m_baseVertex + drawn->m_indices[corner]];
                quad.m_left = std::min(quad.m_left, vertex.x);
                quad.m_right = std::max(quad.m_right, vertex.x);
                quad.m_bottom = std::min(quad.m_bottom, vertex.y);
                quad.m_top = std::max(quad.m_top, vertex.y);
                quad.m_alpha = vertex.a;
            }
            quads.push_back(quad);
        }
    }
    ui->Clear();
    auto const offset = [&slot](Quad const& quad) {
        return std::hypot((quad.m_left + quad.m_right) * 0.5f - slot.x, (quad.m_bottom + quad.m_top) * 0.5f - slot.y);
    };
    auto const nearest = std::min_element(quads.begin(), quads.end(),
                                          [&offset](Quad const& a, Quad const& b) { return offset(a) < offset(b); });
    ASSERT_NE(quads.end(), nearest) << "nothing of the building was drawn in its marker";
    // Centred on the window, about four fifths of its height across (the roof may be turned) and
    // a little faded; the batch keeps colour channels from 0 to 255.
    EXPECT_LT(offset(*nearest), 2.0f);
    float const across = std::max(nearest->m_right - nearest->m_left, nearest->m_top - nearest->m_bottom);
    EXPECT_GT(across, 0.75f * height);
    EXPECT_LT(across, 1.2f * height);
    EXPECT_NEAR(kMiniTargetAlpha, nearest->m_alpha, 0.5f);
    EXPECT_EQ(scale.x, roof->GetScale().x);
    EXPECT_EQ(at.x, roof->GetPos().x);
    EXPECT_EQ(at.y, roof->GetPos().y);
    EXPECT_EQ(DRAWLAYER_BUILDINGS, roof->GetDrawLayer());
    EXPECT_EQ(colour.GetARGB(), roof->GetColour().GetARGB());
}

// A boss scenario (the warlord, the siege engine) has a song of its own: it starts once the boss
// has come, stops when the boss falls, and the fight's usual song comes back with the next
// scenario.
TEST_F(GameScenarioHudTest, ABossScenarioPlaysItsOwnSongUntilItEndsThenTheFightsSongReturns)
{
    auto const song = [](char const* name) { return StringHash(name, static_cast<int>(std::strlen(name))); };
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    ASSERT_NE(nullptr, sound);
    for (char const* name : {"ScenarioWarlord", "ScenarioSiegeEngine"})
    {
        SCOPED_TRACE(name);
        Scenario* scenario = StartScenario(name, "");
        ASSERT_NE(nullptr, scenario);
        ScenarioProperties const* boss = scenario->GetProperties();
        char const* const bossSong = boss->m_music._GetPtr();
        ASSERT_STREQ("musicBoss", bossSong);
        EXPECT_TRUE(std::filesystem::exists(std::string(VANTLE_GAME_BUNDLE_DIR) + "/music/" + bossSong + ".ogg"));
        RunUntilExecuting(*scenario);
        for (int frame = 0; frame < kMostFightFrames + kMostDialogueFrames && sound->GetCurrentSongHash() != song(bossSong);
             ++frame)
        {
            Run(1);
        }
        EXPECT_GT(scenario->GetSpecialWaves().GetObjectiveEnemiesSpawned(), 0u) << "the song came before the boss";
        ASSERT_EQ(song(bossSong), sound->GetCurrentSongHash());

        for (int frame = 0; frame < kMostFightFrames && scenario->GetResult() == Scoring::RESULT_NONE; ++frame)
        {
            for (Enemy* enemy : Living<Enemy>(ENTITY_TYPE_ENEMY))
            {
                enemy->TakeDamage(kLethalDamage, nullptr);
            }
            Run(1);
        }
        ASSERT_EQ(Scoring::RESULT_WON, scenario->GetResult());
        EXPECT_EQ(0u, sound->GetCurrentSongHash());
        for (int frame = 0; frame < kMostDialogueFrames && sound->GetCurrentSongHash() != song("musicGameplay"); ++frame)
        {
            Run(1);
        }
        EXPECT_EQ(song("musicGameplay"), sound->GetCurrentSongHash());
        // It came with the next scenario.
        EXPECT_NE(boss, scenario->GetProperties());
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(3);
    }
}

// A mission's final scenario: four seconds into the robot's journey the mission's alert crosses
// the screen with the mission's last objective; it stays long enough to be read, then leaves. The
// journey here is drawn out: the robot is sent on towards a point far across the city every frame.
TEST_F(GameScenarioHudTest, AMissionsFinalScenarioShowsTheMissionAlertWithItsLastObjective)
{
    Scenario* scenario = StartScenario("ScenarioHoldTheLine", "MissionPatrol");
    ASSERT_NE(nullptr, scenario);
    Snake* robot = Session()->GetSnake();
    ASSERT_NE(nullptr, robot);
    _Vector2<float> const far = robot->GetHead()->GetPos() + _Vector2<float>(kLongJourney, 0.0f);
    auto const travel = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
        {
            robot->SetMapTarget(far);
            Run(1);
        }
    };
    travel(kAlertDelayFrames - 10);
    ASSERT_EQ(Scenario::STATE_TRAVELLING, scenario->GetState());
    EXPECT_FALSE(IsShown("missionBar"));
    travel(20);
    ASSERT_TRUE(IsShown("missionBar"));
    EXPECT_EQ("HOLD THE LINE", Shown("missionBar.band.text"));
    EXPECT_EQ(kMissionPicture, PictureSize("missionBar.band.missionTex"));
    travel(kAlertReadFrames);
    EXPECT_TRUE(IsShown("missionBar"));
    // It stays while the finale's opening dialogue plays in its box, and leaves after it.
    ASSERT_NE(nullptr, scenario->GetCurrentCameo());
    for (int frame = 0; frame < kMostDialogueFrames && scenario->GetCurrentCameo() != nullptr; ++frame)
    {
        travel(1);
    }
    ASSERT_EQ(nullptr, scenario->GetCurrentCameo());
    EXPECT_TRUE(IsShown("missionBar"));
    travel(kAlertGoneFrames);
    EXPECT_FALSE(IsShown("missionBar"));
}

// A capital played again for its board shows the score to beat under the prisms: the player's best
// there. Passing it calls out a new high score, once.
TEST_F(GameScenarioHudTest, AReplayedCapitalShowsTheBestToBeatAndCallsOutANewHighScoreOncePassed)
{
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    ASSERT_NE(nullptr, capital);
    m_game.GetGameSave().GetPlayerSaveData().SubmitHighScore(capital->GetLeaderboardId(), 1000u);
    world->MapSetSelectedCapital(capital, true);
    Attack();
    Run(2);
    EXPECT_TRUE(IsShown("@targetScoreHolder"));
    EXPECT_EQ("BEST " + CreateMoneyString(1000u, false), Shown("@targetScore"));
    EXPECT_FALSE(IsShown("@highScoreBanner"));

    m_game.GetScoring().m_score = 1001u;
    Run(2);
    EXPECT_TRUE(IsShown("@highScoreBanner"));
    EXPECT_EQ("NEW HIGH SCORE", Shown("@highScoreBanner"));
    EXPECT_TRUE(Hud().GetRoot()->IsAnimationPlaying(Vantle::AsciiString("beatTargetScore"), false));
    // The call-out goes after a few seconds and does not come back for a higher score.
    Run(240);
    EXPECT_FALSE(IsShown("@highScoreBanner"));
    m_game.GetScoring().m_score = 5000u;
    Run(2);
    EXPECT_FALSE(IsShown("@highScoreBanner"));
}

// The best to beat is the player's own row on the capital's board when that is higher than the
// score saved here (a best set on another device), and the saved score when that is higher.
TEST_F(GameScenarioHudTest, TheBestToBeatIsTheHigherOfThePlayersRowOnTheBoardAndTheSavedScore)
{
    struct Case
    {
        char const* m_name;
        u32 m_saved;
        u32 m_onBoard;
        u32 m_best;
    };
    Case const cases[] = {{"board higher", 1000u, 4000u, 4000u}, {"saved higher", 6000u, 4000u, 6000u}};
    Vantle::IUser* player = LeaderboardPageSupport::SignIn();
    ASSERT_NE(nullptr, player);
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    ASSERT_NE(nullptr, capital);
    for (Case const& play : cases)
    {
        SCOPED_TRACE(play.m_name);
        m_game.GetGameSave().GetPlayerSaveData().SubmitHighScore(capital->GetLeaderboardId(), play.m_saved);
        // The board's page around the player comes in, with someone else ahead.
        LeaderboardPageSupport::BoardPage page(
            {LeaderboardPageSupport::BoardRow(nullptr, 9000, 1), LeaderboardPageSupport::BoardRow(player, play.m_onBoard, 2)});
        capital->GetLeaderboard().CacheLeaderboardRecords(&page);
        world->MapSetSelectedCapital(capital, true);
        Attack();
        Run(2);
        EXPECT_EQ(play.m_best, m_game.GetScoring().m_survivalBestScore);
        EXPECT_EQ("BEST " + CreateMoneyString(play.m_best, false), Shown("@targetScore"));
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(3);
    }
}

// The alert bar names what it announces: the boss of a capital played for its board, a powerup
// the robot takes on; each line alone, and the bar leaves again.
TEST_F(GameScenarioHudTest, TheAlertBarAnnouncesTheBossAndATakenPowerupEachWithItsOwnLine)
{
    Vantle::MissingNames::Clear();
    Scenario* scenario = StartScenario("ScenarioWarlord", "");
    ASSERT_NE(nullptr, scenario);
    // The scenario shows its widget once the camera has shown the boss.
    for (int frame = 0; frame < kMostFightFrames && !scenario->IsScenarioHudShown(); ++frame)
    {
        Run(1);
    }
    ASSERT_TRUE(scenario->IsScenarioHudShown());
    ASSERT_TRUE(IsShown("alertBar"));
    EXPECT_TRUE(IsShown("alertBar.bossText"));
    EXPECT_EQ("THE BOSS IS COMING", Shown("alertBar.bossText"));
    for (char const* other : {"alertBar.text", "alertBar.shieldText", "alertBar.rapidFireText", "alertBar.nukeText"})
    {
        EXPECT_FALSE(IsShown(other)) << other;
    }
    Run(180);
    EXPECT_FALSE(IsShown("alertBar"));

    EntitySpawnInfo info;
    info.m_position = Session()->GetSnake()->GetPos();
    auto* shield = static_cast<SnakeSegment*>(
        m_game.GetEntityManager()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString("powerupShield")));
    ASSERT_NE(nullptr, shield);
    ASSERT_TRUE(Session()->GetSnake()->InsertSegmentAtTail(shield, false));
    Run(2);
    EXPECT_TRUE(IsShown("alertBar"));
    EXPECT_TRUE(IsShown("alertBar.shieldText"));
    EXPECT_FALSE(IsShown("alertBar.bossText"));
    EXPECT_EQ("SHIELD ON", Shown("alertBar.shieldText"));
    // The boss's life bar, its icons and the alerts found every part and animation they asked for.
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing.front().Describe());
}
} // namespace GameScenarioHudTestLocal
