#pragma once

#include <cmath>
#include <limits>

// Two-component vector (x, y) with component-wise arithmetic.
template <typename T>
class _Vector2
{
public:
    T x;
    T y;

    constexpr _Vector2() : x(0), y(0) {}
    constexpr _Vector2(T inX, T inY) : x(inX), y(inY) {}

    static const _Vector2 Zero;
    static const _Vector2 One;

    constexpr _Vector2 operator+(const _Vector2& o) const { return _Vector2(x + o.x, y + o.y); }
    constexpr _Vector2 operator-(const _Vector2& o) const { return _Vector2(x - o.x, y - o.y); }
    /// Component-wise product.
    constexpr _Vector2 operator*(const _Vector2& o) const { return _Vector2(x * o.x, y * o.y); }
    /// Component-wise quotient.
    constexpr _Vector2 operator/(const _Vector2& o) const { return _Vector2(x / o.x, y / o.y); }
    constexpr _Vector2 operator*(T s) const { return _Vector2(x * s, y * s); }
    constexpr _Vector2 operator/(T s) const { return _Vector2(x / s, y / s); }
    constexpr _Vector2 operator-() const { return _Vector2(-x, -y); }

    _Vector2& operator+=(const _Vector2& o) { x += o.x; y += o.y; return *this; }
    _Vector2& operator-=(const _Vector2& o) { x -= o.x; y -= o.y; return *this; }
    _Vector2& operator*=(const _Vector2& o) { x *= o.x; y *= o.y; return *this; }
    _Vector2& operator*=(T s) { x *= s; y *= s; return *this; }
    _Vector2& operator/=(T s) { x /= s; y /= s; return *this; }

    constexpr bool operator==(const _Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const _Vector2& o) const { return !(*this == o); }

    constexpr T Dot(const _Vector2& o) const { return x * o.x + y * o.y; }
    constexpr T LengthSquared() const { return x * x + y * y; }
    T Length() const { return static_cast<T>(std::sqrt(LengthSquared())); }

    /// Makes the vector unit length and returns the length measured first. The zero vector
    /// stays zero (returns 0). A vector so short that its squared length underflows is first
    /// scaled up by 1000000 (as often as needed), so it still gets an accurate direction.
    T Normalise()
    {
        const T length = Length();
        if (x == 0 && y == 0)
        {
            return 0;
        }
        const T kUnderflowScale = static_cast<T>(1000000);
        while (LengthSquared() < std::numeric_limits<T>::min())
        {
            x *= kUnderflowScale;
            y *= kUnderflowScale;
        }
        const T working = Length();
        x = x / working;
        y = y / working;
        return length;
    }
};

template <typename T>
constexpr _Vector2<T> _Vector2<T>::Zero(0, 0);
template <typename T>
constexpr _Vector2<T> _Vector2<T>::One(1, 1);

template <typename T>
constexpr _Vector2<T> operator*(T s, const _Vector2<T>& v)
{
    return v * s;
}
