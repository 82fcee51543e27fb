// Touch heat maps: their sizes, the recording walk of a touch's path, and their records and files
// byte by byte, with damaged files refused.
#include "ui/heatmaps/SerializedTouchHeatMapsFile.h"
#include "ui/heatmaps/TouchHeatMap.h"

#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace Vantle;
using QuoinUI::Analytics::TouchHeatMap;
using QuoinUI::Serialization::SerializedTouchHeatMapsFile;
namespace Compression = QuoinUI::Serialization::SerializedTouchHeatMapCompression;

// Readers and writers here must share this order, or each length and tag would be read with its
// bytes reversed. The bytes 00 00 00 02 in the example file stand for 2.
const Endian::Endianness kHeatMapEndianness = Endian::ENDIANNESS_BIG;

/// The screen fraction of the middle of a cell of a map that is `cells` wide.
float CellMiddle(u32 cell, u32 cells)
{
    // A map scales a fraction by cells - 1, so this divides by the same number. Cell 4 of 11 gives
    // 4.5 / 10 = 0.45, which scales back to 4.5 and lands in cell 4. The last cell gives a
    // fraction above 1, and a map one cell wide would divide by zero.
    return (static_cast<float>(cell) + 0.5f) / static_cast<float>(cells - 1);
}

// The bytes are copied, so the result can outlive the writer that owns the buffer.
std::vector<u8> WrittenBytes(DataStreamWriter const& writer)
{
    return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
}

/// The example file: uncompressed, version 2, empty metadata, one raw map "tap" of 2 x 1 cells.
const std::vector<u8> kExampleFile = {
    0x42, 0x54, 0x48, 0x4D, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x48,
    0x4D, 0x4C, 0x42, 0x00, 0x00, 0x00, 0x00, 0x54, 0x48, 0x4D, 0x44, 0x00, 0x00, 0x00, 0x04, 0x74, 0x61,
    0x70, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x48, 0x4D, 0x44,
    0x48, 0x00, 0x00, 0x00, 0x08, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x54, 0x48, 0x46, 0x20,
};

// The cells match the data of the example file: 0x3F800000 is 1.0 and 0x3F000000 is 0.5 as 32-bit
// floats.
std::unique_ptr<TouchHeatMap> MakeTap()
{
    std::unique_ptr<TouchHeatMap> map(new TouchHeatMap(AsciiString("tap"), 2, 1));
    map->GetBuffer()[0] = 1.0f;
    map->GetBuffer()[1] = 0.5f;
    return map;
}

// The file object belongs to the caller, so a test can still look into it after a refused load and
// check that no maps were left behind.
bool LoadBytes(std::vector<u8> const& bytes, SerializedTouchHeatMapsFile& file)
{
    DataStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()), kHeatMapEndianness);
    return SerializedTouchHeatMapsFile::Load(reader, file);
}

/// A saved file of the maps, with the file object's default (compressed) body.
std::vector<u8> SaveMaps(std::vector<TouchHeatMap*> const& maps, bool compressed, Compression::Type encoding)
{
    SerializedTouchHeatMapsFile file;
    file.GetHeatMaps() = maps;
    DataStreamWriter writer(4096, kHeatMapEndianness);
    EXPECT_TRUE(SerializedTouchHeatMapsFile::SaveHeatMaps(writer, file, compressed, encoding));
    // The maps belong to the callers, several of them on the stack, so the file object must give
    // them up before it is destroyed.
    file.ReleaseHeatMaps();
    return WrittenBytes(writer);
}

struct SizeCase
{
    u32 m_width;
    u32 m_height;
    bool m_valid;
};

TEST(TouchHeatMapTest, SizesAreCheckedWithoutOverflow)
{
    // The limit lies at 4096 x 4096 = 16777216 cells. Both 65536 x 65536 and 0x80000000 x 2 make
    // 2^32, which wraps to 0 in 32 bits, so a check on the wrapped product would see a small
    // number instead of a huge one.
    SizeCase const cases[] = {
        {0, 8, false},           {8, 0, false},          {1, 1, true},
        {4096, 4096, true},      {4097, 4096, false},    {65536, 65536, false},
        {0xFFFFFFFFu, 2, false}, {0x80000000u, 2, false},
    };
    for (SizeCase const& size : cases)
    {
        EXPECT_EQ(size.m_valid, TouchHeatMap::IsValidSize(size.m_width, size.m_height)) << size.m_width << "x" << size.m_height;
        // Building a map with a refused size does not fail; it yields a map with no buffer and a
        // cell count of 0, which callers can test for.
        TouchHeatMap map(AsciiString("m"), size.m_width, size.m_height);
        if (size.m_valid)
        {
            ASSERT_NE(nullptr, map.GetBuffer());
            EXPECT_EQ(size.m_width, map.GetBufferWidth());
            // Reading the last cell shows that the buffer is cleared right to its end.
            EXPECT_EQ(0.0f, map.GetBuffer()[map.GetCellCount() - 1]);
        }
        else
        {
            EXPECT_EQ(nullptr, map.GetBuffer());
            EXPECT_EQ(0u, map.GetCellCount());
        }
    }
}

