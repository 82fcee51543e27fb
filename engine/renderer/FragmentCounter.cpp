/*
 * Estimates how many pixels each frame's triangles make the fragment shader run on. AddTriangles
 * takes triangles to clip space, clips them against seven planes and adds the area and the touched
 * 4 x 4 blocks of those not culled to the current layer's entry for the frame. EndFrame moves
 * these entries into the totals of the current group, which GetScreensPerFrame and Summarise
 * divide by frames and screen size. The layer and the part must therefore be set before a draw,
 * while the group matters only when the frame ends.
 */
#include "renderer/FragmentCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
namespace FragmentCounterLocal
{
/// A clipped triangle has at most three corners plus one per clipping plane.
const int kMaxCorners = 3 + 7;
// The plane that keeps w positive, then two each for x, y and z; Inside numbers them in this
// order.
const int kPlaneCount = 7;
/// Points this close to the eye are behind it for clipping: no division by a vanishing w.
const float kMinW = 1e-6f;
// Size of the buffer for one printed line, its closing null included; snprintf cuts what does not
// fit.
const size_t kSummaryLine = 200;
/// A software driver runs the fragment shader on blocks of 4 x 4 pixels, each block a triangle
/// touches at all.
const int kBlockSide = 4;

// A point in clip space as x, y, z, w, not yet divided by w.
struct Corner
{
    float v[4];
};

/// Signed distance of a clip-space point inside a plane of the view volume (w > 0, then
/// -w <= x, y, z <= w).
float Inside(Corner const& c, int plane)
{
    switch (plane)
    {
    case 0:
        // Tested first, so that the corners left for the other planes, and for the division in
        // ClipToScreen, have a positive w.
        return c.v[3] - kMinW;
    case 1:
        return c.v[3] + c.v[0];
    case 2:
        return c.v[3] - c.v[0];
    case 3:
        return c.v[3] + c.v[1];
    case 4:
        return c.v[3] - c.v[1];
    case 5:
        return c.v[3] + c.v[2];
    default:
        return c.v[3] - c.v[2];
    }
}

/// Keeps the part of the polygon inside the plane; returns the new corner count.
int ClipToPlane(Corner const* in, int count, Corner* out, int plane)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        // Walks the edges from a to b in order, the last one closing the polygon. A corner on the
        // plane counts as inside, and each edge that changes sides adds the point where it
        // crosses, so the winding is kept.
        Corner const& a = in[i];
        Corner const& b = in[(i + 1) % count];
        float const da = Inside(a, plane);
        float const db = Inside(b, plane);
        if (da >= 0.0f)
        {
            out[kept++] = a;
        }
        if ((da >= 0.0f) != (db >= 0.0f))
        {
            // The share of the way from a to b at which the distance reaches zero: da = 1 and db =
            // -3 give 1 / 4. One distance is negative and the other is not, so the divisor cannot
            // be zero.
            float const t = da / (da - db);
            Corner cut;
            for (int k = 0; k < 4; ++k)
            {
                cut.v[k] = a.v[k] + (b.v[k] - a.v[k]) * t;
            }
            out[kept++] = cut;
        }
    }
    return kept;
}
/// The polygon left of a clip-space triangle once clipped to the view volume, its corners in
/// pixels (y up) in xs and ys; returns the corner count (under 3: nothing left).
int ClipToScreen(float const (&clip)[3][4], int width, int height, double* xs, double* ys)
{
    // The two buffers take turns as input and output, since ClipToPlane cannot write over corners
    // it still has to read; current is the one written last.
    Corner buffers[2][kMaxCorners];
    for (int corner = 0; corner < 3; ++corner)
    {
        std::copy(clip[corner], clip[corner] + 4, buffers[0][corner].v);
    }
    int count = 3;
    int current = 0;
    for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane)
    {
        count = ClipToPlane(buffers[current], count, buffers[1 - current], plane);
        current = 1 - current;
    }
    if (count < 3)
    {
        return 0;
    }
    for (int i = 0; i < count; ++i)
    {
        Corner const& c = buffers[current][i];
        // Maps -1..1 after the division by w to 0..width: with a width of 640, x / w = 0 lands at
        // 320 and x / w = 0.5 at 480.
        xs[i] = (c.v[0] / c.v[3] + 1.0) * 0.5 * width;
        ys[i] = (c.v[1] / c.v[3] + 1.0) * 0.5 * height;
    }
    return count;
}
} // namespace FragmentCounterLocal
} // namespace

