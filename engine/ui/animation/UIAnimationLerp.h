#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{
namespace UIAnimationLerp
{

/// The easing curves every timed UI change shares; data names them by their serialised names.
enum UIAnimationLerp : i32
{
    Invalid = -1,
    Linear = 0,
    Sin,
    SCurve,
    Snap,
    EaseOutEaseIn,
    EaseOutHardIn,
    EaseOutLinearIn,
    HardOutEaseIn,
    LinearOutEaseIn,
    EaseInSine,
    EaseInCubic,
    EaseInQuint,
    EaseInCirc,
    EaseInBack,
    EaseInQuad,
    EaseInQuart,
    EaseInExpo,
    EaseInElastic,
    EaseInBounce,
    EaseOutSine,
    EaseOutCubic,
    EaseOutQuint,
    EaseOutCirc,
    EaseOutBack,
    EaseOutQuad,
    EaseOutQuart,
    EaseOutExpo,
    EaseOutElastic,
    EaseOutBounce,
    EaseInOutSine,
    EaseInOutCubic,
    EaseInOutQuint,
    EaseInOutCirc,
    EaseInOutBack,
    EaseInOutQuad,
    EaseInOutQuart,
    EaseInOutExpo,
    EaseInOutElastic,
    EaseInOutBounce,
};

/// The number of curves, Linear to EaseInOutBounce.
constexpr i32 kCurveCount = 39;

/// The eased progress of t; a kind outside Linear..EaseInOutBounce returns t. t is not clamped.
float LerpFactor(i32 kind, float t);

/// The curve functions, callable directly.
float LerpFunctionLinear(float t);
float LerpFunctionSin(float t);
float LerpFunctionSCurve(float t);
float LerpFunctionSnap(float t);
float LerpFunctionEaseOutEaseIn(float t);
float LerpFunctionEaseOutHardIn(float t);
float LerpFunctionEaseOutLinearIn(float t);
float LerpFunctionHardOutEaseIn(float t);
float LerpFunctionLienarOutEaseIn(float t);
float LerpFunctionEaseInSine(float t);
float LerpFunctionEaseInCubic(float t);
float LerpFunctionEaseInQuint(float t);
float LerpFunctionEaseInCirc(float t);
float LerpFunctionEaseInBack(float t);
float LerpFunctionEaseInQuad(float t);
float LerpFunctionEaseInQuart(float t);
float LerpFunctionEaseInExpo(float t);
float LerpFunctionEaseInElastic(float t);
float LerpFunctionEaseInBounce(float t);
float LerpFunctionEaseOutSine(float t);
float LerpFunctionEaseOutCubic(float t);
float LerpFunctionEaseOutQuint(float t);
float LerpFunctionEaseOutCirc(float t);
float LerpFunctionEaseOutBack(float t);
float LerpFunctionEaseOutQuad(float t);
float LerpFunctionEaseOutQuart(float t);
float LerpFunctionEaseOutExpo(float t);
float LerpFunctionEaseOutElastic(float t);
float LerpFunctionEaseOutBounce(float t);
float LerpFunctionEaseInOutSine(float t);
float LerpFunctionEaseInOutCubic(float t);
float LerpFunctionEaseInOutQuint(float t);
float LerpFunctionEaseInOutCirc(float t);
float LerpFunctionEaseInOutBack(float t);
float LerpFunctionEaseInOutQuad(float t);
float LerpFunctionEaseInOutQuart(float t);
float LerpFunctionEaseInOutExpo(float t);
float LerpFunctionEaseInOutElastic(float t);
float LerpFunctionEaseInOutBounce(float t);

/// The curve's name; "Invalid" for a kind without one.
AsciiString Serialize(i32 kind);
/// The curve of that exact name (case matters); Invalid for any other text.
UIAnimationLerp Deserialize(AsciiString const& name);
/// The 39 curve names in kind order, without "Invalid".
std::vector<AsciiString> GetSerializedLerpFunctions();

} // namespace UIAnimationLerp
} // namespace Vantle
