/*
 * Flattens one input event into a record of flags for presses, moves, scrolls and taps. CreateNew
 * reads the state bits and key first, then takes a pointer or a non-pointer path for the position,
 * and last combines these results into the compound flags. The pointer path also reads the input
 * area, the UI scale and the stored touch, so the result depends on their state at the time of the
 * call.
 */
#include "definitions/InputEventParameters.h"

#include "core/runtime/Timing.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/UITouchInfo.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputKeys.h"
#include "ui/input/InputManager.h"
#include "uimath/QuoinUIUtil.h"

namespace
{
namespace InputEventParametersLocal
{
const u32 kFirstKeyboardKey = 1;
const u32 kLastKeyboardKey = 107;
const u32 kFirstMouseButton = 126;
const u32 kLastMouseButton = 133;
const u32 kFirstGamepadKey = 219;
const u32 kLastGamepadKey = 239;
const u32 kPointerFlag5 = 1u << 5;
const u32 kPointerFlag6 = 1u << 6;
const float kMoveTolerance = 0.0001f;
/// A tap stays within 30 units of its press and lasts under 200 ms.
const float kTapDistanceSquared = 900.0f;
const u32 kTapMilliseconds = 200;

// Maps linearly without clamping: 480 in a range from 0 to 960 with scale 1280 gives 640, and a
// value outside the range lands outside the scale. An empty range gives 0 instead of a division by
// zero.
float MapAxis(float value, float minimum, float maximum, float scale)
{
    const float span = maximum - minimum;
    return span != 0.0f ? scale * (value - minimum) / span : 0.0f;
}
} // namespace InputEventParametersLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{
namespace Input
{

InputEventParameters InputEventParameters::CreateNew(InputEvent* event, UITouchInfo* touch, bool toUISpace)
{
    using namespace InputEventParametersLocal;
    InputEventParameters parameters;
    // A null event yields the default record before the UI manager is asked for.
    if (event == nullptr)
    {
        return parameters;
    }
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    parameters.m_event = event;
    parameters.m_rawWord = event->GetRawWordAfterKey();
    parameters.m_key = event->GetKeyType();
    parameters.m_pressed = (event->m_state & InputEvent::kStatePressed) != 0;
    parameters.m_down = (event->m_state & InputEvent::kStateDown) != 0;
    parameters.m_released = (event->m_state & InputEvent::kStateReleased) != 0;
    parameters.m_mouseButton = parameters.m_key >= kFirstMouseButton && parameters.m_key <= kLastMouseButton;
    // The axis data is read only after IsAxis has confirmed the kind of event.
    parameters.m_scroll = event->IsAxis() && event->m_axis.m_key == InputKeys::kMouseAxisZ;
    parameters.m_pointer = parameters.m_key == InputKeys::kPointer;

    if (event->IsPointer())
    {
        PointerStatePtr const& pointer = event->m_pointer;
        PointerState const* state = pointer.m_state;
        parameters.m_pointerId = pointer.m_pointerId;
        // Without a state no button counts as down, now or before, so neither edge below is set.
        const u32 down = state != nullptr ? state->m_down : 0;
        const u32 wasDown = state != nullptr ? state->m_wasDown : 0;
        parameters.m_pointerButtons = down;
        // Only the lowest button bit makes an edge: 1 after 0 begins, 0 after 1 ends, and 1 after
        // 1 does neither.
        parameters.m_pointerBegan = (down & 1u) != 0 && (wasDown & 1u) == 0;
        parameters.m_pointerEnded = (wasDown & 1u) != 0 && (down & 1u) == 0;
        const _Vector2<float> raw = state != nullptr ? state->m_position : _Vector2<float>(0.0f, 0.0f);
        if (toUISpace)
        {
            VantleRectangleT<float> const& area = InputManager::GetInstance()->GetInputArea();
            _Vector2<float> const& scale = ui->GetInputScale();
            parameters.m_position = _Vector2<float>(MapAxis(raw.x, area.left, area.right, scale.x),
                                                    MapAxis(raw.y, area.top, area.bottom, scale.y));
        }
        else
        {
            parameters.m_position = raw;
        }
        // A touch handed in by the caller takes precedence over the one found by pointer id.
        if (touch == nullptr)
        {
            touch = ui->GetTouchInfo(parameters.m_pointerId);
        }
        if (touch != nullptr)
        {
            // The touch's position must be in the space chosen by toUISpace, or a resting pointer
            // would look moved.
            parameters.m_moved = !QuoinUIUtil::Vector2Equal(touch->m_position, parameters.m_position, kMoveTolerance);
            // Both tap limits are exclusive: a shift of (18, 24) gives 324 + 576 = 900 and is no
            // tap, nor is a hold of 200 ms. The shift runs to the touch's stored position, not to
            // this event's.
            const float dx = touch->m_position.x - touch->m_pressPosition.x;
            const float dy = touch->m_position.y - touch->m_pressPosition.y;
            const u32 held = Timing::GetCurrentMilliseconds() - touch->m_pressTime;
            parameters.m_tap = (touch->m_pressed == 1 || parameters.m_pointerEnded || parameters.m_released) &&
                               dx * dx + dy * dy < kTapDistanceSquared && held < kTapMilliseconds;
        }
        const u32 firstWord = event->GetFirstWord();
        parameters.m_pointerFlag5 = (firstWord & kPointerFlag5) != 0;
        parameters.m_pointerFlag6 = (firstWord & kPointerFlag6) != 0;
        const u32 current = ui->GetPrimaryPointerId();
        // While the primary id is 0 every pointer counts as active; while it is 3 only pointer 3
        // does.
        parameters.m_activeTouch = current == 0 || current == parameters.m_pointerId;
    }
    else
    {
        // A non-pointer event takes the primary pointer's position, so a scroll is placed where
        // that pointer is; toUISpace has no effect here.
        parameters.m_position = ui->GetPrimaryPointerPosition();
        if (parameters.m_scroll)
        {
            parameters.m_scrollAmount = event->m_axis.m_delta;
        }
        parameters.m_keyboard = parameters.m_key >= kFirstKeyboardKey && parameters.m_key <= kLastKeyboardKey;
        parameters.m_gamepad = parameters.m_key >= kFirstGamepadKey && parameters.m_key <= kLastGamepadKey;
    }

    // A button that is merely held sets no edge; it takes a press or release bit, or a change of
    // the pointer's lowest button.
    parameters.m_edge =
        parameters.m_pressed || parameters.m_released || parameters.m_pointerBegan || parameters.m_pointerEnded;
    parameters.m_activePressed = parameters.m_activeTouch && parameters.m_pressed;
    parameters.m_activeDown = parameters.m_activeTouch && parameters.m_down;
    parameters.m_activeReleased = parameters.m_activeTouch && parameters.m_released;
    parameters.m_activeMoved = parameters.m_activeTouch && parameters.m_moved;
    parameters.m_activeMovedCopy = parameters.m_activeMoved;
    parameters.m_mousePressed = parameters.m_mouseButton && parameters.m_pressed;
    parameters.m_mouseDown = parameters.m_mouseButton && parameters.m_down;
    parameters.m_mouseReleased = parameters.m_mouseButton && parameters.m_released;
    parameters.m_scrolled = parameters.m_scroll && parameters.m_scrollAmount != 0.0f;
    parameters.m_keyPressed = parameters.m_keyboard && parameters.m_pressed;
    parameters.m_keyDown = parameters.m_keyboard && parameters.m_down;
    parameters.m_keyReleased = parameters.m_keyboard && parameters.m_released;
    parameters.m_gamepadPressed = parameters.m_gamepad && parameters.m_pressed;
    parameters.m_gamepadDown = parameters.m_gamepad && parameters.m_down;
    parameters.m_gamepadReleased = parameters.m_gamepad && parameters.m_released;
    parameters.m_pointerPressed = parameters.m_pointer && parameters.m_pressed;
    parameters.m_pointerDown = parameters.m_pointer && parameters.m_down;
    parameters.m_pointerReleased = parameters.m_pointer && parameters.m_released;
    // Narrows the earlier result, which covered distance and time: a tap is reported only on the
    // release of the pointer key.
    parameters.m_tap = parameters.m_pointerReleased && parameters.m_tap;
    parameters.m_pointerMoved = parameters.m_pointer && parameters.m_moved;
    return parameters;
}

} // namespace Input
} // namespace QuoinUI
} // namespace Vantle
