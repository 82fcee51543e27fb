#pragma once

namespace Vantle
{

/// The rotation property value: three angles in degrees (2D components use only z, about the pivot).
class ComponentRotation
{
public:
    constexpr ComponentRotation() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr ComponentRotation(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr bool operator==(ComponentRotation const& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    constexpr bool operator!=(ComponentRotation const& other) const { return !(*this == other); }

    float x;
    float y;
    float z;
};

} // namespace Vantle
