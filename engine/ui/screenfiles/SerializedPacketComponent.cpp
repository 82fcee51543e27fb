/*
 * Reads one component record as header, body and footer, and returns false at the first part whose
 * tag or check fails. The fields follow each other without gaps, so one wrong read shifts all
 * later ones; the magic words between the parts are where such a shift shows up. The file version
 * decides whether two optional fields are read.
 */
#include "ui/screenfiles/SerializedPacketComponent.h"

#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

bool SerializedPacketComponentBody::Read(SerializedScreenFileReader& reader)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(m_magic);
    if (m_magic != kBodyMagic)
        return false;
    // The Serialization:: prefix is needed because the member Read hides the free functions of
    // that name.
    Serialization::Read(reader, m_id);
    stream.Read(m_parentIndex);
    stream.Read(m_templateIndex);
    stream.Read(m_reservedIndex);
    Serialization::Read(reader, m_reservedText);
    // In an older file the properties follow at once, and m_style keeps its initial value.
    if (reader.GetFileVersion() >= SerializedLoaderPacket::kStyleVersion)
        Serialization::Read(reader, m_style);
    stream.Read(m_propertyMagic);
    if (m_propertyMagic != kPropertyMagic)
        return false;
    if (!Serialization::Read(reader, m_properties))
        return false;
    // A damaged animation map or list misplaces the stream; the footer check finds it.
    Serialization::Read(reader, m_animations);
    m_events.Read(stream, [&reader](SerializedPacketEvent& event) { Serialization::Read(reader, event); });
    m_states.Read(stream, [&reader](SerializedPacketState& state) { Serialization::Read(reader, state); });
    m_bindings.Read(stream, [&stream](SerializedPacketDataSourceBinding& binding) { Serialization::Read(stream, binding); });
    return true;
}

bool SerializedPacketComponentFooter::Read(DataStreamReader& stream)
{
    stream.Read(m_magic);
    return m_magic == kMagic;
}

bool Read(SerializedScreenFileReader& reader, SerializedPacketComponentHeader& header)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(header.m_tag);
    if (header.m_tag != SerializedPacketComponentHeader::kTag)
        return false;
    // The test is for equality: only the oldest version has this extra word, and any newer one
    // goes straight on to the next field.
    if (reader.GetFileVersion() == SerializedLoaderPacket::kOldestVersion)
        stream.Read(header.m_extra);
    stream.Read(header.m_templateChild);
    stream.Read(header.m_reserved);
    return true;
}

bool Read(SerializedScreenFileReader& reader, SerializedPacketComponent& component)
{
    // A failed header stops the evaluation before the body is read. After a false result the
    // component can be partly filled.
    if (!Read(reader, component.m_header) || !component.m_body.Read(reader))
        return false;
    return component.m_footer.Read(reader.GetStream());
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
