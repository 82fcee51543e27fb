#pragma once

#include "core/base/Types.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"

#include <functional>

namespace Vantle
{

/// The read position in the bytes of a chunked model or animation file, with the end of those
/// bytes. Every read is checked against what remains: one that does not fit yields 0 (or an empty
/// string), moves the position to the end and sets the overrun flag, which stays set, so a reader
/// finds out once, after the chunk, that the file was cut short or its counts lie.
struct ModelFileCursor
{
    ModelFileCursor(u8 const* data, u32 size) : position(data), end(data + size), overrun(false) {}

    /// Bytes left to read.
    u32 Remaining() const { return u32(end - position); }
    /// True when count records of recordSize bytes fit in what remains (no overflow).
    bool Holds(u64 count, u64 recordSize) const { return recordSize == 0 || count <= Remaining() / recordSize; }
    /// Moves past count bytes; past the end it overruns.
    void Skip(u64 count);

    /// The next unread byte.
    u8 const* position;
    /// One past the last byte of the data.
    u8 const* end;
    /// Set by the first read that did not fit; never cleared.
    bool overrun;
};

/// The parse limit of a file of size bytes starting at data: chunks start only strictly below it,
/// so the last four bytes never begin a chunk. A file of 4 bytes or fewer has its limit at its start.
u8 const* ModelFileParseLimit(u8 const* data, u32 size);

/// Loads the whole file at path through the file manager and hands its bytes to read: false when
/// the file is missing or unreadable, else what read answers. The bytes live only during the call.
bool ReadModelFileBytes(AsciiString const& path, std::function<bool(u8 const* data, u32 size)> const& read);

/// The chunk loop of the model and animation files: hands the key of each chunk that starts below
/// limit to readChunk, which reads its payload. False at the first chunk refused or cut short.
bool ReadModelFileChunks(ModelFileCursor& cursor, u8 const* limit, std::function<bool(u32 key)> const& readChunk);

/// A chunk key: u32 length L, L key bytes, a terminator. The result is StringHash of the key
/// bytes; a length above 100 gives 0 and leaves the cursor on the length field.
u32 ReadChunkHash(ModelFileCursor* cursor);
/// A string: u32 length L, L bytes, a terminator. Keeps the first 511 bytes of a longer text and
/// moves past the whole stored string.
AsciiString ReadString(ModelFileCursor* cursor);
/// A 4-byte little-endian IEEE-754 float.
float ReadFloat(ModelFileCursor* cursor);
/// Three floats 0 to 255 (red, green, blue), each divided by 255.
_Vector3<float> ReadColour3(ModelFileCursor* cursor);
/// A raw 4-byte little-endian count.
u32 ReadU32(ModelFileCursor* cursor);

/// A count stored as a float, truncated toward zero. False for what no count can be: NaN,
/// -1 or below, or 2^32 or above.
bool ModelFileFloatToCount(float value, u32& count);

} // namespace Vantle
