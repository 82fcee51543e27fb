/*
 * Turns script callbacks from the UI into calls on the main menu state. A call goes through Main,
 * which looks the state up afresh from the host, so nothing is cached between calls and a callback
 * reached in another state falls through. Parameters arrive as text and are parsed at the point of
 * use. The answer is Continue whether or not anything was done, so the script cannot tell the two
 * apart. Register must have run before the manager has any of these callbacks.
 */
#include "MainStateUICallbacks.h"

#include "IMainStateCallbacks.h"

#include "definitions/textforms/Serialization.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GameStateMachine.h"
#include "game/base/StateMachine.h"
#include "game/world/IGameHost.h"
#include "game/world/WorldManager.h"
#include "properties/EnumDefinition.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"

#include <algorithm>
#include <string>

namespace
{
namespace MainStateUICallbacksLocal
{
typedef Vantle::UIMessageResponse::UIMessageResponse Response;
typedef std::vector<Vantle::UICallback::Parameter> Parameters;

const Response kHandled = Vantle::UIMessageResponse::Continue;
const char* const kThreatTriggerPrefix = "threatLevelTriggers.";

using GameUICallbackShape::Text;

bool Flag(Parameters const& parameters, size_t index)
{
    return Vantle::Deserialize<bool>(Text(parameters, index).c_str());
}

// Parses the whole parameter text with the engine's own deserializer, as Flag does for booleans;
// used for the signed changes that UpdateThreatLevel adds to the saved progress.
int StrictInt(Parameters const& parameters, size_t index)
{
    return Vantle::Deserialize<int>(Text(parameters, index).c_str());
}

/// The main state while it runs; null in any other state.
IMainStateCallbacks* Main(IGameHost& host)
{
    StateMachine* machine = host.GetStateMachine();
    StateMachine::State* state = machine != nullptr ? machine->GetCurrentState() : nullptr;
    // The name is tested before the cast, so another state that also implements
    // IMainStateCallbacks is still turned away. The cast can give null in turn, which is why
    // callers test the result and not the state machine.
    if (state == nullptr || !(state->GetName() == GAME_STATE_MAIN))
    {
        return nullptr;
    }
    return dynamic_cast<IMainStateCallbacks*>(state);
}
} // namespace MainStateUICallbacksLocal
} // namespace

#define VANTLE_CALLBACK_SHAPE VANTLE_GAME_UI_CALLBACK_SHAPE

// Pastes the short name onto the engine's constant, so P(BOOL) becomes the text of
// PARAM_TYPE_BOOL. It is undefined after the list, as so short a macro name would clash with later
// code.
#define P(name) Vantle::AsciiString(Vantle::UICallback::PARAM_TYPE_##name)

