#pragma once

#include "core/math/Random.h"
#include "core/math/Vector3.h"

// Small numeric tools. Angles given as "binary angles" are unsigned 16-bit values where
// 65536 is a full turn (0x4000 a quarter turn), counter-clockwise from the positive x axis.
namespace Math
{

constexpr float Pi = 3.1415927f;
/// pi / 180.
constexpr float MultiplierDegreesToRadians = 0.017453292f;

/// Sine of a binary angle, from a 4096-entry table (the angle divided by 16).
float SinIdx(unsigned short angle);
/// Cosine of a binary angle: the sine table a quarter turn (1024 entries) further on.
float CosIdx(unsigned short angle);
/// acos of x as a binary angle, 0 to 32768; x is clamped to [-1, 1].
unsigned short AcosIdx(float x);
/// Binary angle of the direction (x, y), from a 129-entry arctangent table over one octant.
unsigned short Atan2Idx(float y, float x);

/// distance = normal . point - normal . planePoint; true when the point is on the side the
/// normal faces (distance > 0).
bool PointOnPlaneSide(const _Vector3<float>& point, const _Vector3<float>& planePoint,
                      const _Vector3<float>& planeNormal, float& distance);
/// Foot of the perpendicular from p onto the line through a and b, in the x-y plane. For a
/// horizontal or vertical line result.z is left as it was; otherwise it is set to 0.
void ClosestPointOnLine(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& p,
                        _Vector3<float>& result);

float Sqrt(float value);

/// Stores numerator / denominator for a later DivAsyncGet (game thread only).
void DivAsyncSet(float numerator, float denominator);
/// The quotient stored by the last DivAsyncSet.
float DivAsyncGet();

/// Euclid's algorithm; gcd(a, 0) = a.
unsigned int GreatestCommonDivisor(unsigned int a, unsigned int b);
/// Smallest power of two not below value; 0 for 0 and for values above 2^31.
unsigned int GetNextPow2(unsigned int value);
/// Largest power of two not above value; 1 for 0.
unsigned int GetPreviousPow2(unsigned int value);

} // namespace Math
