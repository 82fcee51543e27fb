#pragma once

#include "core/math/Plane.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <memory>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{
namespace Clipping
{

// A convex polygon of full batch vertices, so a hull can be drawn as it is and clipped geometry
// keeps interpolated texture coordinates and colours. Vertices run clockwise on screen (y down),
// which makes every edge normal point inwards. The bounds and the edge planes are cached until
// a vertex may have changed.
class UIConvexHull
{
public:
    typedef _Plane<_Vector2<float> > Plane;

    static const unsigned int s_vertIndexTopLeft = 0;
    static const unsigned int s_vertIndexTopRight = 1;
    static const unsigned int s_vertIndexBottomRight = 2;
    static const unsigned int s_vertIndexBottomLeft = 3;

    /// Every new vertex slot starts as this: origin, uv (0, 0), opaque white, normal 0.
    static const VertBatchVertex s_defaultVertex;
    /// No area: no vertices.
    static const UIConvexHull Empty;

    UIConvexHull();
    /// n vertices, each a copy of s_defaultVertex.
    explicit UIConvexHull(unsigned long n);
    UIConvexHull(UIConvexHull const& other);
    UIConvexHull& operator=(UIConvexHull const& other);
    ~UIConvexHull();

    bool IsEmpty() const { return m_vertexCount == 0; }
    /// More than two vertices: the hull encloses an area.
    bool IsValid() const { return m_vertexCount > 2; }
    unsigned int GetVertexCount() const { return m_vertexCount; }
    /// Null when the hull has no vertices.
    VertBatchVertex const* GetVertexConstPtr() const;
    /// Writable vertices; marks the caches dirty.
    VertBatchVertex* GetVertexPtr();
    /// Vertex i, unchecked. Both forms mark the caches dirty, as a caller may write through them.
    VertBatchVertex& operator[](unsigned long i);
    VertBatchVertex const& operator[](unsigned long i) const;

    /// New slots beyond the old count get s_defaultVertex; existing vertices stay.
    void SetVertexCount(unsigned long n);
    /// Room for n vertices without changing the count.
    void Reserve(unsigned long n);
    /// Appends one vertex, growing the storage by exactly one slot when it is full.
    void PushVertex(VertBatchVertex const& vertex);
    /// No vertices; the storage is kept.
    void Clear();

    /// Bounding box of the vertex positions. A hull without vertices gives the origin.
    void GetMinMax(_Vector2<float>& min, _Vector2<float>& max) const;
    /// (min x, min y, max x, max y).
    VantleRectangleT<float> GetBounds() const;
    void Translate(float x, float y);
    /// Inside the bounding box, edges included.
    bool IsPointInsideAABB(_Vector2<float> const& point) const;
    /// Inside the polygon, edges included; never for fewer than three vertices.
    bool IsPointInside(_Vector2<float> const& point) const;

    /// The first of the edge planes (one per edge, inward normals; none below three vertices).
    Plane const* GetPlanesIterator() const;
    /// Past the last plane; valid after GetPlanesIterator.
    Plane const* GetPlanesIteratorEnd() const;

    /// The intersection of a and b into out, using a scratch hull of its own.
    static void GetIntersection(UIConvexHull const& a, UIConvexHull const& b, UIConvexHull& out);
    /// The intersection of a and b into out. scratch must be a hull of its own (not out, a or
    /// b), else out becomes empty. out may be a or b. The vertices come from b.
    static void GetIntersection(UIConvexHull const& a, UIConvexHull const& b, UIConvexHull& out,
                                UIConvexHull& scratch);
    /// Clips the convex polygon vertices[0 .. count) by the hull in place. capacity is the
    /// array's size: clipping never writes at or past it, and stops (leaving an unusable result)
    /// when it would need to. A count above the capacity is left alone.
    static void GetIntersectionTriFan(UIConvexHull const& hull, VertBatchVertex* vertices, unsigned int capacity,
                                      unsigned int& count);
    /// dst = src clipped by one plane.
    static void ClipByPlane_Internal(UIConvexHull const& src, Plane const& plane, UIConvexHull& dst);
    /// The plane loop of GetIntersection, once the argument checks have passed.
    static void GetIntersection_Internal(UIConvexHull const& a, UIConvexHull const& b, UIConvexHull& out,
                                         UIConvexHull& scratch);

private:
    void MarkDirty() const;
    void Reallocate(unsigned long capacity);

    std::unique_ptr<VertBatchVertex[]> m_vertices;
    unsigned int m_vertexCount;
    unsigned int m_capacity;
    // The caches are refreshed by const readers, so they are mutable.
    mutable bool m_boundsDirty;
    mutable _Vector2<float> m_boundsMin;
    mutable _Vector2<float> m_boundsMax;
    mutable bool m_planesDirty;
    mutable std::vector<Plane> m_planes;
};

} // namespace Clipping
} // namespace QuoinUI
} // namespace Vantle
