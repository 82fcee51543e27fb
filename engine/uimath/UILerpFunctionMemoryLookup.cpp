#include "uimath/UILerpFunctionMemoryLookup.h"

namespace Vantle
{
namespace UILerp
{

// Applied as the single-precision value nearest to 1/255.
static const float kSampleScale = 1.0f / 255.0f;

UILerpFunctionMemoryLookup::UILerpFunctionMemoryLookup() : m_samples(), m_count(0)
{
}

UILerpFunctionMemoryLookup::~UILerpFunctionMemoryLookup() = default;

float UILerpFunctionMemoryLookup::Lerp(float t) const
{
    // A curve class that never filled its table has nothing to read.
    if (m_count == 0 || !m_samples)
    {
        return 0.0f;
    }
    unsigned int const last = m_count - 1u;
    float const x = static_cast<float>(last) * t;
    // Converting is only defined inside the table; beyond it (or for NaN) the clamp decides.
    unsigned int index = 0;
    if (x >= static_cast<float>(last))
    {
        index = last;
    }
    else if (x > 0.0f)
    {
        index = static_cast<unsigned int>(x);
    }
    if (index + 1u >= m_count)
    {
        return static_cast<float>(m_samples[last]) * kSampleScale;
    }
    float const a = static_cast<float>(m_samples[index]) * kSampleScale;
    float const b = static_cast<float>(m_samples[index + 1u]) * kSampleScale;
    return a + (x - static_cast<float>(index)) * (b - a);
}

} // namespace UILerp
} // namespace Vantle
