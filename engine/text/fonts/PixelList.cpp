/*
 * Scans a 16-bit sample buffer for the partly covered or exposed pixels of a glyph and keeps them
 * in a list that is reused from scan to scan.
 */
#include "text/fonts/PixelList.h"

namespace Vantle
{

static const u32 kEdgeFullCoverage = 255;

static u32 PixelCoverage(u16 sample)
{
    return sample >> 8;
}

PixelList::PixelList()
{
    m_pixels.reserve(kInitialCapacity);
}

void PixelList::Append(PixelInfo const& pixel)
{
    if (m_pixels.size() == m_pixels.capacity())
    {
        m_pixels.reserve(m_pixels.capacity() + kGrowth);
    }
    m_pixels.push_back(pixel);
}

void PixelList::FindEdgePixels(u16 const* samples, u32 width, u32 height)
{
    m_pixels.clear();
    // Writing y + 1 < height instead of y < height - 1 keeps a height of 0 from wrapping around.
    // Skipping the border also keeps the four neighbour reads inside the buffer.
    for (u32 y = 1; y + 1 < height; ++y)
    {
        for (u32 x = 1; x + 1 < width; ++x)
        {
            u16 const sample = samples[y * width + x];
            u32 const coverage = PixelCoverage(sample);
            if (coverage == 0)
            {
                continue;
            }
            bool const nextToEmpty = PixelCoverage(samples[y * width + x - 1]) == 0 ||
                                     PixelCoverage(samples[y * width + x + 1]) == 0 ||
                                     PixelCoverage(samples[(y - 1) * width + x]) == 0 ||
                                     PixelCoverage(samples[(y + 1) * width + x]) == 0;
            // A pixel of coverage 255 whose four direct neighbours are all covered is interior and
            // left out; diagonal neighbours do not count.
            if (coverage < kEdgeFullCoverage || nextToEmpty)
            {
                Append(PixelInfo{u16(x), u16(y), sample});
            }
        }
    }
}

} // namespace Vantle
