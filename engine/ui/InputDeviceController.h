#pragma once

#include "ui/InputDevice.h"

namespace Vantle
{

/// Base of the game-controller devices.
class InputDeviceController : public InputDevice
{
public:
    /// Number of controllers of this kind attached now.
    virtual unsigned int AttachedControllerCount() const = 0;
    /// Whether the controller of that index is attached.
    virtual bool IsControllerAttached(unsigned int controller) const = 0;
};

} // namespace Vantle
