#pragma once

#include "core/base/SmartPtr.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/animation/UIAnimationTrackData.h"
#include "ui/animation/UIAnimationTrackGeneric.h"

namespace Vantle
{

/// A running track of a property of value type T: finds the property on the animation's
/// component, turns an animation time into a value from the keyframes and writes it. Instantiated
/// for the ten UI property value types.
template <typename T>
class UIAnimationTrack : public UIAnimationTrackGeneric
{
public:
    /// A track over new, empty keyframe data.
    UIAnimationTrack();
    /// A track over shared keyframe data.
    explicit UIAnimationTrack(UIAnimationTrackData<T>* data);

    u32 GetKeyframeCount() const override { return m_data->GetKeyframeCount(); }
    void Apply(UIAnimationTime time) override;
    UIAnimationTrackGeneric* Clone() const override;
    AsciiString GetDebugStr() const override { return m_data->GetDebugStr(); }
    PropertyName const& GetPropertyName() const override { return m_data->m_propertyName; }
    void SetPropertyName(PropertyName const& name) override { m_data->m_propertyName = name; }
    UIAnimation* GetAnimation() const override { return m_animation; }
    void SetAnimation(UIAnimation* animation) override { m_animation = animation; }
    UIPropertyType::UIPropertyType GetPropertyType() const override { return m_data->m_propertyType; }
    void GetTimeRange(u32& first, u32& last) const override { m_data->GetTimeRange(first, last); }

    UIAnimationTrackData<T>* GetData() const { return m_data.Get(); }

private:
    void Evaluate(u32 now, UIAnimationTrackLeadIn leadIn);
    T const& KeyframeValue(UIValueKeyFrame<T> const& keyframe) const
    {
        return keyframe.m_ghost != 0 ? m_baseValue : keyframe.m_value;
    }

    SmartPtr<UIAnimationTrackData<T>> m_data;
    /// Not owned: the animation owns this track.
    UIAnimation* m_animation;
    /// The property's value when the play started (taken at every application at time zero).
    T m_baseValue;
    bool m_enabledFlag;
    /// Not owned: an entry of the component's property map, found at the first application.
    UIPropertyMapEntry<T>* m_entry;
};

} // namespace Vantle
