/*
 * Builds a camera's view and projection matrices, perspective or orthographic, and puts them in
 * the matrix manager. The Init methods choose the projection and the setters change the view; both
 * mark the camera dirty, and SetupCamera then does the work. A dirty camera is built through
 * MatrixManager and the results are copied back; a clean one has its stored copies applied again.
 * Either path resets the world stack, so the camera must be set up before world transforms are put
 * there.
 */
#include "renderer/VantleCamera.h"

#include "core/math/Math.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"

namespace Vantle
{

namespace
{
namespace VantleCameraLocal
{
const float kDefaultNear = 1.0f;
const float kDefaultFar = 1000.0f;
// The sine table has 65536 steps per turn: about 182 per degree.
const float kTableStepsPerDegree = 182.0f;
// Wraps an index into one turn: 65536 becomes 0 and -182 becomes 65354.
const int kTableMask = 0xFFFF;
const float kHalf = 0.5f;
} // namespace VantleCameraLocal
} // namespace

// Starts one unit from the origin, looking at it with y up. It is dirty from the start, so the
// first setup builds matrices instead of applying the default ones.
VantleCamera::VantleCamera()
    : m_viewMatrix(), m_projectionMatrix(), m_inverseViewRotation(), m_position(0.0f, 0.0f, 1.0f),
      m_target(0.0f, 0.0f, 0.0f), m_up(0.0f, 1.0f, 0.0f), m_displacement(0.0f, 0.0f, 0.0f), m_dirty(true),
      m_lastOrthoRect(), m_perspectiveWidth(0.0f), m_perspectiveHeight(0.0f), m_orthoRect(),
      m_near(VantleCameraLocal::kDefaultNear), m_far(VantleCameraLocal::kDefaultFar), m_viewScale(1.0f),
      m_projectionType(PROJECTIONTYPE_ORTHOGRAPHIC)
{
}

void VantleCamera::SetupCamera()
{
    if (m_projectionType == PROJECTIONTYPE_PERSPECTIVE)
    {
        SetupPerspective();
    }
    else if (m_projectionType == PROJECTIONTYPE_ORTHOGRAPHIC)
    {
        SetupOrtho();
    }
}

// An orthographic camera takes its extents from the viewport as it is at this call; width and
// height are just stored. An unknown type changes nothing.
void VantleCamera::Init(float zNear, float zFar, float width, float height, ProjectionType type)
{
    if (type == PROJECTIONTYPE_PERSPECTIVE)
    {
        InitPerspective(zNear, zFar, width, height);
    }
    else if (type == PROJECTIONTYPE_ORTHOGRAPHIC)
    {
        m_perspectiveWidth = width;
        m_perspectiveHeight = height;
        const VantleRectangleT<int>& viewport = DisplayManager::GetInstance()->GetViewport();
        InitOrtho(zNear, zFar,
                  VantleRectangleT<float>(static_cast<float>(viewport.left), static_cast<float>(viewport.top),
                                          static_cast<float>(viewport.right), static_cast<float>(viewport.bottom)));
    }
}

// Like InitOrtho, resets zoom and displacement but keeps position, target and up, so those may be
// set before or after.
void VantleCamera::InitPerspective(float zNear, float zFar, float width, float height)
{
    m_near = zNear;
    m_far = zFar;
    m_perspectiveWidth = width;
    m_perspectiveHeight = height;
    m_orthoRect = VantleRectangleT<float>();
    m_viewScale = 1.0f;
    m_projectionType = PROJECTIONTYPE_PERSPECTIVE;
    m_displacement = _Vector3<float>(0.0f, 0.0f, 0.0f);
    m_dirty = true;
}

void VantleCamera::InitOrtho(float zNear, float zFar, const VantleRectangleT<float>& rect)
{
    m_near = zNear;
    m_far = zFar;
    m_orthoRect = rect;
    m_viewScale = 1.0f;
    m_projectionType = PROJECTIONTYPE_ORTHOGRAPHIC;
    m_displacement = _Vector3<float>(0.0f, 0.0f, 0.0f);
    m_dirty = true;
}

void VantleCamera::SetTarget(const _Vector3<float>& target)
{
    m_target = target;
    m_dirty = true;
}

void VantleCamera::SetPosition(const _Vector3<float>& position)
{
    m_position = position;
    m_dirty = true;
}

void VantleCamera::SetUp(const _Vector3<float>& up)
{
    m_up = up;
    m_dirty = true;
}

// A larger scale zooms in: setup divides the angle or the extents by it, so it must not be zero.
void VantleCamera::SetViewScale(float scale)
{
    m_viewScale = scale;
    m_dirty = true;
}

void VantleCamera::SetDisplacement(const _Vector3<float>& displacement)
{
    m_displacement = displacement;
    m_dirty = true;
}

void VantleCamera::ResetWorldStack()
{
    MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD).Reset();
}

