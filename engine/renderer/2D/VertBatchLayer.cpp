/*
 * Gathers quads, triangles, fans, strips and lines into indexed draw calls over the batch's shared
 * vertices, cuts away what later opaque quads hide, and issues the calls by sort key. An adder
 * resolves the blend mode, picks a call with GetDrawingCall and then appends with StoreVertices;
 * the order matters because a new call takes the batch's vertex count, before the append, as its
 * base. Indices are 16-bit and count from that base. CutHiddenQuads rewrites the index lists of
 * finished geometry, so it has to come before the drawing, and Clear keeps the emptied calls for
 * reuse.
 */
#include "renderer/2D/VertBatchLayer.h"

#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchBuffer.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/DisplayManager.h"
#include "renderer/GPUDebugging.h"
#include "renderer/RenderingStatisticData.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "uimath/Clipping.h"
#include "uimath/UIConvexHull.h"
#include "core/math/RectangleOcclusion.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

static const size_t kReservedDrawCalls = 20;
// Vertex numbers of a draw call are 16-bit: a call spans at most this many vertices.
static const u32 kMaxVerticesPerDrawCall = 65536;
// From this many recorded hulls on, the layer answers "collides" without testing.
static const size_t kHullTestLimit = 9;
static const int kQuadVertexCount = 4;
static const size_t kQuadIndexCount = 6;
static const float kQuadDegreesToRadians = 0.017453292f;
static const float kCirclePi = 3.1415927f;
// A mitre never reaches further than this many widths from its joint.
static const float kMaxMitreWidths = 5.0f;
static const int kNormalComponents = 3;
/// A vertex alpha at full strength: with no texture alpha the call hides what lies below it.
static const float kOpaqueAlpha = 255.0f;
// GPU debuggers show the groups in this colour.
static const u32 kDebugGroupColour = 0xFFFFFFFFu;
static const char kDrawGroupName[] = "VertBatchLayer::Draw";
static const char kCallGroupName[] = "VertBatchLayer::Draw::ACall";
static const char kTrianglesStatistic[] = "Triangles";
static const char kDrawCallsStatistic[] = "DrawCalls";
// Two triangles make a quad.
static const size_t kQuadTriangleIndices = 6;
// Attributes that vary evenly over a quad agree to this much (colours run to 255).
static const float kEvenTolerance = 1.0e-3f;

// Multiplies the position as a row vector, with the translation in elements 12 to 14; the fourth
// coordinate is not computed, so there is no perspective divide. The results go through locals
// because callers pass the same vertex as source and destination: writing x early would spoil y
// and z. The other attributes of dst are not touched.
void TransformVertBatchVertex(VertBatchVertex const& src, _Matrix44<float> const& matrix, VertBatchVertex& dst)
{
    float const* m = matrix.m;
    float const x = src.x * m[0] + src.y * m[4] + src.z * m[8] + m[12];
    float const y = src.x * m[1] + src.y * m[5] + src.z * m[9] + m[13];
    float const z = src.x * m[2] + src.y * m[6] + src.z * m[10] + m[14];
    dst.x = x;
    dst.y = y;
    dst.z = z;
}

VertBatchLayer::VertBatchLayer(VertBatchBase* batch, int layerIndex) : m_batch(batch), m_layerIndex(layerIndex)
{
    m_drawCalls.reserve(kReservedDrawCalls);
}

VertBatchLayer::~VertBatchLayer() = default;

void VertBatchLayer::Clear()
{
    // The calls go to the spares with their index lists' room kept: the next frame's geometry
    // fills them without allocating, as it would from a pool.
    for (std::unique_ptr<DrawCall>& call : m_drawCalls)
    {
        m_spareDrawCalls.push_back(std::move(call));
    }
    // The moves above left null pointers in the list, so it is emptied before anything can walk
    // it. The vertices of these calls still count as used until the batch itself is cleared.
    m_drawCalls.clear();
    m_hulls.clear();
}

AsciiString const& VertBatchLayer::GetProfilingName()
{
    if (m_profilingName.GetLength() == 0)
    {
        // Taken over from the batch, so the layers of one batch report their figures under one
        // name.
        m_profilingName = m_batch->GetProfilingName();
    }
    return m_profilingName;
}

// Calls are numbered in the order they were made, which is not the order they are drawn in when
// sort keys differ; GetDrawingOrder gives that one.
VertBatchLayer::DrawCall const* VertBatchLayer::GetDrawCall(unsigned int index) const
{
    return index < m_drawCalls.size() ? m_drawCalls[index].get() : nullptr;
}

VertBatchLayer::DrawCall* VertBatchLayer::GetDrawCall(unsigned int index)
{
    return index < m_drawCalls.size() ? m_drawCalls[index].get() : nullptr;
}

std::unique_ptr<VertBatchLayer::DrawCall> VertBatchLayer::TakeSpareDrawCall()
{
    if (m_spareDrawCalls.empty())
    {
        return std::make_unique<DrawCall>();
    }
    std::unique_ptr<DrawCall> call = std::move(m_spareDrawCalls.back());
    m_spareDrawCalls.pop_back();
    // A fresh call in all but the room its index list already has.
    std::vector<u16> indices = std::move(call->m_indices);
    // The list was moved out first because assigning a new DrawCall would throw its room away.
    // Clearing drops last frame's indices and keeps the capacity.
    indices.clear();
    *call = DrawCall();
    call->m_indices = std::move(indices);
    return call;
}

// The same effect object, or two effects whose selected effects carry the same name.
static bool SameEffect(DrawEffectContainer* a, DrawEffectContainer* b)
{
    if (a == b)
    {
        return true;
    }
    // A container with no selected effect matches nothing but itself, and no effect matches no
    // effect through the test above.
    if (a == nullptr || b == nullptr || a->GetCurrentEffect() == nullptr || b->GetCurrentEffect() == nullptr)
    {
        return false;
    }
    return a->GetCurrentEffect()->GetNameHash() == b->GetCurrentEffect()->GetNameHash();
}

// Gives the texture by which calls are grouped. No container gives null, and null compares equal
// to null, so two containers may share a call when neither has a texture.
static Texture* KeyTexture(GameTextureContainer const* texture)
{
    return texture != nullptr ? texture->GetUploadableTexture().Get() : nullptr;
}

