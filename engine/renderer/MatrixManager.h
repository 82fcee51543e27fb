#pragma once

#include "core/math/Matrix44.h"

#include <vector>

/// The global world, view and projection matrix stacks.
class MatrixManager
{
public:
    enum Stack
    {
        MATRIXSTACK_WORLD = 0,
        MATRIXSTACK_VIEW = 1,
        MATRIXSTACK_PROJECTION = 2,
        MATRIXSTACK_COUNT = 3,
    };

    /// Sets every stack to a single identity matrix.
    static void Init();
    /// Resets every stack to a single identity matrix.
    static void ResetAllStacks();
    /// Hands the current matrices to the renderer's shaders; force uploads unchanged ones too.
    static void _UploadCurrentMatrices(bool force);
    /// The current (top) matrix of a stack.
    static const _Matrix44<float>& GetCurrentMatrix(Stack stack);

private:
    static std::vector<_Matrix44<float>>& GetStack(Stack stack);
};
