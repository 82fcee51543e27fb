/*
 * Moves a time factor from its start value to 1 by elapsed time.
 */
#include "TimeModifier.h"

#include <cmath>

float TimeModifier::Update(float seconds)
{
    // A duration of 0 skips this branch, so the division is never by zero.
    if (m_elapsed < m_duration)
    {
        m_elapsed += seconds;
        float const curve = m_exponent > 0.0f ? std::pow(m_elapsed / m_duration, m_exponent) : 0.0f;
        // Start 0.2, duration 2, exponent 2: after 1 second the curve is 0.25 and the factor 0.2 +
        // 0.25 * 0.8 = 0.4.
        m_factor = m_start + curve * (1.0f - m_start);
        return m_factor;
    }
    m_elapsed = m_duration;
    m_factor = 1.0f;
    return m_factor;
}
