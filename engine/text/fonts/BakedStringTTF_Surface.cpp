/*
 * Turns the glyphs of one atlas page into a coloured triangle list, cuts and recolours it, and
 * converts it to drawable vertices. Glyphs are added first, then FinishMesh builds the mesh and
 * UpdateBounds measures it; the clipping tests rely on those bounds. Gradients and splits rewrite
 * the mesh itself, while clipping works on copies in two buffers that take turns as source and
 * target. Drawing reads whichever list the clip state selects. Converted batch vertices are
 * cached, and every step that changes the geometry or colours raises the dirty flag that makes the
 * next conversion run again.
 */
#include "text/fonts/BakedStringTTF_Surface.h"

#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "text/fonts/GlyphQuad.h"
#include "text/fonts/GlyphTTF.h"
#include "text/fonts/TextColourisation.h"
#include "uimath/Clipping.h"
#include "uimath/QuoinUIUtil.h"
#include "uimath/UIConvexHull.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

namespace BakedStringTTFSurfaceLocal
{
const u32 kMeshLineFeed = 10;
// Batch colour channels run 0 to 255; this takes one to the 0..1 scale.
const float kByteToUnit = 0.003921569f;
const float kByteMax = 255.0f;
// Triangles within this distance of a plane count as touching it.
const float kClipTolerance = 0.0001f;
// Added to a bounds corner's distance before the "wholly inside" test.
const float kCornerTolerance = 0.000001f;
// Slack per component when a normal is compared with the inline colour marker (0, 0, -1).
const float kOverrideNormalTolerance = 0.0001f;
// Gradient spans shorter than this are replaced by 1, which keeps the divisor away from zero and
// negative values.
const float kGradientMinSpan = 2.0f;

// The draw colour's channels on the 0..1 scale.
struct DrawTint
{
    explicit DrawTint(Colour const& colour)
        : r(float(colour.GetRed()) * kByteToUnit), g(float(colour.GetGreen()) * kByteToUnit),
          b(float(colour.GetBlue()) * kByteToUnit), a(float(colour.GetAlpha()) * kByteToUnit)
    {
    }

