#pragma once

#include <cstdint>
#include <vector>

namespace ParticleKit
{

// Where one image went: its atlas page and its rectangle there.
struct AtlasPlacement
{
    int page = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Shelf packing: images in order of falling height (ties by their order in the input) go left to
// right along the current shelf; a full shelf opens the next one below it, a full page the next
// page. Positions are aligned to the step, with one free pixel between neighbours so filtering
// never mixes two images. An image larger than a page is not placed (page -1).
class ParticleAtlasPacker
{
public:
    struct Size
    {
        int width = 0;
        int height = 0;
    };

    // Pages of width x height; step of at least 1.
    ParticleAtlasPacker(int width, int height, int step);

    // One placement per size, in input order; GetPageCount says how many pages were opened.
    std::vector<AtlasPlacement> Pack(std::vector<Size> const& sizes);
    int GetPageCount() const { return m_pageCount; }

private:
    int AlignUp(int value) const;

    int m_width;
    int m_height;
    int m_step;
    int m_pageCount = 0;
};

} // namespace ParticleKit
