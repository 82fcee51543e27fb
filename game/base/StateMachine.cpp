/*
 * Switches between named states. A request only fills the pending slot; the next Update takes the
 * current state through CommonExit and Exit into the closing slot, then calls CommonEnter and
 * Enter on the new one. CommonIn follows in the same call, or in a later Update if the closing
 * state is still playing its way out. SetStateInstant goes through the same hooks within the call
 * and waits for no animation. The slots are plain pointers, and the state map holds the references
 * that keep their states alive.
 */
#include "StateMachine.h"

#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <algorithm>

namespace
{
namespace StateMachineLocal
{
const char* const kOutAnimation = "out";

std::string KeyOf(Vantle::AsciiString const& name)
{
    return std::string(name._GetPtr(), name.GetLength());
}
} // namespace StateMachineLocal
} // namespace

StateMachine::State::State(Vantle::AsciiString const& name)
    : m_name(name), m_screen(nullptr), m_timeInState(0.0f), m_closed(false)
{
}

StateMachine::State::~State() = default;

void StateMachine::State::LoadScreen()
{
    // Cleared first, so a missing UI leaves no pointer from an earlier load.
    m_screen = nullptr;
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* found = ui->FindComponent(m_name);
    // The type check makes the cast below valid. A component of that name that is not a screen is
    // passed over, and the screen is loaded instead.
    if (found != nullptr && found->IsInstanceOf(Vantle::ComponentScreen::GetTypeInfoStatic()))
    {
        m_screen = static_cast<Vantle::ComponentScreen*>(found);
        return;
    }
    m_screen = ui->LoadScreen(m_name);
}

void StateMachine::State::UnloadScreen()
{
    if (m_screen == nullptr)
    {
        return;
    }
    // The UI can be gone before the state; then only the pointer is dropped.
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager::GetInstance()->RemoveActiveScreen(m_screen);
    }
    m_screen = nullptr;
}

void StateMachine::State::UpdateClosing()
{
    // A state without a screen has nothing to wait for and closes on the first call. The base
    // CommonExit already sets m_closed, so a state that wants its "out" animation awaited must
    // override that hook and leave the flag false.
    if (m_screen != nullptr && m_screen->IsAnimationPlaying(Vantle::AsciiString(StateMachineLocal::kOutAnimation), true))
    {
        return;
    }
    m_closed = true;
}

void StateMachine::State::ForceClose()
{
    if (m_screen == nullptr)
    {
        return;
    }
    m_screen->SetIsEnabled(false);
    m_closed = true;
}

void StateMachine::State::CommonEnter()
{
    // State objects are reused between visits, so the time and the closed flag of the last visit
    // must be reset; a stale flag would make the next exit look finished at once.
    m_timeInState = 0.0f;
    m_closed = false;
}

void StateMachine::State::CommonIn()
{
    if (m_screen != nullptr)
    {
        m_screen->FinalLoad();
    }
}

StateMachine::StateMachine()
    : m_headGuard(kHeadGuard),
      m_closingState(nullptr),
      m_currentState(nullptr),
      m_pendingState(nullptr),
      m_destroyed(0),
      m_tailGuard(kTailGuard)
{
}

StateMachine::~StateMachine()
{
    if (m_headGuard == kHeadGuard && m_tailGuard == kTailGuard && m_destroyed != 1)
    {
        m_destroyed = 1;
    }
    m_tailGuard = kDestroyedGuard;
    // The slots go before the map releases the states they point at, so none of them dangles while
    // state destructors run.
    m_closingState = nullptr;
    m_currentState = nullptr;
    m_pendingState = nullptr;
    m_states.clear();
    m_backgroundStates.clear();
    m_headGuard = kDestroyedGuard;
}

void StateMachine::AddState(State* state)
{
    if (state == nullptr)
    {
        return;
    }
    // Held before the map lets go of a state of the same name, in case it is this one.
    Vantle::SmartPtr<State> held(state);
    // Replacing a name drops the map's reference to the old state, and the three slots hold none
    // of their own.
    m_states[StateMachineLocal::KeyOf(state->GetName())] = held;
}

StateMachine::State* StateMachine::GetState(Vantle::AsciiString const& name) const
{
    auto found = m_states.find(StateMachineLocal::KeyOf(name));
    return found != m_states.end() ? found->second.Get() : nullptr;
}

void StateMachine::ChangeState(Vantle::AsciiString const& name, bool force)
{
    // With A current and B pending, an unforced request for A or B returns here and B stays
    // pending. A request for C replaces B, which is then never entered. With force, the current
    // state can be made pending again and so re-entered.
    if (!force && ((m_currentState != nullptr && m_currentState->GetName() == name) ||
                   (m_pendingState != nullptr && m_pendingState->GetName() == name)))
    {
        return;
    }
    State* state = GetState(name);
    if (state == nullptr)
    {
        // Not an error: a plain state of that name stands in, with the base hooks only.
        state = new State(name);
        AddState(state);
    }
    m_pendingState = state;
    auto inBackground = std::find_if(m_backgroundStates.begin(), m_backgroundStates.end(),
                                     [state](Vantle::SmartPtr<State> const& entry) { return entry.Get() == state; });
    // A state moving to the foreground leaves the background list without an Exit call; staying
    // there would have it updated and drawn twice.
    if (inBackground != m_backgroundStates.end())
    {
        m_backgroundStates.erase(inBackground);
    }
}

