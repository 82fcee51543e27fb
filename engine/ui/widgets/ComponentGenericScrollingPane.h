#pragma once

#include "core/math/Vector2.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/callbacks/UIEvent.h"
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
    ~ComponentGenericScrollingPane() override;

    void PostCreate() override;
    void OnFinishedLoading() override;

    /// Where the content's origin lies from the pane's top-left: the scrollable space's position
    /// plus the pane's origin offset; (0, 0) without a scrollable space.
    _Vector2<float> GetScrollPosition() const;
    /// Moves the content so that `GetScrollPosition` answers the position; its z becomes 0.
    void SetScrollPosition(_Vector2<float> const& position);
    /// Not owned: a child of the pane, or null until found or created.
    ComponentVisual* GetScrollableSpace() const { return m_scrollableSpace; }

    /// Whether the pane is scrolling right now; the pane itself never scrolls.
    virtual bool IsScrolling() const { return false; }
    /// The visible part of the content in the scrollable space's coordinates: the client bounds
    /// cut by the clipping area, less the content's position; the maximum never lies below the
    /// minimum.
    _Vector2<float> GetMinVisibleScrollSpacePosition() const;
    _Vector2<float> GetMaxVisibleScrollSpacePosition() const;
    /// A focused pane nested inside this one is scrolling, while this one neither scrolls nor
    /// holds the focus: the outer pane then leaves the drag to it.
    bool IsChildScrolling() const;
    /// Fire "OnScrollStartedEvent" / "OnScrollStoppedEvent"; answer the handled flag.
    bool FireScrollStartedEvent();
    bool FireScrollStoppedEvent();
    UIEvent<bool&>& GetOnScrollStartedEvent() { return m_onScrollStartedEvent; }
    UIEvent<bool&>& GetOnScrollStoppedEvent() { return m_onScrollStoppedEvent; }
    /// Grows by one with each move of the content after loading; a derived widget compares it
    /// with a value it remembered to notice moves made by others.
    u32 GetContentPositionChangeCount() const { return m_contentPositionChangeCount; }

protected:
    /// Finds or creates the scrollable space once; derived widgets extend it.
    virtual void InitChildPointers();

private:
    /// The visible corners in the pane's local space: per axis the larger of the client and the
    /// clipping minimum, and the smaller of the maxima but never below that minimum.
    void GetVisibleLocalRange(_Vector2<float>& minimum, _Vector2<float>& maximum) const;
    /// One visible corner, in the scrollable space's coordinates.
    _Vector2<float> GetVisibleScrollSpaceCorner(bool maximum) const;
    void OnScrollableSpacePropertyChanged(Component* sender, UIPropertyMapEntryGeneric* entry, bool& handled);

    ComponentVisual* m_scrollableSpace = nullptr;
    u32 m_contentPositionChangeCount = 0;
    UIEvent<bool&> m_onScrollStartedEvent;
    UIEvent<bool&> m_onScrollStoppedEvent;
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
