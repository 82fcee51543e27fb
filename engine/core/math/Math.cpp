/*
 * Does trigonometry on 16-bit binary angles through two lookup tables, and adds plane, line,
 * division and integer helpers. Each table is a local static, filled on first use and only read
 * afterwards; sine and cosine share one, while Atan2Idx reaches the other through AtanOfRatio. The
 * only state that changes later is the stored quotient, which DivAsyncSet must write before
 * DivAsyncGet returns anything but its initial 0.
 */
#include "core/math/Math.h"

#include <cmath>

namespace
{
namespace MathLocal
{

const int kSineTableSize = 4096;
const int kSineTableMask = kSineTableSize - 1;
const int kAngleToSineShift = 4;            // 65536 binary-angle steps over 4096 entries
const int kQuarterTurnEntries = kSineTableSize / 4;
// The stored sine table was generated with pi taken as 3.14159, which is why its entry for
// a half turn is about 2.65e-6 rather than 0. Keeping it keeps every result the game depends on.
const double kSineTablePi = 3.14159;

const int kAtanTableSteps = 128;            // entries per unit ratio; the table has 129
const double kBinaryHalfTurn = 32768.0;
const float kBinaryHalfTurnF = 32768.0f;

const unsigned short kAngle0 = 0x0000;
const unsigned short kAngle45 = 0x2000;
const unsigned int kAngle90 = 0x4000;
const unsigned short kAngle135 = 0x6000;
const unsigned int kAngle180 = 0x8000;
const unsigned short kAngle225 = 0xA000;
const unsigned int kAngle270 = 0xC000;
const unsigned short kAngle315 = 0xE000;
// Does not fit in 16 bits; Atan2Idx subtracts from it as unsigned int and masks the result.
const unsigned int kAngle360 = 0x10000;

const unsigned int kHighestPow2 = 0x80000000u;

struct SineTable
{
    float values[kSineTableSize];

    SineTable()
    {
        for (int i = 0; i < kSineTableSize; ++i)
        {
            values[i] = static_cast<float>(std::sin(2.0 * kSineTablePi * i / kSineTableSize));
        }
    }
};

struct AtanTable
{
    unsigned short values[kAtanTableSteps + 1];

    AtanTable()
    {
        const double pi = std::acos(-1.0);
        for (int i = 0; i <= kAtanTableSteps; ++i)
        {
            const double ratio = static_cast<double>(i) / kAtanTableSteps;
            // The last entry, atan(1), comes to 8192, which equals kAngle45, so the table meets
            // the exact diagonal.
            values[i] = static_cast<unsigned short>(std::lround(std::atan(ratio) * kBinaryHalfTurn / pi));
        }
    }
};

const SineTable& GetSineTable()
{
    static const SineTable s_table;
    return s_table;
}

// Arctangent of a ratio in [0, 1] as a binary angle.
unsigned int AtanOfRatio(float smaller, float larger)
{
    static const AtanTable s_table;
    const float ratio = smaller / larger;
    // Truncates to the entry below without interpolating: a ratio of 0.3 gives 38.4, so entry 38.
    int index = static_cast<int>(static_cast<float>(kAtanTableSteps) * ratio);
    if (index < 0)
    {
        index = 0;
    }
    if (index > kAtanTableSteps)
    {
        index = kAtanTableSteps;
    }
    return s_table.values[index];
}

float s_divAsyncResult = 0.0f;

} // namespace MathLocal
} // namespace

