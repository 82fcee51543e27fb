#pragma once

#include "core/math/VantleRectangleT.h"

#include <cstddef>
#include <vector>

namespace Vantle
{

// Rectangles laid one over another in order, each hiding whatever lies under it, cut into the
// pieces of each that stay in sight. Drawing only the pieces gives the same picture with every
// point drawn once: what a layer of whole-colour, axis-aligned quads needs to draw, where a
// software rasteriser would otherwise shade the hidden parts too.
class RectangleOcclusion
{
public:
    /// A part of one rectangle that nothing laid later covers.
    struct Piece
    {
        /// The rectangle's position in the order given.
        size_t m_source = 0;
        VantleRectangleT<float> m_area;
    };

    /// Cuts the rectangles (in laying order, later over earlier; each with left <= right and
    /// top <= bottom) into their visible pieces, which replace the content of pieces: grouped by
    /// source in laying order, every edge of a piece an edge of one of the rectangles. A
    /// rectangle wholly covered, or empty, gives none; one that nothing covers gives itself.
    static void FindVisiblePieces(std::vector<VantleRectangleT<float> > const& rectangles, std::vector<Piece>& pieces);
};

} // namespace Vantle
