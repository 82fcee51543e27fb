#pragma once

#include "core/math/Matrix44.h"

/// One of the renderer's current transforms with the copies saved beneath it. Every change of
/// the current matrix advances a counter, so users can tell whether it moved since they last
/// looked.
class MatrixStack
{
public:
    /// Matrices the stack can save.
    static constexpr int kCapacity = 32;

    MatrixStack();

    /// Depth 0, the bottom entry and the current matrix the identity; the counter advances.
    void Reset();

    /// Saves the current matrix; false (nothing saved) when the stack is full.
    bool Push();
    /// Makes the last saved matrix current again; false (nothing changes) when none is saved.
    bool Pop();

    const _Matrix44<float>& GetCurrent() const { return m_current; }
    /// Replaces the current matrix and counts the change.
    void SetCurrent(const _Matrix44<float>& matrix);
    /// The current matrix for a caller that changes it in place and then calls CountChange.
    _Matrix44<float>& GetCurrentForChange() { return m_current; }
    /// Records a change made through GetCurrentForChange.
    void CountChange() { ++m_changeCounter; }

    /// Number of saved matrices.
    int GetDepth() const { return m_depth; }
    /// Advances on every change of the current matrix; starts at 1.
    int GetChangeCounter() const { return m_changeCounter; }

private:
    _Matrix44<float> m_stack[kCapacity];
    _Matrix44<float> m_current;
    int m_depth;
    int m_changeCounter;
};
