#pragma once

#include "core/math/Colour.h"
#include "core/text/AsciiString.h"
#include "text/vectorimage/Matrix2x3.h"

#include <vector>

namespace Vantle
{
namespace VectorImageDOM
{

class Document;

/// A gradient paint: its kind, colour stops, units, transform, spread and geometry.
class ComplexPaintMethod
{
public:
    enum Kind
    {
        PAINTMETHOD_LINEAR = 0,
        PAINTMETHOD_RADIAL = 1,
    };
    enum Units
    {
        GRADIENTUNITS_UNSET = 0,
        GRADIENTUNITS_OBJECTBOUNDINGBOX = 1,
        GRADIENTUNITS_USERSPACEONUSE = 2,
    };
    enum SpreadMethod
    {
        SPREADMETHOD_UNSET = 0,
        SPREADMETHOD_PAD = 1,
        SPREADMETHOD_REFLECT = 2,
        SPREADMETHOD_REPEAT = 3,
    };

    struct Stop
    {
        float offset = 0;
        Colour colour;
    };

    /// Radial cx, cy, r, fx, fy; a linear gradient uses the first four as x1, y1, x2, y2.
    enum GeometryIndex
    {
        GEOMETRY_CX = 0,
        GEOMETRY_CY = 1,
        GEOMETRY_R = 2,
        GEOMETRY_FX = 3,
        GEOMETRY_FY = 4,
        GEOMETRY_X1 = 0,
        GEOMETRY_Y1 = 1,
        GEOMETRY_X2 = 2,
        GEOMETRY_Y2 = 3,
        GEOMETRY_COUNT = 5,
    };

    /// Follows the reference id once (then clears it, so cycles end), inheriting the stops,
    /// units and spread method this gradient lacks; then gives unset units and spread their
    /// defaults (object bounding box, pad).
    void ResolveReferences(Document& document);

    int kind = PAINTMETHOD_LINEAR;
    /// In document order.
    std::vector<Stop> stops;
    int units = GRADIENTUNITS_UNSET;
    Matrix2x3 gradientTransform;
    int spreadMethod = SPREADMETHOD_UNSET;
    /// Another gradient to inherit from; empty when none or once resolved.
    AsciiString referenceId;
    float geometry[GEOMETRY_COUNT] = {0, 0, 0, 0, 0};
};

} // namespace VectorImageDOM
} // namespace Vantle
