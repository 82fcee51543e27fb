#pragma once

#include "core/text/AsciiStringBuilder.h"
#include "ui/animation/UIAnimationTrackDataGeneric.h"
#include "ui/animation/UIValueKeyFrame.h"

#include <algorithm>
#include <vector>

namespace Vantle
{

/// The keyframes of a property of value type T, kept in ascending time order.
template <typename T>
class UIAnimationTrackData : public UIAnimationTrackDataGeneric
{
public:
    typedef std::vector<UIValueKeyFrame<T>> Keyframes;

    UIAnimationTrackData() : UIAnimationTrackDataGeneric(UIPropertyType::GetPropertyTypeId<T>()) {}

    u32 GetKeyframeCount() const override { return static_cast<u32>(m_keyframes.size()); }
    void GetTimeRange(u32& first, u32& last) const override;
    UIAnimationTrackDataGeneric* Clone() const override;
    AsciiString GetDebugStr() const override;

    /// Inserts a copy after every keyframe that is not later, so keyframes given out of order
    /// are sorted once, as they arrive, and keyframes of equal time keep their order. Evaluation
    /// walks the keyframes in order and would give wrong values for an unsorted track.
    void AddKeyframe(UIValueKeyFrame<T> const& keyframe);
    Keyframes const& GetKeyframes() const { return m_keyframes; }

private:
    Keyframes m_keyframes;
};

/// The track text of a set of keyframes (shared by tracks and their data).
template <typename T>
AsciiString BuildTrackDebugStr(AsciiString const& propertyName, std::vector<UIValueKeyFrame<T>> const& keyframes);

template <typename T>
void UIAnimationTrackData<T>::GetTimeRange(u32& first, u32& last) const
{
    first = 0xFFFFFFFFu;
    last = 0;
    for (UIValueKeyFrame<T> const& keyframe : m_keyframes)
    {
        first = std::min(first, keyframe.GetTimeMillis());
        last = std::max(last, keyframe.GetTimeMillis());
    }
}

template <typename T>
UIAnimationTrackDataGeneric* UIAnimationTrackData<T>::Clone() const
{
    UIAnimationTrackData<T>* copy = new UIAnimationTrackData<T>();
    copy->m_propertyName = m_propertyName;
    copy->m_leadInCurve = m_leadInCurve;
    copy->m_keyframes = m_keyframes;
    return copy;
}

template <typename T>
AsciiString UIAnimationTrackData<T>::GetDebugStr() const
{
    return BuildTrackDebugStr<T>(m_propertyName.GetValue(), m_keyframes);
}

template <typename T>
void UIAnimationTrackData<T>::AddKeyframe(UIValueKeyFrame<T> const& keyframe)
{
    auto position = std::upper_bound(m_keyframes.begin(), m_keyframes.end(), keyframe,
                                     &UIGenericKeyFrame::SortPredicate_KeyframeTimes);
    m_keyframes.insert(position, keyframe);
}

} // namespace Vantle
