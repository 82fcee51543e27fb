/*
 * Drives three modifiers whose effect follows a running clock: a sine wave on a chosen property
 * and axis, a shake of the x position that can die away, and a steady turn about z. Each Update
 * takes its step from GetTimeDeltaOverride, computes a displacement or angle, and then calls the
 * base Update, which leads to Apply. Apply caches the target's property entry and passes the value
 * to UpdatePropertyHelper. The value therefore has to be ready before the base call.
 * OnPropertyChanged keeps the settings within the ranges this arithmetic needs.
 */
#include "ui/modifiers/UIModifierPeriodic.h"

#include "gamecore/EntityRegistry.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/modifiers/UpdatePropertyHelper.h"
#include "uimath/QuoinUIUtil.h"

#include <cmath>

namespace Vantle
{
namespace QuoinUI
{

static const u32 kPeriodicCategoryBits = 1;
static float const kTwoPi = 6.28318530717958647692f;
static float const kPi = 3.14159265358979323846f;
static float const kDegreesPerTurn = 360.0f;
/// The shake fades out linearly over its last this many seconds.
static float const kShakeFadeSeconds = 0.15f;
/// Smaller turn times are raised to this, keeping their sign.
static float const kMinimumTurnSeconds = 0.01f;
static char const* const kAxisProperty = "axis";
static char const* const kPropertyProperty = "property";
static char const* const kMaxAmplitudeProperty = "maxAmplitude";
static char const* const kMinAmplitudeProperty = "minAmplitude";
static char const* const kFrequencyProperty = "frequency";
static char const* const kFalloffAmplitudeProperty = "falloffAmplitude";
static char const* const kAnimationTimeProperty = "animationTime";
static char const* const kFalloffFrequencyProperty = "falloffFrequency";
static char const* const kMaxFrequencyProperty = "maxFrequency";
static char const* const kPositionProperty = "position";
static char const* const kRotationProperty = "rotation";
static char const* const kDefaultAxis = "x";
// The curve name that turns falloff off: Update compares the curve with Snap and then leaves the
// factor alone.
static char const* const kNoFalloff = "Snap";

namespace PeriodicLocal
{

UIComponentTypeInfo* MakeTypeInfo(char const* name, GameCore::Entities::IEntityBuilder* builder)
{
    // Allocated once for each type, through a static pointer in its GetTypeInfoStatic, and kept
    // for the life of the program. UIModifier as the base type is what makes IsModifier accept
    // these types.
    return new UIComponentTypeInfo(AsciiString(name), GenerateCustomTypeId(), kPeriodicCategoryBits,
                                   UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                         UIComponentTypeInfo::kCapabilityYes},
                                   &UIModifier::GetContracts, &UIModifier::GetTypeInfoStatic(), builder);
}

/// The axis a name selects (case ignored); -1 for any other text.
i32 ParseAxis(AsciiString const& text)
{
    // The row index is the axis, with the coordinate and the colour channel letter side by side:
    // "G" gives 1, just as "y" does.
    static char const* const kNames[][2] = {{"x", "r"}, {"y", "g"}, {"z", "b"}, {"w", "a"}};
    for (i32 axis = 0; axis < 4; ++axis)
    {
        if (text.EqualsI(AsciiString(kNames[axis][0])) || text.EqualsI(AsciiString(kNames[axis][1])))
            return axis;
    }
    return -1;
}

bool Is(UIPropertyMapEntryGeneric const* entry, UIPropertyMapEntryGeneric const* member)
{
    // Compares addresses, so a change is matched to the member's own map entry and not to its
    // name.
    return entry == member;
}

template <typename T>
UIPropertyMapEntry<T>* TypedEntry(Component* target, char const* name)
{
    UIPropertyMapEntryGeneric* entry = target->GetPropertyPtr(AsciiString(name));
    // A property of the right name but another type counts as missing. This keeps the cast valid
    // and leaves callers one null test.
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

} // namespace PeriodicLocal

// Sine wave.

UIComponentTypeInfo& UIModifierSineWave::GetTypeInfoStatic()
{
    static UIComponentTypeInfo* s_typeInfo = PeriodicLocal::MakeTypeInfo("UIModifierSineWave", new Builder());
    return *s_typeInfo;
}

static UIComponentTypeInfo& s_sineWaveTypeRegistration = UIModifierSineWave::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierSineWave::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierSineWave>(UIModifierSineWave::GetTypeInfoStatic());
}

// The initial axis agrees with the "x" default of the axis property.
UIModifierSineWave::UIModifierSineWave()
    : m_axis(UIModifierAxis::AXIS_X), m_displacement(0.0f), m_elapsed(0.0f), m_cachedTarget(nullptr), m_cachedEntry(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_axisName, kAxisProperty, AsciiString(kDefaultAxis));
    RegisterProperty(m_property, kPropertyProperty, AsciiString(kPositionProperty));
    RegisterProperty(m_maxAmplitude, kMaxAmplitudeProperty, 10.0f);
    RegisterProperty(m_minAmplitude, kMinAmplitudeProperty, -10.0f);
    RegisterProperty(m_frequency, kFrequencyProperty, 10.0f);
}

