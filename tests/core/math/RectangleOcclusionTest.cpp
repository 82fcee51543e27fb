/*
 * Checks how a list of rectangles is cut into the pieces that stay visible when later entries lie
 * over earlier ones. Each piece carries its area and the index of the rectangle it came from. The
 * small tests fix single situations with exact areas, while the last one compares whole layouts,
 * point by point, with a brute-force search for the topmost rectangle. That search and the piece
 * lookup share one strict point test, so both treat edges alike.
 */
#include "core/math/RectangleOcclusion.h"

#include "core/math/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace RectangleOcclusionTestLocal
{
using Rect = Vantle::VantleRectangleT<float>;
using Pieces = std::vector<Vantle::RectangleOcclusion::Piece>;

Pieces Visible(std::vector<Rect> const& rectangles)
{
    Pieces pieces;
    Vantle::RectangleOcclusion::FindVisiblePieces(rectangles, pieces);
    return pieces;
}

float Area(Rect const& r)
{
    return r.Width() * r.Height();
}

bool Inside(Rect const& r, float x, float y)
{
    // Strict comparisons leave the edges out, so a point on a border between two pieces counts for
    // neither.
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

/// The last of the rectangles that holds the point; -1 for none.
int Topmost(std::vector<Rect> const& rectangles, float x, float y)
{
    // The loop runs to the end instead of stopping at the first hit, because a later rectangle
    // lies over an earlier one and must replace it.
    int found = -1;
    for (size_t index = 0; index < rectangles.size(); ++index)
    {
        found = Inside(rectangles[index], x, y) ? static_cast<int>(index) : found;
    }
    return found;
}

/// A tiling like a city's ground: tiles of 10 that overlap their neighbours by 1, laid twice
/// over each other with an offset, as two sections' rings of linking pieces are.
std::vector<Rect> OverlappingTiles()
{
    std::vector<Rect> tiles;
    for (float offset : {0.0f, 30.0f})
    {
        for (int row = 0; row < 6; ++row)
        {
            for (int column = 0; column < 6; ++column)
            {
                // A pitch of 9 with a size of 10 gives the overlap of 1. The second layer is
                // shifted by 30 across and 15 down, so it spans 30 to 85 by 15 to 70 over the
                // first layer's 0 to 55 both ways.
                float const x = offset + static_cast<float>(column) * 9.0f;
                float const y = offset * 0.5f + static_cast<float>(row) * 9.0f;
                tiles.emplace_back(x, y, x + 10.0f, y + 10.0f);
            }
        }
    }
    return tiles;
}
} // namespace RectangleOcclusionTestLocal

TEST(RectangleOcclusionTest, ARectangleCoveredByALaterOneIsSkippedAndTheCoverKeptWhole)
{
    using namespace RectangleOcclusionTestLocal;
    Pieces const pieces = Visible({Rect(2, 2, 4, 4), Rect(0, 0, 10, 10)});
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(1u, pieces[0].m_source);
    EXPECT_EQ(Rect(0, 0, 10, 10), pieces[0].m_area);
}

TEST(RectangleOcclusionTest, ARectangleUnderAnEarlierOneStaysWholeAndCutsTheEarlierOne)
{
    using namespace RectangleOcclusionTestLocal;
    // The order decides: the small one laid last shows over the large one, which loses its middle.
    Pieces const pieces = Visible({Rect(0, 0, 10, 10), Rect(2, 2, 4, 4)});
    // The large rectangle may come back as several pieces, so their areas are summed: 100 - 4 =
    // 96. How it is split is left open, as long as no piece holds the middle of the small one.
    float earlier = 0.0f;
    bool later = false;
    for (auto const& piece : pieces)
    {
        if (piece.m_source == 0)
        {
            earlier += Area(piece.m_area);
            EXPECT_FALSE(Inside(piece.m_area, 3.0f, 3.0f));
        }
        else
        {
            EXPECT_EQ(Rect(2, 2, 4, 4), piece.m_area);
            later = true;
        }
    }
    EXPECT_TRUE(later);
    EXPECT_FLOAT_EQ(96.0f, earlier);
}

TEST(RectangleOcclusionTest, APartlyCoveredRectangleKeepsItsUncoveredStrip)
{
    using namespace RectangleOcclusionTestLocal;
    // A neighbour laid later overlaps its right edge by one unit.
    Pieces const pieces = Visible({Rect(0, 0, 10, 10), Rect(9, 0, 19, 10)});
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ(0u, pieces[0].m_source);
    EXPECT_EQ(Rect(0, 0, 9, 10), pieces[0].m_area);
    EXPECT_EQ(1u, pieces[1].m_source);
    EXPECT_EQ(Rect(9, 0, 19, 10), pieces[1].m_area);
}

TEST(RectangleOcclusionTest, ARectangleCoveredOnlyByTwoLaterOnesTogetherIsSkipped)
{
    using namespace RectangleOcclusionTestLocal;
    // Neither later rectangle covers the span from 1 to 9 alone: one ends at x = 5 and the other
    // starts at x = 4, so only the two together hide the first.
    Pieces const pieces = Visible({Rect(1, 1, 9, 9), Rect(0, 0, 5, 10), Rect(4, 0, 10, 10)});
    for (auto const& piece : pieces)
    {
        EXPECT_NE(0u, piece.m_source);
    }
}

TEST(RectangleOcclusionTest, EmptyRectanglesHideNothingAndShowNothing)
{
    using namespace RectangleOcclusionTestLocal;
    EXPECT_TRUE(Visible({}).empty());
    // The second rectangle has no width and the third has its right edge left of its left edge.
    // Both are laid after the big one and within its bounds, so it would come back cut if either
    // hid anything.
    Pieces const pieces = Visible({Rect(0, 0, 10, 10), Rect(2, 2, 2, 8), Rect(5, 5, 3, 3)});
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(Rect(0, 0, 10, 10), pieces[0].m_area);
}

TEST(RectangleOcclusionTest, EveryCoveredPointLiesInOnePieceOfItsTopmostRectangle)
{
    using namespace RectangleOcclusionTestLocal;
    // The fixed seed repeats the same draws in each run, so a failing layout can be reproduced.
    Math::Random random(7);
    std::vector<std::vector<Rect> > layouts = {OverlappingTiles()};
    for (int layout = 0; layout < 4; ++layout)
    {
        std::vector<Rect> rectangles;
        for (int index = 0; index < 40; ++index)
        {
            float const x = static_cast<float>(random.NextBelow(80));
            float const y = static_cast<float>(random.NextBelow(80));
            // Sizes run from 1 to 30, so none is empty, and the farthest possible edge is 79 + 30
            // = 109, within the sampled range of 120.
            rectangles.emplace_back(x, y, x + 1.0f + static_cast<float>(random.NextBelow(30)),
                                    y + 1.0f + static_cast<float>(random.NextBelow(30)));
        }
        layouts.push_back(rectangles);
    }
    for (std::vector<Rect> const& rectangles : layouts)
    {
        Pieces const pieces = Visible(rectangles);
        // Points off the whole-unit grid never lie on an edge.
        for (float y = 0.25f; y < 120.0f; y += 0.5f)
        {
            for (float x = 0.25f; x < 120.0f; x += 0.5f)
            {
                int holders = 0;
                int source = -1;
                for (auto const& piece : pieces)
                {
                    if (Inside(piece.m_area, x, y))
                    {
                        ++holders;
                        source = static_cast<int>(piece.m_source);
                    }
                }
                int const topmost = Topmost(rectangles, x, y);
                // Exactly one holder at a covered point means that pieces neither overlap nor
                // leave gaps there. At an uncovered point source keeps its -1, which matches the
                // -1 from Topmost in the next check.
                ASSERT_EQ(topmost >= 0 ? 1 : 0, holders) << x << "," << y;
                ASSERT_EQ(topmost, source) << x << "," << y;
            }
        }
    }
}
