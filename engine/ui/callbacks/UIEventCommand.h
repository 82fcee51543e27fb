#pragma once

#include "core/base/Types.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <cstddef>
#include <vector>

namespace Vantle
{

/// One command of a component event's script: the name of the UI callback to run (or a flow
/// word) and the texts of its parameters.
class UIEventCommand
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::EventCommandNameTable> Name;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Parameter;

    /// What a command is; the flow words are matched by exact bytes.
    enum Type : i32
    {
        TYPE_UNKNOWN = 0,
        TYPE_CALLBACK = 1,
        /// An empty name: passed over.
        TYPE_WHITESPACE = 2,
        TYPE_ENDIF = 3,
        TYPE_ELSE = 4,
        TYPE_EXIT = 5,
    };

    UIEventCommand() : m_type(TYPE_UNKNOWN) {}
    UIEventCommand(Name const& name, std::vector<Parameter> const& parameters)
        : m_name(name), m_parameters(parameters), m_type(TYPE_UNKNOWN)
    {
    }

    Name const& GetName() const { return m_name; }
    std::vector<Parameter> const& GetParameters() const { return m_parameters; }
    std::vector<Parameter> const& GetParams() const { return m_parameters; }
    /// Classified once, then cached.
    Type GetType() const;
    bool IsWhitespace() const { return GetType() == TYPE_WHITESPACE; }
    /// Heap bytes held by the name, the parameter vector and every parameter (statistics only).
    std::size_t GetMemoryAllocationsSize() const;

private:
    Name m_name;
    std::vector<Parameter> m_parameters;
    mutable Type m_type;
};

} // namespace Vantle
