#pragma once

#include "core/base/Types.h"
#include "ui/input/InputDevice.h"

namespace Vantle
{

/// The device through which the input manager delivers emulated taps (the d-pad focus manager
/// taps the focused component with it); to the UI they look like mouse-button touches.
class FocusMouse : public InputDevice
{
public:
    static constexpr unsigned kDeviceType = 17;

    FocusMouse() : m_updateCount(0) {}

    void Init() override {}
    /// Counts updates; sends nothing of its own.
    void Update(float) override { ++m_updateCount; }
    void Reset() override {}
    unsigned GetDeviceType() const override { return kDeviceType; }

private:
    u32 m_updateCount;
};

} // namespace Vantle
