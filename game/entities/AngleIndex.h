#pragma once

#include "core/base/WrappingElement.h"
#include "core/math/Math.h"
#include "core/math/Vector2.h"

// Degrees to and from the engine's 16-bit angle tables, as the entities' placement and drawing
// use them: a degree is 182 table steps (a little short of 65536 / 360), and a heading read back
// from the arctangent table is wrapped into [0, 360).
namespace AngleIndex
{

constexpr float kStepsPerDegree = 182.0f;
constexpr float kDegreesPerStep = 360.0f / 65536.0f;

/// trunc(degrees * 182) taken modulo 65536.
inline unsigned short FromDegrees(float degrees)
{
    return static_cast<unsigned short>(static_cast<int>(degrees * kStepsPerDegree) & 0xFFFF);
}

/// (cos, sin) of the angle through the tables.
inline _Vector2<float> UnitVector(float degrees)
{
    const unsigned short index = FromDegrees(degrees);
    return _Vector2<float>(Math::CosIdx(index), Math::SinIdx(index));
}

/// Heading of the direction (x, y) in degrees, wrapped into [0, 360).
inline float Heading(_Vector2<float> const& direction)
{
    const float degrees = static_cast<float>(Math::Atan2Idx(direction.y, direction.x)) * kDegreesPerStep;
    return WrappingElement<float, 360>::Wrap(degrees);
}

} // namespace AngleIndex