TEST(TouchHeatMapTest, CellsOutsideTheMapReadAsZero)
{
    TouchHeatMap map(AsciiString("m"), 4, 2);
    // Cell 7 is column 3 of row 1 (3 + 1 * 4), the last cell of the map.
    map.GetBuffer()[7] = 3.0f;
    EXPECT_EQ(3.0f, map.GetBufferValue(3, 1));
    // Column 4 of row 1 would be index 8 and column 3 of row 2 index 11, both past the 8 cells of
    // the buffer, so the read has to be caught by a bounds check.
    EXPECT_EQ(0.0f, map.GetBufferValue(4, 1));
    EXPECT_EQ(0.0f, map.GetBufferValue(3, 2));
}

struct DragCase
{
    char const* m_name;
    u32 m_fromColumn;
    u32 m_fromRow;
    u32 m_toColumn;
    u32 m_toRow;
    // The cells expected to gain heat. Their number also fixes the expected total, so a cell
    // missing from the list makes the test fail.
    std::vector<std::pair<u32, u32>> m_added;
};

TEST(TouchHeatMapTest, DragsAddToEveryCellPassedExceptTheFirst)
{
    const u32 kCells = 11;
    // The starting cell gets nothing when the touch moves, because the frame before has already
    // credited it; otherwise the joints of a long drag would count twice. A touch that stays in
    // its cell is the exception and adds to that cell.
    DragCase const cases[] = {
        {"held still", 4, 4, 4, 4, {{4, 4}}},
        {"horizontal", 2, 3, 5, 3, {{3, 3}, {4, 3}, {5, 3}}},
        {"leftwards", 5, 3, 2, 3, {{4, 3}, {3, 3}, {2, 3}}},
        {"vertical", 6, 1, 6, 4, {{6, 2}, {6, 3}, {6, 4}}},
        {"upwards", 6, 4, 6, 1, {{6, 3}, {6, 2}, {6, 1}}},
    };
    for (DragCase const& drag : cases)
    {
        TouchHeatMap map(AsciiString("m"), kCells, kCells);
        map.AddLineToScreenValue(_Vector2<float>(CellMiddle(drag.m_fromColumn, kCells), CellMiddle(drag.m_fromRow, kCells)),
                                 _Vector2<float>(CellMiddle(drag.m_toColumn, kCells), CellMiddle(drag.m_toRow, kCells)),
                                 0.25f);
        float total = 0.0f;
        for (u32 cell = 0; cell < map.GetCellCount(); ++cell)
            total += map.GetBuffer()[cell];
        // The total catches heat in cells that are not listed: the horizontal drag must add up to
        // 3 * 0.25 = 0.75 over the whole map. The amount 0.25 is exact in binary, which is why the
        // single cells can be compared exactly below.
        EXPECT_FLOAT_EQ(0.25f * static_cast<float>(drag.m_added.size()), total) << drag.m_name;
        for (auto const& cell : drag.m_added)
            EXPECT_EQ(0.25f, map.GetBufferValue(cell.first, cell.second)) << drag.m_name << " " << cell.first << "," << cell.second;
    }
}

TEST(TouchHeatMapTest, AHeldTouchAddsTheFrameTimeEachFrame)
{
    TouchHeatMap map(AsciiString("m"), 8, 8);
    _Vector2<float> const still(0.5f, 0.5f);
    for (int frame = 0; frame < 3; ++frame)
        map.AddLineToScreenValue(still, still, 1.0f / 60.0f);
    // The fraction 0.5 on 8 cells scales to 0.5 * 7 = 3.5, so the touch rests in cell 3 both ways.
    // A sixtieth is not exact in binary, hence the tolerant comparison of the sum.
    EXPECT_FLOAT_EQ(3.0f / 60.0f, map.GetBufferValue(3, 3));
}

