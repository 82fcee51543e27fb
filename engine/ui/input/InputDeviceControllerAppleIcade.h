#pragma once

#include "core/base/Types.h"
#include "ui/input/InputDeviceController.h"

namespace Vantle
{

/// The arcade cabinet that attaches as a keyboard: its joystick and eight buttons arrive as a
/// 12-bit state word (joystick up, right, down, left, then buttons 1 to 8), which the platform
/// shell writes once per frame. The device maps the controls onto the game-pad key ids and turns
/// changes of the word into button events. There is at most one cabinet; it is controller 0.
class InputDeviceControllerAppleIcade : public InputDeviceController
{
public:
    static constexpr unsigned int kControlCount = 12;
    static constexpr unsigned kDeviceType = 16;

    /// Registers itself as the cabinet device the shell writes to.
    InputDeviceControllerAppleIcade();
    /// Clears the registration.
    ~InputDeviceControllerAppleIcade() override;

    /// The registered cabinet device, or null.
    static InputDeviceControllerAppleIcade* GetInstance();

    void Init() override { _Init(); }
    void Update(float) override { _Update(); }
    unsigned GetDeviceType() const override { return kDeviceType; }

    void _Init() {}
    /// The per-frame step: reports pressed, released, down and up events for the mapped controls.
    void _Update();
    /// For each of the 12 mapped bits that is set, in bit order, a button event with those
    /// state bits and that value.
    void SendEvents(unsigned int mappedBits, unsigned int stateBits, float value);

    unsigned int AttachedControllerCount() const override { return m_attached != 0 ? 1 : 0; }
    unsigned GetControllerLimit() const override { return 1; }
    unsigned GetAppleControllerProfileType(unsigned) const override { return kProfileNone; }
    std::string GetControllerName(unsigned) const override { return std::string(); }
    bool IsControllerAttached(unsigned int controller) const override { return controller == 0 && m_attached != 0; }

    /// The reader's state word for this frame.
    void SetRawState(u32 state) { m_rawState = state; }
    u32 GetRawState() const { return m_rawState; }

    /// The state word in the device's own bit order.
    static u32 MapState(u32 rawState);
    /// The key id of a mapped bit.
    static unsigned int KeyIdOf(unsigned int mappedBit);

private:
    static InputDeviceControllerAppleIcade* s_instance;

    u32 m_previousMappedState;
    u8 m_attached;
    u32 m_rawState;
};

} // namespace Vantle
