#pragma once

#include "core/math/Vector2.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// A 2D affine transform: x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Matrix2x3
{
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float e = 0;
    float f = 0;

    constexpr Matrix2x3() = default;
    constexpr Matrix2x3(float inA, float inB, float inC, float inD, float inE, float inF)
        : a(inA), b(inB), c(inC), d(inD), e(inE), f(inF)
    {
    }

    static constexpr Matrix2x3 Translation(float x, float y) { return Matrix2x3(1, 0, 0, 1, x, y); }
    static constexpr Matrix2x3 Scaling(float x, float y) { return Matrix2x3(x, 0, 0, y, 0, 0); }

    /// this × other: `other` is applied to a point first, then this matrix.
    constexpr Matrix2x3 operator*(Matrix2x3 const& o) const
    {
        return Matrix2x3(a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                         a * o.e + c * o.f + e, b * o.e + d * o.f + f);
    }

    constexpr _Vector2<float> Apply(_Vector2<float> p) const
    {
        return _Vector2<float>(a * p.x + c * p.y + e, b * p.x + d * p.y + f);
    }

    constexpr bool operator==(Matrix2x3 const& o) const
    {
        return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f;
    }
};

} // namespace VectorImageDOM
} // namespace Vantle
