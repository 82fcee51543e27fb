/*
 * Reads one state: tag, name, location, then its property map. The result covers the two tags, the
 * state's and the map's; stream failure has to be checked separately.
 */
#include "ui/screenfiles/SerializedPacketState.h"

#include "ui/screenfiles/SerializedScreenFileReader.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

bool Read(SerializedScreenFileReader& reader, SerializedPacketState& state)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(state.m_tag);
    if (state.m_tag != SerializedPacketState::kTag)
        return false;
    Read(reader, state.m_name);
    stream.Read(state.m_locationX);
    stream.Read(state.m_locationY);
    return Read(reader, state.m_properties);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
