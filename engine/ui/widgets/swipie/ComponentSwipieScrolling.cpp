// The swipe view's motion: the per-update physics of dragging, drifting, snapping and scrolling
// to a position, the correction at the scroll limits, the choice of the landing page, and how the
// target, current and highlighted pages follow from it.
#include "ui/widgets/swipie/ComponentSwipie.h"

#include "ui/UserInterfaceManager.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "uimath/QuoinUIUtil.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

// Stands for "no page" in the target, current, touched and highlighted indices. The tests below
// use either equality with it or a plain check for a negative value.
static const int kNoPageIndex = -1;
/// A touch must travel at least this far along the axis to start a drag, whatever the property.
static const float kMinStartMovementThreshold = 3.0f;
/// The snap tween ends once it comes within this distance of its target.
static const float kSnapTweenTolerance = 1.0f;
/// The short-content lock holds while the content is shorter than the view by this much or more.
static const float kShortContentMargin = 0.001f;
// A remaining delay at or below this counts as run out, so a rounding rest from subtracting frame
// times does not hold the target back for another update.
static const float kTargetDelayTolerance = 0.0001f;
// Animation names played on the pages themselves: a page gaining the highlight plays the first, a
// page losing it plays the second.
static char const* const kHighlightInName = "pageHighlight_In";
static char const* const kHighlightOutName = "pageHighlight_Out";

// ---------------------------------------------------------------------------------------------
// The frame.

void ComponentSwipie::Update(float seconds)
{
    m_contentRequestsThisFrame = 0;
    ComponentGenericPageArray::Update(seconds);
    // Until loading is done a requested page just waits in its property.
    if (!GetFinishedLoading())
        return;
    if (m_targetPage.second.GetCachedValue() >= 0)
    {
        // The delay is tested before this update's time is taken off. With 0.5 left and updates of
        // 0.25 the first two wait, and the third takes the target.
        if (m_targetDelayRemaining <= kTargetDelayTolerance)
        {
            // Copied first, because SetTargetPage_Internal resets the property to -1 and the event
            // still needs the page.
            int const page = m_targetPage.second.GetCachedValue();
            // Refused while there are no pages. The request then stays in the property and is
            // tried again on the next update.
            if (SetTargetPage_Internal(page))
            {
                m_onTargetPageChangedEvent.Invoke(m_lastReportedTargetPage, page);
                m_lastReportedTargetPage = page;
            }
        }
        m_targetDelayRemaining -= seconds;
    }
    // A target taken just above clears this flag, so within one update a new target wins over a
    // pending current page.
    if (m_pendingCurrentPage)
    {
        // Forgetting the index keeps SetCurrentPage_Internal from returning early when the page is
        // the one already current.
        m_currentPageIndex = kNoPageIndex;
        SetCurrentPage_Internal(m_currentPage.second.GetCachedValue());
        SetCurrentScrollPos(m_targetScrollPos);
        m_pendingCurrentPage = false;
    }
    // The order matters from here on: the position moves first, the highlighted page is derived
    // from the new position, and the current page is then copied from the highlighted one. During
    // a long scroll the current page therefore passes through the pages on the way.
    UpdateScrolling(seconds);
    UpdateCurrentHighlightedPage();
    m_currentPageIndex = m_highlightedPage;
    m_currentPage.second.SetValue(m_currentPageIndex);
    UpdateCulling();
    UpdateLazyLoading();
    UpdateDimming();
    UpdateScrollBar(seconds);
    UpdateSwipieDots();
    // Compares with the state last reported, so a change between two moving states, such as
    // dragged to drifting, fires nothing, and neither does a motion that starts and ends between
    // two reports.
    if (m_state != m_reportedState)
    {
        SwipieState::SwipieState const previous = m_reportedState;
        m_reportedState = m_state;
        if (m_state == SwipieState::SWIPIESTATE_IDLE)
            FireScrollStoppedEvent();
        else if (previous == SwipieState::SWIPIESTATE_IDLE)
            FireScrollStartedEvent();
    }
}

// ---------------------------------------------------------------------------------------------
// Target and current pages.

