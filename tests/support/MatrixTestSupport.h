#pragma once

#include "core/math/Matrix44.h"

namespace VantleTestSupport
{

/// The identity moved by (x, y, z): points are row vectors, so the move sits in the fourth row.
inline _Matrix44<float> Translation(float x, float y, float z)
{
    _Matrix44<float> matrix = _Matrix44<float>::Identity;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

} // namespace VantleTestSupport
