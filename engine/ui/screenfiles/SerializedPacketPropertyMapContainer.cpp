/*
 * Reads a property map as a tag followed by one section per property type, each section holding
 * named entries with a default, per-SKU values and a value list. Sections carry no type mark, so
 * their place in the sequence alone tells which type's traits decode them. A colour channel
 * conversion for floats sits alongside.
 */
#include "ui/screenfiles/SerializedPacketPropertyMapContainer.h"

#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

template <UIPropertyType::UIPropertyType Type>
static void ReadValue(DataStreamReader& stream, SerializedPacketPropertyValue<Type>& value)
{
    typedef SerializedValueTraits<Type> Traits;
    stream.Read(value.m_magic);
    stream.Read(value.m_reserved);
    Traits::Read(stream, value.m_defaultValue);
    value.m_skuValues.Read(stream, [&stream](std::pair<u32, typename Traits::Packet>& pair) {
        stream.Read(pair.first);
        Traits::Read(stream, pair.second);
    });
    value.m_values.Read(stream, [&stream](typename Traits::Packet& packet) { Traits::Read(stream, packet); });
}

template <UIPropertyType::UIPropertyType Type>
static void ReadSection(SerializedScreenFileReader& reader, SerializedPacketPropertySection<Type>& section)
{
    typedef SerializedPacketPropertySection<Type> Section;
    DataStreamReader& stream = reader.GetStream();
    stream.Read(section.m_magic);
    // A wrong section magic ends only the header; the map reads on.
    if (section.m_magic == Section::kSectionMagic)
    {
        if (reader.GetFileVersion() == SerializedLoaderPacket::kOldestVersion)
            stream.Read(section.m_extra);
        stream.Read(section.m_reserved);
    }
    // A word other than kEntriesFollow leaves the entry list empty, and the end word comes next.
    stream.Read(section.m_entriesWord);
    if (section.m_entriesWord == Section::kEntriesFollow)
    {
        section.m_entries.Read(stream, [&reader, &stream](SerializedPacketPropertyEntry<Type>& entry) {
            Read(reader, entry.m_name);
            ReadValue(stream, entry.m_value);
        });
    }
    stream.Read(section.m_end);
}

bool Read(SerializedScreenFileReader& reader, SerializedPacketPropertyMapContainer& map)
{
    reader.GetStream().Read(map.m_tag);
    if (map.m_tag == SerializedPacketPropertyMapContainer::kEmptyMapTag)
        return true;
    if (map.m_tag != SerializedPacketPropertyMapContainer::kFullMapTag &&
        map.m_tag != SerializedPacketPropertyMapContainer::kCompactMapTag)
        return false;
    // The visiting order is the file layout: changing it would decode sections as the wrong type.
    // A compact map skips the unsigned int section without consuming a word.
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        if (map.HasSection(Type))
            ReadSection(reader, map.m_sections.Get<Type>());
    });
    return true;
}

u8 SerializedColourChannel(float value)
{
    // The negated test also catches NaN, which fails both comparisons. Casting a float outside the
    // i32 range is undefined, so such input gives 0.
    static const float kIntegerLimit = 2147483648.0f;
    if (!(value > -kIntegerLimit && value < kIntegerLimit))
        return 0;
    // Truncates toward zero, then wraps instead of clamping: 256.7 gives 0 and -1.5 gives 255.
    return static_cast<u8>(static_cast<i32>(value) & 0xFF);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
