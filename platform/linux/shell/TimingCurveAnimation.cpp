/*
 * Turns the time since Start into a fraction of the duration, sends it through a cubic curve and
 * blends the two end values by the result. Only Start changes the state, so values can be asked
 * for in any order of times.
 */
#include "platform/linux/shell/TimingCurveAnimation.h"

namespace
{
namespace TimingCurveAnimationLocal
{
const double kMicrosecondsPerSecond = 1000000.0;
// Each step halves the interval, which ends finer than a float can tell apart near 1.
const int kSolveSteps = 32;

float Bezier(float p1, float p2, float s)
{
    const float inverse = 1.0f - s;
    return 3.0f * inverse * inverse * s * p1 + 3.0f * inverse * s * s * p2 + s * s * s;
}
} // namespace TimingCurveAnimationLocal
} // namespace

namespace Vantle
{

TimingCurveAnimation::TimingCurveAnimation(float from, float to, double durationSeconds, float x1, float y1, float x2,
                                           float y2)
    : m_from(from), m_to(to),
      m_durationMicroseconds(static_cast<i64>(durationSeconds * TimingCurveAnimationLocal::kMicrosecondsPerSecond)),
      m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_start(0), m_running(false)
{
}

void TimingCurveAnimation::Start(i64 nowMicroseconds)
{
    m_start = nowMicroseconds;
    m_running = true;
}

float TimingCurveAnimation::GetValue(i64 nowMicroseconds) const
{
    if (!m_running || nowMicroseconds <= m_start)
    {
        return m_from;
    }
    // Returning here also keeps a zero duration out of the division below.
    if (IsFinished(nowMicroseconds))
    {
        return m_to;
    }
    const float fraction = static_cast<float>(static_cast<double>(nowMicroseconds - m_start) /
                                              static_cast<double>(m_durationMicroseconds));
    return m_from + (m_to - m_from) * Pace(fraction);
}

// Nothing clears m_running at the end, so this stays true until a new Start.
bool TimingCurveAnimation::IsFinished(i64 nowMicroseconds) const
{
    return m_running && nowMicroseconds - m_start >= m_durationMicroseconds;
}

float TimingCurveAnimation::Pace(float fraction) const
{
    using namespace TimingCurveAnimationLocal;
    if (fraction <= 0.0f)
    {
        return 0.0f;
    }
    if (fraction >= 1.0f)
    {
        return 1.0f;
    }
    // The curve's x grows monotonically with its parameter for control points inside 0..1, so
    // bisection finds the parameter whose x is the time fraction.
    float low = 0.0f;
    float high = 1.0f;
    for (int step = 0; step < kSolveSteps; ++step)
    {
        const float middle = 0.5f * (low + high);
        if (Bezier(m_x1, m_x2, middle) < fraction)
        {
            low = middle;
        }
        else
        {
            high = middle;
        }
    }
    // The same parameter, put into the y coordinates, gives the pace.
    return Bezier(m_y1, m_y2, 0.5f * (low + high));
}

} // namespace Vantle