namespace Vantle
{

FragmentCounter& FragmentCounter::GetInstance()
{
    static FragmentCounter s_counter;
    return s_counter;
}

// Totals are kept in pixels and divided by the size in force when they are asked for, so a new
// size without Reset also rescales the frames counted before it. With a size of zero or less
// AddTriangles counts nothing.
void FragmentCounter::SetScreenSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void FragmentCounter::SetPart(int x, int y, int width, int height)
{
    m_hasPart = true;
    m_part[0] = x;
    m_part[1] = y;
    m_part[2] = width;
    m_part[3] = height;
}

void FragmentCounter::SetLayer(std::string const& name)
{
    m_layer = name;
}

double FragmentCounter::ClippedArea(float const (&clip)[3][4], int width, int height)
{
    return std::fabs(SignedClippedArea(clip, width, height));
}

double FragmentCounter::SignedClippedArea(float const (&clip)[3][4], int width, int height)
{
    using namespace FragmentCounterLocal;
    double xs[kMaxCorners];
    double ys[kMaxCorners];
    int const count = ClipToScreen(clip, width, height, xs, ys);
    // The shoelace formula on the corners in pixels.
    double twiceArea = 0.0;
    // For the corners (0, 0), (4, 0), (0, 4) the terms are 0, 16 and 0, giving an area of +8:
    // counter-clockwise is positive. A triangle clipped away has no corners and gives 0.
    for (int i = 0; i < count; ++i)
    {
        int const next = (i + 1) % count;
        twiceArea += xs[i] * ys[next] - xs[next] * ys[i];
    }
    return twiceArea * 0.5;
}

double FragmentCounter::ShadedBlockPixels(float const (&clip)[3][4], int width, int height)
{
    using namespace FragmentCounterLocal;
    double xs[kMaxCorners];
    double ys[kMaxCorners];
    int const count = ClipToScreen(clip, width, height, xs, ys);
    if (count < 3)
    {
        return 0.0;
    }
    double top = ys[0];
    double bottom = ys[0];
    for (int i = 1; i < count; ++i)
    {
        top = std::max(top, ys[i]);
        bottom = std::min(bottom, ys[i]);
    }
    // Pixel rows whose centres the polygon spans, taken a block's rows at a time: in each, the
    // blocks from the first covered pixel centre's to the last's.
    int const firstRow = std::max(0, static_cast<int>(std::ceil(bottom - 0.5)));
    // A row counts when its centre is at or above the bottom and below the top: from 2.0 to 6.0
    // gives rows 2 to 5. With the top left out, a centre exactly on an edge shared by two polygons
    // is not counted for both.
    int const lastRow = std::min(height - 1, static_cast<int>(std::ceil(top - 0.5)) - 1);
    double blocks = 0.0;
    for (int blockRow = firstRow / kBlockSide; blockRow * kBlockSide <= lastRow; ++blockRow)
    {
        // Start values that no block can match: if no row of this block row covers a pixel centre,
        // right stays below left and nothing is added.
        int left = width;
        int right = -1;
        for (int row = std::max(firstRow, blockRow * kBlockSide); row <= std::min(lastRow, blockRow * kBlockSide + kBlockSide - 1); ++row)
        {
            double const y = row + 0.5;
            double low = 0.0;
            double high = 0.0;
            bool crossed = false;
            for (int i = 0; i < count; ++i)
            {
                int const next = (i + 1) % count;
                // Both ends on the same side of the row's centre line means no crossing. This also
                // drops horizontal edges, for which the division below would be by zero.
                if ((ys[i] <= y) == (ys[next] <= y))
                {
                    continue;
                }
                double const x = xs[i] + (y - ys[i]) * (xs[next] - xs[i]) / (ys[next] - ys[i]);
                low = crossed ? std::min(low, x) : x;
                high = crossed ? std::max(high, x) : x;
                crossed = true;
            }
            // The same rule as for the rows: a span from 5.2 to 9.7 covers the centres 5.5 to 9.5,
            // so pixels 5 to 9, which lie in blocks 1 and 2. Clamping keeps rounding from reaching
            // past the screen.
            int const first = std::max(0, static_cast<int>(std::ceil(low - 0.5)));
            int const last = std::min(width - 1, static_cast<int>(std::ceil(high - 0.5)) - 1);
            if (crossed && first <= last)
            {
                left = std::min(left, first / kBlockSide);
                right = std::max(right, last / kBlockSide);
            }
        }
        if (right >= left)
        {
            blocks += right - left + 1;
        }
    }
    // Blocks count whole, so a triangle covering a single pixel centre costs 16 pixels.
    return blocks * kBlockSide * kBlockSide;
}

void FragmentCounter::AddTriangles(void const* vertices, size_t stride, u16 const* indices, size_t count,
                                   _Matrix44<float> const& toClip, bool blended, Culled culled)
{
    if (!m_enabled || vertices == nullptr || m_width <= 0 || m_height <= 0)
    {
        return;
    }
    unsigned char const* bytes = static_cast<unsigned char const*>(vertices);
    // Within a part, the part is measured as a screen of its own: clip space is moved and scaled
    // so that the part spans it.
    int const width = m_hasPart ? m_part[2] : m_width;
    int const height = m_hasPart ? m_part[3] : m_height;
    if (width <= 0 || height <= 0)
    {
        return;
    }
    _Matrix44<float> toPart = _Matrix44<float>::Identity;
    if (m_hasPart)
    {
        // Stretches the part to fill -1..1, so that clipping to the view volume also clips to the
        // part. On a screen 800 wide, a part at x = 200 with width 400 gets scale 2 and offset
        // (800 - 400) / 400 - 1 = 0, taking its edges from -0.5 and 0.5 to -1 and 1.
        toPart.m[0] = static_cast<float>(m_width) / static_cast<float>(width);
        toPart.m[5] = static_cast<float>(m_height) / static_cast<float>(height);
        toPart.m[12] = static_cast<float>(m_width - 2 * m_part[0]) / static_cast<float>(width) - 1.0f;
        toPart.m[13] = static_cast<float>(m_height - 2 * m_part[1]) / static_cast<float>(height) - 1.0f;
    }
    _Matrix44<float> const toCounted = m_hasPart ? toClip * toPart : toClip;
    float const* m = toCounted.m;
    double area = 0.0;
    double blocks = 0.0;
    // Indices left over after the last whole triangle are ignored: a count of 7 gives two
    // triangles.
    for (size_t first = 0; first + 3 <= count; first += 3)
    {
        float clip[3][4];
        for (size_t corner = 0; corner < 3; ++corner)
        {
            size_t const vertex = indices != nullptr ? indices[first + corner] : first + corner;
            float const* p = reinterpret_cast<float const*>(bytes + vertex * stride);
            for (int k = 0; k < 4; ++k)
            {
                // Row vector times matrix with w taken as 1, so elements 12 to 15 are the
                // translation. The part's matrix therefore stands on the right of the product
                // above and is applied last.
                clip[corner][k] = p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k];
            }
        }
        double const signedArea = SignedClippedArea(clip, width, height);
        // The winding is judged on the clipped polygon. One with no area left is dropped by
        // neither test and adds nothing to the area.
        if ((culled == CULLED_CLOCKWISE && signedArea < 0.0) || (culled == CULLED_COUNTERCLOCKWISE && signedArea > 0.0))
        {
            continue;
        }
        area += std::fabs(signedArea);
        blocks += ShadedBlockPixels(clip, width, height);
    }
    // Creates the layer's entry on its first draw of the frame, even when all the triangles were
    // culled or clipped away; EndFrame then counts a frame for that layer.
    LayerTotal& layer = m_frame[m_layer];
    layer.m_blocks += blocks;
    m_frameBlocks += blocks;
    (blended ? layer.m_blended : layer.m_opaque) += area;
    (blended ? m_frameBlended : m_frameOpaque) += area;
}

