// Space between cities in the started game, as a player meets it: CONTINUE looks disabled while a
// segment floats loose and lights once every one is on the chain, bought segments float where a
// finger reaches them (above the buy row and mostly under the top bar), and a new player's first
// visit teaches attaching cores, one floating in after another, before CONTINUE shows.
#include "game/app/GameStartSupport.h"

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

#include <gtest/gtest.h>

#include <algorithm>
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
