#include "scene/DrawList.h"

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
    if (m_count == m_capacity)
    {
        m_capacity += m_growthStep;
        m_surfaces.resize(m_capacity);
    }
    m_surfaces[m_count] = surface;
    ++m_count;
}

} // namespace Renderer
} // namespace Vantle
