#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

namespace Vantle
{

struct InputEvent;
struct UITouchInfo;

namespace QuoinUI
{
namespace Input
{

/// One input event flattened for the UI and the editor hooks: the event's key, position and a
/// set of ready-made flags. Both the entity model's editor input routing and the UI read it, so it
/// lives below both; the UI builds one for every event it routes.
struct InputEventParameters
{
    /// The source event; not owned.
    InputEvent* m_event = nullptr;
    /// The event's 32-bit word after its key field, unchanged.
    u32 m_rawWord = 0;
    u32 m_key = 0;
    bool m_pressed = false;
    bool m_down = false;
    bool m_released = false;
    /// Pressed, released, pointer began or pointer ended.
    bool m_edge = false;
    /// Cleared and never set.
    bool m_reserved = false;
    /// A pointer whose position moved against its touch record.
    bool m_moved = false;
    /// A pointer event of the touch the UI follows, or of any touch when it follows none.
    bool m_activeTouch = false;
    bool m_keyboard = false;
    bool m_pointer = false;
    bool m_gamepad = false;
    bool m_mouseButton = false;
    /// The event's key field is the mouse wheel axis.
    bool m_scroll = false;
    bool m_activePressed = false;
    bool m_activeDown = false;
    bool m_activeReleased = false;
    bool m_activeMoved = false;
    bool m_mousePressed = false;
    bool m_mouseDown = false;
    bool m_mouseReleased = false;
    /// The same value as m_activeMoved.
    bool m_activeMovedCopy = false;
    /// A scroll event with a non-zero amount.
    bool m_scrolled = false;
    /// Pointer events: bits 5 and 6 of the event's first word.
    bool m_pointerFlag5 = false;
    bool m_pointerFlag6 = false;
    bool m_keyPressed = false;
    bool m_keyDown = false;
    bool m_keyReleased = false;
    bool m_gamepadPressed = false;
    bool m_gamepadDown = false;
    bool m_gamepadReleased = false;
    bool m_pointerPressed = false;
    bool m_pointerDown = false;
    bool m_pointerReleased = false;
    /// A short press and release that stayed near where it began.
    bool m_tap = false;
    bool m_pointerMoved = false;
    u32 m_pointerId = 0;
    /// The pointer's current button bits.
    u32 m_pointerButtons = 0;
    bool m_pointerBegan = false;
    bool m_pointerEnded = false;
    _Vector2<float> m_position{0.0f, 0.0f};
    float m_scrollAmount = 0.0f;

    /// Flattens an event. Pointer positions are mapped from the input manager's input area and
    /// scaled by the UI manager's input scale when toUISpace is set; without a touch record the
    /// UI manager's record of the pointer is used. The UI (which holds both managers) defines it.
    static InputEventParameters CreateNew(InputEvent* event, UITouchInfo* touch, bool toUISpace);

    _Vector2<float> const& GetPosition() const { return m_position; }
};

} // namespace Input
} // namespace QuoinUI
} // namespace Vantle
