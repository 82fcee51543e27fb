#pragma once

#include "core/base/Types.h"

#include <utility>
#include <vector>

namespace Vantle
{

/// The parts of an atlas image that a particle quad needs drawn: a grid over the image of which
/// only the cells where the texture shows anything are kept. A cell is kept when some texel that
/// linear filtering reads inside it has alpha; every other texel adds nothing to the picture,
/// blended or additive, so drawing the kept cells instead of the whole quad gives the same
/// picture while the driver shades only them (a spark's thin cross, a soft disc without its
/// corners).
class ParticleImageCells
{
public:
    /// The cells of the image at (x, y) of the given size in an atlas of RGBA bytes, row by row.
    /// Texels beyond the atlas count as showing: what a sampler reads there is not known.
    static ParticleImageCells Find(u8 const* rgba, int atlasWidth, int atlasHeight, int x, int y, int width,
                                   int height);

    /// The whole image as one cell.
    static ParticleImageCells Whole();

    /// The grid's lines across the image, as shares of its width and of its height, from 0 to 1.
    std::vector<float> m_s;
    std::vector<float> m_t;
    /// The kept cells: (column, row) of the grid, column i running from m_s[i] to m_s[i + 1].
    std::vector<std::pair<u8, u8> > m_cells;
};

} // namespace Vantle
