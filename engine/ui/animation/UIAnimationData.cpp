/*
 * Stores event keyframes and widens the animation's length as times arrive, so the length ends up
 * as the largest time reported.
 */
#include "ui/animation/UIAnimationData.h"

#include <algorithm>

namespace Vantle
{

void UIAnimationData::KeyframeAdded(u32 millis)
{
    // kNoTime is the largest u32, so it would win the max below.
    if (millis == kNoTime)
        return;
    m_length = m_length == kNoTime ? millis : std::max(m_length, millis);
}

void UIAnimationData::AddKeyframeEvent(float seconds, std::vector<UIEventCommand> const& commands)
{
    UIKeyframeEvent event;
    event.SetTimeSeconds(seconds);
    for (UIEventCommand const& command : commands)
        event.m_script.AddCommand(command);
    m_events.push_back(event);
    KeyframeAdded(event.GetTimeMillis());
}

} // namespace Vantle
