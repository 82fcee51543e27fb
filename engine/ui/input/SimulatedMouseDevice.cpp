/*
 * Each update asks the touch device about one tracked touch and turns the answer into mouse axis
 * and button events: the touch is still down, it has ended, or none is tracked yet. Positions come
 * from the touch device's frame snapshot, so that device has to update first for the mouse to see
 * the same frame.
 */
#include "ui/input/SimulatedMouseDevice.h"

#include "ui/input/InputEvent.h"
#include "ui/input/InputKeys.h"
#include "ui/input/TouchInputDevice.h"

namespace
{
namespace SimulatedMouseLocal
{
const float kButtonValue = 1.0f;
} // namespace SimulatedMouseLocal
} // namespace

namespace Vantle
{

SimulatedMouseDevice::SimulatedMouseDevice(TouchInputDevice& touchDevice)
    : m_touchDevice(touchDevice), m_trackedPointerId(0), m_lastPosition(0.0f, 0.0f), m_updateCount(0.0f)
{
}

void SimulatedMouseDevice::Reset()
{
    m_trackedPointerId = 0;
    m_lastPosition = _Vector2<float>(0.0f, 0.0f);
}

void SimulatedMouseDevice::SendPosition(float x, float y, unsigned stamp)
{
    // The change is measured from the last position sent, so m_lastPosition may be overwritten
    // only after this call: 0.25 to 0.75 sends 0.5.
    AxisEvent(InputKeys::kMouseAxisX, InputEvent::kStateMove, x, x - m_lastPosition.x, stamp, 0);
    AxisEvent(InputKeys::kMouseAxisY, InputEvent::kStateMove, y, y - m_lastPosition.y, stamp, 0);
}

void SimulatedMouseDevice::Update(float)
{
    using namespace SimulatedMouseLocal;
    m_updateCount += 1.0f;
    const unsigned stamp = static_cast<unsigned>(m_updateCount);
    float x = 0.0f;
    float y = 0.0f;
    if (m_trackedPointerId != 0)
    {
        float dx = 0.0f;
        float dy = 0.0f;
        // False covers both a lifted touch and one whose slot is gone. Another touch still held is
        // picked up at the next update, because this one returns.
        if (!m_touchDevice.GetTouchDelta(m_trackedPointerId, dx, dy))
        {
            ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateReleased, kButtonValue, stamp, 0);
            ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateUp, kButtonValue, stamp, 0);
            m_trackedPointerId = 0;
            return;
        }
        m_touchDevice.GetTouchPos(m_trackedPointerId, x, y);
        SendPosition(x, y, stamp);
        ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateDown, kButtonValue, stamp, 0);
        m_lastPosition = _Vector2<float>(x, y);
        return;
    }
    m_trackedPointerId = m_touchDevice.GetMostRecentActiveTouch();
    if (m_trackedPointerId == 0)
    {
        ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateUp, kButtonValue, stamp, 0);
        return;
    }
    m_touchDevice.GetTouchPos(m_trackedPointerId, x, y);
    SendPosition(x, y, stamp);
    ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStatePressed, kButtonValue, stamp, 0);
    ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateDown, kButtonValue, stamp, 0);
    m_lastPosition = _Vector2<float>(x, y);
}

} // namespace Vantle