TEST(TouchHeatMapTest, ASlantedDragStaysInsideTheMapAndReachesItsEnd)
{
    TouchHeatMap map(AsciiString("m"), 16, 16);
    // From column -7.5 to 22.5 while the rows go from 0 to 15: column 15 is crossed near row 11.
    map.AddLineToScreenValue(_Vector2<float>(-0.5f, 0.0f), _Vector2<float>(1.5f, 1.0f), 1.0f);
    float column15 = 0.0f;
    float total = 0.0f;
    for (u32 row = 0; row < 16; ++row)
    {
        column15 += map.GetBufferValue(15, row);
        for (u32 column = 0; column < 16; ++column)
            total += map.GetBufferValue(column, row);
    }
    // The line gains two columns for each row, so it enters column 15 at row (15 + 7.5) / 2 =
    // 11.25 and leaves it at row 11.75. Accepting row 11 or 12 leaves room for how the walk
    // rounds.
    EXPECT_GT(map.GetBufferValue(15, 11) + map.GetBufferValue(15, 12), 0.0f);
    // Everything in the last column must lie in those two rows. If columns 16 to 22 were clamped
    // to the edge instead of dropped, their heat would pile up in column 15 further down.
    EXPECT_EQ(column15, map.GetBufferValue(15, 11) + map.GetBufferValue(15, 12));
    // Each step adds 1.0 and the longer axis spans 30 columns, so a total above 32 would mean
    // cells were credited more than once.
    EXPECT_LE(total, 32.0f);
    // Lines that are not numbers, or absurdly far away, are not walked.
    float const nan = std::nanf("");
    // Nothing is compared after these two calls; the check is that they return. Converting such
    // coordinates to cell numbers would be undefined in C++, and a walk over 1e30 cells would not
    // end.
    map.AddLineToScreenValue(_Vector2<float>(nan, 0.0f), _Vector2<float>(0.5f, 0.5f), 1.0f);
    map.AddLineToScreenValue(_Vector2<float>(-1.0e30f, 0.0f), _Vector2<float>(1.0e30f, 0.5f), 1.0f);
}

TEST(TouchHeatMapTest, ARawRecordIsWrittenByteForByte)
{
    std::unique_ptr<TouchHeatMap> tap = MakeTap();
    DataStreamWriter writer(64, kHeatMapEndianness);
    ASSERT_TRUE(TouchHeatMap::Write(writer, *tap, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW));
    // The record starts at byte 24, after magic, version, compression, map count, header end tag
    // and metadata length, four bytes each.
    std::vector<u8> const record(kExampleFile.begin() + 24, kExampleFile.end());
    EXPECT_EQ(record, WrittenBytes(writer));
}

TEST(TouchHeatMapTest, AnUncompressedFileIsWrittenAndReadByteForByte)
{
    std::unique_ptr<TouchHeatMap> tap = MakeTap();
    EXPECT_EQ(kExampleFile, SaveMaps({tap.get()}, false, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW));
    SerializedTouchHeatMapsFile file;
    ASSERT_TRUE(LoadBytes(kExampleFile, file));
    ASSERT_EQ(1u, file.GetHeatMaps().size());
    TouchHeatMap const& loaded = *file.GetHeatMaps()[0];
    EXPECT_STREQ("tap", loaded.GetName()._GetPtr());
    EXPECT_EQ(1.0f, loaded.GetBufferValue(0, 0));
    EXPECT_EQ(0.5f, loaded.GetBufferValue(1, 0));
}

TEST(TouchHeatMapTest, NameFieldsPadToWholeWords)
{
    struct NameCase
    {
        char const* m_name;
        // The expected count includes the ending zero: "a" gives 2 and "abcdefg" gives 8. The
        // empty name gives 0, with no zero counted. "abcdefgh" needs 9 bytes with its zero and is
        // expected as 12, the next multiple of four.
        u32 m_count;
    } const cases[] = {{"", 0}, {"a", 2}, {"abcdef", 7}, {"abcdefg", 8}, {"abcdefgh", 12}};
    for (NameCase const& name : cases)
    {
        TouchHeatMap map(AsciiString(name.m_name), 1, 1);
        DataStreamWriter writer(64, kHeatMapEndianness);
        ASSERT_TRUE(TouchHeatMap::Write(writer, map, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW));
        DataStreamReader reader(writer.GetData(), writer.GetSize(), kHeatMapEndianness);
        u32 tag = 0;
        u32 count = 0;
        // A record opens with its tag, and the name count follows directly, so two reads are
        // enough to reach it.
        reader.Read(tag);
        reader.Read(count);
        EXPECT_EQ(name.m_count, count) << name.m_name;
    }
}

