#pragma once

namespace Vantle
{

// A plane (a line for two-component vectors) as its normal and its distance d from the
// origin along the normal: the points p with normal . p = d.
template <typename V>
class _Plane
{
public:
    V normal;
    float d;

    constexpr _Plane() : normal(), d(0.0f) {}
    constexpr _Plane(const V& inNormal, float inD) : normal(inNormal), d(inD) {}

    constexpr bool operator==(const _Plane& o) const { return normal == o.normal && d == o.d; }
    constexpr bool operator!=(const _Plane& o) const { return !(*this == o); }
};

} // namespace Vantle
