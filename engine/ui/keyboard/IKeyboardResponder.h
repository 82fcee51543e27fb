#pragma once

#include "core/math/Vector2.h"

namespace Vantle
{

/// The platform side of the keyboard: the object that takes text input (first responder) and the
/// game view that moves to keep the edited field above the keyboard.
class IKeyboardResponder
{
public:
    virtual ~IKeyboardResponder() = default;

    /// Starts taking text input, which brings the platform keyboard up.
    virtual void BecomeFirstResponder() = 0;
    virtual void ResignFirstResponder() = 0;

    /// The view's bounds height, in points.
    virtual float GetViewBoundsHeight() const = 0;
    /// The view's frame size, in points.
    virtual _Vector2<float> GetViewFrameSize() const = 0;
    /// Pixels per point.
    virtual float GetViewContentScaleFactor() const = 0;
    /// Moves the view's centre, in its superview's points.
    virtual void SetViewCenter(_Vector2<float> const& centre) = 0;
};

} // namespace Vantle
