/*
 * Stores a polygon as a growable vertex array and clips polygons against each other, one edge
 * plane at a time. Edits set two dirty flags, and the bounds and edge planes are rebuilt when a
 * query next needs them, even a const one. GetIntersection sorts out aliased arguments, then the
 * plane loop passes the polygon back and forth between scratch and out. GetIntersectionTriFan
 * clips a caller's fixed array instead and uses no tolerance. GetPlanesIterator has to run before
 * GetPlanesIteratorEnd, because only the former rebuilds the planes.
 */
#include "uimath/UIConvexHull.h"

#include "uimath/Clipping.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace Clipping
{

// Within this distance of a plane a vertex counts as on it: kept, and no intersection vertex is
// made beside it.
static const float kOnPlaneTolerance = 0.00001f;
static const unsigned int kMinPlaneVertices = 3;

const VertBatchVertex UIConvexHull::s_defaultVertex = {0.0f,   0.0f,   0.0f,   0.0f, 0.0f, 255.0f,
                                                       255.0f, 255.0f, 255.0f, 0.0f, 0.0f, 0.0f};
const UIConvexHull UIConvexHull::Empty;

UIConvexHull::UIConvexHull()
    : m_vertices(), m_vertexCount(0), m_capacity(0), m_boundsDirty(true), m_boundsMin(), m_boundsMax(),
      m_planesDirty(true), m_planes()
{
}

UIConvexHull::UIConvexHull(unsigned long n) : UIConvexHull()
{
    SetVertexCount(n);
}

UIConvexHull::UIConvexHull(UIConvexHull const& other) : UIConvexHull()
{
    *this = other;
}

UIConvexHull& UIConvexHull::operator=(UIConvexHull const& other)
{
    if (this == &other)
    {
        return *this;
    }
    // Storage only grows here: a hull with room for 8 that takes over 4 vertices keeps its 8
    // slots.
    if (m_capacity < other.m_vertexCount)
    {
        Reallocate(other.m_vertexCount);
    }
    if (other.m_vertexCount > 0)
    {
        std::memcpy(m_vertices.get(), other.m_vertices.get(), other.m_vertexCount * sizeof(VertBatchVertex));
    }
    m_vertexCount = other.m_vertexCount;
    // The caches travel with their flags, so a copy of a hull with fresh bounds need not compute
    // them again.
    m_boundsDirty = other.m_boundsDirty;
    m_boundsMin = other.m_boundsMin;
    m_boundsMax = other.m_boundsMax;
    m_planesDirty = other.m_planesDirty;
    m_planes = other.m_planes;
    return *this;
}

UIConvexHull::~UIConvexHull() = default;

VertBatchVertex const* UIConvexHull::GetVertexConstPtr() const
{
    return m_vertexCount == 0 ? nullptr : m_vertices.get();
}

VertBatchVertex* UIConvexHull::GetVertexPtr()
{
    // The flags are set when the pointer is handed out, not when it is written through. Once a
    // query has refreshed the caches, fetch the pointer again before writing.
    MarkDirty();
    return m_vertexCount == 0 ? nullptr : m_vertices.get();
}

VertBatchVertex& UIConvexHull::operator[](unsigned long i)
{
    MarkDirty();
    return m_vertices[i];
}

VertBatchVertex const& UIConvexHull::operator[](unsigned long i) const
{
    MarkDirty();
    return m_vertices[i];
}

void UIConvexHull::SetVertexCount(unsigned long n)
{
    if (m_capacity < n)
    {
        Reallocate(n);
    }
    // Slots above the old count are reset even if they held vertices before: going from 4 to 2 and
    // back to 4 leaves slots 2 and 3 at the default.
    for (unsigned long i = m_vertexCount; i < n; ++i)
    {
        m_vertices[i] = s_defaultVertex;
    }
    m_vertexCount = static_cast<unsigned int>(n);
    MarkDirty();
}

void UIConvexHull::Reserve(unsigned long n)
{
    if (m_capacity < n)
    {
        Reallocate(n);
    }
}

void UIConvexHull::PushVertex(VertBatchVertex const& vertex)
{
    // Each push into a full hull copies the whole array, so Reserve first when adding many.
    if (m_vertexCount == m_capacity)
    {
        Reallocate(m_vertexCount + 1ul);
    }
    m_vertices[m_vertexCount] = vertex;
    ++m_vertexCount;
    MarkDirty();
}

void UIConvexHull::Clear()
{
    m_vertexCount = 0;
    MarkDirty();
}

void UIConvexHull::GetMinMax(_Vector2<float>& min, _Vector2<float>& max) const
{
    if (m_boundsDirty)
    {
        // A hull without vertices has no bounds; the origin keeps the answer fixed.
        m_boundsMin = _Vector2<float>::Zero;
        m_boundsMax = _Vector2<float>::Zero;
        if (m_vertexCount > 0)
        {
            m_boundsMin = _Vector2<float>(m_vertices[0].x, m_vertices[0].y);
            m_boundsMax = m_boundsMin;
        }
        for (unsigned int i = 1; i < m_vertexCount; ++i)
        {
            m_boundsMin.x = std::min(m_boundsMin.x, m_vertices[i].x);
            m_boundsMin.y = std::min(m_boundsMin.y, m_vertices[i].y);
            m_boundsMax.x = std::max(m_boundsMax.x, m_vertices[i].x);
            m_boundsMax.y = std::max(m_boundsMax.y, m_vertices[i].y);
        }
        m_boundsDirty = false;
    }
    min = m_boundsMin;
    max = m_boundsMax;
}

VantleRectangleT<float> UIConvexHull::GetBounds() const
{
    _Vector2<float> min;
    _Vector2<float> max;
    GetMinMax(min, max);
    return VantleRectangleT<float>(min.x, min.y, max.x, max.y);
}

void UIConvexHull::Translate(float x, float y)
{
    if (m_vertexCount == 0)
    {
        return;
    }
    for (unsigned int i = 0; i < m_vertexCount; ++i)
    {
        m_vertices[i].x += x;
        m_vertices[i].y += y;
    }
    MarkDirty();
}

bool UIConvexHull::IsPointInsideAABB(_Vector2<float> const& point) const
{
    _Vector2<float> min;
    _Vector2<float> max;
    GetMinMax(min, max);
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}

bool UIConvexHull::IsPointInside(_Vector2<float> const& point) const
{
    // The count test matters: a hull of one or two vertices has no planes, so the loop below would
    // reject nothing.
    if (m_vertexCount < kMinPlaneVertices || !IsPointInsideAABB(point))
    {
        return false;
    }
    for (Plane const* plane = GetPlanesIterator(); plane != GetPlanesIteratorEnd(); ++plane)
    {
        if (Dot(*plane, point) < 0.0f)
        {
            return false;
        }
    }
    return true;
}

UIConvexHull::Plane const* UIConvexHull::GetPlanesIterator() const
{
    if (m_planesDirty)
    {
        m_planes.clear();
        if (m_vertexCount >= kMinPlaneVertices)
        {
            m_planes.reserve(m_vertexCount);
            for (unsigned int i = 0; i < m_vertexCount; ++i)
            {
                VertBatchVertex const& from = m_vertices[i];
                VertBatchVertex const& to = m_vertices[(i + 1) % m_vertexCount];
                // The edge turned by a quarter: (0, 0) to (10, 0) gives (0, 10), normalised to (0,
                // 1), which points down the screen into a clockwise hull. The modulo above makes
                // the last edge run back to vertex 0.
                _Vector2<float> normal(from.y - to.y, to.x - from.x);
                normal.Normalise();
                m_planes.push_back(Plane(normal, normal.Dot(_Vector2<float>(from.x, from.y))));
            }
        }
        m_planesDirty = false;
    }
    return m_planes.data();
}

UIConvexHull::Plane const* UIConvexHull::GetPlanesIteratorEnd() const
{
    return m_planes.data() + m_planes.size();
}

void UIConvexHull::GetIntersection(UIConvexHull const& a, UIConvexHull const& b, UIConvexHull& out)
{
    UIConvexHull scratch;
    GetIntersection(a, b, out, scratch);
}

void UIConvexHull::GetIntersection(UIConvexHull const& a, UIConvexHull const& b, UIConvexHull& out,
                                   UIConvexHull& scratch)
{
    // Scratch is overwritten from the first plane on, so sharing it would destroy vertices still
    // being read. This test precedes the a == b shortcut, so a shared scratch empties out there
    // too.
    if (&scratch == &out || &scratch == &a || &scratch == &b)
    {
        out = Empty;
        return;
    }
    if (&a == &b)
    {
        if (&out != &a)
        {
            out = a;
        }
        return;
    }
    // Clipping into an input would spoil it while it is still being read, so the result is built
    // aside.
    if (&out == &a || &out == &b)
    {
        UIConvexHull result;
        GetIntersection_Internal(a, b, result, scratch);
        out = result;
        return;
    }
    GetIntersection_Internal(a, b, out, scratch);
}

void UIConvexHull::GetIntersection_Internal(UIConvexHull const& a, UIConvexHull const& b, UIConvexHull& out,
                                            UIConvexHull& scratch)
{
    // A hull below three vertices has no planes to clip by: no useful area.
    if (a.IsEmpty() || b.IsEmpty() || !a.IsValid() || !OverlapTestAABB(a, b))
    {
        out.Clear();
        return;
    }
    Plane const* plane = a.GetPlanesIterator();
    Plane const* const end = a.GetPlanesIteratorEnd();
    // IsValid guarantees at least three planes, so the first needs no end test. The two hulls swap
    // roles after each later pass: four planes write scratch, out, scratch, out.
    ClipByPlane_Internal(b, *plane, scratch);
    UIConvexHull* latest = &scratch;
    UIConvexHull* other = &out;
    for (++plane; plane != end && !latest->IsEmpty(); ++plane)
    {
        ClipByPlane_Internal(*latest, *plane, *other);
        std::swap(latest, other);
    }
    // An odd number of passes ends in scratch. The copy is also needed when the polygon became
    // empty there, as out may still hold older vertices.
    if (latest == &scratch)
    {
        out = scratch;
    }
}

void UIConvexHull::ClipByPlane_Internal(UIConvexHull const& src, Plane const& plane, UIConvexHull& dst)
{
    // dst must not be src, since this would drop the vertices about to be read.
    dst.Clear();
    dst.Reserve(src.m_vertexCount);
    if (src.m_vertexCount == 0)
    {
        return;
    }
    VertBatchVertex const* vertices = src.m_vertices.get();
    // Starting from the last vertex covers the closing edge in the first step.
    VertBatchVertex const* prev = &vertices[src.m_vertexCount - 1];
    float prevDistance = Dot(plane, _Vector2<float>(prev->x, prev->y));
    for (unsigned int i = 0; i < src.m_vertexCount; ++i)
    {
        VertBatchVertex const* cur = &vertices[i];
        float const curDistance = Dot(plane, _Vector2<float>(cur->x, cur->y));
        bool const curKept = curDistance > -kOnPlaneTolerance;
        bool const curOnPlane = curKept && curDistance < kOnPlaneTolerance;
        bool const prevKept = prevDistance > -kOnPlaneTolerance;
        bool const prevOnPlane = prevKept && prevDistance < kOnPlaneTolerance;
        bool const prevStrictlyInside = prevDistance >= kOnPlaneTolerance;
        bool const crosses = (prevStrictlyInside && !curKept) || (!prevStrictlyInside && curKept);
        // A new vertex is made only when the ends lie clearly on opposite sides, such as distances
        // 5 and -5. With 5 and 0 the vertex on the plane already marks the cut. The crossing goes
        // in before cur to keep the winding.
        if (!curOnPlane && !prevOnPlane && crosses)
        {
            VertBatchVertex crossing;
            ClipEdge(*prev, *cur, plane, crossing);
            dst.PushVertex(crossing);
        }
        if (curKept)
        {
            dst.PushVertex(*cur);
        }
        prev = cur;
        prevDistance = curDistance;
    }
}

// One plane's pass of the in-place fan clip. Inside means a distance of at least 0. Walks the
// open chain v0 .. v(n-1), writing kept vertices and crossings behind the read position; when a
// crossing must go in before a kept vertex while the writer has caught up with the reader, the
// unread rest moves up one slot. Returns false when the array has no room left.
static bool ClipFanByPlane(UIConvexHull::Plane const& plane, VertBatchVertex* vertices, unsigned int capacity,
                           unsigned int& count)
{
    unsigned int n = count;
    // Copied because slot 0 may be overwritten before the closing edge needs it.
    VertBatchVertex const first = vertices[0];
    float const firstDistance = Dot(plane, _Vector2<float>(first.x, first.y));
    VertBatchVertex prev = first;
    float prevDistance = firstDistance;
    unsigned int crossings = 0;
    unsigned int write = firstDistance >= 0.0f ? 1u : 0u;
    unsigned int read = 1;
    while (read < n)
    {
        VertBatchVertex const cur = vertices[read];
        float const curDistance = Dot(plane, _Vector2<float>(cur.x, cur.y));
        bool const curInside = curDistance >= 0.0f;
        unsigned int nextRead = read + 1;
        if ((prevDistance >= 0.0f) != curInside)
        {
            ++crossings;
            VertBatchVertex crossing;
            // One distance is at least 0 and the other below, so the divisor is never 0. Distances
            // 6 and -2 give 6 / 8 = 0.75.
            Interpolate(prev, cur, prevDistance / (prevDistance - curDistance), crossing);
            // In a triangle with only v1 outside, the first crossing takes v1's slot; v2 then
            // needs two slots where one is left, and the result has 4 vertices.
            if (curInside && write == read)
            {
                if (n >= capacity)
                {
                    count = write;
                    return false;
                }
                std::memmove(&vertices[read + 2], &vertices[read + 1], (n - read - 1) * sizeof(VertBatchVertex));
                ++n;
                ++nextRead;
            }
            vertices[write++] = crossing;
        }
        if (curInside)
        {
            vertices[write++] = cur;
        }
        prev = cur;
        prevDistance = curDistance;
        read = nextRead;
    }
    // One crossing along the open chain means the closing edge back to v0 crosses too.
    if (crossings == 1)
    {
        if (write >= capacity)
        {
            count = write;
            return false;
        }
        Interpolate(prev, first, prevDistance / (prevDistance - firstDistance), vertices[write++]);
    }
    count = write;
    return true;
}

void UIConvexHull::GetIntersectionTriFan(UIConvexHull const& hull, VertBatchVertex* vertices, unsigned int capacity,
                                         unsigned int& count)
{
    // In these cases the array and count stay as they were, so a hull without planes leaves the
    // polygon unclipped.
    if (vertices == nullptr || count == 0 || count > capacity || hull.m_vertexCount < kMinPlaneVertices)
    {
        return;
    }
    Plane const* plane = hull.GetPlanesIterator();
    Plane const* const end = hull.GetPlanesIteratorEnd();
    for (; plane != end && count != 0; ++plane)
    {
        if (!ClipFanByPlane(*plane, vertices, capacity, count))
        {
            return;
        }
    }
}

void UIConvexHull::MarkDirty() const
{
    m_boundsDirty = true;
    m_planesDirty = true;
}

void UIConvexHull::Reallocate(unsigned long capacity)
{
    std::unique_ptr<VertBatchVertex[]> vertices(new VertBatchVertex[capacity]);
    if (m_vertexCount > 0)
    {
        // A raw byte copy: capacity must not be below the vertex count, and VertBatchVertex has to
        // stay trivially copyable.
        std::memcpy(vertices.get(), m_vertices.get(), m_vertexCount * sizeof(VertBatchVertex));
    }
    m_vertices = std::move(vertices);
    m_capacity = static_cast<unsigned int>(capacity);
}

} // namespace Clipping
} // namespace QuoinUI
} // namespace Vantle
