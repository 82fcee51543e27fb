/*
 * The current matrix lives outside the saved array, so reading it needs no index and all kCapacity
 * entries are free for saves.
 */
#include "renderer/MatrixStack.h"

MatrixStack::MatrixStack() : m_stack(), m_current(), m_depth(0), m_changeCounter(1)
{
}

void MatrixStack::Reset()
{
    m_depth = 0;
    m_stack[0] = _Matrix44<float>::Identity;
    m_current = _Matrix44<float>::Identity;
    ++m_changeCounter;
}

bool MatrixStack::Push()
{
    // A push past the end would write beyond the saved matrices.
    if (m_depth >= kCapacity)
    {
        return false;
    }
    // The change counter stays as it is, because saving a copy leaves the current matrix the same.
    m_stack[m_depth] = m_current;
    ++m_depth;
    return true;
}

bool MatrixStack::Pop()
{
    if (m_depth <= 0)
    {
        return false;
    }
    --m_depth;
    m_current = m_stack[m_depth];
    ++m_changeCounter;
    return true;
}

void MatrixStack::SetCurrent(const _Matrix44<float>& matrix)
{
    m_current = matrix;
    ++m_changeCounter;
}
