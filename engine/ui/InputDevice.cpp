/*
 * Builds each button change into a stack event tagged with the button class flag and dispatches it
 * to the callbacks before returning.
 */
#include "ui/InputDevice.h"

namespace Vantle
{

void InputDevice::ButtonPressed(unsigned int keyId, unsigned int state, float value, unsigned int, int)
{
    InputEvent event;
    event.m_state = state | InputEvent::kButtonClassFlag;
    event.m_keyId = keyId;
    event.m_value = value;
    CheckActions(event);
}

void InputDevice::CheckActions(const InputEvent& event)
{
    m_inputCallbacks.Dispatch(event);
}

} // namespace Vantle