void ComponentSwipie::SetCurrentPage(int page, bool immediate, bool sort)
{
    // The page array and the layout are brought up to date before page positions are read from
    // them.
    if (static_cast<size_t>(GetNumPages()) != m_pages.size())
        ResizePageArray_Internal();
    UpdateLayout();
    if (page == m_currentPage.second.GetCachedValue())
    {
        m_currentPageIndex = page;
        if (immediate)
        {
            // The page may be -1 here, which would turn into a huge index when cast to unsigned;
            // it is treated as page 0.
            m_takenOverTargetPage = std::max(page, 0);
            m_targetScrollPos = GetPageScrollPosition(static_cast<unsigned int>(m_takenOverTargetPage));
            SetCurrentScrollPos(m_targetScrollPos);
            m_state = SwipieState::SWIPIESTATE_IDLE;
        }
    }
    else
    {
        // With the index forgotten, a later SetCurrentPage_Internal for this page does not take it
        // as already current and return.
        m_currentPageIndex = kNoPageIndex;
        m_currentPage.second.SetValue(page);
        if (immediate)
        {
            SetCurrentScrollPos(m_targetScrollPos);
            m_state = SwipieState::SWIPIESTATE_IDLE;
        }
    }
    if (sort)
        m_sortPending = true;
}

// Makes the page the goal of the motion: a timed tween from the current position when snapping is
// on, otherwise a proportional approach in UpdateScrolling. Returns false and changes nothing when
// there are no pages or the page is negative.
bool ComponentSwipie::SetTargetPage_Internal(int page)
{
    if (m_pages.empty() || page < 0)
        return false;
    m_takenOverTargetPage = page;
    m_targetScrollPos = GetPageScrollPosition(static_cast<unsigned int>(page));
    float const position = GetCurrentScrollPos();
    if (m_snapToPages.second.GetCachedValue())
    {
        m_state = SwipieState::SWIPIESTATE_SNAPTOPAGE;
        m_tweenElapsed = 0.0f;
        m_tweenStart = position;
        // The duration is fixed here from the distance to cover, so the start, the target and the
        // elapsed time are enough to place the view at any moment of the tween.
        m_tweenDuration = QuoinUIUtil::CalculateTimeToTweenTarget(position, m_targetScrollPos,
                                                                  m_snapToPagesDelta.second.GetCachedValue(),
                                                                  kSnapTweenTolerance);
    }
    else
    {
        m_scrollToTargetPos = m_targetScrollPos;
        m_state = SwipieState::SWIPIESTATE_SCROLLTO;
    }
    m_pendingCurrentPage = false;
    // Clears the request, or Update would take the same page again and restart the tween on the
    // next update.
    m_targetPage.second.SetValue(kNoPageIndex);
    return true;
}

// Heads for the page through SetTargetPage_Internal, unless it is already the current index.
void ComponentSwipie::SetCurrentPage_Internal(int page)
{
    if (m_pages.empty() || page == m_currentPageIndex)
        return;
    m_currentPageIndex = page;
    // The first page becomes the baseline, so FireCurrentPageChangedEvent does not report a change
    // from -1 to it.
    if (m_lastReportedCurrentPage == kNoPageIndex)
        m_lastReportedCurrentPage = page;
    SetTargetPage_Internal(page);
}

// The plain event goes out on each call, the extended one only when the page differs from the last
// one reported.
void ComponentSwipie::FireCurrentPageChangedEvent()
{
    bool handled = false;
    m_onCurrentPageChangedEvent.Invoke(handled);
    // Read after the first event, so a page set by one of its handlers is the one compared and
    // reported below.
    int const current = m_currentPage.second.GetCachedValue();
    if (current != m_lastReportedCurrentPage)
        m_onCurrentPageChangedEventEx.Invoke(m_lastReportedCurrentPage, current);
    m_lastReportedCurrentPage = current;
}

// ---------------------------------------------------------------------------------------------
// Motion.

