/*
 * Converts the packets of one component into the loaded data of its
 * ComponentInstantiationDefinition: properties, animations, events, states and data bindings, with
 * one function for each part. Most names pass through ResolveName, which prefers the loader's
 * string tables to the packet's own text, and values pass through the Convert function of their
 * type's traits. SKU indices are looked up in the loader, and data for an index it can't resolve
 * is dropped. Components and states share DeserializePropertyMapContainer, while animations are
 * handled in steps, from the name map down to typed tracks and the event track.
 */
#include "ui/screenfiles/SerializedComponentLoadedDataParser.h"

#include "definitions/datasources/DataSourcePath.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedPacketComponent.h"

#include <memory>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

/// Curve numbers from this value on stand for Invalid.
static const u32 kLerpCurveCount = 39;
static const i32 kInvalidLerp = -1;

/// A name in the target table: the loader's entry when the packet refers to that very table and
/// the entry exists, else the packet's text (a resolved entry's, or its own).
template <typename Table>
static Internal::IDString<Table> ResolveName(SerializedPacketString const& packet, SerializedLoaderPacket const& loader)
{
    Internal::IDString<Table> name;
    // Table id 0 means the packet names no table. The ids have to match because an entry of
    // another table would not be a valid value for this kind of name.
    if (packet.GetTableId() != 0 && packet.GetTableId() == SerializedPacketString::GetStringTableId(Table::GetInstance()))
    {
        Internal::IDStringAbstract const* entry = loader.GetStringTableEntry(packet.GetTableId(), packet.GetEntryIndex());
        if (entry != nullptr)
        {
            // Takes the value from the table entry, without going through its text.
            name.SetValueInternal(*entry);
            return name;
        }
    }
    // A null text becomes an empty name, which the animation and event readers then test for and
    // skip.
    char const* text = packet.c_str();
    name = AsciiString(text != nullptr ? text : "");
    return name;
}

// Keeps the parameters in packet order. They are resolved in the default string table, but the
// command's own name in the event command table.
static UIEventCommand MakeCommand(SerializedPacketEventCommand const& command, SerializedLoaderPacket const& loader)
{
    std::vector<UIEventCommand::Parameter> parameters;
    parameters.reserve(command.m_parameters.GetCount());
    for (SerializedPacketString const& parameter : command.m_parameters)
        parameters.push_back(ResolveName<Internal::IDStringTableDefault>(parameter, loader));
    return UIEventCommand(ResolveName<Internal::EventCommandNameTable>(command.m_name, loader), parameters);
}

void SerializedComponentLoadedDataParser::DeserializePropertyMaps(ComponentInstantiationDefinition& node,
                                                                  SerializedLoaderPacket& loader,
                                                                  SerializedPacketComponent const& packet)
{
    DeserializePropertyMapContainer(node.GetLoadedProperties(), loader, packet.m_body.m_properties);
}

// Fills the map one property type at a time. It serves both a component's own properties and those
// of each of its states.
void SerializedComponentLoadedDataParser::DeserializePropertyMapContainer(LoadedPropertyMap& map,
                                                                          SerializedLoaderPacket& loader,
                                                                          SerializedPacketPropertyMapContainer const& container)
{
    // The lambda is run for the different property types, so the return below only moves on to the
    // next type and does not end the function.
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        typedef SerializedValueTraits<Type> Traits;
        if (!container.HasSection(Type))
            return;
        for (SerializedPacketPropertyEntry<Type> const& entry : container.m_sections.template Get<Type>().m_entries)
        {
            // A property without any SKU value is not created at all, so it leaves what the map
            // already has under that name alone.
            if (entry.m_value.m_skuValues.IsEmpty())
                continue;
            LoadedProperty<typename Traits::Value>* property =
                new LoadedProperty<typename Traits::Value>(ResolveName<Internal::PropertyNameTable>(entry.m_name, loader));
            // The property is handed to the map first and filled afterwards through the same
            // pointer, so this relies on the map holding on to this very object.
            map.SetProperty(property);
            for (std::pair<u32, typename Traits::Packet> const& pair : entry.m_value.m_skuValues)
            {
                SkuDefinition* sku = loader.GetSkuAt(pair.first);
                // A SKU that appears twice keeps the later value. If none of the indices resolves,
                // the property still stays in the map, without values.
                if (sku != nullptr)
                    property->GetSkuValues().FindOrAppend(sku) = Traits::Convert(pair.second);
            }
        }
    });
}