namespace Math
{

float SinIdx(unsigned short angle)
{
    return MathLocal::GetSineTable().values[angle >> MathLocal::kAngleToSineShift];
}

float CosIdx(unsigned short angle)
{
    // The mask wraps the sum back into the table: 0xC000 gives 3072 + 1024 = 4096, which becomes
    // entry 0.
    const int index = ((angle >> MathLocal::kAngleToSineShift) + MathLocal::kQuarterTurnEntries)
                      & MathLocal::kSineTableMask;
    return MathLocal::GetSineTable().values[index];
}

unsigned short AcosIdx(float x)
{
    // acos is undefined outside [-1, 1]; clamping also keeps NaN out of the integer conversion.
    if (!(x >= -1.0f))
    {
        // NaN fails the comparison above as well and is turned into 1, giving angle 0.
        x = std::isnan(x) ? 1.0f : -1.0f;
    }
    if (x > 1.0f)
    {
        x = 1.0f;
    }
    return static_cast<unsigned short>(static_cast<int>(std::acos(x) * MathLocal::kBinaryHalfTurnF / Pi));
}

unsigned short Atan2Idx(float y, float x)
{
    using namespace MathLocal;
    // Must come first: a NaN can fail the comparisons below and reach the integer conversion in
    // AtanOfRatio, which is undefined for it.
    if (std::isnan(x) || std::isnan(y))
    {
        return kAngle0;
    }
    if (y == 0.0f)
    {
        return x >= 0.0f ? kAngle0 : static_cast<unsigned short>(kAngle180);
    }
    if (x == 0.0f)
    {
        return y > 0.0f ? static_cast<unsigned short>(kAngle90) : static_cast<unsigned short>(kAngle270);
    }
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // Besides giving exact diagonals, this catches two infinities, whose ratio would be NaN.
    if (ax == ay)
    {
        if (x > 0.0f)
        {
            return y > 0.0f ? kAngle45 : kAngle315;
        }
        return y > 0.0f ? kAngle135 : kAngle225;
    }

    unsigned int angle;
    // Dividing the smaller magnitude by the larger keeps the ratio within the table; the result is
    // then added to or taken from the nearest axis. For x = 1, y = 2 the ratio 0.5 gives 4836, and
    // 16384 - 4836 = 11548, about 63.4 degrees.
    if (x > 0.0f && y > 0.0f)
    {
        angle = ay < ax ? AtanOfRatio(ay, ax) : kAngle90 - AtanOfRatio(ax, ay);
    }
    else if (x < 0.0f && y > 0.0f)
    {
        angle = ay > ax ? kAngle90 + AtanOfRatio(ax, ay) : kAngle180 - AtanOfRatio(ay, ax);
    }
    else if (x < 0.0f)
    {
        angle = ay < ax ? kAngle180 + AtanOfRatio(ay, ax) : kAngle270 - AtanOfRatio(ax, ay);
    }
    else
    {
        angle = ax < ay ? kAngle270 + AtanOfRatio(ax, ay) : kAngle360 - AtanOfRatio(ay, ax);
    }
    // A direction just below the positive x axis can yield 65536 - 0, which wraps to 0 here.
    return static_cast<unsigned short>(angle & 0xFFFFu);
}

bool PointOnPlaneSide(const _Vector3<float>& point, const _Vector3<float>& planePoint,
                      const _Vector3<float>& planeNormal, float& distance)
{
    // A true distance only for a normal of length 1; otherwise it is scaled by that length.
    distance = planeNormal.Dot(point) - planeNormal.Dot(planePoint);
    return distance > 0.0f;
}

void ClosestPointOnLine(const _Vector3<float>& a, const _Vector3<float>& b, const _Vector3<float>& p,
                        _Vector3<float>& result)
{
    // The level and upright cases are split off because the slope formula below would divide by
    // zero.
    if (a.y == b.y)
    {
        result.x = p.x;
        result.y = a.y;
        return;
    }
    if (a.x == b.x)
    {
        result.x = a.x;
        result.y = p.y;
        return;
    }
    const float m = (b.y - a.y) / (b.x - a.x);
    // Where the line meets its perpendicular through p. For a = (0, 0), b = (1, 1), p = (2, 0), m
    // is 1 and x is 2 / 2 = 1.
    const float x = (a.x * m + p.x / m + p.y - a.y) / (m + 1.0f / m);
    result.x = x;
    result.y = a.y + m * (x - a.x);
    result.z = 0.0f;
}

float Sqrt(float value)
{
    return std::sqrt(value);
}

void DivAsyncSet(float numerator, float denominator)
{
    // There is a single slot, so a second call replaces a quotient not yet fetched.
    MathLocal::s_divAsyncResult = numerator / denominator;
}

float DivAsyncGet()
{
    return MathLocal::s_divAsyncResult;
}

unsigned int GreatestCommonDivisor(unsigned int a, unsigned int b)
{
    // When a is below b the first pass just swaps them: (12, 18) goes to (18, 12), (12, 6), (6, 0)
    // and gives 6.
    while (b != 0)
    {
        const unsigned int remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

unsigned int GetNextPow2(unsigned int value)
{
    // Above 2^31 the loop below would shift its bit out to 0 and never end.
    if (value == 0 || value > MathLocal::kHighestPow2)
    {
        return 0;
    }
    unsigned int pow2 = 1;
    while (pow2 < value)
    {
        pow2 <<= 1;
    }
    return pow2;
}

unsigned int GetPreviousPow2(unsigned int value)
{
    if (value == 0)
    {
        return 1;
    }
    // Walks down from the top bit; value is at least 1 here, so the loop stops at 1 at the latest.
    // For 100 it stops at 64.
    unsigned int pow2 = MathLocal::kHighestPow2;
    while (pow2 > value)
    {
        pow2 >>= 1;
    }
    return pow2;
}

} // namespace Math
