#pragma once

#include "core/math/Vector2.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// A ticker: its child "content" moves at a constant velocity, and each item of the content that
/// has left the marquee's area completely goes back to the entering side, so the strip repeats
/// with a fixed gap. It can line the items up against the direction of travel and reset the strip.
class ComponentMarquee : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentMarquee();

    /// Finds or creates the content and takes up the load-time requests.
    void OnFinishedLoading() override;
    /// Serves the requests, moves the content and wraps the items that left.
    void Update(float seconds) override;

    /// The content back at its start; lined up when asked.
    void ResetContent(bool lineUp);
    /// Lines the items up against the direction of travel, "marqueeSpacing" apart.
    void PerformAutoLayout();

    /// +1, -1 or 0: the direction of a movement along one axis.
    static int Direction(float value);
    /// How far an item with the screen bounds must move to enter again, for the movement's
    /// directions; nothing for an item that still overlaps the marquee's bounds.
    static _Vector2<float> WrapShift(VantleRectangleT<float> item, VantleRectangleT<float> const& marquee, int directionX,
                                     int directionY, float stepX, float stepY);

    /// Not owned: a child of the marquee, or null before loading finished.
    ComponentVisual* GetContent() const { return m_content; }

private:
    PropertyMember<int> m_spacing;
    PropertyMember<_Vector2<float>> m_scrollSpeed;
    PropertyMember<bool> m_autoLayoutOnLoad;
    PropertyMember<bool> m_performAutoLayout;
    PropertyMember<bool> m_resetContent;
    PropertyMember<bool> m_resetContentOnLoad;
    ComponentVisual* m_content;
    _Vector2<float> m_lastContentPosition;
};

class ComponentMarquee::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentMarquee") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentMarquee::GetTypeInfoStatic(); }
};

} // namespace Vantle
