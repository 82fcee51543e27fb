#pragma once

#include "core/base/Types.h"
#include "ui/input/InputDevice.h"
#include "ui/input/PointerState.h"

namespace Vantle
{

/// Walks the active pointer states of a pointer device: `MoveNext` stops at each state whose
/// pointer id is not 0.
class PointerStateEnumerator
{
public:
    PointerStateEnumerator(PointerState const* states, u32 count) : m_states(states), m_count(count), m_position(-1) {}

    /// True while a further active state is found; past the end it stays false.
    bool MoveNext();
    PointerState const& Current() const { return m_states[m_position]; }
    /// Back before the first state.
    void Reset() { m_position = -1; }
    bool Equals(PointerStateEnumerator const& other) const
    {
        return m_states == other.m_states && m_position == other.m_position;
    }

private:
    /// Not owned: the device's current slots.
    PointerState const* m_states;
    u32 m_count;
    int m_position;
};

/// A device that tracks pointers (the touch device); the UI manager enumerates their pointers.
class PointerInputDevice : public InputDevice
{
public:
    virtual unsigned ActivePointerCount() const = 0;
    virtual PointerStateEnumerator GetEnumerator() const = 0;
    /// One touch change from the platform: its identity, whether it is down, its position
    /// normalised to 0..1 and its force (unused).
    virtual void TouchEventRecieved(u64 handle, bool down, float x, float y, float force) = 0;
};

} // namespace Vantle
