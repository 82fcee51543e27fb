#pragma once

#include "core/math/Colour.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

namespace Vantle
{

class BakedStringEffect;
class GlyphTTF;

/// One glyph about to become two triangles. The string's transform callback may move, rotate
/// or recolour it before its vertices are written.
class GlyphQuad
{
public:
    static constexpr int kVertexCount = 6;

    /// Writes the six vertices of the two triangles, in the font interface's quad winding.
    void BuildVerts(VertBatchVertex* vertices) const;

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_marginX = 0.0f;
    float m_marginY = 0.0f;
    Colour m_colour;
    /// Radians.
    float m_rotation = 0.0f;
    /// The colour came from an inline style: drawing does not tint it.
    bool m_override = false;
    /// Not owned.
    GlyphTTF const* m_glyph = nullptr;
    /// Not owned.
    BakedStringEffect const* m_effect = nullptr;
};

} // namespace Vantle