void UIModifierSineWave::Update(float dt)
{
    float const step = GetTimeDeltaOverride(dt);
    m_elapsed += step;
    float const minimum = m_minAmplitude.first->GetValue();
    float const maximum = m_maxAmplitude.first->GetValue();
    // The frequency counts radians per second here: 10 at 0.1 seconds gives an angle of 1.
    // Wrapping by a full turn leaves the sine unchanged and keeps its argument small.
    m_displacement = minimum + (maximum - minimum) * std::sin(QuoinUIUtil::Wrap(m_frequency.first->GetValue() * m_elapsed, kTwoPi));
    UIModifier::Update(dt);
}

void UIModifierSineWave::Apply(Component* target)
{
    // Looked up by name only for a new target, or after a change of the property name has cleared
    // the cached one.
    if (target != m_cachedTarget)
    {
        m_cachedTarget = target;
        m_cachedEntry = target->GetPropertyPtr(m_property.first->GetValue());
    }
    // The target has no such property, so the wave has nothing to move.
    if (m_cachedEntry == nullptr)
        return;
    // The type tag decides the cast. Types without a case, such as int or bool, are left
    // untouched.
    switch (m_cachedEntry->GetType())
    {
    case UIPropertyType::UIPT_vector3:
        UpdatePropertyHelper::UpdateProperty(*static_cast<UIPropertyMapEntry<_Vector3<float>>*>(m_cachedEntry), m_displacement, m_axis);
        break;
    case UIPropertyType::UIPT_vector2:
        UpdatePropertyHelper::UpdateProperty(*static_cast<UIPropertyMapEntry<_Vector2<float>>*>(m_cachedEntry), m_displacement, m_axis);
        break;
    case UIPropertyType::UIPT_float:
        UpdatePropertyHelper::UpdateProperty(*static_cast<UIPropertyMapEntry<float>*>(m_cachedEntry), m_displacement, m_axis);
        break;
    case UIPropertyType::UIPT_rotation:
        UpdatePropertyHelper::UpdateProperty(*static_cast<UIPropertyMapEntry<ComponentRotation>*>(m_cachedEntry), m_displacement, m_axis);
        break;
    case UIPropertyType::UIPT_colour:
        UpdatePropertyHelper::UpdateProperty(*static_cast<UIPropertyMapEntry<Colour>*>(m_cachedEntry), m_displacement, m_axis);
        break;
    case UIPropertyType::UIPT_Vector4:
        UpdatePropertyHelper::UpdateProperty(*static_cast<UIPropertyMapEntry<_Vector4<float>>*>(m_cachedEntry), m_displacement, m_axis);
        break;
    default:
        break;
    }
}

void UIModifierSineWave::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    UIModifier::OnPropertyChanged(entry);
    if (PeriodicLocal::Is(entry, m_axisName.first))
    {
        // Text that names no axis is replaced by "x"; the change this causes comes back here,
        // parses and sets m_axis. A negative frequency is raised to 0 in the same way.
        i32 const axis = PeriodicLocal::ParseAxis(m_axisName.first->GetValue());
        if (axis < 0)
            m_axisName.first->SetValue(AsciiString(kDefaultAxis));
        else
            m_axis = axis;
    }
    else if (PeriodicLocal::Is(entry, m_frequency.first) && m_frequency.first->GetValue() < 0.0f)
        m_frequency.first->SetValue(0.0f);
    else if (PeriodicLocal::Is(entry, m_property.first))
        m_cachedTarget = nullptr;
}

// Shake.

UIComponentTypeInfo& UIModifierShake::GetTypeInfoStatic()
{
    static UIComponentTypeInfo* s_typeInfo = PeriodicLocal::MakeTypeInfo("UIModifierShake", new Builder());
    return *s_typeInfo;
}

static UIComponentTypeInfo& s_shakeTypeRegistration = UIModifierShake::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierShake::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierShake>(UIModifierShake::GetTypeInfoStatic());
}

