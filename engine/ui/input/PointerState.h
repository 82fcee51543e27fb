#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

namespace Vantle
{

/// One tracked pointer: a touch slot of a touch device, or the input manager's emulated touch.
struct PointerState
{
    /// The platform's identity of the touch; 0 while the slot is free.
    u64 m_handle = 0;
    /// From `PointerIDGenerator`; 0 marks a free slot.
    u32 m_pointerId = 0;
    /// The position at the previous frame.
    _Vector2<float> m_previousPosition = _Vector2<float>(0.0f, 0.0f);
    /// Normalised: x and y divided by the view's width and height.
    _Vector2<float> m_position = _Vector2<float>(0.0f, 0.0f);
    /// 1 while the pointer is down.
    u16 m_down = 0;
    /// The down field of the previous frame.
    u16 m_wasDown = 0;
    /// 1 from construction; copied with the state and read by nothing in the input layer.
    u8 m_flag = 1;

    /// Ends a frame: a pointer neither down nor down before frees its slot (positions are kept);
    /// otherwise the current position and down state become the previous ones.
    void Update();
    /// Pressed in this frame.
    bool IsPressed() const { return m_down != 0 && m_wasDown == 0; }
    /// Released in this frame.
    bool IsReleased() const { return m_down == 0 && m_wasDown != 0; }
};

/// A pointer state together with the id it had when an event was made, passed by value inside
/// pointer events.
struct PointerStatePtr
{
    /// Not owned: the device or the input manager keeps the state.
    PointerState const* m_state = nullptr;
    u32 m_pointerId = 0;
};

/// Process-wide pointer ids: 1, 2, 3, ... and never 0, also after the counter wraps.
class PointerIDGenerator
{
public:
    /// Atomic; may be called from the thread that delivers touches.
    static u32 NextID();
};

} // namespace Vantle
