/*
 * Reads the animations of a component into packet structs, from the map down through names,
 * animations per SKU and tracks to single keyframes. Each list is given a lambda that reads one
 * element, so the calls nest just as the data does. Animation and keyframe tags are checked
 * because they choose the layout; an unknown one ends that record early, and no error reaches the
 * caller. The other tags are stored as read.
 */
#include "ui/screenfiles/SerializedPacketAnimationMap.h"

#include "ui/screenfiles/SerializedScreenFileReader.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

/// The keyframe words before the value; false when the tag is unknown and the record ends.
static bool ReadKeyframeWords(DataStreamReader& stream, u32& tag, u32& timeMillis, u32& interpolation, u32& ghost)
{
    // With an unknown tag only this word is consumed. The caller then skips the value as well, so
    // the next read starts right after the tag.
    stream.Read(tag);
    if (tag != SerializedKeyframeTags::kCurrent && tag != SerializedKeyframeTags::kOlder)
        return false;
    stream.Read(timeMillis);
    stream.Read(interpolation);
    // An older keyframe has no ghost word, so ghost keeps the 0 it was initialised with.
    if (tag == SerializedKeyframeTags::kCurrent)
        stream.Read(ghost);
    return true;
}

// The form of the values comes from Type, which the caller takes from the list being read; the
// track record stores a property name but no type.
template <UIPropertyType::UIPropertyType Type>
static void ReadTrack(SerializedScreenFileReader& reader, SerializedPacketAnimationTrack<Type>& track)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(track.m_tag);
    Read(reader, track.m_propertyName);
    track.m_keyframes.Read(stream, [&stream](SerializedPacketKeyframe<Type>& keyframe) {
        if (ReadKeyframeWords(stream, keyframe.m_tag, keyframe.m_timeMillis, keyframe.m_interpolation, keyframe.m_ghost))
            SerializedValueTraits<Type>::Read(stream, keyframe.m_value);
    });
    stream.Read(track.m_ghostInterpolation);
}

static void ReadEventTrack(SerializedScreenFileReader& reader, SerializedPacketAnimationEventTrack& track)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(track.m_tag);
    Read(reader, track.m_name);
    track.m_keyframes.Read(stream, [&reader, &stream](SerializedPacketEventKeyframe& keyframe) {
        if (ReadKeyframeWords(stream, keyframe.m_tag, keyframe.m_timeMillis, keyframe.m_interpolation, keyframe.m_ghost))
            Read(reader, keyframe.m_event);
    });
    stream.Read(track.m_ghostInterpolation);
}

void Read(SerializedScreenFileReader& reader, SerializedPacketAnimation& animation)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(animation.m_tag);
    if (animation.m_tag != SerializedPacketAnimation::kCurrentTag && animation.m_tag != SerializedPacketAnimation::kOlderTag)
        return;
    stream.Read(animation.m_skuIndex);
    stream.Read(animation.m_reserved);
    stream.Read(animation.m_loopCount);
    Read(reader, animation.m_nextAnimation);
    stream.Read(animation.m_hasGhostFrame);
    bool older = animation.m_tag == SerializedPacketAnimation::kOlderTag;
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        // The older form lacks the unsigned int list altogether, so reading one would consume data
        // of whatever follows. The return leaves the lambda for this type only; the other types
        // are still read and this list stays empty.
        if (older && Type == UIPropertyType::UIPT_uint)
            return;
        animation.m_tracks.Get<Type>().Read(
            stream, [&reader](SerializedPacketAnimationTrack<Type>& track) { ReadTrack(reader, track); });
    });
    ReadEventTrack(reader, animation.m_eventTrack);
}

void Read(SerializedScreenFileReader& reader, SerializedPacketAnimationMap& map)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(map.m_header);
    stream.Read(map.m_bodyTag);
    map.m_entries.Read(stream, [&reader, &stream](SerializedPacketAnimationMapEntry& entry) {
        stream.Read(entry.m_tag);
        Read(reader, entry.m_name);
        entry.m_animations.Read(stream, [&reader](SerializedPacketAnimation& animation) { Read(reader, animation); });
    });
    stream.Read(map.m_footer);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
