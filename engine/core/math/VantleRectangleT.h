#pragma once

namespace Vantle
{

// Axis-aligned rectangle held as its four edges. In UI space y grows downwards, so top is
// normally the smaller y.
template <typename T>
class VantleRectangleT
{
public:
    T left;
    T top;
    T right;
    T bottom;

    constexpr VantleRectangleT() : left(0), top(0), right(0), bottom(0) {}
    constexpr VantleRectangleT(T inLeft, T inTop, T inRight, T inBottom)
        : left(inLeft), top(inTop), right(inRight), bottom(inBottom)
    {
    }

    /// right - left.
    constexpr T Width() const { return right - left; }
    /// bottom - top.
    constexpr T Height() const { return bottom - top; }

    constexpr bool operator==(const VantleRectangleT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const VantleRectangleT& o) const { return !(*this == o); }
};

} // namespace Vantle
