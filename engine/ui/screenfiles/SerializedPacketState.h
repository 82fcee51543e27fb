#pragma once

#include "core/base/Types.h"
#include "ui/screenfiles/SerializedPacketPropertyMapContainer.h"
#include "ui/screenfiles/SerializedPacketString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

/// A named state of a component: a location and the property values it switches to.
struct SerializedPacketState
{
    static constexpr u32 kTag = 0x53504353u; // "SPCS"

    u32 m_tag = kTag;
    SerializedPacketString m_name;
    i32 m_locationX = 0;
    i32 m_locationY = 0;
    SerializedPacketPropertyMapContainer m_properties;
};

/// Reads one state; true when its tag matched and its property map was read. A wrong tag ends the
/// state after the tag.
bool Read(SerializedScreenFileReader& reader, SerializedPacketState& state);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
