/*
 * Collects the typed properties of a drawing effect in the order they are added, each marked as a
 * uniform with a location or as a value in a vertex normal component.
 */
#include "renderer/shaders/Effect_GLES2.h"

namespace
{
namespace EffectGLES2Local
{
int AtLeastOne(int count)
{
    return count < 2 ? 1 : count;
}
} // namespace EffectGLES2Local
} // namespace

namespace Vantle
{

const std::string& Effect_GLES2::Name() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string s_emptyName;
    return s_emptyName;
}

void Effect_GLES2::AddProperty(const std::string& name, int count, EffectDataTypes::Type type, int location)
{
    EffectPropertyDefinition definition;
    definition.m_name = new SharedName(name);
    definition.m_type = type;
    definition.m_count = EffectGLES2Local::AtLeastOne(count);
    definition.m_location = location;
    definition.m_vertexIndex = -1;
    definition.m_locationKnown = true;
    m_properties.push_back(definition);
}

void Effect_GLES2::AddVertexProperty(const std::string& name, int count, EffectDataTypes::Type type, int vertexIndex)
{
    EffectPropertyDefinition definition;
    definition.m_name = new SharedName(name);
    definition.m_type = type;
    definition.m_count = EffectGLES2Local::AtLeastOne(count);
    definition.m_location = -1;
    definition.m_vertexIndex = vertexIndex;
    // There is no uniform behind a vertex property. Marking the location as known keeps a draw
    // from asking GL for it by name.
    definition.m_locationKnown = true;
    m_properties.push_back(definition);
}

} // namespace Vantle
