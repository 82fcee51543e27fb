#pragma once

#include "core/math/Vector2.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// Receives a path as commands.
class IPathAcceptor
{
public:
    virtual ~IPathAcceptor() = default;

    virtual void MoveTo(_Vector2<float> point) = 0;
    virtual void LineTo(_Vector2<float> point) = 0;
    /// Quadratic: control point, end point.
    virtual void BezierCurveTo(_Vector2<float> control, _Vector2<float> end) = 0;
    /// Cubic: two control points, end point.
    virtual void BezierCurveTo(_Vector2<float> control1, _Vector2<float> control2, _Vector2<float> end) = 0;
    /// An elliptical arc: radii, rotation angle in radians, large-arc flag, sweep flag, end point.
    virtual void EllipseTo(_Vector2<float> radii, float angle, bool largeArc, bool sweep, _Vector2<float> end) = 0;
    virtual void ClosePath() = 0;
    virtual void EndPath() = 0;
};

} // namespace VectorImageDOM
} // namespace Vantle