void FragmentCounter::EndFrame()
{
    if (!m_enabled)
    {
        return;
    }
    // The whole frame goes to the group set at this moment, whatever group was set while its draws
    // were counted.
    Group& group = m_groups[m_group];
    for (auto const& [name, frame] : m_frame)
    {
        LayerTotal& total = group.m_layers[name];
        total.m_blended += frame.m_blended;
        total.m_opaque += frame.m_opaque;
        total.m_blocks += frame.m_blocks;
        ++total.m_frames;
    }
    // Counted even if nothing was drawn, so empty frames lower the group's average.
    ++group.m_frames;
    m_frame.clear();
    m_frameBlended = 0.0;
    m_frameOpaque = 0.0;
    m_frameBlocks = 0.0;
}

u64 FragmentCounter::GetFrameCount(std::string const& group) const
{
    auto const found = m_groups.find(group);
    return found != m_groups.end() ? found->second.m_frames : 0;
}

double FragmentCounter::GetScreensPerFrame(std::string const& group) const
{
    auto const found = m_groups.find(group);
    if (found == m_groups.end() || found->second.m_frames == 0 || m_width <= 0 || m_height <= 0)
    {
        return 0.0;
    }
    double sum = 0.0;
    for (auto const& [name, total] : found->second.m_layers)
    {
        sum += total.m_blended + total.m_opaque;
    }
    // Pixels per frame over pixels per screen: 15000 pixels in 2 frames on a 100 x 50 screen give
    // 1.5.
    return sum / static_cast<double>(found->second.m_frames) / (static_cast<double>(m_width) * m_height);
}

