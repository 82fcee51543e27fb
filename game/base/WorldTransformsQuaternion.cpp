/*
 * Builds a world matrix from scale, rotation and position, then combines it with a base matrix
 * made in the same way. Owners write the parts directly, and GetTransform does the work when
 * asked, guided by m_dirty.
 */
#include "WorldTransformsQuaternion.h"

#include <cmath>

namespace
{
namespace WorldTransformsQuaternionLocal
{
_Matrix44<float> ScaleMatrix(_Vector3<float> const& scale)
{
    _Matrix44<float> result = _Matrix44<float>::Identity;
    result.At(0, 0) = scale.x;
    result.At(1, 1) = scale.y;
    result.At(2, 2) = scale.z;
    return result;
}

// Adds to the translation entries after scale and rotation are multiplied, so neither of them
// alters the position.
void AddTranslation(_Matrix44<float>& matrix, _Vector3<float> const& position)
{
    matrix.At(3, 0) += position.x;
    matrix.At(3, 1) += position.y;
    matrix.At(3, 2) += position.z;
}
} // namespace WorldTransformsQuaternionLocal
} // namespace

WorldTransformsQuaternion::WorldTransformsQuaternion()
    : m_dirty(true),
      m_base(_Matrix44<float>::Identity),
      m_scale(1.0f, 1.0f, 1.0f),
      m_position(0.0f, 0.0f, 0.0f),
      m_rotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_world(_Matrix44<float>::Identity)
{
}

// Expects a unit quaternion: another length scales the 3x3 part by its square, so (0, 0, 0, 2)
// puts 4 on the diagonal. A quarter turn about z, with z = w = 0.7071, gives 0 at (0, 0), -1 at
// (0, 1) and 1 at (1, 0).
_Matrix44<float> WorldTransformsQuaternion::RotationOf(_Quaternion const& q)
{
    _Matrix44<float> result = _Matrix44<float>::Identity;
    result.At(0, 0) = q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z;
    result.At(0, 1) = 2.0f * q.x * q.y - 2.0f * q.w * q.z;
    result.At(0, 2) = 2.0f * q.x * q.z + 2.0f * q.w * q.y;
    result.At(1, 0) = 2.0f * q.x * q.y + 2.0f * q.w * q.z;
    result.At(1, 1) = q.w * q.w - q.x * q.x + q.y * q.y - q.z * q.z;
    result.At(1, 2) = 2.0f * q.y * q.z - 2.0f * q.w * q.x;
    result.At(2, 0) = 2.0f * q.x * q.z - 2.0f * q.w * q.y;
    result.At(2, 1) = 2.0f * q.y * q.z + 2.0f * q.w * q.x;
    result.At(2, 2) = q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z;
    return result;
}

void WorldTransformsQuaternion::SetBaseTransform(_Vector3<float> const& position, _Vector3<float> const& scale,
                                                 _Quaternion const& rotation)
{
    // The rotation is used unnormalised, so callers must pass a unit one. m_dirty is left as it
    // was.
    m_base = WorldTransformsQuaternionLocal::ScaleMatrix(scale) * RotationOf(rotation);
    WorldTransformsQuaternionLocal::AddTranslation(m_base, position);
}

_Matrix44<float> const& WorldTransformsQuaternion::GetTransform()
{
    // The flag is not cleared here, so while it is true each call recomputes. An owner that clears
    // it must set it again after changing a part or the base.
    if (!m_dirty)
    {
        return m_world;
    }
    m_world = WorldTransformsQuaternionLocal::ScaleMatrix(m_scale);
    float const length = std::sqrt(m_rotation.x * m_rotation.x + m_rotation.y * m_rotation.y +
                                   m_rotation.z * m_rotation.z + m_rotation.w * m_rotation.w);
    // Needed because RotationOf would turn a length other than 1 into extra scale. The rotation
    // must not be all zeros, as its length is the divisor.
    m_rotation = _Quaternion(m_rotation.x / length, m_rotation.y / length, m_rotation.z / length,
                             m_rotation.w / length);
    m_world = m_world * RotationOf(m_rotation);
    WorldTransformsQuaternionLocal::AddTranslation(m_world, m_position);
    // The order matters: as with scale times rotation, the left factor applies first, so the base
    // acts before the object's own parts.
    m_world = m_base * m_world;
    return m_world;
}
