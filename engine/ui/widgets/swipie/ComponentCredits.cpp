/*
 * Keeps a row or column of cloned pages in step with a count property and scrolls it one update at
 * a time. Property changes rebuild the page list, layout places the pages from zero and sizes the
 * scrollable space, and the update turns the scroll state into one displacement. Touch handlers
 * only record points, focus and the dragging state; the movement itself happens in the update,
 * which also notices the release. Looping leaves the scroll position unbounded and shifts the
 * pages during layout instead, so each looped movement must invalidate the layout. Orientation has
 * to be read before anything measures or sets a position along the axis.
 */
#include "ui/widgets/swipie/ComponentCredits.h"

#include "core/math/Vector3.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/ComponentModifyTicket.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/SwipieProperty.h"
#include "uimath/QuoinUIUtil.h"

#include <cmath>
#include <string>

namespace Vantle
{

static const u32 kCreditsCategoryBits = 1;
static char const* const kCreditsPagesRootId = "SwipiePagesRoot";
static char const* const kCreditsPageTemplateId = "SwipiePageTemplate";
// The page number follows directly, so page 0 is "SwipiePage_0". ResizePageArray_Internal and
// GetPageAt build the id the same way and must stay in step, or existing pages are no longer
// found.
static char const* const kCreditsPageIdPrefix = "SwipiePage_";
static char const* const kCreditsHorizontalText = "horizontal";
static char const* const kCreditsVerticalText = "vertical";
/// A finger must travel this far along the axis before the roll counts it as a drag.
static const float kDragStartDistance = 3.5f;
/// Below this the movement and the limit correction count as stopped; also the sign tolerance.
static const float kStopTolerance = 0.0001f;
/// The block of pages wraps one period away: the view's size and a tenth more, plus the content.
static const float kWrapViewFactor = 1.1f;
// Added to the period count before truncation, so that a block exactly one period away, whose
// quotient may round to just under 1, still counts as one.
static const float kWrapBias = 0.0001f;
/// Auto-scrolling eases the per-update displacement towards speed times frame time.
static const float kAutoScrollKeep = 0.95f;
// Together with the kept share this adds up to 1, so the displacement settles at exactly speed
// times frame time. With speed 10 and 0.02 s the target is 0.2: from rest the first update moves
// 0.01, the second 0.0195.
static const float kAutoScrollApproach = 0.05f;

// The record is a function-local static, built on the first call. Asking for the parent's record
// among its arguments makes the parent's exist first, whatever order static initialisation takes
// across source files.
UIComponentTypeInfo& ComponentCredits::GetTypeInfoStatic()
{
    // Updates, and is never queued for drawing itself: its pages are.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentCredits"), QuoinUI::GenerateCustomTypeId(),
                                          kCreditsCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentGenericPageArray::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_creditsTypeRegistration = ComponentCredits::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentCredits::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentCredits>(ComponentCredits::GetTypeInfoStatic());
}

ComponentCredits::ComponentCredits()
{
    // Runs after the base constructors, so the entity ends up with this class's record.
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_numPages, "numPages", 0);
    RegisterProperty(m_autoShowTemplate, "autoShowTemplate", true);
    // Share of the remaining distance to the finger covered per update. With 0.95 and a finger 100
    // ahead, the content moves 95, then 4.75.
    RegisterProperty(m_draggedMovementDelta, "draggedMovementDelta", 0.95f);
    RegisterProperty(m_outOfBoundsMovementDraggedDelta, "outOfBoundsMovementDraggedDelta", 0.8f);
    RegisterProperty(m_outOfBoundsMovementDriftDelta, "outOfBoundsMovementDriftDelta", 0.4f);
    // Share of the last displacement kept per update after release: 10 is followed by 6.5, then
    // 4.225. A value of 1 or more would keep the drift from dying out.
    RegisterProperty(m_driftDelta, "driftDelta", 0.65f);
    RegisterProperty(m_autoScrollEnabled, "autoScrollEnabled", false);
    RegisterProperty(m_autoScrollSpeed, "autoScrollSpeed", 10.0f);
    RegisterProperty(m_contentIsLooped, "contentIsLooped", true);
    // Only the text starts as horizontal; m_orientation stays at none until ReadOrientation runs
    // after loading.
    RegisterProperty(m_orientationText, "orientation", AsciiString(kCreditsHorizontalText));
    RegisterProperty(m_childrenCodeGenerated, "childrenCodeGenerated", false);
    // A drag may start on a page's button in front, and follow a touch another component holds.
    SetReceivesObscuredTouchDown(true);
    SetReceivesForeignTouchMoves(true);
}

