#pragma once

#include "core/base/Types.h"
#include "ui/heatmaps/SerializedTouchHeatMapCompression.h"
#include "ui/screenfiles/SerializedPacketString.h"

#include <vector>

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;

namespace QuoinUI
{
namespace Analytics
{
class TouchHeatMap;
} // namespace Analytics

namespace Serialization
{

/// The heat-map file: a header, the container's metadata as JSON text and one record per map,
/// the body optionally inside one zlib block. Every field is big-endian.
class SerializedTouchHeatMapsFile
{
public:
    static constexpr u32 kMagic = 0x4254484Du;       // "BTHM"
    static constexpr u32 kHeaderEnd = 0x484D4C42u;   // "HMLB"
    static constexpr u32 kBodyBlockTag = 0x4C5A5742u; // "LZWB"
    static constexpr u32 kBodyDataTag = 0x5A42474Eu;  // "ZBGN"
    static constexpr u32 kBodyEndTag = 0x5A454E44u;   // "ZEND"
    /// The version this system writes; version 1 files have no metadata.
    static constexpr u32 kCurrentVersion = 2;
    static constexpr u32 kVersionWithoutMetadata = 1;

    SerializedTouchHeatMapsFile();
    ~SerializedTouchHeatMapsFile();
    SerializedTouchHeatMapsFile(SerializedTouchHeatMapsFile const&) = delete;
    SerializedTouchHeatMapsFile& operator=(SerializedTouchHeatMapsFile const&) = delete;

    /// Destroys every owned map and sets the map count to 0.
    void ClearHeatMaps();
    bool ReadHeader(DataStreamReader& reader);
    bool WriteHeader(DataStreamWriter& writer);

    /// Clears the metadata and the maps, then reads a whole file; true when all of it was read.
    static bool Load(DataStreamReader& reader, SerializedTouchHeatMapsFile& file);
    /// Reads the header and the body; on failure the file keeps no maps.
    static bool LoadHeatMaps(DataStreamReader& reader, SerializedTouchHeatMapsFile& file);
    /// The uncompressed body of `mapCount` records; the first argument is not used.
    static bool LoadHeatMaps_Raw(DataStreamReader& reader, unsigned unused, unsigned mapCount,
                                 SerializedTouchHeatMapsFile& file);
    /// The body inside its zlib block; the first argument is not used.
    static bool LoadHeatMaps_LZW(DataStreamReader& reader, unsigned unused, unsigned mapCount,
                                 SerializedTouchHeatMapsFile& file);

    /// Saves with the file's own compression word (non-zero: compressed) and the map encoding.
    static bool Save(DataStreamWriter& writer, SerializedTouchHeatMapsFile& file,
                     SerializedTouchHeatMapCompression::Type encoding);
    static bool SaveHeatMaps(DataStreamWriter& writer, SerializedTouchHeatMapsFile& file, bool compressed,
                             SerializedTouchHeatMapCompression::Type encoding);
    static bool SaveHeatMaps_Raw(DataStreamWriter& writer, SerializedTouchHeatMapsFile const& file,
                                 SerializedTouchHeatMapCompression::Type encoding);
    static bool SaveHeatMaps_LZW(DataStreamWriter& writer, SerializedTouchHeatMapsFile const& file,
                                 SerializedTouchHeatMapCompression::Type encoding);

    u32 GetVersion() const { return m_version; }
    void SetVersion(u32 version) { m_version = version; }
    u32 GetCompression() const { return m_compression; }
    void SetCompression(u32 compression) { m_compression = compression; }
    u32 GetMapCount() const { return m_mapCount; }
    SerializedPacketString& GetMetadata() { return m_metadata; }
    SerializedPacketString const& GetMetadata() const { return m_metadata; }
    /// Owned by the file until a caller takes a map over (and clears its entry).
    std::vector<Analytics::TouchHeatMap*>& GetHeatMaps() { return m_heatMaps; }
    std::vector<Analytics::TouchHeatMap*> const& GetHeatMaps() const { return m_heatMaps; }
    /// Stops owning the maps: a save lists maps that belong to someone else.
    void ReleaseHeatMaps() { m_heatMaps.clear(); }

private:
    /// The body as a version 2 (metadata, then records) or version 1 (records only) layout.
    static bool ReadBody(DataStreamReader& reader, u32 version, u32 mapCount, SerializedTouchHeatMapsFile& file);
    static bool WriteBody(DataStreamWriter& writer, SerializedTouchHeatMapsFile const& file,
                          SerializedTouchHeatMapCompression::Type encoding);

    u32 m_magic;
    u32 m_version;
    u32 m_compression;
    u32 m_mapCount;
    u32 m_headerEnd;
    SerializedPacketString m_metadata;
    std::vector<Analytics::TouchHeatMap*> m_heatMaps;
};

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
