/*
 * Pins the order in which a state machine calls the hooks of its states. Recording states append
 * "name:hook" to a shared log, and the tests compare that log after each step. A change is
 * normally only requested and then carried out by the next Update, while the state left behind may
 * need one more Update to finish closing. Further tests cover background states, which run beside
 * the current one, and instant changes, which do everything within the call. The last tests check
 * the game's own state names and the guard words a machine leaves behind when destroyed.
 */
#include "game/base/GameStateMachine.h"
#include "game/base/StateMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
namespace StateMachineTestLocal
{
typedef std::vector<std::string> Log;

/// Writes every hook the machine calls on it into a shared log, then runs the base hook.
class RecordingState : public StateMachine::State
{
public:
    // Keeps a reference to the log, so the log must outlive the state. The tests declare the log
    // before the machine for that reason.
    RecordingState(char const* name, Log& log) : State(Vantle::AsciiString(name)), m_log(log) {}

    // This hook and EnterInBackground, Exit, Update and Draw only write to the log. The others
    // also forward to the base, so the state's own bookkeeping for opening and closing still takes
    // place.
    void Enter() override { Note("Enter"); }
    void EnterInBackground() override { Note("EnterInBackground"); }
    void UnloadScreen() override
    {
        Note("UnloadScreen");
        State::UnloadScreen();
    }
    void Exit() override { Note("Exit"); }
    void Update(float) override { Note("Update"); }
    void Draw() override { Note("Draw"); }
    void UpdateClosing() override
    {
        Note("UpdateClosing");
        State::UpdateClosing();
    }
    void CommonEnter() override
    {
        Note("CommonEnter");
        State::CommonEnter();
    }
    void CommonExit() override
    {
        Note("CommonExit");
        State::CommonExit();
    }
    void CommonIn() override
    {
        Note("CommonIn");
        State::CommonIn();
    }

protected:
    void Note(char const* hook) { m_log.push_back(std::string(GetName()._GetPtr()) + ":" + hook); }

    Log& m_log;
};

/// A state that cannot set itself up: it loads a screen that is not there and asks to go back
/// to the menu.
class FailingState : public RecordingState
{
public:
    FailingState(char const* name, Log& log, StateMachine& machine) : RecordingState(name, log), m_machine(machine) {}
    // The request is made while the machine is still inside its own Update, so the machine must
    // not drop a pending state that appears during Enter.
    void Enter() override
    {
        RecordingState::Enter();
        LoadScreen();
        m_machine.ChangeState(Vantle::AsciiString("menu"), false);
    }

private:
    StateMachine& m_machine;
};

class StateMachineTest : public ::testing::Test
{
protected:
    // The state is handed over with new and no test deletes it.
    void Add(char const* name) { m_machine.AddState(new RecordingState(name, m_log)); }
    void Change(char const* name, bool force = false) { m_machine.ChangeState(Vantle::AsciiString(name), force); }
    std::string CurrentName() const
    {
        // Without a current state this gives an empty text, so a comparison fails instead of
        // following a null pointer.
        return m_machine.GetCurrentState() != nullptr ? m_machine.GetCurrentState()->GetName()._GetPtr() : "";
    }
    /// The log since the last call.
    Log Take()
    {
        Log taken;
        // Swapping with an empty log also clears the shared one, so each comparison covers only
        // the hooks since the previous call.
        taken.swap(m_log);
        return taken;
    }