// Builds a two-level map, from animation name to SKU name to animation. Entries whose name
// resolves to an empty one are skipped.
void SerializedComponentLoadedDataParser::DeserializeAnimations(ComponentInstantiationDefinition& node,
                                                                SerializedLoaderPacket& loader,
                                                                SerializedPacketComponent const& packet)
{
    typedef ComponentInstantiationDefinition::SkuAnimationMap SkuAnimationMap;
    for (SerializedPacketAnimationMapEntry const& entry : packet.m_body.m_animations.m_entries)
    {
        ComponentInstantiationAnimation::Name name = ResolveName<Internal::AnimationNameTable>(entry.m_name, loader);
        if (name.IsEmpty())
            continue;
        // A later entry of the same name replaces everything an earlier one gave.
        SkuAnimationMap& skuAnimations = node.GetAnimations()[name];
        skuAnimations = SkuAnimationMap();
        // The name keeps its entry even when no record below has a known SKU; it then holds no
        // animations.
        for (SerializedPacketAnimation const& record : entry.m_animations)
        {
            SkuDefinition* sku = loader.GetSkuAt(record.m_skuIndex);
            if (sku == nullptr)
                continue;
            ComponentInstantiationAnimation::SkuName skuName(sku->GetName());
            ComponentInstantiationAnimation& animation = skuAnimations[skuName];
            // Starts from a new animation, so a second record for the same SKU replaces the first
            // instead of adding tracks to it. The names have to be set after this assignment,
            // which would otherwise wipe them.
            animation = ComponentInstantiationAnimation(node.GetTypeTemplate());
            animation.m_name = name;
            animation.m_skuName = skuName;
            DeserializeAnimation(animation, loader, record);
        }
    }
}

void SerializedComponentLoadedDataParser::DeserializeAnimation(ComponentInstantiationAnimation& animation,
                                                               SerializedLoaderPacket& loader,
                                                               SerializedPacketAnimation const& record)
{
    animation.m_loopCount = record.m_loopCount;
    animation.m_nextAnimationName = ResolveName<Internal::AnimationNameTable>(record.m_nextAnimation, loader);
    animation.m_ghostFrame = record.m_hasGhostFrame;
    DeserializeAllAnimationTracks(animation, loader, record);
}

// Adds the keyframes of the typed tracks first and the event track last. The animation is expected
// to be new, since nothing is cleared here.
void SerializedComponentLoadedDataParser::DeserializeAllAnimationTracks(ComponentInstantiationAnimation& animation,
                                                                        SerializedLoaderPacket& loader,
                                                                        SerializedPacketAnimation const& record)
{
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        typedef SerializedValueTraits<Type> Traits;
        typedef typename Traits::Value Value;
        for (SerializedPacketAnimationTrack<Type> const& trackRecord : record.m_tracks.template Get<Type>())
        {
            // Skipped before the track is requested, so a record without keyframes creates no
            // empty track.
            if (trackRecord.m_keyframes.IsEmpty())
                continue;
            ComponentInstantiationAnimation::PropertyName name =
                ResolveName<Internal::PropertyNameTable>(trackRecord.m_propertyName, loader);
            ComponentInstantiationAnimation::KeyFrameTrack<Value>& track = animation.GetOrCreateTrack<Value>(name.GetValue());
            track.SetGhostInterpolation(static_cast<i32>(trackRecord.m_ghostInterpolation));
            for (SerializedPacketKeyframe<Type> const& keyframeRecord : trackRecord.m_keyframes)
            {
                ComponentInstantiationAnimation::KeyFrameType<Value> keyframe;
                keyframe.SetTimeMillis(keyframeRecord.m_timeMillis);
                keyframe.SetValue(Traits::Convert(keyframeRecord.m_value));
                // Curve numbers 0 to 38 are kept as they are; 39 and above become -1, the Invalid
                // value.
                keyframe.SetInterpolation(keyframeRecord.m_interpolation < kLerpCurveCount
                                              ? static_cast<i32>(keyframeRecord.m_interpolation)
                                              : kInvalidLerp);
                // Only the value 1 marks a ghost keyframe; any other number, such as 2, is stored
                // as 0.
                keyframe.SetGhost(keyframeRecord.m_ghost == 1 ? 1 : 0);
                track.AddKeyframe(keyframe);
            }
        }
    });
    // Events have no property type, so they are read once, outside the loop over the types.
    DeserializeAnimationEventTrack(animation, loader, record);
}

