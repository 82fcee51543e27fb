#pragma once

#include "core/math/Vector2.h"
#include "game/robot/SegmentPowerupProperties.h"

#include <vector>

/// The state of a focus command, as the focus input runs it and the reticle shows it.
enum FocusFireState : int
{
    FOCUSFIRESTATE_IDLE = 0,
    FOCUSFIRESTATE_CHARGING = 1,
    FOCUSFIRESTATE_FIRING = 2,
    FOCUSFIRESTATE_COOLDOWN = 3,
};

/// One picture of the command for the HUD's reticle: the point, the state and the time spent in
/// it, whether a finger holds the point and whether that press began this frame.
struct FocusReticleStep
{
    _Vector2<float> m_point;
    FocusFireState m_state = FOCUSFIRESTATE_IDLE;
    float m_stateTime = 0.0f;
    bool m_pressed = false;
    bool m_newPress = false;
};

/// Times a focus command the player gives by holding a finger on the city: it charges while the
/// finger stays, fires for a fixed time, then cools down. Remembers the target point and drives
/// the pictures the HUD's reticle shows of it. The play session owns one, feeds it presses,
/// updates it every frame and hands the pictures to the reticle after each.
class FocusInput
{
public:
    enum FocusFunction : int
    {
        FOCUSFUNCTION_NONE = 0,
        FOCUSFUNCTION_FIRE = 1,
        FOCUSFUNCTION_MOVE = 2,
    };

    FocusInput();

    /// Stores the function and takes its timing block ("focusFire", "focusMove"; none for none).
    void SetFocusFunction(FocusFunction function);
    /// Whether a reticle shows the command: only then are pictures posted for it, and the
    /// command aims where the reticle points.
    void SetReticleShown(bool shown);
    /// The pictures posted since the last call, oldest first; the list is left empty.
    std::vector<FocusReticleStep> TakeReticleSteps();
    /// The point the reticle stands on, which drifts with the camera between presses; the
    /// reticle hands it whenever it moves.
    void SetReticlePoint(_Vector2<float> const& point) { m_reticlePoint = point; }
    /// A finger holds the point this frame.
    void SetPressed(_Vector2<float> const& point);
    /// Advances the state machine by elapsed time.
    void Update(float dt);

    float GetChargeTimeTotal() const;
    float GetFireTimeTotal() const;
    float GetCooldownTimeTotal() const;
    bool IsFocusFiring() const { return m_state == FOCUSFIRESTATE_FIRING; }
    /// False with no function, outputs untouched; otherwise the reticle's point and the share of
    /// the fire time gone, and whether the command is firing.
    bool IsFocusFiring(_Vector2<float>& point, float& fraction) const;
    /// The share of the charge time gone; true while charging.
    bool IsCharging(float& fraction) const;
    /// Ends the current state's time, so the next update leaves it as far as its rules allow.
    void SkipCurrentState();

    FocusFireState GetState() const { return m_state; }
    FocusFireState GetPreviousState() const { return m_previousState; }
    float GetStateTime() const { return m_stateTime; }
    FocusFunction GetFocusFunction() const { return m_focusFunction; }
    _Vector2<float> const& GetTargetPoint() const { return m_targetPoint; }

private:
    /// Records the current state at the point for the reticle, when one shows the command.
    void PostReticleStep(_Vector2<float> const& point, bool pressed, bool newPress);
    /// Moves to `state` with the time restarted when the current state's time is up.
    void AdvanceWhenDone(float total, FocusFireState next);

    _Vector2<float> m_targetPoint;
    bool m_pressed;
    bool m_pressedLastFrame;
    FocusFireState m_state;
    FocusFireState m_previousState;
    float m_stateTime;
    bool m_reticleShown;
    _Vector2<float> m_reticlePoint;
    std::vector<FocusReticleStep> m_reticleSteps;
    FocusFunction m_focusFunction;
    /// Not owned: a block of the powerup properties; null for no function.
    SegmentPowerupProperties::FocusProps const* m_timing;
};
