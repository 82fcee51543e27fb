/*
 * Stateless helpers for UI code: tolerant comparison, wrapping, clamping, rounding, short number
 * text and frame-rate-aware smoothing. The float TweenWithDT does the smoothing; the integer,
 * colour, vector and rotation overloads run it per component, and the integer and colour ones
 * round only at the end. Rounding goes through RoundHalfAwayFromZero, and its integer wrappers
 * check the range before converting, because C++ leaves an out-of-range conversion undefined. No
 * function keeps anything between calls.
 */
#include "uimath/QuoinUIUtil.h"

#include "renderer/2D/vertex/VertBatchVertex.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vantle
{
namespace QuoinUIUtil
{

// The smoothing step's base: one frame at 60 frames per second.
static const float kTweenBaseStep = 1.0f / 60.0f;
// Turns a remaining time into a share of one base step.
static const float kTweenFramesPerSecond = 60.0f;
// A frame time this close to the base step takes the single-step path.
static const float kTweenBaseStepTolerance = 0.0001f;
// A frame time of several hours would otherwise loop for ever once dt stops shrinking under
// float subtraction; no real frame comes near it.
static const unsigned int kTweenMaxFullSteps = 1u << 20;
static const float kTimeToTargetMinRate = 0.0001f;
// At 60 steps per second this limits the search to about 17 seconds of simulated time.
static const int kTimeToTargetMaxSteps = 1024;
static const float kMillisPerSecond = 1000.0f;
static const float kSecondsPerMilli = 0.001f;
// 2 to the 32 and 2 to the 31 as floats: the ranges of the integers results pass through.
static const float kUnsignedRangeEnd = 4294967296.0f;
static const float kIntRangeEnd = 2147483648.0f;
static const unsigned int kLargestPow2 = 0x80000000u;
// Beyond this many decimals a float has no digits left to show; the cap keeps the printer from
// producing megabytes of zeroes for a wild argument.
static const unsigned int kMaxPackedDecimals = 64;
static const unsigned int kColourChannelMask = 0xFF;

// Half away from zero through a 32-bit integer. Values outside the int range (and NaN) are
// whole numbers already or meaningless, so they come back as they are instead of overflowing
// the conversion. The sum is formed in double so 0.49999997 does not round up to 1.
static float RoundHalfAwayFromZero(float x)
{
    if (!(std::fabs(x) < kIntRangeEnd))
    {
        return x;
    }
    double const shifted = x >= 0.0f ? static_cast<double>(x) + 0.5 : static_cast<double>(x) - 0.5;
    // The cast truncates towards zero: 2.5 becomes 3.0 and then 3, -2.4 becomes -2.9 and then -2.
    // The largest float below the limit is 2147483520, so the added half cannot overflow.
    return static_cast<float>(static_cast<int>(shifted));
}

static int RoundToInt(float x)
{
    float const rounded = RoundHalfAwayFromZero(x);
    // NaN and values outside the int range come through the rounding unchanged, so they are dealt
    // with here before the cast.
    if (std::isnan(rounded))
    {
        return 0;
    }
    if (rounded >= kIntRangeEnd)
    {
        return INT_MAX;
    }
    // Strictly below, because -2147483648 itself is a valid int and converts exactly.
    if (rounded < -kIntRangeEnd)
    {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

static unsigned int RoundToUnsigned(float x)
{
    float const rounded = RoundHalfAwayFromZero(x);
    // Negative values and NaN both end here as 0.
    if (!(rounded > 0.0f))
    {
        return 0;
    }
    if (rounded >= kUnsignedRangeEnd)
    {
        return UINT_MAX;
    }
    // Values from 2 to the 31 upwards were not rounded by the helper, but floats that large are
    // whole numbers already.
    return static_cast<unsigned int>(rounded);
}

// Same value, with NaN counting as the same as NaN, so a step that changes nothing is seen.
static bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

int FloatSign(float value, float tol)
{
    // The bounds are inclusive, so with a tolerance of 0 a value of 0 returns 1; a zero result
    // needs a positive tolerance. NaN fails both tests and returns 0.
    if (value >= tol)
    {
        return 1;
    }
    if (value <= -tol)
    {
        return -1;
    }
    return 0;
}

int CompareFloats(float a, float b, float tol)
{
    return FloatSign(a - b, tol);
}

bool FloatsEqual(float a, float b, float tol)
{
    // Strict, matching CompareFloats, where a difference of exactly tol already counts. With a
    // tolerance of 0 even identical values are unequal.
    return std::fabs(a - b) < tol;
}

bool FloatZero(float a, float tol)
{
    return std::fabs(a) < tol;
}

bool Vector2Equal(_Vector2<float> const& a, _Vector2<float> const& b, float tol)
{
    return FloatsEqual(a.x, b.x, tol) && FloatsEqual(a.y, b.y, tol);
}

bool Vector3Equal(_Vector3<float> const& a, _Vector3<float> const& b, float tol)
{
    return FloatsEqual(a.x, b.x, tol) && FloatsEqual(a.y, b.y, tol) && FloatsEqual(a.z, b.z, tol);
}

bool Vector3Uniform(_Vector3<float> const& value, float tol)
{
    // All three pairs are needed because closeness does not carry over: with a tolerance of 0.1,
    // the values 0, 0.08 and 0.16 match as neighbours but not end to end.
    return FloatsEqual(value.x, value.y, tol) && FloatsEqual(value.y, value.z, tol) &&
           FloatsEqual(value.z, value.x, tol);
}

float Wrap(float a, float b)
{
    float const ratio = a / b;
    // Flooring gives a result with the sign of b: Wrap(-1, 4) has ratio -0.25, leaving 0.75 * 4 =
    // 3. The integer overload returns -1 for the same arguments.
    return (ratio - std::floor(ratio)) * b;
}

int Wrap(int a, int b)
{
    // A zero divisor leaves the value as it is, since an integer division by zero is undefined.
    if (b == 0)
    {
        return a;
    }
    // INT_MIN % -1 overflows; every remainder by -1 is 0.
    if (b == -1)
    {
        return 0;
    }
    return a % b;
}

float Clamp(float value, float lo, float hi)
{
    // The low bound is tested first, so with crossed bounds of 5 and 3 a value of 4 gives 5. NaN
    // fails both tests and comes back unchanged.
    if (value <= lo)
    {
        return lo;
    }
    if (value >= hi)
    {
        return hi;
    }
    return value;
}

_Vector2<float> Clamp(_Vector2<float> const& value, _Vector2<float> const& lo, _Vector2<float> const& hi)
{
    return _Vector2<float>(Clamp(value.x, lo.x, hi.x), Clamp(value.y, lo.y, hi.y));
}

float Min(float a, float b, float c, float d)
{
    return std::min(std::min(a, b), std::min(c, d));
}

float Max(float a, float b, float c, float d)
{
    return std::max(std::max(a, b), std::max(c, d));
}

unsigned int SecondsToMillis(float seconds)
{
    // The added half makes the truncating cast round: 0.0166 seconds become 17.1 and then 17.
    float const millis = seconds * kMillisPerSecond + 0.5f;
    if (!(millis > 0.0f))
    {
        return 0;
    }
    if (millis >= kUnsignedRangeEnd)
    {
        return UINT_MAX;
    }
    return static_cast<unsigned int>(millis);
}

float MillisToSeconds(unsigned int millis)
{
    // A float holds whole numbers exactly up to 16777216, about 4.6 hours in milliseconds; longer
    // times lose single milliseconds.
    return static_cast<float>(millis) * kSecondsPerMilli;
}

float Roundf(float x)
{
    return RoundHalfAwayFromZero(x);
}

float RoundToNearestPixel(float x)
{
    return RoundHalfAwayFromZero(x);
}

_Vector4<float> RoundOff(_Vector4<float> const& value, int decimals)
{
    float const m = std::pow(10.0f, static_cast<float>(decimals));
    // With 2 decimals, 1.237 becomes 123.7, then 124, then 1.24. Negative decimals round to tens
    // and up: with -1, 37 becomes 40. A scaled value outside the int range is not rounded.
    return _Vector4<float>(RoundHalfAwayFromZero(value.x * m) / m, RoundHalfAwayFromZero(value.y * m) / m,
                           RoundHalfAwayFromZero(value.z * m) / m, RoundHalfAwayFromZero(value.w * m) / m);
}

unsigned int NextPow2(unsigned int n)
{
    // Above the largest power there is no 32-bit answer, and the loop below would shift its bit
    // out and then stay at 0 for ever.
    if (n == 0 || n > kLargestPow2)
    {
        return 0;
    }
    unsigned int power = 1;
    // A power of two is returned as it is: 8 gives 8, 5 gives 8.
    while (power < n)
    {
        power <<= 1;
    }
    return power;
}

unsigned int CreatePackedFloatStr(char* buffer, unsigned int bufferSize, float value, unsigned int decimals)
{
    if (buffer == nullptr || bufferSize == 0)
    {
        return 0;
    }
    int const precision = static_cast<int>(std::min(decimals, kMaxPackedDecimals));
    // Text too long for the buffer is cut and still terminated. With 3 decimals, 1.5 prints as
    // "1.500" and is trimmed to "1.5".
    std::snprintf(buffer, bufferSize, "%.*f", precision, static_cast<double>(value));
    return TrimTrailingZeroes(buffer, bufferSize);
}

unsigned int TrimTrailingZeroes(char* text, unsigned int bufferSize)
{
    if (text == nullptr || bufferSize == 0)
    {
        return 0;
    }
    // Never look past the buffer for a terminator that may be missing.
    unsigned int length = static_cast<unsigned int>(strnlen(text, bufferSize));
    if (length >= bufferSize)
    {
        length = bufferSize - 1;
        text[length] = '\0';
    }
    char const* point = static_cast<char const*>(std::memchr(text, '.', length));
    // Without a point the zeroes are part of the whole number, so "100" stays.
    if (point == nullptr)
    {
        return length;
    }
    unsigned int const pointIndex = static_cast<unsigned int>(point - text);
    // Stops at the point's index, which removes the point too but protects the digits before it:
    // "10.00" becomes "10".
    while (length > pointIndex && (text[length - 1] == '0' || text[length - 1] == '.'))
    {
        --length;
    }
    text[length] = '\0';
    return length;
}

bool IsComponentPathSeparator(char character)
{
    return character == '.' || character == ':' || character == '@' || character == '^';
}

AsciiString GetPathSubString(AsciiString const& path, unsigned int position)
{
    unsigned int const length = path.GetLength();
    if (position > length)
    {
        return AsciiString();
    }
    char const* text = path._GetPtr();
    // Only dots are skipped; the other separators stay at the front of the result. For "a.b",
    // position 1 moves on to the "b".
    while (position < length && text[position] == '.')
    {
        ++position;
    }
    return path.Substring(position, length);
}

float TweenWithDT(float current, float target, float rate, float dt)
{
    if (std::fabs(dt - kTweenBaseStep) < kTweenBaseStepTolerance)
    {
        // One ordinary frame applies the rate exactly once, with no scaling from small timing
        // noise.
        return current + (target - current) * rate;
    }
    unsigned int fullSteps = 0;
    // A dt that is zero, negative or NaN skips the loop and leaves current unchanged.
    while (dt > 0.0f)
    {
        if (dt < kTweenBaseStep)
        {
            // The remainder counts as a linear share of a step. From 0 to 100 at rate 0.5 with dt
            // 0.025, the full step gives 50 and the remaining half step adds 50 * 0.5 * 0.5,
            // giving 62.5.
            return current + (target - current) * rate * (dt * kTweenFramesPerSecond);
        }
        float const next = current + (target - current) * rate;
        dt -= kTweenBaseStep;
        // Once a whole step changes nothing, no further step (nor a partial one) can.
        if (SameFloat(next, current) || ++fullSteps >= kTweenMaxFullSteps)
        {
            return next;
        }
        current = next;
    }
    return current;
}

int TweenWithDT(int current, int target, float rate, float dt)
{
    // A move of less than half a unit rounds back to the start: 10 towards 11 at rate 0.1 is 10.1
    // and returns 10.
    return RoundToInt(TweenWithDT(static_cast<float>(current), static_cast<float>(target), rate, dt));
}

unsigned int TweenWithDT(unsigned int current, unsigned int target, float rate, float dt)
{
    return RoundToUnsigned(TweenWithDT(static_cast<float>(current), static_cast<float>(target), rate, dt));
}

static unsigned int TweenChannel(u8 current, u8 target, float rate, float dt)
{
    float const value = TweenWithDT(static_cast<float>(current), static_cast<float>(target), rate, dt);
    // The mask keeps a channel from spilling into its neighbour when the colour is packed. With a
    // rate from 0 to 1 the value stays between its two ends and the mask changes nothing.
    return static_cast<unsigned int>(RoundToInt(value)) & kColourChannelMask;
}

Colour TweenWithDT(Colour const& current, Colour const& target, float rate, float dt)
{
    unsigned int const red = TweenChannel(current.GetRed(), target.GetRed(), rate, dt);
    unsigned int const green = TweenChannel(current.GetGreen(), target.GetGreen(), rate, dt);
    unsigned int const blue = TweenChannel(current.GetBlue(), target.GetBlue(), rate, dt);
    unsigned int const alpha = TweenChannel(current.GetAlpha(), target.GetAlpha(), rate, dt);
    // Alpha goes in the top byte: alpha FF, red 80, green 40 and blue 00 pack to FF804000 in
    // hexadecimal.
    return Colour((alpha << 24) | (red << 16) | (green << 8) | blue);
}

_Vector2<float> TweenWithDT(_Vector2<float> const& current, _Vector2<float> const& target, float rate, float dt)
{
    // Both components close the same share of their distance, so the point moves along a straight
    // line to the target.
    return _Vector2<float>(TweenWithDT(current.x, target.x, rate, dt), TweenWithDT(current.y, target.y, rate, dt));
}

_Vector3<float> TweenWithDT(_Vector3<float> const& current, _Vector3<float> const& target, float rate, float dt)
{
    return _Vector3<float>(TweenWithDT(current.x, target.x, rate, dt), TweenWithDT(current.y, target.y, rate, dt),
                           TweenWithDT(current.z, target.z, rate, dt));
}

_Vector4<float> TweenWithDT(_Vector4<float> const& current, _Vector4<float> const& target, float rate, float dt)
{
    return _Vector4<float>(TweenWithDT(current.x, target.x, rate, dt), TweenWithDT(current.y, target.y, rate, dt),
                           TweenWithDT(current.z, target.z, rate, dt), TweenWithDT(current.w, target.w, rate, dt));
}

ComponentRotation TweenWithDT(ComponentRotation const& current, ComponentRotation const& target, float rate,
                              float dt)
{
    // The angles are tweened as plain numbers with no wrap-around: 350 towards 10 runs down
    // through 180.
    return ComponentRotation(TweenWithDT(current.x, target.x, rate, dt), TweenWithDT(current.y, target.y, rate, dt),
                             TweenWithDT(current.z, target.z, rate, dt));
}

float CalculateTimeToTweenTarget(float current, float target, float rate, float tol)
{
    if (tol < 0.0f)
    {
        return -1.0f;
    }
    // Tested before the rate, so a value already at its target needs no time even when the rate is
    // 0. A return of -1 means there is no usable answer.
    if (std::fabs(current - target) < tol)
    {
        return 0.0f;
    }
    if (rate < kTimeToTargetMinRate)
    {
        return -1.0f;
    }
    float time = 0.0f;
    for (int step = 0; step < kTimeToTargetMaxSteps; ++step)
    {
        // The same step as TweenWithDT at 60 frames per second. From 0 to 100 at rate 0.5 with a
        // tolerance of 10, the distance goes 50, 25, 12.5, 6.25, so four steps give about 0.067
        // seconds.
        current = target * rate + (1.0f - rate) * current;
        time += kTweenBaseStep;
        if (std::fabs(current - target) < tol)
        {
            break;
        }
    }
    // Also reached when the step limit runs out, so a result near 17 seconds can mean the target
    // was not reached.
    return time;
}

void InitVertBatchVertex(VertBatchVertex& vertex, _Vector3<float> const& position, _Vector2<float> const& uv,
                         _Vector3<float> const& normal, _Vector4<float> const& colour)
{
    // Sets all twelve floats, so the vertex needs no default values beforehand.
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.u = uv.x;
    vertex.v = uv.y;
    vertex.r = colour.x;
    vertex.g = colour.y;
    vertex.b = colour.z;
    vertex.a = colour.w;
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
}

unsigned int GetMemoryFootprint(QuoinUI::Internal::IDStringAbstract const&)
{
    // The argument is not read: every id reports the size of one pointer, 8 bytes on a 64-bit
    // platform.
    return sizeof(void*);
}

unsigned int GetMemoryAllocationsSize(QuoinUI::Internal::IDStringAbstract const&)
{
    return 0;
}

} // namespace QuoinUIUtil
} // namespace Vantle
