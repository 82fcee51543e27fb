/*
 * Supplies three-component arithmetic for a numeric type T. The plain operators return new vectors
 * and leave their operands alone, while the compound ones and Normalise change the vector in
 * place. Length builds on LengthSquared, and Normalise uses both. The division operators do not
 * test for a zero divisor.
 */
#pragma once

#include <cmath>
#include <limits>

// Three-component vector (x, y, z).
template <typename T>
class _Vector3
{
public:
    T x;
    T y;
    T z;

    constexpr _Vector3() : x(0), y(0), z(0) {}
    constexpr _Vector3(T inX, T inY, T inZ) : x(inX), y(inY), z(inZ) {}

    static const _Vector3 Zero;
    static const _Vector3 One;

    constexpr _Vector3 operator+(const _Vector3& o) const { return _Vector3(x + o.x, y + o.y, z + o.z); }
    constexpr _Vector3 operator-(const _Vector3& o) const { return _Vector3(x - o.x, y - o.y, z - o.z); }
    /// Component-wise product.
    constexpr _Vector3 operator*(const _Vector3& o) const { return _Vector3(x * o.x, y * o.y, z * o.z); }
    /// Component-wise quotient.
    constexpr _Vector3 operator/(const _Vector3& o) const { return _Vector3(x / o.x, y / o.y, z / o.z); }
    constexpr _Vector3 operator*(T s) const { return _Vector3(x * s, y * s, z * s); }
    constexpr _Vector3 operator/(T s) const { return _Vector3(x / s, y / s, z / s); }
    constexpr _Vector3 operator-() const { return _Vector3(-x, -y, -z); }

    _Vector3& operator+=(const _Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    _Vector3& operator-=(const _Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    _Vector3& operator*=(const _Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
    _Vector3& operator*=(T s) { x *= s; y *= s; z *= s; return *this; }
    // s is a copy, so v /= v.x divides all three components by the old x.
    _Vector3& operator/=(T s) { x /= s; y /= s; z /= s; return *this; }

    constexpr bool operator==(const _Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const _Vector3& o) const { return !(*this == o); }

    constexpr T Dot(const _Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Swapping the operands flips the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1).
    constexpr _Vector3 Cross(const _Vector3& o) const
    {
        return _Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    constexpr T LengthSquared() const { return x * x + y * y + z * z; }
    T Length() const { return static_cast<T>(std::sqrt(LengthSquared())); }

    /// Makes the vector unit length and returns the length measured first. The zero vector
    /// stays zero (returns 0). A vector so short that its squared length underflows is first
    /// scaled up by 1000000 (as often as needed), so it still gets an accurate direction.
    T Normalise()
    {
        const T length = Length();
        // Without this exit the scaling loop would never end, as zero stays zero however often it
        // is scaled.
        if (x == 0 && y == 0 && z == 0)
        {
            return 0;
        }
        const T kUnderflowScale = static_cast<T>(1000000);
        // For floating types min() is the smallest positive normal value. The float vector (1e-30,
        // 0, 0) is scaled twice, to 1e-18, before its square is large enough; the length returned
        // is still the 0 measured first.
        while (LengthSquared() < std::numeric_limits<T>::min())
        {
            x *= kUnderflowScale;
            y *= kUnderflowScale;
            z *= kUnderflowScale;
        }
        const T working = Length();
        x = x / working;
        y = y / working;
        z = z / working;
        return length;
    }
};

// Defined outside the class because the type is still incomplete inside it.
template <typename T>
constexpr _Vector3<T> _Vector3<T>::Zero(0, 0, 0);
template <typename T>
constexpr _Vector3<T> _Vector3<T>::One(1, 1, 1);

// T is deduced from both operands, so with float components 2.0f * v compiles and 2 * v does not.
template <typename T>
constexpr _Vector3<T> operator*(T s, const _Vector3<T>& v)
{
    return v * s;
}
