#include "game/states/IntroState.h"

#include "SpaceTestSupport.h"

#include "game/ui/FlashTestSupport.h"

#include "game/robot/RobotTestSupport.h"

#include "core/math/Random.h"
#include "game/base/GameCamera.h"
#include "game/base/StateMachine.h"
#include "game/base/TouchTable.h"
#include "game/entities/EntityGameLinks.h"
#include "game/states/ISessionHost.h"
#include "game/ui/ScreenFlash.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "support/FakeParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using FakeEmitter = VantleTestSupport::FakeParticleEmitter;

/// The game as the space state sees it: the robot's builders, a camera, a campaign, a wallet, a
/// state machine, effects that record themselves and one finger driven by the test.
class SpaceEnvironment : public RobotTestSupport::RobotEnvironment, public IGameHost, public ISessionHost
{
public:
    void Start()
    {
        StartRobot();
        m_camera.reset(new GameCamera(Vantle::AsciiString("Camera")));
        EntityGameLinks::SetGameCamera(m_camera.get());
        EntityGameLinks::SetEmitterFactory(EntityGameLinks::EmitterFactory([this](Vantle::AsciiString const& name, unsigned int, Vantle::SourceLocation const&) {
            Vantle::SmartPtr<FakeEmitter> emitter(new FakeEmitter(name._GetPtr()));
            m_emitters.push_back(emitter);
            return Vantle::SmartPtr<Vantle::IVantleParticleEmitter>(emitter.Get());
        }));
        m_state.reset(new IntroState(*this, m_parts, this, m_touches, m_flash));
    }

    void Stop()
    {
        m_state.reset();
        if (m_flashScreen != nullptr)
        {
            Vantle::GameCore::DestroyEntity(m_flashScreen);
            Vantle::GameCore::Internal::FlushEntityDeleteQueue();
        }
        EntityGameLinks::SetEmitterFactory(EntityGameLinks::EmitterFactory());
        EntityGameLinks::SetGameCamera(nullptr);
        m_camera.reset();
        StopRobot();
    }

    // IGameHost.
    StateMachine* GetStateMachine() override { return &m_machine; }
    GameCamera* GetGameCamera() const override { return m_camera.get(); }
    WorldManager* GetWorldManager() const override { return m_campaign.get(); }
    EntityManager* GetEntityManager() const override { return m_manager; }
    Inventory* GetInventory() override { return &m_inventory; }

    // ISessionHost.
    float GetTotalTime() const override { return m_clock; }

    /// One frame of the state with the test's finger as touch 1; a press clears the finger's held
    /// object as the game's input does.
    void Frame(float dt)
    {
        Touch& finger = *m_touches.Get(1);
        if (m_touch == Touch::STATE_PRESSED)
        {
            finger.m_heldObject = nullptr;
        }
        finger.m_state = m_touch;
        finger.m_currentPos = m_finger;
        finger.m_previousPos = m_finger - m_movement;
        m_clock += dt;
        m_state->Update(dt);
        if (m_touch == Touch::STATE_PRESSED)
        {
            m_touch = Touch::STATE_HELD;
        }
        else if (m_touch == Touch::STATE_RELEASED)
        {
            m_touch = Touch::STATE_UP;
        }
    }

    /// Frames of dt until `seconds` have passed.
    void RunFor(float seconds, float dt)
    {
        int const frames = static_cast<int>(seconds / dt + 0.5f);
        for (int frame = 0; frame < frames; ++frame)
        {
            Frame(dt);
        }
    }

    void Press(_Vector2<float> const& at)
    {
        m_touch = Touch::STATE_PRESSED;
        m_finger = at;
    }

    void Release() { m_touch = Touch::STATE_RELEASED; }

    /// A flash quad, knowing the flash into play, on a screen the game's flash now points at.
    Vantle::ComponentQuad* ShowFlashQuad()
    {
        m_flashScreen = Vantle::GameCore::Internal::CreateEntity<Vantle::Component>(Vantle::Component::GetTypeInfoStatic());
        Vantle::ComponentQuad* quad = FlashTestSupport::AddFlashQuad(m_flashScreen, {SCREENFLASH_INTRO_TO_WHITE});
        m_flash.Init(m_flashScreen);
        return quad;
    }

