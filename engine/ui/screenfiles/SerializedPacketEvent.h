#pragma once

#include "core/base/Types.h"
#include "ui/screenfiles/SerializedPacketList.h"
#include "ui/screenfiles/SerializedPacketString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

/// One command of an event: a UI callback name and its parameters.
struct SerializedPacketEventCommand
{
    static constexpr u32 kStartWord = 0x55494543u; // "UIEC"
    static constexpr u32 kEndWord = 0x55494546u;   // "UIEF"

    u32 m_start = kStartWord;
    SerializedPacketString m_name;
    SerializedPacketList<SerializedPacketString> m_parameters;
    /// Kept; nothing uses it.
    SerializedPacketList<SerializedPacketString> m_secondList;
    u32 m_end = kEndWord;
};

/// A named event and the commands it runs, in a component body or an animation event keyframe.
struct SerializedPacketEvent
{
    static constexpr u32 kStartWord = 0x45565448u; // "EVTH"
    static constexpr u32 kEndWord = 0x45565446u;   // "EVTF"

    u32 m_start = kStartWord;
    SerializedPacketString m_name;
    SerializedPacketList<SerializedPacketEventCommand> m_commands;
    u32 m_end = kEndWord;
};

/// Reads one command; its start and end words are not checked.
void Read(SerializedScreenFileReader& reader, SerializedPacketEventCommand& command);
/// Reads one event with its commands; its start and end words are not checked.
void Read(SerializedScreenFileReader& reader, SerializedPacketEvent& event);

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
