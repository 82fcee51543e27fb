/*
 * Supplies the plane arithmetic, hull construction and overlap tests that UI clipping is built
 * from. Dot defines the sign convention the rest depends on: zero or more is the inner side of a
 * plane. The rectangle builders all go through one function that fixes the corner order, and the
 * texture coordinates are laid over that same order afterwards. A rectangle is classified against
 * a hull by testing its corners plane by plane and combining the results.
 */
#include "uimath/Clipping.h"

#include "renderer/2D/vertex/VertBatchVertex.h"
#include "uimath/QuoinUIUtil.h"
#include "uimath/UIConvexHull.h"

#include <cmath>

namespace Vantle
{
namespace QuoinUI
{
namespace Clipping
{

static const unsigned int kRectangleVertexCount = 4;
static const float kDegreesToRadians = 0.017453292f;
static const float kFullCircleDegrees = 360.0f;
// A rectangle corner this close to a plane counts as on it.
static const float kRectanglePlaneTolerance = 0.00001f;

float Dot(_Plane<_Vector2<float> > const& plane, _Vector2<float> const& p)
{
    // With normal (1, 0) and d = 10, a point at x = 12 gives 2 and one at x = 7 gives -3. The
    // value is a true distance only for a normal of unit length; the sign holds for any length.
    return plane.normal.x * p.x + plane.normal.y * p.y - plane.d;
}

void Interpolate(VertBatchVertex const& a, VertBatchVertex const& b, float t, VertBatchVertex& out)
{
    // Weighting both ends makes t = 1 give b exactly. Each output field depends only on the same
    // field of a and b, so out may be either of them. t is not clamped.
    float const s = 1.0f - t;
    out.x = a.x * s + b.x * t;
    out.y = a.y * s + b.y * t;
    out.z = a.z * s + b.z * t;
    out.u = a.u * s + b.u * t;
    out.v = a.v * s + b.v * t;
    out.r = a.r * s + b.r * t;
    out.g = a.g * s + b.g * t;
    out.b = a.b * s + b.b * t;
    out.a = a.a * s + b.a * t;
    out.nx = a.nx * s + b.nx * t;
    out.ny = a.ny * s + b.ny * t;
    out.nz = a.nz * s + b.nz * t;
}

bool ClipEdge(VertBatchVertex const& a, VertBatchVertex const& b, _Plane<_Vector2<float> > const& plane,
              VertBatchVertex& out)
{
    float const distanceA = Dot(plane, _Vector2<float>(a.x, a.y));
    float const denominator = distanceA - Dot(plane, _Vector2<float>(b.x, b.y));
    // Equal distances mean the edge never approaches the plane, and the division below would be by
    // zero.
    if (denominator == 0.0f)
    {
        out = a;
        return false;
    }
    // Distances of 2 and -3 give t = 2 / 5 = 0.4. Ends on the same side, such as 2 and 1, give t =
    // 2, a point beyond b, so the edge has to cross the plane for a point between its ends.
    Interpolate(a, b, distanceA / denominator, out);
    return true;
}

bool OverlapTestAABB(UIConvexHull const& a, UIConvexHull const& b)
{
    _Vector2<float> minA;
    _Vector2<float> maxA;
    _Vector2<float> minB;
    _Vector2<float> maxB;
    a.GetMinMax(minA, maxA);
    b.GetMinMax(minB, maxB);
    // Compares boxes only: false proves the hulls apart, while true can also come from hulls whose
    // boxes overlap but whose shapes do not.
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y;
}

void SetConvexHullFromRectangle(VantleRectangleT<float> const& rect, UIConvexHull& hull)
{
    // Written as negated comparisons so that NaN sides also give an empty hull.
    if (!(rect.right - rect.left > 0.0f) || !(rect.bottom - rect.top > 0.0f))
    {
        hull.SetVertexCount(0);
        return;
    }
    hull.SetVertexCount(kRectangleVertexCount);
    float const corners[kRectangleVertexCount][2] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    for (unsigned int i = 0; i < kRectangleVertexCount; ++i)
    {
        VertBatchVertex& vertex = hull[i];
        // Resets every other field, texture coordinates included, so those have to be set after
        // this function.
        vertex = UIConvexHull::s_defaultVertex;
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
    }
}

// Texture coordinates of a four-vertex hull in its corner order; any other hull stays.
static void SetRectangleUVs(float uLeft, float vTop, float uRight, float vBottom, UIConvexHull& hull)
{
    // Lets the empty hull of a flat rectangle pass through untouched. Only the count is tested, so
    // an ellipse made with four vertices is treated as a rectangle.
    if (hull.GetVertexCount() != kRectangleVertexCount)
    {
        return;
    }
    float const uvs[kRectangleVertexCount][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    for (unsigned int i = 0; i < kRectangleVertexCount; ++i)
    {
        hull[i].u = uvs[i][0];
        hull[i].v = uvs[i][1];
    }
}

void SetConvexHullFromRectangle(VantleRectangleT<float> const& rect, float uLeft, float vTop, float uRight,
                                float vBottom, UIConvexHull& hull)
{
    SetConvexHullFromRectangle(rect, hull);
    SetRectangleUVs(uLeft, vTop, uRight, vBottom, hull);
}

void SetConvexHullFromRectangle(VantleRectangleT<float> const& rect, _Vector2<float> const& uvOrigin,
                                _Vector2<float> const& uvSize, UIConvexHull& hull)
{
    SetConvexHullFromRectangle(rect, hull);
    SetConvexHullUVs(uvOrigin, uvSize, hull);
}

void SetConvexHullUVs(_Vector2<float> const& origin, _Vector2<float> const& size, UIConvexHull& hull)
{
    // Turns origin and size into edges: origin 0.25 with size 0.5 spans 0.25 to 0.75, and a
    // negative size mirrors the image.
    SetRectangleUVs(origin.x, origin.y, origin.x + size.x, origin.y + size.y, hull);
}

void SetConvexHullFromEllipse(VantleRectangleT<float> const& rect, unsigned int count, UIConvexHull& hull)
{
    hull.SetVertexCount(count);
    _Vector2<float> const centre((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
    _Vector2<float> const halfSize((rect.right - rect.left) / 2.0f, (rect.bottom - rect.top) / 2.0f);
    for (unsigned int i = 0; i < count; ++i)
    {
        // With count 8, vertex 2 lies at 90 degrees, the point of largest y, and vertex 7 at 315,
        // so the first point is not repeated. A count of 0 never reaches the division.
        float const angle =
            (1.0f / static_cast<float>(count)) * kFullCircleDegrees * static_cast<float>(i) * kDegreesToRadians;
        VertBatchVertex& vertex = hull[i];
        vertex = UIConvexHull::s_defaultVertex;
        vertex.x = centre.x + halfSize.x * std::cos(angle);
        vertex.y = centre.y + halfSize.y * std::sin(angle);
    }
}

IntersectionResult GetIntersectionResult(UIConvexHull const& hull, VantleRectangleT<float> const& rect)
{
    bool straddles = false;
    UIConvexHull::Plane const* plane = hull.GetPlanesIterator();
    UIConvexHull::Plane const* const end = hull.GetPlanesIteratorEnd();
    for (; plane != end; ++plane)
    {
        IntersectionResult const result = GetIntersectionResult(*plane, rect);
        // One plane with the rectangle wholly behind it settles the answer. A rectangle just off a
        // hull corner may have no such plane and is then reported as straddling without touching
        // the hull.
        if (result == INTERSECTIONRESULT_OUTSIDE)
        {
            return INTERSECTIONRESULT_OUTSIDE;
        }
        straddles = straddles || result == INTERSECTIONRESULT_STRADDLING;
    }
    return straddles ? INTERSECTIONRESULT_STRADDLING : INTERSECTIONRESULT_INSIDE;
}

IntersectionResult GetIntersectionResult(_Plane<_Vector2<float> > const& plane, VantleRectangleT<float> const& rect)
{
    _Vector2<float> const corners[] = {_Vector2<float>(rect.left, rect.top), _Vector2<float>(rect.right, rect.top),
                                       _Vector2<float>(rect.left, rect.bottom),
                                       _Vector2<float>(rect.right, rect.bottom)};
    bool anyBelow = false;
    bool anyAbove = false;
    for (_Vector2<float> const& corner : corners)
    {
        // A corner within the tolerance gives 0 and counts for neither side. For the plane x = 0
        // facing +x, a rectangle from 0 to 5 is inside, -5 to 5 straddles, and -5 to 0 is outside
        // although it touches.
        int const side = QuoinUIUtil::CompareFloats(Dot(plane, corner), 0.0f, kRectanglePlaneTolerance);
        anyBelow = anyBelow || side < 0;
        anyAbove = anyAbove || side > 0;
    }
    if (!anyBelow)
    {
        return INTERSECTIONRESULT_INSIDE;
    }
    return anyAbove ? INTERSECTIONRESULT_STRADDLING : INTERSECTIONRESULT_OUTSIDE;
}

} // namespace Clipping
} // namespace QuoinUI
} // namespace Vantle
