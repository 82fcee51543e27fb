/*
 * Reads one binding in file order: start word, property name, path, end word. Neither word is
 * compared with anything, and failure shows just in the stream.
 */
#include "ui/screenfiles/SerializedPacketDataSourceBinding.h"

#include "core/streams/DataStreamReader.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

void Read(DataStreamReader& stream, SerializedPacketDataSourceBinding& binding)
{
    stream.Read(binding.m_start);
    ReadInternal(stream, binding.m_propertyName);
    ReadInternal(stream, binding.m_path);
    stream.Read(binding.m_end);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
