/*
 * Touch reports write the incoming slots between frames; an update copies them to the current
 * slots, ages the incoming ones and then sends events from the copy alone. The position, delta and
 * newest-touch queries read the same copy, so they agree with the events of that frame. A touch
 * keeps its slot and pointer id until the slot is freed, and the slot number picks the keys its
 * events carry.
 */
#include "ui/input/TouchInputDevice.h"

#include "ui/input/InputEvent.h"
#include "ui/input/InputKeys.h"

namespace
{
namespace TouchInputDeviceLocal
{
const float kButtonValue = 1.0f;
const u32 kNoSlot = 0xFFFFFFFFu;
} // namespace TouchInputDeviceLocal
} // namespace

namespace Vantle
{

TouchInputDevice* TouchInputDevice::s_instance = nullptr;
u32 TouchInputDevice::s_startSlot = 0;

TouchInputDevice::TouchInputDevice() : m_current(), m_incoming(), m_activePointerCount(0)
{
}

TouchInputDevice::~TouchInputDevice()
{
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

void TouchInputDevice::Update(float dt)
{
    UpdateVolatileData(dt);
    SendIndividualTouchCallbacks();
}

void TouchInputDevice::TouchEventRecieved(u64 handle, bool down, float x, float y, float)
{
    using namespace TouchInputDeviceLocal;
    // The first free slot in the rotating order takes a new touch, so that the first touch of a
    // run is "Touch1" and touches pressed together take neighbouring slots.
    u32 freeSlot = kNoSlot;
    // The search runs on past a free slot, because the touch's own slot may lie further along the
    // rotation. Starting at 15, the next slot tried is 0.
    for (u32 i = 0; i < kSlotCount; ++i)
    {
        PointerState& slot = m_incoming[(s_startSlot + i) % kSlotCount];
        // A freed slot has handle 0, so the id test keeps a free slot from matching on its handle.
        if (slot.m_pointerId != 0 && slot.m_handle == handle)
        {
            if (down)
            {
                slot.m_position = _Vector2<float>(x, y);
                slot.m_down = 1;
            }
            else
            {
                slot.m_down = 0;
            }
            return;
        }
        if (slot.m_pointerId == 0 && freeSlot == kNoSlot)
        {
            freeSlot = (s_startSlot + i) % kSlotCount;
        }
    }
    // A release of a touch no slot holds, or a 17th touch, is ignored.
    if (!down || freeSlot == kNoSlot)
    {
        return;
    }
    s_startSlot = (s_startSlot + 1) % kSlotCount;
    PointerState& slot = m_incoming[freeSlot];
    slot.m_pointerId = PointerIDGenerator::NextID();
    slot.m_handle = handle;
    slot.m_down = 1;
    // This is where the slot's former touch ended, not where the new one began, which is why
    // GetTouchDelta answers 0 on the frame of the press.
    slot.m_previousPosition = slot.m_position;
    slot.m_position = _Vector2<float>(x, y);
}

void TouchInputDevice::Clear()
{
    for (PointerState& slot : m_incoming)
    {
        slot.m_handle = 0;
        slot.m_pointerId = 0;
        slot.m_down = 0;
        slot.m_wasDown = 0;
        slot.m_position = _Vector2<float>(0.0f, 0.0f);
        slot.m_previousPosition = _Vector2<float>(0.0f, 0.0f);
    }
}

void TouchInputDevice::UpdateVolatileData(float)
{
    m_activePointerCount = 0;
    for (u32 i = 0; i < kSlotCount; ++i)
    {
        // The copy must come before the slot is aged, or a press would already show m_wasDown as 1
        // and never be seen as new. A touch lifted before frame 5 is copied as released in frame
        // 5, still holds its id in frame 6, and is gone from frame 7; it counts as active until
        // then.
        m_current[i] = m_incoming[i];
        if (m_current[i].m_pointerId != 0)
        {
            ++m_activePointerCount;
        }
        m_incoming[i].Update();
    }
}

void TouchInputDevice::SendIndividualTouchCallbacks()
{
    using namespace TouchInputDeviceLocal;
    for (u32 i = 0; i < kSlotCount; ++i)
    {
        PointerState const& slot = m_current[i];
        const u32 touchKey = InputKeys::kTouch1 + i;
        // The state pointer leads into m_current, which the next update overwrites; the id beside
        // it stays that of this frame.
        const PointerStatePtr pointer{&slot, slot.m_pointerId};
        if (slot.m_down != 0)
        {
            // The position goes out ahead of the press, so a listener that stores it already has
            // the new one when the press arrives.
            AxisEvent(InputKeys::kTouchAxisX1 + i, InputEvent::kStateMove, slot.m_position.x,
                      slot.m_position.x - slot.m_previousPosition.x, 0, 0);
            AxisEvent(InputKeys::kTouchAxisY1 + i, InputEvent::kStateMove, slot.m_position.y,
                      slot.m_position.y - slot.m_previousPosition.y, 0, 0);
            if (slot.m_wasDown == 0)
            {
                ButtonPressed(touchKey, InputEvent::kStatePressed, kButtonValue, 0, 0);
                PointerEvent(pointer, InputEvent::kStatePressed, 0);
            }
            ButtonPressed(touchKey, InputEvent::kStateDown, kButtonValue, 0, 0);
            PointerEvent(pointer, InputEvent::kStateDown, 0);
            continue;
        }
        if (slot.m_wasDown != 0)
        {
            ButtonPressed(touchKey, InputEvent::kStateReleased, kButtonValue, 0, 0);
            PointerEvent(pointer, InputEvent::kStateReleased, 0);
        }
        // Free slots send this as well, so an idle device still sends 16 up events per update;
        // pointers get no up event.
        ButtonPressed(touchKey, InputEvent::kStateUp, kButtonValue, 0, 0);
    }
}

PointerState const* TouchInputDevice::FindCurrent(u32 pointerId) const
{
    // Free slots carry id 0, so a search for 0 would find one of them.
    if (pointerId == 0)
    {
        return nullptr;
    }
    for (PointerState const& slot : m_current)
    {
        if (slot.m_pointerId == pointerId)
        {
            return &slot;
        }
    }
    return nullptr;
}

bool TouchInputDevice::GetTouchPos(u32 pointerId, float& x, float& y) const
{
    PointerState const* slot = FindCurrent(pointerId);
    if (slot == nullptr)
    {
        return false;
    }
    x = slot->m_position.x;
    y = slot->m_position.y;
    return slot->m_down != 0;
}

bool TouchInputDevice::GetTouchDelta(u32 pointerId, float& dx, float& dy) const
{
    dx = 0.0f;
    dy = 0.0f;
    PointerState const* slot = FindCurrent(pointerId);
    if (slot == nullptr)
    {
        return false;
    }
    if (!slot->IsPressed())
    {
        // The sign is opposite to that of the axis events: a move from 0.25 to 0.5 gives -0.25
        // here and +0.25 there.
        dx = slot->m_previousPosition.x - slot->m_position.x;
        dy = slot->m_previousPosition.y - slot->m_position.y;
    }
    return slot->m_down != 0;
}

u32 TouchInputDevice::GetMostRecentActiveTouch() const
{
    u32 newest = 0;
    for (PointerState const& slot : m_current)
    {
        // Ids are handed out in rising order, so the largest belongs to the latest press.
        if (slot.m_down != 0 && slot.m_pointerId > newest)
        {
            newest = slot.m_pointerId;
        }
    }
    return newest;
}

bool PointerStateEnumerator::MoveNext()
{
    // The count is cast because m_position starts at -1, which would compare as a huge number if
    // taken as unsigned.
    while (m_position < static_cast<int>(m_count))
    {
        ++m_position;
        if (m_position < static_cast<int>(m_count) && m_states[m_position].m_pointerId != 0)
        {
            return true;
        }
    }
    return false;
}

} // namespace Vantle
