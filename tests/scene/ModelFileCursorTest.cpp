/*
 * Builds small byte buffers, mostly with ModelFileWriter, and reads them through a
 * ModelFileCursor, checking both the value and where the cursor ends up. Keys and strings are a
 * four-byte length, the characters and one terminator; floats and counts take four bytes. A read
 * that does not fit sets the overrun flag and moves the cursor to the end. The last three tests
 * cover the guards around such reads: the parse limit, the room for a number of records and the
 * conversion of float counts.
 */
#include "core/text/StringHash.h"
#include "scene/ModelFileCursor.h"
#include "tools/modeltool/ModelFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Vantle::ModelFileCursor;
using Vantle::ModelFileWriter;

// The cursor points into the vector's storage, so the bytes must outlive it and must not be
// reallocated while it is in use.
ModelFileCursor CursorOver(std::vector<u8> const& bytes)
{
    return ModelFileCursor(bytes.data(), u32(bytes.size()));
}

TEST(ModelFileCursorTest, KeyLongerThan100BytesHashesToZeroAndLeavesTheCursorOnItsLength)
{
    ModelFileWriter writer;
    writer.WriteKey(std::string(101, 'k'));
    ModelFileCursor cursor = CursorOver(writer.Bytes());
    EXPECT_EQ(0u, Vantle::ReadChunkHash(&cursor));
    // The refused key is neither skipped nor an overrun: the position is still on the length,
    // whereas a key that is cut short moves the cursor to the end.
    EXPECT_EQ(writer.Bytes().data(), cursor.position);
    EXPECT_FALSE(cursor.overrun);
}

TEST(ModelFileCursorTest, KeyOf100BytesIsStillAKey)
{
    std::string const key(100, 'k');
    ModelFileWriter writer;
    writer.WriteKey(key);
    ModelFileCursor cursor = CursorOver(writer.Bytes());
    EXPECT_EQ(StringHash(key.data(), int(key.size())), Vantle::ReadChunkHash(&cursor));
    EXPECT_EQ(cursor.end, cursor.position);
}

TEST(ModelFileCursorTest, KeysDifferingOnlyInLetterCaseHashAlike)
{
    ModelFileWriter writer;
    writer.WriteKey("VERTS");
    ModelFileCursor cursor = CursorOver(writer.Bytes());
    EXPECT_EQ(StringHash("verts", 5), Vantle::ReadChunkHash(&cursor));
    EXPECT_EQ(4u + 5u + 1u, u32(cursor.position - writer.Bytes().data()));
}

TEST(ModelFileCursorTest, ColourComponentsAreDividedBy255)
{
    ModelFileWriter writer;
    writer.WriteColour(255.0f, 127.5f, 0.0f);
    ModelFileCursor cursor = CursorOver(writer.Bytes());
    _Vector3<float> const colour = Vantle::ReadColour3(&cursor);
    EXPECT_FLOAT_EQ(1.0f, colour.x);
    EXPECT_FLOAT_EQ(0.5f, colour.y);
    EXPECT_FLOAT_EQ(0.0f, colour.z);
    EXPECT_EQ(12u, u32(cursor.position - writer.Bytes().data()));
}

TEST(ModelFileCursorTest, EmptyStringMovesFiveBytes)
{
    ModelFileWriter writer;
    writer.WriteString("");
    // The float right behind the string shows that the move was exact: one byte off and it would
    // not read back as 2.
    writer.WriteFloat(2.0f);
    ModelFileCursor cursor = CursorOver(writer.Bytes());
    EXPECT_TRUE(Vantle::ReadString(&cursor).IsEmpty());
    EXPECT_EQ(5u, u32(cursor.position - writer.Bytes().data()));
    EXPECT_EQ(2.0f, Vantle::ReadFloat(&cursor));
}

TEST(ModelFileCursorTest, LongStringKeepsItsFirst511BytesAndTheCursorMovesPastAllOfIt)
{
    ModelFileWriter writer;
    // 600 characters are written and 511 kept. The 89 'b's must still be skipped, or the next read
    // would start among them.
    writer.WriteString(std::string(511, 'a') + std::string(89, 'b'));
    writer.WriteFloat(3.0f);
    ModelFileCursor cursor = CursorOver(writer.Bytes());
    EXPECT_STREQ(std::string(511, 'a').c_str(), Vantle::ReadString(&cursor)._GetPtr());
    EXPECT_EQ(3.0f, Vantle::ReadFloat(&cursor));
    EXPECT_FALSE(cursor.overrun);
}

