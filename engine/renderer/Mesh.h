#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Colour.h"
#include "core/math/Vector3.h"

namespace Vantle
{

class DrawEffectContainer;
class Texture;

/// Immediate-mode drawing of simple shapes with the current matrices.
class Mesh
{
public:
    /// One textured quad centred at position with the given size, texture rectangle
    /// (u0, v0)-(u1, v1) and rotation; size (2, 2, 1) at the origin covers clip space.
    static void DrawQuad(Colour colour, const SmartPtr<Texture>& texture, const _Vector3<float>& position,
                         const _Vector3<float>& size, float u0, float v0, float u1, float v1, float rotation,
                         DrawEffectContainer* effect);
};

} // namespace Vantle