// Finds a call the new vertices can join, or makes one. The blend mode must already be resolved,
// since it is compared as it stands. The caller has to store its vertices right afterwards: both
// the reach test and a new call's base rest on the batch's present count. As geometry may join an
// older call, overlapping pieces that must keep an order among different calls need different sort
// keys.
VertBatchLayer::DrawCall* VertBatchLayer::GetDrawingCall(GameTextureContainer const* texture,
                                                         DrawEffectContainer* effect, VertBatchBlendMode blend,
                                                         int sortKey, bool lines, int vertexCount)
{
    // The key texture is asked for only when a candidate holds another container: one container
    // gives one texture, and asking costs a virtual call and a reference count round trip.
    Texture* key = nullptr;
    // Null is a valid key, so whether it has been asked for is remembered apart from its value.
    bool keyKnown = false;
    u32 const used = static_cast<u32>(m_batch->GetUsedVertexCount());
    u32 const needed = static_cast<u32>(std::max(vertexCount, 0));
    // Newest first: geometry joins an older matching call even when others came after it.
    for (auto call = m_drawCalls.rbegin(); call != m_drawCalls.rend(); ++call)
    {
        DrawCall& candidate = **call;
        if (candidate.m_lines != lines || candidate.m_sortKey != sortKey || candidate.m_blendMode != blend ||
            !SameEffect(candidate.m_effect, effect))
        {
            continue;
        }
        if (candidate.m_texture != texture)
        {
            if (!keyKnown)
            {
                key = KeyTexture(texture);
                keyKnown = true;
            }
            if (KeyTexture(candidate.m_texture) != key)
            {
                continue;
            }
        }
        // A call whose 16-bit vertex numbers cannot reach the new vertices gives way to a new one.
        if (used + needed - candidate.m_baseVertex <= kMaxVerticesPerDrawCall)
        {
            // The last new vertex must have a number of at most 65535 from the call's base. With
            // base 0, 65532 used and 4 needed the sum is 65536 and the call is taken; with 65534
            // used it is 65538, and a new call starts with base 65534.
            return &candidate;
        }
    }
    if (!keyKnown)
    {
        key = KeyTexture(texture);
    }
    std::unique_ptr<DrawCall> call = TakeSpareDrawCall();
    call->m_texture = texture;
    call->m_effect = effect;
    if (effect != nullptr && effect->GetProperties() != nullptr)
    {
        call->m_diffuseMap = effect->GetProperties()->GetProperty("DiffuseMap");
    }
    if (call->m_diffuseMap != nullptr && call->m_diffuseMap->m_type == EffectDataTypes::SAMPLER2D)
    {
        // A key that is null or no 2D texture leaves the effect's property with the value it had.
        // This is done when a call is made, not when geometry joins one.
        Texture2D* const diffuse = dynamic_cast<Texture2D*>(key);
        if (diffuse != nullptr)
        {
            call->m_diffuseMap->Value<SmartPtr<Texture2D> >() = SmartPtr<Texture2D>(diffuse);
        }
    }
    // The base is the slot the caller's first vertex is about to get, so a new call's indices
    // start at 0.
    call->m_baseVertex = used;
    call->m_sortKey = sortKey;
    call->m_blendMode = blend;
    call->m_lines = lines;
    m_drawCalls.push_back(std::move(call));
    return m_drawCalls.back().get();
}

// Turns coordinates within an image into coordinates within its atlas page: with uvMin.x 0.25 and
// uvMax.x 0.5, a u of 0.5 becomes 0.25 + 0.25 * 0.5 = 0.375. It must run once per vertex, as a
// second run would shrink the result again, and that is why it works on the stored copies and not
// on the caller's array.
void VertBatchLayer::CalcUVs(VertBatchVertex* vertices, int count, GameTextureContainer const* texture) const
{
    if (vertices == nullptr || texture == nullptr || texture->GetKind() != GameTextureContainer::KIND_VERTBATCHTEXTURE)
    {
        return;
    }
    VertBatchTexture const* const batchTexture = dynamic_cast<VertBatchTexture const*>(texture);
    if (batchTexture == nullptr)
    {
        return;
    }
    TextureAtlasRec const* const rec = batchTexture->GetAtlasRec();
    if (rec != nullptr)
    {
        _Vector2<float> const origin = rec->uvMin;
        _Vector2<float> const extent = rec->uvMax - rec->uvMin;
        for (int i = 0; i < count; ++i)
        {
            vertices[i].u = origin.x + extent.x * vertices[i].u;
            vertices[i].v = origin.y + extent.y * vertices[i].v;
        }
        return;
    }
    // A batch texture outside the atlas but with a texture of its own is sampled with the
    // coordinates as given. One with neither falls through, and its vertices all get the one
    // fallback coordinate.
    if (batchTexture->GetTexture())
    {
        return;
    }
    _Vector2<float> const& fallback = m_batch->GetFallbackUV();
    for (int i = 0; i < count; ++i)
    {
        vertices[i].u = fallback.x;
        vertices[i].v = fallback.y;
    }
}

// Copies the vertices to the end of the batch and finishes them there: position, texture
// coordinates, then the effect's values. It does not test for room, so callers ask CanAddVertices
// before. The number returned counts from the start of the batch; callers subtract the call's base
// to get an index.
u32 VertBatchLayer::StoreVertices(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                                  DrawEffectContainer* effect, _Matrix44<float> const* transform)
{
    u32 const first = m_batch->AllocateVertices(count);
    VertBatchVertex* stored = m_batch->GetVertices() + first;
    for (int i = 0; i < count; ++i)
    {
        stored[i] = vertices[i];
        if (transform != nullptr)
        {
            TransformVertBatchVertex(stored[i], *transform, stored[i]);
        }
    }
    CalcUVs(stored, count, texture);
    if (effect != nullptr)
    {
        // Effects carry per-draw constants in the normal.
        for (DrawEffectContainer::VertexValue const& value : effect->GetVertexValues())
        {
            // The numbers 0, 1 and 2 choose nx, ny and nz. Anything else is skipped, because the
            // write below would land outside the normal.
            if (value.first < 0 || value.first >= kNormalComponents || value.second == nullptr)
            {
                continue;
            }
            for (int i = 0; i < count; ++i)
            {
                (&stored[i].nx)[value.first] = *value.second;
            }
        }
    }
    // The batch uploads its vertices when it is marked dirty, so new ones have to mark it.
    m_batch->SetDirty();
    return first;
}

// The common path of the list, strip, fan and line adders. A list is taken whole or refused whole:
// the tests come before a call is chosen, so a refused list leaves neither vertices nor an empty
// call behind.
void VertBatchLayer::AddList(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                             DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend,
                             int sortKey, Pattern pattern)
{
    // A strip or fan below three vertices has no triangle. The other patterns get through from one
    // vertex on, and their loops add no index for an incomplete triangle or segment.
    int const minimum = (pattern == PATTERN_STRIP || pattern == PATTERN_FAN) ? 3 : 1;
    if (vertices == nullptr || count < minimum || !m_batch->CanAddVertices(count) ||
        static_cast<u32>(count) > kMaxVerticesPerDrawCall)
    {
        return;
    }
    blend = ResolveVertBatchBlendMode(texture, blend);
    bool const lines = pattern == PATTERN_LINELIST || pattern == PATTERN_POLYLINE;
    DrawCall* call = GetDrawingCall(texture, effect, blend, sortKey, lines, count);
    // The first new vertex counted from the call's base: stored at 130 in a call with base 100, b
    // is 30. GetDrawingCall made sure that b + count is at most 65536, so the casts to 16 bits
    // below keep their values.
    u32 const b = StoreVertices(vertices, count, texture, effect, transform) - call->m_baseVertex;
    std::vector<u16>& indices = call->m_indices;
    switch (pattern)
    {
    case PATTERN_TRIANGLES:
        // The last two vertices of a triangle change places, which turns its winding round:
        // vertices 0, 1, 2 are indexed as 0, 2, 1. The division drops a remainder, so 7 vertices
        // give two triangles.
        for (int k = 0; k < count / 3; ++k)
        {
            u32 const first = b + 3u * static_cast<u32>(k);
            indices.insert(indices.end(), {static_cast<u16>(first), static_cast<u16>(first + 2),
                                           static_cast<u16>(first + 1)});
        }
        break;
    case PATTERN_STRIP:
        // Four vertices from b = 0 give (2, 0, 1) and (3, 1, 2): n vertices make n - 2 triangles,
        // each sharing two vertices with the one before.
        for (int k = 0; k + 2 < count; ++k)
        {
            u32 const first = b + static_cast<u32>(k);
            indices.insert(indices.end(), {static_cast<u16>(first + 2), static_cast<u16>(first),
                                           static_cast<u16>(first + 1)});
        }
        break;
    case PATTERN_FAN:
        // Each triangle starts at the first vertex: five vertices from b = 0 give (0, 1, 2), (0,
        // 2, 3) and (0, 3, 4).
        for (int k = 0; k + 2 < count; ++k)
        {
            u32 const next = b + static_cast<u32>(k);
            indices.insert(indices.end(), {static_cast<u16>(b), static_cast<u16>(next + 1),
                                           static_cast<u16>(next + 2)});
        }
        break;
    case PATTERN_LINELIST:
        for (int k = 0; k < count; ++k)
        {
            indices.push_back(static_cast<u16>(b + static_cast<u32>(k)));
        }
        break;
    case PATTERN_POLYLINE:
        // The inner points are indexed twice, since the call is drawn as separate segments: four
        // points give (0, 1), (1, 2) and (2, 3).
        for (int k = 0; k + 1 < count; ++k)
        {
            u32 const first = b + static_cast<u32>(k);
            indices.insert(indices.end(), {static_cast<u16>(first), static_cast<u16>(first + 1)});
        }
        break;
    }
}

