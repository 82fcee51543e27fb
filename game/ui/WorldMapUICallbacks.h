#pragma once

#include "game/ui/GameUICallback.h"

#include "game/ui/GameUICallbackShape.h"

namespace Vantle
{
class UserInterfaceManager;
} // namespace Vantle

/// The UI callbacks of the world map's progress, the prestige screens, the hint screen and the
/// tip pages. Each is one stateless command of the game's callback family. Those that act on the
/// main menu state itself belong to the states (MainStateUICallbacks).
#define VANTLE_GAME_UI_CALLBACK(Action) VANTLE_GAME_UI_HOST_CALLBACK_CLASS(Action)

VANTLE_GAME_UI_CALLBACK(TriggerIfNewContinent)
VANTLE_GAME_UI_CALLBACK(SetSeenNewContinent)
VANTLE_GAME_UI_CALLBACK(PrestigeIncreaseLevel)
VANTLE_GAME_UI_CALLBACK(PrestigeDecline)
VANTLE_GAME_UI_CALLBACK(PrestigePlayAwardAnim)
VANTLE_GAME_UI_CALLBACK(PrestigeOffsetMedalCount)
VANTLE_GAME_UI_PARTS_CALLBACK_CLASS(HintsCallTriggerIfCondition)
VANTLE_GAME_UI_SAVE_CALLBACK_CLASS(HintsSetDisplayed)
VANTLE_GAME_UI_SAVE_CALLBACK_CLASS(TipsIncrementProgress)
VANTLE_GAME_UI_PARTS_CALLBACK_CLASS(TipsSetTextOnThis)

#undef VANTLE_GAME_UI_CALLBACK

namespace WorldMapUICallbacks
{
/// Gives the manager one instance of each callback above, bound to `host` (and to the `parts` it
/// owns where the callback keeps the save) and kept in `bound`; it owns them from then on.
void Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& manager, IGameHost& host, GameParts const& parts);
/// The three tip indices a tip counter shows among `count` tips. With fewer than three tips the
/// later pages repeat earlier tips: there are not three different ones to draw.
void DrawTipIndices(i32 tipCounter, u32 count, u32 indices[3]);
} // namespace WorldMapUICallbacks
