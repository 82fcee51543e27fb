#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"

// Small vectors travel as their components in order, each a 32-bit float in
// the stream's byte order. A read that runs short zeroes the missing
// components and sets the reader's error flag, as any value read does.
namespace Vantle
{

inline bool Read(DataStreamReader& reader, _Vector2<float>& value)
{
    bool x = reader.Read(value.x);
    bool y = reader.Read(value.y);
    return x && y;
}

inline bool Read(DataStreamReader& reader, _Vector3<float>& value)
{
    bool x = reader.Read(value.x);
    bool y = reader.Read(value.y);
    bool z = reader.Read(value.z);
    return x && y && z;
}

inline bool Read(DataStreamReader& reader, _Vector4<float>& value)
{
    bool x = reader.Read(value.x);
    bool y = reader.Read(value.y);
    bool z = reader.Read(value.z);
    bool w = reader.Read(value.w);
    return x && y && z && w;
}

inline void Write(DataStreamWriter& writer, _Vector2<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
}

inline void Write(DataStreamWriter& writer, _Vector3<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
}

inline void Write(DataStreamWriter& writer, _Vector4<float> const& value)
{
    writer.Write(value.x);
    writer.Write(value.y);
    writer.Write(value.z);
    writer.Write(value.w);
}

} // namespace Vantle
