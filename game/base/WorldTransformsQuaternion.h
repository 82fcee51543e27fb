#pragma once

#include "core/math/Matrix44.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

/// A world matrix held as position, scale and rotation on top of a base transform. Owners
/// write the three parts directly.
class WorldTransformsQuaternion
{
public:
    WorldTransformsQuaternion();

    /// The base: scale, then rotation, then the position added to the translation.
    void SetBaseTransform(_Vector3<float> const& position, _Vector3<float> const& scale, _Quaternion const& rotation);
    /// Recomputes the world matrix while dirty (the rotation is normalised in place) and
    /// answers it.
    _Matrix44<float> const& GetTransform();

    /// The rotation matrix of a quaternion, taken as it is (not normalised).
    static _Matrix44<float> RotationOf(_Quaternion const& rotation);

    bool m_dirty;
    _Matrix44<float> m_base;
    _Vector3<float> m_scale;
    _Vector3<float> m_position;
    _Quaternion m_rotation;
    _Matrix44<float> m_world;
};
