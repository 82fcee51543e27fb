#pragma once

#include "core/base/ReferenceCounter.h"
#include "renderer/shaders/EffectPropertyDefinition.h"

#include <string>
#include <vector>

namespace Vantle
{

/// A shader pass that 2D drawing applies: the program it binds and its typed properties.
class Effect_GLES2 : public virtual ReferenceCounter
{
public:
    Effect_GLES2() = default;
    ~Effect_GLES2() override = default;

    /// An empty name, shared by every instance of the base.
    virtual const std::string& Name() const;

    /// Appends a uniform property; counts below 2 become 1.
    void AddProperty(const std::string& name, int count, EffectDataTypes::Type type, int location);
    /// Appends a property carried in normal component vertexIndex of every vertex; counts below 2
    /// become 1. An existing property of the same name is not looked for.
    void AddVertexProperty(const std::string& name, int count, EffectDataTypes::Type type, int vertexIndex);

    const std::vector<EffectPropertyDefinition>& Properties() const { return m_properties; }
    /// The program index that drawing with this effect binds.
    i32 GetProgramIndex() const { return m_programIndex; }

protected:
    i32 m_programIndex = -1;
    std::vector<EffectPropertyDefinition> m_properties;
};

} // namespace Vantle
