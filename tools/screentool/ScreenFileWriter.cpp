/*
 * Writes a tree of component definitions as a binary, big-endian screen file. The work takes two
 * passes: the constructor walks the tree to gather the distinct SKU and type names, then WriteFile
 * stores those names as tables and writes the components, which refer to them by index. Each
 * component carries its properties, animations, events, states and data bindings in a fixed order.
 * The tables must therefore hold each name that is looked up while writing. The static helpers
 * encode single values, and the template code picks among them by property type.
 */
#include "tools/screentool/ScreenFileWriter.h"

#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/LoadedPropertyMap.h"
#include "definitions/properties/SkuDefinition.h"
#include "ui/definitions/ComponentInstantiationAnimation.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedPacketAnimationMap.h"
#include "ui/screenfiles/SerializedPacketComponent.h"
#include "ui/screenfiles/SerializedPacketString.h"
#include "ui/screenfiles/SerializedValueTraits.h"

#include <algorithm>
#include <functional>

namespace Vantle
{

using namespace QuoinUI::Serialization;
typedef SerializedLoaderPacket Loader;

static const u32 kInitialCapacity = 4096;
static const u32 kWordSize = 4;
static const u32 kUnusedIndex = 0xFFFFFFFFu;
static const u32 kNoReservedValue = 0xFFFFFFFFu;

/// Inline text: the characters, a terminator and zeros up to a whole number of words (the reader
/// takes any count; whole words keep every later field aligned, as the format's examples are).
static void WriteText(DataStreamWriter& writer, AsciiString const& text)
{
    static const u8 kZeros[kWordSize] = {0, 0, 0, 0};
    u32 length = text.GetLength();
    if (length == 0)
    {
        writer.Write(u32(0));
        return;
    }
    // Rounds up to whole words with room for at least one zero: length 3 takes 4 bytes, while
    // length 4 takes 8, as its terminator needs another word. The count written includes the
    // padding.
    u32 count = (length + kWordSize) / kWordSize * kWordSize;
    writer.Write(count);
    writer.WriteBytes(text._GetPtr(), length);
    writer.WriteBytes(kZeros, count - length);
}

// Goes through c_str(), so text after an embedded zero character would be lost.
static void WriteText(DataStreamWriter& writer, std::string const& text)
{
    WriteText(writer, AsciiString(text.c_str()));
}

// One overload for each kind of property value, so the templates below can call WriteValue without
// knowing the type. A bool takes a full word to keep later fields aligned.
static void WriteValue(DataStreamWriter& writer, bool value) { writer.Write(u32(value ? 1 : 0)); }
static void WriteValue(DataStreamWriter& writer, AsciiString const& value) { WriteText(writer, value); }
static void WriteValue(DataStreamWriter& writer, _Vector3<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
}
static void WriteValue(DataStreamWriter& writer, _Vector2<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
}
static void WriteValue(DataStreamWriter& writer, float value) { writer.Write(value); }
static void WriteValue(DataStreamWriter& writer, ComponentRotation const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
}
// The explicit casts fix the width in the file and choose the matching Write overload.
static void WriteValue(DataStreamWriter& writer, int value) { writer.Write(i32(value)); }
static void WriteValue(DataStreamWriter& writer, unsigned int value) { writer.Write(u32(value)); }
static void WriteValue(DataStreamWriter& writer, Colour const& value)
{
    writer.Write(float(value.GetRed()));
    writer.Write(float(value.GetGreen()));
    writer.Write(float(value.GetBlue()));
    writer.Write(float(value.GetAlpha()));
}
static void WriteValue(DataStreamWriter& writer, _Vector4<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
    writer.Write(value.w);
}

// Writes one command as a start word, its name, the counted parameters, an empty second list and
// an end word.
static void WriteCommand(DataStreamWriter& writer, UIEventCommand const& command)
{
    writer.Write(SerializedPacketEventCommand::kStartWord);
    WriteText(writer, command.GetName().GetValue());
    // The cast matters: size() returns a size_t, which is 64 bits wide on many platforms, and the
    // file has one 32-bit word here.
    writer.Write(static_cast<u32>(command.GetParameters().size()));
    for (UIEventCommand::Parameter const& parameter : command.GetParameters())
        WriteText(writer, parameter.GetValue());
    // The second list is kept by readers and used by nothing.
    writer.Write(u32(0));
    writer.Write(SerializedPacketEventCommand::kEndWord);
}

// Serves both a component's named events and the keyframe events of an animation, which pass an
// empty name.
static void WriteEvent(DataStreamWriter& writer, AsciiString const& name, std::vector<UIEventCommand> const& commands)
{
    writer.Write(SerializedPacketEvent::kStartWord);
    WriteText(writer, name);
    writer.Write(static_cast<u32>(commands.size()));
    for (UIEventCommand const& command : commands)
        WriteCommand(writer, command);
    writer.Write(SerializedPacketEvent::kEndWord);
}

// The names are gathered here, before any writing, because the tables stand ahead of the
// components in the file.
ScreenFileWriter::ScreenFileWriter(ComponentInstantiationDefinition const& root) : m_root(root)
{
    Collect(root);
}

// Keeps the first occurrence only, so a name's index is the order in which the walk first met it.
void ScreenFileWriter::CollectSku(std::string const& name)
{
    if (std::find(m_skuNames.begin(), m_skuNames.end(), name) == m_skuNames.end())
        m_skuNames.push_back(name);
}

// Visits a node and then its children, gathering the type name and the SKU names used by its
// properties, states and animations. Anything new that is written through SkuIndex or TypeIndex
// must be gathered here too.
void ScreenFileWriter::Collect(ComponentInstantiationDefinition const& node)
{
    std::string typeName = node.GetTypeName().GetValue()._GetPtr();
    if (std::find(m_typeNames.begin(), m_typeNames.end(), typeName) == m_typeNames.end())
        m_typeNames.push_back(typeName);
    std::function<void(QuoinUI::LoadedPropertyMap const&)> collectMap = [this](QuoinUI::LoadedPropertyMap const& map) {
        for (auto pairIt = map.Begin(); pairIt != map.End(); ++pairIt)
        {
            auto const& pair = *pairIt;
            ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
                typedef typename SerializedValueTraits<Type>::Value Value;
                // A LoadedProperty can only be cast to the value type it was made with, so the
                // types that do not match are skipped before the static_cast.
                if (pair.second->GetType() != Type)
                    return;
                auto const& values = static_cast<QuoinUI::LoadedProperty<Value> const*>(pair.second)->GetSkuValues();
                for (auto it = values.Begin(); it != values.End(); ++it)
                    CollectSku(it->first->GetName()._GetPtr());
            });
        }
    };
    collectMap(node.GetLoadedProperties());
    for (auto const& state : node.GetStates())
        collectMap(state.second.m_properties);
    for (auto const& animations : node.GetAnimations())
    {
        // The map's key is gathered here, whereas WriteAnimation looks up m_skuName, so the two
        // must agree.
        for (auto const& animation : animations.second)
            CollectSku(animation.first.GetValue()._GetPtr());
    }
    for (ComponentInstantiationDefinition* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Collect(*child);
}

