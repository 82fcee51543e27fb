#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "ui/heatmaps/SerializedTouchHeatMapCompression.h"

#include <memory>
#include <vector>

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;

namespace QuoinUI
{
namespace Analytics
{

/// A named grid of float cells laid over the whole screen; each cell accumulates the seconds a
/// touch spent over it. Cell (column c, row r) is element c + r x width; row 0 is the top.
class TouchHeatMap
{
public:
    /// Record tags, big-endian in the file.
    static constexpr u32 kMapTag = 0x54484D44u;      // "THMD"
    static constexpr u32 kDataTag = 0x484D4448u;     // "HMDH"
    static constexpr u32 kMapEndTag = 0x54484620u;   // "THF "
    static constexpr u32 kBlockTag = 0x545A4D44u;    // "TZMD"
    static constexpr u32 kBlockEndTag = 0x545A4620u; // "TZF "
    /// The largest fixed-point code, also the scale word of the fixed-point form.
    static constexpr u32 kFixedPointScale = 0x00FFFFFFu;
    /// Maps of more cells are refused: width x height must fit this, so the buffer's byte size
    /// can never overflow and a damaged size cannot ask for gigabytes.
    static constexpr u32 kMaxCellCount = 4096u * 4096u;

    /// A zeroed map; without a buffer (and with both sizes 0) when either size is 0 or the cell
    /// count is above `kMaxCellCount`.
    TouchHeatMap(AsciiString const& name, u32 width, u32 height);
    ~TouchHeatMap();
    TouchHeatMap(TouchHeatMap const&) = delete;
    TouchHeatMap& operator=(TouchHeatMap const&) = delete;

    /// Whether a width x height map is acceptable: both non-zero and at most `kMaxCellCount`
    /// cells, the product computed without overflow.
    static bool IsValidSize(u32 width, u32 height);

    AsciiString const& GetName() const { return m_name; }
    u32 GetBufferWidth() const { return m_width; }
    u32 GetBufferHeight() const { return m_height; }
    u32 GetCellCount() const { return m_width * m_height; }
    /// Null when the map has no cells.
    float* GetBuffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    float const* GetBuffer() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    /// The cell's value; 0 outside the map.
    float GetBufferValue(u32 column, u32 row) const;

    /// Adds the value to every cell the line between two screen fractions (0..1) passes over,
    /// except the cell it starts in.
    void AddLineToScreenValue(_Vector2<float> const& from, _Vector2<float> const& to, float value);

    /// Reads one map record and creates the map; null and false on any damage.
    static bool Read(DataStreamReader& reader, TouchHeatMap*& map);
    /// Writes one map record; false for an unknown encoding or a failed writer.
    static bool Write(DataStreamWriter& writer, TouchHeatMap const& map,
                      Serialization::SerializedTouchHeatMapCompression::Type encoding);

    /// Cell readers and writers of the record's data, one per encoding step.
    static bool ReadBufferDataRaw(DataStreamReader& reader, TouchHeatMap& map);
    static bool ReadBufferDataFixedPoint24(DataStreamReader& reader, TouchHeatMap& map);
    /// Reads a zlib block and then the cells from the inflated bytes, as floats or fixed point.
    static bool ReadBufferDataLZWCommon(DataStreamReader& reader, TouchHeatMap& map, bool fixedPoint);
    static bool WriteBufferDataRaw(DataStreamWriter& writer, TouchHeatMap const& map);
    static bool WriteBufferDataFixedPoint24(DataStreamWriter& writer, TouchHeatMap const& map);
    static bool WriteBufferDataLZWDec32(DataStreamWriter& writer, TouchHeatMap const& map);
    static bool WriteBufferDataLZWFixedPoint24(DataStreamWriter& writer, TouchHeatMap const& map);
    /// Writes the bytes as one zlib block (tag, lengths, data, end tag).
    static bool WriteBufferDataLZWCommon(DataStreamWriter& writer, u8 const* data, u32 size);

private:
    void AddToCell(i64 column, i64 row, float value);

    AsciiString m_name;
    u32 m_width;
    u32 m_height;
    std::vector<float> m_buffer;
};

} // namespace Analytics
} // namespace QuoinUI

/// One map record (see `TouchHeatMap::Read`).
bool Read(DataStreamReader& reader, QuoinUI::Analytics::TouchHeatMap*& map);

} // namespace Vantle