TEST(TouchHeatMapTest, FixedPointKeepsTheExtremesAndQuantisesTheRest)
{
    TouchHeatMap map(AsciiString("fixed"), 4, 2);
    // The lowest value, 0.25, appears twice and the highest, 7.5, once. Values such as 1/3 and 3.3
    // generally fall between two steps and test the rounding.
    float const values[8] = {0.25f, 7.5f, 1.0f / 3.0f, 2.0f, 0.25f, 5.125f, 3.3f, 6.0f};
    std::memcpy(map.GetBuffer(), values, sizeof(values));
    std::vector<u8> const bytes = SaveMaps({&map}, true, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24);
    SerializedTouchHeatMapsFile file;
    ASSERT_TRUE(LoadBytes(bytes, file));
    ASSERT_EQ(1u, file.GetHeatMaps().size());
    float const* loaded = file.GetHeatMaps()[0]->GetBuffer();
    // The ends of the range are compared exactly, as they must come back without any rounding
    // error.
    EXPECT_EQ(0.25f, loaded[0]);
    EXPECT_EQ(7.5f, loaded[1]);
    // 24 bits give 16777215 steps between the lowest and highest value, here about 4.3e-7 each.
    float const step = (7.5f - 0.25f) / 16777215.0f;
    for (u32 cell = 0; cell < 8; ++cell)
        EXPECT_NEAR(values[cell], loaded[cell], 2.0f * step + 1.0e-6f) << cell;
}

TEST(TouchHeatMapTest, EqualCellsRoundTripInEveryEncoding)
{
    Compression::Type const encodings[] = {Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW,
                                           Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_DEC32,
                                           Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24};
    for (Compression::Type encoding : encodings)
    {
        // With all cells equal, highest minus lowest is 0, so the fixed-point encoding has no
        // range to scale by. The value must still come back exactly.
        TouchHeatMap map(AsciiString("flat"), 16, 8);
        for (u32 cell = 0; cell < map.GetCellCount(); ++cell)
            map.GetBuffer()[cell] = 2.75f;
        // The compression of the body and the encoding of each map are independent settings, so
        // all six pairings are tried.
        for (bool compressed : {false, true})
        {
            SerializedTouchHeatMapsFile file;
            ASSERT_TRUE(LoadBytes(SaveMaps({&map}, compressed, encoding), file)) << encoding;
            ASSERT_EQ(1u, file.GetHeatMaps().size());
            for (u32 cell = 0; cell < map.GetCellCount(); ++cell)
                ASSERT_EQ(2.75f, file.GetHeatMaps()[0]->GetBuffer()[cell]) << encoding << " " << cell;
        }
    }
}

TEST(TouchHeatMapTest, AnEmptyFileListsNoMaps)
{
    // No record is written, so the encoding passed here leaves no trace. Even so, the file carries
    // its full 24 bytes: a map count of 0, the header end tag and a metadata length of 0.
    std::vector<u8> const bytes = SaveMaps({}, false, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24);
    std::vector<u8> const expected = {0x42, 0x54, 0x48, 0x4D, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x48, 0x4D, 0x4C, 0x42, 0, 0, 0, 0};
    EXPECT_EQ(expected, bytes);
    SerializedTouchHeatMapsFile file;
    EXPECT_TRUE(LoadBytes(bytes, file));
    EXPECT_TRUE(file.GetHeatMaps().empty());
}

TEST(TouchHeatMapTest, AVersionOneFileHasNoMetadata)
{
    std::vector<u8> bytes = kExampleFile;
    bytes[7] = 1;
    // Byte 7 is the low byte of the version. Bytes 20 to 23 hold the metadata length, which
    // version 1 lacks, so they are cut out and the first record follows the header end tag
    // directly.
    bytes.erase(bytes.begin() + 20, bytes.begin() + 24);
    SerializedTouchHeatMapsFile file;
    ASSERT_TRUE(LoadBytes(bytes, file));
    ASSERT_EQ(1u, file.GetHeatMaps().size());
    EXPECT_EQ(0.5f, file.GetHeatMaps()[0]->GetBufferValue(1, 0));
}

TEST(TouchHeatMapTest, TheDataLengthIsNotUsedToSkip)
{
    std::vector<u8> bytes = kExampleFile;
    // Byte 55 is the low byte of the data length and changes from 8 to 9. Skipping by that length
    // would miss the record end tag by one byte, so a successful load shows that the position
    // comes from what was really read. A length of 0 is refused all the same, as the damage table
    // shows.
    bytes[55] = 0x09;
    SerializedTouchHeatMapsFile file;
    EXPECT_TRUE(LoadBytes(bytes, file));
}

struct DamageCase
{
    char const* m_name;
    size_t m_offset;
    u8 m_value;
};

