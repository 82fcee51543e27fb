/*
 * Eases a target's property from its old value to a new one after the property has been changed.
 * Update advances the glide clock and calls the base, which leads to Apply; Apply looks up the
 * watched entry and picks the ApplyTyped instance for its type. ApplyTyped compares the property's
 * own value with the last settled one, starts a glide when they differ, and writes the blended
 * value as the animated value. A ValuePair of the property's type holds both ends of the glide
 * between frames, and Forget drops it together with the cached lookups.
 */
#include "ui/modifiers/UIModifierInterpolator.h"

#include "gamecore/EntityRegistry.h"
#include "ui/animation/UIAnimationLerp.h"
#include "uimath/QuoinUIUtil.h"

#include <cmath>

namespace Vantle
{
namespace QuoinUI
{

static const u32 kInterpolatorCategoryBits = 1;
static float const kMinimumLerpTime = 0.01f;
/// How fast the end of a glide chases a value that changes again during it, per 1/60 s.
static float const kChaseRate = 0.8f;
/// A value without in-between steps switches only in a frame long enough to nearly finish a chase.
static float const kSwitchThreshold = 0.99f;
static char const* const kLerpModeProperty = "lerpMode";
static char const* const kLerpTimeProperty = "lerpTime";
static char const* const kDisableInputProperty = "disableInputWhileActive";
static char const* const kLerpPropertyProperty = "lerpProperty";
static char const* const kInterpolatorInputEnabled = "inputEnabled";

namespace InterpolatorLocal
{

template <typename T>
class ValuePair : public UIModifierInterpolator::ValuePairBase
{
public:
    // Both ends start equal, so a new pair is at rest.
    explicit ValuePair(T const& value) : m_start(value), m_end(value) {}
    T m_start;
    T m_end;
};

bool SwitchesNow(float step)
{
    // Runs one chase step from 0 to 1 and asks whether it got at least 0.99 of the way, so short
    // frames leave the old value in place.
    return QuoinUIUtil::TweenWithDT(0.0f, 1.0f, kChaseRate, step) >= kSwitchThreshold;
}

// The end value chasing the property's value, by type.
bool Chase(bool end, bool target, float step) { return SwitchesNow(step) ? target : end; }
// For bool and AsciiString these plain overloads win over the template below, which would try to
// tween them.
AsciiString Chase(AsciiString const& end, AsciiString const& target, float step) { return SwitchesNow(step) ? target : end; }
template <typename T>
T Chase(T const& end, T const& target, float step)
{
    return QuoinUIUtil::TweenWithDT(end, target, kChaseRate, step);
}

float Mix(float start, float end, float k)
{
    // k of 0 gives start and 1 gives end: from 10 to 20, 0.25 gives 12.5.
    return start + k * (end - start);
}

// The value shown k of the way through a glide, by type; values without steps show the start.
bool Blend(bool start, bool, float) { return start; }
AsciiString Blend(AsciiString const& start, AsciiString const&, float) { return start; }
// Unsigned values are held at the start for the whole glide, as bools and strings are, although
// their end is chased by tweening.
unsigned int Blend(unsigned int start, unsigned int, float) { return start; }
float Blend(float start, float end, float k) { return Mix(start, end, k); }
int Blend(int start, int end, float k)
{
    // Rounded toward the start, so that a glide never overshoots a whole step.
    float const exact = Mix(static_cast<float>(start), static_cast<float>(end), k);
    // From 0 to 10 at 0.37, 3.7 becomes 3; from 10 to 0 at the same point, 6.3 becomes 7.
    return static_cast<int>(end < start ? std::ceil(exact) : std::floor(exact));
}
_Vector2<float> Blend(_Vector2<float> const& start, _Vector2<float> const& end, float k)
{
    return _Vector2<float>(Mix(start.x, end.x, k), Mix(start.y, end.y, k));
}
_Vector3<float> Blend(_Vector3<float> const& start, _Vector3<float> const& end, float k)
{
    return _Vector3<float>(Mix(start.x, end.x, k), Mix(start.y, end.y, k), Mix(start.z, end.z, k));
}
_Vector4<float> Blend(_Vector4<float> const& start, _Vector4<float> const& end, float k)
{
    return _Vector4<float>(Mix(start.x, end.x, k), Mix(start.y, end.y, k), Mix(start.z, end.z, k), Mix(start.w, end.w, k));
}
ComponentRotation Blend(ComponentRotation const& start, ComponentRotation const& end, float k)
{
    return ComponentRotation(Mix(start.x, end.x, k), Mix(start.y, end.y, k), Mix(start.z, end.z, k));
}
u32 BlendChannel(u32 start, u32 end, float k)
{
    // Measured back from the end, so k of 1 gives exactly the end value. From 0 to 255 at 0.5 this
    // is 127.5, cut to 127.
    float const value = static_cast<float>(end) - (static_cast<float>(end) - static_cast<float>(start)) * (1.0f - k);
    // A negative float has no defined conversion to an unsigned type, so it is caught first.
    return value > 0.0f ? static_cast<u32>(value) : 0u;
}
Colour Blend(Colour const& start, Colour const& end, float k)
{
    u32 argb = 0;
    // Channels are blended one by one so that none carries into its neighbour: 0xFF000000 to
    // 0xFFFFFFFF at 0.5 gives 0xFF7F7F7F.
    for (u32 shift = 0; shift < 32; shift += 8)
        argb |= (BlendChannel((start.GetARGB() >> shift) & 0xFFu, (end.GetARGB() >> shift) & 0xFFu, k) & 0xFFu) << shift;
    return Colour(argb);
}

} // namespace InterpolatorLocal

UIComponentTypeInfo& UIModifierInterpolator::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("UIModifierInterpolator"), GenerateCustomTypeId(), kInterpolatorCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &UIModifier::GetContracts, &UIModifier::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

static UIComponentTypeInfo& s_interpolatorTypeRegistration = UIModifierInterpolator::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierInterpolator::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierInterpolator>(UIModifierInterpolator::GetTypeInfoStatic());
}

// The initial curve matches the "Linear" default of lerpMode, so the two agree before anything is
// loaded.
UIModifierInterpolator::UIModifierInterpolator()
    : m_curve(UIAnimationLerp::Linear), m_cachedTarget(nullptr), m_watched(nullptr), m_inputEnabled(nullptr), m_elapsed(0.0f),
      m_lastStep(0.0f), m_gliding(false), m_pending(false), m_onStarted(this, AsciiString("OnInterpolationStarted")),
      m_onFinished(this, AsciiString("OnInterpolationFinished"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_lerpMode, kLerpModeProperty, AsciiString("Linear"));
    RegisterProperty(m_lerpTime, kLerpTimeProperty, 1.0f);
    RegisterProperty(m_disableInputWhileActive, kDisableInputProperty, true);
    RegisterProperty(m_lerpProperty, kLerpPropertyProperty, AsciiString("position"));
    RegisterDerivedEvent(m_onStarted);
    RegisterDerivedEvent(m_onFinished);
}

UIModifierInterpolator::~UIModifierInterpolator() {}

// Clearing the cached target makes the next Apply repeat its lookups. The pair goes too, since a
// different property may have a different type; ApplyTyped then builds a new one and resets the
// glide state.
void UIModifierInterpolator::Forget()
{
    m_cachedTarget = nullptr;
    m_watched = nullptr;
    m_inputEnabled = nullptr;
    m_values.reset();
}

void UIModifierInterpolator::Update(float dt)
{
    // The step is settled before the base call because that call runs Apply, which needs both the
    // clock and m_lastStep. The clock moves only during a glide, so a glide's first frame is at 0
    // and shows the old value.
    float const step = GetTimeDeltaOverride(dt);
    m_lastStep = step;
    if (m_gliding)
        m_elapsed += step;
    UIModifier::Update(dt);
}

void UIModifierInterpolator::Apply(Component* target)
{
    // Lookups by name are done once per target and again after Forget, not every frame.
    if (target != m_cachedTarget)
    {
        m_cachedTarget = target;
        m_watched = target->GetPropertyPtr(m_lerpProperty.first->GetValue());
        UIPropertyMapEntryGeneric* input = target->GetPropertyPtr(AsciiString(kInterpolatorInputEnabled));
        m_inputEnabled = input != nullptr && input->GetType() == UIPropertyType::UIPT_bool ? static_cast<UIPropertyMapEntry<bool>*>(input)
                                                                                          : nullptr;
    }
    // The target has no property of that name, so there is nothing to smooth.
    if (m_watched == nullptr)
        return;
    // The type tag makes each cast valid, and the type it selects also picks the Chase and Blend
    // overloads. Properties of other types are left alone.
    switch (m_watched->GetType())
    {
    case UIPropertyType::UIPT_bool: ApplyTyped(*static_cast<UIPropertyMapEntry<bool>*>(m_watched)); break;
    case UIPropertyType::UIPT_string: ApplyTyped(*static_cast<UIPropertyMapEntry<AsciiString>*>(m_watched)); break;
    case UIPropertyType::UIPT_vector3: ApplyTyped(*static_cast<UIPropertyMapEntry<_Vector3<float>>*>(m_watched)); break;
    case UIPropertyType::UIPT_vector2: ApplyTyped(*static_cast<UIPropertyMapEntry<_Vector2<float>>*>(m_watched)); break;
    case UIPropertyType::UIPT_float: ApplyTyped(*static_cast<UIPropertyMapEntry<float>*>(m_watched)); break;
    case UIPropertyType::UIPT_rotation: ApplyTyped(*static_cast<UIPropertyMapEntry<ComponentRotation>*>(m_watched)); break;
    case UIPropertyType::UIPT_int: ApplyTyped(*static_cast<UIPropertyMapEntry<int>*>(m_watched)); break;
    case UIPropertyType::UIPT_colour: ApplyTyped(*static_cast<UIPropertyMapEntry<Colour>*>(m_watched)); break;
    case UIPropertyType::UIPT_Vector4: ApplyTyped(*static_cast<UIPropertyMapEntry<_Vector4<float>>*>(m_watched)); break;
    case UIPropertyType::UIPT_uint: ApplyTyped(*static_cast<UIPropertyMapEntry<unsigned int>*>(m_watched)); break;
    default: break;
    }
}

template <typename T>
void UIModifierInterpolator::ApplyTyped(UIPropertyMapEntry<T>& entry)
{
    typedef InterpolatorLocal::ValuePair<T> Pair;
    // The own value, never the animated one: a fresh modifier never glides towards what it finds.
    T const current = entry.GetValue();
    // The first frame after a start or a Forget takes the current value as settled, so no glide
    // begins until the property changes.
    if (m_values == nullptr)
    {
        m_values.reset(new Pair(current));
        m_elapsed = 0.0f;
        m_gliding = false;
        m_pending = false;
    }
    Pair& values = static_cast<Pair&>(*m_values);
    float const duration = m_lerpTime.first->GetValue();
    if (!m_gliding)
    {
        // At rest, m_start holds the settled value. While the property still equals it, no
        // animated value is written.
        if (current == values.m_start)
        {
            m_pending = false;
            return;
        }
        // Set here only when a glide ended while its end still trailed the property. The current
        // value is then taken as settled without a new glide, and the next frame clears the flag
        // if the property has stayed put.
        if (m_pending)
        {
            // The chase did not catch up before the last glide ended: jump.
            values.m_start = current;
            return;
        }
        // m_start still holds the old value while the property already holds the new one. If it
        // went from 0 to 10, the glide runs from 0 to 10.
        m_elapsed = 0.0f;
        m_gliding = true;
        values.m_end = current;
        m_pending = false;
        // Raised after the glide state is set, so IsGliding() is already true for listeners.
        m_onStarted.Invoke(this);
    }
    // The property may change again during a glide. The end then moves towards it step by step
    // instead of jumping, and the flag is worked out anew each frame.
    m_pending = !(values.m_end == current);
    if (m_pending)
        values.m_end = InterpolatorLocal::Chase(values.m_end, current, m_lastStep);
    // With a duration of 2 and 0.5 elapsed, the curve gets 0.25. The clamp keeps a last frame that
    // runs past the duration at 1.
    float const k = UIAnimationLerp::LerpFactor(m_curve, QuoinUIUtil::Clamp(m_elapsed, 0.0f, duration) / duration);
    // Only the animated value is written. The own value read at the top stays untouched, so the
    // glide never takes its own output for a new change.
    entry.EnableAnimatedValue();
    entry.SetAnimatedValue(InterpolatorLocal::Blend(values.m_start, values.m_end, k));
    // Input is blocked through the animated value as well, leaving the target's own setting as it
    // was. This is repeated each frame of the glide.
    if (m_disableInputWhileActive.first->GetValue() && m_inputEnabled != nullptr)
    {
        m_inputEnabled->EnableAnimatedValue();
        m_inputEnabled->SetAnimatedValue(false);
    }
    // The end has just been shown, so it becomes the settled value that later changes are measured
    // against.
    if (m_gliding && m_elapsed >= duration)
    {
        m_elapsed = 0.0f;
        values.m_start = values.m_end;
        m_gliding = false;
        m_onFinished.Invoke(this);
    }
}

void UIModifierInterpolator::OnTriggered()
{
    UIModifier::OnTriggered();
    // Each start forgets the old pair, so a restart during a glide drops it and settles on the
    // current value.
    Forget();
}

void UIModifierInterpolator::OnFinishedLoading()
{
    UIModifier::OnFinishedLoading();
    // OnPropertyChanged skips lerpMode while loading, so the loaded name is turned into a curve
    // here.
    m_curve = UIAnimationLerp::Deserialize(m_lerpMode.first->GetValue());
}

void UIModifierInterpolator::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    UIModifier::OnPropertyChanged(entry);
    // Handled before the loading test, so loaded times are limited too: 0 becomes 0.01. The
    // negated comparison also catches NaN, and the corrected value passes when the change is
    // reported again.
    if (entry == m_lerpTime.first)
    {
        // Also keeps the glide's division by its duration away from zero.
        if (!(m_lerpTime.first->GetValue() >= kMinimumLerpTime))
            m_lerpTime.first->SetValue(kMinimumLerpTime);
        return;
    }
    if (!GetFinishedLoading())
        return;
    if (entry == m_lerpMode.first)
        m_curve = UIAnimationLerp::Deserialize(m_lerpMode.first->GetValue());
    else if (entry == m_lerpProperty.first)
        Forget();
}

} // namespace QuoinUI
} // namespace Vantle
