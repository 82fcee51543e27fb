/*
 * Plays one animated property: for an animation time it finds the surrounding keyframes, eases the
 * progress between them and writes the blended value to the component's property map. Apply looks
 * up and caches the map entry, keeps the base value current and decides what happens before the
 * first keyframe; Evaluate then selects, blends and writes. Keyframe data can be shared between
 * tracks, while the entry, base value and animation pointer are held per track. Evaluate depends
 * on the keyframes being in ascending time order.
 */
#include "ui/animation/UIAnimationTrack.h"

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiStringBuilder.h"
#include "definitions/ComponentRotation.h"
#include "definitions/properties/UIPropertyMap.h"
#include "definitions/textforms/Serialization.h"
#include "ui/animation/IUIAnimationParent.h"
#include "ui/animation/UIAnimation.h"

#include <cmath>
#include <string>

namespace Vantle
{

static const unsigned int kTrackTextCapacity = 1024;
static const unsigned int kTrackTimeWidth = 12;
static const unsigned int kTrackValueWidth = 12;
static char const* const kEnabledPropertyName = "enabled";

// Blending a from-value towards a to-value with the eased factor f, per value type. The stepping
// types hold the from-value until the next keyframe is reached.

static bool Blend(bool a, bool, float)
{
    return a;
}

static AsciiString Blend(AsciiString const& a, AsciiString const&, float)
{
    return a;
}

static unsigned int Blend(unsigned int a, unsigned int, float)
{
    return a;
}

static float Blend(float a, float b, float f)
{
    // The factor may leave 0 to 1, since some curves overshoot: 10 to 20 with f = 1.1 gives 21.
    return a + (b - a) * f;
}

static _Vector2<float> Blend(_Vector2<float> const& a, _Vector2<float> const& b, float f)
{
    return _Vector2<float>(Blend(a.x, b.x, f), Blend(a.y, b.y, f));
}

static _Vector3<float> Blend(_Vector3<float> const& a, _Vector3<float> const& b, float f)
{
    return _Vector3<float>(Blend(a.x, b.x, f), Blend(a.y, b.y, f), Blend(a.z, b.z, f));
}

static _Vector4<float> Blend(_Vector4<float> const& a, _Vector4<float> const& b, float f)
{
    return _Vector4<float>(Blend(a.x, b.x, f), Blend(a.y, b.y, f), Blend(a.z, b.z, f), Blend(a.w, b.w, f));
}

// Angles are blended as plain numbers: no wrapping.
static ComponentRotation Blend(ComponentRotation const& a, ComponentRotation const& b, float f)
{
    return ComponentRotation(Blend(a.x, b.x, f), Blend(a.y, b.y, f), Blend(a.z, b.z, f));
}

// The result stays on the from-value's side of the exact value.
static int Blend(int a, int b, float f)
{
    // Subtracting as unsigned avoids signed overflow, which would be undefined. Rounding goes back
    // towards a in both directions: with f = 0.59, 0 to 10 gives 5.9, cut to 5, and 10 to 0 gives
    // 4.1, raised to 5.
    int const difference = static_cast<int>(static_cast<unsigned int>(b) - static_cast<unsigned int>(a));
    float const exact = f * static_cast<float>(difference) + static_cast<float>(a);
    return static_cast<int>(b < a ? std::ceil(exact) : std::floor(exact));
}

static Colour Blend(Colour const& a, Colour const& b, float f)
{
    // Relies on Colour::Lerp reading its factor as the share of the first colour, the reverse of f
    // in the other overloads.
    return Colour::Lerp(a, b, 1.0f - f);
}

static float ClampUnit(float x)
{
    // Written as a negation so that NaN also becomes 0.
    if (!(x > 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

template <typename T>
AsciiString BuildTrackDebugStr(AsciiString const& propertyName, std::vector<UIValueKeyFrame<T>> const& keyframes)
{
    AsciiStringBuilder text(kTrackTextCapacity);
    text.Append("track\n{  Name:");
    text.Append(propertyName._GetPtr());
    text.Append("\n");
    for (UIValueKeyFrame<T> const& keyframe : keyframes)
    {
        AsciiString const time(("Time " + std::to_string(keyframe.GetTimeMillis())).c_str());
        text.Append("  k{");
        text.Append(time.Justify(kTrackTimeWidth, AsciiString::JUSTIFYSTYLE_RIGHT)._GetPtr());
        text.Append("ms, val: ");
        // A ghost keyframe prints its stored value too, although evaluation replaces that with the
        // base value.
        text.Append(Serialize<T>(keyframe.m_value).Justify(kTrackValueWidth, AsciiString::JUSTIFYSTYLE_LEFT)._GetPtr());
        text.Append(", lerp: ");
        text.Append(UIAnimationLerp::Serialize(keyframe.m_curve)._GetPtr());
        text.Append("}\n");
    }
    return AsciiString(text.c_str());
}

template <typename T>
UIAnimationTrack<T>::UIAnimationTrack()
    : m_data(new UIAnimationTrackData<T>()), m_animation(nullptr), m_baseValue(), m_enabledFlag(false), m_entry(nullptr)
{
}

template <typename T>
UIAnimationTrack<T>::UIAnimationTrack(UIAnimationTrackData<T>* data)
    : m_data(data), m_animation(nullptr), m_baseValue(), m_enabledFlag(false), m_entry(nullptr)
{
}

template <typename T>
UIAnimationTrackGeneric* UIAnimationTrack<T>::Clone() const
{
    // The copy shares the keyframe data, so SetPropertyName on either track renames both. Its
    // entry stays null, which makes its first Apply look the property up through its own
    // animation. The caller owns the returned track.
    UIAnimationTrack<T>* copy = new UIAnimationTrack<T>(m_data.Get());
    copy->m_animation = m_animation;
    copy->m_baseValue = m_baseValue;
    copy->m_enabledFlag = m_enabledFlag;
    return copy;
}

template <typename T>
void UIAnimationTrack<T>::Apply(UIAnimationTime time)
{
    bool const atZero = time.IsZero();
    if (m_entry != nullptr)
    {
        // Time zero starts a play, so the base value is taken afresh, before Evaluate overwrites
        // the property.
        if (atZero)
            m_baseValue = m_entry->GetCachedValue();
    }
    else
    {
        IUIAnimationParent* parent = m_animation != nullptr ? m_animation->GetParent() : nullptr;
        AsciiString const& name = m_data->m_propertyName.GetValue();
        if (parent != nullptr)
        {
            UIPropertyMapEntryGeneric* entry = parent->GetAnimatedProperties().GetProperty(name);
            // The type test is what makes the cast below valid; on a mismatch the entry stays null
            // and nothing is written.
            if (entry != nullptr && entry->GetType() == UIPropertyType::GetPropertyTypeId<T>())
                m_entry = static_cast<UIPropertyMapEntry<T>*>(entry);
        }
        m_enabledFlag = name.EqualsI(AsciiString(kEnabledPropertyName));
        // Taken whatever the time is, because the first application may come after zero.
        if (m_entry != nullptr)
            m_baseValue = m_entry->GetCachedValue();
    }
    UIAnimationTrackLeadIn leadIn = TRACKLEADIN_HOLD;
    // Tested first, so the enabled property is left alone before its first keyframe even in a
    // ghost-frame animation.
    if (m_enabledFlag)
        leadIn = TRACKLEADIN_NONE;
    else if (m_animation != nullptr && m_animation->GetData()->GetGhostFrame())
        leadIn = TRACKLEADIN_GHOST;
    Evaluate(time.Millis(), leadIn);
}

template <typename T>
void UIAnimationTrack<T>::Evaluate(u32 now, UIAnimationTrackLeadIn leadIn)
{
    typename UIAnimationTrackData<T>::Keyframes const& keyframes = m_data->GetKeyframes();
    // Without a property to write there is nothing to compute; the lookup is tried again next time.
    if (keyframes.empty() || m_entry == nullptr)
        return;
    // Ends as the index of the first keyframe later than now. Among equal times the last wins:
    // times 0, 100, 100, 200 at now = 100 give next = 3, so blending starts from index 2.
    std::size_t next = 0;
    while (next < keyframes.size() && keyframes[next].GetTimeMillis() <= now)
        ++next;
    if (next == keyframes.size())
    {
        // An "enabled" track writes only with two keyframes or more.
        if (keyframes.size() == 1 && leadIn == TRACKLEADIN_NONE)
            return;
        m_entry->SetValue(KeyframeValue(keyframes.back()));
        return;
    }
    if (next == 0)
    {
        UIValueKeyFrame<T> const& first = keyframes.front();
        if (leadIn == TRACKLEADIN_NONE)
            return;
        if (leadIn == TRACKLEADIN_HOLD)
        {
            m_entry->SetValue(KeyframeValue(first));
            return;
        }
        // The first keyframe is later than now, so the divisor is at least 1. With that keyframe
        // at 200 and now = 50, x is 0.25.
        float const x = ClampUnit(static_cast<float>(now) / static_cast<float>(first.GetTimeMillis()));
        float const f = UIAnimationLerp::LerpFactor(m_data->m_leadInCurve, x);
        m_entry->SetValue(Blend(m_baseValue, KeyframeValue(first), f));
        return;
    }
    UIValueKeyFrame<T> const& from = keyframes[next - 1];
    UIValueKeyFrame<T> const& to = keyframes[next];
    // Here from <= now < to, so the unsigned differences cannot wrap and the divisor is not 0.
    // Times 100 and 300 at now = 150 give x = 0.25; with EaseInQuad f is 0.0625, and a float going
    // from 0 to 80 becomes 5.
    float const x = ClampUnit(static_cast<float>(now - from.GetTimeMillis()) /
                              static_cast<float>(to.GetTimeMillis() - from.GetTimeMillis()));
    float const f = UIAnimationLerp::LerpFactor(from.m_curve, x);
    m_entry->SetValue(Blend(KeyframeValue(from), KeyframeValue(to), f));
}

// The template bodies are visible only in this source file, so a new value type needs a line
// below, as well as a Blend overload and a Serialize for it.
#define VANTLE_UI_ANIMATION_TRACK_TYPE(T)                                                                             \
    template class UIAnimationTrack<T>;                                                                                \
    template AsciiString BuildTrackDebugStr<T>(AsciiString const&, std::vector<UIValueKeyFrame<T>> const&);

VANTLE_UI_ANIMATION_TRACK_TYPE(bool)
VANTLE_UI_ANIMATION_TRACK_TYPE(AsciiString)
VANTLE_UI_ANIMATION_TRACK_TYPE(_Vector3<float>)
VANTLE_UI_ANIMATION_TRACK_TYPE(_Vector2<float>)
VANTLE_UI_ANIMATION_TRACK_TYPE(float)
VANTLE_UI_ANIMATION_TRACK_TYPE(ComponentRotation)
VANTLE_UI_ANIMATION_TRACK_TYPE(int)
VANTLE_UI_ANIMATION_TRACK_TYPE(Colour)
VANTLE_UI_ANIMATION_TRACK_TYPE(_Vector4<float>)
VANTLE_UI_ANIMATION_TRACK_TYPE(unsigned int)

#undef VANTLE_UI_ANIMATION_TRACK_TYPE

} // namespace Vantle
