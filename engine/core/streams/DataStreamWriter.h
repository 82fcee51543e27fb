#pragma once

#include "core/base/Endian.h"
#include "core/base/Types.h"
#include "core/streams/DataStreamReader.h"
#include "core/text/AsciiString.h"

#include <memory>
#include <string>

namespace Vantle
{

/// Growing memory writer. It owns its block until the user takes it; the
/// capacity doubles whenever a write does not fit, so n bytes cost O(n) copies.
class DataStreamWriter
{
public:
    /// Allocates `initialCapacity` bytes at once (a zero capacity grows on the first write).
    DataStreamWriter(u32 initialCapacity, Endian::Endianness endianness);
    ~DataStreamWriter();

    DataStreamWriter(DataStreamWriter const&) = delete;
    DataStreamWriter& operator=(DataStreamWriter const&) = delete;

    /// Stores one value in the stream's byte order.
    template <DataStreamScalar T>
    void Write(T value)
    {
        if (Endian::NeedsSwap(m_endianness))
        {
            Endian::SwapBytes(&value, sizeof(T));
        }
        WriteBytes(&value, sizeof(T));
    }

    /// A u32 length in the stream's byte order, then the characters.
    void Write(std::string const& text);
    void Write(AsciiString const& text);

    /// Appends bytes as they are.
    void WriteBytes(void const* data, u32 count);

    /// The bytes written so far (valid until the next write or TakeData).
    u8 const* GetData() const { return m_base.get(); }
    /// Number of bytes written.
    u32 GetSize() const { return m_size; }
    u32 GetCapacity() const { return m_capacity; }

    /// Hands the block to the caller (GetSize bytes are meaningful); the writer
    /// is left empty, with no block.
    std::unique_ptr<u8[]> TakeData();

    /// Set when a write could not be stored: the block could not grow (its
    /// size is a u32) or memory ran out. The write is then dropped.
    bool HasError() const { return m_error; }

    Endian::Endianness GetEndianness() const { return m_endianness; }
    void SetEndianness(Endian::Endianness endianness) { m_endianness = endianness; }

private:
    /// Makes room for `count` more bytes; false when that is impossible.
    bool Reserve(u32 count);

    std::unique_ptr<u8[]> m_base;
    u32 m_size;
    u32 m_capacity;
    Endian::Endianness m_endianness;
    bool m_error;
};

/// One value in the stream's byte order.
template <DataStreamScalar T>
void Write(DataStreamWriter& writer, T value)
{
    writer.Write(value);
}

/// A string as a u32 length and its bytes.
void Write(DataStreamWriter& writer, std::string const& text);
void Write(DataStreamWriter& writer, AsciiString const& text);

} // namespace Vantle