void VertBatchLayer::AddTriangles(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                                  DrawEffectContainer* effect, _Matrix44<float> const* transform,
                                  VertBatchBlendMode blend, int sortKey)
{
    AddList(vertices, count, texture, effect, transform, blend, sortKey, PATTERN_TRIANGLES);
}

// Checks the whole index list before storing anything, so one bad index refuses the lot. The
// caller's index order is kept, and with it the winding, unlike in AddTriangles, which swaps two
// vertices of each triangle.
void VertBatchLayer::AddIndexedTriangles(VertBatchVertex const* vertices, int count, unsigned short const* indices,
                                         int indexCount, GameTextureContainer const* texture,
                                         DrawEffectContainer* effect, _Matrix44<float> const* transform,
                                         VertBatchBlendMode blend, int sortKey)
{
    if (vertices == nullptr || count <= 0 || indices == nullptr || indexCount < 0 || !m_batch->CanAddVertices(count) ||
        static_cast<u32>(count) > kMaxVerticesPerDrawCall)
    {
        return;
    }
    // An index past the given vertices would draw whatever else the batch holds there.
    for (int i = 0; i < indexCount; ++i)
    {
        if (indices[i] >= count)
        {
            return;
        }
    }
    blend = ResolveVertBatchBlendMode(texture, blend);
    DrawCall* call = GetDrawingCall(texture, effect, blend, sortKey, false, count);
    u32 const b = StoreVertices(vertices, count, texture, effect, transform) - call->m_baseVertex;
    for (int i = 0; i < indexCount; ++i)
    {
        // The caller's indices count from its own first vertex, so they are shifted by where that
        // vertex landed in the call: index 3 with b = 30 becomes 33.
        call->m_indices.push_back(static_cast<u16>(b + indices[i]));
    }
}

void VertBatchLayer::AddTriStrip(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                                 DrawEffectContainer* effect, _Matrix44<float> const* transform,
                                 VertBatchBlendMode blend, int sortKey)
{
    AddList(vertices, count, texture, effect, transform, blend, sortKey, PATTERN_STRIP);
}

void VertBatchLayer::AddTriFan(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                               DrawEffectContainer* effect, _Matrix44<float> const* transform,
                               VertBatchBlendMode blend, int sortKey)
{
    AddList(vertices, count, texture, effect, transform, blend, sortKey, PATTERN_FAN);
}

void VertBatchLayer::AddLines(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                              DrawEffectContainer* effect, _Matrix44<float> const* transform,
                              VertBatchBlendMode blend, int sortKey)
{
    AddLinesInternal(vertices, count, texture, effect, transform, blend, sortKey, true);
}

// With list the vertices are taken in pairs, (0, 1), (2, 3); without it each is joined to the
// next, which draws one connected line.
void VertBatchLayer::AddLinesInternal(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                                      DrawEffectContainer* effect, _Matrix44<float> const* transform,
                                      VertBatchBlendMode blend, int sortKey, bool list)
{
    AddList(vertices, count, texture, effect, transform, blend, sortKey, list ? PATTERN_LINELIST : PATTERN_POLYLINE);
}

// Builds the corners around the origin, then rotates, transforms and moves them to the position,
// in that order. The matrix therefore acts on the offsets from the position and not on the
// position's x and y; its translation is added on top. The depth is different: the corners carry
// position.z from the start, so it does go through the matrix.
void VertBatchLayer::AddQuadEx(_Vector3<float> const& position, _Vector2<float> const& size, float rotationDegrees,
                               GameTextureContainer const* texture, Colour const& colour, DrawEffectContainer* effect,
                               _Matrix44<float> const* transform, float uMin, float vMin, float uMax, float vMax,
                               _Vector2<float> const& pivot, VertBatchBlendMode blend, int sortKey,
                               bool snapToPixels)
{
    blend = ResolveVertBatchBlendMode(texture, blend);
    if (!m_batch->CanAddVertices(kQuadVertexCount))
    {
        return;
    }
    float const halfW = size.x / 2.0f;
    float const halfH = size.y / 2.0f;
    float const r = static_cast<float>(colour.GetRed());
    float const g = static_cast<float>(colour.GetGreen());
    float const bl = static_cast<float>(colour.GetBlue());
    float const a = static_cast<float>(colour.GetAlpha());
    float const z = position.z;
    // The corners run round the quad, starting at the one with the smallest x and the largest y,
    // and vMin belongs to the edge with the larger y. The index order below relies on this
    // sequence.
    VertBatchVertex corners[kQuadVertexCount] = {
        {-halfW, halfH, z, uMin, vMin, r, g, bl, a, 0.0f, 0.0f, 0.0f},
        {halfW, halfH, z, uMax, vMin, r, g, bl, a, 0.0f, 0.0f, 0.0f},
        {halfW, -halfH, z, uMax, vMax, r, g, bl, a, 0.0f, 0.0f, 0.0f},
        {-halfW, -halfH, z, uMin, vMax, r, g, bl, a, 0.0f, 0.0f, 0.0f},
    };
    // The pivot is subtracted only when there is a rotation, and then ends up at the position
    // itself. For a 10 by 4 quad with pivot (5, 0) turned by 90 degrees, the corner (5, 2) becomes
    // (0, 2) and then (-2, 0). At 0 degrees the pivot has no effect and the quad is centred on the
    // position.
    if (rotationDegrees != 0.0f)
    {
        float const angle = rotationDegrees * kQuadDegreesToRadians;
        float const c = std::cos(angle);
        float const s = std::sin(angle);
        for (VertBatchVertex& corner : corners)
        {
            float const x = corner.x - pivot.x;
            float const y = corner.y - pivot.y;
            corner.x = c * x - s * y;
            corner.y = s * x + c * y;
        }
    }
    if (transform != nullptr)
    {
        for (VertBatchVertex& corner : corners)
        {
            TransformVertBatchVertex(corner, *transform, corner);
        }
    }
    for (VertBatchVertex& corner : corners)
    {
        corner.x += position.x;
        corner.y += position.y;
        // Snapping comes last, since a later move could take the corners off whole numbers again.
        // Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, so quads that
        // share an edge have it snapped to the same place.
        if (snapToPixels)
        {
            corner.x = std::floor(corner.x + 0.5f);
            corner.y = std::floor(corner.y + 0.5f);
        }
    }
    DrawCall* call = GetDrawingCall(texture, effect, blend, sortKey, false, kQuadVertexCount);
    // No matrix is passed, because the corners have already been through it.
    u32 const b = StoreVertices(corners, kQuadVertexCount, texture, effect, nullptr) - call->m_baseVertex;
    std::vector<u16>& indices = call->m_indices;
    size_t const first = indices.size();
    indices.resize(first + kQuadIndexCount);
    u16* out = indices.data() + first;
    // Two triangles that share the diagonal from corner 0 to corner 2. Six indices in a row for
    // one quad is also the unit in which CutHiddenQuads reads a call.
    out[0] = static_cast<u16>(b);
    out[1] = static_cast<u16>(b + 2);
    out[2] = static_cast<u16>(b + 1);
    out[3] = static_cast<u16>(b);
    out[4] = static_cast<u16>(b + 3);
    out[5] = static_cast<u16>(b + 2);
}