void SerializedComponentLoadedDataParser::DeserializeAnimationEventTrack(ComponentInstantiationAnimation& animation,
                                                                         SerializedLoaderPacket& loader,
                                                                         SerializedPacketAnimation const& record)
{
    for (SerializedPacketEventKeyframe const& keyframeRecord : record.m_eventTrack.m_keyframes)
    {
        // Every record makes its own event keyframe, also at a time an earlier one has.
        animation.GetKeyframeEvents().emplace_back(keyframeRecord.m_timeMillis);
        // Fetched again for each record, because appending the next keyframe may move the earlier
        // ones.
        ComponentInstantiationAnimation::KeyframeEvent& keyframe = animation.GetKeyframeEvents().back();
        for (SerializedPacketEventCommand const& command : keyframeRecord.m_event.m_commands)
            keyframe.GetCommands().push_back(MakeCommand(command, loader));
    }
}

// Maps each event name to its list of commands, kept in packet order because that is the order
// they are appended in.
void SerializedComponentLoadedDataParser::DeserializeEvents(ComponentInstantiationDefinition& node,
                                                            SerializedLoaderPacket& loader,
                                                            SerializedPacketComponent const& packet)
{
    for (SerializedPacketEvent const& event : packet.m_body.m_events)
    {
        ComponentInstantiationDefinition::EventMap::Key name = ResolveName<Internal::EventCommandNameTable>(event.m_name, loader);
        if (name.IsEmpty())
            continue;
        std::vector<UIEventCommand>& commands = node.GetEvents()[name];
        // A later event of the same name replaces the earlier commands. An event without commands
        // still leaves an entry with an empty list.
        commands.clear();
        for (SerializedPacketEventCommand const& command : event.m_commands)
            commands.push_back(MakeCommand(command, loader));
    }
}

// Stores each state under its name, with its location and its own set of properties.
void SerializedComponentLoadedDataParser::DeserializeStates(ComponentInstantiationDefinition& node,
                                                            SerializedLoaderPacket& loader,
                                                            SerializedPacketComponent const& packet)
{
    for (SerializedPacketState const& record : packet.m_body.m_states)
    {
        // The name comes from the packet's own text and is not resolved through the loader's
        // tables. An empty name is not skipped here, unlike those of events and animations.
        char const* text = record.m_name.c_str();
        ComponentStateLoadedData::Name name(AsciiString(text != nullptr ? text : ""));
        ComponentStateLoadedData& state = node.GetStates()[name];
        // Resets the entry so that a repeated name does not mix the properties of two states. The
        // fields are filled in only after this.
        state = ComponentStateLoadedData();
        state.m_name = name;
        state.m_location = _Point2D<int>(record.m_locationX, record.m_locationY);
        DeserializePropertyMapContainer(state.m_properties, loader, record.m_properties);
    }
}

// The loader is not needed, because property names and paths are both taken from the packet's own
// text.
void SerializedComponentLoadedDataParser::DeserializeDataBindings(ComponentInstantiationDefinition& node,
                                                                  SerializedLoaderPacket&,
                                                                  SerializedPacketComponent const& packet)
{
    // Without bindings the node is left untouched: it is given no empty object, and any bindings
    // it already had stay.
    if (packet.m_body.m_bindings.IsEmpty())
        return;
    SmartPtr<DataSourceComponentBinding> bindings(new DataSourceComponentBinding());
    for (SerializedPacketDataSourceBinding const& binding : packet.m_body.m_bindings)
    {
        char const* name = binding.m_propertyName.c_str();
        char const* path = binding.m_path.c_str();
        bindings->SetBinding(AsciiString(name != nullptr ? name : ""), Deserialize<DataSourcePath>(path != nullptr ? path : ""));
    }
    // Handed over once every binding is in, and it takes the place of the node's earlier bindings
    // as a whole.
    node.SetDataBindings(bindings);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
