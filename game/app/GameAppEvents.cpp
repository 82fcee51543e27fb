/*
 * Connects the game to two outside signals, the move to the background and the survival_played
 * event, and passes changed debug drawing values on to the scene and the UI. The two listening
 * methods form a pair: what one adds, the other removes, using a delegate built from the same
 * object and method. The scene is reached through the current state, so there is a world only
 * while that state supplies one.
 */
#include "game/app/Game.h"

#include "core/runtime/AppEvents.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/runtime/Timing.h"
#include "properties/GameProperty.h"
#include "scene/world/GameScene_Hazeland.h"
#include "ui/UserInterfaceManager.h"

namespace
{
namespace GameAppEventsLocal
{
const char* const kBackgroundEvent = "appInBackground";
const char* const kSessionTimeKey = "SESSION_TIME";
const char* const kSurvivalPlayedEvent = "survival_played";
const char* const kSurvivalPlayedTag = "survival_played";
} // namespace GameAppEventsLocal
} // namespace

void Game::ListenToAppEvents()
{
    Vantle::AppEvents::GetInstance()->GetEnteredBackgroundList().Add(
        Vantle::AppEvents::PlainList::DelegateType(this, &Game::EnterBackground));
    Vantle::EventManager::GetInstance()->AddListener(GameAppEventsLocal::kSurvivalPlayedEvent,
                                                     Vantle::EventManager::ListenerDelegate(this, &Game::SurvivalPlayed));
}

void Game::StopListeningToAppEvents()
{
    Vantle::AppEvents::GetInstance()->GetEnteredBackgroundList().Remove(
        Vantle::AppEvents::PlainList::DelegateType(this, &Game::EnterBackground));
    Vantle::EventManager::GetInstance()->RemoveListener(
        GameAppEventsLocal::kSurvivalPlayedEvent, Vantle::EventManager::ListenerDelegate(this, &Game::SurvivalPlayed));
}

void Game::EnterBackground()
{
    // Whole seconds of the session so far, cut toward zero.
    int const seconds = static_cast<int>(Vantle::Timing::GetCurrentSeconds());
    // The time travels as the event's value under SESSION_TIME; 61.9 seconds is sent as 61.
    Vantle::Event(GameAppEventsLocal::kBackgroundEvent).SetValue(GameAppEventsLocal::kSessionTimeKey, seconds).Trigger();
}

void Game::SurvivalPlayed(Vantle::Event const&)
{
    // After the first event the tag is not sent again until ReloadCurrentUserData clears this
    // flag.
    if (m_survivalTagSent)
    {
        return;
    }
    m_survivalTagSent = true;
    SetPushTag(GameAppEventsLocal::kSurvivalPlayedTag, "true");
}

Vantle::GameScene_Hazeland* Game::Get3DWorld() const
{
    StateMachine::State* current = GetCurrentGameState();
    return current != nullptr ? current->Get3DWorld() : nullptr;
}

void Game::EngineValueChanged(GameProperty*)
{
    Vantle::GameScene_Hazeland* world = Get3DWorld();
    if (world == nullptr)
    {
        return;
    }
    // The changed property is not looked at: the four flags are filled again from the members,
    // whichever value changed.
    Vantle::GameScene_Hazeland::DrawFlags flags;
    flags.m_boundingBoxes = m_drawBoundingBoxes;
    flags.m_debugColours = m_drawDebugColours;
    flags.m_binModels = m_drawBinModels;
    flags.m_skinModels = m_drawSkinModels;
    world->SetDrawFlags(flags);
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager::GetInstance()->SetDebugLayerMode(m_drawQuoinUIDebugColours);
    }
}
