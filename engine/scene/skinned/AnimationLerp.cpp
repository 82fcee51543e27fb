/*
 * Maps a blend-in kind to a UI easing curve and evaluates that curve at t.
 */
#include "scene/skinned/AnimationLerp.h"

#include "ui/animation/UIAnimationLerp.h"

namespace
{
namespace AnimationLerpLocal
{
namespace Curve = Vantle::UIAnimationLerp;

// The UI curve of each blend-in kind, in kind order.
const Curve::UIAnimationLerp kCurves[] = {
    Curve::Linear,         Curve::Sin,           Curve::SCurve,         Curve::Snap,
    Curve::EaseInSine,     Curve::EaseInCubic,   Curve::EaseInQuint,    Curve::EaseInCirc,
    Curve::EaseInQuad,     Curve::EaseInQuart,   Curve::EaseInExpo,     Curve::EaseOutSine,
    Curve::EaseOutCubic,   Curve::EaseOutQuint,  Curve::EaseOutCirc,    Curve::EaseOutQuad,
    Curve::EaseOutQuart,   Curve::EaseOutExpo,   Curve::EaseInOutSine,  Curve::EaseInOutCubic,
    Curve::EaseInOutQuint, Curve::EaseInOutCirc, Curve::EaseInOutQuad,  Curve::EaseInOutQuart,
    Curve::EaseInOutExpo,
};
// Taken from the table, so the range check follows when a curve is added. The order of the entries
// matters, because a layer's stored kind is the index.
const int kKindCount = int(sizeof(kCurves) / sizeof(kCurves[0]));
} // namespace AnimationLerpLocal
} // namespace

namespace Vantle
{
namespace AnimationLerp
{

float LerpFactor(int kind, float t)
{
    using namespace AnimationLerpLocal;
    // Negative kinds and those past the table fall back to linear. With 25 entries, kind 24 is the
    // last one looked up and 25 is already linear.
    Curve::UIAnimationLerp const curve = kind > 0 && kind < kKindCount ? kCurves[kind] : Curve::Linear;
    return Curve::LerpFactor(curve, t);
}

} // namespace AnimationLerp
} // namespace Vantle