// Returns the name's position in the table. A name that was not gathered gives the table's size,
// an index past its end, with no error raised.
u32 ScreenFileWriter::SkuIndex(std::string const& name) const
{
    return static_cast<u32>(std::find(m_skuNames.begin(), m_skuNames.end(), name) - m_skuNames.begin());
}

u32 ScreenFileWriter::TypeIndex(std::string const& name) const
{
    return static_cast<u32>(std::find(m_typeNames.begin(), m_typeNames.end(), name) - m_typeNames.begin());
}

std::vector<u8> ScreenFileWriter::WriteFile() const
{
    DataStreamWriter writer(kInitialCapacity, Endian::ENDIANNESS_BIG);
    writer.Write(Loader::kHeaderTag);
    writer.Write(Loader::kNewestVersion);
    writer.Write(u32(0));
    // These bytes are copied through unchanged; the root must supply kOpaqueBlockSize of them.
    writer.WriteBytes(m_root.GetOpaqueBlock(), Loader::kOpaqueBlockSize);
    writer.Write(i32(m_root.GetWorkspaceSize().x));
    writer.Write(i32(m_root.GetWorkspaceSize().y));

    writer.Write(Loader::kStringBlockTag);
    WriteText(writer, m_root.GetVersion().GetValue());
    writer.Write(Loader::kStringTablesTag);
    // SKU names first, type names second, each in the order in which SkuIndex and TypeIndex count
    // them.
    writer.Write(static_cast<u32>(m_skuNames.size()));
    for (std::string const& name : m_skuNames)
        WriteText(writer, name);
    writer.Write(static_cast<u32>(m_typeNames.size()));
    for (std::string const& name : m_typeNames)
        WriteText(writer, name);
    // Every other text is written inline, so the remaining lists stay empty.
    for (u32 list = Loader::kThirdNamesList; list < Loader::kListCount; ++list)
        writer.Write(u32(0));

    // Flattens the tree before writing, because the number of components comes ahead of the first
    // one. Each entry pairs a node with its parent's position in this list.
    std::vector<std::pair<ComponentInstantiationDefinition const*, i32>> nodes;
    std::function<void(ComponentInstantiationDefinition const&, i32)> order = [&](ComponentInstantiationDefinition const& node,
                                                                              i32 parent) {
        // The index is taken before the node is added, and parents come before their children. A
        // root with children A and B, where A has a child C, gives root 0 (parent -1), A 1 (parent
        // 0), C 2 (parent 1) and B 3 (parent 0).
        i32 index = static_cast<i32>(nodes.size());
        nodes.emplace_back(&node, parent);
        for (ComponentInstantiationDefinition* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            order(*child, index);
    };
    order(m_root, -1);
    writer.Write(Loader::kComponentListTag);
    writer.Write(static_cast<u32>(nodes.size()));
    for (auto const& node : nodes)
        WriteComponent(writer, *node.first, node.second);
    writer.Write(Loader::kEndTag);
    // Copies the bytes out, since the writer and its buffer end with this function.
    return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
}

// Writes one component record. Children are not nested in it: the parent index is the only link
// between them, so it must match the order built in WriteFile.
void ScreenFileWriter::WriteComponent(DataStreamWriter& writer, ComponentInstantiationDefinition const& node,
                                      i32 parentIndex) const
{
    writer.Write(SerializedPacketComponentHeader::kTag);
    writer.Write(u32(node.IsTemplateChild() ? 1 : 0));
    writer.Write(u32(0));
    writer.Write(SerializedPacketComponentBody::kBodyMagic);
    WriteText(writer, node.GetId().GetValue());
    writer.Write(parentIndex);
    writer.Write(TypeIndex(node.GetTypeName().GetValue()._GetPtr()));
    // This index and the empty text after it hold no data from the node, but they keep the
    // following fields in their places.
    writer.Write(kUnusedIndex);
    WriteText(writer, AsciiString());
    WriteText(writer, node.GetStyleId().GetValue());
    writer.Write(SerializedPacketComponentBody::kPropertyMagic);
    WritePropertyMap(writer, node.GetLoadedProperties());
    WriteAnimationMap(writer, node);

    writer.Write(node.GetEvents().GetCount());
    for (auto const& event : node.GetEvents())
        WriteEvent(writer, event.first.GetValue(), event.second);

    writer.Write(node.GetStates().GetCount());
    for (auto const& state : node.GetStates())
    {
        writer.Write(SerializedPacketState::kTag);
        WriteText(writer, state.second.m_name.GetValue());
        // Locations are stored as whole numbers, so any fraction is dropped.
        writer.Write(i32(state.second.m_location.x));
        writer.Write(i32(state.second.m_location.y));
        WritePropertyMap(writer, state.second.m_properties);
    }

    QuoinUI::DataSourceComponentBinding const* bindings = node.GetDataBindings().Get();
    // A node may have no binding object; it is then written as a count of 0, the same as an empty
    // one.
    writer.Write(u32(bindings != nullptr ? bindings->GetBindings().size() : 0));
    if (bindings != nullptr)
    {
        for (auto const& binding : bindings->GetBindings())
        {
            writer.Write(SerializedPacketDataSourceBinding::kStartWord);
            WriteText(writer, binding.first);
            // The path is stored in its text form, with the name it is bound to written just
            // before it.
            WriteText(writer, Serialize<QuoinUI::DataSourcePath>(binding.second));
            writer.Write(u32(0));
        }
    }
    writer.Write(SerializedPacketComponentFooter::kMagic);
}

// Writes a property map grouped by value type. An empty map is a single tag; any other has one
// section for each serialized type, even for types it does not use.
void ScreenFileWriter::WritePropertyMap(DataStreamWriter& writer, QuoinUI::LoadedPropertyMap const& map) const
{
    if (map.GetCount() == 0)
    {
        writer.Write(SerializedPacketPropertyMapContainer::kEmptyMapTag);
        return;
    }
    writer.Write(SerializedPacketPropertyMapContainer::kFullMapTag);
    // The order in which ForEachSerializedType visits the types is the order of the sections in
    // the file.
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        typedef typename SerializedValueTraits<Type>::Value Value;
        typedef SerializedPacketPropertySection<Type> Section;
        // The matching properties are listed first because their number has to be written before
        // them.
        std::vector<QuoinUI::LoadedProperty<Value> const*> properties;
        for (auto pairIt = map.Begin(); pairIt != map.End(); ++pairIt)
        {
            auto const& pair = *pairIt;
            if (pair.second->GetType() == Type)
                properties.push_back(static_cast<QuoinUI::LoadedProperty<Value> const*>(pair.second));
        }
        writer.Write(Section::kSectionMagic);
        writer.Write(u32(0));
        // This word tells whether a count and records follow; without entries the section goes
        // straight to its end mark.
        writer.Write(properties.empty() ? Section::kNoEntries : Section::kEntriesFollow);
        if (!properties.empty())
        {
            writer.Write(static_cast<u32>(properties.size()));
            for (QuoinUI::LoadedProperty<Value> const* property : properties)
            {
                WriteText(writer, property->GetName().GetValue());
                writer.Write(SerializedPacketPropertyValue<Type>::kRecordMagic);
                writer.Write(kNoReservedValue);
                // A default value fills this slot in the type's own encoding, so it takes as much
                // room as that type needs. The property's real values follow, one for each SKU.
                WriteValue(writer, Value());
                writer.Write(property->GetSkuValues().GetCount());
                for (auto it = property->GetSkuValues().Begin(); it != property->GetSkuValues().End(); ++it)
                {
                    // Each value is preceded by its SKU's index in the name table, not by the
                    // name.
                    writer.Write(SkuIndex(it->first->GetName()._GetPtr()));
                    WriteValue(writer, it->second);
                }
                writer.Write(u32(0));
            }
        }
        writer.Write(Section::kSectionEnd);
    });
}

