/*
 * Sorts a command by its name into flow word, blank or callback on first request and caches the
 * answer; also adds up its storage for statistics.
 */
#include "ui/callbacks/UIEventCommand.h"

namespace Vantle
{

static char const* const kElseWord = "else";
static char const* const kEndIfWord = "endif";
static char const* const kExitWord = "exit";

UIEventCommand::Type UIEventCommand::GetType() const
{
    // TYPE_UNKNOWN doubles as the not-yet-classified mark; no branch below assigns it.
    if (m_type != TYPE_UNKNOWN)
        return m_type;
    AsciiString const& name = m_name.GetValue();
    if (name.Equals(AsciiString(kElseWord)))
        m_type = TYPE_ELSE;
    else if (name.Equals(AsciiString(kEndIfWord)))
        m_type = TYPE_ENDIF;
    else if (name.Equals(AsciiString(kExitWord)))
        m_type = TYPE_EXIT;
    else if (name.IsEmpty())
        m_type = TYPE_WHITESPACE;
    else
        m_type = TYPE_CALLBACK;
    return m_type;
}

std::size_t UIEventCommand::GetMemoryAllocationsSize() const
{
    // Counts the vector's capacity, not its size, as reserved slots occupy heap too.
    std::size_t size = m_name.GetValue().GetLength() + m_parameters.capacity() * sizeof(Parameter);
    for (Parameter const& parameter : m_parameters)
        size += parameter.GetValue().GetLength();
    return size;
}

} // namespace Vantle
