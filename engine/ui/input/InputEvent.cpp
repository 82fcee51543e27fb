/*
 * Builds input events and reads fields back out of them. The Make functions set the class together
 * with the matching union member, and the getters switch on that class, so the member last written
 * is the one read.
 */
#include "ui/input/InputEvent.h"

#include <cstring>

namespace
{
namespace InputEventLocal
{
// Ids up to 255 pass unchanged, which covers the highest one in InputKeys, 240.
const u32 kAxisKeyMask = 0xFF;

u32 FloatBits(float value)
{
    // Copying the bytes keeps the bit pattern, where a cast would convert the number: 1.0f gives
    // 0x3F800000, not 1.
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace InputEventLocal
} // namespace

namespace Vantle
{

InputEvent InputEvent::MakeButton(u32 key, u32 state, float value, u32 stamp, int controller)
{
    InputEvent event;
    event.m_state = static_cast<u16>(state);
    event.m_class = kClassButton;
    // Positional, so the order must follow the members of ButtonData: controller first, then key.
    event.m_button = ButtonData{controller, key, value};
    event.m_stamp = stamp;
    return event;
}

InputEvent InputEvent::MakeAxis(u32 key, u32 state, float value, float delta, u32 stamp, int controller)
{
    InputEvent event;
    event.m_state = static_cast<u16>(state);
    event.m_class = kClassAxis;
    event.m_axis = AxisData{static_cast<u16>(controller), static_cast<u16>(key & InputEventLocal::kAxisKeyMask),
                            value, delta};
    event.m_stamp = stamp;
    return event;
}

InputEvent InputEvent::MakePointer(PointerStatePtr pointer, u32 state, u32 stamp)
{
    InputEvent event;
    event.m_state = static_cast<u16>(state);
    event.m_class = kClassPointer;
    event.m_pointer = pointer;
    event.m_stamp = stamp;
    return event;
}

unsigned InputEvent::GetKeyType() const
{
    switch (m_class)
    {
    case kClassButton:
        return m_button.m_key;
    case kClassAxis:
        return m_axis.m_key;
    case kClassPointer:
        return kPointerKey;
    default:
        return 0;
    }
}

u32 InputEvent::GetRawWordAfterKey() const
{
    switch (m_class)
    {
    case kClassButton:
        return InputEventLocal::FloatBits(m_button.m_value);
    case kClassAxis:
        return InputEventLocal::FloatBits(m_axis.m_value);
    default:
        return 0;
    }
}

} // namespace Vantle