    /// A robot of the named segments saved by an earlier visit; the tutorial is over.
    void SaveRobot(std::vector<char const*> const& names)
    {
        for (char const* name : names)
        {
            m_campaign->GetProgress().m_savedSegments.push_back(WorldManager::SegmentRecord{Vantle::AsciiString(name), 100});
        }
        m_campaign->GetProgress().m_threatLevel = 1;
        m_save.GetPlayerSaveData().SetHintDisplayed("spaceTutorialStart");
        m_save.GetPlayerSaveData().SetHintDisplayed("spaceTutorialOut");
    }

    /// A loose segment floating in space, as a purchase makes it.
    SnakeSegment* Loose(char const* name, _Vector2<float> const& at)
    {
        SnakeSegment* segment = MakeSegment(name, at);
        segment->SpawnInIntro(true);
        return segment;
    }

    InventoryItem* AddItem(char const* id, int cost) { return SpaceTestSupport::AddCashItem(m_inventory, id, cost); }

    /// The effects of that name the state still holds on to and has not stopped.
    int Live(char const* name) const
    {
        int count = 0;
        for (Vantle::SmartPtr<FakeEmitter> const& emitter : m_emitters)
        {
            // The test's own reference is one; any other holder is the state.
            if (emitter->m_name == name && emitter->m_state != Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED)
            {
                ++count;
            }
        }
        return count;
    }

    int Made(char const* name) const
    {
        int count = 0;
        for (Vantle::SmartPtr<FakeEmitter> const& emitter : m_emitters)
        {
            count += emitter->m_name == name ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<GameCamera> m_camera;
    StateMachine m_machine;
    std::unique_ptr<WorldManager> m_campaign = std::make_unique<WorldManager>();
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    Inventory m_inventory;
    std::unique_ptr<IntroState> m_state;
    std::vector<Vantle::SmartPtr<FakeEmitter>> m_emitters;
    ScreenFlash m_flash;
    Vantle::Component* m_flashScreen = nullptr;
    /// Placed by no camera: the finger's position is its world position.
    TouchTable m_touches;
    Touch::State m_touch = Touch::STATE_UP;
    _Vector2<float> m_finger;
    _Vector2<float> m_movement;
    float m_clock = 0.0f;
};

class IntroStateFrameTest : public ::testing::Test, public SpaceEnvironment
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    /// Prepares and shows a visit.
    void Visit()
    {
        m_state->EnterInBackground();
        m_state->Enter();
    }
};

TEST_F(IntroStateFrameTest, APickedUpSegmentGlidesToTheFingerByHoldTimeAtAnyFrameRate)
{
    SaveRobot({"orange", "green"});
    Visit();
    _Vector2<float> const start(200.0f, 300.0f);
    _Vector2<float> const finger(500.0f, 300.0f);
    std::vector<float> share;
    std::vector<float> settled;
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f})
    {
        SnakeSegment* segment = Loose("yellow", start);
        Press(start);
        Frame(dt);
        ASSERT_TRUE(segment->IsHeld());
        float const picked = segment->GetPos().x;
        m_finger = finger;
        RunFor(0.1f, dt);
        share.push_back((segment->GetPos().x - picked) / (finger.x - picked));
        RunFor(0.3f, dt);
        settled.push_back(segment->GetPos().x);
        Release();
        Frame(dt);
        EXPECT_FALSE(segment->IsHeld());
        segment->SetToDestroy();
        Frame(dt);
    }
    // A third of the glide time: a third of the way from where it was picked up.
    EXPECT_NEAR(share[0], 1.0f / 3.0f, 0.001f);
    EXPECT_NEAR(share[1], 1.0f / 3.0f, 0.001f);
    EXPECT_FLOAT_EQ(settled[0], finger.x);
    EXPECT_FLOAT_EQ(settled[1], finger.x);
}

