#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

/// One pixel on the edge of a glyph: its position and its sample (coverage in the high byte).
struct PixelInfo
{
    u16 m_x;
    u16 m_y;
    u16 m_sample;
};

/// The edge pixels of a glyph sample buffer, which the stroke and bevel effects start from.
class PixelList
{
public:
    static constexpr u32 kInitialCapacity = 1024;
    static constexpr u32 kGrowth = 512;

    PixelList();

    /// Replaces the list by every pixel off the outermost rows and columns that is covered
    /// (coverage at least 1) and either not fully covered or next to an empty pixel, row by row.
    void FindEdgePixels(u16 const* samples, u32 width, u32 height);

    u32 GetCount() const { return u32(m_pixels.size()); }
    PixelInfo const& operator[](u32 index) const { return m_pixels[index]; }

private:
    void Append(PixelInfo const& pixel);

    std::vector<PixelInfo> m_pixels;
};

} // namespace Vantle
