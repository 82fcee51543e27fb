/*
 * Holds a grid of float heat values, adds touch strokes to it as lines and converts it to and from
 * a tagged record. Read and Write mirror each other: name, size, encoding and the cell data
 * between tags. There are two cell formats, plain floats and 24-bit fixed point, and the
 * compressed encodings send either one through the same zlib block. The size has to be read before
 * the cells, because the cell count is taken from the map and not from the data. Strokes are
 * clipped to the grid cell by cell, so a line may start or end outside it.
 */
#include "ui/heatmaps/TouchHeatMap.h"

#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/LZW.h"
#include "ui/screenfiles/SerializedPacketString.h"

#include <cmath>
#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace Analytics
{

namespace
{

using Serialization::SerializedTouchHeatMapCompression::Type;
namespace Compression = Serialization::SerializedTouchHeatMapCompression;

/// Every nested stream of a record keeps the file's byte order.
const Endian::Endianness kRecordEndianness = Endian::ENDIANNESS_BIG;
/// Reserved at first for a record's encoded cells.
const u32 kEncodeBufferBytes = 4096;
/// Bytes of one cell in the fixed-point form: a 16-bit word and one byte.
const u32 kFixedPointCellBytes = 3;
/// Scale word, minimum and maximum before the fixed-point codes.
const u32 kFixedPointHeaderBytes = 12;
/// A line whose scaled end points lie further out than this is not recorded: the walk over its
/// columns would never end in reasonable time, and the float-to-integer conversion would overflow.
const float kMaxScaledCoordinate = 16777216.0f;

// Gives the direction of a walk; 0 means that start and end are the same, and the loops then leave
// after one pass.
i64 Sign(i64 value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Rounds down where a plain cast would round towards zero: -0.5 becomes -1 and falls outside the
// map, instead of being counted in cell 0. The value must have passed IsRecordable.
i64 FloorToInt(float value)
{
    return static_cast<i64>(std::floor(value));
}

bool IsRecordable(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxScaledCoordinate;
}

/// The cells of the fixed-point form, read from the inflated bytes.
bool ReadFixedPointCells(DataStreamReader& reader, TouchHeatMap& map)
{
    u32 scale = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    reader.Read(scale);
    reader.Read(minimum);
    reader.Read(maximum);
    // The codes below are divided by this system's own scale, so a record made with another scale
    // would decode to wrong values and is refused.
    if (reader.HasError() || scale != TouchHeatMap::kFixedPointScale)
        return false;
    // Checked before the loop in 64 bits, so the product cannot wrap and short data is refused
    // before any cell is written.
    u32 const cells = map.GetCellCount();
    if (static_cast<u64>(cells) * kFixedPointCellBytes > reader.GetRemaining())
        return false;
    float* buffer = map.GetBuffer();
    for (u32 cell = 0; cell < cells; ++cell)
    {
        u16 low = 0;
        u8 high = 0;
        reader.Read(low);
        reader.Read(high);
        // The low 16 bits come first in the stream, then the top byte: low 2 and high 1 give
        // 65538.
        u32 const code = static_cast<u32>(high) * 65536u + low;
        float const fraction = static_cast<float>(code) / static_cast<float>(TouchHeatMap::kFixedPointScale);
        // Blending both ends gives back the minimum at fraction 0 and the maximum at fraction 1.
        // With minimum 2, maximum 10 and fraction 0.25 the cell becomes 2.5 + 1.5 = 4.
        buffer[cell] = maximum * fraction + minimum * (1.0f - fraction);
    }
    return !reader.HasError();
}

// Serves both the plain record and the inflated block; the map must already have its final size,
// which sets how many floats are read.
bool ReadRawCells(DataStreamReader& reader, TouchHeatMap& map)
{
    u32 const cells = map.GetCellCount();
    if (static_cast<u64>(cells) * sizeof(float) > reader.GetRemaining())
        return false;
    float* buffer = map.GetBuffer();
    for (u32 cell = 0; cell < cells; ++cell)
        reader.Read(buffer[cell]);
    return !reader.HasError();
}

} // namespace

// An invalid size does not fail but leaves a 0 x 0 map without cells, on which adding does nothing
// and reading a cell gives 0.
TouchHeatMap::TouchHeatMap(AsciiString const& name, u32 width, u32 height)
    : m_name(name), m_width(0), m_height(0)
{
    if (!IsValidSize(width, height))
        return;
    m_width = width;
    m_height = height;
    m_buffer.assign(static_cast<size_t>(width) * height, 0.0f);
}

TouchHeatMap::~TouchHeatMap() = default;

bool TouchHeatMap::IsValidSize(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return false;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass as a small map.
    return static_cast<u64>(width) * height <= kMaxCellCount;
}

// Outside the map the result is 0, which a caller cannot tell from an untouched cell.
float TouchHeatMap::GetBufferValue(u32 column, u32 row) const
{
    if (column >= m_width || row >= m_height)
        return 0.0f;
    // Cells lie row after row: in a map 10 wide, column 3 of row 2 is at 3 + 2 * 10 = 23.
    return m_buffer[column + static_cast<size_t>(row) * m_width];
}

// Drops cells outside the map silently, so the walk over a line needs no clipping of its own.
void TouchHeatMap::AddToCell(i64 column, i64 row, float value)
{
    // Negative coordinates wrap to large unsigned ones and so fall outside, as the walk expects.
    if (static_cast<u64>(column) >= m_width || static_cast<u64>(row) >= m_height)
        return;
    m_buffer[static_cast<size_t>(column) + static_cast<size_t>(row) * m_width] += value;
}

// Walks the line one column at a time and, within each column, over the rows the line crosses
// there. Each visited cell gets the full value, however short the line's path through it is.
void TouchHeatMap::AddLineToScreenValue(_Vector2<float> const& from, _Vector2<float> const& to, float value)
{
    if (m_buffer.empty())
        return;
    // Scaling by the size less one puts coordinate 1 into the last cell: in a map 11 wide it
    // becomes column 10. The empty check has to come first, because a width of 0 would wrap here.
    float const scaleX = static_cast<float>(m_width - 1);
    float const scaleY = static_cast<float>(m_height - 1);
    float const x0 = from.x * scaleX;
    float const y0 = from.y * scaleY;
    float const x1 = to.x * scaleX;
    float const y1 = to.y * scaleY;
    // Must come before the conversions to integers. With a width of 1001, an x of 20000 scales to
    // 20000000, which is over the limit, so the whole line is dropped.
    if (!IsRecordable(x0) || !IsRecordable(y0) || !IsRecordable(x1) || !IsRecordable(y1))
        return;
    i64 const c0 = FloorToInt(x0);
    i64 const c1 = FloorToInt(x1);
    i64 const r0 = FloorToInt(y0);
    i64 const r1 = FloorToInt(y1);
    // A touch that stays within one cell is counted here; the walk below skips its first cell and
    // would record nothing.
    if (c0 == c1 && r0 == r1)
    {
        AddToCell(c1, r1, value);
        return;
    }
    i64 const columnCount = c1 > c0 ? c1 - c0 : c0 - c1;
    // The share of the line that one column covers. A vertical line has no column steps, so a
    // single pass covers all of it: from y 0.5 to 3.5 the pass runs over rows 0 to 3, skips row 0
    // as the start and adds to rows 1, 2 and 3.
    float const parameterStep = columnCount == 0 ? 1.0f : 1.0f / static_cast<float>(columnCount);
    i64 const columnStep = Sign(c1 - c0);
    // The cell the line starts in had its share when the touch got there.
    bool firstVisit = true;
    float t = 0.0f;
    // The exit test stands at the end of the body so that the last column is still visited, and so
    // that a column step of 0 ends after one pass. The row loop works in the same way.
    for (i64 column = c0;; column += columnStep)
    {
        float const nextT = t + parameterStep;
        // The row span runs from the line's height at t to its height at nextT. The next column
        // starts from that same nextT, so a steep line leaves no gap between columns.
        i64 const rowStart = FloorToInt(y0 * (1.0f - t) + y1 * t);
        i64 const rowEnd = FloorToInt(y0 * (1.0f - nextT) + y1 * nextT);
        i64 const rowStep = Sign(rowEnd - rowStart);
        for (i64 row = rowStart;; row += rowStep)
        {
            if (firstVisit)
                firstVisit = false;
            else
                AddToCell(column, row, value);
            if (row == rowEnd)
                break;
        }
        t = nextT;
        if (column == c1)
            break;
    }
}

// The output stays null until the end tag has been checked; only then does the caller receive a
// map, which it owns. On every earlier exit the unique pointer frees the partly filled one.
bool TouchHeatMap::Read(DataStreamReader& reader, TouchHeatMap*& map)
{
    map = nullptr;
    u32 tag = 0;
    reader.Read(tag);
    if (tag != kMapTag)
        return false;
    Serialization::SerializedPacketString name;
    if (!Serialization::Read(reader, name))
        return false;
    u32 width = 0;
    u32 height = 0;
    u32 encoding = 0;
    u32 dataTag = 0;
    u32 dataLength = 0;
    reader.Read(width);
    reader.Read(height);
    // Needed before the map is made, since the constructor would turn a bad size into an empty map
    // without reporting it. It also bounds the buffer that is allocated below.
    if (reader.HasError() || !IsValidSize(width, height))
        return false;
    reader.Read(encoding);
    reader.Read(dataTag);
    if (dataTag != kDataTag)
        return false;
    // The length is not used to skip: the data is read by its own structure.
    reader.Read(dataLength);
    // A valid map has at least one cell, so empty data can only come from a damaged record.
    if (reader.HasError() || dataLength == 0)
        return false;
    char const* text = name.c_str();
    std::unique_ptr<TouchHeatMap> created(new TouchHeatMap(AsciiString(text != nullptr ? text : ""), width, height));
    bool cellsRead = false;
    switch (encoding)
    {
    case Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW:
        cellsRead = ReadBufferDataRaw(reader, *created);
        break;
    case Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_DEC32:
        cellsRead = ReadBufferDataLZWCommon(reader, *created, false);
        break;
    case Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24:
        cellsRead = ReadBufferDataLZWCommon(reader, *created, true);
        break;
    default:
        return false;
    }
    if (!cellsRead)
        return false;
    u32 endTag = 0;
    reader.Read(endTag);
    if (reader.HasError() || endTag != kMapEndTag)
        return false;
    map = created.release();
    return true;
}

bool TouchHeatMap::ReadBufferDataRaw(DataStreamReader& reader, TouchHeatMap& map)
{
    return ReadRawCells(reader, map);
}

bool TouchHeatMap::ReadBufferDataFixedPoint24(DataStreamReader& reader, TouchHeatMap& map)
{
    return ReadFixedPointCells(reader, map);
}

// The flag picks both the expected size and the decoder, so it must match the encoding word of the
// record.
bool TouchHeatMap::ReadBufferDataLZWCommon(DataStreamReader& reader, TouchHeatMap& map, bool fixedPoint)
{
    u32 tag = 0;
    u32 compressedLength = 0;
    u32 uncompressedLength = 0;
    reader.Read(tag);
    reader.Read(compressedLength);
    reader.Read(uncompressedLength);
    if (reader.HasError() || tag != kBlockTag || uncompressedLength == 0)
        return false;
    // Keeps the allocation of the compressed buffer within what the stream still holds.
    if (compressedLength > reader.GetRemaining())
        return false;
    // The inflated size is known from the map's size: a block that claims another size is damaged,
    // and refusing it before inflating keeps a damaged block from asking for a huge buffer.
    u64 const cells = map.GetCellCount();
    // For a 10 x 4 map this is 12 + 40 * 3 = 132 bytes in fixed point and 40 * 4 = 160 bytes as
    // floats.
    u64 const expected = fixedPoint ? kFixedPointHeaderBytes + cells * kFixedPointCellBytes : cells * sizeof(float);
    if (uncompressedLength != expected)
        return false;
    std::vector<u8> compressed(compressedLength);
    if (!reader.ReadBytes(compressed.data(), compressedLength))
        return false;
    DataStreamReader compressedReader(compressed.data(), compressedLength, kRecordEndianness);
    DataStreamWriter inflated(uncompressedLength, kRecordEndianness);
    if (LZW::Inflate(compressedReader, inflated) != 0 || inflated.HasError() || inflated.GetSize() != uncompressedLength)
        return false;
    DataStreamReader cellReader(inflated.GetData(), inflated.GetSize(), kRecordEndianness);
    bool const cellsRead = fixedPoint ? ReadFixedPointCells(cellReader, map) : ReadRawCells(cellReader, map);
    if (!cellsRead)
        return false;
    // Read from the outer stream, just behind the compressed bytes. The cells are already in the
    // map by now, but Read discards the map if this fails.
    u32 endTag = 0;
    reader.Read(endTag);
    return !reader.HasError() && endTag == kBlockEndTag;
}

bool TouchHeatMap::Write(DataStreamWriter& writer, TouchHeatMap const& map, Type encoding)
{
    // The cells are encoded aside first, because their length stands before them in the record. It
    // also means that a failed encoding leaves the caller's writer untouched.
    DataStreamWriter encoded(kEncodeBufferBytes, kRecordEndianness);
    bool encodedOk = false;
    switch (encoding)
    {
    case Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW:
        encodedOk = WriteBufferDataRaw(encoded, map);
        break;
    case Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_DEC32:
        encodedOk = WriteBufferDataLZWDec32(encoded, map);
        break;
    case Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24:
        encodedOk = WriteBufferDataLZWFixedPoint24(encoded, map);
        break;
    default:
        return false;
    }
    if (!encodedOk || encoded.HasError())
        return false;
    writer.Write(kMapTag);
    Serialization::Write(writer, Serialization::SerializedPacketString(map.GetName()));
    writer.Write(map.GetBufferWidth());
    writer.Write(map.GetBufferHeight());
    writer.Write(static_cast<u32>(encoding));
    writer.Write(kDataTag);
    // The length counts all the encoded bytes, including the tags and lengths of a zlib block
    // where there is one.
    writer.Write(encoded.GetSize());
    writer.WriteBytes(encoded.GetData(), encoded.GetSize());
    writer.Write(kMapEndTag);
    return !writer.HasError();
}

bool TouchHeatMap::WriteBufferDataRaw(DataStreamWriter& writer, TouchHeatMap const& map)
{
    float const* buffer = map.GetBuffer();
    u32 const cells = map.GetCellCount();
    for (u32 cell = 0; cell < cells; ++cell)
        writer.Write(buffer[cell]);
    return !writer.HasError();
}

// Makes two passes, one for the value range and one for the codes, since a code only has meaning
// relative to the minimum and maximum written ahead of it.
bool TouchHeatMap::WriteBufferDataFixedPoint24(DataStreamWriter& writer, TouchHeatMap const& map)
{
    float const* buffer = map.GetBuffer();
    u32 const cells = map.GetCellCount();
    float minimum = 0.0f;
    float maximum = 0.0f;
    if (cells != 0)
    {
        // Starting from a real cell instead of 0 keeps the range tight: values from 5 to 9 use all
        // codes for that span and none for 0 to 5.
        minimum = buffer[0];
        maximum = buffer[0];
        for (u32 cell = 1; cell < cells; ++cell)
        {
            if (buffer[cell] < minimum)
                minimum = buffer[cell];
            if (buffer[cell] > maximum)
                maximum = buffer[cell];
        }
    }
    writer.Write(kFixedPointScale);
    writer.Write(minimum);
    writer.Write(maximum);
    float const range = maximum - minimum;
    // In a map of equal values the range is 0, so the division is avoided, each code is 0 and
    // reading gives back the minimum, which is that value.
    float const inverseRange = range != 0.0f ? 1.0f / range : 0.0f;
    float const largestCode = static_cast<float>(kFixedPointScale);
    for (u32 cell = 0; cell < cells; ++cell)
    {
        u32 code = 0;
        if (range != 0.0f)
        {
            // The added half rounds to the nearest code where the cast alone would cut off. For
            // the range 2 to 10, a value of 4 lands at a quarter of the scale. The maximum itself
            // goes past the largest code through the added half, which is why the upper limit is
            // needed.
            float const scaled = inverseRange * (buffer[cell] - minimum) * largestCode + 0.5f;
            // Written so that a value that is not a number gets code 0 instead of an undefined cast.
            if (scaled >= largestCode)
                code = kFixedPointScale;
            else if (scaled > 0.0f)
                code = static_cast<u32>(scaled);
        }
        // Low word first, then the top byte, as ReadFixedPointCells joins them: code 65538 is
        // written as 2 and 1.
        writer.Write(static_cast<u16>(code & 0xFFFFu));
        writer.Write(static_cast<u8>((code >> 16) & 0xFFu));
    }
    return !writer.HasError();
}

// Deflates the floats unchanged, so the values survive exactly, while the fixed-point form rounds
// them to its steps.
bool TouchHeatMap::WriteBufferDataLZWDec32(DataStreamWriter& writer, TouchHeatMap const& map)
{
    DataStreamWriter raw(kEncodeBufferBytes, kRecordEndianness);
    if (!WriteBufferDataRaw(raw, map))
        return false;
    return WriteBufferDataLZWCommon(writer, raw.GetData(), raw.GetSize());
}

bool TouchHeatMap::WriteBufferDataLZWFixedPoint24(DataStreamWriter& writer, TouchHeatMap const& map)
{
    DataStreamWriter fixedPoint(kEncodeBufferBytes, kRecordEndianness);
    if (!WriteBufferDataFixedPoint24(fixedPoint, map))
        return false;
    return WriteBufferDataLZWCommon(writer, fixedPoint.GetData(), fixedPoint.GetSize());
}

// Nothing reaches the writer until the compression has succeeded.
bool TouchHeatMap::WriteBufferDataLZWCommon(DataStreamWriter& writer, u8 const* data, u32 size)
{
    DataStreamReader input(data, size, kRecordEndianness);
    DataStreamWriter compressed(size, kRecordEndianness);
    if (LZW::Deflate(input, compressed, LZW::CompressionLevel::COMPRESSIONLEVEL_BEST) != 0 || compressed.HasError())
        return false;
    writer.Write(kBlockTag);
    writer.Write(compressed.GetSize());
    // The size before compression; ReadBufferDataLZWCommon compares it with the one it works out
    // from the map's width and height.
    writer.Write(size);
    writer.WriteBytes(compressed.GetData(), compressed.GetSize());
    writer.Write(kBlockEndTag);
    return !writer.HasError();
}

} // namespace Analytics
} // namespace QuoinUI

// Gives maps the same free-function form of Read that the packet strings have; ownership and the
// null result on failure are those of the member function.
bool Read(DataStreamReader& reader, QuoinUI::Analytics::TouchHeatMap*& map)
{
    return QuoinUI::Analytics::TouchHeatMap::Read(reader, map);
}

} // namespace Vantle
