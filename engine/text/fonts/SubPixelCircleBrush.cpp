/*
 * Stamps soft discs into a 16-bit sample buffer, choosing the disc by the coverage of the pixel it
 * is centred on. Discs are built lazily into one shared store, and a bit mask tells which are
 * ready. SetRadius has to come first, since at the initial radius of 0 nothing is drawn.
 */
#include "text/fonts/SubPixelCircleBrush.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

// The store holds at least 64 kernels of a size-2 brush.
static const u32 kMinimumStoreRadius = 2;
static const float kInsideDistance = 0.01f;

SubPixelCircleBrush::SubPixelCircleBrush() : m_store(kLevels * 4 * kMinimumStoreRadius * kMinimumStoreRadius, 0)
{
}

void SubPixelCircleBrush::SetRadius(u32 radius)
{
    if (radius == m_radius)
    {
        return;
    }
    m_radius = radius;
    // Clearing the mask is enough: a kernel's place in the store depends on the radius, and its
    // bytes are rewritten before their next use.
    m_computed = 0;
    size_t const needed = size_t(kLevels) * 4 * radius * radius;
    if (m_store.size() < needed)
    {
        m_store.resize(needed);
    }
}

u8 const* SubPixelCircleBrush::Kernel(u32 level)
{
    u32 const side = 2 * m_radius;
    u8* const kernel = m_store.data() + size_t(level) * side * side;
    if (m_computed & (u64(1) << level))
    {
        return kernel;
    }
    // The level is the coverage shifted right by two; its coverage with the lowest three bits
    // cleared is the same for every coverage of the level.
    float const offset = float((level << 2) & ~7u) / 255.0f;
    int const r = int(m_radius);
    float const reach = float(r - 1);
    for (int dy = -r; dy < r; ++dy)
    {
        for (int dx = -r; dx < r; ++dx)
        {
            // Subtracting the offset widens the disc by up to almost one pixel as coverage rises.
            float const d = std::sqrt(float(dx * dx + dy * dy)) - offset;
            u8 value = 0;
            if (d < kInsideDistance)
            {
                value = 255;
            }
            else if (d < reach)
            {
                float const falloff = std::clamp(std::pow(1.0f - d / reach, float(r)), 0.0f, 1.0f);
                value = u8(falloff * 255.0f);
            }
            kernel[(dy + r) * side + (dx + r)] = value;
        }
    }
    m_computed |= u64(1) << level;
    return kernel;
}

u8 SubPixelCircleBrush::KernelAt(u32 level, int dx, int dy)
{
    int const r = int(m_radius);
    if (level >= kLevels || dx < -r || dx >= r || dy < -r || dy >= r)
    {
        return 0;
    }
    return Kernel(level)[(dy + r) * 2 * r + (dx + r)];
}

void SubPixelCircleBrush::Plot(u16* samples, u32 width, u32 height, PixelInfo const& pixel)
{
    // The top six bits of the sample are its coverage divided by four, so the level stays below
    // kLevels.
    u32 const level = pixel.m_sample >> 10;
    u8 const* const kernel = Kernel(level);
    int const r = int(m_radius);
    int const side = 2 * r;
    for (int dy = -r; dy < r; ++dy)
    {
        int const y = int(pixel.m_y) + dy;
        if (y < 0 || y >= int(height))
        {
            continue;
        }
        for (int dx = -r; dx < r; ++dx)
        {
            int const x = int(pixel.m_x) + dx;
            if (x < 0 || x >= int(width))
            {
                continue;
            }
            u16& sample = samples[size_t(y) * width + x];
            // Taking the maximum makes the result independent of the order in which overlapping
            // discs are stamped.
            u32 const coverage = std::max<u32>(sample >> 8, kernel[(dy + r) * side + (dx + r)]);
            sample = u16(coverage * 256 + 255);
        }
    }
}

} // namespace Vantle