// The group name and the part stay set as well.
void FragmentCounter::Reset()
{
    m_frame.clear();
    m_groups.clear();
    m_frameBlended = 0.0;
    m_frameOpaque = 0.0;
    m_frameBlocks = 0.0;
}

std::string FragmentCounter::Summarise() const
{
    using namespace FragmentCounterLocal;
    char line[kSummaryLine];
    if (m_groups.empty() || m_width <= 0 || m_height <= 0)
    {
        return "fragments: no frame counted\n";
    }
    std::string summary;
    for (auto const& [groupName, group] : m_groups)
    {
        // Never zero here: the size was checked above, and EndFrame, which creates the groups,
        // counts a frame for each at once.
        double const screen = static_cast<double>(m_width) * m_height * static_cast<double>(group.m_frames);
        double blended = 0.0;
        double opaque = 0.0;
        double blocks = 0.0;
        std::vector<std::pair<double, std::string> > layers;
        for (auto const& [name, total] : group.m_layers)
        {
            blended += total.m_blended;
            opaque += total.m_opaque;
            blocks += total.m_blocks;
            layers.emplace_back(total.m_blended + total.m_opaque, name);
        }
        std::snprintf(line, sizeof(line),
                      "fragments in %s: %llu frames at %dx%d, per frame %.3f screens (blended %.3f, opaque %.3f), "
                      "in 4x4 blocks %.3f\n",
                      groupName.empty() ? "-" : groupName.c_str(), static_cast<unsigned long long>(group.m_frames),
                      m_width, m_height, (blended + opaque) / screen, blended / screen, opaque / screen, blocks / screen);
        summary += line;
        std::sort(layers.begin(), layers.end(), [](auto const& a, auto const& b) { return a.first > b.first; });
        for (auto const& [fragments, name] : layers)
        {
            // The name was collected from this same map just above, so at() finds it.
            LayerTotal const& total = group.m_layers.at(name);
            std::snprintf(line, sizeof(line), "  %-44s %.3f (blended %.3f, opaque %.3f), in 4x4 blocks %.3f\n",
                          name.empty() ? "(unnamed)" : name.c_str(), fragments / screen, total.m_blended / screen,
                          total.m_opaque / screen, total.m_blocks / screen);
            summary += line;
        }
    }
    return summary;
}

} // namespace Vantle
