#pragma once

#include "core/base/SmartPtr.h"
#include "renderer/shaders/EffectDataTypes.h"
#include "renderer/shaders/SharedName.h"

namespace Vantle
{

/// One property of an effect: a uniform of its program, or a value that travels in a component of
/// each vertex's normal.
struct EffectPropertyDefinition
{
    SmartPtr<SharedName> m_name;
    EffectDataTypes::Type m_type = EffectDataTypes::INT;
    /// Number of elements, at least 1.
    i32 m_count = 1;
    /// The uniform location in the effect's program; -1 for a vertex property.
    i32 m_location = -1;
    /// The normal component (0 to 2) that carries a vertex property; -1 for a uniform.
    i32 m_vertexIndex = -1;
    /// Whether m_location holds GL's answer; a draw that finds it false asks GL by name.
    bool m_locationKnown = false;

    const std::string& Name() const { return m_name->Get(); }
};

} // namespace Vantle