// ---------------------------------------------------------------------------------------------
// Children and pages.

void ComponentCredits::InitChildPointers()
{
    ComponentGenericPageArray::InitChildPointers();
    ComponentVisual* space = GetScrollableSpace();
    // Without a scrollable space the root stays null and a later call tries again. The null checks
    // here and below make repeated calls cheap, which PerformLayout and the page resizing rely on.
    if (m_pagesRoot == nullptr && space != nullptr)
        m_pagesRoot = SwipieProperty::GetOrCreateFixedChild(space, kCreditsPagesRootId, Component::GetTypeInfoStatic());
    if (m_pageTemplate == nullptr)
    {
        // A child already present under this id is turned into a generic page rather than
        // replaced; a new one is created only when there is none.
        Component* existing = static_cast<Component*>(GetChild(kCreditsPageTemplateId));
        if (existing != nullptr)
            m_pageTemplate = ConvertToPage(existing, ComponentGenericPage::GetTypeInfoStatic());
        else
            m_pageTemplate = static_cast<ComponentGenericPage*>(
                GetOrCreateChild(IDString(kCreditsPageTemplateId), ComponentGenericPage::GetTypeInfoStatic()));
        // The template is only cloned, never shown.
        if (m_pageTemplate != nullptr)
        {
            // The template is looked up by its id, so it must be neither renamed nor deleted.
            m_pageTemplate->SetCanRename(false);
            m_pageTemplate->SetCanDelete(false);
            m_pageTemplate->SetEnabled(false);
            SetPagesParent(*m_pageTemplate);
        }
    }
}

int ComponentCredits::GetNumPages() const
{
    return std::max(m_numPages.second.GetCachedValue(), 0);
}

void ComponentCredits::ResizePageArray(unsigned long count)
{
    // Touches only the property. The page list follows through OnPropertyChanged, which ignores
    // changes until loading has finished; OnFinishedLoading then catches up.
    m_numPages.second.SetValue(static_cast<int>(count));
}

void ComponentCredits::RebuildNow()
{
    // The count is read first because the next call overwrites the property with 0. Going through
    // 0 is necessary, since ResizePageArray_Internal returns at once when the list already has the
    // requested size.
    int const count = GetNumPages();
    ResizePageArray(0);
    ResizePageArray(static_cast<unsigned long>(count));
    InvalidateLayout();
}

void ComponentCredits::ResizePageArray_Internal()
{
    // Brings m_pages to the wanted length: surplus pages are marked for deletion, then the list is
    // rebuilt from the children found by id, and only missing ones are cloned. Going from 3 to 5
    // keeps pages 0 to 2 and clones 3 and 4.
    size_t const count = static_cast<size_t>(GetNumPages());
    if (m_pages.size() == count)
        return;
    InitChildPointers();
    if (m_pagesRoot == nullptr)
        return;
    // Held until the function returns, so it covers both the deletions and the additions below.
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = RequestModifyDescendantTree();
    // Counts down from the last page and stops at the new count: with 5 pages and a count of 3 it
    // visits 4 and 3. When the list is growing, the body does not run.
    for (size_t i = m_pages.size(); i-- > count;)
    {
        // Pages are locked against deletion when they are added, so the lock is lifted first.
        m_pages[i]->SetCanDelete(true);
        GameCore::Internal::MarkEntityForDelete(m_pages[i]);
    }
    // The surviving pages leave the list too; the loop below finds them again by id, which keeps
    // the list in page order.
    m_pages.clear();
    // Pages generated by code are left out of saves.
    bool const included = !m_childrenCodeGenerated.second.GetCachedValue();
    for (size_t i = 0; i < count; ++i)
    {
        AsciiString const id((std::string(kCreditsPageIdPrefix) + std::to_string(i)).c_str());
        Component* existing = static_cast<Component*>(m_pagesRoot->GetChild(id));
        ComponentGenericPage* page = nullptr;
        if (existing != nullptr)
            page = ConvertToPage(existing, ComponentGenericPage::GetTypeInfoStatic());
        else if (m_pageTemplate != nullptr)
            page = AddPageFromTemplate(*m_pageTemplate, *m_pagesRoot, id, static_cast<int>(i));
        // A page that could not be made is skipped, leaving the list shorter than the count, so
        // the early return above does not stop a later call from trying again.
        if (page == nullptr)
            continue;
        page->SetCanRename(false);
        page->SetCanDelete(false);
        page->SetIsIncludedInSave(included);
        SetPagesParentAndIndex(*page, static_cast<int>(i));
        m_pages.push_back(page);
    }
    InvalidateLayout();
}

