#pragma once

#include "core/base/Types.h"
#include "ui/screenfiles/SerializedPacketEvent.h"
#include "ui/screenfiles/SerializedPacketList.h"
#include "ui/screenfiles/SerializedPacketString.h"
#include "ui/screenfiles/SerializedTypedRecords.h"
#include "ui/screenfiles/SerializedValueTraits.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

/// Tags of the keyframe records: the current form carries a ghost word, the older one none.
struct SerializedKeyframeTags
{
    static constexpr u32 kCurrent = 0x55494B47u; // "UIKG"
    static constexpr u32 kOlder = 0x55494B46u;   // "UIKF"
};

/// One keyframe of a property track.
template <UIPropertyType::UIPropertyType Type>
struct SerializedPacketKeyframe
{
    u32 m_tag = SerializedKeyframeTags::kCurrent;
    u32 m_timeMillis = 0;
    /// A `UIAnimationLerp` curve; 39 and above stand for Invalid.
    u32 m_interpolation = 0;
    /// 1 marks a ghost keyframe.
    u32 m_ghost = 0;
    typename SerializedValueTraits<Type>::Packet m_value = typename SerializedValueTraits<Type>::Packet();
};

/// One keyframe of the event track: the keyframe words and an event whose commands run then.
struct SerializedPacketEventKeyframe
{
    u32 m_tag = SerializedKeyframeTags::kCurrent;
    u32 m_timeMillis = 0;
    u32 m_interpolation = 0;
    u32 m_ghost = 0;
    SerializedPacketEvent m_event;
};

struct SerializedTrackTags
{
    static constexpr u32 kTrack = 0x55494154u; // "UIAT"
};

/// The keyframes of one animated property.
template <UIPropertyType::UIPropertyType Type>
struct SerializedPacketAnimationTrack
{
    u32 m_tag = SerializedTrackTags::kTrack;
    SerializedPacketString m_propertyName;
    SerializedPacketList<SerializedPacketKeyframe<Type>> m_keyframes;
    u32 m_ghostInterpolation = 0;
};

template <UIPropertyType::UIPropertyType Type>
using SerializedPacketAnimationTrackList = SerializedPacketList<SerializedPacketAnimationTrack<Type>>;

/// The event keyframes of an animation, in the layout of a track.
struct SerializedPacketAnimationEventTrack
{
    u32 m_tag = SerializedTrackTags::kTrack;
    /// Read and not used.
    SerializedPacketString m_name;
    SerializedPacketList<SerializedPacketEventKeyframe> m_keyframes;
    u32 m_ghostInterpolation = 0;
};

/// One animation for one SKU.
struct SerializedPacketAnimation
{
    static constexpr u32 kCurrentTag = 0x55495342u; // "UISB": ten track lists
    static constexpr u32 kOlderTag = 0x55495341u;   // "UISA": nine, without unsigned int

    u32 m_tag = kCurrentTag;
    u32 m_skuIndex = 0;
    u32 m_reserved = 0;
    /// -1 plays forever.
    i32 m_loopCount = 0;
    SerializedPacketString m_nextAnimation;
    u32 m_hasGhostFrame = 0;
    SerializedTypedRecords<SerializedPacketAnimationTrackList> m_tracks;
    SerializedPacketAnimationEventTrack m_eventTrack;
};

/// The animations of one name, one per SKU that defines it.
struct SerializedPacketAnimationMapEntry
{
    static constexpr u32 kTag = 0x5553414Du; // "USAM"

    u32 m_tag = kTag;
    SerializedPacketString m_name;
    SerializedPacketList<SerializedPacketAnimation> m_animations;
};

/// Every animation of a component, by name and SKU.
struct SerializedPacketAnimationMap
{
    static constexpr u32 kHeaderTag = 0x5549414Du; // "UIAM"
    static constexpr u32 kBodyTag = 0x55494142u;   // "UIAB"
    static constexpr u32 kFooterTag = 0x55494D45u; // "UIME"

    u32 m_header = kHeaderTag;
    u32 m_bodyTag = kBodyTag;
    SerializedPacketList<SerializedPacketAnimationMapEntry> m_entries;
    u32 m_footer = kFooterTag;
};

/// Reads one animation record; an unknown tag ends it after the tag.
void Read(SerializedScreenFileReader& reader, SerializedPacketAnimation& animation);
/// Reads the header, the entries and the footer; no tag but the records' is checked.
void Read(SerializedScreenFileReader& reader, SerializedPacketAnimationMap& map);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