void VertBatchLayer::AddCircle(_Vector3<float> const& centre, float radius, int segments,
                               GameTextureContainer const* texture, Colour const& colour, DrawEffectContainer* effect,
                               _Matrix44<float> const* transform, VertBatchBlendMode blend, int sortKey)
{
    // A fan that cannot fit is not built at all, however many segments were asked for.
    int const vertexCount = segments < 0 ? 1 : segments + 2;
    // Eight segments need ten vertices: the centre, eight points on the rim and the first of those
    // again to close the circle. With zero segments two vertices are built and with a negative
    // number one, which AddList refuses as too few for a fan.
    if (segments >= m_batch->GetMaxVertices() || !m_batch->CanAddVertices(vertexCount))
    {
        return;
    }
    float const r = static_cast<float>(colour.GetRed());
    float const g = static_cast<float>(colour.GetGreen());
    float const b = static_cast<float>(colour.GetBlue());
    float const a = static_cast<float>(colour.GetAlpha());
    VertBatchBuffer fan;
    fan.Reserve(static_cast<u32>(vertexCount));
    // The centre and the rim share one texture coordinate, so a textured circle takes a single
    // spot of its image as its colour.
    fan.PushVertex({centre.x, centre.y, centre.z, 0.5f, 0.5f, r, g, b, a, 0.0f, 0.0f, 1.0f});
    float const step = 2.0f * kCirclePi / static_cast<float>(segments);
    float theta = 0.0f;
    for (int k = 0; k <= segments; ++k)
    {
        fan.PushVertex({centre.x + radius * std::cos(theta), centre.y + radius * std::sin(theta), centre.z, 0.5f, 0.5f,
                        r, g, b, a, 0.0f, 0.0f, 1.0f});
        theta += step;
    }
    AddTriFan(fan.GetVertices(), static_cast<int>(fan.GetCount()), texture, effect, transform, blend, sortKey);
}

namespace
{

// The strip of a thick line: vertices alternate between the left ("+") and the right side.
class ThickLineStrip
{
public:
    ThickLineStrip(unsigned int count, Colour const& colour)
        : m_r(colour.GetRed()), m_g(colour.GetGreen()), m_b(colour.GetBlue()), m_a(colour.GetAlpha())
    {
        // Room for two vertices per point, which is enough while the joints are mitred. A bevelled
        // joint emits six, and the buffer then grows as they are pushed.
        m_strip.Reserve(2u * count);
    }

    void Emit(_Vector2<float> const& p)
    {
        // The side follows from the count alone, so points must be emitted in pairs, left first.
        // The ends and mitred joints emit two and bevels six, which keeps the sides from changing
        // over.
        bool const left = m_strip.GetCount() % 2u == 0u;
        m_strip.PushVertex({p.x, p.y, 0.0f, 0.0f, left ? 1.0f : 0.0f, m_r, m_g, m_b, m_a, 0.0f, 0.0f, 0.0f});
    }

    VertBatchBuffer const& Get() const { return m_strip; }

private:
    VertBatchBuffer m_strip;
    float m_r;
    float m_g;
    float m_b;
    float m_a;
};

// The offset across a segment of direction d: its right-hand normal scaled to width.
_Vector2<float> SideOffset(_Vector2<float> const& d, float width)
{
    // The width is the distance from the middle to one side, so the line is twice as thick: d =
    // (10, 0) and width 2 give (0, -2), and the two sides lie at y - 2 and y + 2.
    return _Vector2<float>(d.y, -d.x) * (width / d.Length());
}

_Vector2<float> Project(_Vector2<float> const& onto, float lengthSquared, _Vector2<float> const& v)
{
    // The part of v that lies along the other vector: onto (4, 0) with squared length 16 and v =
    // (3, 5) give (4, 0) * 12 / 16 = (3, 0).
    return onto * (onto.Dot(v) / lengthSquared);
}

} // namespace

// Builds one triangle strip along the points, a pair of vertices at each end and two or six at a
// joint. Neighbouring points must differ, as the offsets are divided by the distance between them.
// The strip is handed over in one piece, so a line for which the batch has no room is left out
// entirely.
void VertBatchLayer::AddThickLine(_Vector2<float> const* points, unsigned int count, float width, Colour const& colour,
                                  GameTextureContainer const* texture, DrawEffectContainer* effect,
                                  _Matrix44<float> const* transform, VertBatchBlendMode blend, int sortKey)
{
    if (points == nullptr || count < 2)
    {
        return;
    }
    ThickLineStrip strip(count, colour);
    _Vector2<float> const start = SideOffset(points[1] - points[0], width);
    strip.Emit(points[0] + start);
    strip.Emit(points[0] - start);
    for (unsigned int i = 1; i + 1 < count; ++i)
    {
        _Vector2<float> const c = points[i];
        // Both vectors point away from the joint, a back to the previous point and b on to the
        // next. On a straight line they are opposite and their dot product is negative.
        _Vector2<float> const a = points[i - 1] - c;
        _Vector2<float> const b = points[i + 1] - c;
        float const la = a.Length();
        float const lb = b.Length();
        // The middle of the two segments' side normals, which is the direction of the mitre. For a
        // straight line to the right, a = (-1, 0) and b = (1, 0) give (0, -1), the same side as
        // SideOffset, so joints and ends agree on which side is left.
        _Vector2<float> m((-a.y / la + b.y / lb) / 2.0f, (a.x / la - b.x / lb) / 2.0f);
        m.Normalise();
        _Vector2<float> const nb(b.y / lb, -b.x / lb);
        // How far along m the edges of the two segments meet. A turn of 90 degrees has a dot
        // product of about 0.707, so the reach is about 1.41 widths. It grows without bound as the
        // line folds back on itself, hence the clamp.
        float const reach = std::clamp(width / nb.Dot(m), -kMaxMitreWidths * width, kMaxMitreWidths * width);
        _Vector2<float> const o = m * reach;
        // A turn of at most 90 degrees keeps the corner within about 1.41 widths, short enough to
        // draw it pointed with one pair.
        if (a.Dot(b) <= 0.0f)
        {
            strip.Emit(c + o);
            strip.Emit(c - o);
            continue;
        }
        // A turn sharper than 90 degrees: bevel the joint with six vertices.
        _Vector2<float> const nIn = _Vector2<float>(-a.y, a.x) * (width / la);
        _Vector2<float> const nOut = _Vector2<float>(b.y, -b.x) * (width / lb);
        // The parts of the mitre offset along each segment. While the reach is not clamped, nIn +
        // projA and nOut + projB both equal o, so they give the inner corner; once it is clamped,
        // they still keep the inner edge at full width from its segment.
        _Vector2<float> const projA = Project(a, la * la, o);
        _Vector2<float> const projB = Project(b, lb * lb, o);
        // The sign tells the outside of the turn. With a = (-1, 0), b = (-0.6, 0.8) and width 1 it
        // is -0.8 and the left side is outside. Its points go round the bend at c + (0, -1), c +
        // (0.89, -0.45) and c + (0.8, 0.6), while the three right-hand ones fall together at c +
        // (-2, 1), because o is (2, -1).
        if (a.x * b.y - a.y * b.x < 0.0f)
        {
            strip.Emit(c + nIn);
            strip.Emit(c - nIn - projA);
            strip.Emit(c + m * width);
            strip.Emit(c - o);
            strip.Emit(c + nOut);
            strip.Emit(c - nOut - projB);
        }
        else
        {
            // The mirrored case: the right side now goes round the outside with three points, and
            // the left side holds the inner corner.
            strip.Emit(c + nIn + projA);
            strip.Emit(c - nIn);
            strip.Emit(c + o);
            strip.Emit(c - m * width);
            strip.Emit(c + nOut + projB);
            strip.Emit(c - nOut);
        }
    }
    _Vector2<float> const end = SideOffset(points[count - 1] - points[count - 2], width);
    strip.Emit(points[count - 1] + end);
    strip.Emit(points[count - 1] - end);
    AddTriStrip(strip.Get().GetVertices(), static_cast<int>(strip.Get().GetCount()), texture, effect, transform, blend,
                sortKey);
}

