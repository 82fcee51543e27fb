#pragma once

#include "core/math/Vector3.h"

namespace Vantle
{

/// The latest two accelerometer samples. No device turns them into events.
class Acceleration
{
public:
    static Acceleration* GetInstance();

    /// The current sample becomes the previous one and (x, y, z) the current one.
    void __UpdateInternal(float x, float y, float z);

    _Vector3<float> const& GetPrevious() const { return m_previous; }
    _Vector3<float> const& GetCurrent() const { return m_current; }

private:
    _Vector3<float> m_previous = _Vector3<float>(0.0f, 0.0f, 0.0f);
    _Vector3<float> m_current = _Vector3<float>(0.0f, 0.0f, 0.0f);
};

} // namespace Vantle
