#pragma once

#include "core/base/Types.h"
#include "ui/screenfiles/SerializedPacketString.h"

namespace Vantle
{

class DataStreamReader;

namespace QuoinUI
{
namespace Serialization
{

/// A property bound to a data-source path (in the path's text form).
struct SerializedPacketDataSourceBinding
{
    static constexpr u32 kStartWord = 0x44534248u; // "DSBH"

    u32 m_start = kStartWord;
    SerializedPacketString m_propertyName;
    SerializedPacketString m_path;
    /// No fixed value.
    u32 m_end = 0;
};

/// Reads one binding through the stream alone, so its strings stay unresolved.
void Read(DataStreamReader& stream, SerializedPacketDataSourceBinding& binding);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