// Blend factors of each batch blend mode; modes without an entry leave blending as it is.
static void ApplyBlendMode(DisplayManager* display, VertBatchBlendMode blend)
{
    switch (blend)
    {
    case VERTBATCHBLENDMODE_ADD:
        display->SetAlphaBlend(true);
        display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_ONE, VANTLEBLEND_ZERO, VANTLEBLEND_ONE);
        break;
    case VERTBATCHBLENDMODE_ALPHA:
        display->SetAlphaBlend(true);
        display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA, VANTLEBLEND_SRCALPHA, VANTLEBLEND_ONE);
        break;
    case VERTBATCHBLENDMODE_NONE:
        // The factors stay as the last blended call set them, so a mode that turns blending on
        // also sets its factors.
        display->SetAlphaBlend(false);
        break;
    case VERTBATCHBLENDMODE_PREMULTIPLIED:
        display->SetAlphaBlend(true);
        // The colours were multiplied by their alpha beforehand, so the source counts in full
        // here.
        display->SetSrcDestBlend(VANTLEBLEND_ONE, VANTLEBLEND_INVSRCALPHA, VANTLEBLEND_SRCALPHA, VANTLEBLEND_ONE);
        break;
    default:
        break;
    }
}

// Tells whether an alpha-blended call would come out the same without blending: at full alpha the
// source counts by 1 and what lies below by 0. A single used vertex with alpha 254 is enough to
// keep the whole call blended. Calls in other modes get false, including those that do not blend,
// which HidesWhatIsBelow asks about itself.
bool VertBatchLayer::IsOpaque(DrawCall const& call, Texture const* texture) const
{
    // An effect may make its own alpha; a texture with an alpha channel may hold see-through texels.
    if (call.m_blendMode != VERTBATCHBLENDMODE_ALPHA || call.m_effect != nullptr ||
        (texture != nullptr && texture->HasAlpha()))
    {
        return false;
    }
    VertBatchVertex const* vertices = m_batch->GetVertices() + call.m_baseVertex;
    for (u16 index : call.m_indices)
    {
        if (vertices[index].a < kOpaqueAlpha)
        {
            return false;
        }
    }
    return true;
}

// The texture a call draws with: an atlas image's page texture when the page has one (its own
// texture otherwise) for a batch texture, the uploadable texture for a container of kind 1, and
// none for other kinds.
static SmartPtr<Texture> DrawTexture(GameTextureContainer const* container)
{
    if (container == nullptr)
    {
        return SmartPtr<Texture>();
    }
    if (container->GetKind() == GameTextureContainer::KIND_UPLOADABLE)
    {
        return container->GetUploadableTexture();
    }
    if (container->GetKind() != GameTextureContainer::KIND_VERTBATCHTEXTURE)
    {
        return SmartPtr<Texture>();
    }
    VertBatchTexture const* const batchTexture = dynamic_cast<VertBatchTexture const*>(container);
    if (batchTexture == nullptr)
    {
        return container->GetUploadableTexture();
    }
    TextureAtlasRec const* const rec = batchTexture->GetAtlasRec();
    // An image in the atlas must be drawn with its page's texture, because CalcUVs has turned its
    // coordinates into the page's.
    if (rec != nullptr && rec->page != nullptr && rec->page->GetTexture())
    {
        return SmartPtr<Texture>(rec->page->GetTexture().Get());
    }
    return batchTexture->GetTexture();
}

// Issues the calls with indices in sort-key order and then reports their figures. Without
// clearAfterwards the calls remain and can be drawn again.
void VertBatchLayer::Draw(bool clearAfterwards)
{
    GPUDebugging::BeginEventGroup(kDebugGroupColour, kDrawGroupName);
    DisplayManager* const display = DisplayManager::GetInstance();
    if (m_drawCalls.empty() || display == nullptr)
    {
        // The early return closes the group opened above, so that the groups stay paired.
        GPUDebugging::EndEventGroup();
        return;
    }
    display->SetDrawColour(Colour::White);
    std::vector<unsigned int> order;
    GetDrawingOrder(order);
    bool drawn = false;
    for (unsigned int index : order)
    {
        DrawCall* call = m_drawCalls[index].get();
        if (call->m_indices.empty())
        {
            continue;
        }
        drawn = true;
        // This runs ahead of each call that has indices, not once per layer, so an override must
        // bear being called again while its buffers are already bound.
        m_batch->BeginRenderingDrawLayer();
        SmartPtr<Texture> const texture = DrawTexture(call->m_texture);
        // A call whose blending would change nothing is drawn without it, which spares reading
        // back the pixels below.
        ApplyBlendMode(display, IsOpaque(*call, texture.Get()) ? VERTBATCHBLENDMODE_NONE : call->m_blendMode);
        GPUDebugging::BeginEventGroup(kDebugGroupColour, kCallGroupName);
        // The figures start afresh with each draw, or a layer that is kept and drawn twice would
        // report both draws together.
        call->m_drawCount = 0;
        call->m_triangleCount = 0;
        m_batch->DrawADrawCall(call, texture.Get());
        GPUDebugging::EndEventGroup();
    }
    // Reached even when no call had indices, so an override may see this end without a begin
    // before it.
    m_batch->EndRenderingDrawLayer();
    if (drawn)
    {
        // A software driver rasterizes the layer while the rest of the frame is built.
        display->SubmitDrawing();
    }
    // The calls leave behind whatever blending the last one used, so ordinary alpha blending is
    // put back for what is drawn next.
    display->SetAlphaBlend(true);
    display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    // The figures are read before the calls go: a layer drawn with clearAfterwards (the usual
    // way) would otherwise never report anything.
    ReportStatistics();
    if (clearAfterwards)
    {
        Clear();
    }
    GPUDebugging::EndEventGroup();
}

