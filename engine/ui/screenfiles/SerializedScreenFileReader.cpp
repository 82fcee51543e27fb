/*
 * Ties the stream over one screen file to the loader packet that later packets are resolved
 * against. The header and string tables have to be in that packet before a string that refers to a
 * table is read.
 */
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedPacketString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

SerializedScreenFileReader::SerializedScreenFileReader(File& file, Endian::Endianness endianness)
    : m_stream(file, endianness), m_loaderPacket(new SerializedLoaderPacket())
{
}

SerializedScreenFileReader::SerializedScreenFileReader(void const* data, u32 size, Endian::Endianness endianness)
    : m_stream(data, size, endianness), m_loaderPacket(new SerializedLoaderPacket())
{
}

SerializedScreenFileReader::~SerializedScreenFileReader()
{
}

u32 SerializedScreenFileReader::GetFileVersion() const
{
    return m_loaderPacket->GetFileVersion();
}

bool Read(SerializedScreenFileReader& reader, SerializedPacketString& packet)
{
    bool result = ReadInternal(reader.GetStream(), packet);
    // Id 0 is not looked up. The lookup does not depend on the read's result, which is returned
    // unchanged.
    if (packet.GetTableId() != 0)
        packet.SetResolvedEntry(reader.GetLoaderPacket().GetStringTableEntry(packet.GetTableId(), packet.GetEntryIndex()));
    return result;
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
