#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Colour.h"
#include "core/math/Vector3.h"
#include "renderer/mesh/IIndexBufferDefinition.h"
#include "renderer/mesh/QUADCUSTOMVERTEX.h"

namespace Vantle
{

class DrawEffectContainer;
class MeshBufferRing;
class Texture;
class TextureAtlasPage;

/// Immediate drawing of vertex arrays with the current matrices, outside the vertex batches:
/// each draw uploads its vertices and draws at once. Render thread only.
class Mesh
{
public:
    /// Draws count vertices as primitives of the type. Without an effect the built-in unlit
    /// programs draw, with the texture (when given) set for the draw and unset afterwards;
    /// blending is on when forced, when no texture is set or when the set texture has alpha.
    /// With an effect, the effect's program and properties draw. A negative count draws nothing.
    static void DrawTris(const QUADCUSTOMVERTEX* vertices, int count, IIndexBufferDefinition::PrimType type,
                         bool forceAlphaBlend, DrawEffectContainer* effect, const SmartPtr<Texture>& texture);
    /// The first form with the page's texture; without a page nothing is drawn.
    static void DrawTris(const QUADCUSTOMVERTEX* vertices, int count, IIndexBufferDefinition::PrimType type,
                         TextureAtlasPage* page, bool forceAlphaBlend, DrawEffectContainer* effect);
    /// A triangle list with the page's texture.
    static void DrawTriList(const QUADCUSTOMVERTEX* vertices, int count, TextureAtlasPage* page, bool forceAlphaBlend,
                            DrawEffectContainer* effect);
    /// The unit quad (-0.5 .. 0.5) in the colour, with the texture that is set now and texture
    /// coordinates (uLeft, vTop) at the top-left corner to (uRight, vBottom) at the bottom-right.
    static void DrawQuadUnCached(Colour colour, float uLeft, float uRight, float vTop, float vBottom,
                                 DrawEffectContainer* effect);
    /// The unit quad scaled, rotated counter-clockwise about z by rotationDegrees and moved to
    /// position: the world matrix is replaced by that transform. Size (2, 2, 1) at the origin
    /// covers clip space.
    static void DrawQuad(Colour colour, const SmartPtr<Texture>& texture, const _Vector3<float>& position,
                         const _Vector3<float>& scale, float rotationDegrees, float uLeft, float uRight, float vTop,
                         float vBottom, DrawEffectContainer* effect);
    /// Debug drawing; draws nothing in this build.
    static void DrawLine(const _Vector3<float>& from, const _Vector3<float>& to, float width, Colour colour,
                         const _Vector3<float>& normal, DrawEffectContainer* effect);
    /// Debug drawing; draws nothing in this build.
    static void DrawSphere(float radius, Colour colour, DrawEffectContainer* effect);

    /// The buffers immediate draws upload into.
    static MeshBufferRing& GetBufferRing();

private:
    static void DrawTrisWithEffect(const QUADCUSTOMVERTEX* vertices, int count, IIndexBufferDefinition::PrimType type,
                                   DrawEffectContainer* effect, const SmartPtr<Texture>& texture);
};

} // namespace Vantle
