#pragma once

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace Vantle
{

/// One bone's key: its rotation, position and scale. A default key has the identity rotation,
/// position zero and scale zero.
struct AnimDataBone
{
    _Quaternion rotation = _Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    _Vector3<float> position = _Vector3<float>(0.0f, 0.0f, 0.0f);
    _Vector3<float> scale = _Vector3<float>(0.0f, 0.0f, 0.0f);
};

} // namespace Vantle
