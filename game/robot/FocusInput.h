#pragma once

#include "core/math/Vector2.h"
#include "game/robot/IFocusFireReticle.h"
#include "game/robot/SegmentPowerupProperties.h"

/// Times a focus command the player gives by holding a finger on the city: it charges while the
/// finger stays, fires for a fixed time, then cools down. Remembers the target point and drives
/// the HUD reticle. The play session owns one, feeds it presses and updates it every frame.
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
    /// Not owned: the HUD keeps the reticle while the input runs.
    void SetHudElement(IFocusFireReticle* reticle);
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
    /// Moves to `state` with the time restarted when the current state's time is up.
    void AdvanceWhenDone(float total, FocusFireState next);

    _Vector2<float> m_targetPoint;
    bool m_pressed;
    bool m_pressedLastFrame;
    FocusFireState m_state;
    FocusFireState m_previousState;
    float m_stateTime;
    /// Not owned.
    IFocusFireReticle* m_reticle;
    FocusFunction m_focusFunction;
    /// Not owned: a block of the powerup properties; null for no function.
    SegmentPowerupProperties::FocusProps const* m_timing;
};