TEST_F(IntroStateFrameTest, AnAttachedSegmentComesOffOnlyWhenRearrangingAndPulledAway)
{
    SaveRobot({"orange", "green", "purple"});
    Visit();
    RunFor(0.5f, 1.0f / 60.0f);
    SnakeSegment* middle = m_state->GetSnake()->GetHead()->GetNeighbourAtDistance(2);
    ASSERT_NE(middle, nullptr);
    // Without the right to rearrange the chain cannot be grabbed.
    Press(middle->GetPos());
    RunFor(1.0f, 1.0f / 60.0f);
    EXPECT_TRUE(middle->IsAttached());
    EXPECT_FALSE(middle->IsHeld());
    Release();
    Frame(1.0f / 60.0f);

    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f})
    {
        m_world.SetGadgetEquipped(GadgetType::GADGET_REARRANGE, true);
        Press(m_state->GetSnake()->GetHead()->GetNeighbourAtDistance(2)->GetPos());
        Frame(dt);
        // The finger takes the first segment of the chain within its reach.
        SnakeSegment* segment = static_cast<SnakeSegment*>(m_touches.GetHeldObject(1));
        ASSERT_NE(segment, nullptr) << dt;
        ASSERT_TRUE(segment->IsHeld()) << dt;
        // Held still short of the pull time it stays on the chain.
        for (float held = dt; held < 0.45f; held += dt)
        {
            m_finger = segment->GetPos();
            Frame(dt);
        }
        EXPECT_TRUE(segment->IsAttached()) << dt;
        // Pulled well clear of the chain, it comes off and follows the finger.
        m_finger = segment->GetPos() + _Vector2<float>(0.0f, 300.0f);
        RunFor(0.1f, dt);
        EXPECT_FALSE(segment->IsAttached()) << dt;
        EXPECT_FLOAT_EQ(segment->GetPos().y, m_finger.y) << dt;
        Release();
        Frame(dt);
        // It floats loose now: dropped back onto the chain, it is taken in again.
        SnakeSegment* tail = m_state->GetSnake()->GetTail();
        Press(segment->GetPos());
        Frame(dt);
        m_finger = tail->GetPos();
        RunFor(0.5f, dt);
        EXPECT_TRUE(segment->IsAttached()) << dt;
        Release();
        RunFor(1.0f, dt);
    }
}