    float r;
    float g;
    float b;
    float a;
};

// The vertex tinted for drawing: inline-coloured vertices (normal (0, 0, -1)) keep their red,
// green and blue unless overrides are tinted too; alpha is always tinted; the normal becomes
// (0, 0, 1).
VertBatchVertex Tinted(VertBatchVertex const& in, DrawTint const& tint, bool tintOverrides)
{
    // The copy carries position and texture coordinates through unchanged; callers that transform
    // positions overwrite them afterwards.
    VertBatchVertex out = in;
    // The normal serves as a marker here, not for lighting. It has to be read from the input,
    // because the output's normal is reset below.
    bool const inlineColoured = std::fabs(in.nx) <= kOverrideNormalTolerance &&
                                std::fabs(in.ny) <= kOverrideNormalTolerance &&
                                std::fabs(in.nz + 1.0f) <= kOverrideNormalTolerance;
    if (!inlineColoured || tintOverrides)
    {
        // Channels stay on the 0 to 255 scale: 200 under a draw colour channel of 51 (0.2) becomes
        // about 40.
        out.r = in.r * tint.r;
        out.g = in.g * tint.g;
        out.b = in.b * tint.b;
    }
    out.a = in.a * tint.a;
    out.nx = 0.0f;
    out.ny = 0.0f;
    out.nz = 1.0f;
    return out;
}

// Interpolates the whole vertex as twelve consecutive floats starting at x, so it depends on that
// memory layout. Equal normals at both ends come out unchanged, which keeps the inline colour
// marker on new vertices.
VertBatchVertex Lerp(VertBatchVertex const& a, VertBatchVertex const& b, float s)
{
    float const* const fa = &a.x;
    float const* const fb = &b.x;
    VertBatchVertex result;
    float* const out = &result.x;
    for (int i = 0; i < 12; ++i)
    {
        out[i] = fa[i] + (fb[i] - fa[i]) * s;
    }
    return result;
}

// Writes colour only; the normal stays, so a marked vertex remains marked.
void SetColour(VertBatchVertex& v, Colour const& colour)
{
    v.r = float(colour.GetRed());
    v.g = float(colour.GetGreen());
    v.b = float(colour.GetBlue());
    v.a = float(colour.GetAlpha());
}

// The part of the triangle on the side where the sign-adjusted distance is not negative, as a
// fan of triangles appended to out. New vertices on the line take lineColour when given.
void ClipPolygon(VertBatchVertex const* triangle, float const* distance, float sign, std::vector<VertBatchVertex>& out,
                 Colour const* lineColour)
{
    // One straight cut through a triangle leaves at most four corners on either side.
    VertBatchVertex polygon[4];
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        int const j = (i + 1) % 3;
        float const di = distance[i] * sign;
        float const dj = distance[j] * sign;
        // A corner exactly on the line is kept for either sign, so both halves of a split contain
        // it.
        if (di >= 0.0f)
        {
            polygon[count++] = triangle[i];
        }
        // Both comparisons are strict, so a corner lying on the line is not added a second time as
        // a crossing.
        if ((di > 0.0f && dj < 0.0f) || (di < 0.0f && dj > 0.0f))
        {
            // Distances 3 and -1 give 3 / (3 + 1) = 0.75, three quarters of the way to the second
            // corner. The sign cancels out, so both halves of a split get the same point.
            VertBatchVertex crossing = Lerp(triangle[i], triangle[j], di / (di - dj));
            if (lineColour != nullptr)
            {
                SetColour(crossing, *lineColour);
            }
            if (count < 4)
            {
                polygon[count++] = crossing;
            }
        }
    }
    // Three corners give one triangle, four give (0, 1, 2) and (0, 2, 3), and fewer than three
    // give nothing.
    for (int k = 1; k + 1 < count; ++k)
    {
        out.push_back(polygon[0]);
        out.push_back(polygon[k]);
        out.push_back(polygon[k + 1]);
    }
}

// Clips every triangle of in against one plane into out, with the tolerance rules: touching
// triangles stay whole, triangles wholly outside go.
template <typename TDistance>
void ClipTriangles(std::vector<VertBatchVertex> const& in, std::vector<VertBatchVertex>& out, TDistance distanceOf)
{
    // The target is emptied before the source is read, so the two must be different vectors.
    out.clear();
    for (size_t t = 0; t + 2 < in.size(); t += 3)
    {
        float d[3];
        bool allInside = true;
        bool allOnOrOutside = true;
        bool someOutside = false;
        for (int i = 0; i < 3; ++i)
        {
            d[i] = distanceOf(in[t + i]);
            allInside = allInside && d[i] >= -kClipTolerance;
            allOnOrOutside = allOnOrOutside && d[i] <= kClipTolerance;
            someOutside = someOutside || d[i] < -kClipTolerance;
        }
        // A triangle that pokes out by no more than the tolerance is copied uncut, which avoids
        // sliver triangles along the plane.
        if (allInside)
        {
            out.insert(out.end(), in.begin() + long(t), in.begin() + long(t) + 3);
        }
        else if (!(allOnOrOutside && someOutside))
        {
            // Distances 2, -1, -1 arrive here and leave one smaller triangle; 0, -2, -3 merely
            // touch the plane from outside and are dropped.
            ClipPolygon(&in[t], d, 1.0f, out, nullptr);
        }
    }
}
} // namespace BakedStringTTFSurfaceLocal
using namespace BakedStringTTFSurfaceLocal;

BakedStringTTF_Surface::PageTextureContainer::PageTextureContainer(TextureAtlasPage* page)
    : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_UPLOADABLE), m_page(page)
{
}

// Asks the page on each call instead of keeping the texture; a null page gives an empty pointer,
// and a size of 0 in the getters below.
SmartPtr<Texture> BakedStringTTF_Surface::PageTextureContainer::GetUploadableTexture() const
{
    return m_page != nullptr ? SmartPtr<Texture>(m_page->GetTexture()) : SmartPtr<Texture>();
}

