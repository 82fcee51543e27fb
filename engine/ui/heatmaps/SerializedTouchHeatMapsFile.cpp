/*
 * Loads and saves a set of heat maps as one stream: a header, then a body of metadata and map
 * records, either plain or packed into a single zlib block. Loading runs from Load through
 * LoadHeatMaps to the raw or the LZW reader, and both of these end in ReadBody; saving mirrors
 * this and ends in WriteBody, so the two forms share one body layout. The header fields live in
 * the object and steer the rest: version and compression must be read before the body can be, and
 * must be set before the header is written.
 */
#include "ui/heatmaps/SerializedTouchHeatMapsFile.h"

#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/LZW.h"
#include "ui/heatmaps/TouchHeatMap.h"

#include <algorithm>
#include <memory>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

namespace
{

/// Nested streams keep the file's byte order.
const Endian::Endianness kFileEndianness = Endian::ENDIANNESS_BIG;
/// Reserved at first for the uncompressed body of a compressed save.
const u32 kBodyBufferBytes = 4096;
/// The compression words of the header.
const u32 kCompressionNone = 0;
const u32 kCompressionZlib = 1;

} // namespace

// A new object can be saved without loading first: it carries a valid header for the current
// version, with compression on.
SerializedTouchHeatMapsFile::SerializedTouchHeatMapsFile()
    : m_magic(kMagic), m_version(kCurrentVersion), m_compression(kCompressionZlib), m_mapCount(0),
      m_headerEnd(kHeaderEnd)
{
}

// Deletes the maps still listed, so a caller that listed maps of another owner must call
// ReleaseHeatMaps before the object goes away.
SerializedTouchHeatMapsFile::~SerializedTouchHeatMapsFile()
{
    m_metadata.Clear();
    ClearHeatMaps();
}

void SerializedTouchHeatMapsFile::ClearHeatMaps()
{
    // Entries that a caller took over and set to null may stay in the list, as deleting null does
    // nothing.
    for (Analytics::TouchHeatMap* map : m_heatMaps)
        delete map;
    m_heatMaps.clear();
    m_mapCount = 0;
}

// Each field lands in its member as it is read, and a wrong magic or version stops the read before
// the later fields are touched.
bool SerializedTouchHeatMapsFile::ReadHeader(DataStreamReader& reader)
{
    reader.Read(m_magic);
    if (m_magic != kMagic)
        return false;
    reader.Read(m_version);
    if (m_version != kVersionWithoutMetadata && m_version != kCurrentVersion)
        return false;
    reader.Read(m_compression);
    reader.Read(m_mapCount);
    reader.Read(m_headerEnd);
    // One error check at the end covers the reads of all five words.
    return m_headerEnd == kHeaderEnd && !reader.HasError();
}

bool SerializedTouchHeatMapsFile::WriteHeader(DataStreamWriter& writer)
{
    writer.Write(m_magic);
    writer.Write(m_version);
    writer.Write(m_compression);
    writer.Write(m_mapCount);
    writer.Write(m_headerEnd);
    return !writer.HasError();
}

bool SerializedTouchHeatMapsFile::Load(DataStreamReader& reader, SerializedTouchHeatMapsFile& file)
{
    // ReadBody appends to the list, so the old maps have to go first or the file would hold both
    // sets.
    file.m_metadata.Clear();
    file.ClearHeatMaps();
    return LoadHeatMaps(reader, file);
}

bool SerializedTouchHeatMapsFile::LoadHeatMaps(DataStreamReader& reader, SerializedTouchHeatMapsFile& file)
{
    if (!file.ReadHeader(reader))
        return false;
    // Stays false for a compression word other than 0 or 1, so an unknown form is handled like a
    // damaged body.
    bool loaded = false;
    if (file.m_compression == kCompressionNone)
        loaded = LoadHeatMaps_Raw(reader, 0, file.m_mapCount, file);
    else if (file.m_compression == kCompressionZlib)
        loaded = LoadHeatMaps_LZW(reader, 0, file.m_mapCount, file);
    if (!loaded)
    {
        // A damaged file gives nothing: keeping the maps read before the damage would hand the
        // caller a partial set as if it were the whole file.
        u32 const count = file.m_mapCount;
        // Clearing also zeroes the count, so the header's number is put back afterwards: if the
        // third of 5 records is damaged, the list ends up empty while GetMapCount still returns 5.
        file.ClearHeatMaps();
        file.m_mapCount = count;
    }
    return loaded;
}

// Maps join the file one at a time, so after a failure the earlier ones are still listed;
// LoadHeatMaps deletes them.
bool SerializedTouchHeatMapsFile::ReadBody(DataStreamReader& reader, u32 version, u32 mapCount,
                                           SerializedTouchHeatMapsFile& file)
{
    if (version == kVersionWithoutMetadata)
        file.m_metadata.Clear();
    else if (!Read(reader, file.m_metadata))
        return false;
    // The count is not trusted for a reservation: records are read one by one until the data ends.
    for (u32 index = 0; index < mapCount; ++index)
    {
        Analytics::TouchHeatMap* map = nullptr;
        if (!Analytics::TouchHeatMap::Read(reader, map))
            return false;
        file.m_heatMaps.push_back(map);
    }
    return !reader.HasError();
}

bool SerializedTouchHeatMapsFile::LoadHeatMaps_Raw(DataStreamReader& reader, unsigned, unsigned mapCount,
                                                   SerializedTouchHeatMapsFile& file)
{
    return ReadBody(reader, file.m_version, mapCount, file);
}

