#pragma once

#include "game/ui/GameUICallback.h"

#include "game/ui/GameUICallbackShape.h"

namespace Vantle
{
class UserInterfaceManager;
} // namespace Vantle

/// The UI callbacks with which the main menu's screens drive the main menu state: the world
/// map's capital, sequences and draw layer, the threat level's mini map, the leaderboard and
/// prestige panels and the token count. Each is one stateless command of the game's callback
/// family; it acts only while the main menu runs and otherwise does nothing and lets the script
/// go on.
#define VANTLE_GAME_UI_CALLBACK(Action) VANTLE_GAME_UI_HOST_CALLBACK_CLASS(Action)

VANTLE_GAME_UI_CALLBACK(UpdateThreatLevel)
VANTLE_GAME_UI_CALLBACK(WorldMapSetCapital)
VANTLE_GAME_UI_CALLBACK(WorldMapReturnToPrevCapital)
VANTLE_GAME_UI_CALLBACK(WorldMapSequence)
VANTLE_GAME_UI_CALLBACK(SetWorldLayer)
VANTLE_GAME_UI_CALLBACK(LeaderboardSetUpInfo)
VANTLE_GAME_UI_CALLBACK(PrestigeSetUpInfo)
VANTLE_GAME_UI_CALLBACK(QNUIUpdateTokens)

#undef VANTLE_GAME_UI_CALLBACK

namespace MainStateUICallbacks
{
/// Gives the manager one instance of each callback above, bound to `host` and kept in `bound`; it
/// owns them from then on.
void Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& manager, IGameHost& host);
} // namespace MainStateUICallbacks
