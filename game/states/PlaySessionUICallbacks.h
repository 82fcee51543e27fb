#pragma once

#include "game/ui/GameUICallback.h"

#include <memory>
#include <vector>

class GameParts;
class InventoryItem;

// The callbacks of the in-play screens: pausing, the reconstruction offer, the victory sequence
// and the robot's self-destruct.

/// GamePause(on): in play only, the playing state pauses or resumes; pausing is reported.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_GamePause);
/// RetryPay(): pays for a reconstruction (the first one is free) and, once paid, fires the play
/// screen's "@paySuccessTrigger".
class UICallback_RetryPay : public GameUICallback
{
public:
    UICallback_RetryPay(IGameHost& host, GameParts const& parts);
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller, std::vector<Parameter> const& parameters) override;
    /// The completion of a reconstruction's payment; a null item is the free reconstruction.
    void OnReconstructionPaid(InventoryItem* item, bool success);

private:
    IGameHost& m_host;
    GameParts const& m_parts;
};
/// RetryActivate(): rebuilds the robot and restarts the enemies' ramp.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_RetryActivate);
/// RetryNo(): gives the reconstruction up: the session is over.
GAME_UI_CALLBACK_CLASS(UICallback_RetryNo);
/// ForceKillSnake(): in play, the robot is destroyed with no reconstruction offer.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_ForceKillSnake);
/// VictorySequenceEvent(stage): "ShowComplete", "EndSession", or a stage of the robot's
/// self-destruct.
GAME_UI_CALLBACK_CLASS(UICallback_VictorySequenceEvent);
/// PremiumTallyInGameEnd(): in play, the scenario counts the powerup as gained.
GAME_UI_HOST_CALLBACK_CLASS(UICallback_PremiumTallyInGameEnd);

namespace PlaySessionUICallbacks
{
/// One of each callback above, in registration order, those that act on the game bound to `host`
/// and the game's `parts`.
std::vector<std::unique_ptr<Vantle::UICallback>> Create(IGameHost& host, GameParts const& parts);
} // namespace PlaySessionUICallbacks
