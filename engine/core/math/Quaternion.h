#pragma once

// A rotation as four floats (x, y, z, w); the default is the identity rotation (0, 0, 0, 1).
class _Quaternion
{
public:
    float x;
    float y;
    float z;
    float w;

    constexpr _Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr _Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    constexpr bool operator==(const _Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const _Quaternion& o) const { return !(*this == o); }
};