// The numbers are the least and the greatest parameter count, followed by the types in the order
// Call reads them. Here the third parameter may be left out, so three types stand beside a minimum
// of 2.
VANTLE_CALLBACK_SHAPE(UpdateThreatLevel, 2, 3, P(BOOL), P(NUMBER), P(NUMBER))
VANTLE_CALLBACK_SHAPE(WorldMapSetCapital, 1, 1, P(BOOL))
VANTLE_CALLBACK_SHAPE(WorldMapReturnToPrevCapital, 0, 0)
VANTLE_CALLBACK_SHAPE(WorldMapSequence, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(SetWorldLayer, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(LeaderboardSetUpInfo, 0, 0)
VANTLE_CALLBACK_SHAPE(PrestigeSetUpInfo, 0, 0)
VANTLE_CALLBACK_SHAPE(QNUIUpdateTokens, 0, 0)

#undef P
#undef VANTLE_CALLBACK_SHAPE

Vantle::UIMessageResponse::UIMessageResponse
UICallback_UpdateThreatLevel::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const& parameters)
{
    using namespace MainStateUICallbacksLocal;
    // Both are needed: the world gives the saved progress to start from, and the main state shows
    // the result.
    IMainStateCallbacks* main = Main(m_host);
    WorldManager* world = m_host.GetWorldManager();
    if (main == nullptr || world == nullptr)
    {
        return kHandled;
    }
    WorldManager::ProgressInfo const& progress = world->GetProgress();
    int capital = progress.m_capitalProgression;
    // The optional third parameter is a change to the capital, not a capital number. With
    // progression 3 and "1" the map shows 4; with "-5" it stops at 0. The upper bound is the
    // number of capitals itself, so one step past the last zero-based index is allowed.
    if (parameters.size() > 2)
    {
        capital = std::clamp(capital + StrictInt(parameters, 2), 0, world->GetNumCapitals());
    }
    // The second parameter is likewise a change. The level is held at 0 from below but has no
    // upper bound here. The sum stays local, so the saved progress is not altered.
    int const threat = std::max(progress.m_threatLevel + StrictInt(parameters, 1), 0);
    if (Vantle::Component* screen = main->GetMainScreen())
    {
        // The level becomes part of the trigger's name: level 2 with a change of 1 fires
        // "threatLevelTriggers.3". The screen's script therefore needs a trigger for each level it
        // wants to show.
        screen->InvokeTrigger(Vantle::AsciiString((std::string(kThreatTriggerPrefix) + std::to_string(threat)).c_str()));
    }
    // The flag is passed on inverted: a first parameter of true reaches SetUpMiniMap as false. The
    // mini map is set up even when there is no main screen to fire the trigger on.
    main->SetUpMiniMap(capital, threat, !Flag(parameters, 0));
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_WorldMapSetCapital::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const& parameters)
{
    using namespace MainStateUICallbacksLocal;
    if (IMainStateCallbacks* main = Main(m_host))
    {
        main->WorldMapSetCapital(Flag(parameters, 0));
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_WorldMapReturnToPrevCapital::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)
{
    using namespace MainStateUICallbacksLocal;
    if (IMainStateCallbacks* main = Main(m_host))
    {
        main->WorldMapReturnToPrevCapital();
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_WorldMapSequence::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const& parameters)
{
    using namespace MainStateUICallbacksLocal;
    if (IMainStateCallbacks* main = Main(m_host))
    {
        main->WorldMapSequence(Vantle::AsciiString(Text(parameters, 0).c_str()));
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_SetWorldLayer::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const& parameters)
{
    using namespace MainStateUICallbacksLocal;
    IMainStateCallbacks* main = Main(m_host);
    if (main == nullptr)
    {
        return kHandled;
    }
    EnumDefinition const* layers = FindEnumDefinition(Vantle::AsciiString("DrawLayer"));
    // Tells a layer whose value really is 0 from a failed lookup, which also leaves 0. It stays
    // false when the enumeration itself is not found.
    bool found = false;
    int const layer = layers != nullptr ? layers->GetValue(Vantle::AsciiString(Text(parameters, 0).c_str()), &found) : 0;
    // An unknown layer name still changes the layer, to DRAWLAYER_SHADOWS, instead of leaving the
    // present one in place.
    main->SetWorldLayer(found ? layer : DRAWLAYER_SHADOWS);
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_LeaderboardSetUpInfo::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)
{
    using namespace MainStateUICallbacksLocal;
    if (IMainStateCallbacks* main = Main(m_host))
    {
        main->SetUpLeaderboardInfo();
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_PrestigeSetUpInfo::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)
{
    using namespace MainStateUICallbacksLocal;
    if (IMainStateCallbacks* main = Main(m_host))
    {
        main->SetUpPrestigeUI();
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_QNUIUpdateTokens::Call(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)
{
    using namespace MainStateUICallbacksLocal;
    if (IMainStateCallbacks* main = Main(m_host))
    {
        main->QNUIUpdateTokens();
    }
    return kHandled;
}


// A new callback needs three entries that agree on its name: the class in the header, its shape
// above and an Add here. The callbacks keep a reference to the host, so the host must outlive
// them.
void MainStateUICallbacks::Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& manager, IGameHost& host)
{
    bound.Add(manager, std::make_unique<UICallback_UpdateThreatLevel>(host));
    bound.Add(manager, std::make_unique<UICallback_WorldMapSetCapital>(host));
    bound.Add(manager, std::make_unique<UICallback_WorldMapReturnToPrevCapital>(host));
    bound.Add(manager, std::make_unique<UICallback_WorldMapSequence>(host));
    bound.Add(manager, std::make_unique<UICallback_SetWorldLayer>(host));
    bound.Add(manager, std::make_unique<UICallback_LeaderboardSetUpInfo>(host));
    bound.Add(manager, std::make_unique<UICallback_PrestigeSetUpInfo>(host));
    bound.Add(manager, std::make_unique<UICallback_QNUIUpdateTokens>(host));
}
