/*
 * Keeps a box in model space together with its axis-aligned image in world space, and answers
 * culling, overlap and ordering questions from the world box. Points go in through
 * BeginAddingLocalPoints and AddLocalPoint; Transform then has to run before a query means
 * anything, because the tests read only the world corners, centre and size. Scenegraph also uses
 * boxes without the local half for its lights, and then it writes all four world fields itself.
 */
#include "scene/SceneAABB.h"

#include "core/base/SmartPtr.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture.h"
#include "renderer/mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
namespace SceneAABBLocal
{
// Coordinates are expected to stay inside this distance of the origin: a first point at x = 2e9
// would leave the minimum at 1e9 instead of moving it.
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
    // The reset just raised the flag, but a new box has no points waiting for Transform.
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
    // The stored value goes first in min and max, so a NaN coordinate compares false and leaves
    // the bound as it was. From an empty box, (2, -1, 5) sets both corners; adding (0, 3, 5) then
    // gives (0, -1, 5) to (2, 3, 5).
    m_localMin = _Vector3<float>(std::min(m_localMin.x, point.x), std::min(m_localMin.y, point.y),
                                 std::min(m_localMin.z, point.z));
    m_localMax = _Vector3<float>(std::max(m_localMax.x, point.x), std::max(m_localMax.y, point.y),
                                 std::max(m_localMax.z, point.z));
    m_localPointsChanged = true;
}

void SceneAABB::Transform(_Matrix44<float> const& world)
{
    float const localMin[3] = {m_localMin.x, m_localMin.y, m_localMin.z};
    float const localMax[3] = {m_localMax.x, m_localMax.y, m_localMax.z};
    float worldMin[3];
    float worldMax[3];
    for (int i = 0; i < 3; ++i)
    {
        worldMin[i] = world[12 + i];
        worldMax[i] = world[12 + i];
        for (int j = 0; j < 3; ++j)
        {
            // Row j of the matrix carries local axis j into world space.
            float const element = world[4 * j + i];
            // A negative element swaps which end is smaller, hence the min and max. With
            // translation 10, element -1 and local range 1 to 3, the products are -1 and -3 and
            // the world range is 7 to 9. For the same reason an empty local box comes out as a
            // huge world box, not an inverted one.
            float const a = element * localMin[j];
            float const b = element * localMax[j];
            worldMin[i] += std::min(a, b);
            worldMax[i] += std::max(a, b);
        }
    }
    m_worldMin = _Vector3<float>(worldMin[0], worldMin[1], worldMin[2]);
    m_worldMax = _Vector3<float>(worldMax[0], worldMax[1], worldMax[2]);
    m_centre = (m_worldMin + m_worldMax) * 0.5f;
    m_size = m_worldMax - m_worldMin;
    m_localPointsChanged = false;
}

bool SceneAABB::Intesects(SceneAABB const& other) const
{
    return m_worldMin.x < other.m_worldMax.x && other.m_worldMin.x < m_worldMax.x && m_worldMin.y < other.m_worldMax.y
           && other.m_worldMin.y < m_worldMax.y && m_worldMin.z < other.m_worldMax.z
           && other.m_worldMin.z < m_worldMax.z;
}

namespace
{
// Truncates toward zero into a range whose triple product still fits 64 bits; NaN gives 0.
std::int64_t TruncatedOverlap(float maxA, float maxB, float minA, float minB)
{
    float const length = std::min(maxA, maxB) - std::max(minA, minB);
    // Only NaN differs from itself; it has to be caught here because converting it to an integer
    // is undefined.
    if (!(length == length))
    {
        return 0;
    }
    // This is 2^21 - 1, whose cube stays just below 2^63.
    float const limit = 2097151.0f;
    return static_cast<std::int64_t>(std::clamp(length, -limit, limit));
}
} // namespace

i32 SceneAABB::IntersectVolume(SceneAABB const& other) const
{
    std::int64_t const x = TruncatedOverlap(m_worldMax.x, other.m_worldMax.x, m_worldMin.x, other.m_worldMin.x);
    std::int64_t const y = TruncatedOverlap(m_worldMax.y, other.m_worldMax.y, m_worldMin.y, other.m_worldMin.y);
    std::int64_t const z = TruncatedOverlap(m_worldMax.z, other.m_worldMax.z, m_worldMin.z, other.m_worldMin.z);
    std::int64_t const volume = x * y * z;
    // Overlaps of 2000 on each axis give 8e9, which is returned as INT32_MAX.
    return static_cast<i32>(std::clamp<std::int64_t>(volume, INT32_MIN, INT32_MAX));
}

bool SceneAABB::IsNearestToView(SceneAABB const& other, _Vector3<float> const& eye,
                                _Vector3<float> const& viewDirection, u32 idA, u32 idB) const
{
    float const depthA = ((m_worldMin + m_worldMax) * 0.5f - eye).Dot(viewDirection);
    float const depthB = ((other.m_worldMin + other.m_worldMax) * 0.5f - eye).Dot(viewDirection);
    // The id tie-break keeps the order of boxes at equal depth from depending on which one is
    // asked.
    if (depthA == depthB)
    {
        return idA < idB;
    }
    return depthA < depthB;
}

bool SceneAABB::IsVisibleToFrustumFast(_Vector4<float> const* planes, _Vector3<float> const* absNormals) const
{
    for (int i = 0; i < 6; ++i)
    {
        _Vector3<float> const normal(planes[i].x, planes[i].y, planes[i].z);
        // With normal (1, 0, 0), w = 0, centre x = -1.5 and size x = 2, the sum is 0.5, so the box
        // is kept although it ends at x = -0.5.
        if (m_centre.Dot(normal) + m_size.Dot(absNormals[i]) < -planes[i].w)
        {
            return false;
        }
    }
    return true;
}

void SceneAABB::DebugDraw() const
{
    if (DisplayManager* display = DisplayManager::GetInstance())
    {
        display->SetAlphaBlend(false);
    }
    // The corners are already in world space, so a world matrix left by an earlier draw would move
    // them twice.
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, _Matrix44<float>::Identity);
    MatrixManager::_UploadCurrentMatrices(false);

    _Vector3<float> const& lo = m_worldMin;
    _Vector3<float> const& hi = m_worldMax;
    SmartPtr<Texture> const noTexture;
    // The two faces across z, each closed by returning to its first corner.
    for (float const z : {lo.z, hi.z})
    {
        QUADCUSTOMVERTEX const face[5] = {ColouredVertex(lo.x, lo.y, z, m_colour), ColouredVertex(hi.x, lo.y, z, m_colour),
                                          ColouredVertex(hi.x, hi.y, z, m_colour), ColouredVertex(lo.x, hi.y, z, m_colour),
                                          ColouredVertex(lo.x, lo.y, z, m_colour)};
        Mesh::DrawTris(face, 5, IIndexBufferDefinition::PRIMTYPE_LINESTRIP, false, nullptr, noTexture);
    }
    // The four edges joining them.
    for (float const x : {lo.x, hi.x})
    {
        for (float const y : {lo.y, hi.y})
        {
            QUADCUSTOMVERTEX const edge[2] = {ColouredVertex(x, y, lo.z, m_colour), ColouredVertex(x, y, hi.z, m_colour)};
            Mesh::DrawTris(edge, 2, IIndexBufferDefinition::PRIMTYPE_LINESTRIP, false, nullptr, noTexture);
        }
    }
}

} // namespace Renderer
} // namespace Vantle