void StateMachine::Update(float seconds)
{
    // The list is read again after every call: a state may start or stop others.
    for (size_t index = 0; index < m_backgroundStates.size(); ++index)
    {
        // The copy holds a reference, so the state survives its own Update even if that call takes
        // it off the list.
        Vantle::SmartPtr<State> const state = m_backgroundStates[index];
        state->Update(seconds);
    }
    // While another state closes, the current one gets neither AdvanceTime nor Update. After a
    // forced re-entry both slots can hold the same state, which then runs normally.
    if (m_closingState != nullptr && m_closingState != m_currentState)
    {
        m_closingState->UpdateClosing();
        if (m_closingState->IsClosed())
        {
            m_closingState->UnloadScreen();
            m_closingState = nullptr;
            if (m_currentState != nullptr)
            {
                m_currentState->CommonIn();
            }
        }
    }
    else if (m_currentState != nullptr)
    {
        m_currentState->AdvanceTime(seconds);
        m_currentState->Update(seconds);
    }
    // Read after the updates above, so a change requested by a state's Update happens in this same
    // call.
    if (m_pendingState == nullptr)
    {
        return;
    }
    if (m_currentState != nullptr)
    {
        m_currentState->CommonExit();
        m_currentState->Exit();
        m_closingState = m_currentState;
    }
    bool const lowMemory = IsLowMemoryDevice();
    // On a device short of memory the old screen goes before Enter, so that two screens need not
    // be loaded at once.
    if (lowMemory && m_closingState != nullptr && m_closingState->IsClosed())
    {
        m_closingState->UnloadScreen();
    }
    m_currentState = m_pendingState;
    // Emptied before the hooks run, so a ChangeState made inside Enter is kept for the next
    // Update.
    m_pendingState = nullptr;
    m_currentState->CommonEnter();
    m_currentState->Enter();
    if (!lowMemory && m_closingState != nullptr)
    {
        if (!m_closingState->IsClosed())
        {
            // CommonIn is put off: the closing branch above calls it once the old state reports
            // closed.
            return;
        }
        m_closingState->UnloadScreen();
    }
    m_currentState->CommonIn();
}

void StateMachine::SetStateInstant(Vantle::AsciiString const& name, bool force)
{
    ChangeState(name, force);
    // A transition still under way is finished first: the closing screen is dropped mid-animation
    // and the current state gets its CommonIn before it may have to leave.
    if (m_closingState != nullptr && (force || m_closingState != m_currentState))
    {
        m_closingState->UnloadScreen();
        m_closingState = nullptr;
        if (m_currentState != nullptr)
        {
            m_currentState->CommonIn();
        }
    }
    if (m_pendingState == nullptr)
    {
        return;
    }
    if (m_currentState != nullptr)
    {
        m_currentState->CommonExit();
        m_currentState->Exit();
        // Unloaded directly, without passing through the closing slot, so UpdateClosing is never
        // asked.
        m_currentState->UnloadScreen();
    }
    m_currentState = m_pendingState;
    m_pendingState = nullptr;
    m_currentState->CommonEnter();
    m_currentState->Enter();
    m_currentState->CommonIn();
}

void StateMachine::StartStateInBackground(Vantle::AsciiString const& name)
{
    if (std::any_of(m_backgroundStates.begin(), m_backgroundStates.end(),
                    [&name](Vantle::SmartPtr<State> const& entry) { return entry->GetName() == name; }))
    {
        return;
    }
    State* state = GetState(name);
    if (state == nullptr)
    {
        return;
    }
    // Called before the state is listed, so IsStateRunning does not yet count it as a background
    // state during the hook.
    state->EnterInBackground();
    m_backgroundStates.push_back(Vantle::SmartPtr<State>(state));
}

void StateMachine::StopAllBackgroundStates()
{
    while (!m_backgroundStates.empty())
    {
        Vantle::SmartPtr<State> const state = m_backgroundStates.back();
        // The state is still listed during Exit. Exit must leave the list's end alone, since the
        // line below removes whatever is last.
        state->Exit();
        m_backgroundStates.pop_back();
    }
}

void StateMachine::Draw()
{
    // Background states draw first, so the current state draws over them. A closing state gets no
    // Draw call.
    for (size_t index = 0; index < m_backgroundStates.size(); ++index)
    {
        Vantle::SmartPtr<State> const state = m_backgroundStates[index];
        state->Draw();
    }
    if (m_currentState != nullptr)
    {
        m_currentState->Draw();
    }
}

bool StateMachine::IsStateRunning(Vantle::AsciiString const& name) const
{
    // Pending and closing states do not count as running.
    if (m_currentState != nullptr && m_currentState->GetName() == name)
    {
        return true;
    }
    return std::any_of(m_backgroundStates.begin(), m_backgroundStates.end(),
                       [&name](Vantle::SmartPtr<State> const& entry) { return entry->GetName() == name; });
}

bool StateMachine::IsLowMemoryDevice()
{
    // Without a query the device counts as having enough memory.
    return !m_lowMemoryQuery.IsEmpty() && m_lowMemoryQuery();
}