TEST(TouchHeatMapTest, DamagedFilesAreRefusedAndKeepNoMaps)
{
    // Each case overwrites one byte of the example file. The low bytes turn a width of 2 into 0 or
    // a map count of 1 into 2; a high byte turns the width into 0x7F000002. A name count of 255
    // asks for far more than the 36 bytes that remain.
    DamageCase const cases[] = {
        {"magic", 0, 0x43},        {"version", 7, 3},          {"compression", 11, 2}, {"header end", 19, 0},
        {"record tag", 24, 0},     {"width", 39, 0},           {"height", 43, 0},      {"encoding", 47, 3},
        {"data tag", 48, 0},       {"data length", 55, 0},     {"record end", 67, 0},  {"map count", 15, 2},
        {"huge width", 36, 0x7F},  {"name count", 31, 0xFF},
    };
    for (DamageCase const& damage : cases)
    {
        std::vector<u8> bytes = kExampleFile;
        bytes[damage.m_offset] = damage.m_value;
        SerializedTouchHeatMapsFile file;
        EXPECT_FALSE(LoadBytes(bytes, file)) << damage.m_name;
        // This matters most for damage found late: with a map count of 2 the first record is
        // intact, yet it must not stay in the list once the second one fails.
        EXPECT_TRUE(file.GetHeatMaps().empty()) << damage.m_name;
    }
}

TEST(TouchHeatMapTest, EveryTruncationOfACompressedFileIsRefused)
{
    TouchHeatMap first(AsciiString("first"), 8, 4);
    TouchHeatMap second(AsciiString("second"), 4, 4);
    first.GetBuffer()[5] = 1.5f;
    second.GetBuffer()[2] = 0.125f;
    std::vector<u8> const bytes =
        SaveMaps({&first, &second}, true, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24);
    SerializedTouchHeatMapsFile whole;
    // The uncut file has to load first, so that the refusals below can be put down to the missing
    // bytes.
    ASSERT_TRUE(LoadBytes(bytes, whole));
    ASSERT_EQ(2u, whole.GetHeatMaps().size());
    // Each length from 0 up to one byte short of the whole is tried, so a cut may fall in the
    // header, in a length field or within the compressed body.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        std::vector<u8> const cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        SerializedTouchHeatMapsFile file;
        EXPECT_FALSE(LoadBytes(cut, file)) << length;
        EXPECT_TRUE(file.GetHeatMaps().empty()) << length;
    }
}

TEST(TouchHeatMapTest, ACompressedBodyWithFewerRecordsThanCountedIsRefused)
{
    TouchHeatMap map(AsciiString("only"), 2, 2);
    std::vector<u8> bytes = SaveMaps({&map}, true, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW);
    // The map count stands in the header, outside the compressed body, so it can be raised from 1
    // to 2 without disturbing the body. Unpacking succeeds and the second record is then missing.
    bytes[15] = 2;
    SerializedTouchHeatMapsFile file;
    EXPECT_FALSE(LoadBytes(bytes, file));
    EXPECT_TRUE(file.GetHeatMaps().empty());
}

TEST(TouchHeatMapTest, AMapBlockThatClaimsAnotherSizeIsRefused)
{
    TouchHeatMap map(AsciiString("mmm"), 2, 2);
    DataStreamWriter writer(256, kHeatMapEndianness);
    ASSERT_TRUE(TouchHeatMap::Write(writer, map, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_DEC32));
    std::vector<u8> record = WrittenBytes(writer);
    // Tag, name (4 + 4), width, height, encoding, data tag, data length, block tag, compressed length:
    // the uncompressed length follows.
    size_t const uncompressedAt = 4 + 8 + 4 * 5 + 4 + 4;
    // Confirms that the offset is right before anything is changed there: 2 x 2 cells of 4 bytes
    // make 16.
    ASSERT_EQ(16u, (static_cast<u32>(record[uncompressedAt]) << 24) | (record[uncompressedAt + 1] << 16) |
                       (record[uncompressedAt + 2] << 8) | record[uncompressedAt + 3]);
    // The block now claims 32 bytes while the map has room for 16, so trusting the block would
    // write past the cells.
    record[uncompressedAt + 3] = 32;
    DataStreamReader reader(record.data(), static_cast<u32>(record.size()), kHeatMapEndianness);
    TouchHeatMap* loaded = nullptr;
    EXPECT_FALSE(TouchHeatMap::Read(reader, loaded));
    // The pointer must stay null on failure, because the caller has nothing else to tell it
    // whether there is a map to delete.
    EXPECT_EQ(nullptr, loaded);
}

} // namespace
