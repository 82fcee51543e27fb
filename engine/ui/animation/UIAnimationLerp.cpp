/*
 * Turns a progress value t into an eased one for a curve kind, and converts kinds to and from
 * their text names. LerpFactor picks a plain function from a table indexed by kind, while
 * Serialize and Deserialize use a name table indexed the same way, so both tables must follow the
 * enum's order. Five curves sample tables held in function-local statics; the others are computed
 * directly from t. The formulas expect t from 0 to 1 and leave limiting it to the caller.
 */
#include "ui/animation/UIAnimationLerp.h"

#include "ui/animation/UILerpCurves.h"

#include <cmath>

namespace Vantle
{
namespace UIAnimationLerp
{

// The constants as the single-precision values the curves were shaped with.
static const float kPi = 3.1415927f;
static const float kHalfPi = 1.5707964f;
static const float kTwoPi = 6.2831855f;
static const float kE = 2.7182817f;
// Must stay kBackOvershoot plus 1: EaseInBack ends on 2.70158 - 1.70158 = 1.
static const float kBackOvershootPlusOne = 2.70158f;
static const float kBackOvershoot = 1.70158f;
static const float kInOutBackOvershoot = 2.5949094f;
static const float kInOutBackOvershootPlusOne = 3.5949094f;
static const float kElasticPeriod = 0.3f;
// A quarter of the period, which puts the sine at -1 when EaseOutElastic starts, so 1 x -1 + 1
// gives 0.
static const float kElasticPhase = 0.075f;
// 0.3 x 1.5 in single precision, one unit above the single nearest to 0.45.
static const float kInOutElasticPeriod = 0.3f * 1.5f;
// This is 2.75 squared. The edges and centres below are fractions of 2.75, such as 1 / 2.75 and
// 1.5 / 2.75, so the pieces of Bounce join only while all these numbers agree.
static const float kBounceFactor = 7.5625f;
static const float kBounceEdge1 = 0.36363637f;
static const float kBounceEdge2 = 0.72727275f;
static const double kBounceEdge3 = 2.5 / 2.75;
static const float kBounceCentre2 = 0.54545456f;
static const float kBounceCentre3 = 0.8181818f;
static const float kBounceCentre4 = 0.95454544f;
static const float kBounceLift2 = 0.75f;
static const float kBounceLift3 = 0.9375f;
static const float kBounceLift4 = 0.984375f;

static char const* const kInvalidName = "Invalid";
// Indexed by kind. A list that is too short still compiles and leaves null pointers at the end.
static char const* const kCurveNames[kCurveCount] = {
    "Linear",         "Sin",           "SCurve",          "Snap",           "EaseOutEaseIn",   "EaseOutHardIn",
    "EaseOutLinearIn", "HardOutEaseIn", "LinearOutEaseIn", "EaseInSine",     "EaseInCubic",     "EaseInQuint",
    "EaseInCirc",     "EaseInBack",    "EaseInQuad",      "EaseInQuart",    "EaseInExpo",      "EaseInElastic",
    "EaseInBounce",   "EaseOutSine",   "EaseOutCubic",    "EaseOutQuint",   "EaseOutCirc",     "EaseOutBack",
    "EaseOutQuad",    "EaseOutQuart",  "EaseOutExpo",     "EaseOutElastic", "EaseOutBounce",   "EaseInOutSine",
    "EaseInOutCubic", "EaseInOutQuint", "EaseInOutCirc",  "EaseInOutBack",  "EaseInOutQuad",   "EaseInOutQuart",
    "EaseInOutExpo",  "EaseInOutElastic", "EaseInOutBounce"};

// Four parabolas of equal steepness, each reaching 1 where it meets the next. For t = 0.5 the
// second piece applies: u is about -0.04545, so the result is 0.015625 + 0.75 = 0.765625. At t = 1
// the last piece gives 0.015625 + 0.984375 = 1.
static float Bounce(float t)
{
    if (t < kBounceEdge1)
        return kBounceFactor * t * t;
    if (t < kBounceEdge2)
    {
        float const u = t - kBounceCentre2;
        return kBounceFactor * u * u + kBounceLift2;
    }
    if (static_cast<double>(t) < kBounceEdge3)
    {
        float const u = t - kBounceCentre3;
        return kBounceFactor * u * u + kBounceLift3;
    }
    float const u = t - kBounceCentre4;
    return kBounceFactor * u * u + kBounceLift4;
}

float LerpFunctionLinear(float t)
{
    return t;
}

float LerpFunctionSin(float t)
{
    // The offset of 1.5 starts the sine at its lowest point: t = 0 gives 0, t = 0.5 gives 0.5 and
    // t = 1 gives 1.
    return (std::sin((t + 1.5f) * kPi) + 1.0f) * 0.5f;
}

float LerpFunctionSCurve(float t)
{
    // A logistic curve, which only approaches its limits: t = 0 gives about 0.0025 and t = 1 about
    // 0.9975.
    return 1.0f / (std::pow(kE, 6.0f * (1.0f - 2.0f * t)) + 1.0f);
}

float LerpFunctionSnap(float)
{
    // A factor of 0 keeps a blend on its from-value for the whole interval; the change comes when
    // the next keyframe takes over.
    return 0.0f;
}

// Each sampled curve builds its table on first use; function-local statics are created once even
// when several threads ask at the same time.
float LerpFunctionEaseOutEaseIn(float t)
{
    static UILerp::LerpFunctionEaseOutEaseIn const s_curve;
    return s_curve.Lerp(t);
}

float LerpFunctionEaseOutHardIn(float t)
{
    static UILerp::LerpFunctionEaseOutHardIn const s_curve;
    return s_curve.Lerp(t);
}

float LerpFunctionEaseOutLinearIn(float t)
{
    static UILerp::LerpFunctionEaseOutLinearIn const s_curve;
    return s_curve.Lerp(t);
}

float LerpFunctionHardOutEaseIn(float t)
{
    static UILerp::LerpFunctionHardOutEaseIn const s_curve;
    return s_curve.Lerp(t);
}

float LerpFunctionLienarOutEaseIn(float t)
{
    static UILerp::LerpFunctionLinearOutEaseIn const s_curve;
    return s_curve.Lerp(t);
}

float LerpFunctionEaseInSine(float t)
{
    return 1.0f - std::cos(t * kHalfPi);
}

float LerpFunctionEaseInCubic(float t)
{
    return t * t * t;
}

float LerpFunctionEaseInQuint(float t)
{
    return t * t * t * t * t;
}

float LerpFunctionEaseInCirc(float t)
{
    // Needs t within -1 to 1, as anything beyond makes the root's argument negative and the result
    // NaN. For t = 0.6 it is 1 - 0.8 = 0.2.
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}

float LerpFunctionEaseInBack(float t)
{
    // Negative until t passes about 0.63, so a blend first moves away from its target; t = 0.5
    // gives about -0.088.
    return t * t * (kBackOvershootPlusOne * t - kBackOvershoot);
}

float LerpFunctionEaseInQuad(float t)
{
    return t * t;
}

float LerpFunctionEaseInQuart(float t)
{
    return t * t * t * t;
}

float LerpFunctionEaseInExpo(float t)
{
    // The power never reaches 0: without this test t = 0 would give 2^-10, about 0.001.
    if (t == 0.0f)
        return 0.0f;
    return static_cast<float>(std::pow(2.0, static_cast<double>(10.0f * (t - 1.0f))));
}

float LerpFunctionEaseInElastic(float t)
{
    // The formula alone would give about -0.0005 here. Between the ends it swings to both sides of
    // 0, for example to about -0.354 at t = 0.85.
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    float const u = t - 1.0f;
    return std::pow(2.0f, 10.0f * u) * std::sin((u - kElasticPhase) * -kTwoPi / kElasticPeriod);
}

float LerpFunctionEaseInBounce(float t)
{
    // Bounce rotated by half a turn about (0.5, 0.5), so the small bounces come first: t = 0.5
    // gives 1 - 0.765625 = 0.234375.
    return 1.0f - Bounce(1.0f - t);
}

float LerpFunctionEaseOutSine(float t)
{
    return std::sin(t * kHalfPi);
}

float LerpFunctionEaseOutCubic(float t)
{
    // Shifting t to run from -1 to 0 plays the ease-in power backwards: t = 0.5 gives -0.125 + 1 =
    // 0.875.
    float const u = t - 1.0f;
    return u * u * u + 1.0f;
}

float LerpFunctionEaseOutQuint(float t)
{
    float const u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float LerpFunctionEaseOutCirc(float t)
{
    float const u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}

float LerpFunctionEaseOutBack(float t)
{
    float const u = t - 1.0f;
    return u * u * (kBackOvershootPlusOne * u + kBackOvershoot) + 1.0f;
}

float LerpFunctionEaseOutQuad(float t)
{
    return -(t - 2.0f) * t;
}

float LerpFunctionEaseOutQuart(float t)
{
    float const u = t - 1.0f;
    // An even power loses the sign of u, so the term is negated, unlike in the cubic and quintic
    // curves.
    return -(u * u * u * u - 1.0f);
}

float LerpFunctionEaseOutExpo(float t)
{
    if (t == 1.0f)
        return 1.0f;
    return static_cast<float>(1.0 - std::pow(2.0, static_cast<double>(-10.0f * t)));
}

float LerpFunctionEaseOutElastic(float t)
{
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    float const wave = std::sin((t - kElasticPhase) * kTwoPi / kElasticPeriod);
    return static_cast<float>(std::pow(2.0, static_cast<double>(-10.0f * t)) * wave + 1.0);
}

float LerpFunctionEaseOutBounce(float t)
{
    return Bounce(t);
}

float LerpFunctionEaseInOutSine(float t)
{
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float LerpFunctionEaseInOutCubic(float t)
{
    // Doubling t gives each half its own run of length 1: first the ease-in at half height, then
    // the ease-out at half height, lifted by 0.5. For t = 0.25 the result is 0.0625, for t = 0.75
    // it is 0.9375.
    float const x = 2.0f * t;
    if (x < 1.0f)
        return 0.5f * x * x * x;
    float const u = x - 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

float LerpFunctionEaseInOutQuint(float t)
{
    float const x = 2.0f * t;
    if (x < 1.0f)
        return 0.5f * x * x * x * x * x;
    float const u = x - 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}

float LerpFunctionEaseInOutCirc(float t)
{
    float const x = 2.0f * t;
    if (x < 1.0f)
        return -0.5f * (std::sqrt(1.0f - x * x) - 1.0f);
    float const u = x - 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}

float LerpFunctionEaseInOutBack(float t)
{
    float const x = 2.0f * t;
    if (x < 1.0f)
        return 0.5f * x * x * (kInOutBackOvershootPlusOne * x - kInOutBackOvershoot);
    float const u = x - 2.0f;
    return 0.5f * (u * u * (kInOutBackOvershootPlusOne * u + kInOutBackOvershoot) + 2.0f);
}

float LerpFunctionEaseInOutQuad(float t)
{
    float const x = 2.0f * t;
    if (x < 1.0f)
        return 0.5f * x * x;
    return -0.5f * ((x - 1.0f) * (x - 3.0f) - 1.0f);
}

float LerpFunctionEaseInOutQuart(float t)
{
    float const x = 2.0f * t;
    if (x < 1.0f)
        return 0.5f * x * x * x * x;
    float const u = x - 2.0f;
    return -0.5f * (u * u * u * u - 2.0f);
}

float LerpFunctionEaseInOutExpo(float t)
{
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    float const x = 2.0f * t;
    if (x < 1.0f)
        return static_cast<float>(0.5 * std::pow(2.0, static_cast<double>(10.0f * (x - 1.0f))));
    return static_cast<float>(0.5 * (2.0 - std::pow(2.0, static_cast<double>(-10.0f * (x - 1.0f)))));
}

float LerpFunctionEaseInOutElastic(float t)
{
    if (t == 0.0f)
        return 0.0f;
    float const x = 2.0f * t;
    // Doubling a float is exact, so this matches t = 1 and nothing else.
    if (x == 2.0f)
        return 1.0f;
    float const v = x - 1.0f;
    float const shift = kInOutElasticPeriod * 0.25f;
    float const wave = std::sin((v - shift) * kTwoPi / kInOutElasticPeriod);
    // The shift makes the wave -1 at v = 0, so both branches give 0.5 there and the halves join.
    if (x < 1.0f)
        return static_cast<float>(-0.5 * std::pow(2.0, static_cast<double>(10.0f * v)) * wave);
    return static_cast<float>(0.5 * std::pow(2.0, static_cast<double>(-10.0f * v)) * wave + 1.0);
}

float LerpFunctionEaseInOutBounce(float t)
{
    // Each half plays a bounce at half height: t = 0.25 gives 0.5 x (1 - 0.765625) = 0.1171875.
    if (t < 0.5f)
        return 0.5f * (1.0f - Bounce(1.0f - 2.0f * t));
    return 0.5f * Bounce(2.0f * t - 1.0f) + 0.5f;
}

typedef float (*CurveFunction)(float);

// Must match kCurveNames entry for entry, or a kind loaded by name would run another curve.
static CurveFunction const kCurveFunctions[kCurveCount] = {
    LerpFunctionLinear,         LerpFunctionSin,           LerpFunctionSCurve,
    LerpFunctionSnap,           LerpFunctionEaseOutEaseIn, LerpFunctionEaseOutHardIn,
    LerpFunctionEaseOutLinearIn, LerpFunctionHardOutEaseIn, LerpFunctionLienarOutEaseIn,
    LerpFunctionEaseInSine,     LerpFunctionEaseInCubic,   LerpFunctionEaseInQuint,
    LerpFunctionEaseInCirc,     LerpFunctionEaseInBack,    LerpFunctionEaseInQuad,
    LerpFunctionEaseInQuart,    LerpFunctionEaseInExpo,    LerpFunctionEaseInElastic,
    LerpFunctionEaseInBounce,   LerpFunctionEaseOutSine,   LerpFunctionEaseOutCubic,
    LerpFunctionEaseOutQuint,   LerpFunctionEaseOutCirc,   LerpFunctionEaseOutBack,
    LerpFunctionEaseOutQuad,    LerpFunctionEaseOutQuart,  LerpFunctionEaseOutExpo,
    LerpFunctionEaseOutElastic, LerpFunctionEaseOutBounce, LerpFunctionEaseInOutSine,
    LerpFunctionEaseInOutCubic, LerpFunctionEaseInOutQuint, LerpFunctionEaseInOutCirc,
    LerpFunctionEaseInOutBack,  LerpFunctionEaseInOutQuad, LerpFunctionEaseInOutQuart,
    LerpFunctionEaseInOutExpo,  LerpFunctionEaseInOutElastic, LerpFunctionEaseInOutBounce};

float LerpFactor(i32 kind, float t)
{
    // Read as unsigned, Invalid and every other negative kind lie beyond the table too.
    if (static_cast<u32>(kind) >= static_cast<u32>(kCurveCount))
        return t;
    CurveFunction const curve = kCurveFunctions[kind];
    // An entry left out at the end of the table would be null; such a kind falls back to linear.
    return curve != nullptr ? curve(t) : t;
}

AsciiString Serialize(i32 kind)
{
    if (static_cast<u32>(kind) >= static_cast<u32>(kCurveCount))
        return AsciiString(kInvalidName);
    return AsciiString(kCurveNames[kind]);
}

UIAnimationLerp Deserialize(AsciiString const& name)
{
    if (name.Equals(AsciiString(kInvalidName)))
        return Invalid;
    for (i32 kind = 0; kind < kCurveCount; ++kind)
    {
        if (name.Equals(AsciiString(kCurveNames[kind])))
            return static_cast<UIAnimationLerp>(kind);
    }
    return Invalid;
}

std::vector<AsciiString> GetSerializedLerpFunctions()
{
    std::vector<AsciiString> names;
    names.reserve(kCurveCount);
    for (char const* name : kCurveNames)
        names.push_back(AsciiString(name));
    return names;
}

} // namespace UIAnimationLerp
} // namespace Vantle
