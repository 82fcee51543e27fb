#pragma once

#include "core/base/Types.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <vector>

namespace Vantle
{

/// One command of a component event's script: the name of the UI callback to run and the texts
/// of its parameters.
class UIEventCommand
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::EventCommandNameTable> Name;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Parameter;

    UIEventCommand() : m_reserved(0) {}
    UIEventCommand(Name const& name, std::vector<Parameter> const& parameters)
        : m_name(name), m_parameters(parameters), m_reserved(0)
    {
    }

    Name const& GetName() const { return m_name; }
    std::vector<Parameter> const& GetParameters() const { return m_parameters; }

private:
    Name m_name;
    std::vector<Parameter> m_parameters;
    /// Kept at 0; nothing reads it.
    u32 m_reserved;
};

} // namespace Vantle
