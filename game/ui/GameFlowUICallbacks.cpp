/*
 * Implements the named callbacks through which UI screens reach the game: state changes, sound
 * options, events, analytics, cutscenes, achievements and page animations.
 * GameFlowUICallbacks::Create builds the set and hands ownership to its caller. A callback
 * describes its parameters through its constructor's counts and ParamTypes, and Call then checks
 * the count before it reads a parameter. Call reaches the game through the host, the game parts or
 * an engine singleton, and answers Continue or Abort. Callbacks that act on an optional engine
 * service skip that step when the service is absent and still answer Continue.
 */
#include "GameFlowUICallbacks.h"

#include "audio/sound/SoundManager.h"
#include "core/math/Random.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/runtime/SystemManager.h"
#include "definitions/textforms/Serialization.h"
#include "game/base/GameStateMachine.h"
#include "game/robot/SnakeWorld.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IDashboardService.h"
#include "services/interfaces/ILoginService.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <cstdlib>
#include <string>

namespace
{
namespace GameFlowUICallbacksLocal
{
using Vantle::UIMessageResponse::Abort;
using Vantle::UIMessageResponse::Continue;

const char* const kAchievementScreen = "AchievementScreen";
const char* const kVoiceToggleCue = "voxToggle";
// Lookup keys for the service manager; they have to match the names under which the providers are
// registered.
const char* const kGameCenterProvider = "Provider_GameCenter";
const char* const kQuoinnetProvider = "Provider_Quoinnet";

// Type names for the ParamTypes tables. These are objects built during this file's static
// initialisation, and the tables copy them on first use, so ParamTypes must not be called from
// another file's static initialisation.
Vantle::AsciiString const kString("String");
Vantle::AsciiString const kNumber("Number");
Vantle::AsciiString const kBool("Bool");
Vantle::AsciiString const kComponent("Component");

// The type test comes before the static_cast because the cast itself checks nothing: using another
// component as a swipie would be undefined behaviour. Callers get null both for a missing
// component and for one of another type, and need only one test.
Vantle::ComponentSwipie* AsSwipie(Vantle::Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(Vantle::ComponentSwipie::GetTypeInfoStatic()))
    {
        return nullptr;
    }
    return static_cast<Vantle::ComponentSwipie*>(component);
}

/// The standard leading-integer reading: blanks and a sign, then leading digits; none gives 0.
int LeadingInteger(Vantle::UICallback::Parameter const& parameter)
{
    return std::atoi(parameter.GetValue()._GetPtr());
}

// Reads through the text-form deserializer instead of atoi, so the two integer readers need not
// agree on text such as "3px", which LeadingInteger reads as 3. Changing a caller from one to the
// other can change which parameters it accepts.
int StrictInteger(Vantle::UICallback::Parameter const& parameter)
{
    return Vantle::Deserialize<int>(parameter.GetValue()._GetPtr());
}

bool Flag(Vantle::UICallback::Parameter const& parameter)
{
    return Vantle::Deserialize<bool>(parameter.GetValue()._GetPtr());
}

// The event lives on the stack for the length of the call. Without an event manager it is dropped
// silently, and the caller is not told.
void TriggerNamedEvent(char const* name)
{
    Vantle::Event event(name);
    if (Vantle::EventManager* events = Vantle::EventManager::GetInstance())
    {
        events->Trigger(event);
    }
}
} // namespace GameFlowUICallbacksLocal
} // namespace

UICallback_ChangeGameState::UICallback_ChangeGameState(IGameHost& host)
    : GameUICallback("ChangeGameState", 1, 1), m_host(host)
{
}

Vantle::AsciiString const* UICallback_ChangeGameState::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    // The table is static so that it outlives the call: ParamTypes returns a pointer, and one into
    // a local array would dangle.
    static Vantle::AsciiString const s_types[] = {kString};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ChangeGameState::Call(Vantle::Component*,
                                                                              std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    StateMachine* machine = m_host.GetStateMachine();
    // The count test stands first because parameters[0] is read below; the machine is needed to
    // look the name up.
    if (!HasParamCount(parameters) || machine == nullptr)
    {
        return Abort;
    }
    Vantle::AsciiString const name = parameters[0].GetValue();
    // A name the machine does not know ends here with Abort, so a misspelt state in a screen
    // leaves the current one running.
    if (machine->GetState(name) == nullptr)
    {
        return Abort;
    }
    m_host.ChangeState(name);
    return Continue;
}