unsigned int BakedStringTTF_Surface::PageTextureContainer::GetHeight() const
{
    return m_page != nullptr ? m_page->GetHeight() : 0;
}

unsigned int BakedStringTTF_Surface::PageTextureContainer::GetWidth() const
{
    return m_page != nullptr ? m_page->GetWidth() : 0;
}

BakedStringTTF_Surface::BakedStringTTF_Surface(TextureAtlasPage* page, BakedStringTTF::TextColourisation const* styles)
    : m_page(page), m_styles(styles), m_textureContainer(page)
{
}

// Only records the pointer. The glyph must still exist when FinishMesh reads it, and the mesh does
// not change until then.
void BakedStringTTF_Surface::AddGlyph(GlyphTTF* glyph)
{
    m_glyphs.push_back(glyph);
}

void BakedStringTTF_Surface::FinishMesh(BakedStringEffect const* effect, Delegate1<void, GlyphQuad&> const& transform)
{
    m_vertices.clear();
    size_t drawn = 0;
    // Counts first so the vertex array can be sized once. This test must match the skip test in
    // the second loop, or the write pointer would run past the end or leave unused vertices.
    for (GlyphTTF const* glyph : m_glyphs)
    {
        if (glyph->GetQuadWidth() >= 1.0f && glyph->GetQuadHeight() >= 1.0f && glyph->GetCode() != kMeshLineFeed)
        {
            ++drawn;
        }
    }
    m_vertices.resize(drawn * GlyphQuad::kVertexCount);
    VertBatchVertex* out = m_vertices.data();
    for (GlyphTTF const* glyph : m_glyphs)
    {
        if (glyph->GetQuadWidth() < 1.0f || glyph->GetQuadHeight() < 1.0f || glyph->GetCode() == kMeshLineFeed)
        {
            continue;
        }
        GlyphQuad quad;
        quad.m_x = glyph->m_x;
        quad.m_y = glyph->m_y;
        quad.m_width = glyph->GetQuadWidth();
        quad.m_height = glyph->GetQuadHeight();
        quad.m_marginX = glyph->GetMargin().x;
        quad.m_marginY = glyph->GetMargin().y;
        quad.m_rotation = glyph->m_rotation;
        // The base colour is copied into the vertices now, so m_colour and m_inlineAlpha must be
        // set before this call.
        quad.m_colour = m_colour;
        quad.m_glyph = glyph;
        quad.m_effect = effect;
        Colour inline_;
        if (m_styles != nullptr && m_styles->GetColourOverrideForCharacter(glyph->m_charIndex, inline_))
        {
            // Inline markup supplies only red, green and blue; its alpha byte is replaced. With
            // m_inlineAlpha 255, 0x80FF0000 becomes 0xFFFF0000.
            quad.m_colour = Colour((inline_.GetARGB() & 0x00FFFFFFu) | (u32(m_inlineAlpha) << 24));
            quad.m_override = true;
        }
        // Runs once the quad is filled in and before its vertices are made, so changes by the
        // delegate reach the mesh.
        transform(quad);
        quad.BuildVerts(out);
        out += GlyphQuad::kVertexCount;
    }
    m_dirty = true;
}

// Measures the unclipped mesh, rounding outwards: x from 0.4 to 9.2 and y from -2.5 to 7.1 give
// left 0, top 8, right 10, bottom -3.
void BakedStringTTF_Surface::UpdateBounds()
{
    if (m_vertices.empty())
    {
        m_bounds = VantleRectangleT<int>();
        return;
    }
    float minX = m_vertices[0].x;
    float maxX = minX;
    float minY = m_vertices[0].y;
    float maxY = minY;
    for (VertBatchVertex const& v : m_vertices)
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    m_bounds = VantleRectangleT<int>(int(std::floor(minX)), int(std::ceil(maxY)), int(std::ceil(maxX)),
                                     int(std::floor(minY)));
}

