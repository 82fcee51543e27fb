#pragma once

#include "definitions/properties/UIPropertyMap.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/animation/IUIAnimationParent.h"

#include <vector>

namespace UITestSupport
{

/// A parent for animations without a component tree: its own property map and a record of the
/// start and stop reports.
class FakeAnimationParent : public Vantle::IUIAnimationParent
{
public:
    Vantle::Component* GetAnimationComponent() override { return nullptr; }
    Vantle::UIPropertyMap& GetAnimatedProperties() override { return m_properties; }
    void AnimationStartedCallback(Vantle::UIAnimation* animation) override { m_started.push_back(animation); }
    void AnimationStoppedCallback(Vantle::UIAnimation* animation) override { m_stopped.push_back(animation); }

    /// A property of that name and value.
    template <typename T>
    Vantle::UIPropertyMapEntry<T>* Add(char const* name, T const& value)
    {
        Vantle::UIPropertyMapEntry<T>* entry = nullptr;
        m_properties.SetOrCreateProperty(Vantle::UIPropertyMap::Name(name), value, entry);
        return entry;
    }

    Vantle::UIPropertyMap m_properties;
    std::vector<Vantle::UIAnimation*> m_started;
    std::vector<Vantle::UIAnimation*> m_stopped;
};

} // namespace UITestSupport
