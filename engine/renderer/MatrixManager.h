#pragma once

#include "core/base/Delegate.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "renderer/Matrix43.h"
#include "renderer/MatrixStack.h"

/// The renderer's four current transforms (projection, view, world and texture), each on its
/// own stack, with the builders of projection and look-at matrices. One instance exists for the
/// process; it is used from the render thread only.
class MatrixManager
{
public:
    enum Stack
    {
        MATRIXSTACK_PROJECTION = 0,
        MATRIXSTACK_VIEW = 1,
        MATRIXSTACK_WORLD = 2,
        MATRIXSTACK_TEXTURE = 3,
        MATRIXSTACK_COUNT = 4,
    };

    /// Receives a current matrix for the shaders; the shader manager sits above the matrices,
    /// so it installs this rather than being called by name.
    typedef Vantle::Delegate<void(Stack, const _Matrix44<float>&)> MatrixSink;

    virtual ~MatrixManager() = default;

    /// The process's instance.
    static MatrixManager& GetInstance();

    /// Same as ResetAllStacks.
    static void Init();
    /// Every stack at depth 0 with the identity current; each counter advances.
    static void ResetAllStacks();

    /// Builds a perspective projection from the sine and cosine of the view angle into `out`
    /// (may be null), makes it the current projection and uploads the current matrices.
    static void SetupPerspective(float sinA, float cosA, float aspect, float zNear, float zFar, _Matrix44<float>* out);
    /// Builds an orthographic projection (depth zNear to 0, zFar to 1) into `out` (may be null),
    /// makes it the current projection and uploads the current matrices.
    static void SetupOrtho(float top, float bottom, float left, float right, float zNear, float zFar,
                           _Matrix44<float>* out);
    /// Builds the view from eye to target into `out` (may be null) and makes it the current
    /// view; nothing is uploaded.
    static void SetupLookAt(const _Vector3<float>& eye, const _Vector3<float>& up, const _Vector3<float>& target,
                            _Matrix43<float>* out);

    /// Hands the current world and texture matrices to the shaders, and unless
    /// `worldAndTextureOnly` the view and projection first.
    static void _UploadCurrentMatrices(bool worldAndTextureOnly);

    static MatrixStack& GetStack(Stack stack);
    /// The current matrix of a stack.
    static const _Matrix44<float>& GetCurrentMatrix(Stack stack);
    /// Replaces the current matrix of a stack, counting the change; nothing is uploaded.
    static void SetCurrentMatrix(Stack stack, const _Matrix44<float>& matrix);

    /// Installs the receiver of uploaded matrices; an empty delegate uploads nowhere.
    static void SetMatrixSink(const MatrixSink& sink);

private:
    MatrixManager() = default;

    MatrixStack m_stacks[MATRIXSTACK_COUNT];
    MatrixSink m_sink;
};