Component* ComponentCredits::GetPageAt(unsigned int index) const
{
    if (m_pagesRoot == nullptr)
        return nullptr;
    // Looks among the root's children by id rather than in m_pages, so a number with no matching
    // child gives null instead of reading past the list.
    return static_cast<Component*>(m_pagesRoot->GetChild(AsciiString((std::string(kCreditsPageIdPrefix) + std::to_string(index)).c_str())));
}

Component* ComponentCredits::GetPage(int page) const
{
    return page < 0 ? nullptr : GetPageAt(static_cast<unsigned int>(page));
}

ComponentGenericPage* ComponentCredits::GetGenericPageAt(unsigned int index)
{
    Component* page = GetPageAt(index);
    // The type is checked before the cast because a child found by id may be some other component.
    if (page == nullptr || !page->IsInstanceOf(ComponentGenericPage::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<ComponentGenericPage*>(page);
}

ComponentGenericPage* ComponentCredits::GetGenericPage(int page)
{
    return page < 0 ? nullptr : GetGenericPageAt(static_cast<unsigned int>(page));
}

// ---------------------------------------------------------------------------------------------
// Life cycle and properties.

void ComponentCredits::PostCreate()
{
    ComponentGenericPageArray::PostCreate();
    InitChildPointers();
    ResizePageArray_Internal();
    InvalidateLayout();
}

void ComponentCredits::OnFinishedLoading()
{
    ComponentGenericPageArray::OnFinishedLoading();
    // Property changes during loading were ignored, so the loaded page count is applied here.
    ResizePageArray_Internal();
    InitChildPointers();
    if (ComponentVisual* space = GetScrollableSpace())
    {
        SwipieProperty::Set(space, "originFromCenter", false);
        SwipieProperty::Set(space, "origin", _Vector3<float>(0.0f, 0.0f, 0.0f));
    }
    // Must come before the scroll position is set: both the maximum position and the axis it is
    // written to depend on the orientation.
    ReadOrientation();
    SetOrientedScrollPosition(m_contentIsLooped.second.GetCachedValue() ? GetMaxScrollPos() : GetOrientedScrollPosition());
}

void ComponentCredits::ReadOrientation()
{
    // The comparison ignores case, so the capitalised text that SetOrientation writes back is read
    // as the same orientation. Any other text gives none, which scrolls as vertical.
    AsciiString const text = m_orientationText.second.GetValue();
    if (text.EqualsI(AsciiString(kCreditsHorizontalText)))
        SetOrientation(ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_HORIZONTAL);
    else if (text.EqualsI(AsciiString(kCreditsVerticalText)))
        SetOrientation(ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_VERTICAL);
    else
        SetOrientation(ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_NONE);
}

void ComponentCredits::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentGenericPageArray::OnPropertyChanged(entry);
    if (!GetFinishedLoading())
        return;
    // Only these properties need work when they change; the scroll factors, the auto-scroll
    // settings and the looping flag are read at each use.
    if (entry == &m_numPages.second)
        ResizePageArray_Internal();
    else if (entry == &m_orientationText.second)
        ReadOrientation();
    else if (entry == &m_childrenCodeGenerated.second)
    {
        for (ComponentGenericPage* page : m_pages)
            page->SetIsIncludedInSave(!m_childrenCodeGenerated.second.GetCachedValue());
    }
}

void ComponentCredits::SetOrientation(ComponentCreditsOrientation::ComponentCreditsOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    // Stored before the text is written: if that write comes back through OnPropertyChanged and
    // ReadOrientation, the comparison above finds no change and ends the cycle.
    m_orientation = orientation;
    char const* text = "unknown";
    if (orientation == ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_HORIZONTAL)
        text = "Horizontal";
    else if (orientation == ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_VERTICAL)
        text = "Vertical";
    m_orientationText.second.SetValue(AsciiString(text));
    InvalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Geometry.

float ComponentCredits::GetOwnExtent() const
{
    return SwipieProperty::Get(this, IsHorizontal() ? "width" : "height", 0.0f);
}

float ComponentCredits::GetContentExtent() const
{
    ComponentVisual* space = GetScrollableSpace();
    return space != nullptr ? SwipieProperty::Get(space, IsHorizontal() ? "width" : "height", 0.0f) : 0.0f;
}

float ComponentCredits::GetOrientedScrollPosition() const
{
    _Vector2<float> const position = GetScrollPosition();
    return IsHorizontal() ? position.x : position.y;
}

void ComponentCredits::SetOrientedScrollPosition(float position)
{
    // The other axis is set to 0, so any scroll across the roll is discarded.
    SetScrollPosition(IsHorizontal() ? _Vector2<float>(position, 0.0f) : _Vector2<float>(0.0f, position));
}

float ComponentCredits::GetMinScrollPos() const
{
    // At this position the content's far edge meets the view's near edge, so the content is just
    // out of sight.
    if (m_contentIsLooped.second.GetCachedValue())
        return -GetContentExtent();
    // With a roll of 100 and content of 300 this is -200, where the content's end lines up with
    // the roll's end.
    return GetOwnExtent() - GetContentExtent();
}

float ComponentCredits::GetMaxScrollPos() const
{
    return m_contentIsLooped.second.GetCachedValue() ? GetOwnExtent() : 0.0f;
}

void ComponentCredits::SetScrollPositionToBeginning()
{
    SetOrientedScrollPosition(GetMaxScrollPos());
}

float ComponentCredits::GetVelocity() const
{
    return IsHorizontal() ? m_velocity.x : m_velocity.y;
}

// ---------------------------------------------------------------------------------------------
// Layout.

/// The shift, in whole periods, that brings a block lying wholly beyond one edge of [low, high]
/// back; 0 while it overlaps the view.
static float WrapShift(float blockLow, float blockHigh, float viewLow, float viewHigh, float period, bool& wrapped)
{
    // Set as soon as the block lies wholly outside, even if it has not gone far enough and the
    // count of periods truncates to 0.
    wrapped = true;
    // For a view from 0 to 100 and a block of 200 the period is 110 + 200 = 310. A block at 101 to
    // 301 gives 301 / 310, truncated to 0, and stays; at 110 to 310 it gives 1 and moves by -310
    // to -200 to 0, just before the view. Larger distances take off several periods at once.
    if (blockLow > viewHigh)
        return -period * std::trunc((blockHigh - viewLow) / period + kWrapBias);
    if (blockHigh < viewLow)
        return -period * std::trunc((blockLow - viewHigh) / period + kWrapBias);
    wrapped = false;
    return 0.0f;
}

void ComponentCredits::PerformLayout()
{
    InitChildPointers();
    ComponentVisual* space = GetScrollableSpace();
    // Running edge along the axis, from 0 on each layout. Pages 50 and 80 wide start at 0 and 50
    // and leave it at 130, the content's extent.
    float run = 0.0f;
    // Starts at the roll's own size across the axis, so the content is never thinner than the roll
    // and grows only for a larger page.
    float cross = SwipieProperty::Get(this, IsHorizontal() ? "height" : "width", 0.0f);
    for (ComponentGenericPage* page : m_pages)
    {
        _Vector3<float> const origin = page->GetOriginFromPosition();
        float const width = SwipieProperty::Get(page, "width", 0.0f);
        float const height = SwipieProperty::Get(page, "height", 0.0f);
        if (IsHorizontal())
        {
            SwipieProperty::Set(page, "position", _Vector3<float>(run + origin.x, origin.y, origin.z));
            run += width;
            cross = std::max(cross, height);
        }
        else
        {
            SwipieProperty::Set(page, "position", _Vector3<float>(origin.x, run + origin.y, origin.z));
            run += height;
            cross = std::max(cross, width);
        }
    }
    if (space == nullptr)
        return;
    // The new size has to be in place before the content's bounds are read for wrapping below.
    SwipieProperty::Set(space, IsHorizontal() ? "width" : "height", run);
    SwipieProperty::Set(space, IsHorizontal() ? "height" : "width", cross);
    if (!m_contentIsLooped.second.GetCachedValue())
        return;
    VantleRectangleT<float> const view = GetClientBounds();
    VantleRectangleT<float> const content = space->GetLocalBounds();
    float const periodY = kWrapViewFactor * view.Height() + content.Height();
    float const periodX = kWrapViewFactor * view.Width() + content.Width();
    bool wrapY = false;
    bool wrapX = false;
    // A period of 0, with view and content both empty, would divide by zero, so that axis is left
    // unshifted.
    float const dy = periodY != 0.0f ? WrapShift(content.top, content.bottom, view.top, view.bottom, periodY, wrapY) : 0.0f;
    float const dx = periodX != 0.0f ? WrapShift(content.left, content.right, view.left, view.right, periodX, wrapX) : 0.0f;
    if (!wrapX && !wrapY)
        return;
    for (ComponentGenericPage* page : m_pages)
    {
        // The shift is added to the positions the first loop has just written from zero, so shifts
        // from earlier layouts do not build up.
        _Vector3<float> const position = SwipieProperty::Get(page, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
        SwipieProperty::Set(page, "position", _Vector3<float>(position.x + dx, position.y + dy, position.z));
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling.

void ComponentCredits::Update(float seconds)
{
    ComponentGenericPageArray::Update(seconds);
    UpdateScrolling(seconds);
}

void ComponentCredits::UpdateScrolling(float seconds)
{
    bool const autoScroll = m_autoScrollEnabled.second.GetCachedValue();
    // The touch handlers do not end the dragging state; it ends here, once the manager reports no
    // primary press. The last dragged displacement is still in the velocity and becomes the start
    // of the drift.
    if (m_state == SCROLLSTATE_DRAGGING && UserInterfaceManager::GetInstance()->GetPrimaryDown() == 0)
        m_state = SCROLLSTATE_DRIFTING;
    else if (m_state == SCROLLSTATE_AUTOSCROLLING && !autoScroll)
        m_state = SCROLLSTATE_DRIFTING;
    float const position = GetOrientedScrollPosition();
    float const velocity = GetVelocity();
    float move = 0.0f;
    if (m_state == SCROLLSTATE_DRAGGING)
    {
        float const start = IsHorizontal() ? m_touchDownScroll.x : m_touchDownScroll.y;
        float const touch = IsHorizontal() ? m_lastTouch.x - m_touchStart.x : m_lastTouch.y - m_touchStart.y;
        // The target is the scroll position at touch-down plus the finger's travel, not a sum of
        // steps, so nothing is lost between updates. A press without movement has the current
        // position as its target, which halts a moving roll.
        move = m_draggedMovementDelta.second.GetCachedValue() * (start + touch - position);
    }
    else if (m_state == SCROLLSTATE_DRIFTING)
        move = m_driftDelta.second.GetCachedValue() * velocity;
    else if (m_state == SCROLLSTATE_AUTOSCROLLING)
        move = kAutoScrollKeep * velocity + kAutoScrollApproach * m_autoScrollSpeed.second.GetCachedValue() * seconds;
    bool const looped = m_contentIsLooped.second.GetCachedValue();
    float correction = 0.0f;
    if (!looped)
    {
        float const lowest = GetMinScrollPos();
        float const highest = GetMaxScrollPos();
        float const next = position + move;
        // A drag and a drift past a limit are pulled back by different factors. With a highest
        // position of 0 and a next position of 10, a drag at 0.8 is corrected by -8 and ends at 2,
        // a drift at 0.4 by -4 and ends at 6.
        float const factor = m_state == SCROLLSTATE_DRAGGING ? m_outOfBoundsMovementDraggedDelta.second.GetCachedValue()
                                                             : m_outOfBoundsMovementDriftDelta.second.GetCachedValue();
        if (next < lowest)
            correction = factor * (lowest - next);
        else if (next > highest)
            correction = factor * (highest - next);
    }
    // Both must have died down: content still being pulled back from beyond a limit is not yet at
    // rest. The stop event fires once, since the state leaves drifting here.
    if (m_state == SCROLLSTATE_DRIFTING && QuoinUIUtil::FloatZero(move, kStopTolerance) &&
        QuoinUIUtil::FloatZero(correction, kStopTolerance))
    {
        m_state = SCROLLSTATE_IDLE;
        FireScrollStoppedEvent();
        move = 0.0f;
    }
    // Auto-scrolling resumes from rest, or from a drift that already runs its way, whose velocity
    // then eases into the set speed. A drift the other way first runs out. The displacement for
    // this update is already fixed, so the new state takes effect in the next one.
    if (autoScroll)
    {
        if (m_state == SCROLLSTATE_IDLE)
            m_state = SCROLLSTATE_AUTOSCROLLING;
        else if (m_state == SCROLLSTATE_DRIFTING &&
                 QuoinUIUtil::FloatSign(move, kStopTolerance) ==
                     QuoinUIUtil::FloatSign(m_autoScrollSpeed.second.GetCachedValue(), kStopTolerance))
            m_state = SCROLLSTATE_AUTOSCROLLING;
    }
    // Keeps the displacement without the limit correction, so the pull back towards a limit does
    // not feed the next drift.
    if (IsHorizontal())
        m_velocity.x = move;
    else
        m_velocity.y = move;
    if (move + correction != 0.0f)
    {
        SetOrientedScrollPosition(position + move + correction);
        // Wrapping is worked out only in PerformLayout; without this call a looped block would
        // leave the view and not come back.
        if (looped)
            InvalidateLayout();
    }
}

// ---------------------------------------------------------------------------------------------
// Touches.

void ComponentCredits::TouchDownCommon(_Vector2<float> const& point, bool obscured, bool& handled)
{
    if (!IsEnabled() || !IsInputEnabled())
    {
        // Overrides whatever the base handler answered, so a disabled roll does not claim the
        // touch.
        handled = false;
        return;
    }
    // An obscured press belongs to a component in front, which keeps the focus until OnTouchMoved
    // sees a real drag.
    if (!obscured)
        RequestFocus();
    // Both points start equal, so the finger's travel is 0 until a move arrives. The update relies
    // on these and the scroll position being taken together with the change to dragging.
    m_touchStart = point;
    m_lastTouch = point;
    m_touchDownScroll = GetScrollPosition();
    m_state = SCROLLSTATE_DRAGGING;
    FireScrollStartedEvent();
    handled = true;
}

void ComponentCredits::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchDown(point, handled);
    TouchDownCommon(point, false, handled);
}

void ComponentCredits::OnTouchDownObscured(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchDownObscured(point, handled);
    TouchDownCommon(point, true, handled);
}

void ComponentCredits::OnTouchMoved(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchMoved(point, handled);
    // Moves count only while the focus is on the roll or within it, and a child that is itself
    // scrolling keeps the gesture.
    if (!ContainsFocus() || IsChildScrolling())
        return;
    if (UserInterfaceManager::GetInstance()->GetPrimaryDown() != 0 && (!HasFocus() || !m_dragStarted))
    {
        // Only travel along the axis counts. From a touch at 100, a move to 103 stays a tap on the
        // page's button; 104 passes the 3.5 threshold and the roll takes the focus over.
        float const travelled = IsHorizontal() ? point.x - m_touchStart.x : point.y - m_touchStart.y;
        if (std::fabs(travelled) >= kDragStartDistance)
        {
            m_dragStarted = true;
            if (!IsChildScrolling())
                RequestFocus();
        }
    }
    // While another scrollable component holds the focus the point is not recorded, so the roll
    // does not follow that component's drag.
    if (HasFocus() || !IsCurrentlyFocusedOnScrollable())
        m_lastTouch = point;
}

void ComponentCredits::OnTouchMovedOutside(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchMovedOutside(point, handled);
    // Outside the roll the finger is followed only once the roll itself has the focus.
    if (HasFocus())
        m_lastTouch = point;
}

void ComponentCredits::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchUp(point, handled);
    if (!IsEnabled() || !IsInputEnabled())
    {
        handled = false;
        return;
    }
    // Ends what IsScrolling reports; the movement goes on as a drift, which the next update
    // starts.
    m_dragStarted = false;
    DropFocus();
    handled = true;
}

void ComponentCredits::OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchUpHeldOutside(point, handled);
    // The drag flag and the focus are released even when the roll is disabled, and the handled
    // flag stays as the base left it.
    m_dragStarted = false;
    DropFocus();
}

} // namespace Vantle