// Animations are kept on two levels, by name and then by SKU, and each level is written with its
// own count. The SKU key is not written here, as WriteAnimation stores the SKU itself.
void ScreenFileWriter::WriteAnimationMap(DataStreamWriter& writer, ComponentInstantiationDefinition const& node) const
{
    writer.Write(SerializedPacketAnimationMap::kHeaderTag);
    writer.Write(SerializedPacketAnimationMap::kBodyTag);
    writer.Write(node.GetAnimations().GetCount());
    for (auto const& entry : node.GetAnimations())
    {
        writer.Write(SerializedPacketAnimationMapEntry::kTag);
        WriteText(writer, entry.first.GetValue());
        writer.Write(entry.second.GetCount());
        for (auto const& animation : entry.second)
            WriteAnimation(writer, animation.second);
    }
    writer.Write(SerializedPacketAnimationMap::kFooterTag);
}

// Writes one SKU's version of an animation: its settings, the property tracks grouped by value
// type, then one track of keyframe events.
void ScreenFileWriter::WriteAnimation(DataStreamWriter& writer, ComponentInstantiationAnimation const& animation) const
{
    writer.Write(SerializedPacketAnimation::kCurrentTag);
    writer.Write(SkuIndex(animation.m_skuName.GetValue()._GetPtr()));
    writer.Write(u32(0));
    writer.Write(animation.m_loopCount);
    WriteText(writer, animation.m_nextAnimationName.GetValue());
    writer.Write(animation.m_ghostFrame);
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        typedef typename SerializedValueTraits<Type>::Value Value;
        typedef ComponentInstantiationAnimation::KeyFrameTrack<Value> Track;
        std::vector<Track const*> tracks;
        for (auto const& entry : animation.GetTracks())
        {
            // Null tracks and those of other types are left out before counting, so the count
            // matches the tracks that follow. The type test also makes the cast below valid.
            if (entry.second != nullptr && entry.second->GetPropertyType() == Type)
                tracks.push_back(static_cast<Track const*>(entry.second.get()));
        }
        // Unlike a property section, a type without tracks is marked by nothing but a count of 0,
        // so the types must keep their order.
        writer.Write(static_cast<u32>(tracks.size()));
        for (Track const* track : tracks)
        {
            writer.Write(SerializedTrackTags::kTrack);
            WriteText(writer, track->GetPropertyName().GetValue());
            writer.Write(track->GetNumKeyframes());
            for (auto const& keyframe : track->GetKeyframes())
            {
                writer.Write(SerializedKeyframeTags::kCurrent);
                writer.Write(keyframe.GetTimeMillis());
                writer.Write(static_cast<u32>(keyframe.GetInterpolation()));
                writer.Write(u32(keyframe.IsGhost() ? 1 : 0));
                WriteValue(writer, keyframe.GetValue());
            }
            writer.Write(static_cast<u32>(track->GetGhostInterpolation()));
        }
    });
    // The events follow the layout of a property track with an empty name: tag, name, count,
    // keyframes and one closing word.
    writer.Write(SerializedTrackTags::kTrack);
    WriteText(writer, AsciiString());
    writer.Write(static_cast<u32>(animation.GetKeyframeEvents().size()));
    for (ComponentInstantiationAnimation::KeyframeEvent const& keyframe : animation.GetKeyframeEvents())
    {
        writer.Write(SerializedKeyframeTags::kCurrent);
        writer.Write(keyframe.GetTimeMillis());
        // These two zeros stand where a property keyframe has its interpolation and ghost flag,
        // and the event then takes the place of the value.
        writer.Write(u32(0));
        writer.Write(u32(0));
        WriteEvent(writer, AsciiString(), keyframe.GetCommands());
    }
    // Fills the place that the ghost interpolation has at the end of a property track.
    writer.Write(u32(0));
}

} // namespace Vantle
