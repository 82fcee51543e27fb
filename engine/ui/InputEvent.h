#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// One input event of a device: state bits (with the event class flag), the key id and a value.
struct InputEvent
{
    /// Event-state bits of button events.
    static const u32 kStatePressed = 1;
    static const u32 kStateDown = 2;
    static const u32 kStateReleased = 4;
    static const u32 kStateUp = 8;
    /// Marks a button event.
    static const u32 kButtonClassFlag = 0x10000;

    u32 m_state = 0;
    u32 m_keyId = 0;
    float m_value = 0.0f;
};

} // namespace Vantle
