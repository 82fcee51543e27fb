#pragma once

#include "core/base/Types.h"
#include "ui/input/InputDevice.h"

#include <string>

namespace Vantle
{

/// The controller interface of the game-controller, arcade-cabinet and null devices: per
/// controller (player) queries of attachment, profile and button state.
class InputDeviceController : public InputDevice
{
public:
    /// Profile types: standard gamepad only, extended gamepad, no controller there, neither.
    static constexpr unsigned kProfileGamepad = 0;
    static constexpr unsigned kProfileExtendedGamepad = 1;
    static constexpr unsigned kProfileNoController = 2;
    static constexpr unsigned kProfileNone = 3;

    using InputDevice::IsDown;
    using InputDevice::IsPressed;
    using InputDevice::WasDown;

    /// Number of controllers of this kind attached now.
    virtual unsigned AttachedControllerCount() const = 0;
    /// How many controller slots the device serves.
    virtual unsigned GetControllerLimit() const = 0;
    virtual unsigned GetAppleControllerProfileType(unsigned controller) const = 0;
    virtual std::string GetControllerName(unsigned controller) const = 0;
    /// Whether the controller of that index is attached.
    virtual bool IsControllerAttached(unsigned controller) const = 0;
    virtual void SetButtonDown(unsigned, unsigned) {}
    virtual void SetButtonUp(unsigned, unsigned) {}
    virtual bool IsDown(unsigned, unsigned) const { return false; }
    virtual bool IsPressed(unsigned, unsigned) const { return false; }
    virtual bool WasDown(unsigned, unsigned) const { return false; }
    /// Both devices of this system answer 0.
    virtual float GetControllerAxisValue(unsigned, unsigned) const { return 0.0f; }
    virtual float GetAxisValue(unsigned) const { return 0.0f; }
};

} // namespace Vantle
