#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/AnimationNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/callbacks/UIEventCommand.h"

#include <memory>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Vantle
{

class ComponentDefinition;

/// A keyframe animation as a definition node stores it, bound to the component type it animates:
/// loop count, next animation, one keyframe track per animated property and event keyframes. The
/// animation owns its tracks; copies are deep.
class ComponentInstantiationAnimation
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::AnimationNameTable> Name;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> SkuName;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> PropertyName;

    static constexpr i32 kLoopForever = -1;
    /// The easing curve "Linear", the interpolation of a new keyframe and of a new track's ghost keyframe.
    static constexpr i32 kLinearInterpolation = 0;

    /// One keyframe of a track: a time in milliseconds and the easing curve towards the next one.
    class GenericKeyFrameType
    {
    public:
        explicit GenericKeyFrameType(UIPropertyType::UIPropertyType type)
            : m_timeMillis(0), m_propertyType(type), m_interpolation(kLinearInterpolation)
        {
        }
        virtual ~GenericKeyFrameType() {}

        u32 GetTimeMillis() const { return m_timeMillis; }
        void SetTimeMillis(u32 timeMillis) { m_timeMillis = timeMillis; }
        UIPropertyType::UIPropertyType GetPropertyType() const { return m_propertyType; }
        /// A `UIAnimationLerp` curve number; -1 is Invalid.
        i32 GetInterpolation() const { return m_interpolation; }
        void SetInterpolation(i32 interpolation) { m_interpolation = interpolation; }
        /// 1 marks a ghost keyframe, which stands for the property's value when the animation starts.
        virtual void SetGhost(u32 ghost) = 0;
        virtual bool IsGhost() const = 0;

    private:
        u32 m_timeMillis;
        UIPropertyType::UIPropertyType m_propertyType;
        i32 m_interpolation;
    };

    template <typename T>
    class KeyFrameType : public GenericKeyFrameType
    {
    public:
        KeyFrameType() : GenericKeyFrameType(UIPropertyType::GetPropertyTypeId<T>()), m_value(), m_ghost(0) {}

        void SetGhost(u32 ghost) override { m_ghost = ghost; }
        bool IsGhost() const override { return m_ghost == 1; }
        T const& GetValue() const { return m_value; }
        void SetValue(T const& value) { m_value = value; }

    private:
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
        /// The keyframe at an index below `GetNumKeyframes`.
        virtual GenericKeyFrameType const& GetKeyframe(u32 index) const = 0;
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
        GenericKeyFrameType const& GetKeyframe(u32 index) const override { return m_keyframes[index]; }
        GenericKeyFrameTrack* Clone() const override { return new KeyFrameTrack<T>(*this); }
        /// Appends at the end; nothing is sorted or merged.
        void AddKeyframe(KeyFrameType<T> const& keyframe) { m_keyframes.push_back(keyframe); }
        std::vector<KeyFrameType<T>> const& GetKeyframes() const { return m_keyframes; }

    private:
        std::vector<KeyFrameType<T>> m_keyframes;
    };

    /// UI commands to run when the animation passes a time.
    class KeyframeEvent
    {
    public:
        explicit KeyframeEvent(u32 timeMillis = 0) : m_timeMillis(timeMillis) {}

        u32 GetTimeMillis() const { return m_timeMillis; }
        std::vector<UIEventCommand>& GetCommands() { return m_commands; }
        std::vector<UIEventCommand> const& GetCommands() const { return m_commands; }

    private:
        u32 m_timeMillis;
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
    /// Reads the animation's own element form; true when it was read.
    bool LoadFromXml(TiXmlElement const& element);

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
    Tracks m_tracks;
    std::vector<KeyframeEvent> m_keyframeEvents;
    /// Not owned: the UI manager owns every component definition until shutdown.
    ComponentDefinition* m_definition;
};

} // namespace Vantle