void BakedStringTTF_Surface::ConvertVerts(VertBatchVertex const* vertices, int count, _Matrix44<float> const& matrix,
                                          Colour const& colour, bool pixelRounding)
{
    // The vertices pointer is not part of this test, so switching to another array of the same
    // length relies on m_dirty. The clipping methods set it for that reason.
    if (!m_dirty && colour == m_convertedColour && matrix == m_convertedMatrix &&
        pixelRounding == m_convertedRounding && m_converted.size() == size_t(std::max(count, 0)))
    {
        return;
    }
    m_converted.resize(size_t(std::max(count, 0)));
    DrawTint const tint(colour);
    for (int i = 0; i < count; ++i)
    {
        VertBatchVertex const& in = vertices[i];
        VertBatchVertex& out = m_converted[size_t(i)];
        _Vector3<float> const p = matrix.TransformPoint(_Vector3<float>(in.x, in.y, in.z));
        // Replaces the whole output vertex, so the transformed position must be written after it.
        out = Tinted(in, tint, m_tintOverrides);
        out.x = p.x;
        out.y = p.y;
        out.z = p.z;
        // Rounding comes after the transform; done earlier, scale and translation would move the
        // points off whole pixels again.
        if (pixelRounding)
        {
            out.x = QuoinUIUtil::RoundToNearestPixel(out.x);
            out.y = QuoinUIUtil::RoundToNearestPixel(out.y);
        }
    }
    m_convertedMatrix = matrix;
    m_convertedColour = colour;
    m_convertedRounding = pixelRounding;
    m_dirty = false;
}

// Converts afresh on every call, leaving the batch cache and its dirty flag alone. The previous
// contents of out are replaced.
void BakedStringTTF_Surface::ConvertImmediateVerts(Colour const& colour, std::vector<QUADCUSTOMVERTEX>& out) const
{
    std::vector<VertBatchVertex> const& vertices = GetDrawVertices();
    out.resize(vertices.size());
    DrawTint const tint(colour);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        VertBatchVertex const v = Tinted(vertices[i], tint, m_tintOverrides);
        out[i] = QUADCUSTOMVERTEX{v.x, v.y, v.z, v.nx, v.ny, v.nz, v.r, v.g, v.b, v.a, v.u, v.v};
    }
}

void BakedStringTTF_Surface::Transform_LinearGradient_TopBottom(Colour const& top, Colour const& bottom, float spanTop,
                                                                float spanBottom)
{
    // The clip buffers hold copies with the old colours, so they are dropped; a clip has to be
    // applied again after a gradient.
    ResetClipping();
    m_dirty = true;
    float const span = spanTop - spanBottom < kGradientMinSpan ? 1.0f : spanTop - spanBottom;
    float const topChannels[4] = {top.GetRed() * kByteToUnit, top.GetGreen() * kByteToUnit,
                                  top.GetBlue() * kByteToUnit, top.GetAlpha() * kByteToUnit};
    float const bottomChannels[4] = {bottom.GetRed() * kByteToUnit, bottom.GetGreen() * kByteToUnit,
                                     bottom.GetBlue() * kByteToUnit, bottom.GetAlpha() * kByteToUnit};
    for (VertBatchVertex& v : m_vertices)
    {
        // With a span from -2 to 8, y = 3 gives t = 0.5. Vertices beyond the span take the nearer
        // end colour.
        float const t = std::clamp((v.y - spanBottom) / span, 0.0f, 1.0f);
        float* const channels = &v.r;
        // Walks r, g, b and a as neighbouring floats. Between 255 at the top and 0 at the bottom,
        // t = 0.5 gives 127.
        for (int c = 0; c < 4; ++c)
        {
            // Stored back as whole bytes, truncated.
            channels[c] = std::floor((topChannels[c] * t + bottomChannels[c] * (1.0f - t)) * kByteMax);
        }
    }
}

