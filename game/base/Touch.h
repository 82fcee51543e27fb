#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

class GameCamera;

/// One finger as the game tracks it: where it started and is now, how long it has been down and
/// dragged, and its frame state. Positions are screen pixels from the screen centre, y up.
struct Touch
{
    enum State : u8
    {
        STATE_UP = 0,
        /// Lifted this frame.
        STATE_RELEASED = 1,
        STATE_HELD = 2,
        /// Put down this frame.
        STATE_PRESSED = 3,
    };

    /// The 1-based touch number.
    int m_id = 0;
    /// The current position as it was at the start of this frame.
    _Vector2<float> m_previousPos;
    _Vector2<float> m_startPos;
    _Vector2<float> m_currentPos;
    /// -1 while the touch stays within the tap radius since its press; then the seconds since
    /// it left it.
    float m_dragTime = -1.0f;
    /// Seconds since the press while down; -1 after a release; 100 before the first press.
    float m_pressTime = 100.0f;
    /// `m_pressTime` at its last advance, kept after the release.
    float m_lastHoldTime = 100.0f;
    u8 m_state = STATE_UP;
    /// Left to the touch's users; cleared on each new press.
    u32 m_userValue0 = 0;
    u32 m_userValue1 = 0;
    /// The object the touch holds, set by its users; not owned; cleared on each new press.
    void* m_heldObject = nullptr;

    bool IsDown() const { return m_state == STATE_HELD || m_state == STATE_PRESSED; }
    /// The position on that camera's ground plane; the origin without a camera.
    _Vector3<float> WorldPos(GameCamera const* camera) const;
};