// The manager's current matrices are shared and may have been replaced since the build, so the
// copies are set and uploaded again.
void VantleCamera::ApplyStoredMatrices()
{
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, m_viewMatrix);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, m_projectionMatrix);
    MatrixManager::_UploadCurrentMatrices(false);
}

// Must run after both the view and the projection are built, since it reads back whatever the
// manager holds as current.
void VantleCamera::StoreBuiltMatrices()
{
    m_viewMatrix = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW);
    m_projectionMatrix = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION);
    _Matrix44<float> rotation = m_viewMatrix;
    // Elements 12 to 14 hold the translation; clearing them leaves only the rotation to invert.
    rotation.m[12] = 0.0f;
    rotation.m[13] = 0.0f;
    rotation.m[14] = 0.0f;
    // A singular view (degenerate vectors) leaves the previous inverse in place.
    _Matrix44<float>::Invert(rotation, m_inverseViewRotation);
    m_dirty = false;
}

void VantleCamera::SetupPerspective()
{
    using namespace VantleCameraLocal;
    if (m_dirty)
    {
        // The displacement is added to both eye and target, which shifts the camera without
        // turning it.
        MatrixManager::SetupLookAt(m_position + m_displacement, m_up, m_target + m_displacement, nullptr);
        // The height serves as an angle in degrees: 60 at scale 1 gives index 10920, just under 60
        // degrees, and scale 2 halves it to 5460.
        const float angle = m_perspectiveHeight * (1.0f / m_viewScale);
        const unsigned short index = static_cast<unsigned short>(static_cast<int>(angle * kTableStepsPerDegree) & kTableMask);
        MatrixManager::SetupPerspective(Math::SinIdx(index), Math::CosIdx(index), GetAspect(), m_near, m_far, nullptr);
        StoreBuiltMatrices();
    }
    else
    {
        ApplyStoredMatrices();
    }
    ResetWorldStack();
}

void VantleCamera::SetupOrtho()
{
    using namespace VantleCameraLocal;
    // Only the size counts: the volume is centred on the view axis, so moving the rectangle
    // without resizing it leaves the matrices valid.
    const bool sizeChanged = m_orthoRect.Width() != m_lastOrthoRect.Width() ||
                             m_orthoRect.Height() != m_lastOrthoRect.Height();
    if (m_dirty || sizeChanged)
    {
        // The stored rectangle stays unscaled, so repeated rebuilds do not compound the zoom.
        const float scale = 1.0f / m_viewScale;
        const float width = m_orthoRect.Width() * scale;
        const float height = m_orthoRect.Height() * scale;
        MatrixManager::SetupLookAt(m_position + m_displacement, m_up, m_target + m_displacement, nullptr);
        // A 1024 x 768 rectangle at scale 2 spans -256 to 256 across and -192 to 192 vertically.
        // Near and far are negated here, unlike in the perspective call.
        MatrixManager::SetupOrtho(height * kHalf, -height * kHalf, -width * kHalf, width * kHalf, -m_near, -m_far,
                                  nullptr);
        StoreBuiltMatrices();
    }
    else
    {
        ApplyStoredMatrices();
    }
    m_lastOrthoRect = m_orthoRect;
    ResetWorldStack();
}

} // namespace Vantle
