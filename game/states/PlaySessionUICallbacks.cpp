/*
 * Carries the in-play screens' script commands to the playing state, the play session and the
 * store. Create builds the callbacks, binding the host, the game's parts or the session to those
 * that need them. The reconstruction offer is split in two: RetryPay settles the payment and fires
 * a trigger on the play screen, while the robot is rebuilt only when RetryActivate is called. A
 * null session is allowed and turns the session's part of a command into nothing. Call answers
 * Continue in every case, so a command that could not act does not stop the script.
 */
#include "PlaySessionUICallbacks.h"

#include "GameSession.h"
#include "GameStatePlaying.h"

#include "definitions/textforms/Serialization.h"
#include "game/base/GameStateMachine.h"
#include "game/robot/Snake.h"
#include "game/store/GameAnalytics.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/ui/GameFlowUICallbacks.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "ui/widgets/ComponentScreen.h"

namespace
{
namespace PlaySessionUICallbacksLocal
{
using Vantle::UIMessageResponse::Continue;

// The parameter type names that ParamTypes copies into its static arrays on first use. That first
// use must come after this file's globals are constructed, so ParamTypes must not be called from
// another global's constructor.
Vantle::AsciiString const kString("String");
Vantle::AsciiString const kBool("Bool");
// The hint whose displayed flag RetryPay reads to tell a free reconstruction from a paid one.
const char* const kReconstructHint = "reconstruct";
const char* const kReconstructionItem = "Reconstruction";
const char* const kPaySuccessTrigger = "@paySuccessTrigger";
const char* const kPrismSpendEvent = "prismSpendReconstruct";
const char* const kCostKey = "RECONSTRUCT_COST";
/// The push service's count of the player's paid reconstructions.
const char* const kPrismSpendTag = "prism_spend_reconstruct";
const char* const kAcceptEvent = "reconstructAccept";
const char* const kShowComplete = "ShowComplete";
const char* const kEndSession = "EndSession";

// Compares the running state with GAME_STATE_GAME through the helper shared with the game flow
// callbacks. Callers that go on to use the state itself also take it from CurrentState and test it
// for null.
bool InGame(IGameHost& host)
{
    return GameFlowUICallbacks::IsCurrentState(host.GetStateMachine(), GAME_STATE_GAME);
}

StateMachine::State* CurrentState(IGameHost& host)
{
    StateMachine* machine = host.GetStateMachine();
    return machine != nullptr ? machine->GetCurrentState() : nullptr;
}
} // namespace PlaySessionUICallbacksLocal
} // namespace

UICallback_GamePause::UICallback_GamePause(IGameHost& host) : GameUICallback("GamePause", 1, 1), m_host(host) {}

