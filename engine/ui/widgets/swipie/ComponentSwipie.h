#pragma once

#include "core/base/Delegate.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include <vector>

namespace Vantle
{

/// How a swipe view lays out its pages: 0 until its "orientation" text is read, or for an unknown
/// text; every axis choice then takes the vertical branch.
namespace ComponentSwipieOrientation
{
enum ComponentSwipieOrientation
{
    COMPONENTSWIPIEORIENTATION_UNKNOWN = 0,
    /// Pages along x.
    COMPONENTSWIPIEORIENTATION_HORIZONTAL = 1,
    /// Pages along y.
    COMPONENTSWIPIEORIENTATION_VERTICAL = 2
};
}

namespace ComponentSwipieCullingMode
{
/// "SetEnabled", "SetUpdating" or "SetVisible" without regard to case; anything else is none.
ComponentSwipieCullingMode Deserialize(AsciiString const& text);
} // namespace ComponentSwipieCullingMode

/// The motion state of a swipe view.
namespace SwipieState
{
enum SwipieState
{
    /// At rest.
    SWIPIESTATE_IDLE = 0,
    /// The content follows a finger.
    SWIPIESTATE_DRAGGED,
    /// The content coasts with a decaying velocity.
    SWIPIESTATE_DRIFTING,
    /// An eased tween towards a page's scroll position.
    SWIPIESTATE_SNAPTOPAGE,
    /// An exponential approach towards a scroll position.
    SWIPIESTATE_SCROLLTO
};
/// "Idle", "Dragged", "Drifting", "SnapToPage"; empty for ScrollTo.
char const* GetDebugName(SwipieState state);
} // namespace SwipieState

/// The paged scroller: a row of pages laid out along one axis inside the scrollable space, which
/// the player drags with a finger and which comes to rest with one page centred on the view's
/// notch. Pages are clones of the child "SwipiePageTemplate" kept under "SwipiePagesRoot"; pages
/// out of sight are culled, their content is supplied a few per frame, and pages are tinted by
/// their distance from the current page. All positions along the paging axis are scroll
/// positions: they fall as later pages come into view. Velocities and smoothing factors apply
/// once per update, not per second. Main thread only.
class ComponentSwipie : public ComponentGenericPageArray
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    /// Ids of the fixed children and the prefix of page ids.
    static char const* const kPagesRootId;
    static char const* const kPageTemplateId;
    static char const* const kContentTemplatesId;
    static char const* const kPageIdPrefix;

    /// Called with the view and a page: before a content template is applied, or when a page's
    /// content is required.
    typedef Delegate2<void, ComponentSwipie*, ComponentSwipiePage*> PageDelegate;

    ComponentSwipie();

    // Component operations this class overrides.

