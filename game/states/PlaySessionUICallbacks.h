#pragma once

#include "game/ui/GameUICallback.h"

#include <memory>
#include <vector>

class GameSession;
class GameParts;
class InventoryItem;

/// Declares an in-play callback bound at registration to the game's play session (null for a
/// game that plays none), which outlives it.
#define PLAY_SESSION_CALLBACK_CLASS(ClassName)                                                                         \
    class ClassName : public GameUICallback                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(GameSession* session);                                                                      \
        Vantle::AsciiString const* ParamTypes(int& count) const override;                                              \
        Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,                                   \
                                                          std::vector<Parameter> const& parameters) override;          \
                                                                                                                       \
    private:                                                                                                           \
        GameSession* m_session;                                                                                        \
    }

/// Declares an in-play callback bound at registration to the game it acts on and that game's play
/// session (null for a game that plays none); both outlive it.
#define PLAY_SESSION_HOST_CALLBACK_CLASS(ClassName)                                                                    \
    class ClassName : public GameUICallback                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName(IGameHost& host, GameSession* session);                                                              \
        Vantle::AsciiString const* ParamTypes(int& count) const override;                                              \
        Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,                                   \
                                                          std::vector<Parameter> const& parameters) override;          \
                                                                                                                       \
    private:                                                                                                           \
        IGameHost& m_host;                                                                                             \
        GameSession* m_session;                                                                                        \
    }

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
PLAY_SESSION_HOST_CALLBACK_CLASS(UICallback_RetryActivate);
/// RetryNo(): gives the reconstruction up: the session is over.
PLAY_SESSION_CALLBACK_CLASS(UICallback_RetryNo);
/// ForceKillSnake(): in play, the robot is destroyed with no reconstruction offer.
PLAY_SESSION_HOST_CALLBACK_CLASS(UICallback_ForceKillSnake);
/// VictorySequenceEvent(stage): "ShowComplete", "EndSession", or a stage of the robot's
/// self-destruct.
PLAY_SESSION_CALLBACK_CLASS(UICallback_VictorySequenceEvent);
/// PremiumTallyInGameEnd(): in play, the scenario counts the powerup as gained.
PLAY_SESSION_HOST_CALLBACK_CLASS(UICallback_PremiumTallyInGameEnd);

namespace PlaySessionUICallbacks
{
/// One of each callback above, in registration order, those that act on the game bound to `host`
/// and the game's `parts`, and those that act on its play session bound to `session` (null for a
/// game that plays none).
std::vector<std::unique_ptr<Vantle::UICallback>> Create(IGameHost& host, GameParts const& parts, GameSession* session);
} // namespace PlaySessionUICallbacks
