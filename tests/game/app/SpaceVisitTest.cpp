// Space between cities in the started game, as a player meets it: CONTINUE looks disabled while a
// segment floats loose and lights once every one is on the chain, bought segments float where a
// finger reaches them (above the buy row and mostly under the top bar), and a new player's first
// visit teaches attaching cores, one floating in after another, before CONTINUE shows.
#include "game/app/GameStartSupport.h"

#include "audio/sound/SoundManager.h"
#include "core/text/StringHash.h"
#include "game/base/GameCamera.h"
#include "game/base/LinkCheck.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/IntroState.h"
#include "game/store/Inventory.h"
#include "game/world/GameSave.h"
#include "game/world/PlayerSaveData.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/window/ComponentButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
namespace SpaceVisitTestLocal
{
/// Longer than the continue holder's fade.
constexpr int kFadeFrames = 30;
/// The workspace's height and the top of the buy row (data/ui/screens/Intro.xml).
constexpr float kWorkspaceHeight = 720.0f;
constexpr float kBuyRowTop = 606.0f;
/// The foot of the top bar (data/ui/screens/topBar.xml).
constexpr float kTopBarBottom = 80.0f;
/// Half a floating segment's height on the workspace.
constexpr float kSegmentHalfHeight = 42.0f;

class SpaceVisitTest : public GameStartSupport::StartedGameTest
{
protected:
    void RunFrames(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    IntroState* EnterSpace()
    {
        // A returning player: the visit runs without the tutorial.
        SkipSpaceTutorial();
        Press("@toGame");
        RunFrames(3);
        return IsIn("Intro") ? dynamic_cast<IntroState*>(m_game.GetCurrentGameState()) : nullptr;
    }

    static std::vector<SnakeSegment*> Floating()
    {
        std::vector<SnakeSegment*> found;
        EntityManager* manager = EntityManager::GetInstance();
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != nullptr; entity = entity->GetNext())
        {
            SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
            if (!segment->IsSetToDestroy() && segment->GetState() == SnakeSegment::STATE_INTRO)
            {
                found.push_back(segment);
            }
        }
        return found;
    }

    /// A body-coloured segment of the robot's chain; one of the floating ones is put on the chain
    /// when the chain has none.
    static SnakeSegment* AttachedBodySegment()
    {
        Snake* robot = SnakeWorld::GetInstance().m_snake;
        if (robot == nullptr || robot->GetHead() == nullptr)
        {
            return nullptr;
        }
        for (SnakeSegment* segment = robot->GetHead()->GetNextSegment(); segment != nullptr && segment != robot->GetTail();
             segment = segment->GetNextSegment())
        {
            if (segment->GetSegmentProperties() != nullptr && segment->GetSegmentProperties()->IsBodyColour())
            {
                return segment;
            }
        }
        for (SnakeSegment* segment : Floating())
        {
            if (segment->GetSegmentProperties() != nullptr && segment->GetSegmentProperties()->IsBodyColour() &&
                robot->InsertSegmentAtTail(segment, true))
            {
                return segment;
            }
        }
        return nullptr;
    }

    /// The alpha of the continue holder, through which CONTINUE is drawn.
    u8 ContinueAlpha()
    {
        Vantle::Component* holder = m_game.GetCurrentGameState()->GetScreen()->GetComponent(Vantle::AsciiString("@continueHolder"));
        return holder != nullptr ? Vantle::GetNamedProperty<Colour>(holder, "colour").GetAlpha() : 0;
    }

