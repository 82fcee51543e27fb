/*
 * Supplies four-component arithmetic in which w is treated exactly like x, y and z. The plain
 * operators return new vectors, and the compound ones change the vector in place. Nothing is
 * clamped, so the sum of two colours can leave the range its inputs kept to.
 */
#pragma once

// Four-component vector (x, y, z, w); also carries colours as (red, green, blue, alpha).
template <typename T>
class _Vector4
{
public:
    T x;
    T y;
    T z;
    T w;

    constexpr _Vector4() : x(0), y(0), z(0), w(0) {}
    constexpr _Vector4(T inX, T inY, T inZ, T inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static const _Vector4 Zero;

    constexpr _Vector4 operator+(const _Vector4& o) const { return _Vector4(x + o.x, y + o.y, z + o.z, w + o.w); }
    constexpr _Vector4 operator-(const _Vector4& o) const { return _Vector4(x - o.x, y - o.y, z - o.z, w - o.w); }
    /// Component-wise product.
    constexpr _Vector4 operator*(const _Vector4& o) const { return _Vector4(x * o.x, y * o.y, z * o.z, w * o.w); }
    // Scales w too, so a colour's alpha changes with the rest: (1, 0.5, 0, 1) times 0.5 is (0.5,
    // 0.25, 0, 0.5).
    constexpr _Vector4 operator*(T s) const { return _Vector4(x * s, y * s, z * s, w * s); }
    constexpr _Vector4 operator/(T s) const { return _Vector4(x / s, y / s, z / s, w / s); }
    constexpr _Vector4 operator-() const { return _Vector4(-x, -y, -z, -w); }

    _Vector4& operator+=(const _Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    _Vector4& operator-=(const _Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    _Vector4& operator*=(T s) { x *= s; y *= s; z *= s; w *= s; return *this; }

    constexpr bool operator==(const _Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const _Vector4& o) const { return !(*this == o); }

    // Includes w; it equals the three-component product only when w is 0 in at least one operand.
    constexpr T Dot(const _Vector4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

template <typename T>
constexpr _Vector4<T> _Vector4<T>::Zero(0, 0, 0, 0);