// Both curves start as Snap, matching the default falloff names, so an unconfigured shake keeps
// full strength until its closing fade.
UIModifierShake::UIModifierShake()
    : m_amplitudeCurve(UIAnimationLerp::Snap), m_frequencyCurve(UIAnimationLerp::Snap), m_amplitudeFactor(1.0f),
      m_displacement(0.0f), m_elapsed(0.0f), m_phase(0.0f), m_cachedTarget(nullptr), m_cachedPosition(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_falloffAmplitude, kFalloffAmplitudeProperty, AsciiString(kNoFalloff));
    RegisterProperty(m_animationTime, kAnimationTimeProperty, 1.0f);
    RegisterProperty(m_maxAmplitude, kMaxAmplitudeProperty, 10.0f);
    RegisterProperty(m_minAmplitude, kMinAmplitudeProperty, -10.0f);
    RegisterProperty(m_falloffFrequency, kFalloffFrequencyProperty, AsciiString(kNoFalloff));
    RegisterProperty(m_maxFrequency, kMaxFrequencyProperty, 10.0f);
}

void UIModifierShake::Update(float dt)
{
    float const step = GetTimeDeltaOverride(dt);
    m_elapsed += step;
    float const duration = m_animationTime.first->GetValue();
    // A time of 0 or less means an endless shake: no falloff, no fade, and no end until something
    // disables it.
    bool const timed = duration > 0.0f;
    float const progress = timed ? m_elapsed / duration : 1.0f;
    float frequency = m_maxFrequency.first->GetValue();
    // The curve is read backwards, from 1 at the start to 0 at the end. With a duration of 2 and
    // 0.5 elapsed it gets 0.75.
    if (timed && m_frequencyCurve != UIAnimationLerp::Snap)
        frequency *= UIAnimationLerp::LerpFactor(m_frequencyCurve, 1.0f - progress);
    // Recomputed from 1 each frame, so the falloff and fade factors do not build up over frames.
    m_amplitudeFactor = 1.0f;
    if (timed && m_amplitudeCurve != UIAnimationLerp::Snap)
        m_amplitudeFactor = UIAnimationLerp::LerpFactor(m_amplitudeCurve, 1.0f - progress);
    // Applied on top of the falloff, so even a Snap shake ends at rest. For a duration of 1 the
    // fade starts at 0.85: 0.925 gives a factor of 0.5 and 1.0 gives 0. A duration below 0.15 is
    // fading from its first frame; with 0.1, an elapsed time of 0.05 gives about 0.33.
    if (timed && m_elapsed >= duration - kShakeFadeSeconds)
        m_amplitudeFactor *= QuoinUIUtil::Clamp((m_elapsed - (duration - kShakeFadeSeconds)) / -kShakeFadeSeconds + 1.0f, 0.0f, 1.0f);
    // Here the frequency is in turns per second: 10 with a step of 0.01 adds a tenth of a turn.
    // The phase is summed step by step because falloff changes the frequency; multiplying it by
    // the total time would make the wave jump.
    m_phase = QuoinUIUtil::Wrap(m_phase + frequency * kPi * 2.0f * step, kTwoPi);
    float const minimum = m_minAmplitude.first->GetValue();
    float const maximum = m_maxAmplitude.first->GetValue();
    m_displacement = m_amplitudeFactor * (minimum + (maximum - minimum) * std::sin(m_phase));
    // Applied before the end is tested, so the last frame, faded to 0, still reaches the target.
    UIModifier::Update(dt);
    if (!timed || m_elapsed < duration)
        return;
    // While selected in the editor the shake repeats, for preview.
    if (IsSelected())
    {
        // The events are raised directly without disabling, so the running state stays set.
        // OnTriggered resets the clock and phase for the next round.
        OnFinished();
        OnTriggered();
        return;
    }
    // Disabling is enough to finish: OnPropertyChanged sees the running modifier go off and fires
    // the finished event.
    SetEnabled(false);
}

void UIModifierShake::Apply(Component* target)
{
    if (target != m_cachedTarget)
    {
        m_cachedTarget = target;
        // Only a three-component "position" qualifies. On a target without one the clock still
        // runs and the shake still ends, but nothing moves.
        m_cachedPosition = PeriodicLocal::TypedEntry<_Vector3<float>>(target, kPositionProperty);
    }
    if (m_cachedPosition != nullptr)
        UpdatePropertyHelper::UpdateProperty(*m_cachedPosition, m_displacement, UIModifierAxis::AXIS_X);
}