void ComponentSwipie::UpdateScrolling(float seconds)
{
    float const position = GetCurrentScrollPos();
    float const viewLength = GetViewLength();
    if (m_necLock.second.GetCachedValue())
    {
        float const length = GetScrollableSpaceLength();
        // Content too short to scroll is pinned at a fraction of the spare room: a view of 400,
        // content of 300 and an alignment of 0.5 give position 50. The margin is added to the view
        // length, so content equal to the view, or longer by less than the margin, is pinned too.
        if (length < viewLength + kShortContentMargin)
        {
            m_velocity = _Vector2<float>(0.0f, 0.0f);
            SetCurrentScrollPos((viewLength - length) * m_necAlign.second.GetCachedValue());
            m_state = SwipieState::SWIPIESTATE_IDLE;
            return;
        }
    }
    bool const snap = m_snapToPages.second.GetCachedValue();
    float const eps = m_stopMovementThreshold.second.GetCachedValue();
    float const lowest = GetMinScrollPos();
    float const highest = GetMaxScrollPos();
    bool dragging = false;
    float move = 0.0f;
    // The share of an overshoot taken back per update. The drift value is the default; a held drag
    // replaces it below.
    float edgeFactor = m_outOfBoundsMovementDriftDelta.second.GetCachedValue();
    if (m_state == SwipieState::SWIPIESTATE_DRAGGED)
    {
        if (UserInterfaceManager::GetInstance()->GetPrimaryDown() != 0)
        {
            float const start = IsVertical() ? m_dragStartScroll.y : m_dragStartScroll.x;
            float const touch = IsVertical() ? m_touchCurrent.y - m_touchStart.y : m_touchCurrent.x - m_touchStart.x;
            // Covers a share of the gap between where the finger asks the view to be and where it
            // is. With a start of 100, a touch offset of 40, a position of 120 and a factor of 0.5
            // the move is 10.
            move = m_draggedMovementDelta.second.GetCachedValue() * (start + touch - position);
            edgeFactor = m_outOfBoundsMovementDraggedDelta.second.GetCachedValue();
            dragging = true;
        }
        else
        {
            // The touch has ended, so drifting begins in this same update from the last velocity.
            // Beyond a limit that velocity is dropped, leaving the edge correction alone to bring
            // the view back.
            m_state = SwipieState::SWIPIESTATE_DRIFTING;
            if (position < lowest || position > highest)
                m_velocity = _Vector2<float>(0.0f, 0.0f);
        }
    }
    // The move is stored as the velocity at the end of the update and scaled again in the next, so
    // a factor of 0.5 turns 8 into 4, then 2. The decay is per update and does not depend on the
    // frame time.
    if (!dragging && m_state == SwipieState::SWIPIESTATE_DRIFTING)
        move = m_driftDelta.second.GetCachedValue() * GetVelocity();
    float const next = position + move;
    float correction = 0.0f;
    // Pulls back a share of the overshoot: with a lowest position of -900, a next position of -940
    // and a factor of 0.25 the correction is +10.
    if (next < lowest)
        correction = edgeFactor * (lowest - next);
    else if (next > highest)
        correction = edgeFactor * (highest - next);
    bool done = false;
    if (m_state == SwipieState::SWIPIESTATE_SCROLLTO)
    {
        float target = m_scrollToTargetPos;
        if (m_takenOverTargetPage >= 0)
        {
            // Read again on each update, so the scroll still ends on the page if the layout moves
            // it meanwhile.
            target = GetPageScrollPosition(static_cast<unsigned int>(m_takenOverTargetPage));
            m_scrollToTargetPos = target;
        }
        float const distance = QuoinUIUtil::Clamp(target, lowest, highest) - position;
        // The step shrinks with the distance left: a factor of 0.1 over 200 moves 20, then 18 of
        // the remaining 180.
        move += m_scrollToDelta.second.GetCachedValue() * distance;
        if (QuoinUIUtil::FloatZero(move, eps))
        {
            if (!snap)
            {
                m_state = SwipieState::SWIPIESTATE_IDLE;
                // The step has become negligible, so the rest of the way is covered at once to end
                // on the target itself.
                move = distance;
                done = true;
            }
            else
            {
                // With snapping on, the closest page is handed over as a target request. The state
                // stays as it is until Update takes the request and starts the tween.
                float scroll = 0.0f;
                int page = kNoPageIndex;
                GetClosestPageAtPosition(position, scroll, page);
                m_targetPage.second.SetValue(page);
                m_targetScrollPos = scroll;
            }
        }
    }
    if (!done && snap && !dragging && m_state == SwipieState::SWIPIESTATE_SNAPTOPAGE)
    {
        float const target = QuoinUIUtil::Clamp(m_targetScrollPos, lowest, highest);
        m_tweenElapsed += seconds;
        // The first test ends a tween without length at once and also keeps the division below
        // from dividing by zero.
        if (m_tweenDuration <= 0.0f || m_tweenElapsed >= m_tweenDuration)
        {
            // Lands on the target itself. Move and correction are zeroed so that the final step of
            // this method does not shift the view off it again.
            SetCurrentScrollPos(target);
            m_state = SwipieState::SWIPIESTATE_IDLE;
            move = 0.0f;
            correction = 0.0f;
            done = true;
        }
        else
        {
            float const eased = UIAnimationLerp::LerpFactor(m_snapCurve, m_tweenElapsed / m_tweenDuration);
            // The curve gives a place, not a step: with start 0, target -400 and an eased factor
            // of 0.25 the view belongs at -100, so from -60 the move is -40. The target is already
            // within the limits, and an edge correction would only pull against the tween.
            move = m_tweenStart + (target - m_tweenStart) * eased - position;
            correction = 0.0f;
        }
    }
    // Both must have died down, so a view still beyond a limit goes on being corrected after its
    // own speed is gone.
    if (!done && m_state == SwipieState::SWIPIESTATE_DRIFTING && QuoinUIUtil::FloatZero(move, eps) &&
        QuoinUIUtil::FloatZero(correction, eps))
    {
        m_state = SwipieState::SWIPIESTATE_IDLE;
        move = 0.0f;
    }
    // The correction is left out of the velocity, or the pull back from an edge would carry on as
    // drift.
    if (IsVertical())
        m_velocity.y = move;
    else
        m_velocity.x = move;
    if (move + correction != 0.0f)
        SetCurrentScrollPos(position + move + correction);
}

