/*
 * Assigns rectangles to positions on fixed-size pages; no pixels are touched. Pack sorts indices
 * instead of the sizes, so each result lands in the caller's order, and moves one shelf position
 * forward without going back to earlier shelves or pages. Every Pack call starts again from zero
 * pages.
 */
#include "platform/linux/particles/ParticleAtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace ParticleKit
{

namespace
{

// Free pixels kept between two images.
const int kGap = 1;

} // namespace

ParticleAtlasPacker::ParticleAtlasPacker(int width, int height, int step)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_step(std::max(step, 1))
{
}

int ParticleAtlasPacker::AlignUp(int value) const
{
    // Rounds up to a multiple of the step, which the constructor holds at 1 or more: with step 4,
    // 33 becomes 36 and 36 stays 36.
    return (value + m_step - 1) / m_step * m_step;
}

std::vector<AtlasPlacement> ParticleAtlasPacker::Pack(std::vector<Size> const& sizes)
{
    std::vector<AtlasPlacement> placements(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });

    m_pageCount = 0;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    for (size_t index : order)
    {
        Size const& size = sizes[index];
        if (size.width <= 0 || size.height <= 0 || size.width > m_width || size.height > m_height)
        {
            continue;
        }
        if (m_pageCount == 0)
        {
            m_pageCount = 1;
        }
        if (shelfX + size.width > m_width)
        {
            shelfX = 0;
            shelfY = AlignUp(shelfY + shelfHeight + kGap);
            shelfHeight = 0;
        }
        // One page turn is enough, because the size check above ensures the image fits at a new
        // page's origin.
        if (shelfY + size.height > m_height)
        {
            ++m_pageCount;
            shelfX = 0;
            shelfY = 0;
            shelfHeight = 0;
        }
        AtlasPlacement& placement = placements[index];
        placement.page = m_pageCount - 1;
        placement.x = shelfX;
        placement.y = shelfY;
        placement.width = size.width;
        placement.height = size.height;
        shelfX = AlignUp(shelfX + size.width + kGap);
        shelfHeight = std::max(shelfHeight, size.height);
    }
    return placements;
}

} // namespace ParticleKit
