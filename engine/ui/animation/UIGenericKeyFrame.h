#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// The time of a keyframe in whole milliseconds; the base of definition and runtime keyframes.
class UIGenericKeyFrame
{
public:
    UIGenericKeyFrame() : m_timeMillis(0) {}
    explicit UIGenericKeyFrame(u32 millis) : m_timeMillis(millis) {}

    void SetTimeMillis(u32 millis) { m_timeMillis = millis; }
    u32 GetTimeMillis() const { return m_timeMillis; }
    /// Rounded half up in single precision; a negative time becomes 0.
    void SetTimeSeconds(float seconds);
    float GetTimeSeconds() const;

    /// The order keyframes are sorted in: a before b when a's time is earlier.
    static bool SortPredicate_KeyframeTimes(UIGenericKeyFrame const& a, UIGenericKeyFrame const& b)
    {
        return a.m_timeMillis < b.m_timeMillis;
    }

private:
    u32 m_timeMillis;
};

} // namespace Vantle
