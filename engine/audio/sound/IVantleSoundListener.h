#pragma once

#include "core/base/EventListenerList.h"
#include "core/base/ReferenceCounter.h"
#include "core/math/Vector3.h"

namespace Vantle
{

/// The listener of positional sounds: turns a sound's position into a direction and a gain, and
/// tells the handles that follow it when that answer may have changed.
class IVantleSoundListener : public virtual ReferenceCounter
{
public:
    typedef EventListenerList<IVantleSoundListener*> ChangeEvent;

    ~IVantleSoundListener() override {}

    /// Direction in radians and gain in [0, 1] of a sound at the position.
    virtual void GetDirectionAndGain(_Vector3<float> const& position, float& direction, float& gain) = 0;

    /// Called with the listener whenever it moves or turns.
    ChangeEvent& GetChangeEvent() { return m_changeEvent; }

private:
    ChangeEvent m_changeEvent;
};

} // namespace Vantle