// Every read that does not fit in what remains yields nothing, ends at the data's end and says so.
TEST(ModelFileCursorTest, ReadsPastTheEndOverrunAndYieldNothing)
{
    struct Case
    {
        char const* name;
        std::vector<u8> bytes;
        void (*read)(ModelFileCursor*);
    };
    ModelFileWriter key;
    key.WriteKey("Version");
    std::vector<u8> keyWithoutTerminator = key.Bytes();
    keyWithoutTerminator.pop_back();
    ModelFileWriter text;
    text.WriteString("matname");
    std::vector<u8> cutString = text.Bytes();
    // The full string takes 4 + 7 + 1 = 12 bytes. Cutting 3 leaves 9, so the length still says 7
    // while only 5 characters remain.
    cutString.resize(cutString.size() - 3);
    std::vector<Case> const cases = {
        {"key length cut", {7, 0, 0}, [](ModelFileCursor* c) { EXPECT_EQ(0u, Vantle::ReadChunkHash(c)); }},
        {"key without terminator", keyWithoutTerminator, [](ModelFileCursor* c) { EXPECT_EQ(0u, Vantle::ReadChunkHash(c)); }},
        {"string cut", cutString, [](ModelFileCursor* c) { EXPECT_TRUE(Vantle::ReadString(c).IsEmpty()); }},
        {"string length past the end", {0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](ModelFileCursor* c) { EXPECT_TRUE(Vantle::ReadString(c).IsEmpty()); }},
        {"float cut", {0, 0, 0x80}, [](ModelFileCursor* c) { EXPECT_EQ(0.0f, Vantle::ReadFloat(c)); }},
        {"colour cut", std::vector<u8>(11, 0x41), [](ModelFileCursor* c) { Vantle::ReadColour3(c); }},
        {"count cut", {1, 2}, [](ModelFileCursor* c) { EXPECT_EQ(0u, Vantle::ReadU32(c)); }},
    };
    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.name);
        ModelFileCursor cursor = CursorOver(item.bytes);
        item.read(&cursor);
        EXPECT_TRUE(cursor.overrun);
        EXPECT_EQ(cursor.end, cursor.position);
        // The flag stays set, and later reads still yield nothing.
        EXPECT_EQ(0u, Vantle::ReadU32(&cursor));
        EXPECT_TRUE(cursor.overrun);
    }
}

TEST(ModelFileCursorTest, ParseLimitKeepsTheLastFourBytesOutOfChunkStarts)
{
    u8 const data[8] = {};
    // 8 - 4 = 4; with four bytes or fewer the limit is the start itself, not a pointer before the
    // data.
    EXPECT_EQ(data + 4, Vantle::ModelFileParseLimit(data, 8));
    EXPECT_EQ(data, Vantle::ModelFileParseLimit(data, 4));
    EXPECT_EQ(data, Vantle::ModelFileParseLimit(data, 3));
    EXPECT_EQ(data, Vantle::ModelFileParseLimit(data, 0));
}

TEST(ModelFileCursorTest, HoldsRefusesCountsWhoseRecordsOverflow)
{
    std::vector<u8> const bytes(96);
    ModelFileCursor const cursor = CursorOver(bytes);
    EXPECT_TRUE(cursor.Holds(2, 48));
    EXPECT_FALSE(cursor.Holds(3, 48));
    // 0xFFFFFFFF squared still fits 64 bits, but times 40 it does not, so the size in bytes cannot
    // be held in a u64.
    EXPECT_FALSE(cursor.Holds(0xFFFFFFFFull * 0xFFFFFFFFull, 40));
}

TEST(ModelFileCursorTest, FloatCountsTruncateAndRefuseWhatNoCountCanBe)
{
    struct Case
    {
        float value;
        bool valid;
        u32 count;
    };
    // Truncation is toward zero, so -0.5 counts as 0 while -1 is refused. 4294967040 is the
    // largest float below 2^32; the next one, 4294967296, no longer fits a u32.
    Case const cases[] = {
        {3.9f, true, 3},
        {0.0f, true, 0},
        {-0.5f, true, 0},
        {4294967040.0f, true, 4294967040u},
        {-1.0f, false, 0},
        {4294967296.0f, false, 0},
        {std::numeric_limits<float>::infinity(), false, 0},
        {std::nanf(""), false, 0},
    };
    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.value);
        // Starts at 7, which no case expects, so a refusal is seen to write 0 and not just leave
        // the count alone.
        u32 count = 7;
        EXPECT_EQ(item.valid, Vantle::ModelFileFloatToCount(item.value, count));
        EXPECT_EQ(item.count, count);
    }
}

} // namespace
