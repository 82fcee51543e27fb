#pragma once

#include "game/base/StateMachine.h"
#include "game/states/FightEvents.h"
#include "renderer/2D/UnderlayCopy.h"

namespace Vantle
{
class AsciiString;
class Component;
} // namespace Vantle

class GameCamera;
class GameSession;
class GameParts;
class IGameHost;
class ScreenFlash;

/// The state "game": the player attacks a city. It prepares the play screen and camera, starts
/// the play session, runs and draws it in its layer order every frame, and pauses and resumes
/// it.
class GameStatePlaying : public StateMachine::State
{
public:
    /// `host` is the game that owns the state machine, `parts` what it owns; `session` its one play
    /// session (null for a game that plays none), `flash` its screen flash; all outlive the state.
    /// `events` are called at the fight's turning points.
    GameStatePlaying(IGameHost& host, GameParts const& parts, GameSession* session, ScreenFlash& flash,
                     FightEvents const& events);

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    void Draw() override;
    void ToPaused() override;
    void ToUnPaused() override;

    /// The play screen's UI layer and the layers under it are drawn between the world's layers;
    /// every layer over it (popups, the dashboard, notices) the game draws over the whole fight.
    bool DrawsUserInterfaceLayer(i32 layer) const override;
    bool IsPaused() const override { return m_paused; }
    /// Mid-fight the "pause" screen comes up and play pauses under it; with the rebuild offer up,
    /// a purchase that was under way is told it failed.
    void OnFocusLost() override;
    /// A session still running is destroyed, while the entities it holds are there.
    void OnGameEnd() override;
    /// The next frame is drawn a second time, for the menu's picture of the session's end.
    bool IsCaptureRequested() const { return m_captureFrame; }

private:
    /// The frame as the batch holds it now, without particles, into the game's render target, where
    /// the menu shows it after the fight; the picture is kept so it outlives a lost device.
    void CaptureFrame(GameCamera* camera);
    /// Acts on what the session posted: flashes, the HUD's return, the frame to capture and the
    /// end of the fight.
    void ActOnSessionNotices();
    /// Brings the HUD back after the robot's respawn; once it is back the scenario's respawn
    /// dialogue plays.
    void UnHide();
    /// Heard on the HUD's animation-finished event while its return plays: when that ends, the
    /// current scenario plays its respawn dialogue and the handler leaves the event.
    void PlayRespawnCameo(Vantle::Component* hud, Vantle::AsciiString const& animation, bool& handled);

    IGameHost& m_host;
    GameParts const& m_parts;
    /// The game's play session, whether or not a fight runs.
    GameSession* m_gameSession;
    ScreenFlash& m_flash;
    FightEvents m_events;
    /// The session while a fight runs: set between Enter and Exit.
    GameSession* m_session;
    bool m_paused;
    bool m_captureFrame;
    /// The ground, drawn first and opaque, copied rather than shaded again while the view moves
    /// over it.
    Vantle::UnderlayCopy m_groundCopy;
};
