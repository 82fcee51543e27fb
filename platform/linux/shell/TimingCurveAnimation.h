#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// A value animated from one number to another over a duration, paced by a cubic timing curve
/// from (0, 0) to (1, 1) with two control points, as the platform's view animations are. Time is
/// given in microseconds of whichever clock drives the shell.
class TimingCurveAnimation
{
public:
    TimingCurveAnimation(float from, float to, double durationSeconds, float x1, float y1, float x2, float y2);

    /// Starts the animation at the given time.
    void Start(i64 nowMicroseconds);
    bool IsRunning() const { return m_running; }
    /// The value at that time: the start value before the start, the end value after the end.
    float GetValue(i64 nowMicroseconds) const;
    /// True once the duration has passed since the start.
    bool IsFinished(i64 nowMicroseconds) const;
    /// The curve's output for an input time fraction in 0..1.
    float Pace(float fraction) const;

private:
    float m_from;
    float m_to;
    i64 m_durationMicroseconds;
    float m_x1;
    float m_y1;
    float m_x2;
    float m_y2;
    i64 m_start;
    bool m_running;
};

} // namespace Vantle