TEST_F(IntroStateFrameTest, TheTutorialPointerShowsAfterTheIdleTimeAndGoesWhenTheSegmentIsInserted)
{
    SaveRobot({"orange", "green"});
    Visit();
    SnakeSegment* loose = Loose("yellow", _Vector2<float>(300.0f, 250.0f));
    RunFor(3.9f, 1.0f / 30.0f);
    EXPECT_EQ(m_state->GetTutorialEmitter(), nullptr);
    RunFor(0.2f, 1.0f / 30.0f);
    ASSERT_NE(m_state->GetTutorialEmitter(), nullptr);
    EXPECT_EQ(m_state->GetTutorialSegment(), loose);
    FakeEmitter* pointer = static_cast<FakeEmitter*>(m_state->GetTutorialEmitter());
    EXPECT_FLOAT_EQ(pointer->m_position.x, loose->GetPos().x);
    // It points from the segment towards the robot at the origin: down and to the left, turned
    // about z only.
    EXPECT_FLOAT_EQ(pointer->m_direction.x, 0.0f);
    EXPECT_FLOAT_EQ(pointer->m_direction.y, 0.0f);
    EXPECT_GT(std::fabs(pointer->m_direction.z), 0.0f);

    // The effect plays out by itself: the pointer goes and comes back after another idle time.
    pointer->m_state = Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED;
    Frame(1.0f / 30.0f);
    EXPECT_EQ(m_state->GetTutorialEmitter(), nullptr);
    RunFor(3.0f, 1.0f / 30.0f);
    EXPECT_EQ(m_state->GetTutorialEmitter(), nullptr);
    RunFor(1.2f, 1.0f / 30.0f);
    ASSERT_NE(m_state->GetTutorialEmitter(), nullptr);

    // Dragged onto the chain: the pointer goes at once and its effect is stopped.
    FakeEmitter* second = static_cast<FakeEmitter*>(m_state->GetTutorialEmitter());
    Press(loose->GetPos());
    Frame(1.0f / 30.0f);
    m_finger = m_state->GetSnake()->GetTail()->GetPos();
    RunFor(0.5f, 1.0f / 30.0f);
    ASSERT_TRUE(loose->IsAttached());
    EXPECT_EQ(m_state->GetTutorialEmitter(), nullptr);
    EXPECT_EQ(m_state->GetTutorialSegment(), nullptr);
    EXPECT_EQ(second->m_state, Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    Release();
    // Every segment attached: no pointer however long the player waits.
    RunFor(6.0f, 1.0f / 30.0f);
    EXPECT_TRUE(m_state->AreAllAttached());
    EXPECT_EQ(m_state->GetTutorialEmitter(), nullptr);
}

TEST_F(IntroStateFrameTest, ASegmentDestroyedUnderThePointerTakesThePointerWithIt)
{
    SaveRobot({"red"});
    Visit();
    SnakeSegment* loose = Loose("blue", _Vector2<float>(-300.0f, 250.0f));
    RunFor(4.5f, 1.0f / 60.0f);
    ASSERT_EQ(m_state->GetTutorialSegment(), loose);
    loose->SetToDestroy();
    Frame(1.0f / 60.0f);
    EXPECT_EQ(m_state->GetTutorialSegment(), nullptr);
    EXPECT_EQ(Live("tutorial"), 0);
}

TEST_F(IntroStateFrameTest, TheRepairRunsSegmentBySegmentAndEndsWithEveryoneHealed)
{
    SaveRobot({"orange", "green", "purple", "orange"});
    AddItem("RepairAll", 100);
    m_inventory.AddMoney(1000);
    Visit();
    std::vector<SnakeSegment*> body;
    for (int i = 1; i <= 4; ++i)
    {
        body.push_back(m_state->GetSnake()->GetHead()->GetNeighbourAtDistance(i));
        body.back()->SetHealth(1.0f);
    }
    SnakeSegment* loose = Loose("blue", _Vector2<float>(0.0f, 250.0f));
    loose->SetHealth(1.0f);
    m_state->BuyRepairAll();
    EXPECT_TRUE(m_state->IsHealing());
    EXPECT_EQ(Live("repairAllCharge"), 1);
    // Nothing is repaired before the start delay (1 s).
    RunFor(0.9f, 1.0f / 60.0f);
    EXPECT_EQ(m_state->GetHealedCount(), 0);
    EXPECT_FLOAT_EQ(body[3]->GetHealth(), 1.0f);
    // Then the chain from the head backwards, the last one after 0.6 s a segment.
    RunFor(1.0f, 1.0f / 60.0f);
    EXPECT_GT(m_state->GetHealedCount(), 0);
    EXPECT_FLOAT_EQ(body[0]->GetHealth(), body[0]->GetMaxHealth());
    RunFor(2.5f, 1.0f / 60.0f);
    EXPECT_EQ(m_state->GetHealedCount(), 4);
    // The final burst heals everything, loose segments too, with an effect each.
    RunFor(1.2f, 1.0f / 60.0f);
    EXPECT_FALSE(m_state->IsHealing());
    for (SnakeSegment* segment : body)
    {
        EXPECT_FLOAT_EQ(segment->GetHealth(), segment->GetMaxHealth());
    }
    EXPECT_FLOAT_EQ(loose->GetHealth(), loose->GetMaxHealth());
    EXPECT_EQ(Made("repairAllQuick"), 4);
    EXPECT_EQ(Made("repairAll"), 5);
    // The charge effect is let go once it has played out.
    for (Vantle::SmartPtr<FakeEmitter> const& emitter : m_emitters)
    {
        if (emitter->m_name == "repairAllCharge")
        {
            emitter->m_state = Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED;
        }
    }
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Live("repairAllCharge"), 0);
}

