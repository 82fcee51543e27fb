#pragma once

#include "core/math/Math.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <cmath>

// 4x4 matrix of sixteen values stored row by row (element of row r, column c at index 4r + c).
// Points are row vectors multiplied on the left (p' = p x M), so the translation sits in the
// fourth row, elements 12 to 14, and a x b applies a first, then b.
template <typename T>
class _Matrix44
{
public:
    T m[16];

    /// The identity.
    constexpr _Matrix44() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr _Matrix44(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13,
                        T m20, T m21, T m22, T m23, T m30, T m31, T m32, T m33)
        : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
    {
    }

    /// The shared identity matrix.
    static const _Matrix44 Identity;

    T& operator[](int index) { return m[index]; }
    constexpr const T& operator[](int index) const { return m[index]; }
    /// Element of row r, column c.
    T& At(int r, int c) { return m[4 * r + c]; }
    constexpr const T& At(int r, int c) const { return m[4 * r + c]; }

    /// out = a x b. Both operands are read completely before out is written, so out may be
    /// either of them.
    static void Multiply(const _Matrix44& a, const _Matrix44& b, _Matrix44& out)
    {
        T result[16];
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                result[4 * r + c] = a.m[4 * r + 0] * b.m[0 + c] + a.m[4 * r + 1] * b.m[4 + c]
                                    + a.m[4 * r + 2] * b.m[8 + c] + a.m[4 * r + 3] * b.m[12 + c];
            }
        }
        for (int i = 0; i < 16; ++i)
        {
            out.m[i] = result[i];
        }
    }

    _Matrix44 operator*(const _Matrix44& o) const
    {
        _Matrix44 result;
        Multiply(*this, o, result);
        return result;
    }

    _Matrix44& operator*=(const _Matrix44& o)
    {
        Multiply(*this, o, *this);
        return *this;
    }

    bool operator==(const _Matrix44& o) const
    {
        for (int i = 0; i < 16; ++i)
        {
            if (m[i] != o.m[i])
            {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const _Matrix44& o) const { return !(*this == o); }

    /// General inverse (cofactors over the determinant) of in, written to out. Returns false
    /// and leaves out untouched when the determinant is 0. out may be in.
    static bool Invert(const _Matrix44& in, _Matrix44& out)
    {
        const T* a = in.m;
        T inv[16];
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15]
                 + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15]
                 - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15]
                 + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14]
                  - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15]
                 - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15]
                 + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15]
                 - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14]
                  + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15]
                 + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15]
                 - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15]
                  + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14]
                  - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11]
                 - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11]
                 + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11]
                  - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10]
                  + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

        const T determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        if (determinant == 0)
        {
            return false;
        }
        const T inverseDeterminant = static_cast<T>(1) / determinant;
        for (int i = 0; i < 16; ++i)
        {
            out.m[i] = inv[i] * inverseDeterminant;
        }
        return true;
    }

    /// Inverts in place; false (matrix unchanged) when it is singular.
    bool Invert() { return Invert(*this, *this); }

    /// The 3-D point p (with w = 1) times this matrix; the resulting w is dropped.
    _Vector3<T> TransformPoint(const _Vector3<T>& p) const
    {
        return _Vector3<T>(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                           p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                           p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
    }

    /// The direction v (with w = 0) times this matrix: rotation and scale without translation.
    _Vector3<T> TransformVector(const _Vector3<T>& v) const
    {
        return _Vector3<T>(v.x * m[0] + v.y * m[4] + v.z * m[8],
                           v.x * m[1] + v.y * m[5] + v.z * m[9],
                           v.x * m[2] + v.y * m[6] + v.z * m[10]);
    }

    /// The row vector v times this matrix.
    _Vector4<T> Transform(const _Vector4<T>& v) const
    {
        return _Vector4<T>(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
                           v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
                           v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
                           v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
    }

    /// Rotates about z in place given the sine and cosine of the angle: every row's (x, y)
    /// becomes (x cos - y sin, x sin + y cos), the same as multiplying by a z rotation on the right.
    void RotateZ(T sine, T cosine)
    {
        for (int r = 0; r < 4; ++r)
        {
            const T x = m[4 * r + 0];
            const T y = m[4 * r + 1];
            m[4 * r + 0] = x * cosine - y * sine;
            m[4 * r + 1] = x * sine + y * cosine;
        }
    }

    /// Makes the whole matrix a rotation without translation from three angles in degrees:
    /// the rotations about z by b, about y by a and about x by c, combined.
    void SetRotationEulerDegrees(float a, float b, float c)
    {
        const float ra = a * Math::MultiplierDegreesToRadians;
        const float rb = b * Math::MultiplierDegreesToRadians;
        const float rc = c * Math::MultiplierDegreesToRadians;
        const float sa = std::sin(ra);
        const float ca = std::cos(ra);
        const float sb = std::sin(rb);
        const float cb = std::cos(rb);
        const float sc = std::sin(rc);
        const float cc = std::cos(rc);
        m[0] = ca * cb;
        m[1] = ca * sb;
        m[2] = -sa;
        m[3] = 0;
        m[4] = sa * sc * cb - sb * cc;
        m[5] = sa * sc * sb + cb * cc;
        m[6] = ca * sc;
        m[7] = 0;
        m[8] = sa * cc * cb + sb * sc;
        m[9] = sa * cc * sb - cb * sc;
        m[10] = ca * cc;
        m[11] = 0;
        m[12] = 0;
        m[13] = 0;
        m[14] = 0;
        m[15] = 1;
    }
};

template <typename T>
constexpr _Matrix44<T> _Matrix44<T>::Identity{};
