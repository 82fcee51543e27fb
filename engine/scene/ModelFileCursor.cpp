/*
 * Turns the raw bytes of a chunked file into keys, strings, floats and counts. ReadModelFileBytes
 * lends the loaded bytes to a callback; ReadModelFileChunks walks a cursor over such bytes,
 * hashing a chunk's key and letting its own callback consume the payload. The readers share the
 * cursor's position and overrun flag: a short read yields zero or an empty string instead of an
 * error, so the loop tests the flag after each chunk.
 */
#include "scene/ModelFileCursor.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/text/StringHash.h"

#include <cstring>

namespace
{
namespace ModelFileCursorLocal
{
// Keys longer than this are not keys of any format: the chunk loop gives up on the file.
const u32 kMaxKeyLength = 100;
// Strings keep at most this many bytes (a 512-byte buffer with its terminator).
const u32 kMaxStringLength = 511;
const u32 kTerminatorBytes = 1;
const u32 kWordBytes = 4;
const unsigned int kAnyFileSystem = 0;
const float kColourScale = 255.0f;
// The smallest float that no u32 holds: 2^32.
const float kCountLimit = 4294967296.0f;

// Reads a little-endian word at the cursor, or overruns.
bool TakeWord(Vantle::ModelFileCursor* cursor, u32& word)
{
    if (cursor->Remaining() < kWordBytes)
    {
        cursor->Skip(kWordBytes);
        word = 0;
        return false;
    }
    u8 const* bytes = cursor->position;
    word = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
    cursor->position += kWordBytes;
    return true;
}
} // namespace ModelFileCursorLocal
} // namespace

namespace Vantle
{

void ModelFileCursor::Skip(u64 count)
{
    // Comparing with what remains, before moving, keeps the pointer from passing the end even for
    // a huge 64-bit count.
    if (count > Remaining())
    {
        position = end;
        overrun = true;
        return;
    }
    position += count;
}

u8 const* ModelFileParseLimit(u8 const* data, u32 size)
{
    // With size 10 the limit is data + 6: a chunk may start at offset 5 but not at 6.
    return size > ModelFileCursorLocal::kWordBytes ? data + (size - ModelFileCursorLocal::kWordBytes) : data;
}

bool ReadModelFileBytes(AsciiString const& path, std::function<bool(u8 const* data, u32 size)> const& read)
{
    using ModelFileCursorLocal::kAnyFileSystem;
    if (!File::Exists(path._GetPtr(), kAnyFileSystem))
    {
        return false;
    }
    File file(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ, kAnyFileSystem);
    if (!file.Load(nullptr, 0))
    {
        return false;
    }
    return read(static_cast<u8 const*>(file.Data()), file.Size());
}

bool ReadModelFileChunks(ModelFileCursor& cursor, u8 const* limit, std::function<bool(u32 key)> const& readChunk)
{
    while (cursor.position < limit)
    {
        // The payload reader may answer true after a short read, since that read gave it zeros;
        // the overrun test catches this.
        if (!readChunk(ReadChunkHash(&cursor)) || cursor.overrun)
        {
            return false;
        }
    }
    return true;
}

u32 ReadChunkHash(ModelFileCursor* cursor)
{
    using namespace ModelFileCursorLocal;
    u8 const* const start = cursor->position;
    u32 length = 0;
    if (!TakeWord(cursor, length))
    {
        return 0;
    }
    if (length > kMaxKeyLength)
    {
        // Key 0 then comes with no progress, so a callback must refuse it or the loop would meet
        // the same spot again.
        cursor->position = start;
        return 0;
    }
    if (!cursor->Holds(u64(length) + kTerminatorBytes, 1))
    {
        cursor->Skip(u64(length) + kTerminatorBytes);
        return 0;
    }
    u32 const hash = StringHash(reinterpret_cast<char const*>(cursor->position), int(length));
    cursor->position += length + kTerminatorBytes;
    return hash;
}

AsciiString ReadString(ModelFileCursor* cursor)
{
    using namespace ModelFileCursorLocal;
    u32 length = 0;
    if (!TakeWord(cursor, length))
    {
        return AsciiString();
    }
    // Widening to 64 bits first keeps a length of 0xFFFFFFFF from wrapping to 0 when the
    // terminator is added.
    if (!cursor->Holds(u64(length) + kTerminatorBytes, 1))
    {
        cursor->Skip(u64(length) + kTerminatorBytes);
        return AsciiString();
    }
    // For a length of 600, 511 bytes are kept while the cursor still moves 601.
    u32 const kept = length < kMaxStringLength ? length : kMaxStringLength;
    // Through a fixed buffer, as the text may hold zero bytes: the string ends at the first one.
    char buffer[kMaxStringLength + 1];
    std::memcpy(buffer, cursor->position, kept);
    buffer[kept] = 0;
    cursor->position += length + kTerminatorBytes;
    return AsciiString(buffer);
}

float ReadFloat(ModelFileCursor* cursor)
{
    u32 word = 0;
    ModelFileCursorLocal::TakeWord(cursor, word);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

_Vector3<float> ReadColour3(ModelFileCursor* cursor)
{
    using ModelFileCursorLocal::kColourScale;
    // Separate statements fix the read order; as constructor arguments the three reads could run
    // in another order.
    float const red = ReadFloat(cursor);
    float const green = ReadFloat(cursor);
    float const blue = ReadFloat(cursor);
    return _Vector3<float>(red / kColourScale, green / kColourScale, blue / kColourScale);
}

u32 ReadU32(ModelFileCursor* cursor)
{
    u32 word = 0;
    ModelFileCursorLocal::TakeWord(cursor, word);
    return word;
}

bool ModelFileFloatToCount(float value, u32& count)
{
    // Written as negated comparisons so that NaN, which fails both, is refused too.
    if (!(value > -1.0f) || !(value < ModelFileCursorLocal::kCountLimit))
    {
        count = 0;
        return false;
    }
    // 3.9 gives 3 and -0.5 gives 0.
    count = value <= 0.0f ? 0 : u32(value);
    return true;
}

} // namespace Vantle
