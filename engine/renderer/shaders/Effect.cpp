/*
 * Loads a shader program by effect name and exposes its uniforms as typed properties. Load strips
 * the extension, asks the shader manager for the program, then walks the program's variables.
 * TypeOfGLSLWord maps each type word to a property type and so decides which uniforms are kept.
 */
#include "renderer/shaders/Effect.h"

#include "core/io/PathFunctions.h"
#include "renderer/shaders/DefineList.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <cstring>

namespace
{
namespace EffectLocal
{
struct TypeWord
{
    const char* word;
    Vantle::EffectDataTypes::Type type;
};

const TypeWord kTypeWords[] = {
    {"float", Vantle::EffectDataTypes::FLOAT},
    {"matrix", Vantle::EffectDataTypes::MATRIX},
    {"mat4", Vantle::EffectDataTypes::MATRIX},
    {"vec2", Vantle::EffectDataTypes::VEC2},
    {"vec3", Vantle::EffectDataTypes::VEC3},
    {"vec4", Vantle::EffectDataTypes::VEC4},
    {"sampler2D", Vantle::EffectDataTypes::SAMPLER2D},
    {"sampler2DShadow", Vantle::EffectDataTypes::SAMPLER2D},
    {"sampler3D", Vantle::EffectDataTypes::SAMPLER3D},
    {"samplerCube", Vantle::EffectDataTypes::SAMPLERCUBE},
};
} // namespace EffectLocal
} // namespace

namespace Vantle
{

// Words must match in full, so "sampler2DShadow" needs its own entry beside "sampler2D". On
// failure the output type is left as it was.
bool Effect::TypeOfGLSLWord(const char* word, EffectDataTypes::Type& type)
{
    for (const EffectLocal::TypeWord& entry : EffectLocal::kTypeWords)
    {
        if (std::strcmp(entry.word, word) == 0)
        {
            type = entry.type;
            return true;
        }
    }
    return false;
}

bool Effect::Load(const char* name, const std::vector<VertexElement>*, const DefineList* defines)
{
    m_name = name != nullptr ? name : "";
    const PathElements elements = PathGetElements(AsciiString(m_name.c_str()));
    const std::string programName = m_name.substr(0, elements.m_extensionStart);
    const DefineList noDefines;
    GLES2Program* program = GLES2ShaderManager::GetInstance()->LoadProgram(
        programName.c_str(), PROGRAM_INDEX_DYNAMIC, defines != nullptr ? defines : &noDefines);
    // By now the new name is already stored, but the program index and properties still hold their
    // earlier values and stay so on failure.
    if (program == nullptr)
    {
        return false;
    }
    m_programIndex = program->GetIndex();
    m_properties.clear();
    for (const auto& entry : program->GetUniforms())
    {
        const GLES2Uniform& uniform = entry.second;
        // INT is only a starting value: a property is added only after the lookup has overwritten
        // it. The table has no "int" entry, so int uniforms get no property, and attributes are
        // skipped too.
        EffectDataTypes::Type type = EffectDataTypes::INT;
        if (uniform.m_isAttribute || !TypeOfGLSLWord(uniform.m_type._GetPtr(), type))
        {
            continue;
        }
        AddProperty(uniform.m_name._GetPtr(), 1, type, uniform.m_location);
    }
    return true;
}

} // namespace Vantle