// Records where the touch and the scroll began and halts any motion. The dragged state is entered
// later, by DragContinue, once the touch has travelled far enough; until then it may still be a
// tap.
void ComponentSwipie::DragBegin(_Vector2<float> const& point)
{
    m_touchStart = point;
    m_touchCurrent = point;
    m_dragStartScroll = GetScrollPosition();
    m_touchedPage = kNoPageIndex;
    // The point is in the view's own space, while the search for the touched page works in screen
    // space.
    _Vector3<float> const screen = ClientToScreen(_Vector3<float>(point.x, point.y, 0.0f));
    Component* touched = nullptr;
    if (m_pagesRoot != nullptr && m_pagesRoot->FindChildComponentAtPoint(_Vector2<float>(screen.x, screen.y), touched) &&
        touched != nullptr && touched->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
    {
        ComponentSwipiePage* page = static_cast<ComponentSwipiePage*>(touched);
        // Separators and pages left out of the layout cannot be tapped, so the touch counts as
        // being on no page.
        if (!page->IsSeparator() && !page->IsExcludedFromLayout())
            m_touchedPage = page->GetPageIndex();
    }
    m_velocity = _Vector2<float>(0.0f, 0.0f);
    m_state = SwipieState::SWIPIESTATE_IDLE;
    m_targetPage.second.SetValue(kNoPageIndex);
}

void ComponentSwipie::DragContinue(_Vector2<float> const& point)
{
    if (m_state != SwipieState::SWIPIESTATE_DRAGGED)
    {
        float const travelled = IsVertical() ? point.y - m_touchStart.y : point.x - m_touchStart.x;
        float const threshold = std::max(m_startMovementThreshold.second.GetCachedValue(), kMinStartMovementThreshold);
        if (std::fabs(travelled) < threshold)
            return;
        m_state = SwipieState::SWIPIESTATE_DRAGGED;
        // The drag is measured from here and not from the first touch, so the view does not jump
        // by the threshold. A touch from 100 that gets through at 104 starts with an offset of 0,
        // not 4.
        m_touchStart = point;
        m_touchCurrent = point;
        m_dragStartScroll = GetScrollPosition();
        m_onDragStartedEvent.Invoke();
    }
    m_touchCurrent = point;
}

void ComponentSwipie::DragEnd(_Vector2<float> const& point)
{
    _Vector3<float> const screen = ClientToScreen(_Vector3<float>(point.x, point.y, 0.0f));
    // A tap needs a page under the first touch, no drag under way, and a release inside the view.
    if (GetCanTapPages() && m_touchedPage >= 0 && PointInside(_Vector2<float>(screen.x, screen.y)))
    {
        OnChildPageTapped(static_cast<unsigned int>(m_touchedPage));
        m_touchedPage = kNoPageIndex;
        // DragBegin may have halted the view between two pages, so it must still settle when the
        // tap itself does not scroll.
        if (!m_scrollToTappedPage.second.GetCachedValue())
            RecalculateVelocityToLandOnPage();
    }
    else
    {
        if (m_state == SwipieState::SWIPIESTATE_DRAGGED)
            m_onDragStoppedEvent.Invoke();
        RecalculateVelocityToLandOnPage();
    }
    DropFocus();
}

// Uses the drag threshold as a speed limit too: a view moving that fast takes the touch as a
// swipe, not as a tap.
bool ComponentSwipie::GetCanTapPages() const
{
    if (m_state == SwipieState::SWIPIESTATE_DRAGGED)
        return false;
    float const threshold = std::max(m_startMovementThreshold.second.GetCachedValue(), kMinStartMovementThreshold);
    return std::fabs(GetVelocity()) < threshold;
}

// The page closest to the position, held within the allowed index range; the lowest allowed index
// when no page is found.
int ComponentSwipie::GetClampedClosestPage(float position) const
{
    int const lo = GetMinPageIndex();
    int const hi = GetMaxPageIndex();
    float scroll = 0.0f;
    int page = kNoPageIndex;
    if (!GetClosestPageAtPosition(position, scroll, page))
        return lo;
    return std::clamp(page, lo, hi);
}

// Chooses the page to land on by working out where the drift would end, and leaves it as a target
// request for Update. With snapping off nothing is chosen and the velocity drives a free drift.
void ComponentSwipie::RecalculateVelocityToLandOnPage()
{
    if (!m_snapToPages.second.GetCachedValue() || m_pages.empty())
        return;
    float const decay = m_driftDelta.second.GetCachedValue();
    float const position = GetCurrentScrollPos();
    int const hi = GetMaxPageIndex();
    int const lo = GetMinPageIndex();
    float const lowest = GetMinScrollPos();
    float const highest = GetMaxScrollPos();
    float const eps = m_stopMovementThreshold.second.GetCachedValue();
    m_targetPage.second.SetValue(kNoPageIndex);
    // Scroll positions fall as page indices rise, so the lowest position belongs to the highest
    // page and the highest position to the lowest page.
    if (position < lowest)
    {
        m_velocity = _Vector2<float>(0.0f, 0.0f);
        m_targetPage.second.SetValue(hi);
        return;
    }
    if (position > highest)
    {
        m_velocity = _Vector2<float>(0.0f, 0.0f);
        m_targetPage.second.SetValue(lo);
        return;
    }
    float const velocity = GetVelocity();
    if (std::fabs(velocity) < eps)
    {
        m_targetPage.second.SetValue(GetClampedClosestPage(position));
        return;
    }
    float projected = position;
    if (decay >= 0.0f && decay <= 1.0f)
    {
        // Adds up the steps the drift would make with the same decay as UpdateScrolling. Velocity
        // -8, decay 0.5 and threshold 1 give -4, -2, -1 and -0.5, so the end lies 7.5 below the
        // current position.
        float step = velocity;
        do
        {
            step *= decay;
            projected += step;
        } while (std::fabs(step) >= eps);
    }
    if (projected < lowest)
    {
        m_targetPage.second.SetValue(hi);
        return;
    }
    if (projected > highest)
    {
        m_targetPage.second.SetValue(lo);
        return;
    }
    // Lets a flick too weak to reach another page still turn one.
    if (m_allowSwipieFlick.second.GetCachedValue())
        projected = GetCentreOfClosestPageExcluding(projected, position);
    m_targetPage.second.SetValue(GetClampedClosestPage(projected));
}

// Returns a scroll position that makes a flick advance. With pages at 0, -100 and -200, a current
// position of -110 and a projected one of -130, both are closest to -100, which lies behind the
// movement, so -200 is returned.
float ComponentSwipie::GetCentreOfClosestPageExcluding(float projected, float current) const
{
    float projectedScroll = 0.0f;
    int projectedPage = kNoPageIndex;
    GetClosestPageAtPosition(projected, projectedScroll, projectedPage);
    float currentScroll = 0.0f;
    int currentPage = kNoPageIndex;
    GetClosestPageAtPosition(current, currentScroll, currentPage);
    if (projectedPage != currentPage)
        return projectedScroll;
    // The page's own position lies on the side the flick heads to: it is the answer.
    if ((projectedScroll < current) == (projected < current))
        return projectedScroll;
    int const step = projected < current ? 1 : -1;
    for (int index = projectedPage + step; index >= 0 && index < static_cast<int>(m_pages.size()); index += step)
    {
        ComponentSwipiePage const* page = m_pages[static_cast<size_t>(index)];
        if (page == nullptr || page->IsExcludedFromLayout())
            continue;
        return GetPageScrollPosition(static_cast<unsigned int>(index));
    }
    // No page lies further that way, so the view returns to the one it is on.
    return projectedScroll;
}

// ---------------------------------------------------------------------------------------------
// The highlighted page.

void ComponentSwipie::UpdateCurrentHighlightedPage()
{
    float const position = GetCurrentScrollPos();
    // The highlight stays while the view's notch is within the highlighted page and its padding,
    // which stops it flickering between two pages near their border.
    if (IsInsideHighlightedPageBounds(position))
        return;
    // Kept aside because the call below overwrites the member through its reference parameter.
    int const previous = m_highlightedPage;
    float scroll = 0.0f;
    GetClosestPageNear(position, previous, scroll, m_highlightedPage);
    if (previous != m_highlightedPage)
        CurrentPageChanged_Internal(previous, m_highlightedPage);
}

// The index must be within the page array and its entry must not be null; neither is checked here.
bool ComponentSwipie::IsCandidatePage(int index) const
{
    ComponentSwipiePage const* page = m_pages[static_cast<size_t>(index)];
    return !page->IsSeparator() && !page->IsExcludedFromLayout();
}

// Finds the closest page by walking outwards from the hint, usually the last highlighted page,
// instead of searching through the whole array. Stopping at the first page that is no closer is
// right because distances grow steadily on both sides of the closest one; where that may not hold,
// the full search is used.
bool ComponentSwipie::GetClosestPageNear(float position, int hint, float& scroll, int& index) const
{
    float const notch = m_detentNotchContent.second.GetCachedValue();
    int const count = static_cast<int>(m_pages.size());
    // The valley holds only while each page's notch lies within the page.
    if (hint < 0 || hint >= count || notch < 0.0f || notch > 1.0f || !IsCandidatePage(hint))
        return GetClosestPageAtPosition(position, scroll, index);
    auto distance = [this, position](int page) {
        return std::fabs(GetPageScrollPosition(static_cast<unsigned int>(page)) - position);
    };
    auto step = [this, count](int from, int direction) {
        for (int page = from + direction; page >= 0 && page < count; page += direction)
        {
            if (IsCandidatePage(page))
                return page;
        }
        return kNoPageIndex;
    };
    int best = hint;
    float bestDistance = distance(best);
    // Towards earlier pages a tie moves on, so that the earlier of two equal pages wins.
    for (int earlier = step(best, -1); earlier != kNoPageIndex && distance(earlier) <= bestDistance; earlier = step(best, -1))
    {
        best = earlier;
        bestDistance = distance(best);
    }
    // A strict comparison keeps the result of a tie. With pages at 0 and -100, position -50 and
    // hint 1, the first walk moves to page 0 and this one does not go back.
    for (int later = step(best, 1); later != kNoPageIndex && distance(later) < bestDistance; later = step(best, 1))
    {
        best = later;
        bestDistance = distance(best);
    }
    index = best;
    scroll = GetPageScrollPosition(static_cast<unsigned int>(best));
    return true;
}

bool ComponentSwipie::IsInsideHighlightedPageBounds(float position) const
{
    // Both sizes are checked, as the page count can differ from the array until the array is
    // resized.
    if (m_highlightedPage < 0 || m_highlightedPage >= GetNumPages() ||
        static_cast<size_t>(m_highlightedPage) >= m_pages.size())
        return false;
    // Turns the view's notch into a place in the content: a notch at 200 with the view scrolled to
    // -300 points at 500.
    float const point = GetDetentNotchPosition() - position;
    float const padding = static_cast<float>(std::max(m_highlightedPagePadding.second.GetCachedValue(), 0));
    float start = 0.0f;
    float end = 0.0f;
    float notch = 0.0f;
    GetContentPageDetails(m_pages[static_cast<size_t>(m_highlightedPage)], start, end, notch);
    return start - padding < point && point < end + padding;
}

void ComponentSwipie::CurrentPageChanged_Internal(int previous, int current)
{
    if (previous == current)
        return;
    // A negative index becomes the page count, one past the last page, instead of a huge unsigned
    // number.
    if (ComponentSwipiePage* page = GetPageAt(static_cast<unsigned int>(previous < 0 ? GetNumPages() : previous)))
    {
        page->StopAnimation(AsciiString(kHighlightInName), true);
        page->PlayAnimation(AsciiString(kHighlightOutName), true);
    }
    if (ComponentSwipiePage* page = GetPageAt(static_cast<unsigned int>(current < 0 ? GetNumPages() : current)))
    {
        page->StopAnimation(AsciiString(kHighlightOutName), true);
        page->PlayAnimation(AsciiString(kHighlightInName), true);
        page->RequestBringToFront();
    }
}

} // namespace Vantle
