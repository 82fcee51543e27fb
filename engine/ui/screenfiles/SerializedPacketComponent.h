#pragma once

#include "core/base/Types.h"
#include "ui/screenfiles/SerializedPacketAnimationMap.h"
#include "ui/screenfiles/SerializedPacketDataSourceBinding.h"
#include "ui/screenfiles/SerializedPacketEvent.h"
#include "ui/screenfiles/SerializedPacketList.h"
#include "ui/screenfiles/SerializedPacketPropertyMapContainer.h"
#include "ui/screenfiles/SerializedPacketState.h"
#include "ui/screenfiles/SerializedPacketString.h"

namespace Vantle
{

class DataStreamReader;

namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

struct SerializedPacketComponentHeader
{
    static constexpr u32 kTag = 0x55494348u; // "UICH"

    u32 m_tag = kTag;
    /// Only in the oldest version's files.
    u32 m_extra = 0;
    /// True for a component of a component definition's own template.
    u32 m_templateChild = 0;
    u32 m_reserved = 0;
};

/// A component's identity, place in the tree, type, style, values, animations, events, states
/// and bindings.
struct SerializedPacketComponentBody
{
    static constexpr u32 kBodyMagic = 0xCB980001u;
    static constexpr u32 kPropertyMagic = 0xCB980B91u;

    u32 m_magic = kBodyMagic;
    SerializedPacketString m_id;
    /// Position of the parent in the file's component list; negative for none.
    i32 m_parentIndex = -1;
    /// Position in the loader packet's component type names.
    u32 m_templateIndex = 0xFFFFFFFFu;
    u32 m_reservedIndex = 0xFFFFFFFFu;
    SerializedPacketString m_reservedText;
    SerializedPacketString m_style;
    u32 m_propertyMagic = kPropertyMagic;
    SerializedPacketPropertyMapContainer m_properties;
    SerializedPacketAnimationMap m_animations;
    SerializedPacketList<SerializedPacketEvent> m_events;
    SerializedPacketList<SerializedPacketState> m_states;
    SerializedPacketList<SerializedPacketDataSourceBinding> m_bindings;

    /// Reads the body; false when a magic word or the property map tag is wrong.
    bool Read(SerializedScreenFileReader& reader);
};

struct SerializedPacketComponentFooter
{
    static constexpr u32 kMagic = 0xCF980001u;

    u32 m_magic = kMagic;

    /// Reads the footer word; true when it is the footer magic.
    bool Read(DataStreamReader& stream);
};

/// One component of a screen file: header, body and footer.
struct SerializedPacketComponent
{
    SerializedPacketComponentHeader m_header;
    SerializedPacketComponentBody m_body;
    SerializedPacketComponentFooter m_footer;
};

/// Reads the header; false when its tag is wrong, and then nothing after the tag was read.
bool Read(SerializedScreenFileReader& reader, SerializedPacketComponentHeader& header);
/// Reads a whole component packet; true when header, body and footer were all sound.
bool Read(SerializedScreenFileReader& reader, SerializedPacketComponent& component);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