// Drops the clip as the gradient does. A gradient applied later would overwrite the line colour,
// so splits belong after it.
void BakedStringTTF_Surface::Transform_GradientSplit(Colour const& colour, float y)
{
    ResetClipping();
    m_dirty = true;
    SplitMesh(y, colour);
}

void BakedStringTTF_Surface::Transform_SetAlpha(u8 alpha)
{
    for (VertBatchVertex& v : m_vertices)
    {
        v.a = float(alpha);
    }
    // Alpha does not alter the geometry, so the clipped copies are updated in place and the clip
    // stays in force.
    for (std::vector<VertBatchVertex>& buffer : m_clip)
    {
        for (VertBatchVertex& v : buffer)
        {
            v.a = float(alpha);
        }
    }
    m_dirty = true;
}

void BakedStringTTF_Surface::SplitMesh(float y, Colour const& colour)
{
    std::vector<VertBatchVertex> out;
    out.reserve(m_vertices.size());
    for (size_t t = 0; t + 2 < m_vertices.size(); t += 3)
    {
        float const d[3] = {m_vertices[t].y - y, m_vertices[t + 1].y - y, m_vertices[t + 2].y - y};
        // Zero counts for both sides, so a triangle that only touches the line is copied whole and
        // gains no vertices of the line colour.
        bool const above = d[0] >= 0.0f && d[1] >= 0.0f && d[2] >= 0.0f;
        bool const below = d[0] <= 0.0f && d[1] <= 0.0f && d[2] <= 0.0f;
        if (above || below)
        {
            out.insert(out.end(), m_vertices.begin() + long(t), m_vertices.begin() + long(t) + 3);
            continue;
        }
        // Each call keeps one side. A triangle with one corner above the line and two below
        // becomes one triangle plus two, meeting at identical seam vertices.
        ClipPolygon(&m_vertices[t], d, 1.0f, out, &colour);
        ClipPolygon(&m_vertices[t], d, -1.0f, out, &colour);
    }
    m_vertices.swap(out);
}

void BakedStringTTF_Surface::BeginClipping()
{
    m_dirty = true;
    // The mesh is copied only for the first clip. Later plane clips start from the current result
    // and narrow it further.
    if (m_clipState == kNotClipped)
    {
        m_clip[0] = m_vertices;
        m_clipState = 0;
    }
}

void BakedStringTTF_Surface::ClipAgainstPlanes(_Vector4<float> const* planes, int count)
{
    BeginClipping();
    float const corners[4][2] = {{float(m_bounds.left), float(m_bounds.top)},
                                 {float(m_bounds.left), float(m_bounds.bottom)},
                                 {float(m_bounds.right), float(m_bounds.top)},
                                 {float(m_bounds.right), float(m_bounds.bottom)}};
    for (int p = 0; p < count; ++p)
    {
        _Vector4<float> const plane = planes[p];
        bool allInside = true;
        for (auto const& corner : corners)
        {
            allInside = allInside && plane.x * corner[0] + plane.y * corner[1] + plane.w + kCornerTolerance >= 0.0f;
        }
        // A plane that has the whole bounds on its inner side cannot cut anything, so the pass
        // over the triangles is skipped.
        if (allInside)
        {
            continue;
        }
        // The state is 0 or 1 here, so this picks the buffer not being read; the result then
        // becomes the current one.
        int const other = 1 - m_clipState;
        ClipTriangles(m_clip[m_clipState], m_clip[other], [&plane](VertBatchVertex const& v) {
            return plane.x * v.x + plane.y * v.y + plane.z * v.z + plane.w;
        });
        m_clipState = other;
    }
}

