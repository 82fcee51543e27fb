#include "core/math/RectangleOcclusion.h"

#include <algorithm>

namespace Vantle
{

namespace
{
namespace RectangleOcclusionLocal
{
/// A cell that no rectangle covers.
const int kNoOwner = -1;

/// The sorted distinct values of the edges.
std::vector<float> Edges(std::vector<VantleRectangleT<float> > const& rectangles, bool horizontal)
{
    std::vector<float> edges;
    edges.reserve(rectangles.size() * 2);
    for (VantleRectangleT<float> const& rectangle : rectangles)
    {
        edges.push_back(horizontal ? rectangle.left : rectangle.top);
        edges.push_back(horizontal ? rectangle.right : rectangle.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

/// The index of an edge value in the sorted edges (the value is one of them).
size_t EdgeIndex(std::vector<float> const& edges, float value)
{
    return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin());
}

/// A run of cells in one row, [first, last), open downwards while the rows below repeat it.
struct Run
{
    size_t m_first;
    size_t m_last;
    size_t m_topRow;
    size_t m_bottomRow;
};
} // namespace RectangleOcclusionLocal
} // namespace

void RectangleOcclusion::FindVisiblePieces(std::vector<VantleRectangleT<float> > const& rectangles,
                                           std::vector<Piece>& pieces)
{
    using namespace RectangleOcclusionLocal;
    pieces.clear();
    // The plane cut along every edge into cells, each owned by the last rectangle laid over it.
    std::vector<float> const xs = Edges(rectangles, true);
    std::vector<float> const ys = Edges(rectangles, false);
    if (xs.size() < 2 || ys.size() < 2)
    {
        return;
    }
    size_t const columns = xs.size() - 1;
    std::vector<int> owners(columns * (ys.size() - 1), kNoOwner);
    struct Span
    {
        size_t m_left, m_right, m_top, m_bottom;
    };
    std::vector<Span> spans(rectangles.size());
    for (size_t index = 0; index < rectangles.size(); ++index)
    {
        VantleRectangleT<float> const& rectangle = rectangles[index];
        Span& span = spans[index];
        if (!(rectangle.left < rectangle.right && rectangle.top < rectangle.bottom))
        {
            // Empty (or turned inside out): it covers nothing and has nothing to show.
            span = Span{0, 0, 0, 0};
            continue;
        }
        span = Span{EdgeIndex(xs, rectangle.left), EdgeIndex(xs, rectangle.right), EdgeIndex(ys, rectangle.top),
                    EdgeIndex(ys, rectangle.bottom)};
        for (size_t row = span.m_top; row < span.m_bottom; ++row)
        {
            std::fill(owners.begin() + static_cast<std::ptrdiff_t>(row * columns + span.m_left),
                      owners.begin() + static_cast<std::ptrdiff_t>(row * columns + span.m_right), static_cast<int>(index));
        }
    }
    // Each rectangle's cells as runs along the rows, a run joined to the one above it when both
    // span the same columns: few pieces, each a rectangle.
    std::vector<Run> open;
    std::vector<Run> next;
    auto emit = [&](size_t source, Run const& run) {
        pieces.push_back(Piece{source, VantleRectangleT<float>(xs[run.m_first], ys[run.m_topRow], xs[run.m_last],
                                                               ys[run.m_bottomRow])});
    };
    for (size_t index = 0; index < rectangles.size(); ++index)
    {
        Span const& span = spans[index];
        open.clear();
        for (size_t row = span.m_top; row < span.m_bottom; ++row)
        {
            next.clear();
            int const* cells = owners.data() + row * columns;
            for (size_t column = span.m_left; column < span.m_right;)
            {
                if (cells[column] != static_cast<int>(index))
                {
                    ++column;
                    continue;
                }
                size_t const first = column;
                while (column < span.m_right && cells[column] == static_cast<int>(index))
                {
                    ++column;
                }
                auto const above = std::find_if(open.begin(), open.end(), [first, column](Run const& run) {
                    return run.m_first == first && run.m_last == column;
                });
                if (above != open.end())
                {
                    next.push_back(Run{first, column, above->m_topRow, row + 1});
                    open.erase(above);
                }
                else
                {
                    next.push_back(Run{first, column, row, row + 1});
                }
            }
            // Runs the row did not carry on are finished.
            for (Run const& run : open)
            {
                emit(index, run);
            }
            open.swap(next);
        }
        for (Run const& run : open)
        {
            emit(index, run);
        }
    }
}

} // namespace Vantle
