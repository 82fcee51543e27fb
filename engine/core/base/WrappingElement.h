#pragma once

#include <cmath>

// A value kept in [0, Range) by wrapping, used for angles in degrees (WrappingElement<float, 360>).
// Wrapping is x - (trunc(x / Range + 10) - 10) * Range: the bias of 10 turns keeps trunc
// rounding down for values as low as -10 turns, which covers every angle the game forms.
template <typename T, int Range>
class WrappingElement
{
public:
    constexpr WrappingElement() : m_value(0) {}
    WrappingElement(T value) : m_value(Wrap(value)) {}

    WrappingElement& operator=(T value)
    {
        m_value = Wrap(value);
        return *this;
    }
    WrappingElement& operator+=(T delta)
    {
        m_value = Wrap(m_value + delta);
        return *this;
    }
    WrappingElement& operator-=(T delta)
    {
        m_value = Wrap(m_value - delta);
        return *this;
    }

    /// The wrapped value.
    T Get() const { return m_value; }
    operator T() const { return m_value; }

    /// The value brought into [0, Range).
    static T Wrap(T value)
    {
        const T range = static_cast<T>(Range);
        const T turns = static_cast<T>(std::trunc(value / range + static_cast<T>(kBiasTurns))) - static_cast<T>(kBiasTurns);
        return value - turns * range;
    }

    /// Signed shortest turn from Wrap(b) to a, in [-Range/2, Range/2]: d = a - Wrap(b), moved
    /// by one Range towards zero when its magnitude exceeds half a Range.
    static T Difference(T a, T b)
    {
        const T range = static_cast<T>(Range);
        const T half = range / static_cast<T>(2);
        const T wrappedB = Wrap(b);
        const T d = a - wrappedB;
        if (std::fabs(d) > half)
        {
            return a > wrappedB ? d - range : d + range;
        }
        return d;
    }

private:
    static constexpr int kBiasTurns = 10;

    T m_value;
};
