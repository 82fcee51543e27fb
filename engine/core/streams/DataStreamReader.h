#pragma once

#include "core/base/Endian.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace Vantle
{

class File;

/// Values a stream reads and writes as their bytes in the stream's byte order.
template <typename T>
concept DataStreamScalar = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

/// Binary reader over a memory block it borrows or over an open engine file.
/// A read that does not fit in the remaining bytes yields 0, moves the
/// position to the end and sets the error flag, which no read clears; formats
/// check the flag after a header or a record and reject the data when set.
class DataStreamReader
{
public:
    /// Reads an open file from its current position (its start) to its end.
    /// The file must stay open, and be read by nobody else, while this reader is used.
    DataStreamReader(File& file, Endian::Endianness endianness);
    /// Reads a block the caller keeps alive; a null block reads as empty.
    DataStreamReader(void const* data, u32 size, Endian::Endianness endianness)
        : m_base(static_cast<u8 const*>(data))
        , m_position(0)
        , m_size(data != nullptr ? size : 0)
        , m_endianness(endianness)
        , m_error(false)
        , m_file(nullptr)
    {
    }

    /// A memory reader over the next min(count, remaining) bytes, sharing the
    /// block, with the same byte order and a clear error flag. This reader does
    /// not move. A file-bound reader has no block to share: it gives an empty
    /// reader whose error flag is set.
    DataStreamReader MakeSubReader(u32 count) const
    {
        // Inline: record formats open a window on every entry they pass.
        if (m_base == nullptr)
        {
            return MakeFailedReader();
        }
        u32 const remaining = GetRemaining();
        return DataStreamReader(m_base + m_position, count < remaining ? count : remaining, m_endianness);
    }

    /// Reads one value in the stream's byte order; 0 and the error flag when
    /// too few bytes remain. Returns whether this read succeeded.
    template <DataStreamScalar T>
    bool Read(T& value)
    {
        if (!ReadBytes(&value, sizeof(T)))
        {
            value = T();
            return false;
        }
        if (Endian::NeedsSwap(m_endianness))
        {
            Endian::SwapBytes(&value, sizeof(T));
        }
        return true;
    }

    /// Reads a u32 length and that many bytes. A missing length empties the
    /// string; a missing body leaves it unchanged. Both set the error flag.
    bool Read(std::string& text);

    /// Copies `count` bytes as they lie. When fewer remain, the output is
    /// zeroed, the position moves to the end and the error flag is set.
    bool ReadBytes(void* output, u32 count)
    {
        // Nothing to copy: an empty destination may be a null pointer, which memcpy must never see.
        if (count == 0)
            return true;
        // Inline for the common case: formats read many small values from a block in memory.
        if (m_file == nullptr && m_base != nullptr && count <= GetRemaining())
        {
            std::memcpy(output, m_base + m_position, count);
            m_position += count;
            return true;
        }
        return ReadBytesSlow(output, count);
    }

    /// Copies min(count, remaining) bytes and returns how many; never sets the error flag.
    u32 ReadUpTo(void* output, u32 count);

    /// Reads `length` bytes of a text body into `output` (which may be null to
    /// skip them) with the string-body failure rule: when fewer remain, the
    /// position moves to the end, the error flag is set and false is returned.
    bool ReadTextBody(char* output, u32 length)
    {
        // Inline for the common case: formats pass over records of a block in memory.
        if (output == nullptr && m_file == nullptr && length <= GetRemaining())
        {
            m_position += length;
            return true;
        }
        return ReadTextBodySlow(output, length);
    }

    /// Total bytes the reader covers (the block's length or the file's size).
    u32 GetSize() const { return m_size; }
    /// Bytes consumed so far.
    u32 GetPosition() const { return m_position; }
    u32 GetRemaining() const { return m_size - m_position; }
    bool IsAtEnd() const { return m_position >= m_size; }

    bool HasError() const { return m_error; }
    /// Marks the data as bad; used by formats that find a record they reject.
    void SetError() { m_error = true; }

    Endian::Endianness GetEndianness() const { return m_endianness; }
    /// Formats may switch the byte order once they have read their byte-order mark.
    void SetEndianness(Endian::Endianness endianness) { m_endianness = endianness; }

    /// The borrowed block, or null for a file-bound reader.
    u8 const* GetBase() const { return m_base; }

private:
    /// The empty reader, error flag set, that MakeSubReader gives for a file-bound reader.
    DataStreamReader MakeFailedReader() const;
    /// ReadBytes for a bound file, an empty block or a short read.
    bool ReadBytesSlow(void* output, u32 count);
    /// ReadTextBody for a copy, a bound file or a short read.
    bool ReadTextBodySlow(char* output, u32 length);
    /// Gives up on the rest of the data: skips it and raises the error flag.
    void Fail();
    /// Takes `count` bytes (known to remain) from the block or the file.
    bool Take(void* output, u32 count);
    /// Passes over `count` bytes (known to remain), moving a bound file on too.
    bool Skip(u32 count);

    u8 const* m_base;
    u32 m_position;
    u32 m_size;
    Endian::Endianness m_endianness;
    bool m_error;
    /// Non-owning: the caller keeps the file open while the reader is used.
    File* m_file;
};

/// One value in the stream's byte order (see DataStreamReader::Read).
template <DataStreamScalar T>
bool Read(DataStreamReader& reader, T& value)
{
    return reader.Read(value);
}

/// A string as a u32 length and its bytes (see DataStreamReader::Read).
bool Read(DataStreamReader& reader, std::string& text);
/// Same rules as for std::string; the string's cached hash is cleared.
bool Read(DataStreamReader& reader, AsciiString& text);

} // namespace Vantle
