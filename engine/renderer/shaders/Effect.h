#pragma once

#include "renderer/shaders/Effect_GLES2.h"

#include <vector>

namespace Vantle
{

class DefineList;
class VertexElement;

/// A named effect: the GLES2 program of its name (without extension) with its defines, whose
/// uniforms of known types become the effect's properties.
class Effect : public Effect_GLES2
{
public:
    Effect() = default;

    /// The name the effect was loaded with, extension included.
    const std::string& Name() const override { return m_name; }

    /// Loads the program under a new dynamic index (or shares one of the same name and defines)
    /// and makes a property of every uniform of a known type. The vertex elements are not
    /// consulted; the defines may be null. False when no program is obtained.
    bool Load(const char* name, const std::vector<VertexElement>* vertexElements, const DefineList* defines);

    void SetName(const std::string& name) { m_name = name; }
    /// The hash of the full name, by which draws with different containers are merged.
    u32 GetNameHash() const { return m_nameHash; }
    void SetNameHash(u32 hash) { m_nameHash = hash; }

    /// The property type of a GLSL type word; false for any other type.
    static bool TypeOfGLSLWord(const char* word, EffectDataTypes::Type& type);

private:
    std::string m_name;
    u32 m_nameHash = 0;
};

} // namespace Vantle
