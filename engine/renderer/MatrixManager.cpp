#include "renderer/MatrixManager.h"

std::vector<_Matrix44<float>>& MatrixManager::GetStack(Stack stack)
{
    static std::vector<_Matrix44<float>> s_stacks[MATRIXSTACK_COUNT] = {
        {_Matrix44<float>::Identity}, {_Matrix44<float>::Identity}, {_Matrix44<float>::Identity}};
    return s_stacks[stack];
}

void MatrixManager::Init()
{
    ResetAllStacks();
}

void MatrixManager::ResetAllStacks()
{
    for (int stack = 0; stack < MATRIXSTACK_COUNT; ++stack)
    {
        std::vector<_Matrix44<float>>& matrices = GetStack(static_cast<Stack>(stack));
        matrices.assign(1, _Matrix44<float>::Identity);
    }
}

void MatrixManager::_UploadCurrentMatrices(bool)
{
    // No shader program consumes matrices in this build; the shader manager takes them here.
}

const _Matrix44<float>& MatrixManager::GetCurrentMatrix(Stack stack)
{
    return GetStack(stack).back();
}
