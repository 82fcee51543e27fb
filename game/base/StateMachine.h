#pragma once

#include "core/base/Delegate.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Vantle
{
class ComponentScreen;
class GameScene_Hazeland;
} // namespace Vantle

/// The game's named states: one foreground state entered, updated, drawn and left through a
/// fixed order of hooks, the previous state while it finishes closing, one pending state that
/// takes over at the next update, and background states run beside the foreground one. Main
/// thread only.
class StateMachine
{
public:
    /// The base of every game state. Its name is also the name of its UI screen.
    class State : public virtual Vantle::ReferenceCounter
    {
    public:
        explicit State(Vantle::AsciiString const& name);
        virtual ~State();

        virtual void Enter() {}
        virtual void EnterInBackground() {}
        /// Takes the screen named like the state from the UI, loading it when it is not there.
        virtual void LoadScreen();
        /// Hands the screen back to the UI.
        virtual void UnloadScreen();
        virtual void Exit() {}
        virtual void Update(float) {}
        virtual void Draw() {}
        /// Whether Draw draws the UI's layers (and their effects) itself; otherwise the game draws
        /// them after it.
        virtual bool DrawsUserInterface() const { return false; }
        /// Whether Draw draws that UI layer itself, between its own layers; the game draws every
        /// other layer after it.
        virtual bool DrawsUserInterfaceLayer(i32) const { return DrawsUserInterface(); }
        /// Closed once no "out" animation plays on the screen or below it.
        virtual void UpdateClosing();
        /// Disables the screen and reports closed; nothing without a screen.
        virtual void ForceClose();
        virtual bool IsPersistent() { return false; }
        virtual void ToPaused() {}
        virtual void ToUnPaused() {}
        /// Whether the state holds its play still under a pause screen.
        virtual bool IsPaused() const { return false; }
        /// The application lost the player's focus while this state was current.
        virtual void OnFocusLost() {}
        /// The game is ending with this state current: it lets go of what it runs while the
        /// entities are still there.
        virtual void OnGameEnd() {}
        /// The campaign's place was changed under the state (a developer's jump to a capital): a
        /// state that shows the campaign's progress shows it again.
        virtual void OnCampaignJumped() {}
        virtual void AdvanceTime(float seconds) { m_timeInState += seconds; }
        virtual void CommonEnter();
        virtual void CommonExit() { m_closed = true; }
        /// Finishes loading the screen once the previous state has closed.
        virtual void CommonIn();
        virtual void CommonOut() {}
        /// The 3D scene the state draws; null for a state without one.
        virtual Vantle::GameScene_Hazeland* Get3DWorld() const { return nullptr; }

        Vantle::AsciiString const& GetName() const { return m_name; }
        Vantle::ComponentScreen* GetScreen() const { return m_screen; }
        float GetTimeInState() const { return m_timeInState; }
        bool IsClosed() const { return m_closed; }

    protected:
        Vantle::AsciiString m_name;
        /// Not owned: the UI owns its screens; set while the screen is loaded.
        Vantle::ComponentScreen* m_screen;
        float m_timeInState;
        bool m_closed;
    };

    /// Answers whether the device is short of memory; then an old screen is unloaded before the
    /// next state enters.
    typedef Vantle::Delegate<bool()> LowMemoryQuery;

    static constexpr u32 kHeadGuard = 0x67737368u;
    static constexpr u32 kTailGuard = 0x67737366u;
    static constexpr u32 kDestroyedGuard = 0xDDDDDDDDu;

    StateMachine();
    ~StateMachine();
    StateMachine(StateMachine const&) = delete;
    StateMachine& operator=(StateMachine const&) = delete;

    virtual void Init() {}
    /// Makes the named state pending. Without `force` a request for the current or the pending
    /// state does nothing; an unknown name registers a generic state of that name.
    virtual void ChangeState(Vantle::AsciiString const& name, bool force);
    /// Changes to the named state within the call.
    virtual void SetStateInstant(Vantle::AsciiString const& name, bool force);
    /// Runs a registered state beside the foreground one; unknown or running names are ignored.
    virtual void StartStateInBackground(Vantle::AsciiString const& name);
    /// Leaves the background states, last first.
    virtual void StopAllBackgroundStates();

    /// Registers a state under its name, replacing one of the same name; null is ignored.
    void AddState(State* state);
    void Update(float seconds);
    void Draw();
    bool IsStateRunning(Vantle::AsciiString const& name) const;
    /// States live until the machine goes, so nothing happens.
    void ClearAllStates() {}

    void SetLowMemoryQuery(LowMemoryQuery const& query) { m_lowMemoryQuery = query; }
    State* GetCurrentState() const { return m_currentState; }
    State* GetPendingState() const { return m_pendingState; }
    State* GetClosingState() const { return m_closingState; }
    /// The registered state of exactly that name, or null.
    State* GetState(Vantle::AsciiString const& name) const;
    size_t GetBackgroundStateCount() const { return m_backgroundStates.size(); }
    /// True once the machine has been destroyed; code run during teardown asks it first.
    bool IsDestroyed() const { return m_destroyed == 1; }

private:
    bool IsLowMemoryDevice();

    u32 m_headGuard;
    std::vector<Vantle::SmartPtr<State>> m_backgroundStates;
    /// The three slots point at states owned by m_states.
    State* m_closingState;
    State* m_currentState;
    State* m_pendingState;
    /// Names match exactly, letter case included.
    std::unordered_map<std::string, Vantle::SmartPtr<State>> m_states;
    LowMemoryQuery m_lowMemoryQuery;
    u32 m_destroyed;
    u32 m_tailGuard;
};