// Starts from the full mesh each time, so it replaces an earlier clip instead of narrowing it as
// ClipAgainstPlanes does.
void BakedStringTTF_Surface::ClipAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull,
                                                   _Vector2<float> const& offset)
{
    typedef QuoinUI::Clipping::UIConvexHull::Plane Plane;
    Plane const* const begin = hull.GetPlanesIterator();
    Plane const* const end = hull.GetPlanesIteratorEnd();
    VantleRectangleT<float> hullBounds = hull.GetBounds();
    hullBounds = VantleRectangleT<float>(hullBounds.left + offset.x, hullBounds.top + offset.y,
                                         hullBounds.right + offset.x, hullBounds.bottom + offset.y);
    // Distances in the hull's y-down space, the hull moved by the offset.
    auto const distance = [&offset](Plane const& plane, float x, float y) {
        // The mesh is y up, hence the negated y. With offset (10, 20), the point (30, 5) is tested
        // at (20, -25).
        return QuoinUI::Clipping::Dot(plane, _Vector2<float>(x - offset.x, -y - offset.y));
    };
    float const corners[4][2] = {{float(m_bounds.left), float(m_bounds.top)},
                                 {float(m_bounds.left), float(m_bounds.bottom)},
                                 {float(m_bounds.right), float(m_bounds.top)},
                                 {float(m_bounds.right), float(m_bounds.bottom)}};
    bool wholeInside = true;
    for (Plane const* plane = begin; plane != end; ++plane)
    {
        int outside = 0;
        for (auto const& corner : corners)
        {
            float const d = distance(*plane, corner[0], corner[1]);
            wholeInside = wholeInside && d >= 0.0f;
            outside += d < 0.0f ? 1 : 0;
        }
        // All four corners behind one plane means nothing can be visible. State 0 with an empty
        // buffer draws nothing, whereas kNotClipped would draw the whole mesh.
        if (outside == 4)
        {
            m_clip[0].clear();
            m_clipState = 0;
            m_dirty = true;
            return;
        }
    }
    // Also reached when the hull has no planes. The full mesh is drawn, and any earlier clip is
    // discarded.
    if (wholeInside)
    {
        ResetClipping();
        return;
    }
    m_clip[0].clear();
    m_clipState = 0;
    m_dirty = true;
    for (size_t t = 0; t + 2 < m_vertices.size(); t += 3)
    {
        float minX = m_vertices[t].x;
        float maxX = minX;
        // Negated like the distances, so the triangle's box can be compared with the hull's y-down
        // bounds.
        float minY = -m_vertices[t].y;
        float maxY = minY;
        for (size_t i = 1; i < 3; ++i)
        {
            minX = std::min(minX, m_vertices[t + i].x);
            maxX = std::max(maxX, m_vertices[t + i].x);
            minY = std::min(minY, -m_vertices[t + i].y);
            maxY = std::max(maxY, -m_vertices[t + i].y);
        }
        // A cheap rejection before the plane passes. The comparisons are strict, so a triangle
        // whose box touches the bounds goes on to the exact test.
        if (maxX < hullBounds.left || minX > hullBounds.right || maxY < hullBounds.top || minY > hullBounds.bottom)
        {
            continue;
        }
        m_clip[0].insert(m_clip[0].end(), m_vertices.begin() + long(t), m_vertices.begin() + long(t) + 3);
    }
    // Each plane cuts the previous plane's result, so what remains lies inside all of them, within
    // the tolerance.
    for (Plane const* plane = begin; plane != end; ++plane)
    {
        int const other = 1 - m_clipState;
        ClipTriangles(m_clip[m_clipState], m_clip[other],
                      [&](VertBatchVertex const& v) { return distance(*plane, v.x, v.y); });
        m_clipState = other;
    }
}

// The mesh itself was never cut by clipping, so changing the state is enough to show all of it
// again.
void BakedStringTTF_Surface::ResetClipping()
{
    m_clipState = kNotClipped;
    m_clip[0].clear();
    m_clip[1].clear();
    m_dirty = true;
}

// Returns a reference into the surface; a later clip, reset or rebuild can change what it holds or
// which list is current.
std::vector<VertBatchVertex> const& BakedStringTTF_Surface::GetDrawVertices() const
{
    return m_clipState == kNotClipped ? m_vertices : m_clip[m_clipState];
}

} // namespace Vantle
