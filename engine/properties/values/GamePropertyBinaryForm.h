#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/text/AsciiString.h"

/// The bodies of the value types in ".prop" files: little-endian numbers, a bool as one byte,
/// strings as a u32 byte count and the bytes, vectors as their float components in x, y, z, w
/// order and colours as red, green, blue, alpha bytes. Bytes missing at the end read as 0.
namespace GamePropertyBinaryForm
{
/// Size of the body of a fixed-size value type; strings have none.
template <typename T>
struct FixedSize;
template <> struct FixedSize<int> { static const u32 kValue = 4; };
template <> struct FixedSize<unsigned long long> { static const u32 kValue = 8; };
template <> struct FixedSize<float> { static const u32 kValue = 4; };
template <> struct FixedSize<bool> { static const u32 kValue = 1; };
template <> struct FixedSize<_Vector2<float>> { static const u32 kValue = 8; };
template <> struct FixedSize<_Vector3<float>> { static const u32 kValue = 12; };
template <> struct FixedSize<_Vector4<float>> { static const u32 kValue = 16; };
template <> struct FixedSize<Colour> { static const u32 kValue = 4; };

inline void Write(Vantle::DataStreamWriter& writer, int value) { writer.Write(static_cast<i32>(value)); }
inline void Write(Vantle::DataStreamWriter& writer, unsigned long long value) { writer.Write(static_cast<u64>(value)); }
inline void Write(Vantle::DataStreamWriter& writer, float value) { writer.Write(value); }
inline void Write(Vantle::DataStreamWriter& writer, bool value) { writer.Write(static_cast<u8>(value ? 1 : 0)); }
inline void Write(Vantle::DataStreamWriter& writer, Vantle::AsciiString const& value) { writer.Write(value); }
inline void Write(Vantle::DataStreamWriter& writer, _Vector2<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
}
inline void Write(Vantle::DataStreamWriter& writer, _Vector3<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
}
inline void Write(Vantle::DataStreamWriter& writer, _Vector4<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
    writer.Write(value.w);
}
inline void Write(Vantle::DataStreamWriter& writer, Colour const& value)
{
    u8 const bytes[4] = {value.GetRed(), value.GetGreen(), value.GetBlue(), value.GetAlpha()};
    writer.WriteBytes(bytes, sizeof(bytes));
}

inline void Read(Vantle::DataStreamReader& reader, int& value)
{
    i32 raw = 0;
    reader.Read(raw);
    value = raw;
}
inline void Read(Vantle::DataStreamReader& reader, unsigned long long& value)
{
    u64 raw = 0;
    reader.Read(raw);
    value = raw;
}
inline void Read(Vantle::DataStreamReader& reader, float& value) { reader.Read(value); }
inline void Read(Vantle::DataStreamReader& reader, bool& value)
{
    u8 raw = 0;
    reader.Read(raw);
    value = raw != 0;
}
inline void Read(Vantle::DataStreamReader& reader, Vantle::AsciiString& value) { Vantle::Read(reader, value); }
inline void Read(Vantle::DataStreamReader& reader, _Vector2<float>& value)
{
    reader.Read(value.x);
    reader.Read(value.y);
}
inline void Read(Vantle::DataStreamReader& reader, _Vector3<float>& value)
{
    reader.Read(value.x);
    reader.Read(value.y);
    reader.Read(value.z);
}
inline void Read(Vantle::DataStreamReader& reader, _Vector4<float>& value)
{
    reader.Read(value.x);
    reader.Read(value.y);
    reader.Read(value.z);
    reader.Read(value.w);
}
inline void Read(Vantle::DataStreamReader& reader, Colour& value)
{
    u8 bytes[4] = {0, 0, 0, 0};
    reader.ReadBytes(bytes, sizeof(bytes));
    value = Colour((static_cast<u32>(bytes[3]) << 24) | (static_cast<u32>(bytes[0]) << 16) |
                   (static_cast<u32>(bytes[1]) << 8) | static_cast<u32>(bytes[2]));
}

/// The ".prop" file beside a property file: the path without its last 4 characters, then
/// ".prop". False (and `binaryPath` empty) for paths shorter than 5 characters.
bool GetBinaryPath(Vantle::AsciiString const& path, Vantle::AsciiString& binaryPath);
} // namespace GamePropertyBinaryForm
