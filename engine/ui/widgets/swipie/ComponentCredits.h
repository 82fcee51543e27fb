#pragma once

#include "core/math/Vector2.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"
#include "ui/widgets/pagearray/ComponentGenericPage.h"

#include <vector>

namespace Vantle
{

/// How a credits roll lays out its pages: 0 (neither, scrolls as vertical) until its
/// "orientation" text is read.
namespace ComponentCreditsOrientation
{
enum ComponentCreditsOrientation
{
    COMPONENTCREDITSORIENTATION_NONE = 0,
    COMPONENTCREDITSORIENTATION_HORIZONTAL = 1,
    COMPONENTCREDITSORIENTATION_VERTICAL = 2
};
}

/// Rolling credits: pages cloned from the child "SwipiePageTemplate", laid out edge to edge along
/// one axis under "SwipiePagesRoot", scrolled by itself at a set speed, dragged with a finger and
/// drifting to rest. With looping (the default) the block of pages reappears on the far side
/// once it has left the view by a tenth of the view's size, so the roll never ends. Every factor
/// applies once per update; only the auto-scroll target uses the frame time. Main thread only.
class ComponentCredits : public ComponentGenericPageArray
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    enum ScrollState : int
    {
        SCROLLSTATE_IDLE = 0,
        SCROLLSTATE_DRAGGING = 1,
        SCROLLSTATE_DRIFTING = 2,
        SCROLLSTATE_AUTOSCROLLING = 3
    };

    ComponentCredits();

    void Update(float seconds) override;
    void PostCreate() override;
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Lays the pages out edge to edge; with looping, wraps the block around the view.
    void PerformLayout() override;
    /// The finger has moved far enough to count as a drag.
    bool IsScrolling() const override { return m_dragStarted; }
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchDownObscured(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMoved(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled) override;

    /// "numPages", never below 0.
    int GetNumPages() const override;
    /// Writes the count to "numPages"; the page list follows.
    void ResizePageArray(unsigned long count) override;
    /// Deletes every page and clones them afresh.
    void RebuildNow() override;
    /// The child "SwipiePage_" and the number of the pages root; null when there is none.
    Component* GetPage(int page) const;
    Component* GetPageAt(unsigned int index) const;
    /// As `GetPageAt`, but null when that child is not a generic page.
    ComponentGenericPage* GetGenericPageAt(unsigned int index) override;
    ComponentGenericPage* GetGenericPage(int page) override;

    float GetOrientedScrollPosition() const;
    /// The scroll position along the axis; 0 across it.
    void SetOrientedScrollPosition(float position);
    /// With looping, minus the content extent; without, the roll's extent minus the content's.
    float GetMinScrollPos() const;
    /// With looping, the roll's own extent; without, 0.
    float GetMaxScrollPos() const;
    /// Places the content at the maximum scroll position (with looping just outside the view).
    void SetScrollPositionToBeginning();
    void SetOrientation(ComponentCreditsOrientation::ComponentCreditsOrientation orientation);
    ComponentCreditsOrientation::ComponentCreditsOrientation GetOrientation() const { return m_orientation; }
    ScrollState GetScrollState() const { return m_state; }
    float GetVelocity() const;

protected:
    void InitChildPointers() override;

private:
    bool IsHorizontal() const { return m_orientation == ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_HORIZONTAL; }
    float GetOwnExtent() const;
    float GetContentExtent() const;
    void ResizePageArray_Internal();
    void UpdateScrolling(float seconds);
    void ReadOrientation();
    void TouchDownCommon(_Vector2<float> const& point, bool obscured, bool& handled);

    PropertyMember<int> m_numPages;
    PropertyMember<bool> m_autoShowTemplate;
    PropertyMember<float> m_draggedMovementDelta;
    PropertyMember<float> m_outOfBoundsMovementDraggedDelta;
    PropertyMember<float> m_outOfBoundsMovementDriftDelta;
    PropertyMember<float> m_driftDelta;
    PropertyMember<bool> m_autoScrollEnabled;
    PropertyMember<float> m_autoScrollSpeed;
    PropertyMember<bool> m_contentIsLooped;
    PropertyMember<AsciiString> m_orientationText;
    PropertyMember<bool> m_childrenCodeGenerated;

    /// Not owned: children of the pages root, in page order.
    std::vector<ComponentGenericPage*> m_pages;
    /// Not owned: the child "SwipiePageTemplate" and the pages root under the scrollable space.
    ComponentGenericPage* m_pageTemplate = nullptr;
    Component* m_pagesRoot = nullptr;
    _Vector2<float> m_touchStart = _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> m_lastTouch = _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> m_touchDownScroll = _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> m_velocity = _Vector2<float>(0.0f, 0.0f);
    ComponentCreditsOrientation::ComponentCreditsOrientation m_orientation =
        ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_NONE;
    ScrollState m_state = SCROLLSTATE_IDLE;
    bool m_dragStarted = false;
};

class ComponentCredits::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentCredits") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentCredits::GetTypeInfoStatic(); }
};

} // namespace Vantle