    /// A world height's place on the workspace, from the top.
    static float ScreenY(float worldY)
    {
        SnakeCameraState const& camera = SnakeWorld::GetInstance().m_camera;
        float const scale = kWorkspaceHeight / (2.0f * camera.m_halfView.y);
        return kWorkspaceHeight * 0.5f - (worldY - camera.m_lookAt.y) * scale;
    }
};

// Short of cash for the space purchases, the player turns prisms into cash from space too: GET
// CASH brings up the conversion panel over the robot, and closing it leaves space as it was.
// Space plays a song of its list (the menu's stops as the robot leaves); the list's songs and the
// fight's are in the bundle's music.
TEST_F(SpaceVisitTest, SpacePlaysASongOfItsListAndTheFightsSongIsInTheBundle)
{
    ASSERT_NE(nullptr, EnterSpace());
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    ASSERT_NE(nullptr, sound);
    char const* const space = "musicSpace";
    EXPECT_EQ(StringHash(space, static_cast<int>(std::strlen(space))), sound->GetCurrentSongHash());
    for (char const* song : {space, "musicGameplay"})
    {
        EXPECT_NE(Vantle::SoundManager::kNotFound, sound->GetSongTrackInfo(song).m_sampleRate) << song;
    }
}

TEST_F(SpaceVisitTest, GetCashBringsUpThePrismConversionPanelInSpace)
{
    ASSERT_NE(nullptr, EnterSpace());
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    EXPECT_EQ(nullptr, ui->FindComponent(Vantle::AsciiString("purchases")));
    Press("@getCash");
    RunFrames(3);
    Vantle::Component* panel = ui->FindComponent(Vantle::AsciiString("purchases"));
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->IsEnabled());
    Vantle::Component* back = panel->GetComponent(Vantle::AsciiString("@toBack"));
    ASSERT_NE(nullptr, back);
    bool handled = false;
    static_cast<Vantle::ComponentButton*>(back)->GetOnButtonPressedEvent().Invoke(handled);
    RunFrames(3);
    EXPECT_EQ(nullptr, ui->FindComponent(Vantle::AsciiString("purchases")));
    EXPECT_TRUE(IsIn("Intro"));
}

TEST_F(SpaceVisitTest, ContinueLooksDisabledWhileASegmentFloatsLooseAndLightsOnceAllAreAttached)
{
    IntroState* space = EnterSpace();
    ASSERT_NE(nullptr, space);
    // A robot built anew: its other starting segments wait loose.
    ASSERT_FALSE(Floating().empty());
    RunFrames(kFadeFrames);
    EXPECT_LT(ContinueAlpha(), 0xC0) << "dimmed from the visit's start";
    for (SnakeSegment* segment : Floating())
    {
        segment->SetToDestroy();
    }
    RunFrames(kFadeFrames);
    EXPECT_EQ(0xFF, ContinueAlpha());
}

TEST_F(SpaceVisitTest, BoughtSegmentsFloatAboveTheBuyRowAndMostlyUnderTheTopBar)
{
    IntroState* space = EnterSpace();
    ASSERT_NE(nullptr, space);
    m_game.GetInventory()->AddMoney(100000000ULL);
    for (int bought = 0; bought < 3; ++bought)
    {
        ASSERT_TRUE(space->BuySegment(Vantle::AsciiString("red,yellow,blue")));
        RunFrames(20);
    }
    float lowest = 0.0f;
    float highest = kWorkspaceHeight;
    for (int frame = 0; frame < 600; frame += 5)
    {
        RunFrames(5);
        for (SnakeSegment* segment : Floating())
        {
            lowest = std::max(lowest, ScreenY(segment->GetPos().y));
            highest = std::min(highest, ScreenY(segment->GetPos().y));
        }
    }
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LT(lowest + kSegmentHalfHeight, kBuyRowTop) << "a segment's foot reached under the buy row";
    // The highest drifts up to the top bar's foot as it bobs, but most of it shows under the bar,
    // where a finger picks it up.
    EXPECT_GT(highest + kSegmentHalfHeight, kTopBarBottom + kSegmentHalfHeight * 0.5f) << "a segment hid behind the top bar";
}

TEST_F(SpaceVisitTest, SegmentsOnTheChainEarnTheirColoursPlayTimeInSpaceAsInAFight)
{
    ASSERT_NE(nullptr, EnterSpace());
    SnakeSegment* segment = AttachedBodySegment();
    ASSERT_NE(nullptr, segment);
    int const colour = static_cast<int>(segment->GetSegmentProperties()->m_baseColour);
    PlayerSaveData& player = m_game.GetGameSave().GetPlayerSaveData();
    float const before = player.m_campaignColourTime[colour];
    LinkCheck::ClearSkipped();
    // Past the two seconds a segment sits on the chain before its time counts.
    RunFrames(240);
    EXPECT_GT(player.m_campaignColourTime[colour], before);
    EXPECT_TRUE(LinkCheck::SkippedLinks().empty()) << LinkCheck::SkippedLinks().front();
}

