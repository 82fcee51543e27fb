#pragma once

#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// Boxes of the document model. A box whose four numbers are all 0 means "no bounds": joining
/// skips it, and it is replaced by the first real box joined into it.
namespace Bounds
{
    typedef VantleRectangleT<float> Box;

    bool IsNone(Box const& box);
    /// The smallest box holding both points.
    Box OfPoints(_Vector2<float> p, _Vector2<float> q);
    /// Grows `into` outwards to take in `box`; a none box changes nothing, and a none `into`
    /// becomes `box`.
    void Join(Box& into, Box const& box);
    /// Grows the box to take in the point (the box must not be none).
    void Extend(Box& box, _Vector2<float> p);
} // namespace Bounds

} // namespace VectorImageDOM
} // namespace Vantle