UICallback_ChangeSubmenuState::UICallback_ChangeSubmenuState(IGameHost& host)
    : GameUICallback("ChangeSubmenuState", 2, 3), m_host(host)
{
}

Vantle::AsciiString const* UICallback_ChangeSubmenuState::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    // Lists the optional third parameter as well; the constructor's counts of 2 and 3 say that it
    // may be left out.
    static Vantle::AsciiString const s_types[] = {kComponent, kString, kNumber};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ChangeSubmenuState::Call(Vantle::Component* caller,
                                                                                 std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    if (!HasParamCount(parameters))
    {
        return Abort;
    }
    // The first parameter names the swipie, and GetComponent is given the caller along with the
    // name. A name that leads to no component, or to one that is not a swipie, aborts.
    Vantle::ComponentSwipie* swipie = AsSwipie(GetComponent(caller, parameters[0].GetValue()));
    if (swipie == nullptr)
    {
        return Abort;
    }
    // The optional page number limits the call to one page: with "2" given while page 1 is
    // showing, the answer is Continue at once, whatever the game state. With page 2 showing, or
    // with no number, the answer depends on the state test below.
    if (parameters.size() == 3 && swipie->GetCurrentPage() != LeadingInteger(parameters[2]))
    {
        return Continue;
    }
    return GameFlowUICallbacks::IsCurrentState(m_host.GetStateMachine(), GAME_STATE_MAIN) ? Continue : Abort;
}

UICallback_UpdateDisplayedLives::UICallback_UpdateDisplayedLives(IGameHost& host)
    : GameUICallback("UpdateDisplayedLives", 0, 0), m_host(host)
{
}

Vantle::AsciiString const* UICallback_UpdateDisplayedLives::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_UpdateDisplayedLives::Call(Vantle::Component*,
                                                                                   std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    // The answer rests on the game state alone: Continue in the main state, Abort in another state
    // or without a machine.
    return GameFlowUICallbacks::IsCurrentState(m_host.GetStateMachine(), GAME_STATE_MAIN) ? Continue : Abort;
}

UICallback_KillBackgroundStates::UICallback_KillBackgroundStates(IGameHost& host)
    : GameUICallback("KillBackgroundStates", 0, 0), m_host(host)
{
}

Vantle::AsciiString const* UICallback_KillBackgroundStates::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_KillBackgroundStates::Call(Vantle::Component*,
                                                                                   std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    // A host without a machine has no background states to stop, so that case is not treated as a
    // failure.
    if (StateMachine* machine = m_host.GetStateMachine())
    {
        machine->StopAllBackgroundStates();
    }
    return Continue;
}

UICallback_StopMusic::UICallback_StopMusic() : GameUICallback("StopMusic", 0, 0) {}

Vantle::AsciiString const* UICallback_StopMusic::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_StopMusic::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SongStop();
    }
    return Continue;
}

UICallback_ToggleMusic::UICallback_ToggleMusic(IGameHost& host) : GameUICallback("ToggleMusic", 0, 0), m_host(host) {}

Vantle::AsciiString const* UICallback_ToggleMusic::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ToggleMusic::Call(Vantle::Component* caller,
                                                                          std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    // Reads the present setting and writes its opposite, so two presses restore it. The last
    // argument is true in the three toggles and false in SetupOptionToggleStates, which only hands
    // the present settings back.
    m_host.SetMusicEnabled(caller, !m_host.IsMusicEnabled(), true);
    return Continue;
}

UICallback_ToggleSFX::UICallback_ToggleSFX(IGameHost& host) : GameUICallback("ToggleSFX", 0, 0), m_host(host) {}

Vantle::AsciiString const* UICallback_ToggleSFX::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ToggleSFX::Call(Vantle::Component* caller,
                                                                        std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    m_host.SetSFXEnabled(caller, !m_host.IsSFXEnabled(), true);
    return Continue;
}

UICallback_ToggleVO::UICallback_ToggleVO(IGameHost& host) : GameUICallback("ToggleVO", 0, 0), m_host(host) {}

