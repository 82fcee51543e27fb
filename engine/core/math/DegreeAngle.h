#pragma once

#include <cmath>

namespace DegreeAngle
{

/// Signed shortest difference a - b between two angles in degrees: when |a - b| exceeds 180
/// it is moved by 360 towards zero. The result lies in [-180, 180] for angles in [0, 360).
inline float SmallestDelta(float a, float b)
{
    const float d = a - b;
    if (std::fabs(d) > 180.0f)
    {
        return a > b ? d - 360.0f : d + 360.0f;
    }
    return d;
}

} // namespace DegreeAngle
