#pragma once

#include "GameUICallback.h"

#include <memory>
#include <vector>

class StateMachine;

// The callbacks through which screens move between game states, switch the sound options, send
// first-time analytics and play generic screen effects.

/// ChangeGameState(state): changes to the registered game state; refused for a name no state has.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_ChangeGameState);
/// ChangeSubmenuState(swipe view, text, page = none): goes on only in the main menu, or while
/// the swipe view stands on another page than the one given.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_ChangeSubmenuState);
/// UpdateDisplayedLives(): goes on only in the main menu.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_UpdateDisplayedLives);
/// KillBackgroundStates(): stops every state running behind the current one.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_KillBackgroundStates);
/// StopMusic(): stops the song.
GAME_UI_CALLBACK_CLASS(UICallback_StopMusic);
/// ToggleMusic(): switches music over, saves, and shows the switch on the caller.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_ToggleMusic);
/// ToggleSFX(): the same for sound effects.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_ToggleSFX);
/// ToggleVO(): the same for voice; switching it on plays "voxToggle".
GAME_UI_HOST_CALLBACK_CLASS(UICallback_ToggleVO);
/// SetupOptionToggleStates(): shows the three switches' settings on the caller, saving nothing.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_SetupOptionToggleStates);
/// TriggerEvent(name): sends an event of that name without values.
GAME_UI_CALLBACK_CLASS(UICallback_TriggerEvent);
/// SendFirstTimeAnalytic(name): sends the first-time analytic's event once per player.
GAME_UI_PARTS_CALLBACK_CLASS(UICallback_SendFirstTimeAnalytic);
/// SetCutsceneMode(on): lets the device sleep or not; the first cutscene is reported once, and
/// leaving one asks the game-services login for the default user.
GAME_UI_PARTS_CALLBACK_CLASS(UICallback_SetCutsceneMode);
/// RequestQuit(): asks the application to quit.
GAME_UI_CALLBACK_CLASS(UICallback_RequestQuit);
/// LaunchQuillmark(text = none): kept for the screens that name it; does nothing.
GAME_UI_CALLBACK_CLASS(UICallback_LaunchQuillmark);
/// LaunchAchievements(): opens the first dashboard that has an achievement screen.
GAME_UI_CALLBACK_CLASS(UICallback_LaunchAchievements);
/// InvokeRandomTrigger(prefix, count): fires the trigger named the prefix and a random number
/// below the count, when there is one.
GAME_UI_CALLBACK_CLASS(UICallback_InvokeRandomTrigger);
/// UICallback_SwipiePlayAnimByPosition(prefix, count): on the calling swipe view, plays on each
/// page the prefix followed by its distance from the current page, capped at count - 1.
GAME_UI_CALLBACK_CLASS(UICallback_SwipiePlayAnimByPosition);
/// ApplyReward(number, component, number): kept for the screens that name it; does nothing.
GAME_UI_CALLBACK_CLASS(UICallback_ApplyReward);

namespace GameFlowUICallbacks
{
/// Whether the machine's running state has exactly that name; false without a machine.
bool IsCurrentState(StateMachine const* machine, Vantle::AsciiString const& name);
/// One of each callback above, in registration order, those that act on the game bound to `host`
/// and those that keep the player's data bound to the game's `parts`.
std::vector<std::unique_ptr<Vantle::UICallback>> Create(IGameHost& host, GameParts const& parts);
} // namespace GameFlowUICallbacks
