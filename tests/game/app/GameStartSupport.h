#pragma once

#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "core/io/FileManager.h"
#include "core/math/Random.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "game/app/Prototype.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntity.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/world/GameSave.h"
#include "game/world/PlayerSaveData.h"
#include "renderer/DisplayManager.h"
#include "services/ServiceManager.h"
#include "support/TemporaryFolder.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <string>

namespace GameStartSupport
{
/// Headless frames of 1/60 s.
const float kFrameTime = 1.0f / 60.0f;
/// More frames than the loading steps take.
const int kMostLoadingFrames = 64;
/// More frames than CONTINUE's flash takes to leave space for the city.
const int kMostSpaceFrames = 120;
/// More than the cores space's tutorial floats in, one at a time.
const int kMostTutorialCores = 8;

/// Makes the game's file systems over the built bundle and runs GameInit: the loading steps run
/// in the frames that follow.
inline void InitialiseGame(Prototype& game, std::string const& documents, std::string const& caches)
{
    SystemManager::GetInstance()->Init();
    // The main thread is the render thread, as in the running game: textures made while loading
    // are taken up at once rather than left for a render thread.
    Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
    game.CreateFileSystems(VANTLE_GAME_BUNDLE_DIR, documents.c_str(), caches.c_str());
    game.GameInit(0, nullptr);
}

/// Game frames that each count as a frame of the engine, as the application's frame step makes
/// them: the UI manager updates once per engine frame, so its animations (and the sequences and
/// keyframe events they drive) advance only when the engine's frame count does.
inline void RunEngineFrames(Prototype& game, int count)
{
    for (int i = 0; i < count; ++i)
    {
        u64 const before = Vantle::Timing::GetCurrentFrameCount();
        // The first update of the engine's clock only starts it.
        for (int tries = 0; tries < 2 && Vantle::Timing::GetCurrentFrameCount() == before; ++tries)
        {
            Vantle::Timing::Update();
        }
        game.Update(kFrameTime);
    }
}

/// InitialiseGame, then frames until the loading steps have finished or one has stopped
/// start-up; answers the frames run.
inline int StartGame(Prototype& game, std::string const& documents, std::string const& caches)
{
    InitialiseGame(game, documents, caches);
    int frames = 0;
    while (!game.IsLoaded() && !SystemManager::GetInstance()->HasFailed() && frames < kMostLoadingFrames)
    {
        game.Update(kFrameTime);
        ++frames;
    }
    return frames;
}

/// InitialiseGame, then the loading steps up to the last one: what the property editor offers
/// for values linked to code is there until the last step drops it.
inline void LoadAllButTheLastStep(Prototype& game, std::string const& documents, std::string const& caches)
{
    InitialiseGame(game, documents, caches);
    for (int frames = 0; game.GetLoadStep() < Game::kLoadStepCount - 1 && frames < kMostLoadingFrames; ++frames)
    {
        game.Update(kFrameTime);
    }
}

/// A game started over the built bundle with documents and caches of its own, silent.
class GameStartTest : public ::testing::Test
{
public:
    /// 2027-02-03 12:00 UTC: a day whose free red weapon is the first, so the second is for sale.
    static constexpr u64 kTestCalendarStart = 1801656000;

protected:
    void SetUp() override
    {
        // The sound goes nowhere: a test machine may have a sound card.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // One day for every run: what the armoury lends for free changes daily.
        Vantle::Timing::SetCalendarStart(kTestCalendarStart);
        // Names missed by an earlier test of the same process are not this game's.
        Vantle::MissingNames::Clear();
    }

    void TearDown() override
    {
        Vantle::Timing::SetCalendarStart(0);
        Vantle::VantleGame::ClearFixedRandomSeed();
        Vantle::ServiceManager::Destroy();
        Vantle::SoundManager::DestroyInstance();
        FileManager::GetInstance()->ClearSystems();
    }

