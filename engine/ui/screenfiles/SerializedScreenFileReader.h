#pragma once

#include "core/base/Endian.h"
#include "core/base/Types.h"
#include "core/streams/DataStreamReader.h"

#include <memory>

namespace Vantle
{

class File;

namespace QuoinUI
{
namespace Serialization
{

class SerializedLoaderPacket;
class SerializedPacketString;

/// The reader of one binary screen file: the stream over the file and the loader packet that
/// later packets look their types, SKUs and table entries up in. Used for one load, by one thread.
class SerializedScreenFileReader
{
public:
    /// The byte-order word the UI manager opens screen files with (big-endian).
    static constexpr Endian::Endianness kScreenFileEndianness = Endian::ENDIANNESS_BIG;

    /// The file stays the caller's and must stay open for the reader's life.
    SerializedScreenFileReader(File& file, Endian::Endianness endianness);
    /// Reads a block the caller keeps alive.
    SerializedScreenFileReader(void const* data, u32 size, Endian::Endianness endianness);
    ~SerializedScreenFileReader();
    SerializedScreenFileReader(SerializedScreenFileReader const&) = delete;
    SerializedScreenFileReader& operator=(SerializedScreenFileReader const&) = delete;

    DataStreamReader& GetStream() { return m_stream; }
    SerializedLoaderPacket& GetLoaderPacket() { return *m_loaderPacket; }
    SerializedLoaderPacket const& GetLoaderPacket() const { return *m_loaderPacket; }
    /// The header's version word; 0 until the header has been read.
    u32 GetFileVersion() const;

private:
    DataStreamReader m_stream;
    std::unique_ptr<SerializedLoaderPacket> m_loaderPacket;
};

/// Reads one string packet and resolves a table reference against the loader packet (no entry
/// when the table or the index is unknown).
bool Read(SerializedScreenFileReader& reader, SerializedPacketString& packet);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
