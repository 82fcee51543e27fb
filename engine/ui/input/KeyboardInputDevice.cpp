/*
 * Reported key changes gather in one group of bit sets, and each update moves them into the group
 * the queries read, so answers hold still from one update to the next.
 */
#include "ui/input/KeyboardInputDevice.h"

namespace Vantle
{

KeyboardInputDevice::KeyboardInputDevice() {}

void KeyboardInputDevice::Update(float)
{
    // Last frame's state has to be saved before m_down is overwritten.
    m_wasDown = m_down;
    m_down = m_reportedDown;
    m_pressed = m_reportedPresses;
    m_released = m_reportedReleases;
    m_reportedPresses.reset();
    m_reportedReleases.reset();
}

void KeyboardInputDevice::Reset()
{
    m_reportedDown.reset();
    m_reportedPresses.reset();
    m_reportedReleases.reset();
    m_down.reset();
    m_wasDown.reset();
    m_pressed.reset();
    m_released.reset();
}

bool KeyboardInputDevice::IsPressed(unsigned key) const
{
    return key < kKeyCount && m_pressed.test(key);
}

bool KeyboardInputDevice::IsReleased(unsigned key) const
{
    return key < kKeyCount && m_released.test(key);
}

bool KeyboardInputDevice::IsDown(unsigned key) const
{
    return key < kKeyCount && m_down.test(key);
}

bool KeyboardInputDevice::WasDown(unsigned key) const
{
    return key < kKeyCount && m_wasDown.test(key);
}

void KeyboardInputDevice::KeyChanged(unsigned key, bool down)
{
    // A repeated report of the same state is dropped, so a held key counts as one press; key 0 is
    // refused too.
    if (key == 0 || key >= kKeyCount || m_reportedDown.test(key) == down)
    {
        return;
    }
    m_reportedDown.set(key, down);
    if (down)
    {
        m_reportedPresses.set(key);
    }
    else
    {
        m_reportedReleases.set(key);
    }
}

} // namespace Vantle