bool SerializedTouchHeatMapsFile::LoadHeatMaps_LZW(DataStreamReader& reader, unsigned, unsigned mapCount,
                                                   SerializedTouchHeatMapsFile& file)
{
    // Taken before the four words of the block header, so the first length check is only a rough
    // one. With 100 bytes remaining, a length of 90 passes it, but fails the second check, where
    // 84 bytes are left. That second check must stay ahead of the allocation, which it limits to
    // bytes the stream really holds.
    u32 const remaining = reader.GetRemaining();
    u32 tag = 0;
    reader.Read(tag);
    if (tag != kBodyBlockTag)
        return false;
    u32 compressedLength = 0;
    reader.Read(compressedLength);
    if (reader.HasError() || compressedLength > remaining)
        return false;
    u32 uncompressedLength = 0;
    reader.Read(uncompressedLength);
    if (uncompressedLength == 0)
        return false;
    u32 dataTag = 0;
    reader.Read(dataTag);
    if (reader.HasError() || dataTag != kBodyDataTag || compressedLength > reader.GetRemaining())
        return false;
    std::vector<u8> compressed(compressedLength);
    if (!reader.ReadBytes(compressed.data(), compressedLength))
        return false;
    DataStreamReader compressedReader(compressed.data(), compressedLength, kFileEndianness);
    // The reservation is bounded by what the compressed bytes could plausibly need; the length
    // itself is checked once the data is inflated.
    DataStreamWriter inflated(std::min(uncompressedLength, compressedLength * 4u + kBodyBufferBytes), kFileEndianness);
    // Inflate reports success as 0. With 1000 compressed bytes and a stated length of 1000000, the
    // buffer starts at 1000 * 4 + 4096 = 8096 bytes.
    if (LZW::Inflate(compressedReader, inflated) != 0 || inflated.HasError())
        return false;
    // A body that inflates to another size than the header of the block says is damaged.
    if (inflated.GetSize() != uncompressedLength)
        return false;
    DataStreamReader bodyReader(inflated.GetData(), inflated.GetSize(), kFileEndianness);
    if (!ReadBody(bodyReader, file.m_version, mapCount, file))
        return false;
    u32 endTag = 0;
    // The end tag follows the compressed bytes in the outer stream, not in the inflated body. If
    // it is wrong, the load fails although all maps were read, and LoadHeatMaps drops them.
    reader.Read(endTag);
    return !reader.HasError() && endTag == kBodyEndTag;
}

// Two compressions are independent here: the file's own word decides about the whole body, the
// encoding about the cells of each record, so cells can be deflated twice.
bool SerializedTouchHeatMapsFile::Save(DataStreamWriter& writer, SerializedTouchHeatMapsFile& file,
                                       SerializedTouchHeatMapCompression::Type encoding)
{
    return SaveHeatMaps(writer, file, file.m_compression != kCompressionNone, encoding);
}

bool SerializedTouchHeatMapsFile::SaveHeatMaps(DataStreamWriter& writer, SerializedTouchHeatMapsFile& file,
                                               bool compressed, SerializedTouchHeatMapCompression::Type encoding)
{
    // The header is written from the members, so both must be brought up to date first. Any
    // non-zero compression word is stored as 1, the only compressed form that loading accepts.
    file.m_compression = compressed ? kCompressionZlib : kCompressionNone;
    file.m_mapCount = static_cast<u32>(file.m_heatMaps.size());
    if (!file.WriteHeader(writer))
        return false;
    // The header is already in the writer at this point, so after a failure the caller holds an
    // incomplete stream.
    return compressed ? SaveHeatMaps_LZW(writer, file, encoding) : SaveHeatMaps_Raw(writer, file, encoding);
}

bool SerializedTouchHeatMapsFile::WriteBody(DataStreamWriter& writer, SerializedTouchHeatMapsFile const& file,
                                            SerializedTouchHeatMapCompression::Type encoding)
{
    Write(writer, file.m_metadata);
    for (Analytics::TouchHeatMap const* map : file.m_heatMaps)
    {
        // Each entry is dereferenced, so unlike in ClearHeatMaps none may be null.
        if (!Analytics::TouchHeatMap::Write(writer, *map, encoding))
            return false;
    }
    return !writer.HasError();
}

bool SerializedTouchHeatMapsFile::SaveHeatMaps_Raw(DataStreamWriter& writer, SerializedTouchHeatMapsFile const& file,
                                                   SerializedTouchHeatMapCompression::Type encoding)
{
    return WriteBody(writer, file, encoding);
}

bool SerializedTouchHeatMapsFile::SaveHeatMaps_LZW(DataStreamWriter& writer, SerializedTouchHeatMapsFile const& file,
                                                   SerializedTouchHeatMapCompression::Type encoding)
{
    // The body is built in memory first because both of its lengths stand before the data in the
    // block.
    DataStreamWriter body(kBodyBufferBytes, kFileEndianness);
    if (!WriteBody(body, file, encoding))
        return false;
    DataStreamReader bodyReader(body.GetData(), body.GetSize(), kFileEndianness);
    DataStreamWriter compressed(body.GetSize(), kFileEndianness);
    // A body that fails to compress would be saved as an unreadable block: report it.
    if (LZW::Deflate(bodyReader, compressed, LZW::CompressionLevel::COMPRESSIONLEVEL_BEST) != 0 || compressed.HasError())
        return false;
    // This order is what LoadHeatMaps_LZW expects: tag, compressed length, uncompressed length,
    // data tag, bytes, end tag.
    writer.Write(kBodyBlockTag);
    writer.Write(compressed.GetSize());
    writer.Write(body.GetSize());
    writer.Write(kBodyDataTag);
    writer.WriteBytes(compressed.GetData(), compressed.GetSize());
    writer.Write(kBodyEndTag);
    return !writer.HasError();
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