Vantle::AsciiString const* UICallback_GamePause::ParamTypes(int& count) const
{
    // Static because a pointer to the types is handed out and must stay valid after the return.
    // The number of entries has to match the counts given to the constructor, here 1 and 1.
    static Vantle::AsciiString const s_types[] = {PlaySessionUICallbacksLocal::kBool};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_GamePause::Call(Vantle::Component*,
                                                                        std::vector<Parameter> const& parameters)
{
    using namespace PlaySessionUICallbacksLocal;
    StateMachine::State* state = CurrentState(m_host);
    // The count is tested first, since the code below indexes parameters[0] directly.
    if (!HasParamCount(parameters) || !InGame(m_host) || state == nullptr)
    {
        return Continue;
    }
    if (Vantle::Deserialize<bool>(parameters[0].GetValue()._GetPtr()))
    {
        // ToPaused is sent to whichever state object is current, which InGame has just shown to be
        // the playing one. A resume sends no analytics event.
        state->ToPaused();
        GameAnalytics::TriggerEvent(Vantle::AsciiString("pause"));
    }
    else
    {
        state->ToUnPaused();
    }
    return Continue;
}

// Reached in two ways: from Call directly with a null item when the reconstruction is free, and
// from the inventory as the purchase delegate when it is paid for. The state is looked up again
// here instead of being handed over by Call, so a completion that arrives once play has ended does
// nothing.
void UICallback_RetryPay::OnReconstructionPaid(InventoryItem* item, bool)
{
    using namespace PlaySessionUICallbacksLocal;
    StateMachine::State* state = CurrentState(m_host);
    if (!InGame(m_host) || state == nullptr)
    {
        return;
    }
    // The trigger comes before the test for a null item, because the free reconstruction must fire
    // it too. With the two swapped, the screen would never learn that a free reconstruction went
    // through.
    if (Vantle::ComponentScreen* screen = state->GetScreen())
    {
        screen->InvokeTrigger(Vantle::AsciiString(kPaySuccessTrigger));
    }
    // A free reconstruction has no cost and spends no prisms, so the spending reports below do not
    // apply to it. This test also guards the item->GetCost() call.
    if (item == nullptr)
    {
        return;
    }
    // The first-spend event is handed to the player's save data, while the record and the tag that
    // follow are sent for each paid item that gets this far.
    m_parts.GetGameSave().GetPlayerSaveData().SendFirstEvent(PlayerSaveData::FIRST_PRISM_SPEND,
                                                           PlayerSaveData::PRISM_SPEND_RECONSTRUCT);
    GameAnalytics::EventRecord(kPrismSpendEvent).Set(kCostKey, static_cast<long long>(item->GetCost())).Send();
    Inventory::RequestPrismSpendTag(kPrismSpendTag);
}

// Keeps references to both arguments, so the host and the parts must outlive the callback. The
// parts are needed only to reach the player's save data.
UICallback_RetryPay::UICallback_RetryPay(IGameHost& host, GameParts const& parts)
    : GameUICallback("RetryPay", 0, 0), m_host(host), m_parts(parts)
{
}

Vantle::AsciiString const* UICallback_RetryPay::ParamTypes(int& count) const
{
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_RetryPay::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace PlaySessionUICallbacksLocal;
    // The hint is only read here. As long as it does not count as displayed, another RetryPay
    // takes the free path again.
    if (!m_parts.GetGameSave().GetPlayerSaveData().IsHintDisplayed(kReconstructHint))
    {
        // The first reconstruction is free.
        OnReconstructionPaid(nullptr, true);
        return Continue;
    }
    Inventory* inventory = m_host.GetInventory();
    // Without an inventory, or when it does not know the item, nothing is bought and the success
    // trigger is not fired.
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(kReconstructionItem)) : nullptr;
    if (item != nullptr)
    {
        // The delegate is bound to this object, so the callback must stay alive until the purchase
        // has reported back.
        inventory->Purchase(item, Inventory::PurchaseDelegate(this, &UICallback_RetryPay::OnReconstructionPaid), true);
    }
    return Continue;
}

UICallback_RetryActivate::UICallback_RetryActivate(IGameHost& host, GameSession* session)
    : GameUICallback("RetryActivate", 0, 0), m_host(host), m_session(session)
{
}

