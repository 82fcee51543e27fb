#pragma once

namespace Vantle
{

// An animation clock value kept both in seconds (never negative) and in whole milliseconds;
// the two are always set together.
class UIAnimationTime
{
public:
    static const UIAnimationTime Zero;
    /// 0xFFFFFFFF milliseconds: a time never reached.
    static const UIAnimationTime Infinity;

    UIAnimationTime();
    UIAnimationTime(UIAnimationTime const& other) = default;
    UIAnimationTime& operator=(UIAnimationTime const& other) = default;
    /// SetSeconds.
    UIAnimationTime& operator=(float seconds);
    /// Milliseconds.
    UIAnimationTime& operator=(unsigned int millis);

    /// A time of max(seconds, 0).
    static UIAnimationTime FromSeconds(float seconds);
    static UIAnimationTime FromMillis(unsigned int millis);

    void SetZero();
    /// Negative seconds become 0; the milliseconds follow, rounded half up.
    void SetSeconds(float seconds);
    void SetMillis(unsigned int millis);

    /// A new time of max(Seconds() + seconds, 0).
    UIAnimationTime operator+(float seconds) const;
    UIAnimationTime& operator+=(float seconds);
    /// Never goes below 0.
    UIAnimationTime& operator-=(float seconds);

    float Seconds() const { return m_seconds; }
    unsigned int Millis() const { return m_millis; }
    /// Seconds exactly 0.
    bool IsZero() const;
    bool IsInfinity() const;

private:
    float m_seconds;
    unsigned int m_millis;
};

} // namespace Vantle