namespace
{
namespace VertBatchLayerLocal
{
// A quad found among a call's triangles: six indices from `first` on.
struct FoundQuad
{
    VertBatchLayer::DrawCall* m_call;
    size_t m_first;
    // VertexAt divides by its width and height, so both must be above zero; FindQuad accepts no
    // other rectangle.
    VantleRectangleT<float> m_area;
    // The corners at (left, top), (right, top) and (left, bottom): enough to tell how its
    // attributes vary when they vary evenly.
    VertBatchVertex m_corners[3];
};

// Whether a quad's six indices tile a rectangle whose attributes vary evenly over it (then any
// part of the quad shows them as the whole did); the corners are set as FoundQuad says.
bool FindEvenQuad(VertBatchVertex const* vertices, u16 const* indices, VantleRectangleT<float>& area,
                  VertBatchVertex (&corners)[3])
{
    if (!VertBatchLayer::FindQuad(vertices, indices, area))
    {
        return false;
    }
    VertBatchVertex fourth{};
    for (size_t i = 0; i < kQuadTriangleIndices; ++i)
    {
        VertBatchVertex const& vertex = vertices[indices[i]];
        // Numbers the corners 0 for left top, 1 for right top, 2 for left bottom and 3 for right
        // bottom. Exact comparison is enough, as FindQuad has found each coordinate equal to an
        // edge. A corner named twice is written twice, and the later index stays.
        int const at = (vertex.x == area.right ? 1 : 0) + (vertex.y == area.bottom ? 2 : 0);
        if (at == 3)
        {
            fourth = vertex;
        }
        else
        {
            corners[at] = vertex;
        }
    }
    // Attributes vary evenly when the opposite corners' sums agree.
    float const* a = &corners[0].z;
    // The pointers run from z through the texture coordinates, the colour and the normal, ten
    // floats in a row; this relies on the vertex keeping them in that order.
    float const* b = &corners[1].z;
    float const* c = &corners[2].z;
    float const* d = &fourth.z;
    for (int k = 0; k < 10; ++k)
    {
        // An evenly varying value has a + d = b + c. A u of 0, 1, 0 and 1 at the corners gives 0
        // and passes. A red of 255 at the first corner alone gives 255 against an allowance of
        // about 0.26, and the quad is refused: a part of it drawn with two new triangles would be
        // shaded differently.
        if (std::fabs(a[k] + d[k] - b[k] - c[k]) > kEvenTolerance * (1.0f + std::fabs(a[k]) + std::fabs(d[k])))
        {
            return false;
        }
    }
    return true;
}

// The vertex at a point of a found quad, its attributes where the quad has them there.
VertBatchVertex VertexAt(FoundQuad const& quad, float x, float y)
{
    // The point as fractions of the area. In an area from 0 to 100, x = 25 gives s = 0.25, and a u
    // running from 0.2 to 0.6 is then 0.3 there. The texture thus stays where it was when the quad
    // is cut.
    float const s = (x - quad.m_area.left) / quad.m_area.Width();
    float const t = (y - quad.m_area.top) / quad.m_area.Height();
    VertBatchVertex vertex = quad.m_corners[0];
    float const* origin = &quad.m_corners[0].z;
    float const* across = &quad.m_corners[1].z;
    float const* down = &quad.m_corners[2].z;
    float* out = &vertex.z;
    for (int k = 0; k < 10; ++k)
    {
        out[k] = origin[k] + s * (across[k] - origin[k]) + t * (down[k] - origin[k]);
    }
    vertex.x = x;
    vertex.y = y;
    return vertex;
}
} // namespace VertBatchLayerLocal
} // namespace

// Sorts the calls' numbers and leaves the calls in place. Equal keys keep the order in which the
// calls were made: keys 5, 1, 5 give 1, 0, 2. Draw and CutHiddenQuads must share this order, or
// quads would be cut for covers that are really drawn below them.
void VertBatchLayer::GetDrawingOrder(std::vector<unsigned int>& order) const
{
    order.resize(m_drawCalls.size());
    for (unsigned int index = 0; index < order.size(); ++index)
    {
        order[index] = index;
    }
    std::stable_sort(order.begin(), order.end(), [this](unsigned int a, unsigned int b) {
        return m_drawCalls[a]->m_sortKey < m_drawCalls[b]->m_sortKey;
    });
}

// Looks at six indices for an upright rectangle. The coordinates are compared exactly, so a
// rotated quad, or one whose corners differ by a rounding, is refused and simply stays uncut. On
// success area.top is the smaller y, whichever way the view is turned.
bool VertBatchLayer::FindQuad(VertBatchVertex const* vertices, u16 const* indices, VantleRectangleT<float>& area)
{
    float xs[2] = {vertices[indices[0]].x, vertices[indices[0]].x};
    float ys[2] = {vertices[indices[0]].y, vertices[indices[0]].y};
    for (size_t i = 1; i < kQuadTriangleIndices; ++i)
    {
        VertBatchVertex const& vertex = vertices[indices[i]];
        xs[0] = std::min(xs[0], vertex.x);
        xs[1] = std::max(xs[1], vertex.x);
        ys[0] = std::min(ys[0], vertex.y);
        ys[1] = std::max(ys[1], vertex.y);
    }
    // Written as a negation so that a box with a NaN edge, for which comparisons are false, is
    // refused along with a flat one.
    if (!(xs[0] < xs[1] && ys[0] < ys[1]))
    {
        return false;
    }
    // Every vertex on a corner, and the two triangles' areas adding up to the rectangle's, each
    // half of it: together they tile it.
    bool seen[2][2] = {{false, false}, {false, false}};
    double twiceAreas = 0.0;
    for (size_t triangle = 0; triangle < kQuadTriangleIndices; triangle += 3)
    {
        VertBatchVertex const* corner[3];
        for (size_t k = 0; k < 3; ++k)
        {
            VertBatchVertex const& vertex = vertices[indices[triangle + k]];
            bool const right = vertex.x == xs[1];
            bool const bottom = vertex.y == ys[1];
            // A vertex that is not on the far edge must lie on the near one; anything in between
            // is no corner.
            if ((!right && vertex.x != xs[0]) || (!bottom && vertex.y != ys[0]))
            {
                return false;
            }
            seen[right][bottom] = true;
            corner[k] = &vertex;
        }
        // Twice the triangle's area, from the cross product of two sides. In a 10 by 4 rectangle a
        // triangle of three different corners gives 40, and the two together give 80, the value
        // expected below. Zero means that a corner was repeated.
        double const twice =
            std::fabs(double(corner[1]->x - corner[0]->x) * double(corner[2]->y - corner[0]->y) -
                      double(corner[2]->x - corner[0]->x) * double(corner[1]->y - corner[0]->y));
        if (twice == 0.0)
        {
            return false;
        }
        twiceAreas += twice;
    }
    // Both tests are needed: the same triangle given twice has the right sum but misses one
    // corner.
    if (!(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]) ||
        twiceAreas != 2.0 * (double(xs[1]) - xs[0]) * (double(ys[1]) - ys[0]))
    {
        return false;
    }
    area = VantleRectangleT<float>(xs[0], ys[0], xs[1], ys[1]);
    return true;
}