void UIModifierShake::OnTriggered()
{
    // Reset before the base fires the event, so listeners find the shake at its start. The editor
    // preview relies on this to repeat.
    m_elapsed = 0.0f;
    m_phase = 0.0f;
    UIModifier::OnTriggered();
}

void UIModifierShake::OnFinishedLoading()
{
    UIModifier::OnFinishedLoading();
    // Reads both names once loading is complete, so the curves match the loaded text.
    m_amplitudeCurve = UIAnimationLerp::Deserialize(m_falloffAmplitude.first->GetValue());
    m_frequencyCurve = UIAnimationLerp::Deserialize(m_falloffFrequency.first->GetValue());
}

void UIModifierShake::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    UIModifier::OnPropertyChanged(entry);
    // Curve names take effect at once, even in the middle of a shake. A negative maxFrequency is
    // raised to 0.
    if (PeriodicLocal::Is(entry, m_falloffAmplitude.first))
        m_amplitudeCurve = UIAnimationLerp::Deserialize(m_falloffAmplitude.first->GetValue());
    else if (PeriodicLocal::Is(entry, m_falloffFrequency.first))
        m_frequencyCurve = UIAnimationLerp::Deserialize(m_falloffFrequency.first->GetValue());
    else if (PeriodicLocal::Is(entry, m_maxFrequency.first) && m_maxFrequency.first->GetValue() < 0.0f)
        m_maxFrequency.first->SetValue(0.0f);
}

// Rotation.

UIComponentTypeInfo& UIModifierRotate::GetTypeInfoStatic()
{
    static UIComponentTypeInfo* s_typeInfo = PeriodicLocal::MakeTypeInfo("UIModifierRotate", new Builder());
    return *s_typeInfo;
}

static UIComponentTypeInfo& s_rotateTypeRegistration = UIModifierRotate::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierRotate::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierRotate>(UIModifierRotate::GetTypeInfoStatic());
}

UIModifierRotate::UIModifierRotate() : m_angle(0.0f), m_elapsed(0.0f), m_cachedTarget(nullptr), m_cachedRotation(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_animationTime, kAnimationTimeProperty, 1.0f);
}

void UIModifierRotate::Update(float dt)
{
    float const step = GetTimeDeltaOverride(dt);
    // The sign gives the direction and the size gives the seconds for a full turn.
    float const turn = m_animationTime.first->GetValue();
    float const period = std::fabs(turn);
    // A zero turn time would divide by zero: the modifier then shows no rotation.
    if (!(period > 0.0f))
        return;
    // Time is kept within one turn, so the angle stays bounded however long the modifier runs.
    m_elapsed = QuoinUIUtil::Wrap(m_elapsed + step, period);
    // A turn time of -2 with 0.5 elapsed gives -360 * 0.5 / 2, which is -90 degrees.
    m_angle = (turn > 0.0f ? kDegreesPerTurn : -kDegreesPerTurn) * m_elapsed / period;
    UIModifier::Update(dt);
}

void UIModifierRotate::Apply(Component* target)
{
    if (target != m_cachedTarget)
    {
        m_cachedTarget = target;
        // Needs a "rotation" entry of type ComponentRotation; without one, the angle is computed
        // but not applied.
        m_cachedRotation = PeriodicLocal::TypedEntry<ComponentRotation>(target, kRotationProperty);
    }
    if (m_cachedRotation != nullptr)
        UpdatePropertyHelper::UpdateProperty(*m_cachedRotation, m_angle, UIModifierAxis::AXIS_Z);
}

void UIModifierRotate::OnTriggered()
{
    // Each start begins again from angle 0, not from where the last run stopped.
    m_angle = 0.0f;
    m_elapsed = 0.0f;
    UIModifier::OnTriggered();
}

void UIModifierRotate::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    UIModifier::OnPropertyChanged(entry);
    if (!PeriodicLocal::Is(entry, m_animationTime.first))
        return;
    float const turn = m_animationTime.first->GetValue();
    // Zero gets a sign of 0, so it stays 0 and keeps its meaning of no rotation, while 0.001
    // becomes 0.01 and -0.001 becomes -0.01.
    float const sign = turn > 0.0f ? 1.0f : turn < 0.0f ? -1.0f : 0.0f;
    float const wanted = sign * std::max(std::fabs(turn), kMinimumTurnSeconds);
    // Writes only a real correction. The corrected value gives itself back when it is checked
    // again, so the repeated notification stops here.
    if (wanted != turn)
        m_animationTime.first->SetValue(wanted);
}

} // namespace QuoinUI
} // namespace Vantle
