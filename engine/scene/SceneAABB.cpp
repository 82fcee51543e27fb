#include "scene/SceneAABB.h"

#include <algorithm>

namespace
{
namespace SceneAABBLocal
{
const float kEmptyBoxExtent = 1e9f;
const u32 kDebugColour = 0xFF000000u;
} // namespace SceneAABBLocal
} // namespace

namespace Vantle
{
namespace Renderer
{

SceneAABB::SceneAABB() : m_colour(SceneAABBLocal::kDebugColour), m_localPointsChanged(false)
{
    BeginAddingLocalPoints();
    m_localPointsChanged = false;
}

void SceneAABB::BeginAddingLocalPoints()
{
    using SceneAABBLocal::kEmptyBoxExtent;
    m_localMin = _Vector3<float>(kEmptyBoxExtent, kEmptyBoxExtent, kEmptyBoxExtent);
    m_localMax = _Vector3<float>(-kEmptyBoxExtent, -kEmptyBoxExtent, -kEmptyBoxExtent);
    m_localPointsChanged = true;
}

void SceneAABB::AddLocalPoint(_Vector3<float> const& point)
{
    m_localMin = _Vector3<float>(std::min(m_localMin.x, point.x), std::min(m_localMin.y, point.y),
                                 std::min(m_localMin.z, point.z));
    m_localMax = _Vector3<float>(std::max(m_localMax.x, point.x), std::max(m_localMax.y, point.y),
                                 std::max(m_localMax.z, point.z));
    m_localPointsChanged = true;
}

} // namespace Renderer
} // namespace Vantle