    Log m_log;
    StateMachine m_machine;
};

TEST_F(StateMachineTest, TwoRequestsBeforeAnUpdateEnterOnlyTheLast)
{
    Add("menu");
    Add("play");
    Change("menu");
    Change("play");
    m_machine.Update(0.0f);
    // The replaced request leaves no trace: menu gets no hook at all. With no old state to close,
    // CommonIn follows within the same update.
    EXPECT_EQ((Log{"play:CommonEnter", "play:Enter", "play:CommonIn"}), Take());
    EXPECT_EQ("play", CurrentName());
    EXPECT_EQ(nullptr, m_machine.GetPendingState());
}

TEST_F(StateMachineTest, ChangeLeavesTheOldStateBeforeEnteringAndFinishesItAtTheNextUpdate)
{
    struct Case
    {
        bool m_lowMemory;
        Log m_change;
    };
    // The rows differ only in when the old screen is unloaded. Normally that happens after play
    // has entered, so both screens exist for a while; with low memory it happens first, so they
    // are never held together.
    Case const cases[] = {
        {false,
         {"menu:Update", "menu:CommonExit", "menu:Exit", "play:CommonEnter", "play:Enter", "menu:UnloadScreen",
          "play:CommonIn"}},
        {true,
         {"menu:Update", "menu:CommonExit", "menu:Exit", "menu:UnloadScreen", "play:CommonEnter", "play:Enter",
          "play:CommonIn"}},
    };
    for (Case const& entry : cases)
    {
        // Each case needs its own machine with its own memory query, so the fixture's log and
        // machine are not used.
        Log log;
        StateMachine machine;
        bool const lowMemory = entry.m_lowMemory;
        machine.SetLowMemoryQuery(StateMachine::LowMemoryQuery([lowMemory]() { return lowMemory; }));
        machine.AddState(new RecordingState("menu", log));
        machine.AddState(new RecordingState("play", log));
        machine.ChangeState(Vantle::AsciiString("menu"), false);
        machine.Update(0.0f);
        log.clear();

        machine.ChangeState(Vantle::AsciiString("play"), false);
        // The old state still gets its Update with this time step before it is left.
        machine.Update(0.5f);
        EXPECT_EQ(entry.m_change, log) << "low memory " << lowMemory;
        log.clear();
        // The next update finishes the old state and does not update the new one.
        machine.Update(0.5f);
        // UnloadScreen reaches menu a second time, and CommonIn reaches play again, so both hooks
        // have to tolerate being repeated.
        EXPECT_EQ((Log{"menu:UpdateClosing", "menu:UnloadScreen", "play:CommonIn"}), log) << lowMemory;
        EXPECT_EQ(nullptr, machine.GetClosingState());
        log.clear();
        machine.Update(0.25f);
        EXPECT_EQ((Log{"play:Update"}), log);
        // Only the last step counts: the first 0.5 went to menu and the second was spent on
        // closing it, so the time is 0.25 and not 0.75.
        EXPECT_FLOAT_EQ(0.25f, machine.GetCurrentState()->GetTimeInState());
    }
}

TEST_F(StateMachineTest, RequestForTheCurrentOrPendingStateOnlyActsWhenForced)
{
    Add("menu");
    Change("menu");
    // The second request names the state that is already pending; the one below, after the update,
    // names the current state. Neither is forced.
    Change("menu");
    m_machine.Update(0.0f);
    Take();
    Change("menu");
    EXPECT_EQ(nullptr, m_machine.GetPendingState());
    Change("menu", true);
    m_machine.Update(0.0f);
    // Left and entered again; its own CommonEnter reopened it, so it waits for no CommonIn.
    EXPECT_EQ((Log{"menu:Update", "menu:CommonExit", "menu:Exit", "menu:CommonEnter", "menu:Enter"}), Take());
    // A forced change to the current state makes it both the one entered and the one being closed.
    // The next update must therefore treat it as a normal current state and not run the closing
    // steps on it.
    EXPECT_EQ(m_machine.GetCurrentState(), m_machine.GetClosingState());
    m_machine.Update(0.0f);
    EXPECT_EQ((Log{"menu:Update"}), Take());
}

TEST_F(StateMachineTest, UnknownNamesEnterAGenericStateAndNamesMatchLetterCase)
{
    Add("Intro");
    Change("intro");
    m_machine.Update(0.0f);
    EXPECT_EQ("intro", CurrentName());
    // The state made for an unknown name is a plain one, not a RecordingState, so it writes
    // nothing to the log.
    EXPECT_TRUE(Take().empty());
    EXPECT_NE(m_machine.GetState(Vantle::AsciiString("Intro")), m_machine.GetCurrentState());
    EXPECT_TRUE(m_machine.IsStateRunning(Vantle::AsciiString("intro")));
    EXPECT_FALSE(m_machine.IsStateRunning(Vantle::AsciiString("Intro")));
    // The generic state is registered: asking for it again reuses it.
    StateMachine::State* generic = m_machine.GetCurrentState();
    Change("Intro");
    m_machine.Update(0.0f);
    // The generic state was left just one update ago and may still be closing, so two updates
    // follow this request before the result is checked.
    Change("intro");
    m_machine.Update(0.0f);
    m_machine.Update(0.0f);
    EXPECT_EQ(generic, m_machine.GetCurrentState());
}

TEST_F(StateMachineTest, BackgroundStatesRunBesideTheForegroundAndStopLastFirst)
{
    Add("menu");
    Add("intro");
    Add("hud");
    Change("menu");
    m_machine.Update(0.0f);
    m_machine.StartStateInBackground(Vantle::AsciiString("intro"));
    m_machine.StartStateInBackground(Vantle::AsciiString("hud"));
    // Starting a state that already runs in the background is ignored. So is an unknown name:
    // unlike ChangeState, this call makes no generic state, and the count stays at 2.
    m_machine.StartStateInBackground(Vantle::AsciiString("intro"));
    m_machine.StartStateInBackground(Vantle::AsciiString("unknown"));
    EXPECT_EQ(2u, m_machine.GetBackgroundStateCount());
    Take();
    m_machine.Update(0.0f);
    m_machine.Draw();
    // Background states go first, in the order they were started, and the current state goes last,
    // so it draws on top of them.
    EXPECT_EQ((Log{"intro:Update", "hud:Update", "menu:Update", "intro:Draw", "hud:Draw", "menu:Draw"}), Take());
    EXPECT_TRUE(m_machine.IsStateRunning(Vantle::AsciiString("hud")));
    m_machine.StopAllBackgroundStates();
    // Stopping runs in reverse order of starting, takes effect within the call and gives each
    // state only its Exit.
    EXPECT_EQ((Log{"hud:Exit", "intro:Exit"}), Take());
    EXPECT_EQ(0u, m_machine.GetBackgroundStateCount());
}

TEST_F(StateMachineTest, BackgroundStateRequestedInFrontLeavesTheBackgroundWithoutExit)
{
    Add("intro");
    m_machine.StartStateInBackground(Vantle::AsciiString("intro"));
    Take();
    Change("intro");
    // The state leaves the background as soon as the request is made, not at the next update, so
    // it cannot be in both places at once.
    EXPECT_EQ(0u, m_machine.GetBackgroundStateCount());
    m_machine.Update(0.0f);
    // No Exit is logged for the background run, yet the state goes through a full entry again in
    // front.
    EXPECT_EQ((Log{"intro:CommonEnter", "intro:Enter", "intro:CommonIn"}), Take());
}

TEST_F(StateMachineTest, NothingCurrentUpdatesAndDrawsOnlyTheBackground)
{
    Add("hud");
    m_machine.StartStateInBackground(Vantle::AsciiString("hud"));
    Take();
    m_machine.Update(0.0f);
    m_machine.Draw();
    EXPECT_EQ((Log{"hud:Update", "hud:Draw"}), Take());
    EXPECT_EQ(nullptr, m_machine.GetCurrentState());
}

TEST_F(StateMachineTest, StateThatFailsToEnterIsCurrentWithoutAScreenAndHandsOver)
{
    Add("menu");
    m_machine.AddState(new FailingState("broken", m_log, m_machine));
    Change("broken");
    m_machine.Update(0.0f);
    StateMachine::State* broken = m_machine.GetCurrentState();
    ASSERT_NE(nullptr, broken);
    EXPECT_STREQ("broken", broken->GetName()._GetPtr());
    EXPECT_EQ(nullptr, broken->GetScreen());
    // The request made inside Enter survives the update that entered the state, and it is carried
    // out by the next one.
    ASSERT_NE(nullptr, m_machine.GetPendingState());
    EXPECT_STREQ("menu", m_machine.GetPendingState()->GetName()._GetPtr());
    Take();
    m_machine.Update(0.0f);
    EXPECT_EQ("menu", CurrentName());
    // The failed state still gets its Update and the usual leaving hooks, so these have to cope
    // with a missing screen.
    EXPECT_EQ((Log{"broken:Update", "broken:CommonExit", "broken:Exit", "menu:CommonEnter", "menu:Enter",
                   "broken:UnloadScreen", "menu:CommonIn"}),
              Take());
    // The pointer is used after the state was left, which relies on the machine keeping its states
    // alive. This state counts as closed after that single update.
    EXPECT_TRUE(broken->IsClosed());
}

TEST_F(StateMachineTest, InstantChangeRunsEveryHookWithinTheCall)
{
    Add("menu");
    Add("play");
    m_machine.SetStateInstant(Vantle::AsciiString("menu"), false);
    EXPECT_EQ((Log{"menu:CommonEnter", "menu:Enter", "menu:CommonIn"}), Take());
    m_machine.SetStateInstant(Vantle::AsciiString("play"), false);
    // The old screen is unloaded before the new state enters, as in the low memory order, so
    // nothing is left to close afterwards.
    EXPECT_EQ((Log{"menu:CommonExit", "menu:Exit", "menu:UnloadScreen", "play:CommonEnter", "play:Enter",
                   "play:CommonIn"}),
              Take());
    EXPECT_EQ("play", CurrentName());
    EXPECT_EQ(nullptr, m_machine.GetClosingState());
}

TEST_F(StateMachineTest, InstantForcedChangeFinishesAClosingState)
{
    Add("menu");
    Add("play");
    Change("menu");
    m_machine.Update(0.0f);
    Change("play");
    m_machine.Update(0.0f);
    // Sets the scene: menu has been left but is not finished, and play is current. The forced call
    // then targets the very state that is still closing.
    ASSERT_NE(nullptr, m_machine.GetClosingState());
    Take();
    m_machine.SetStateInstant(Vantle::AsciiString("menu"), true);
    // The unfinished change is completed first, with menu unloaded and play brought in. Only then
    // is play left and menu entered again, so menu is never closing and entering at once.
    EXPECT_EQ((Log{"menu:UnloadScreen", "play:CommonIn", "play:CommonExit", "play:Exit", "play:UnloadScreen",
                   "menu:CommonEnter", "menu:Enter", "menu:CommonIn"}),
              Take());
    EXPECT_EQ(nullptr, m_machine.GetClosingState());
}

TEST(GameStateMachineTest, InitLeavesMainPendingAmongTheStatesItsOwnerAdded)
{
    GameStateMachine machine;
    StateMachine::State* main = new StateMachine::State("main");
    machine.AddState(main);
    // Init makes the state named "main" pending, so the owner has to add its own before this call
    // for that one to be picked.
    machine.Init();
    EXPECT_EQ(main, machine.GetPendingState());
    EXPECT_EQ(nullptr, machine.GetCurrentState());
    machine.ChangeState(GAME_STATE_MAIN);
    EXPECT_EQ(main, machine.GetPendingState());
    machine.Update(0.0f);
    machine.Update(0.0f);
    EXPECT_EQ(main, machine.GetCurrentState());
    // Asking for the state that is already current is ignored, so nothing becomes pending.
    machine.ChangeState(GAME_STATE_MAIN);
    EXPECT_EQ(nullptr, machine.GetPendingState());
}

TEST(GameStateMachineTest, StateNamesAreTheGamesOwn)
{
    Vantle::AsciiString const* names[] = {&GAME_STATE_MAIN,    &GAME_STATE_GAME,        &GAME_STATE_GADGETS,
                                          &GAME_STATE_WEAPONS, &GAME_STATE_SPRITE_EDIT, &GAME_STATE_INTRO,
                                          &GAME_STATE_CREDITS};
    // The spelling matters down to letter case, because names are matched exactly: "Intro" has a
    // capital while the others start in lower case.
    char const* expected[] = {"main", "game", "gadgets", "weapons", "spriteEdit", "Intro", "credits"};
    for (size_t index = 0; index < 7; ++index)
    {
        EXPECT_STREQ(expected[index], names[index]->_GetPtr());
    }
}

TEST(StateMachineLifetimeTest, DestroyedMachineMarksItselfAndItsGuards)
{
    // The machine is built in a local buffer so that its memory can still be read after the
    // destructor has run.
    alignas(StateMachine) unsigned char storage[sizeof(StateMachine)];
    StateMachine* machine = new (storage) StateMachine();
    EXPECT_FALSE(machine->IsDestroyed());
    // Destroys the object without freeing memory. The qualified name calls this exact destructor
    // instead of going through virtual dispatch.
    machine->StateMachine::~StateMachine();
    // The words are read as raw bytes of the storage the machine lived in.
    u32 words[sizeof(StateMachine) / sizeof(u32)];
    std::memcpy(words, storage, sizeof(words));
    size_t guards = 0;
    for (u32 word : words)
    {
        guards += word == StateMachine::kDestroyedGuard ? 1 : 0;
        EXPECT_NE(StateMachine::kHeadGuard, word);
        EXPECT_NE(StateMachine::kTailGuard, word);
    }
    // Exactly two words hold the destroyed mark, one for the head guard and one for the tail
    // guard, and neither live guard value may remain.
    EXPECT_EQ(2u, guards);
}
} // namespace StateMachineTestLocal
} // namespace
