#pragma once

#include "core/base/Types.h"
#include "ui/screenfiles/SerializedPacketList.h"
#include "ui/screenfiles/SerializedPacketString.h"
#include "ui/screenfiles/SerializedTypedRecords.h"
#include "ui/screenfiles/SerializedValueTraits.h"

#include <utility>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

/// The values of one property: a default, the values per SKU index and a value list.
template <UIPropertyType::UIPropertyType Type>
struct SerializedPacketPropertyValue
{
    typedef typename SerializedValueTraits<Type>::Packet Packet;

    static constexpr u32 kRecordMagic = 0x0007DEE1u;
    static constexpr u32 kNewReserved = 0xFFFFFFFFu;

    u32 m_magic = kRecordMagic;
    u32 m_reserved = kNewReserved;
    /// Kept; no definition uses it.
    Packet m_defaultValue = Packet();
    /// (SKU index, value) pairs; the index is a position in the loader packet's SKU list.
    SerializedPacketList<std::pair<u32, Packet>> m_skuValues;
    /// Kept; no definition uses it.
    SerializedPacketList<Packet> m_values;
};

/// One property of a section: its name and its values.
template <UIPropertyType::UIPropertyType Type>
struct SerializedPacketPropertyEntry
{
    SerializedPacketString m_name;
    SerializedPacketPropertyValue<Type> m_value;
};

/// The properties of one type in a property map.
template <UIPropertyType::UIPropertyType Type>
struct SerializedPacketPropertySection
{
    static constexpr u32 kSectionMagic = 0x0007AAA1u;
    static constexpr u32 kEntriesFollow = 0x0007BBB1u;
    static constexpr u32 kNoEntries = 0x0007BBBEu;
    static constexpr u32 kSectionEnd = 0x0007FFF1u;

    u32 m_magic = kSectionMagic;
    /// Only in the oldest version's files.
    u32 m_extra = 0;
    u32 m_reserved = 0;
    u32 m_entriesWord = kEntriesFollow;
    SerializedPacketList<SerializedPacketPropertyEntry<Type>> m_entries;
    u32 m_end = kSectionEnd;
};

/// The property values of a component or a state: one section per property type.
class SerializedPacketPropertyMapContainer
{
public:
    static constexpr u32 kFullMapTag = 0x53504D46u;      // "SPMF": ten sections
    static constexpr u32 kCompactMapTag = 0x53504D43u;   // "SPMC": nine, without unsigned int
    static constexpr u32 kEmptyMapTag = 0x53504D45u;     // "SPME": no sections

    u32 m_tag = kFullMapTag;
    SerializedTypedRecords<SerializedPacketPropertySection> m_sections;

    /// Whether the map holds a section of that type.
    bool HasSection(UIPropertyType::UIPropertyType type) const
    {
        return m_tag == kFullMapTag || (m_tag == kCompactMapTag && type != UIPropertyType::UIPT_uint);
    }
};

/// Reads a property map; false for an unknown map tag.
bool Read(SerializedScreenFileReader& reader, SerializedPacketPropertyMapContainer& map);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
