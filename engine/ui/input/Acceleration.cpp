/*
 * Keeps one shared pair of samples, both zero at first, so the first update leaves a zero previous
 * sample.
 */
#include "ui/input/Acceleration.h"

namespace Vantle
{

Acceleration* Acceleration::GetInstance()
{
    static Acceleration s_instance;
    return &s_instance;
}

void Acceleration::__UpdateInternal(float x, float y, float z)
{
    m_previous = m_current;
    m_current = _Vector3<float>(x, y, z);
}

} // namespace Vantle
