#pragma once

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

/// The state of a focus command, as the focus input runs it and the reticle shows it.
enum FocusFireState : int
{
    FOCUSFIRESTATE_IDLE = 0,
    FOCUSFIRESTATE_CHARGING = 1,
    FOCUSFIRESTATE_FIRING = 2,
    FOCUSFIRESTATE_COOLDOWN = 3,
};

/// What the focus input needs of the HUD's reticle, which lives in the UI above the robot.
class IFocusFireReticle
{
public:
    virtual ~IFocusFireReticle() = default;

    /// Moves the reticle to the point and shows the state; `pressed` says a finger is on it,
    /// `newPress` that the press began this frame.
    virtual void UpdatePosition(_Vector2<float> const& point, FocusFireState state, float stateTime, bool pressed,
                                bool newPress) = 0;
    /// Shows the named HUD component and marks whether the reticle serves focus fire.
    virtual void SetHudComponent(Vantle::AsciiString const& name, bool focusFire) = 0;
    /// The point the reticle shows.
    virtual _Vector2<float> GetPosition() const = 0;
};
