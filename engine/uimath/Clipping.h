#pragma once

#include "core/math/Plane.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"

namespace Vantle
{

class VertBatchVertex;

namespace QuoinUI
{
namespace Clipping
{

class UIConvexHull;

// Where a rectangle lies against a hull or a plane.
enum IntersectionResult : unsigned int
{
    INTERSECTIONRESULT_STRADDLING = 0,
    INTERSECTIONRESULT_INSIDE = 1,
    INTERSECTIONRESULT_OUTSIDE = 2,
};

/// Signed distance of p from the plane: normal . p - d; not negative on the inner side.
float Dot(_Plane<_Vector2<float> > const& plane, _Vector2<float> const& p);
/// Every one of the twelve floats: out = a * (1 - t) + b * t.
void Interpolate(VertBatchVertex const& a, VertBatchVertex const& b, float t, VertBatchVertex& out);
/// The point where the edge a-b meets the plane, interpolated; false (and out = a) when the
/// edge runs parallel to it.
bool ClipEdge(VertBatchVertex const& a, VertBatchVertex const& b, _Plane<_Vector2<float> > const& plane,
              VertBatchVertex& out);
/// The bounding boxes of the two hulls overlap; touching counts.
bool OverlapTestAABB(UIConvexHull const& a, UIConvexHull const& b);

/// Four vertices clockwise from the top-left corner; no vertices when the rectangle has no
/// positive width and height.
void SetConvexHullFromRectangle(VantleRectangleT<float> const& rect, UIConvexHull& hull);
/// As above, with texture coordinates from (uLeft, vTop) to (uRight, vBottom).
void SetConvexHullFromRectangle(VantleRectangleT<float> const& rect, float uLeft, float vTop, float uRight,
                                float vBottom, UIConvexHull& hull);
/// As above, with the texture coordinates of SetConvexHullUVs.
void SetConvexHullFromRectangle(VantleRectangleT<float> const& rect, _Vector2<float> const& uvOrigin,
                                _Vector2<float> const& uvSize, UIConvexHull& hull);
/// Texture coordinates from origin to origin + size on a four-vertex hull; others stay.
void SetConvexHullUVs(_Vector2<float> const& origin, _Vector2<float> const& size, UIConvexHull& hull);
/// count vertices on the ellipse inscribed in rect, from the right-most point towards +y.
void SetConvexHullFromEllipse(VantleRectangleT<float> const& rect, unsigned int count, UIConvexHull& hull);

/// Outside when some plane has the rectangle wholly outside, else straddling when some plane
/// cuts it, else inside (also for a hull without planes).
IntersectionResult GetIntersectionResult(UIConvexHull const& hull, VantleRectangleT<float> const& rect);
/// Inside when no corner lies below the plane by the tolerance, outside when some corner does
/// and none lies above it, else straddling.
IntersectionResult GetIntersectionResult(_Plane<_Vector2<float> > const& plane, VantleRectangleT<float> const& rect);

} // namespace Clipping
} // namespace QuoinUI
} // namespace Vantle