Vantle::AsciiString const* UICallback_ToggleVO::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ToggleVO::Call(Vantle::Component* caller,
                                                                       std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    // Turning the voice off returns early, so the cue below belongs to turning it on. The setting
    // is written before the cue is played; in the other order the cue would be requested while the
    // voice is still off.
    if (m_host.IsVOEnabled())
    {
        m_host.SetVOEnabled(caller, false, true);
        return Continue;
    }
    m_host.SetVOEnabled(caller, true, true);
    // The voice says it is back.
    SnakeWorld::GetInstance().PlayCue(kVoiceToggleCue);
    return Continue;
}

UICallback_SetupOptionToggleStates::UICallback_SetupOptionToggleStates(IGameHost& host)
    : GameUICallback("SetupOptionToggleStates", 0, 0), m_host(host)
{
    using namespace GameFlowUICallbacksLocal;
}

Vantle::AsciiString const* UICallback_SetupOptionToggleStates::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SetupOptionToggleStates::Call(Vantle::Component* caller,
                                                                                      std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    if (caller == nullptr)
    {
        return Continue;
    }
    // Each option is set to the value it already has, so the settings stay as they are while the
    // host receives the caller to work on. The false marks these calls as different from a
    // player's toggle, and passing true here would remove that distinction.
    m_host.SetMusicEnabled(caller, m_host.IsMusicEnabled(), false);
    m_host.SetSFXEnabled(caller, m_host.IsSFXEnabled(), false);
    m_host.SetVOEnabled(caller, m_host.IsVOEnabled(), false);
    return Continue;
}

UICallback_TriggerEvent::UICallback_TriggerEvent() : GameUICallback("TriggerEvent", 1, 1) {}

Vantle::AsciiString const* UICallback_TriggerEvent::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kString};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_TriggerEvent::Call(Vantle::Component*,
                                                                           std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    // A wrong count sends no event but still answers Continue, unlike ChangeGameState, which
    // aborts. A screen therefore cannot tell from the answer whether the event was sent.
    if (HasParamCount(parameters))
    {
        TriggerNamedEvent(parameters[0].GetValue()._GetPtr());
    }
    return Continue;
}

UICallback_SendFirstTimeAnalytic::UICallback_SendFirstTimeAnalytic(GameParts const& parts)
    : GameUICallback("SendFirstTimeAnalytic", 1, 1), m_parts(parts)
{
}

Vantle::AsciiString const* UICallback_SendFirstTimeAnalytic::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kString};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SendFirstTimeAnalytic::Call(Vantle::Component*,
                                                                                    std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    // A call with the wrong count is passed over with Continue, so an analytics mistake in a
    // screen does not abort anything.
    if (!HasParamCount(parameters))
    {
        return Continue;
    }
    // A name outside the table sends nothing and marks nothing.
    m_parts.GetGameSave().GetPlayerSaveData().SendFirstEvent(PlayerSaveData::GetAnalyticFromString(parameters[0].GetValue()._GetPtr()));
    return Continue;
}

UICallback_SetCutsceneMode::UICallback_SetCutsceneMode(GameParts const& parts)
    : GameUICallback("SetCutsceneMode", 1, 1), m_parts(parts)
{
}

Vantle::AsciiString const* UICallback_SetCutsceneMode::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kBool};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SetCutsceneMode::Call(Vantle::Component*,
                                                                              std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    if (!HasParamCount(parameters))
    {
        return Continue;
    }
    bool const on = Flag(parameters[0]);
    if (SystemManager* system = SystemManager::GetInstance())
    {
        system->SetAllowDeviceToSleep(on);
    }
    // The start of a cutscene reports the first-time event and returns, so the login below is
    // reached only when the mode is switched off.
    if (on)
    {
        m_parts.GetGameSave().GetPlayerSaveData().SendFirstEvent(PlayerSaveData::FIRST_CUTSCENE_START);
        return Continue;
    }
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    // A missing service manager and a missing provider both end as a null login, so the one test
    // below covers both and the callback carries on without a login.
    Vantle::ILoginService* login = services != nullptr ? services->GetService<Vantle::ILoginService>(kGameCenterProvider) : nullptr;
    if (login != nullptr)
    {
        login->Login(Vantle::ServiceManager::GetDefaultUser(kQuoinnetProvider), false);
    }
    return Continue;
}