SmartPtr<Texture> VertBatchLayer::TextureDrawnWith(GameTextureContainer const* container)
{
    return DrawTexture(container);
}

// Judges the blending and not the shape, so a call of lines can pass; whoever looks for covering
// areas has to leave lines out itself.
bool VertBatchLayer::HidesWhatIsBelow(DrawCall const& call) const
{
    // Drawn without blending, a call replaces what lies below it, unless an effect's program
    // leaves some of its pixels alone.
    return (call.m_blendMode == VERTBATCHBLENDMODE_NONE && call.m_effect == nullptr) ||
           IsOpaque(call, DrawTexture(call.m_texture).Get());
}

// Marks the calls from firstCall to the end, and nothing when there are none. GetDrawingCall does
// not look at the mark, so geometry that joins such a call afterwards counts as laid apart too.
void VertBatchLayer::MarkLaidApart(unsigned int firstCall)
{
    for (size_t index = firstCall; index < m_drawCalls.size(); ++index)
    {
        m_drawCalls[index]->m_laidApart = true;
    }
}

void VertBatchLayer::CutHiddenQuads()
{
    VertBatchLayer* const self = this;
    CutHiddenQuads(&self, 1);
}

namespace
{
namespace VertBatchLayerLocal
{
// An opaque quad that hides what was drawn before it: where it lies in drawing order (its
// position among every quad slot of the calls, as CutHiddenQuads counts them), its area and its
// depth (it lies flat).
struct Cover
{
    // With two quads in the first call and three in the second, the second call's first quad has
    // slot 2. Both passes of CutHiddenQuads must count alike, as a larger slot is what tells that
    // a cover is drawn later.
    size_t m_slot;
    VantleRectangleT<float> m_area;
    float m_depth;
    bool m_laidApart;
};

bool Overlap(VantleRectangleT<float> const& a, VantleRectangleT<float> const& b)
{
    // Rectangles that only share an edge do not overlap: 0 to 10 and 10 to 20 fail the strict
    // comparison, so tiles laid side by side are not cut.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The box of a quad's six vertices, cheaper than finding the quad: most quads (a screen of text)
// overlap no cover and are never found.
VantleRectangleT<float> BoxOf(VertBatchVertex const* vertices, u16 const* indices)
{
    // Starts from the first vertex, so that the box needs no made-up limits.
    VantleRectangleT<float> box(vertices[indices[0]].x, vertices[indices[0]].y, vertices[indices[0]].x,
                                vertices[indices[0]].y);
    for (size_t i = 1; i < kQuadTriangleIndices; ++i)
    {
        VertBatchVertex const& vertex = vertices[indices[i]];
        box.left = std::min(box.left, vertex.x);
        box.right = std::max(box.right, vertex.x);
        box.top = std::min(box.top, vertex.y);
        box.bottom = std::max(box.bottom, vertex.y);
    }
    return box;
}

bool AllAtDepth(VertBatchVertex const* vertices, u16 const* indices, float z)
{
    for (size_t i = 0; i < kQuadTriangleIndices; ++i)
    {
        // Exact comparison: depths that differ by a rounding count as different, and the quad is
        // then left whole.
        if (vertices[indices[i]].z != z)
        {
            return false;
        }
    }
    return true;
}
} // namespace VertBatchLayerLocal
} // namespace

// Works in two passes over the calls in drawing order. The first gathers the opaque rectangles as
// covers; the second replaces each quad that covers overlap by its visible pieces. The layers must
// belong to one batch, since the first one's batch is used for them all, and must be drawn through
// the same matrices, since positions are compared as stored. Where a quad cannot be cut it stays
// whole, which gives the same picture with more pixels drawn.
void VertBatchLayer::CutHiddenQuads(VertBatchLayer* const* layers, size_t count)
{
    using namespace VertBatchLayerLocal;
    if (count == 0)
    {
        return;
    }
    // The calls in drawing order: layer by layer, in each its calls as Draw takes them.
    std::vector<DrawCall*> ordered;
    std::vector<unsigned int> order;
    bool anyOpaque = false;
    for (size_t index = 0; index < count; ++index)
    {
        VertBatchLayer const* layer = layers[index];
        layer->GetDrawingOrder(order);
        for (unsigned int number : order)
        {
            DrawCall* call = layer->m_drawCalls[number].get();
            ordered.push_back(call);
            // Once one call is found the rest are not examined, as the test may walk a call's
            // indices.
            anyOpaque = anyOpaque || (!call->m_lines && layer->HidesWhatIsBelow(*call));
        }
    }
    VertBatchBase* const batch = layers[0]->m_batch;
    std::vector<VantleRectangleT<float> > const& coveredAfterwards = batch->GetCoveredAfterwards();
    if (!anyOpaque && coveredAfterwards.empty())
    {
        return;
    }
    // The test reads the call and the batch's vertices and nothing of the layer, so one layer can
    // answer for the calls of the others.
    VertBatchLayer const* const judge = layers[0];
    // Only the opaque quads hide anything, and they are few: each quad is compared with the
    // covers drawn after it, not with every later quad.
    std::vector<Cover> covers;
    size_t slot = 0;
    for (DrawCall* call : ordered)
    {
        // Lines, and calls whose indices do not divide by six, are passed over here and in the
        // second pass by the same test. If the two differed, the slots would no longer name the
        // same quads.
        if (call->m_lines || call->m_indices.size() % kQuadTriangleIndices != 0)
        {
            continue;
        }
        size_t const slots = call->m_indices.size() / kQuadTriangleIndices;
        if (judge->HidesWhatIsBelow(*call))
        {
            VertBatchVertex const* vertices = batch->GetVertices() + call->m_baseVertex;
            for (size_t quad = 0; quad < slots; ++quad)
            {
                u16 const* indices = call->m_indices.data() + quad * kQuadTriangleIndices;
                Cover cover{slot + quad, {}, vertices[indices[0]].z, call->m_laidApart};
                // A rotated or tilted quad does not become a cover: its rectangle would claim to
                // hide places it does not.
                if (FindQuad(vertices, indices, cover.m_area) && AllAtDepth(vertices, indices, cover.m_depth))
                {
                    covers.push_back(cover);
                }
            }
        }
        // Counted for calls that hide nothing as well, because the second pass walks their quads
        // too.
        slot += slots;
    }
    std::vector<VantleRectangleT<float> > stack;
    std::vector<RectangleOcclusion::Piece> pieces;
    std::vector<u16> rebuilt;
    std::vector<u16> pieceIndices;
    size_t nextCover = 0;
    slot = 0;
    bool done = false;
    for (size_t callNumber = 0; callNumber < ordered.size() && !done; ++callNumber)
    {
        DrawCall* call = ordered[callNumber];
        if (call->m_lines || call->m_indices.size() % kQuadTriangleIndices != 0)
        {
            continue;
        }
        // The pointer stays good while pieces are added below: the batch's array was allocated at
        // its full size, and AllocateVertices merely moves the count.
        VertBatchVertex const* vertices = batch->GetVertices() + call->m_baseVertex;
        std::vector<u16> const& callIndices = call->m_indices;
        rebuilt.clear();
        bool changed = false;
        // How much of the old index list has been dealt with; what follows it is copied when the
        // next cut quad or the end is reached.
        size_t copied = 0;
        for (size_t first = 0; first < callIndices.size(); first += kQuadTriangleIndices, ++slot)
        {
            // Covers lie in rising slot order, so this position moves forward alone. A cover at
            // the quad's own slot is skipped too, or an opaque quad would hide itself.
            while (nextCover < covers.size() && covers[nextCover].m_slot <= slot)
            {
                ++nextCover;
            }
            if (nextCover == covers.size() && coveredAfterwards.empty())
            {
                // Nothing drawn later hides anything any more.
                done = true;
                // Leaves the quad loop but not the code after it, so cuts already made in this
                // call are still put in place.
                break;
            }
            u16 const* indices = callIndices.data() + first;
            VantleRectangleT<float> const box = BoxOf(vertices, indices);
            FoundQuad quad{call, first, box, {}};
            // Entry 0 is the quad itself and the later entries lie over it, so the pieces that
            // come from source 0 are the quad's.
            stack.assign(1, box);
            // Under a depth test a cover hides only at the same depth (or nearer): the quads are
            // taken as hiding each other only when both lie flat at one depth. Most quads overlap
            // no cover, so whether the quad lies flat is asked only of one that does.
            float const depth = vertices[indices[0]].z;
            for (size_t cover = nextCover; cover < covers.size(); ++cover)
            {
                // Quads laid apart were cut against one another by their owner.
                if (covers[cover].m_depth == depth && !(call->m_laidApart && covers[cover].m_laidApart) &&
                    Overlap(covers[cover].m_area, box))
                {
                    stack.push_back(covers[cover].m_area);
                }
            }
            if (stack.size() > 1 && !AllAtDepth(vertices, indices, depth))
            {
                // Drops the covers and keeps the quad. A tilted quad may come in front of a cover
                // somewhere, so it is not cut by them.
                stack.resize(1);
            }
            // What is drawn after the layers hides them at any depth.
            for (VantleRectangleT<float> const& cover : coveredAfterwards)
            {
                if (Overlap(cover, box))
                {
                    stack.push_back(cover);
                }
            }
            // The exact look at the quad waits until something overlaps it. It also sets the
            // quad's area and corners, which the cutting below reads.
            if (stack.size() == 1 || !FindEvenQuad(vertices, indices, quad.m_area, quad.m_corners))
            {
                continue;
            }
            RectangleOcclusion::FindVisiblePieces(stack, pieces);
            pieceIndices.clear();
            // Stays false when no piece of the quad is visible. The piece list is then empty, and
            // the quad's six indices are dropped with nothing in their place.
            bool whole = false;
            for (RectangleOcclusion::Piece const& piece : pieces)
            {
                if (piece.m_source != 0)
                {
                    continue;
                }
                whole = piece.m_area == quad.m_area;
                // A piece as large as the quad means that nothing was hidden after all. A full
                // batch ends the same way: the quad is kept as it was, and the pieces begun for it
                // are not used.
                if (whole || !batch->CanAddVertices(4))
                {
                    whole = true;
                    break;
                }
                u32 const firstVertex = batch->AllocateVertices(4);
                // The pieces go to the end of the batch while the call keeps its base, so a call
                // made early may not reach them. With base 0 a piece at 65532 ends at 65535 and is
                // taken; one at 65533 is not. Slots already taken for the quad stay unused until
                // the batch is cleared.
                if (firstVertex + 3 - call->m_baseVertex > 0xFFFFu)
                {
                    whole = true;
                    break;
                }
                VertBatchVertex* out = batch->GetVertices() + firstVertex;
                // New vertices are made instead of moving the old ones. If a quad from 0 to 100
                // with u from 0 to 1 keeps a piece from 0 to 60, that piece's u runs from 0 to
                // 0.6.
                out[0] = VertexAt(quad, piece.m_area.left, piece.m_area.top);
                out[1] = VertexAt(quad, piece.m_area.right, piece.m_area.top);
                out[2] = VertexAt(quad, piece.m_area.right, piece.m_area.bottom);
                out[3] = VertexAt(quad, piece.m_area.left, piece.m_area.bottom);
                u16 const b = static_cast<u16>(firstVertex - call->m_baseVertex);
                // Six indices per piece again, so the call's count still divides by six and it can
                // still be read quad by quad.
                u16 const corners[kQuadTriangleIndices] = {b, static_cast<u16>(b + 2), static_cast<u16>(b + 1),
                                                           b, static_cast<u16>(b + 3), static_cast<u16>(b + 2)};
                pieceIndices.insert(pieceIndices.end(), corners, corners + kQuadTriangleIndices);
            }
            if (whole)
            {
                continue;
            }
            // The call's index list made anew, the quad's pieces in its old place.
            changed = true;
            // First the untouched indices since the last cut, then the pieces, so the drawing
            // order within the call holds. In a list of 18 whose second quad becomes two pieces,
            // indices 0 to 5 are copied, 12 new ones follow and copied becomes 12; the last six
            // are added after the loop, which makes 24.
            rebuilt.insert(rebuilt.end(), callIndices.begin() + static_cast<std::ptrdiff_t>(copied),
                           callIndices.begin() + static_cast<std::ptrdiff_t>(first));
            rebuilt.insert(rebuilt.end(), pieceIndices.begin(), pieceIndices.end());
            copied = first + kQuadTriangleIndices;
        }
        if (changed)
        {
            rebuilt.insert(rebuilt.end(), callIndices.begin() + static_cast<std::ptrdiff_t>(copied), callIndices.end());
            // The swap hands the old list to rebuilt, whose room then serves the next call.
            call->m_indices.swap(rebuilt);
        }
    }
}

// Adds up what the calls counted while being drawn, so it has to run after the drawing and before
// the calls are cleared. Nothing is summed while nobody views the statistics.
void VertBatchLayer::ReportStatistics()
{
    Renderer::RenderingStatisticData& statistics = Renderer::RenderingStatisticData::GetInstance();
    if (!statistics.IsViewed())
    {
        return;
    }
    int drawCalls = 0;
    int triangles = 0;
    for (std::unique_ptr<DrawCall> const& call : m_drawCalls)
    {
        drawCalls += call->m_drawCount;
        triangles += call->m_triangleCount;
    }
    // A layer that counted no triangles reports no draw calls either.
    if (triangles < 1)
    {
        return;
    }
    statistics.Add(GetProfilingName(), kTrianglesStatistic, triangles);
    statistics.Add(GetProfilingName(), kDrawCallsStatistic, drawCalls);
}

// Keeps the address and not a copy: the hull must stay alive and in place until Clear forgets it.
void VertBatchLayer::AddHull(QuoinUI::Clipping::UIConvexHull const& hull)
{
    m_hulls.push_back(&hull);
}

// A true answer means that the hull may collide. Up to eight recorded hulls are tested by their
// bounding boxes, which can overlap where the hulls do not; from nine on the answer is true
// without a test, which bounds the cost. A false answer means that no recorded hull's box
// overlaps.
bool VertBatchLayer::CollidesWithHull(QuoinUI::Clipping::UIConvexHull const& hull) const
{
    if (m_hulls.empty())
    {
        return false;
    }
    if (m_hulls.size() >= kHullTestLimit)
    {
        return true;
    }
    for (QuoinUI::Clipping::UIConvexHull const* recorded : m_hulls)
    {
        if (QuoinUI::Clipping::OverlapTestAABB(hull, *recorded))
        {
            return true;
        }
    }
    return false;
}

} // namespace Vantle
