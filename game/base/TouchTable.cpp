/*
 * Answers questions about touches by their 1-based number. The queries go through Get, and its
 * null for a number out of range becomes a neutral answer: up, a default vector or null.
 */
#include "TouchTable.h"

#include "game/base/GameCamera.h"

TouchTable::TouchTable()
{
    for (int slot = 0; slot < kTouchCount; ++slot)
    {
        m_touches[slot].m_id = slot + 1;
    }
}

Touch* TouchTable::Get(int number)
{
    // Number 1 is slot 0 and 16 is slot 15; 0 and 17 give null.
    return number >= 1 && number <= kTouchCount ? &m_touches[number - 1] : nullptr;
}

Touch const* TouchTable::Get(int number) const
{
    return number >= 1 && number <= kTouchCount ? &m_touches[number - 1] : nullptr;
}

Touch::State TouchTable::GetState(int number) const
{
    Touch const* touch = Get(number);
    return touch != nullptr ? static_cast<Touch::State>(touch->m_state) : Touch::STATE_UP;
}

_Vector2<float> TouchTable::GetWorldPos(int number) const
{
    Touch const* touch = Get(number);
    if (touch == nullptr)
    {
        return _Vector2<float>();
    }
    if (m_worldCamera == nullptr)
    {
        // These are screen pixels, not world units.
        return touch->m_currentPos;
    }
    // Worked out on each call, so a camera that moves changes the answer even for a finger at
    // rest. The height is dropped below.
    _Vector3<float> const world = touch->WorldPos(m_worldCamera);
    return _Vector2<float>(world.x, world.y);
}

_Vector2<float> TouchTable::GetMovement(int number) const
{
    Touch const* touch = Get(number);
    // From (10, 5) to (14, 5) the movement is (4, 0).
    return touch != nullptr ? touch->m_currentPos - touch->m_previousPos : _Vector2<float>();
}

void* TouchTable::GetHeldObject(int number) const
{
    Touch const* touch = Get(number);
    return touch != nullptr ? touch->m_heldObject : nullptr;
}

void TouchTable::SetHeldObject(int number, void* object)
{
    // A number out of range is ignored silently.
    if (Touch* touch = Get(number))
    {
        touch->m_heldObject = object;
    }
}