UICallback_RequestQuit::UICallback_RequestQuit() : GameUICallback("RequestQuit", 0, 0) {}

Vantle::AsciiString const* UICallback_RequestQuit::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_RequestQuit::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    if (SystemManager* system = SystemManager::GetInstance())
    {
        system->RequestQuit();
    }
    return Continue;
}

UICallback_LaunchQuillmark::UICallback_LaunchQuillmark() : GameUICallback("LaunchQuillmark", 0, 1) {}

Vantle::AsciiString const* UICallback_LaunchQuillmark::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    // The single entry describes a parameter that may be left out, as the constructor's counts of
    // 0 and 1 allow.
    static Vantle::AsciiString const s_types[] = {kString};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_LaunchQuillmark::Call(Vantle::Component*,
                                                                              std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    return Continue;
}

UICallback_LaunchAchievements::UICallback_LaunchAchievements() : GameUICallback("LaunchAchievements", 0, 0) {}

Vantle::AsciiString const* UICallback_LaunchAchievements::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_LaunchAchievements::Call(Vantle::Component*,
                                                                                 std::vector<Parameter> const&)
{
    using namespace GameFlowUICallbacksLocal;
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    Vantle::IDashboardServiceAggregate* aggregate =
        services != nullptr ? services->GetServiceAggregate<Vantle::IDashboardServiceAggregate>() : nullptr;
    if (aggregate == nullptr)
    {
        return Continue;
    }
    Vantle::AsciiString const screen(kAchievementScreen);
    for (Vantle::IService* service : aggregate->GetServices())
    {
        // The aggregate hands out plain IService pointers, so the cast picks those that really are
        // dashboards and gives null for the rest.
        auto* dashboard = dynamic_cast<Vantle::IDashboardService*>(service);
        if (dashboard != nullptr && dashboard->HasDashboard(screen))
        {
            dashboard->Launch(screen, Vantle::AsciiString());
            // The first dashboard that has the screen wins. Without the break, a second provider
            // offering the same screen would be launched as well.
            break;
        }
    }
    return Continue;
}

UICallback_InvokeRandomTrigger::UICallback_InvokeRandomTrigger() : GameUICallback("InvokeRandomTrigger", 2, 2) {}

Vantle::AsciiString const* UICallback_InvokeRandomTrigger::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kString, kNumber};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_InvokeRandomTrigger::Call(Vantle::Component*,
                                                                                  std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    // The UI manager is tested here because its instance is used below without a further check.
    if (!HasParamCount(parameters) || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return Continue;
    }
    u32 const count = static_cast<u32>(StrictInteger(parameters[1]));
    u32 const drawn = Math::g_random.NextBelow(count);
    std::string path = parameters[0].GetValue()._GetPtr();
    // The number is joined directly to the path: "tip" with 2 drawn looks up "tip2". The triggers
    // in a screen have to be named with such numbers to be found.
    path += std::to_string(drawn);
    Vantle::Component* found = Vantle::UserInterfaceManager::GetInstance()->FindComponent(Vantle::AsciiString(path.c_str()));
    // A path that finds nothing, or a component that is not a trigger, is ignored. The type test
    // also guards the static_cast in the body.
    if (found != nullptr && found->IsInstanceOf(Vantle::ComponentTrigger::GetTypeInfoStatic()))
    {
        static_cast<Vantle::ComponentTrigger*>(found)->Fire();
    }
    return Continue;
}

UICallback_SwipiePlayAnimByPosition::UICallback_SwipiePlayAnimByPosition()
    : GameUICallback("UICallback_SwipiePlayAnimByPosition", 2, 2)
{
    using namespace GameFlowUICallbacksLocal;
}

