#include "scene/particles/ParticleImageCells.h"

#include "tools/particletool/ParticleEffectSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ParticleImageCellsTestLocal
{

using namespace Vantle;

/// An atlas of RGBA bytes, cleared, with room around the image.
struct Atlas
{
    Atlas(int width, int height) : m_width(width), m_height(height), m_bytes(size_t(width) * size_t(height) * 4, 0) {}

    /// Puts an image drawn by the particle tool at (x, y).
    void Put(std::string const& shape, int size, float softness, int x, int y)
    {
        std::vector<unsigned char> bgra;
        std::string error;
        ASSERT_TRUE(ParticleEffectSource::DrawImage(shape, size, softness, bgra, error)) << error;
        for (int row = 0; row < size; ++row)
        {
            for (int column = 0; column < size; ++column)
            {
                for (int k = 0; k < 4; ++k)
                {
                    m_bytes[(size_t(y + row) * size_t(m_width) + size_t(x + column)) * 4 + size_t(k)] =
                        bgra[(size_t(row) * size_t(size) + size_t(column)) * 4 + size_t(k)];
                }
            }
        }
    }

    void SetAlpha(int x, int y, u8 alpha) { m_bytes[(size_t(y) * size_t(m_width) + size_t(x)) * 4 + 3] = alpha; }

    /// Whether a linear filter sampling at (px, py), in texels of the atlas, mixes any texel with
    /// alpha; beyond the atlas a sampler may read anything.
    bool Shows(double px, double py) const
    {
        int const x0 = int(std::floor(px - 0.5));
        int const y0 = int(std::floor(py - 0.5));
        for (int dy = 0; dy < 2; ++dy)
        {
            for (int dx = 0; dx < 2; ++dx)
            {
                int const x = x0 + dx;
                int const y = y0 + dy;
                if (x < 0 || y < 0 || x >= m_width || y >= m_height ||
                    m_bytes[(size_t(y) * size_t(m_width) + size_t(x)) * 4 + 3] != 0)
                {
                    return true;
                }
            }
        }
        return false;
    }

    int m_width;
    int m_height;
    std::vector<u8> m_bytes;
};

/// The share of the image the kept cells cover.
double KeptShare(ParticleImageCells const& cells)
{
    double kept = 0.0;
    for (auto const& [column, row] : cells.m_cells)
    {
        kept += (cells.m_s[column + 1u] - cells.m_s[column]) * (cells.m_t[row + 1u] - cells.m_t[row]);
    }
    return kept;
}

/// Every point of the image (sampled four times a texel) where the texture shows lies in a kept
/// cell: drawing only the kept cells leaves the picture as it was.
void ExpectEveryShowingPointKept(Atlas const& atlas, ParticleImageCells const& cells, int x, int y, int size)
{
    int const steps = size * 4;
    for (int j = 0; j < steps; ++j)
    {
        for (int i = 0; i < steps; ++i)
        {
            double const s = (i + 0.5) / steps;
            double const t = (j + 0.5) / steps;
            if (!atlas.Shows(x + s * size, y + t * size))
            {
                continue;
            }
            bool kept = false;
            for (auto const& [column, row] : cells.m_cells)
            {
                kept = kept || (cells.m_s[column] <= s && s <= cells.m_s[column + 1u] && cells.m_t[row] <= t &&
                                t <= cells.m_t[row + 1u]);
            }
            ASSERT_TRUE(kept) << "a showing point at (" << s << ", " << t << ") lies in no kept cell";
        }
    }
}

struct ShapeCase
{
    char const* m_shape;
    int m_size;
    float m_softness;
    /// The most of the image the kept cells may cover; 1 for the whole quad.
    double m_mostKept;
    double m_leastKept;
};

class ParticleImageCellsShapeTest : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(ParticleImageCellsShapeTest, KeepsEveryShowingPointAndLittleElse)
{
    ShapeCase const& shape = GetParam();
    Atlas atlas(shape.m_size + 8, shape.m_size + 8);
    atlas.Put(shape.m_shape, shape.m_size, shape.m_softness, 4, 4);
    ParticleImageCells const cells =
        ParticleImageCells::Find(atlas.m_bytes.data(), atlas.m_width, atlas.m_height, 4, 4, shape.m_size, shape.m_size);
    ExpectEveryShowingPointKept(atlas, cells, 4, 4, shape.m_size);
    double const kept = KeptShare(cells);
    EXPECT_LE(kept, shape.m_mostKept + 1e-6);
    EXPECT_GE(kept, shape.m_leastKept - 1e-6);
    EXPECT_LE(cells.m_s.size(), 6u);
    EXPECT_LE(cells.m_t.size(), 6u);
}

// The particle tool's shapes at the sizes the game's effects use: a spark keeps its thin cross and
// its middle, about a quarter of its quad; discs and rings would save only their corners (a ring
// its middle too), less than their extra triangles cost, and are drawn whole like a square block.
INSTANTIATE_TEST_SUITE_P(Shapes, ParticleImageCellsShapeTest,
                         testing::Values(ShapeCase{"spark", 32, 0.5f, 0.30, 0.15},
                                         ShapeCase{"disc", 64, 1.0f, 1.0, 1.0},
                                         ShapeCase{"disc", 16, 0.4f, 1.0, 1.0},
                                         ShapeCase{"ring", 64, 0.6f, 1.0, 1.0},
                                         ShapeCase{"square", 8, 0.3f, 1.0, 1.0}));

TEST(ParticleImageCellsTest, KeepsTheEdgeWhereANeighbourInTheAtlasBleedsIn)
{
    // A spark's corners show nothing of their own, but linear filtering at the image's edge mixes
    // in the texel beside it in the atlas.
    Atlas atlas(48, 48);
    atlas.Put("spark", 32, 0.5f, 8, 8);
    atlas.SetAlpha(7, 8, 255);
    ParticleImageCells const cells = ParticleImageCells::Find(atlas.m_bytes.data(), atlas.m_width, atlas.m_height, 8, 8, 32, 32);
    ExpectEveryShowingPointKept(atlas, cells, 8, 8, 32);
}

TEST(ParticleImageCellsTest, AnImageOnTheAtlasBorderKeepsThatEdge)
{
    // Beyond the atlas the sampler's wrap decides what is read: the cells along that edge stay.
    Atlas atlas(32, 32);
    atlas.Put("spark", 32, 0.5f, 0, 0);
    ParticleImageCells const cells = ParticleImageCells::Find(atlas.m_bytes.data(), atlas.m_width, atlas.m_height, 0, 0, 32, 32);
    ExpectEveryShowingPointKept(atlas, cells, 0, 0, 32);
}

TEST(ParticleImageCellsTest, AnEmptyImageKeepsNothing)
{
    Atlas atlas(32, 32);
    ParticleImageCells const cells = ParticleImageCells::Find(atlas.m_bytes.data(), atlas.m_width, atlas.m_height, 8, 8, 16, 16);
    EXPECT_TRUE(cells.m_cells.empty());
}

} // namespace ParticleImageCellsTestLocal