TEST_F(IntroStateFrameTest, TheReconfigurePulseLastsASecondAndTheJointMarkersLastTheVisit)
{
    SaveRobot({"orange", "green", "purple"});
    AddItem("Reconfigure", 100);
    m_inventory.AddMoney(1000);
    Visit();
    m_state->BuyReconfigure();
    ASSERT_TRUE(m_state->IsReconfigureEnabled());
    RunFor(0.25f, 1.0f / 60.0f);
    EXPECT_TRUE(m_state->IsReconfigurePulsing());
    EXPECT_GT(m_state->GetSnake()->GetSpacingScale(), 1.1f);
    // One marker per joint behind the head, the tail's included.
    EXPECT_EQ(m_state->GetJointEmitterCount(), 4u);
    RunFor(0.8f, 1.0f / 60.0f);
    EXPECT_FALSE(m_state->IsReconfigurePulsing());
    EXPECT_FLOAT_EQ(m_state->GetSnake()->GetSpacingScale(), 1.1f);
    EXPECT_EQ(m_state->GetJointEmitterCount(), 4u);
    EXPECT_EQ(Made("configureActive"), 4);

    // Continue: every segment is attached, so play follows the white flash; the markers go.
    Vantle::ComponentQuad* flash = ShowFlashQuad();
    bool handled = false;
    m_state->OnPressedContinue(nullptr, handled);
    EXPECT_EQ(m_state->GetSubState(), IntroState::SUBSTATE_TRANSITION_OUT);
    EXPECT_TRUE(FlashTestSupport::Shows(flash, SCREENFLASH_INTRO_TO_WHITE));
    EXPECT_FLOAT_EQ(m_state->GetSnake()->GetSpacingScale(), 1.0f);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(m_state->GetJointEmitterCount(), 0u);
    EXPECT_EQ(Live("configureActive"), 0);
    ASSERT_NE(m_machine.GetPendingState(), nullptr);
    EXPECT_TRUE(m_machine.GetPendingState()->GetName() == GAME_STATE_GAME);
}

TEST_F(IntroStateFrameTest, NoEffectOutlivesTheState)
{
    SaveRobot({"orange", "green"});
    AddItem("RepairAll", 100);
    AddItem("Reconfigure", 100);
    m_inventory.AddMoney(1000);
    Visit();
    Loose("yellow", _Vector2<float>(300.0f, 250.0f));
    m_state->BuyRepairAll();
    m_state->BuyReconfigure();
    RunFor(4.5f, 1.0f / 60.0f);
    ASSERT_GT(Live("tutorial"), 0);
    ASSERT_GT(Live("configureActive"), 0);
    ASSERT_GT(Live("space"), 0);
    // Back to the menu instead of play: everything is destroyed and every effect stopped.
    m_machine.ChangeState(GAME_STATE_MAIN, false);
    m_state->Exit();
    for (Vantle::SmartPtr<FakeEmitter> const& emitter : m_emitters)
    {
        // Only the test still holds it; the one-shot bursts play out by themselves.
        EXPECT_EQ(emitter->GetReferenceCount(), 1u) << emitter->m_name;
        if (emitter->m_name != "repairAll" && emitter->m_name != "repairAllQuick")
        {
            EXPECT_EQ(emitter->m_state, Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED) << emitter->m_name;
        }
    }
    EXPECT_EQ(m_state->GetSnake(), nullptr);
    EXPECT_FALSE(m_state->IsHealing());
    EXPECT_FALSE(m_state->IsReconfigurePulsing());
}

TEST_F(IntroStateFrameTest, ContinueWaitsForEveryLooseSegmentAndFinishesARunningRepairQuietly)
{
    SaveRobot({"orange", "green"});
    AddItem("RepairAll", 100);
    m_inventory.AddMoney(1000);
    Visit();
    SnakeSegment* loose = Loose("yellow", _Vector2<float>(300.0f, 250.0f));
    Frame(1.0f / 60.0f);
    Vantle::ComponentQuad* flash = ShowFlashQuad();
    bool handled = false;
    m_state->OnPressedContinue(nullptr, handled);
    EXPECT_EQ(m_state->GetSubState(), IntroState::SUBSTATE_WAITING);
    EXPECT_FALSE(flash->IsEnabled());

    Press(loose->GetPos());
    Frame(1.0f / 60.0f);
    m_finger = m_state->GetSnake()->GetTail()->GetPos();
    RunFor(0.5f, 1.0f / 60.0f);
    Release();
    Frame(1.0f / 60.0f);
    ASSERT_TRUE(m_state->AreAllAttached());
    SnakeSegment* first = m_state->GetSnake()->GetHead()->GetNeighbourAtDistance(1);
    first->SetHealth(1.0f);
    m_state->BuyRepairAll();
    Frame(1.0f / 60.0f);
    m_state->OnPressedContinue(nullptr, handled);
    EXPECT_EQ(m_state->GetSubState(), IntroState::SUBSTATE_TRANSITION_OUT);
    EXPECT_FALSE(m_state->IsHealing());
    EXPECT_FLOAT_EQ(first->GetHealth(), first->GetMaxHealth());
    EXPECT_EQ(Made("repairAll"), 0);
    // The robot goes into play as it was built here.
    Frame(1.0f / 60.0f);
    ASSERT_NE(m_machine.GetPendingState(), nullptr);
    m_state->Exit();
    EXPECT_EQ(m_campaign->GetProgress().m_savedSegments.size(), 3u);
}

