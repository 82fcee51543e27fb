/*
 * Reads an event and, nested in it, its commands with their parameter lists. Each string goes
 * through the screen file reader, while plain words and list counts come straight from that
 * reader's stream, so both advance the same position.
 */
#include "ui/screenfiles/SerializedPacketEvent.h"

#include "ui/screenfiles/SerializedScreenFileReader.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

static void ReadResolvingList(SerializedScreenFileReader& reader, SerializedPacketList<SerializedPacketString>& list)
{
    list.Read(reader.GetStream(), [&reader](SerializedPacketString& packet) { Read(reader, packet); });
}

void Read(SerializedScreenFileReader& reader, SerializedPacketEventCommand& command)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(command.m_start);
    Read(reader, command.m_name);
    ReadResolvingList(reader, command.m_parameters);
    ReadResolvingList(reader, command.m_secondList);
    stream.Read(command.m_end);
}

void Read(SerializedScreenFileReader& reader, SerializedPacketEvent& event)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(event.m_start);
    Read(reader, event.m_name);
    // A command during which the stream fails is dropped by the list, and the end word is still
    // requested afterwards.
    event.m_commands.Read(stream, [&reader](SerializedPacketEventCommand& command) { Read(reader, command); });
    stream.Read(event.m_end);
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
