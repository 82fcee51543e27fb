#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// A round, white particle image whose alpha falls evenly from its middle to nothing at its edge
/// (the glows the particle tool draws): alpha = 1 - r, r the distance from the image's middle in
/// half its width. Drawn larger than its texels, such an image is the same picture, within a level
/// or two of 255, as a ring of triangles whose vertex colours carry the falloff, which a software
/// driver shades twice as fast as a texture it has to filter. A disc with a flat middle is not
/// one: a filtering sampler rounds the edge of its flat part off, which straight triangles do not.
struct ParticleImageDisc
{
    /// The disc of the square image at (x, y) in an atlas of RGBA bytes, row by row; not a disc
    /// (IsDisc false) unless every texel is on the falloff.
    static ParticleImageDisc Find(u8 const* rgba, int atlasWidth, int atlasHeight, int x, int y, int width,
                                  int height);

    bool IsDisc() const { return m_innerAlpha > 0.0f; }

    /// Within this share of the radius a filtering sampler reads the four middle texels alone,
    /// all at m_innerAlpha (a little below 1): the picture is flat there.
    float m_innerRadius = 0.0f;
    float m_innerAlpha = 0.0f;
};

} // namespace Vantle
