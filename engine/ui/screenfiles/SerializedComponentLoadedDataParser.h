#pragma once

#include "definitions/properties/LoadedPropertyMap.h"
#include "ui/definitions/ComponentInstantiationAnimation.h"

namespace Vantle
{

class ComponentInstantiationDefinition;

namespace QuoinUI
{
namespace Serialization
{

class SerializedLoaderPacket;
class SerializedPacketPropertyMapContainer;
struct SerializedPacketAnimation;
struct SerializedPacketComponent;

/// Turns the packets of one component record into the content of one definition node: loaded
/// properties per SKU, animations per name and SKU, events, states and the binding table. Holds
/// nothing between calls; reports nothing.
class SerializedComponentLoadedDataParser
{
public:
    static void DeserializePropertyMaps(ComponentInstantiationDefinition& node, SerializedLoaderPacket& loader,
                                        SerializedPacketComponent const& packet);
    static void DeserializeAnimations(ComponentInstantiationDefinition& node, SerializedLoaderPacket& loader,
                                      SerializedPacketComponent const& packet);
    static void DeserializeEvents(ComponentInstantiationDefinition& node, SerializedLoaderPacket& loader,
                                  SerializedPacketComponent const& packet);
    static void DeserializeStates(ComponentInstantiationDefinition& node, SerializedLoaderPacket& loader,
                                  SerializedPacketComponent const& packet);
    /// Replaces the node's binding table when the record has bindings; keeps it otherwise.
    static void DeserializeDataBindings(ComponentInstantiationDefinition& node, SerializedLoaderPacket& loader,
                                        SerializedPacketComponent const& packet);
    /// Fills a loaded property map from a property map (the node's own or a state's).
    static void DeserializePropertyMapContainer(LoadedPropertyMap& map, SerializedLoaderPacket& loader,
                                                SerializedPacketPropertyMapContainer const& container);
    static void DeserializeAnimation(ComponentInstantiationAnimation& animation, SerializedLoaderPacket& loader,
                                     SerializedPacketAnimation const& record);
    /// Adds the typed tracks, then the event keyframes.
    static void DeserializeAllAnimationTracks(ComponentInstantiationAnimation& animation, SerializedLoaderPacket& loader,
                                              SerializedPacketAnimation const& record);
    static void DeserializeAnimationEventTrack(ComponentInstantiationAnimation& animation, SerializedLoaderPacket& loader,
                                               SerializedPacketAnimation const& record);
};

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
