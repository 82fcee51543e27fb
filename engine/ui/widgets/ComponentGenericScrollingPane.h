#pragma once

#include "core/math/Vector2.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// The common base of the scrolling containers. It owns one child, the scrollable space, whose
/// position is the scroll offset; the pane never scrolls by itself, the derived widgets do.
class ComponentGenericScrollingPane : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// The id of the content child.
    static char const* const kScrollableSpaceId;

    ComponentGenericScrollingPane();

    void PostCreate() override;
    void OnFinishedLoading() override;

    /// Where the content's origin lies from the pane's top-left: the scrollable space's position
    /// plus the pane's origin offset; (0, 0) without a scrollable space.
    _Vector2<float> GetScrollPosition() const;
    /// Moves the content so that `GetScrollPosition` answers the position; its z becomes 0.
    void SetScrollPosition(_Vector2<float> const& position);
    /// Not owned: a child of the pane, or null until found or created.
    ComponentVisual* GetScrollableSpace() const { return m_scrollableSpace; }

protected:
    /// Finds or creates the scrollable space once; derived widgets extend it.
    virtual void InitChildPointers();

private:
    ComponentVisual* m_scrollableSpace = nullptr;
};

class ComponentGenericScrollingPane::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentGenericScrollingPane") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentGenericScrollingPane::GetTypeInfoStatic(); }
};

/// The content child of a scrolling pane: a plain visual component under its own type name.
class ComponentScrollableSpace : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentScrollableSpace();
};

class ComponentScrollableSpace::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScrollableSpace") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScrollableSpace::GetTypeInfoStatic(); }
};

} // namespace Vantle
