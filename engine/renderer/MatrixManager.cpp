/*
 * Keeps the current projection, view, world and texture matrices and hands them to the installed
 * sink. The projection builders store their result and then upload all four matrices, whereas
 * look-at, plain sets and resets only change the stacks. Those changes reach the sink with a later
 * _UploadCurrentMatrices, so a view set before the projection goes out in the same upload.
 */
#include "renderer/MatrixManager.h"

namespace
{
namespace MatrixManagerLocal
{
const float kTwo = 2.0f;

/// Built before main by a static initialiser, destroyed at exit.
[[maybe_unused]] MatrixManager* s_instanceForInit = &MatrixManager::GetInstance();
} // namespace MatrixManagerLocal
} // namespace

MatrixManager& MatrixManager::GetInstance()
{
    static MatrixManager s_instance;
    return s_instance;
}

void MatrixManager::Init()
{
    ResetAllStacks();
}

void MatrixManager::ResetAllStacks()
{
    for (MatrixStack& stack : GetInstance().m_stacks)
    {
        stack.Reset();
    }
}

MatrixStack& MatrixManager::GetStack(Stack stack)
{
    return GetInstance().m_stacks[stack];
}

const _Matrix44<float>& MatrixManager::GetCurrentMatrix(Stack stack)
{
    return GetStack(stack).GetCurrent();
}

void MatrixManager::SetCurrentMatrix(Stack stack, const _Matrix44<float>& matrix)
{
    GetStack(stack).SetCurrent(matrix);
}

void MatrixManager::SetMatrixSink(const MatrixSink& sink)
{
    GetInstance().m_sink = sink;
}

void MatrixManager::SetupPerspective(float sinA, float cosA, float aspect, float zNear, float zFar,
                                     _Matrix44<float>* out)
{
    // The angle is half the vertical field of view: at 45 degrees the cotangent is 1, and an
    // aspect of 2 gives an x scale of 0.5. Neither sinA nor aspect may be zero, and zNear must
    // differ from zFar.
    const float cotangent = cosA / sinA;
    const float depth = zNear - zFar;
    // The -1 puts -z into w, so after the divide z = -zNear lands on -1 and z = -zFar on 1.
    _Matrix44<float> const matrix(cotangent / aspect, 0.0f, 0.0f, 0.0f,
                                  0.0f, cotangent, 0.0f, 0.0f,
                                  0.0f, 0.0f, (zNear + zFar) / depth, -1.0f,
                                  0.0f, 0.0f, MatrixManagerLocal::kTwo * zNear * zFar / depth, 0.0f);
    if (out != nullptr)
    {
        *out = matrix;
    }
    SetCurrentMatrix(MATRIXSTACK_PROJECTION, matrix);
    _UploadCurrentMatrices(false);
}

void MatrixManager::SetupOrtho(float top, float bottom, float left, float right, float zNear, float zFar,
                               _Matrix44<float>* out)
{
    const float width = right - left;
    const float height = top - bottom;
    // With left 0 and right 800, x is scaled by 0.0025 and moved by -1, so 0 maps to -1 and 800 to
    // 1. A top smaller than bottom makes the height negative and flips y.
    _Matrix44<float> const matrix(MatrixManagerLocal::kTwo / width, 0.0f, 0.0f, 0.0f,
                                  0.0f, MatrixManagerLocal::kTwo / height, 0.0f, 0.0f,
                                  0.0f, 0.0f, 1.0f / (zFar - zNear), 0.0f,
                                  -(left + right) / width, -(top + bottom) / height, zNear / (zNear - zFar), 1.0f);
    if (out != nullptr)
    {
        *out = matrix;
    }
    SetCurrentMatrix(MATRIXSTACK_PROJECTION, matrix);
    _UploadCurrentMatrices(false);
}

void MatrixManager::SetupLookAt(const _Vector3<float>& eye, const _Vector3<float>& up, const _Vector3<float>& target,
                                _Matrix43<float>* out)
{
    // The z axis points from the target back to the eye, so the view looks down -z. Eye and target
    // must differ, and up must not be parallel to the line between them, or an axis has no
    // direction.
    _Vector3<float> z = eye - target;
    z.Normalise();
    _Vector3<float> x = up.Cross(z);
    x.Normalise();
    // Already of unit length, being the cross product of two perpendicular unit vectors.
    const _Vector3<float> y = z.Cross(x);

    _Matrix43<float> view;
    view.At(0, 0) = x.x;
    view.At(0, 1) = y.x;
    view.At(0, 2) = z.x;
    view.At(1, 0) = x.y;
    view.At(1, 1) = y.y;
    view.At(1, 2) = z.y;
    view.At(2, 0) = x.z;
    view.At(2, 1) = y.z;
    view.At(2, 2) = z.z;
    // Moves the eye to the origin: an eye at (0, 0, 5) looking at the origin with up +y gives the
    // translation (0, 0, -5).
    view.At(3, 0) = -x.Dot(eye);
    view.At(3, 1) = -y.Dot(eye);
    view.At(3, 2) = -z.Dot(eye);
    if (out != nullptr)
    {
        *out = view;
    }
    SetCurrentMatrix(MATRIXSTACK_VIEW, view.ToMatrix44());
}

void MatrixManager::_UploadCurrentMatrices(bool worldAndTextureOnly)
{
    const MatrixSink& sink = GetInstance().m_sink;
    if (!sink)
    {
        return;
    }
    if (!worldAndTextureOnly)
    {
        sink(MATRIXSTACK_VIEW, GetCurrentMatrix(MATRIXSTACK_VIEW));
        sink(MATRIXSTACK_PROJECTION, GetCurrentMatrix(MATRIXSTACK_PROJECTION));
    }
    sink(MATRIXSTACK_WORLD, GetCurrentMatrix(MATRIXSTACK_WORLD));
    sink(MATRIXSTACK_TEXTURE, GetCurrentMatrix(MATRIXSTACK_TEXTURE));
}
