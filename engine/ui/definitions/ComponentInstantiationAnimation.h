#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/AnimationNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/UIPropertyType.h"
#include "definitions/textforms/Serialization.h"
#include "ui/animation/UIGenericKeyFrame.h"
#include "ui/callbacks/UIEventCommand.h"
#include "uimath/UIAnimationTime.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Vantle
{

class ComponentDefinition;
class IUIAnimationParent;

namespace QuoinUI
{
namespace UIValueKeyFrameUtil
{

/// The value text "~~GHOST~~": a keyframe that stands for the property's value when the
/// animation starts. Built on first use and shared.
AsciiString const& GhostValueStr();

} // namespace UIValueKeyFrameUtil
} // namespace QuoinUI

/// A keyframe animation as a definition node stores it, bound to the component type it animates:
/// loop count, next animation, one keyframe track per animated property and event keyframes. The
/// animation owns its tracks; copies are deep. Built and read on one thread at a time.
class ComponentInstantiationAnimation
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::AnimationNameTable> Name;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> SkuName;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> PropertyName;

    static constexpr i32 kLoopForever = -1;
    /// The easing curve "Linear", the interpolation of a new keyframe and of a new track's ghost keyframe.
    static constexpr i32 kLinearInterpolation = 0;

    /// One keyframe of a track: a time in milliseconds, its value type and the easing curve
    /// towards the next keyframe.
    class GenericKeyFrameType : public UIGenericKeyFrame
    {
    public:
        explicit GenericKeyFrameType(UIPropertyType::UIPropertyType type)
            : m_propertyType(type), m_interpolation(kLinearInterpolation)
        {
        }
        virtual ~GenericKeyFrameType() {}

        /// The ghost value sets the ghost flag and keeps the value; any other text is read as
        /// the value and clears the flag.
        virtual void FromString(AsciiString const& text) = 0;
        /// The ghost value for a ghost keyframe, else the value's text form.
        virtual AsciiString ToString() const = 0;
        /// 1 marks a ghost keyframe, which stands for the property's value when the animation starts.
        virtual void SetGhost(u32 ghost) = 0;
        virtual bool IsGhost() const = 0;

        UIPropertyType::UIPropertyType GetPropertyType() const { return m_propertyType; }
        /// A `UIAnimationLerp` curve number; -1 is Invalid, which eases linearly.
        i32 GetInterpolation() const { return m_interpolation; }
        void SetInterpolation(i32 interpolation) { m_interpolation = interpolation; }

    private:
        UIPropertyType::UIPropertyType m_propertyType;
        i32 m_interpolation;
    };

    template <typename T>
    class KeyFrameType : public GenericKeyFrameType
    {
    public:
        KeyFrameType() : GenericKeyFrameType(UIPropertyType::GetPropertyTypeId<T>()), m_value(ZeroValue()), m_ghost(0) {}

        void FromString(AsciiString const& text) override
        {
            if (text.Equals(QuoinUI::UIValueKeyFrameUtil::GhostValueStr()))
            {
                m_ghost = 1;
                return;
            }
            m_value = Deserialize<T>(text._GetPtr());
            m_ghost = 0;
        }
        AsciiString ToString() const override
        {
            return m_ghost == 1 ? QuoinUI::UIValueKeyFrameUtil::GhostValueStr() : Serialize<T>(m_value);
        }
        void SetGhost(u32 ghost) override { m_ghost = ghost; }
        bool IsGhost() const override { return m_ghost == 1; }
        T const& GetValue() const { return m_value; }
        void SetValue(T const& value) { m_value = value; }

    private:
        /// A new keyframe holds zero; a default colour would be white, so colours start at 0.
        static T ZeroValue()
        {
            if constexpr (std::is_same_v<T, Colour>)
                return Colour(0u);
            else
                return T();
        }

        T m_value;
        u32 m_ghost;
    };

    /// The keyframes of one property, in stored order.
    class GenericKeyFrameTrack
    {
    public:
        GenericKeyFrameTrack(UIPropertyType::UIPropertyType type, PropertyName const& name)
            : m_propertyType(type), m_propertyName(name), m_ghostInterpolation(kLinearInterpolation)
        {
        }
        virtual ~GenericKeyFrameTrack() {}

        virtual u32 GetNumKeyframes() const = 0;
        /// The keyframe at an index below `GetNumKeyframes` (not checked).
        virtual GenericKeyFrameType& GetKeyframe(u32 index) = 0;
        virtual GenericKeyFrameType const& GetKeyframe(u32 index) const = 0;
        /// The first keyframe in stored order at exactly that millisecond; null when none.
        virtual GenericKeyFrameType* FindKeyframe(UIAnimationTime const& time) = 0;
        bool HasKeyframe(UIAnimationTime const& time) { return FindKeyframe(time) != nullptr; }
        /// Reads the text into the keyframe at the time, made (linear, sorted in) when missing.
        virtual GenericKeyFrameType* SetKeyframeValue(UIAnimationTime const& time, AsciiString const& text) = 0;
        /// Ascending by time; keyframes of equal time may change places.
        virtual void SortKeyframes() = 0;
        /// Removes the keyframe at an index below `GetNumKeyframes` (not checked).
        virtual void RemoveKeyframe(u32 index) = 0;
        /// A copy the caller owns.
        virtual GenericKeyFrameTrack* Clone() const = 0;

        UIPropertyType::UIPropertyType GetPropertyType() const { return m_propertyType; }
        PropertyName const& GetPropertyName() const { return m_propertyName; }
        /// The easing curve from the implicit ghost keyframe at time 0 to the first keyframe.
        i32 GetGhostInterpolation() const { return m_ghostInterpolation; }
        void SetGhostInterpolation(i32 interpolation) { m_ghostInterpolation = interpolation; }

    private:
        UIPropertyType::UIPropertyType m_propertyType;
        PropertyName m_propertyName;
        i32 m_ghostInterpolation;
    };

    template <typename T>
    class KeyFrameTrack : public GenericKeyFrameTrack
    {
    public:
        explicit KeyFrameTrack(PropertyName const& name) : GenericKeyFrameTrack(UIPropertyType::GetPropertyTypeId<T>(), name) {}

        u32 GetNumKeyframes() const override { return static_cast<u32>(m_keyframes.size()); }
        GenericKeyFrameType& GetKeyframe(u32 index) override { return m_keyframes[index]; }
        GenericKeyFrameType const& GetKeyframe(u32 index) const override { return m_keyframes[index]; }
        GenericKeyFrameType* FindKeyframe(UIAnimationTime const& time) override
        {
            for (KeyFrameType<T>& keyframe : m_keyframes)
            {
                if (keyframe.GetTimeMillis() == time.Millis())
                    return &keyframe;
            }
            return nullptr;
        }
        GenericKeyFrameType* SetKeyframeValue(UIAnimationTime const& time, AsciiString const& text) override
        {
            if (GenericKeyFrameType* existing = FindKeyframe(time))
            {
                existing->FromString(text);
                return existing;
            }
            KeyFrameType<T> keyframe;
            keyframe.SetTimeMillis(time.Millis());
            keyframe.FromString(text);
            m_keyframes.push_back(keyframe);
            SortKeyframes();
            // Sorting moved the keyframe, and growing the list may have moved them all.
            return FindKeyframe(time);
        }
        void SortKeyframes() override
        {
            std::sort(m_keyframes.begin(), m_keyframes.end(), &UIGenericKeyFrame::SortPredicate_KeyframeTimes);
        }
        void RemoveKeyframe(u32 index) override { m_keyframes.erase(m_keyframes.begin() + index); }
        GenericKeyFrameTrack* Clone() const override { return new KeyFrameTrack<T>(*this); }

        /// Appends at the end; nothing is sorted or merged.
        void AddKeyframe(KeyFrameType<T> const& keyframe) { m_keyframes.push_back(keyframe); }
        std::vector<KeyFrameType<T>> const& GetKeyframes() const { return m_keyframes; }

    private:
        std::vector<KeyFrameType<T>> m_keyframes;
    };

    /// UI commands to run when the animation passes a time.
    class KeyframeEvent : public UIGenericKeyFrame
    {
    public:
        explicit KeyframeEvent(u32 timeMillis = 0) : UIGenericKeyFrame(timeMillis) {}

        std::vector<UIEventCommand>& GetCommands() { return m_commands; }
        std::vector<UIEventCommand> const& GetCommands() const { return m_commands; }

    private:
        std::vector<UIEventCommand> m_commands;
    };

    typedef std::vector<std::pair<PropertyName, std::unique_ptr<GenericKeyFrameTrack>>> Tracks;

    explicit ComponentInstantiationAnimation(ComponentDefinition* definition = nullptr)
        : m_loopCount(0), m_ghostFrame(0), m_definition(definition)
    {
    }
    ComponentInstantiationAnimation(ComponentInstantiationAnimation const& other) : ComponentInstantiationAnimation() { Set(other); }
    ComponentInstantiationAnimation& operator=(ComponentInstantiationAnimation const& other)
    {
        Set(other);
        return *this;
    }
    ComponentInstantiationAnimation(ComponentInstantiationAnimation&&) = default;
    ComponentInstantiationAnimation& operator=(ComponentInstantiationAnimation&&) = default;

    /// Becomes a deep copy of the other animation.
    void Set(ComponentInstantiationAnimation const& other);
    /// Adds the content of an animation element: loop count, next animation, ghost frame, keyframes
    /// and event keyframes. What it cannot use it skips; it reports nothing.
    void LoadFromXml(TiXmlElement const& element);
    /// Makes this animation the component's runtime animation of the same name, replacing the
    /// content of one it already has. The definition is not changed.
    void GiveToComponent(IUIAnimationParent* component) const;

    ComponentDefinition* GetDefinition() const { return m_definition; }

    /// The track of type T for the property: an existing track of that type, else a new empty one
    /// that replaces a track of another type under the same name. Never null.
    template <typename T>
    KeyFrameTrack<T>& GetOrCreateTrack(AsciiString const& propertyName)
    {
        PropertyName key(propertyName);
        for (std::pair<PropertyName, std::unique_ptr<GenericKeyFrameTrack>>& entry : m_tracks)
        {
            if (!entry.first.Equals(key))
                continue;
            if (entry.second == nullptr || entry.second->GetPropertyType() != UIPropertyType::GetPropertyTypeId<T>())
                entry.second.reset(new KeyFrameTrack<T>(key));
            return static_cast<KeyFrameTrack<T>&>(*entry.second);
        }
        m_tracks.emplace_back(key, std::unique_ptr<GenericKeyFrameTrack>(new KeyFrameTrack<T>(key)));
        return static_cast<KeyFrameTrack<T>&>(*m_tracks.back().second);
    }
    Tracks const& GetTracks() const { return m_tracks; }
    std::vector<KeyframeEvent>& GetKeyframeEvents() { return m_keyframeEvents; }
    std::vector<KeyframeEvent> const& GetKeyframeEvents() const { return m_keyframeEvents; }

    Name m_name;
    SkuName m_skuName;
    /// -1 plays forever.
    i32 m_loopCount;
    Name m_nextAnimationName;
    /// 1 asks for a ghost frame when the animation is given to a component.
    u32 m_ghostFrame;

private:
    void LoadKeyframe(TiXmlElement const& element);
    void LoadKeyframeEvent(TiXmlElement const& element);
    /// The track for the element's "property" when the definition names an animatable property of
    /// that name; null otherwise (and no track is made).
    GenericKeyFrameTrack* TrackForProperty(TiXmlElement const& element);

    Tracks m_tracks;
    std::vector<KeyframeEvent> m_keyframeEvents;
    /// Not owned: the UI manager owns every component definition until shutdown.
    ComponentDefinition* m_definition;
};


} // namespace Vantle
