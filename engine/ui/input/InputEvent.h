#pragma once

#include "core/base/Types.h"
#include "ui/input/PointerState.h"

namespace Vantle
{

/// One input event of a device. Built on the stack by the sending device and passed by pointer;
/// never stored or queued. The first 32-bit word is the state bits (low half) and the event class
/// (high half); what follows depends on the class.
struct InputEvent
{
    /// State bits; the same bit numbers index a device's per-kind action lists.
    static constexpr u16 kStatePressed = 1;
    static constexpr u16 kStateDown = 2;
    static constexpr u16 kStateReleased = 4;
    static constexpr u16 kStateUp = 8;
    static constexpr u16 kStateMove = 16;

    /// Event classes.
    static constexpr u16 kClassButton = 1;
    static constexpr u16 kClassAxis = 2;
    static constexpr u16 kClassPointer = 16;

    /// The key id of every pointer event ("Pointer").
    static constexpr u32 kPointerKey = 240;

    struct ButtonData
    {
        /// Which controller (player) produced it; 0 for touch and mouse.
        int m_controller;
        u32 m_key;
        float m_value;
    };

    struct AxisData
    {
        u16 m_controller;
        /// Only the low 8 bits of the key are kept.
        u16 m_key;
        float m_value;
        /// Change since the previous frame; 0 where the device does not compute one.
        float m_delta;
    };

    u16 m_state = 0;
    u16 m_class = 0;
    union
    {
        ButtonData m_button;
        AxisData m_axis;
        PointerStatePtr m_pointer;
    };
    /// The simulated mouse's update count; 0 from every other sender.
    u32 m_stamp = 0;

    InputEvent() : m_pointer() {}

    static InputEvent MakeButton(u32 key, u32 state, float value, u32 stamp, int controller);
    static InputEvent MakeAxis(u32 key, u32 state, float value, float delta, u32 stamp, int controller);
    static InputEvent MakePointer(PointerStatePtr pointer, u32 state, u32 stamp);

    /// The state bits and the class as one word (state in the low half).
    u32 GetFirstWord() const { return static_cast<u32>(m_state) | (static_cast<u32>(m_class) << 16); }
    /// The key id that selects the action lists: the button or axis key, 240 for pointers, else 0.
    unsigned GetKeyType() const;
    /// The 32-bit word after the key field (a button's or an axis's value bits); 0 for pointers.
    u32 GetRawWordAfterKey() const;
    bool IsButton() const { return m_class == kClassButton; }
    bool IsAxis() const { return m_class == kClassAxis; }
    bool IsPointer() const { return m_class == kClassPointer; }
};

} // namespace Vantle
