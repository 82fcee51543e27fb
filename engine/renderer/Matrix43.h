#pragma once

#include "core/math/Matrix44.h"

/// A 4x3 matrix stored row by row: the rotation and scale in the first three rows and the
/// translation in the fourth, for points as row vectors (p' = p x M). It is a 4x4 matrix whose
/// fourth column is (0, 0, 0, 1) left implicit.
template <typename T>
class _Matrix43
{
public:
    T m[12];

    /// The identity.
    constexpr _Matrix43() : m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0} {}

    /// Element of row r, column c.
    T& At(int r, int c) { return m[3 * r + c]; }
    constexpr const T& At(int r, int c) const { return m[3 * r + c]; }

    /// The same transform as a 4x4 matrix, fourth column (0, 0, 0, 1).
    _Matrix44<T> ToMatrix44() const
    {
        return _Matrix44<T>(m[0], m[1], m[2], 0, m[3], m[4], m[5], 0, m[6], m[7], m[8], 0, m[9], m[10], m[11], 1);
    }
};
