#pragma once

// A point with two components (x, y), used with int for grid and layout locations.
template <typename T>
class _Point2D
{
public:
    T x;
    T y;

    constexpr _Point2D() : x(0), y(0) {}
    constexpr _Point2D(T inX, T inY) : x(inX), y(inY) {}

    constexpr bool operator==(const _Point2D& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const _Point2D& o) const { return !(*this == o); }
};