Vantle::AsciiString const* UICallback_RetryActivate::ParamTypes(int& count) const
{
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_RetryActivate::Call(Vantle::Component*,
                                                                            std::vector<Parameter> const&)
{
    using namespace PlaySessionUICallbacksLocal;
    // A missing session skips only the rebuilding of the robot; the difficulty and the analytics
    // event are still handled. Unlike GamePause and ForceKillSnake, this command does not ask
    // whether the playing state is current.
    if (m_session != nullptr)
    {
        m_session->RespawnSnake();
    }
    WorldManager* world = m_host.GetWorldManager();
    // The chain stops at the first null, so a game without a world or a scenario manager keeps its
    // difficulty as it is. The scale and its duration both come from the host.
    if (ScenarioManager* scenarios = world != nullptr ? world->GetScenarioManager() : nullptr)
    {
        scenarios->SetDifficultyScale(m_host.GetRespawnDifficulty(), m_host.GetRespawnDifficultyTime());
    }
    GameAnalytics::TriggerEvent(Vantle::AsciiString(kAcceptEvent));
    return Continue;
}

// Takes no host because Call works through the session alone and does not ask which state is
// running.
UICallback_RetryNo::UICallback_RetryNo(GameSession* session) : GameUICallback("RetryNo", 0, 0), m_session(session) {}

Vantle::AsciiString const* UICallback_RetryNo::ParamTypes(int& count) const
{
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_RetryNo::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    // The session captures the playing state's next frame, ends and reports the decline.
    if (m_session != nullptr)
    {
        m_session->DeclineRespawn();
    }
    return Vantle::UIMessageResponse::Continue;
}

UICallback_ForceKillSnake::UICallback_ForceKillSnake(IGameHost& host, GameSession* session)
    : GameUICallback("ForceKillSnake", 0, 0), m_host(host), m_session(session)
{
}

Vantle::AsciiString const* UICallback_ForceKillSnake::ParamTypes(int& count) const
{
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ForceKillSnake::Call(Vantle::Component*,
                                                                             std::vector<Parameter> const&)
{
    using namespace PlaySessionUICallbacksLocal;
    // Both tests are needed: the session is bound once at creation and says nothing about which
    // state is running now.
    if (InGame(m_host) && m_session != nullptr)
    {
        m_session->ForceKill();
    }
    return Continue;
}

UICallback_VictorySequenceEvent::UICallback_VictorySequenceEvent(GameSession* session)
    : GameUICallback("VictorySequenceEvent", 1, 1), m_session(session)
{
}

Vantle::AsciiString const* UICallback_VictorySequenceEvent::ParamTypes(int& count) const
{
    static Vantle::AsciiString const s_types[] = {PlaySessionUICallbacksLocal::kString};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_VictorySequenceEvent::Call(Vantle::Component*,
                                                                                   std::vector<Parameter> const& parameters)
{
    using namespace PlaySessionUICallbacksLocal;
    GameSession* session = m_session;
    if (!HasParamCount(parameters) || session == nullptr)
    {
        return Continue;
    }
    // Two stage names belong to the session; any other text goes to the robot as a self-destruct
    // stage. A misspelt "EndSession" would therefore reach SelfDestructSequence and not end the
    // session.
    Vantle::AsciiString const stage = parameters[0].GetValue();
    if (stage == Vantle::AsciiString(kShowComplete))
    {
        session->VictorySequenceShowComplete();
    }
    else if (stage == Vantle::AsciiString(kEndSession))
    {
        session->VictorySequenceEndSession();
    }
    else if (Snake* robot = session->GetSnake())
    {
        robot->SelfDestructSequence(stage);
    }
    return Continue;
}

UICallback_PremiumTallyInGameEnd::UICallback_PremiumTallyInGameEnd(IGameHost& host, GameSession* session)
    : GameUICallback("PremiumTallyInGameEnd", 0, 0), m_host(host), m_session(session)
{
}

Vantle::AsciiString const* UICallback_PremiumTallyInGameEnd::ParamTypes(int& count) const
{
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PremiumTallyInGameEnd::Call(Vantle::Component*,
                                                                                    std::vector<Parameter> const&)
{
    using namespace PlaySessionUICallbacksLocal;
    if (InGame(m_host) && m_session != nullptr)
    {
        // GetScenario gives a reference, so it can be used without a test once the session is
        // known to exist.
        m_session->GetScenario().OnPowerupGained();
    }
    return Continue;
}

// Ownership of the callbacks passes to the caller with the vector. With a null session, GamePause
// and RetryPay work as usual and RetryActivate does its part outside the session, while the
// remaining ones do nothing.
std::vector<std::unique_ptr<Vantle::UICallback>> PlaySessionUICallbacks::Create(IGameHost& host, GameParts const& parts, GameSession* session)
{
    std::vector<std::unique_ptr<Vantle::UICallback>> callbacks;
    callbacks.push_back(std::make_unique<UICallback_GamePause>(host));
    callbacks.push_back(std::make_unique<UICallback_RetryPay>(host, parts));
    callbacks.push_back(std::make_unique<UICallback_RetryActivate>(host, session));
    callbacks.push_back(std::make_unique<UICallback_RetryNo>(session));
    callbacks.push_back(std::make_unique<UICallback_ForceKillSnake>(host, session));
    callbacks.push_back(std::make_unique<UICallback_VictorySequenceEvent>(session));
    callbacks.push_back(std::make_unique<UICallback_PremiumTallyInGameEnd>(host, session));
    return callbacks;
}
