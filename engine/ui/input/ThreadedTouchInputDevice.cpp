/*
 * Puts the touch device's steps under a lock: incoming slots are copied inside it, then events are
 * sent from the copy, which touch reports never write.
 */
#include "ui/input/ThreadedTouchInputDevice.h"

namespace Vantle
{

void ThreadedTouchInputDevice::Update(float dt)
{
    {
        ScopedCriticalSection guard(m_incomingLock);
        UpdateVolatileData(dt);
    }
    SendIndividualTouchCallbacks();
}

void ThreadedTouchInputDevice::TouchEventRecieved(u64 handle, bool down, float x, float y, float force)
{
    ScopedCriticalSection guard(m_incomingLock);
    TouchInputDevice::TouchEventRecieved(handle, down, x, y, force);
}

} // namespace Vantle