    using ComponentGenericPageArray::OnChildAdded;
    using ComponentGenericPageArray::OnChildRemoved;
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Saves the pages in page order and restores the draw order at the next post-update.
    void PrepareToSave() override;
    Json::Value GetDebugStrBody() const override;
    void Update(float seconds) override;
    void PostUpdate() override;
    /// For the pages root: only the pages in the unculled range, in draw order, once the pages
    /// are sorted and culled pages are disabled; every child otherwise.
    bool ListWalkedChildrenOf(Component const* parent, std::vector<Component*>& out) const override;
    /// A page moved to either end of the pages root keeps the draw order known; any other move
    /// leaves it to be read again.
    void OnWalkedChildMoved(Component const* parent, Component* child, u32 index) override;
    /// "current" (case ignored), "highlighted" or a page number; null when out of range.
    Component* GetComponentByKey(AsciiString const& key) override;
    void PostCreate() override;
    void OnChildAdded(Component* child) override;
    void OnChildRemoved(Component* child) override;
    void OnDescendantAdded(Component* descendant) override;
    void OnDescendantRemoved(Component* formerParent, Component* descendant) override;
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchDownObscured(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMoved(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled) override;
    void OnMultiTouchDown(UITouchInfo const& touch, bool& handled) override;
    void OnMultiTouchMoved(UITouchInfo const& touch, bool& handled) override;
    void OnMultiTouchUp(UITouchInfo const& touch, bool& handled) override;
    /// Lays the pages out edge to edge along the axis and sizes the scrollable space to them.
    void PerformLayout() override;
    /// Moving the content alone leaves the pages' layout as it is.
    void InvalidateLayout() override;
    /// True only while a finger drags the content.
    bool IsScrolling() const override { return m_state == SwipieState::SWIPIESTATE_DRAGGED; }

    // The page array.

    /// "numPages", never below 0.
    int GetNumPages() const override;
    /// Writes the count to "numPages".
    void ResizePageArray(unsigned long count) override;
    /// Deletes every page and clones them afresh, keeping each page's "contentTemplate".
    void RebuildNow() override;
    /// The page with the number; null below 0 or from `GetNumPages` on.
    ComponentSwipiePage* GetPage(int page);
    ComponentSwipiePage* GetGenericPage(int page) override { return GetPage(page); }
    /// The page at the index, bringing the page list up to date first; null out of range.
    ComponentSwipiePage* GetPageAt(unsigned int index);
    ComponentSwipiePage* GetGenericPageAt(unsigned int index) override { return GetPageAt(index); }
    /// As `GetPageAt` without rebuilding; null also beyond the list.
    ComponentSwipiePage* GetPageAt(unsigned int index) const;
    /// When the component is a page, writes its index to "targetPage" and answers true.
    bool SetScrollToPage(Component* component) override;
    bool IsAutoCullingEnabled() const override { return m_autoCullingEnabled.second.GetCachedValue(); }
    ComponentSwipieCullingMode::ComponentSwipieCullingMode GetAutoCullingMode() const override { return m_cullingMode; }
    /// Index of the first / last page that is neither a separator nor excluded from layout; 0
    /// when there is none.
    int GetMinPageIndex() const;
    int GetMaxPageIndex() const;
    /// The nearest enclosing page (above c's parent) of the view; of any view when swipie is null.
    static ComponentSwipiePage* GetParentSwipiePage(ComponentSwipie const* swipie, Component const* c);
    /// With "multiTemplate", the ids of the visual children of "ContentTemplates", in order.
    void GetContentTemplateNames(std::vector<AsciiString>& names) const;
    /// With "pageExclusiveMode", contracts every other page.
    void OnPageExpanded(ComponentSwipiePage* page);
    void ContractAllPagesExcept(ComponentSwipiePage* page);

    // Current, target and highlighted pages.

    int GetCurrentPage() const { return m_currentPage.second.GetCachedValue(); }
    int GetTargetPage() const { return m_targetPage.second.GetCachedValue(); }
    /// Asks for a scroll to the page (taken over at the next update, after "targetPageDelay").
    void SetTargetPage(int page) { m_targetPage.second.SetValue(page); }
    /// Makes the page current; `immediate` jumps there at once, `sort` puts it on top.
    void SetCurrentPage(int page, bool immediate) { SetCurrentPage(page, immediate, false); }
    void SetCurrentPage(int page, bool immediate, bool sort);
    int GetHighlightedPage() const { return m_highlightedPage; }
    SwipieState::SwipieState GetState() const { return m_state; }

    // Geometry along the paging axis.

    ComponentSwipieOrientation::ComponentSwipieOrientation GetOrientation() const { return m_orientation; }
    void SetOrientation(ComponentSwipieOrientation::ComponentSwipieOrientation orientation);
    /// The lowest and highest scroll positions: with snapping, those of the last and first
    /// active pages; otherwise the content's extent; both with the margins.
    float GetMinScrollPos() const;
    float GetMaxScrollPos() const;
    /// The scroll position that puts page min(i, last) on the view's notch; 0 without pages.
    float GetPageScrollPosition(unsigned int index) const;
    /// View length times "detentNotchParent".
    float GetDetentNotchPosition() const;
    /// The page's start, end and notch along the axis, in the scrollable space.
    void GetContentPageDetails(ComponentSwipiePage const* page, float& start, float& end, float& notch) const;
    /// The nearest page that is neither a separator nor excluded from layout (the earlier on a
    /// tie); false, -1 and 0 when there is none.
    bool GetClosestPageAtPosition(float position, float& scroll, int& index) const;
    float GetCurrentScrollPos() const;
    /// The scroll position along the axis; 0 across it.
    void SetCurrentScrollPos(float position);
    /// 0 at the highest scroll position, 1 at the lowest; 0.5 when they are equal.
    float GetScrolledPercentage() const;
    /// View length over the content length (without margins).
    float GetVisibleScrollPercentage() const;
    /// Content length plus "scrollableSpaceMarginsBottom".
    float GetScrollableSpaceLength() const;
    float GetVelocity() const;

    // Motion.

    /// A touch lands at the client point: everything under it stops.
    void DragBegin(_Vector2<float> const& point);
    /// The touch moved; a drag starts once it went past the start threshold along the axis.
    void DragContinue(_Vector2<float> const& point);
    /// The touch lifted: a tap on a page, or the choice of the page to land on.
    void DragEnd(_Vector2<float> const& point);
    /// With snapping, chooses "targetPage" from the position and the projected drift.
    void RecalculateVelocityToLandOnPage();
    /// The flick rule: a short flick moves on to the neighbouring page in its direction.
    float GetCentreOfClosestPageExcluding(float projected, float current) const;
    /// Not dragging and the last movement below the start threshold.
    bool GetCanTapPages() const;

    // Taps and indicators.

    void OnChildPageTapped(unsigned int pageIndex);
    void OnChildPageTapped(ComponentSwipiePage const* page);

    // Culling, content and dimming.

    /// Culls the pages outside the visible part and supplies the ones coming into view.
    virtual void UpdateCulling();
    /// Supplies pages not yet supplied, within the per-frame budget.
    void UpdateLazyLoading();
    /// Supplies one page's content; counts against the frame's budget.
    void PageContentRequired(ComponentSwipiePage* page);
    /// A page lost its content: the lazy loader looks at it again.
    void OnPageContentInvalidated(int pageIndex);
    /// Sets every page's dim amount from its distance to the current page.
    void UpdateDimming();

    void SetContentTemplateDelegate(PageDelegate const& delegate) { m_contentTemplateDelegate = delegate; }
    void SetPageContentRequiredDelegate(PageDelegate const& delegate) { m_pageContentRequiredDelegate = delegate; }

    // Properties the pages and indicators read.

    bool GetPagesFillLaterally() const { return m_pagesFillLaterally.second.GetCachedValue(); }
    bool GetPageDimmingEnabled() const { return m_pageDimmingEnabled.second.GetCachedValue(); }
    Colour GetHighlightedColour() const { return m_highlightedColour.second.GetCachedValue(); }
    float GetPageHighlightingRate() const { return m_pageHighlightingRate.second.GetCachedValue(); }
    float GetPageDimmingRate() const { return m_pageDimmingRate.second.GetCachedValue(); }
    /// Per channel max − (max − min) × dim, truncated.
    Colour GetDimmedColour(float dim) const;

    /// Events other code listens to.
    UIEvent<bool&>& GetOnCurrentPageChangedEvent() { return m_onCurrentPageChangedEvent; }
    UIEvent<int, int>& GetOnCurrentPageChangedEventEx() { return m_onCurrentPageChangedEventEx; }
    UIEvent<int, int>& GetOnTargetPageChangedEvent() { return m_onTargetPageChangedEvent; }
    UIEvent<int, bool&>& GetOnPageTappedEvent() { return m_onPageTappedEvent; }
    UIEvent<bool&>& GetOnHighlightedPageTappedEvent() { return m_onHighlightedPageTappedEvent; }
    UIEvent<>& GetOnPageArrayChangedEvent() { return m_onPageArrayChangedEvent; }
    UIEvent<>& GetOnDragStartedEvent() { return m_onDragStartedEvent; }
    UIEvent<>& GetOnDragStoppedEvent() { return m_onDragStoppedEvent; }
    /// Fired at the end of `RebuildNow`; reachable from code only.
    UIEvent<>& GetOnPagesRebuiltEvent() { return m_onPagesRebuiltEvent; }

protected:
    void InitChildPointers() override;
    /// Sets the dots-rebuild flag and fires "OnPageArrayChangedEvent".
    virtual void OnPageArrayChanged();
    /// Runs each time a page's content is required; calls the bound delegate.
    virtual void OnPageContentRequired(ComponentSwipiePage* page);
    /// Makes the page list match "numPages", reusing pages by id.
    void ResizePageArray_Internal();

private:
    bool IsVertical() const { return m_orientation != ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_HORIZONTAL; }
    /// The view's own length along the paging axis.
    float GetViewLength() const;
    ComponentSwipiePage* ConvertToSwipiePage(Component* component);
    void ReleasePage(Component* page);
    void SortPages();
    /// Reads every page's place among the pages root's children; the order is unknown when the
    /// children are not exactly the pages.
    void RecordDrawOrder();
    void CenterPageTemplate();
    bool GetPagesIncludedInSave() const;
    void ContentSaveStatusChanged();
    void OnPagePropertyChangedHandler(Component* sender, UIPropertyMapEntryGeneric* entry, bool& handled);
    void ReadCullingMode();
    /// "horizontal" or "vertical" without regard to case, else unknown; applied.
    void ReadOrientation();

    // Motion (ComponentSwipieScrolling.cpp).
    bool SetTargetPage_Internal(int page);
    void SetCurrentPage_Internal(int page);
    void FireCurrentPageChangedEvent();
    void UpdateScrolling(float seconds);
    void UpdateCurrentHighlightedPage();
    bool IsInsideHighlightedPageBounds(float position) const;
    /// As `GetClosestPageAtPosition`, searching outwards from the hint page: the page positions
    /// fall monotonically along the row, so the distance has one valley and the walk stops there.
    bool GetClosestPageNear(float position, int hint, float& scroll, int& index) const;
    /// The page is neither a separator nor excluded from layout.
    bool IsCandidatePage(int index) const;
    void CurrentPageChanged_Internal(int previous, int current);
    /// The page nearest the position clamped to [lo, hi]; lo when there is none.
    int GetClampedClosestPage(float position) const;

    // Culling (ComponentSwipieCulling.cpp).
    /// Walks from the highlighted page by `step` (1 or -1), un-culling and supplying the pages
    /// up to the visible edge and culling those beyond it; answers the last page left unculled.
    int CullOutwards(int highlighted, int step, float edge, bool rangeKnown);

    // Input and indicators (ComponentSwipieInput.cpp).
    void TouchDownCommon(_Vector2<float> const& point, bool obscured, bool& handled);
    void UpdateScrollBar(float seconds);
    void UpdateSwipieDots();
    void FindScrollBar();

    PropertyMember<int> m_numPages;
    PropertyMember<bool> m_autoShowTemplate;
    PropertyMember<bool> m_childrenCodeGenerated;
    PropertyMember<float> m_draggedMovementDelta;
    PropertyMember<float> m_outOfBoundsMovementDraggedDelta;
    PropertyMember<float> m_outOfBoundsMovementDriftDelta;
    PropertyMember<float> m_driftDelta;
    PropertyMember<float> m_snapToPagesDelta;
    PropertyMember<AsciiString> m_snapToPagesLerpMode;
    PropertyMember<float> m_startMovementThreshold;
    PropertyMember<float> m_stopMovementThreshold;
    PropertyMember<bool> m_deferScrollingTillDragged;
    PropertyMember<float> m_detentNotchParent;
    PropertyMember<float> m_detentNotchContent;
    PropertyMember<bool> m_snapToPages;
    PropertyMember<bool> m_clampAllRowsVisible;
    PropertyMember<int> m_currentPage;
    PropertyMember<int> m_targetPage;
    PropertyMember<float> m_targetPageDelay;
    PropertyMember<AsciiString> m_orientationText;
    PropertyMember<bool> m_pageDimmingEnabled;
    PropertyMember<int> m_pageDimmingRange;
    PropertyMember<Colour> m_minDimmedColour;
    PropertyMember<Colour> m_maxDimmedColour;
    PropertyMember<Colour> m_highlightedColour;
    PropertyMember<float> m_pageDimmingRate;
    PropertyMember<float> m_pageHighlightingRate;
    PropertyMember<float> m_scrollbarFadeInRate;
    PropertyMember<float> m_scrollbarFadeOutRate;
    PropertyMember<float> m_scrollbarFadeOutWait;
    PropertyMember<float> m_scrollbarBaseAlpha;
    PropertyMember<float> m_minScrollbarPercentageSize;
    PropertyMember<float> m_scrollToDelta;
    PropertyMember<bool> m_scrollToTappedPage;
    PropertyMember<bool> m_sortPagesOnInit;
    PropertyMember<bool> m_allowSwipieFlick;
    PropertyMember<int> m_highlightedPagePadding;
    PropertyMember<int> m_scrollableSpaceMarginsTop;
    PropertyMember<int> m_scrollableSpaceMarginsBottom;
    PropertyMember<bool> m_pagesFillLaterally;
    PropertyMember<bool> m_swipieDotsEnabled;
    PropertyMember<bool> m_autoCullingEnabled;
    PropertyMember<AsciiString> m_autoCullingModeText;
    PropertyMember<int> m_lazyLoadPagesPerFrame;
    PropertyMember<bool> m_multiTemplate;
    PropertyMember<bool> m_excludePagesFromSave;
    PropertyMember<bool> m_necLock;
    PropertyMember<float> m_necAlign;
    PropertyMember<bool> m_pageExclusiveMode;

    UIEvent<bool&> m_onCurrentPageChangedEvent;
    UIEvent<int, int> m_onCurrentPageChangedEventEx;
    UIEvent<int, int> m_onTargetPageChangedEvent;
    UIEvent<int, bool&> m_onPageTappedEvent;
    UIEvent<bool&> m_onHighlightedPageTappedEvent;
    UIEvent<> m_onPageArrayChangedEvent;
    UIEvent<> m_onDragStartedEvent;
    UIEvent<> m_onDragStoppedEvent;
    UIEvent<> m_onPagesRebuiltEvent;
    PageDelegate m_contentTemplateDelegate;
    PageDelegate m_pageContentRequiredDelegate;

    /// Not owned: the pages are children of the pages root, in page order.
    std::vector<ComponentSwipiePage*> m_pages;
    /// Not owned: children of this view (the pages root under the scrollable space).
    Component* m_pagesRoot = nullptr;
    ComponentSwipiePage* m_pageTemplate = nullptr;
    ComponentSwipiePage* m_contentTemplates = nullptr;

    ComponentSwipieOrientation::ComponentSwipieOrientation m_orientation =
        ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_UNKNOWN;
    SwipieState::SwipieState m_state = SwipieState::SWIPIESTATE_IDLE;
    /// The state seen at the end of the previous update, for the scroll events.
    SwipieState::SwipieState m_reportedState = SwipieState::SWIPIESTATE_IDLE;
    _Vector2<float> m_velocity = _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> m_touchStart = _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> m_touchCurrent = _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> m_dragStartScroll = _Vector2<float>(0.0f, 0.0f);
    int m_touchedPage = -1;
    u32 m_trackedTouchId = 0;
    int m_currentPageIndex = -1;
    int m_highlightedPage = -1;
    int m_lastReportedCurrentPage = -1;
    int m_lastReportedTargetPage = -1;
    float m_targetDelayRemaining = 0.0f;
    float m_targetScrollPos = -1.0f;
    float m_tweenStart = 0.0f;
    float m_tweenElapsed = 0.0f;
    float m_tweenDuration = 0.0f;
    int m_takenOverTargetPage = -1;
    i32 m_snapCurve;
    float m_scrollToTargetPos = 0.0f;
    bool m_pendingCurrentPage = false;
    bool m_dotsRebuild = false;
    bool m_sortPending = false;
    /// Per page, a key that orders the pages as they stand among the pages root's children (the
    /// draw order), valid while the order is known and not stale; the moves the view hears of
    /// extend the keys past either end.
    std::vector<i64> m_drawKeys;
    i64 m_firstDrawKey = 0;
    i64 m_lastDrawKey = 0;
    bool m_drawOrderKnown = false;
    /// Set when the pages root's children changed in a way the keys do not follow; read again at
    /// the next post-update.
    bool m_drawOrderStale = false;
    /// Set while the view reorders the pages itself and records the order afterwards.
    bool m_reorderingPages = false;
    bool m_forceCulling = false;
    ComponentSwipieCullingMode::ComponentSwipieCullingMode m_cullingMode =
        ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED;
    bool m_scrollBarLookup = true;
    /// Not owned: children of this view, looked up again whenever the children change.
    ComponentVisual* m_scrollBar = nullptr;
    ComponentVisual* m_scrollBarContainer = nullptr;
    float m_scrollBarOpacity = 0.0f;
    float m_scrollBarFadeWait = 0.0f;
    int m_contentRequestsThisFrame = 0;
    /// Set while the view moves its own content, whose change of position would else lay every
    /// page out again each scrolling frame.
    bool m_movingContent = false;
    /// Every page outside [low, high] is culled (excluded pages aside), so a frame's culling and
    /// content pass touch only the pages near the view; low > high until a full pass ran.
    int m_unculledLow = 0;
    int m_unculledHigh = -1;
    /// Every page below this index has its content.
    int m_lazyCursor = 0;
};

class ComponentSwipie::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSwipie") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSwipie::GetTypeInfoStatic(); }
};

/// True when the UI manager's focused component is a swipe view or a credits roll: the
/// scrollers that keep a drag once it started.
bool IsCurrentlyFocusedOnScrollable();

} // namespace Vantle
