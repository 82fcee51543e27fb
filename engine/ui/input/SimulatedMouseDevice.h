#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "ui/input/InputDevice.h"

namespace Vantle
{

class TouchInputDevice;

/// A mouse made from the touches: it follows one touch from press to release ("MouseButton1",
/// "MouseAxisX", "MouseAxisY") and then takes the newest touch that is down.
class SimulatedMouseDevice : public InputDevice
{
public:
    static constexpr unsigned kDeviceType = 8;

    /// The touch device outlives the mouse.
    explicit SimulatedMouseDevice(TouchInputDevice& touchDevice);

    void Init() override {}
    void Update(float dt) override;
    /// Forgets the tracked touch; the update count is kept.
    void Reset() override;
    unsigned GetDeviceType() const override { return kDeviceType; }

    u32 GetTrackedPointerId() const { return m_trackedPointerId; }

private:
    void SendPosition(float x, float y, unsigned stamp);

    TouchInputDevice& m_touchDevice;
    u32 m_trackedPointerId;
    _Vector2<float> m_lastPosition;
    /// Sent, as a whole number, as every event's stamp.
    float m_updateCount;
};

} // namespace Vantle