Vantle::AsciiString const* UICallback_SwipiePlayAnimByPosition::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kString, kNumber};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_SwipiePlayAnimByPosition::Call(Vantle::Component* caller, std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    // The swipie is the calling component itself, not one named by a parameter, so this callback
    // has to be called from a swipie.
    Vantle::ComponentSwipie* swipie = AsSwipie(caller);
    if (swipie == nullptr || !HasParamCount(parameters))
    {
        return Abort;
    }
    int const limit = LeadingInteger(parameters[1]);
    int const current = swipie->GetCurrentPage();
    std::string const prefix = parameters[0].GetValue()._GetPtr();
    for (int page = 0; page < swipie->GetNumPages(); ++page)
    {
        // Widened: a far page or an extreme limit cannot overflow the distance.
        long long const distance = std::llabs(static_cast<long long>(page) - current);
        // Pages at or beyond the limit share the last animation. With prefix "pos", five pages and
        // page 2 current, a limit of 3 plays pos2, pos1, pos0, pos1, pos2; a limit of 2 plays
        // pos1, pos1, pos0, pos1, pos1.
        long long const shown = distance < limit ? distance : static_cast<long long>(limit) - 1;
        std::string const name = prefix + std::to_string(shown);
        // A page index can lack a component; it is skipped and the remaining pages still get their
        // animations.
        if (Vantle::Component* target = swipie->GetPage(page))
        {
            target->PlayAnimation(Vantle::AsciiString(name.c_str()), true);
        }
    }
    return Continue;
}

UICallback_ApplyReward::UICallback_ApplyReward() : GameUICallback("ApplyReward", 3, 3) {}

Vantle::AsciiString const* UICallback_ApplyReward::ParamTypes(int& count) const
{
    using namespace GameFlowUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kNumber, kComponent, kNumber};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ApplyReward::Call(Vantle::Component*,
                                                                          std::vector<Parameter> const& parameters)
{
    using namespace GameFlowUICallbacksLocal;
    return parameters.size() == 3 ? Continue : Abort;
}

bool GameFlowUICallbacks::IsCurrentState(StateMachine const* machine, Vantle::AsciiString const& name)
{
    // A missing machine and a machine without a current state both count as not being in the named
    // state, so callers can pass the host's machine without testing it first.
    StateMachine::State* state = machine != nullptr ? machine->GetCurrentState() : nullptr;
    return state != nullptr && state->GetName() == name;
}

// The returned vector owns the callbacks, which are destroyed with it unless the caller moves them
// out. The host and parts are passed on to the callbacks that use them later, so both have to stay
// alive as long as those callbacks can be called. A new callback class has to be added here to
// become part of the set.
std::vector<std::unique_ptr<Vantle::UICallback>> GameFlowUICallbacks::Create(IGameHost& host, GameParts const& parts)
{
    using namespace GameFlowUICallbacksLocal;
    std::vector<std::unique_ptr<Vantle::UICallback>> callbacks;
    callbacks.push_back(std::make_unique<UICallback_ChangeGameState>(host));
    callbacks.push_back(std::make_unique<UICallback_ChangeSubmenuState>(host));
    callbacks.push_back(std::make_unique<UICallback_UpdateDisplayedLives>(host));
    callbacks.push_back(std::make_unique<UICallback_KillBackgroundStates>(host));
    callbacks.push_back(std::make_unique<UICallback_StopMusic>());
    callbacks.push_back(std::make_unique<UICallback_ToggleMusic>(host));
    callbacks.push_back(std::make_unique<UICallback_ToggleSFX>(host));
    callbacks.push_back(std::make_unique<UICallback_ToggleVO>(host));
    callbacks.push_back(std::make_unique<UICallback_SetupOptionToggleStates>(host));
    callbacks.push_back(std::make_unique<UICallback_TriggerEvent>());
    callbacks.push_back(std::make_unique<UICallback_SendFirstTimeAnalytic>(parts));
    callbacks.push_back(std::make_unique<UICallback_SetCutsceneMode>(parts));
    callbacks.push_back(std::make_unique<UICallback_RequestQuit>());
    callbacks.push_back(std::make_unique<UICallback_LaunchQuillmark>());
    callbacks.push_back(std::make_unique<UICallback_LaunchAchievements>());
    callbacks.push_back(std::make_unique<UICallback_InvokeRandomTrigger>());
    callbacks.push_back(std::make_unique<UICallback_SwipiePlayAnimByPosition>());
    callbacks.push_back(std::make_unique<UICallback_ApplyReward>());
    return callbacks;
}