TEST_F(IntroStateFrameTest, AShortRobotKeepsTheCameraCentredWithoutArrows)
{
    SaveRobot({"red"});
    Visit();
    m_state->GetSnake();
    RunFor(1.0f, 1.0f / 60.0f);
    SnakeSegment* head = m_state->GetSnake()->GetHead();
    SnakeSegment* tail = m_state->GetSnake()->GetTail();
    EXPECT_NEAR(m_state->GetCameraTargetX(), (head->GetPos().x + tail->GetPos().x) / 2.0f, 0.01f);
    EXPECT_FALSE(m_state->IsScrollLeftOn());
    EXPECT_FALSE(m_state->IsScrollRightOn());
}

TEST_F(IntroStateFrameTest, AFirstVisitBuildsOneYellowSegmentAndMarksNoHint)
{
    m_state->EnterInBackground();
    std::vector<std::string> const names = RobotTestSupport::RobotEnvironment::ChainNames(m_state->GetSnake());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "yellow");
    EXPECT_FALSE(m_save.GetPlayerSaveData().IsHintDisplayed("spaceTutorialOut"));
    EXPECT_TRUE(m_state->IsStoryVisitNow());
    // Spawns went on from offset 0: the one starting segment took offset 1.
    EXPECT_EQ(m_state->GetNextSpawnIndex(), 1);
}
TEST_F(IntroStateFrameTest, ANewRobotStartsWithOneSegmentOnAndTheRestFloatingInNoRepeatedColour)
{
    m_campaign->GetProgress().m_threatLevel = 1;
    m_save.GetPlayerSaveData().SetHintDisplayed("spaceTutorialStart");
    Math::Random const saved = Math::g_random;
    for (u32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        Math::g_random = Math::Random(seed);
        m_state->EnterInBackground();
        EXPECT_EQ(ChainNames(m_state->GetSnake()).size(), 1u);
        // The starting segments in the order they were made: the first on the chain, the others
        // waiting at the spawn points for the player to drag them on.
        std::vector<std::string> names;
        for (IEntity* entity = m_segments->GetFirst(); entity != nullptr; entity = entity->GetNext())
        {
            SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
            if (!segment->IsHead() && !segment->IsTail())
            {
                names.push_back(segment->GetSegmentProperties()->GetName()._GetPtr());
                EXPECT_TRUE(segment->IsAttached() || segment->GetState() == SnakeSegment::STATE_INTRO);
            }
        }
        ASSERT_EQ(names.size(), 3u) << "seed " << seed;
        for (size_t i = 0; i < names.size(); ++i)
        {
            EXPECT_TRUE(names[i] == "red" || names[i] == "yellow" || names[i] == "blue") << names[i];
            EXPECT_TRUE(i == 0 || names[i] != names[i - 1]) << "seed " << seed;
        }
        // Leaving for anything but play takes the robot with it; the next visit builds anew.
        m_machine.ChangeState(GAME_STATE_MAIN, false);
        m_state->Exit();
        m_manager->PostUpdate(0.0f);
        EXPECT_EQ(m_segments->GetFirst(), nullptr);
        EXPECT_EQ(m_state->GetSnake(), nullptr);
    }
    Math::g_random = saved;
}
} // namespace
