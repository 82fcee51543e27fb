/*
 * Turns one positioned glyph into six vertices: the four corners are laid out around the origin,
 * rotated, moved to the quad's position and emitted in the order the font interface asks for. The
 * glyph pointer must be set and the font interface must exist before the call.
 */
#include "text/fonts/GlyphQuad.h"

#include "text/fonts/FontInterface.h"
#include "text/fonts/GlyphTTF.h"

#include <cmath>

namespace Vantle
{

namespace GlyphQuadLocal
{
// The vertex orders of the two windings, as indices into the corners P0..P3.
const int kWindingOne[GlyphQuad::kVertexCount] = {0, 1, 2, 3, 1, 0};
const int kWindingOther[GlyphQuad::kVertexCount] = {0, 2, 1, 3, 0, 1};
} // namespace GlyphQuadLocal
using namespace GlyphQuadLocal;

void GlyphQuad::BuildVerts(VertBatchVertex* vertices) const
{
    float const ua = m_glyph->GetTextureCoords()[0];
    float const va = m_glyph->GetTextureCoords()[1];
    float const ub = m_glyph->GetTextureCoords()[2];
    float const vb = m_glyph->GetTextureCoords()[3];
    // Y grows upwards: the corners at m_height - m_marginY take va, the top of the image.
    float const corners[4][4] = {
        {m_width - m_marginX, -m_marginY, ub, vb},
        {-m_marginX, m_height - m_marginY, ua, va},
        {-m_marginX, -m_marginY, ua, vb},
        {m_width - m_marginX, m_height - m_marginY, ub, va},
    };
    float const c = std::cos(m_rotation);
    float const s = std::sin(m_rotation);
    // An inline-coloured glyph is marked by its normal, so drawing leaves its colour untinted.
    float const normalZ = m_override ? -1.0f : 1.0f;
    // Both orders share the diagonal P0 to P1; the first runs counter-clockwise with y up, the
    // other clockwise.
    int const* const order = FontInterface::GetInstance()->GetQuadWinding() == 1 ? kWindingOne : kWindingOther;
    for (int i = 0; i < kVertexCount; ++i)
    {
        float const* const corner = corners[order[i]];
        VertBatchVertex& v = vertices[i];
        // The turn is about (m_x, m_y), not the quad's centre: a quarter turn takes corner (10, 0)
        // to (0, 10).
        v.x = m_x + corner[0] * c - corner[1] * s;
        v.y = m_y + corner[0] * s + corner[1] * c;
        v.z = 0.0f;
        v.u = corner[2];
        v.v = corner[3];
        v.r = float(m_colour.GetRed());
        v.g = float(m_colour.GetGreen());
        v.b = float(m_colour.GetBlue());
        v.a = float(m_colour.GetAlpha());
        v.nx = 0.0f;
        v.ny = 0.0f;
        v.nz = normalZ;
    }
}

} // namespace Vantle
