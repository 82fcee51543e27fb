/*
 * Collects a frame's surfaces by copy into reused storage and sorts an index array instead of the
 * surfaces, so storage indices stay valid across DepthSort. Clear starts a frame; adds come before
 * the sort.
 */
#include "scene/DrawList.h"

#include <algorithm>

namespace
{
namespace DrawListLocal
{
const u32 kGrowthStep = 100;
} // namespace DrawListLocal
} // namespace

namespace Vantle
{
namespace Renderer
{

DrawList::DrawList() : m_count(0), m_growthStep(DrawListLocal::kGrowthStep), m_capacity(0) {}

DrawList::~DrawList() = default;

void DrawList::Clear()
{
    m_count = 0;
}

void DrawList::AddDrawSurfaceByMakingACopy(DrawSurface_Ref const& surface)
{
    if (m_count >= m_capacity)
    {
        m_capacity += m_growthStep;
        // The 101st surface takes capacity from 100 to 200. Growing may move the surfaces, ending
        // references from GetSurface.
        m_surfaces.resize(m_capacity);
        m_order.resize(m_capacity);
    }
    m_surfaces[m_count] = surface;
    m_order[m_count] = m_count;
    ++m_count;
}

void DrawList::DepthSort(_Vector3<float> const& eye, _Vector3<float> const& viewDirection)
{
    for (u32 i = 0; i < m_count; ++i)
    {
        m_order[i] = i;
    }
    // Slots past m_count can hold an earlier frame's surfaces, so the sort stops there.
    std::sort(m_order.begin(), m_order.begin() + m_count, [&](u32 a, u32 b) {
        // Farther first: b nearer than a, with equal depths keeping the smaller index first.
        return m_surfaces[b].aabb.IsNearestToView(m_surfaces[a].aabb, eye, viewDirection, a, b);
    });
}

void DrawList::Erase(u32 index)
{
    if (index < m_count)
    {
        m_surfaces[index].culled = true;
    }
}

} // namespace Renderer
} // namespace Vantle
