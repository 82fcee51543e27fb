/*
 * Keeps an animation clock as float seconds plus whole milliseconds and derives one from the other
 * on each change. Arithmetic works on the seconds and returns through SetSeconds, so fractions of
 * a millisecond add up over small steps instead of being rounded away. The two tests read
 * different fields: zero looks at the seconds, infinity at the milliseconds.
 */
#include "uimath/UIAnimationTime.h"

#include "uimath/QuoinUIUtil.h"

namespace Vantle
{

static const unsigned int kInfinityMillis = 0xFFFFFFFFu;

const UIAnimationTime UIAnimationTime::Zero;
const UIAnimationTime UIAnimationTime::Infinity = UIAnimationTime::FromMillis(kInfinityMillis);

UIAnimationTime::UIAnimationTime() : m_seconds(0.0f), m_millis(0)
{
}

UIAnimationTime& UIAnimationTime::operator=(float seconds)
{
    SetSeconds(seconds);
    return *this;
}

UIAnimationTime& UIAnimationTime::operator=(unsigned int millis)
{
    SetMillis(millis);
    return *this;
}

UIAnimationTime UIAnimationTime::FromSeconds(float seconds)
{
    UIAnimationTime time;
    time.SetSeconds(seconds);
    return time;
}

UIAnimationTime UIAnimationTime::FromMillis(unsigned int millis)
{
    UIAnimationTime time;
    time.SetMillis(millis);
    return time;
}

void UIAnimationTime::SetZero()
{
    m_seconds = 0.0f;
    m_millis = 0;
}

void UIAnimationTime::SetSeconds(float seconds)
{
    // Written so that NaN also ends at 0.
    m_seconds = seconds > 0.0f ? seconds : 0.0f;
    m_millis = QuoinUIUtil::SecondsToMillis(m_seconds);
}

void UIAnimationTime::SetMillis(unsigned int millis)
{
    m_millis = millis;
    m_seconds = QuoinUIUtil::MillisToSeconds(millis);
}

UIAnimationTime UIAnimationTime::operator+(float seconds) const
{
    return FromSeconds(m_seconds + seconds);
}

UIAnimationTime& UIAnimationTime::operator+=(float seconds)
{
    SetSeconds(m_seconds + seconds);
    return *this;
}

UIAnimationTime& UIAnimationTime::operator-=(float seconds)
{
    SetSeconds(m_seconds - seconds);
    return *this;
}

// 0.0004 seconds rounds to 0 milliseconds, yet is not zero here.
bool UIAnimationTime::IsZero() const
{
    return m_seconds == 0.0f;
}

// SecondsToMillis saturates at 0xFFFFFFFF, so a large enough value in seconds also reads as
// infinite.
bool UIAnimationTime::IsInfinity() const
{
    return m_millis == kInfinityMillis;
}

} // namespace Vantle
