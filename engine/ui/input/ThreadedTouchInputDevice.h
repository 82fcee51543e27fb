#pragma once

#include "core/base/CriticalSection.h"
#include "ui/input/TouchInputDevice.h"

namespace Vantle
{

/// The touch device the input manager makes: touches may arrive on another thread, so the
/// incoming slots are guarded, and events are sent after the lock is released so that no
/// callback runs under it.
class ThreadedTouchInputDevice : public TouchInputDevice
{
public:
    void Update(float dt) override;
    void TouchEventRecieved(u64 handle, bool down, float x, float y, float force) override;

private:
    /// Guards the incoming slots.
    CriticalSection m_incomingLock;
};

} // namespace Vantle
