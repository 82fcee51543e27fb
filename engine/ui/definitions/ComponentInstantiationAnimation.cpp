#include "ui/definitions/ComponentInstantiationAnimation.h"

namespace Vantle
{

void ComponentInstantiationAnimation::Set(ComponentInstantiationAnimation const& other)
{
    if (&other == this)
        return;
    m_tracks.clear();
    m_loopCount = other.m_loopCount;
    m_name = other.m_name;
    m_skuName = other.m_skuName;
    m_nextAnimationName = other.m_nextAnimationName;
    for (std::pair<PropertyName, std::unique_ptr<GenericKeyFrameTrack>> const& entry : other.m_tracks)
    {
        m_tracks.emplace_back(entry.first,
                              std::unique_ptr<GenericKeyFrameTrack>(entry.second != nullptr ? entry.second->Clone() : nullptr));
    }
    m_keyframeEvents = other.m_keyframeEvents;
    m_definition = other.m_definition;
    m_ghostFrame = other.m_ghostFrame;
}

bool ComponentInstantiationAnimation::LoadFromXml(TiXmlElement const&)
{
    // The tracks and keyframes of the element belong to the animation system; the node keeps the
    // animation under its name and SKU so that it can be given to components.
    return true;
}

} // namespace Vantle
