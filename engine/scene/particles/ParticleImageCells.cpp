#include "scene/particles/ParticleImageCells.h"

#include <algorithm>
#include <limits>

namespace
{
namespace ParticleImageCellsLocal
{
/// Lines kept across each side at most, beyond those that cost no drawn area: each line splits
/// quads, and every piece has edges whose 4 x 4 blocks the driver shades twice.
const size_t kMaxGroups = 5;
/// Kept cells that cover more of the image than this share save too little for their extra
/// triangles: the whole quad is drawn then.
const double kMostKeptShare = 0.5;
const size_t kAlphaByte = 3;
const size_t kBytesPerTexel = 4;

/// A run of the image's filter cells along one side, [m_begin, m_end).
struct Group
{
    int m_begin;
    int m_end;
};

/// Whether any filter cell in a rectangle of them shows, from the table of sums of showing cells
/// above and left of each corner.
class ShowingTable
{
public:
    ShowingTable(int columns, int rows) : m_columns(columns), m_sums(size_t(columns + 1) * size_t(rows + 1), 0) {}

    void Fill(std::vector<bool> const& showing, int rows)
    {
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < m_columns; ++column)
            {
                At(column + 1, row + 1) = At(column, row + 1) + At(column + 1, row) - At(column, row) +
                                          (showing[size_t(row) * size_t(m_columns) + size_t(column)] ? 1 : 0);
            }
        }
    }

    bool Shows(Group const& columns, Group const& rows) const
    {
        return At(columns.m_end, rows.m_end) - At(columns.m_begin, rows.m_end) - At(columns.m_end, rows.m_begin) +
                   At(columns.m_begin, rows.m_begin) >
               0;
    }

private:
    int& At(int column, int row) { return m_sums[size_t(row) * size_t(m_columns + 1) + size_t(column)]; }
    int At(int column, int row) const { return m_sums[size_t(row) * size_t(m_columns + 1) + size_t(column)]; }

    int m_columns;
    std::vector<int> m_sums;
};

/// The filter cells lie between texel centres: cell k of a side of n texels spans k - 0.5 to
/// k + 0.5, cut to the image (0 to n), and reads texels k - 1 and k.
double CellStart(int k)
{
    return std::max(0.0, k - 0.5);
}

double CellEnd(int k, int n)
{
    return std::min(double(n), k + 0.5);
}

double Extent(Group const& group, int n)
{
    return CellEnd(group.m_end - 1, n) - CellStart(group.m_begin);
}

/// The drawn area a merge of groups `at` and `at + 1` of one side adds, across the other side's groups.
double MergeCost(std::vector<Group> const& side, size_t at, int n, std::vector<Group> const& other, int otherN,
                 ShowingTable const& table, bool sideIsColumns)
{
    Group const merged{side[at].m_begin, side[at + 1].m_end};
    double cost = 0.0;
    for (Group const& across : other)
    {
        auto shows = [&](Group const& group) {
            return sideIsColumns ? table.Shows(group, across) : table.Shows(across, group);
        };
        if (!shows(merged))
        {
            continue;
        }
        double const height = Extent(across, otherN);
        cost += (Extent(merged, n) - (shows(side[at]) ? Extent(side[at], n) : 0.0) -
                 (shows(side[at + 1]) ? Extent(side[at + 1], n) : 0.0)) *
                height;
    }
    return cost;
}

std::vector<float> Lines(std::vector<Group> const& groups, int n)
{
    std::vector<float> lines;
    for (Group const& group : groups)
    {
        lines.push_back(float(CellStart(group.m_begin) / n));
    }
    lines.push_back(1.0f);
    return lines;
}
} // namespace ParticleImageCellsLocal
} // namespace

namespace Vantle
{

ParticleImageCells ParticleImageCells::Whole()
{
    ParticleImageCells whole;
    whole.m_s = {0.0f, 1.0f};
    whole.m_t = {0.0f, 1.0f};
    whole.m_cells = {{u8(0), u8(0)}};
    return whole;
}

ParticleImageCells ParticleImageCells::Find(u8 const* rgba, int atlasWidth, int atlasHeight, int x, int y, int width,
                                            int height)
{
    using namespace ParticleImageCellsLocal;
    if (rgba == nullptr || width <= 0 || height <= 0)
    {
        return Whole();
    }
    auto texelShows = [&](int tx, int ty) {
        if (tx < 0 || ty < 0 || tx >= atlasWidth || ty >= atlasHeight)
        {
            return true;
        }
        return rgba[(size_t(ty) * size_t(atlasWidth) + size_t(tx)) * kBytesPerTexel + kAlphaByte] != 0;
    };
    // Filter cell (k, l) shows when any of the four texels linear filtering mixes there has alpha.
    int const columns = width + 1;
    int const rows = height + 1;
    std::vector<bool> showing(size_t(columns) * size_t(rows));
    for (int l = 0; l < rows; ++l)
    {
        for (int k = 0; k < columns; ++k)
        {
            int const tx = x + k - 1;
            int const ty = y + l - 1;
            showing[size_t(l) * size_t(columns) + size_t(k)] =
                texelShows(tx, ty) || texelShows(tx + 1, ty) || texelShows(tx, ty + 1) || texelShows(tx + 1, ty + 1);
        }
    }
    ShowingTable table(columns, rows);
    table.Fill(showing, rows);
    std::vector<Group> sides[2];
    for (int k = 0; k < columns; ++k)
    {
        sides[0].push_back({k, k + 1});
    }
    for (int l = 0; l < rows; ++l)
    {
        sides[1].push_back({l, l + 1});
    }
    int const lengths[2] = {width, height};
    // Neighbouring groups are merged, cheapest first, while a side has more than the most groups
    // or a merge adds no drawn area.
    for (;;)
    {
        double best = std::numeric_limits<double>::max();
        int bestSide = -1;
        size_t bestAt = 0;
        for (int side = 0; side < 2; ++side)
        {
            bool const over = sides[side].size() > kMaxGroups;
            for (size_t at = 0; at + 1 < sides[side].size(); ++at)
            {
                double const cost =
                    MergeCost(sides[side], at, lengths[side], sides[1 - side], lengths[1 - side], table, side == 0);
                if ((over || cost <= 0.0) && cost < best)
                {
                    best = cost;
                    bestSide = side;
                    bestAt = at;
                }
            }
        }
        if (bestSide < 0)
        {
            break;
        }
        std::vector<Group>& side = sides[bestSide];
        side[bestAt].m_end = side[bestAt + 1].m_end;
        side.erase(side.begin() + std::ptrdiff_t(bestAt) + 1);
    }
    ParticleImageCells cells;
    double kept = 0.0;
    for (size_t row = 0; row < sides[1].size(); ++row)
    {
        for (size_t column = 0; column < sides[0].size(); ++column)
        {
            if (table.Shows(sides[0][column], sides[1][row]))
            {
                cells.m_cells.emplace_back(u8(column), u8(row));
                kept += Extent(sides[0][column], width) * Extent(sides[1][row], height);
            }
        }
    }
    if (kept > kMostKeptShare * width * height)
    {
        return Whole();
    }
    cells.m_s = Lines(sides[0], width);
    cells.m_t = Lines(sides[1], height);
    return cells;
}

} // namespace Vantle
