/*
 * Turns the arcade cabinet's state word into button events on the game-pad key ids. An update
 * reads the word last stored by SetRawState, reorders its bits through kMapping, compares the
 * result with the previous one and sends the changes before the steady states. The word is not
 * cleared here, so a held control is reported down on every update until another word is stored.
 */
#include "ui/input/InputDeviceControllerAppleIcade.h"

#include "ui/input/InputEvent.h"

namespace
{
namespace AppleIcadeLocal
{
// Inverting a mapped word also sets bits 12 to 31, which have no control; this keeps the 12 that
// do.
const unsigned int kControlMask = 0xFFF;

struct MappedControl
{
    /// The bit of the reader's state word.
    unsigned int m_rawBit;
    unsigned int m_keyId;
};

// Indexed by mapped bit.
const MappedControl kMapping[Vantle::InputDeviceControllerAppleIcade::kControlCount] = {
    {0, 219},  // joystick up: Gamepad_DPad_Up
    {2, 220},  // joystick down: Gamepad_DPad_Down
    {3, 221},  // joystick left: Gamepad_DPad_Left
    {1, 222},  // joystick right: Gamepad_DPad_Right
    {5, 223},  // button 2: Gamepad_A
    {6, 224},  // button 3: Gamepad_B
    {4, 225},  // button 1: Gamepad_X
    {7, 226},  // button 4: Gamepad_Y
    {8, 227},  // button 5: Gamepad_LeftShoulder
    {9, 228},  // button 6: Gamepad_RightShoulder
    {10, 231}, // button 7: Gamepad_Select
    {11, 229}, // button 8: Gamepad_Pause
};
} // namespace AppleIcadeLocal
} // namespace

namespace Vantle
{

InputDeviceControllerAppleIcade* InputDeviceControllerAppleIcade::s_instance = nullptr;

InputDeviceControllerAppleIcade::InputDeviceControllerAppleIcade()
    : m_previousMappedState(0), m_attached(0), m_rawState(0)
{
    s_instance = this;
}

InputDeviceControllerAppleIcade::~InputDeviceControllerAppleIcade()
{
    // With two devices alive the later one holds the registration, and destroying the earlier must
    // leave it in place.
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

InputDeviceControllerAppleIcade* InputDeviceControllerAppleIcade::GetInstance()
{
    return s_instance;
}

// Walks the mapped bits and tests the raw bit of each: raw 0x10, button 1, is found by row 6 and
// gives 0x40, key 225.
u32 InputDeviceControllerAppleIcade::MapState(u32 rawState)
{
    u32 mapped = 0;
    for (unsigned int bit = 0; bit < kControlCount; ++bit)
    {
        if ((rawState >> AppleIcadeLocal::kMapping[bit].m_rawBit) & 1u)
        {
            mapped |= 1u << bit;
        }
    }
    return mapped;
}

unsigned int InputDeviceControllerAppleIcade::KeyIdOf(unsigned int mappedBit)
{
    return mappedBit < kControlCount ? AppleIcadeLocal::kMapping[mappedBit].m_keyId : 0;
}

void InputDeviceControllerAppleIcade::_Update()
{
    const u32 raw = m_rawState;
    const bool wasAttached = m_attached != 0;
    if (raw != 0)
    {
        // Nothing here resets it, so a cabinet used once stays attached and its idle controls go
        // on sending up events.
        m_attached = 1;
    }
    // A cabinet never used sends nothing.
    if (raw == 0 && !wasAttached)
    {
        return;
    }
    const u32 mapped = MapState(raw);
    // Going from 0 to 0x8 sends pressed and down for key 222 in one update; going back to 0 sends
    // released and up.
    SendEvents(mapped & ~m_previousMappedState, InputEvent::kStatePressed, 1.0f);
    SendEvents(~mapped & m_previousMappedState, InputEvent::kStateReleased, 0.0f);
    SendEvents(mapped, InputEvent::kStateDown, 1.0f);
    SendEvents(~mapped & AppleIcadeLocal::kControlMask, InputEvent::kStateUp, 0.0f);
    m_previousMappedState = mapped;
}

void InputDeviceControllerAppleIcade::SendEvents(unsigned int mappedBits, unsigned int stateBits, float value)
{
    for (unsigned int bit = 0; bit < kControlCount; ++bit)
    {
        if ((mappedBits >> bit) & 1u)
        {
            ButtonPressed(KeyIdOf(bit), stateBits, value, 0, 0);
        }
    }
}

} // namespace Vantle
