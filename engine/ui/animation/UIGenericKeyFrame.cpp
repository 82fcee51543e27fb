#include "ui/animation/UIGenericKeyFrame.h"

namespace Vantle
{

static const float kMillisPerSecond = 1000.0f;
static const float kSecondsPerMilli = 0.001f;
static const float kRoundHalfUp = 0.5f;

void UIGenericKeyFrame::SetTimeSeconds(float seconds)
{
    float const millis = seconds * kMillisPerSecond + kRoundHalfUp;
    // Converting a negative (or NaN) float to unsigned is undefined: such a time is 0.
    m_timeMillis = millis > 0.0f ? static_cast<u32>(millis) : 0u;
}

float UIGenericKeyFrame::GetTimeSeconds() const
{
    return static_cast<float>(m_timeMillis) * kSecondsPerMilli;
}

} // namespace Vantle