    int Start(Prototype& game) { return StartGame(game, m_folder / "documents", m_folder / "caches"); }
    void StartAllButTheLastStep(Prototype& game)
    {
        GameStartSupport::LoadAllButTheLastStep(game, m_folder / "documents", m_folder / "caches");
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-start"};
};

/// Drops every segment floating loose in space onto the robot's tail, as a player drags it
/// there, frame after frame until none floats in any more: a new player's first visit floats
/// in the tutorial's cores one after another, each once the one before is on the chain, until
/// the tutorial has told its last step and CONTINUE lights.
inline void AttachFloatingSegments(Prototype& game)
{
    for (int round = 0; round < kMostTutorialCores; ++round)
    {
        Snake* robot = SnakeWorld::GetInstance().m_snake;
        ASSERT_NE(nullptr, robot);
        ASSERT_NE(nullptr, robot->GetTail());
        bool floated = false;
        for (IEntity* entity = EntityManager::GetInstance()->GetFirst(ENTITY_TYPE_SEGMENT); entity != nullptr;
             entity = entity->GetNext())
        {
            SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
            if (!segment->IsSetToDestroy() && segment->GetState() == SnakeSegment::STATE_INTRO)
            {
                segment->IntroSetPos(robot->GetTail()->GetPos(), true);
                ASSERT_TRUE(robot->InsertSegment(segment, false));
                floated = true;
            }
        }
        RunEngineFrames(game, 2);
        if (!floated)
        {
            return;
        }
    }
}

/// The seed of every started game's random draws.
const u64 kStartedGameSeed = 1;

/// A game started over the built bundle and past its first frames in the main menu, silent, with
/// documents and caches of its own; it ends with the test. Tests move it between its states by
/// name.
class StartedGameTest : public GameStartTest
{
protected:
    void SetUp() override
    {
        GameStartTest::SetUp();
        std::filesystem::create_directories(m_folder / "documents");
        // The same draws on every run: a started game otherwise seeds itself from the clock, and a
        // fight that goes another way now and then makes a test that fails now and then.
        Vantle::VantleGame::FixRandomSeed(kStartedGameSeed);
        ASSERT_TRUE(Start(m_game) > 0 && m_game.IsLoaded());
        Run(2);
    }

    void TearDown() override
    {
        m_game.End();
        GameStartTest::TearDown();
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_game.Update(kFrameTime);
        }
    }

    /// The state of that name once it has been entered; null when it is another type.
    template <typename T>
    T* Enter(Vantle::AsciiString const& name)
    {
        m_game.ChangeState(name);
        Run(3);
        return dynamic_cast<T*>(m_game.GetStateMachine()->GetCurrentState());
    }

    bool IsIn(char const* state) { return m_game.GetCurrentGameState()->GetName() == Vantle::AsciiString(state); }

    /// Presses the button of that id on the running state's screen.
    void Press(char const* id)
    {
        Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
        Vantle::Component* button = ui->FindComponent(m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString(id));
        ASSERT_NE(nullptr, button) << id;
        bool handled = false;
        static_cast<Vantle::ComponentButton*>(button)->GetOnButtonPressedEvent().Invoke(handled);
    }

    /// Marks space's tutorial read, as for a player who has been through it: space then shows no
    /// hints and floats in no tutorial cores, and CONTINUE works at once.
    void SkipSpaceTutorial()
    {
        static char const* const s_spaceHints[] = {"spaceTutorialStart", "spaceTutorial1", "spaceTutorial2",
                                                   "spaceTutorial3",     "spaceTutorial4", "spaceTutorial5",
                                                   "spaceTutorial6",     "spaceTutorialOut"};
        for (char const* hint : s_spaceHints)
        {
            m_game.GetGameSave().GetPlayerSaveData().SetHintDisplayed(hint);
        }
    }

    /// Drops every segment floating loose in space onto the robot's tail (see the free function).
    void AttachFloatingSegments() { GameStartSupport::AttachFloatingSegments(m_game); }

    /// ATTACK on the main menu, then CONTINUE in space once every floating segment is on the
    /// chain: the game flies into the city after the white flash with the robot built there.
    void Attack()
    {
        Press("@toGame");
        RunEngineFrames(m_game, 3);
        ASSERT_TRUE(IsIn("Intro"));
        AttachFloatingSegments();
        Press("@continueButton");
        for (int frame = 0; frame < kMostSpaceFrames && IsIn("Intro"); ++frame)
        {
            RunEngineFrames(m_game, 1);
        }
        ASSERT_TRUE(IsIn("game"));
    }

    Prototype m_game;
};
} // namespace GameStartSupport