TEST_F(SpaceVisitTest, ASegmentPulledOffTheChainInSpaceSwingsTheCamera)
{
    ASSERT_NE(nullptr, EnterSpace());
    SnakeSegment* segment = AttachedBodySegment();
    ASSERT_NE(nullptr, segment);
    RunFrames(2);
    GameCamera* camera = m_game.GetGameCamera();
    ASSERT_NE(nullptr, camera);
    camera->GetNudge() = GameCamera::CameraNudgeInfo();
    LinkCheck::ClearSkipped();
    segment->ForceRemoveSegment();
    EXPECT_EQ(SnakeSegment::STATE_INTRO, segment->GetState());
    RunFrames(10);
    GameCamera::CameraNudgeInfo const& nudge = camera->GetNudge();
    EXPECT_GT(nudge.m_duration, 0.0f);
    EXPECT_GT(nudge.m_amplitude, 0.0f);
    EXPECT_GT(nudge.GetNudgeOffset().LengthSquared(), 0.0f) << "the view did not move";
    EXPECT_TRUE(LinkCheck::SkippedLinks().empty()) << LinkCheck::SkippedLinks().front();
}

TEST_F(SpaceVisitTest, ANewPlayersFirstVisitFloatsInCoreAfterCoreUntilTheRobotIsReadyToAttack)
{
    // The tutorial's steps: the panel's line and the core that floats in with it.
    struct Step
    {
        char const* m_line;
        char const* m_core;
    };
    Step const steps[] = {{"hints.bubble.drag", "red"}, {"hints.bubble.colours", "blue"}, {"hints.bubble.chain", "yellow"}};
    Press("@toGame");
    RunFrames(3);
    ASSERT_TRUE(IsIn("Intro"));
    IntroState* space = dynamic_cast<IntroState*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, space);
    Snake* robot = space->GetSnake();
    ASSERT_NE(nullptr, robot);
    int const segmentsAtStart = robot->GetSegmentCount();
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* holder = m_game.GetCurrentGameState()->GetScreen()->GetComponent(Vantle::AsciiString("@continueHolder"));
    ASSERT_NE(nullptr, holder);
    for (Step const& step : steps)
    {
        RunFrames(2);
        std::vector<SnakeSegment*> floating = Floating();
        ASSERT_EQ(1u, floating.size()) << step.m_core;
        ASSERT_NE(nullptr, floating[0]->GetSegmentProperties());
        EXPECT_EQ(Vantle::AsciiString(step.m_core), floating[0]->GetSegmentProperties()->GetID());
        Vantle::Component* line = ui->FindComponent(Vantle::AsciiString(step.m_line));
        ASSERT_NE(nullptr, line) << step.m_line;
        EXPECT_TRUE(line->IsEnabled() && line->GetParent()->IsEnabled()) << step.m_line;
        EXPECT_FALSE(holder->IsEnabled()) << "CONTINUE showed during the tutorial";
        // The player drops the core on the robot's tail.
        floating[0]->IntroSetPos(robot->GetTail()->GetPos(), true);
        ASSERT_TRUE(robot->InsertSegment(floating[0], false));
    }
    RunFrames(2);
    EXPECT_TRUE(Floating().empty());
    Vantle::Component* ready = ui->FindComponent(Vantle::AsciiString("hints.bubble.ready"));
    ASSERT_NE(nullptr, ready);
    EXPECT_TRUE(ready->IsEnabled());
    EXPECT_TRUE(m_game.GetGameSave().GetPlayerSaveData().IsHintDisplayed("spaceTutorialOut"));
    EXPECT_TRUE(holder->IsEnabled());
    RunFrames(kFadeFrames);
    EXPECT_EQ(0xFF, ContinueAlpha());
    EXPECT_EQ(segmentsAtStart + 3, robot->GetSegmentCount());

    Press("@continueButton");
    for (int frame = 0; frame < 600 && IsIn("Intro"); ++frame)
    {
        RunFrames(1);
    }
    EXPECT_TRUE(IsIn("game"));
}
} // namespace SpaceVisitTestLocal
} // namespace
