#pragma once

#include "core/math/Colour.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

#include <vector>

namespace Vantle
{

class ComponentSwipie;

/// The page indicator of a swipe view, placed as its child: one dot per page cloned from the
/// child "dotTemplate", the dots of the active pages in a centred row, the current page's dot
/// marked by a colour tween or an animation, and a tap beside the current dot moving the view one
/// page. Under any other parent it does nothing. Main thread only.
class ComponentSwipieDotsContainer : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentSwipieDotsContainer();
    ~ComponentSwipieDotsContainer() override;

    void Update(float seconds) override;
    void OnChildRemoved(Component* child) override;
    using ComponentVisual::OnChildRemoved;
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    /// Centres the row of active dots along the top of the client area.
    void PerformLayout() override;

    /// Makes the dot list match the swipe view's pages.
    void RebuildCachedDotsArray();
    /// Stores the flag, enables or disables the dot and invalidates the layout when it changed.
    void SetDotActive(unsigned int index, bool active);
    /// A visual child of this container that is in the dot list.
    bool IsDotComponent(Component const* component) const;
    unsigned int GetDotCount() const { return static_cast<unsigned int>(m_dots.size()); }
    /// Not owned: a child of this container; null out of range.
    ComponentVisual* GetDot(unsigned int index) const { return index < m_dots.size() ? m_dots[index].m_dot : nullptr; }

private:
    struct DotEntry
    {
        /// Not owned: a child of this container.
        ComponentVisual* m_dot;
        u32 m_active;
    };

    /// The parent when it is a swipe view, else null.
    ComponentSwipie* GetSwipie() const;
    void FindOrMakeTemplate();

    PropertyMember<Colour> m_dimmedColour;
    PropertyMember<Colour> m_highlightedColour;
    PropertyMember<float> m_dimmingRate;
    PropertyMember<float> m_highlightingRate;
    PropertyMember<AsciiString> m_dotAnimationHighlighted;
    PropertyMember<AsciiString> m_dotAnimationNotHighlighted;

    /// Not owned: the child "dotTemplate".
    ComponentVisual* m_dotTemplate = nullptr;
    std::vector<DotEntry> m_dots;
    bool m_needsRebuild = true;
    int m_lastHighlighted = -1;
};

class ComponentSwipieDotsContainer::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSwipieDotsContainer") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSwipieDotsContainer::GetTypeInfoStatic(); }
};

} // namespace Vantle
