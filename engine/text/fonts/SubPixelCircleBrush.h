#pragma once

#include "core/base/Types.h"
#include "text/fonts/PixelList.h"

#include <vector>

namespace Vantle
{

/// The round brush the stroke effect stamps on every edge pixel: one soft disc of size R per
/// coverage level (64 levels), computed on first use and kept until R changes.
class SubPixelCircleBrush
{
public:
    static constexpr u32 kLevels = 64;

    SubPixelCircleBrush();

    /// Sets the brush size R (the stroke width plus one); a new size forgets every kernel.
    void SetRadius(u32 radius);
    u32 GetRadius() const { return m_radius; }
    /// Lays the kernel of the pixel's coverage level over the 2R by 2R square around it, cut to
    /// the buffer; each sample keeps the larger of its coverage and the kernel's.
    void Plot(u16* samples, u32 width, u32 height, PixelInfo const& pixel);
    /// The kernel byte at (dx, dy), each from -R to R-1, for the level (computed if needed).
    u8 KernelAt(u32 level, int dx, int dy);

private:
    u8 const* Kernel(u32 level);

    u32 m_radius = 0;
    std::vector<u8> m_store;
    // Bit n is set once the kernel of level n is computed.
    u64 m_computed = 0;
};

} // namespace Vantle
