#include "renderer/Mesh.h"

#include "renderer/Texture.h"

namespace Vantle
{

void Mesh::DrawQuad(Colour, const SmartPtr<Texture>&, const _Vector3<float>&, const _Vector3<float>&, float, float,
                    float, float, float, DrawEffectContainer*)
{
    // No draw path exists in this build; the batcher draws the quad here.
}

} // namespace Vantle
