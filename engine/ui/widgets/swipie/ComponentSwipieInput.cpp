// The swipe view's touches (single and multi-touch drags, focus, taps on pages) and its two
// indicators: the scroll bar child and the page dots.
#include "ui/widgets/swipie/ComponentSwipie.h"

#include "ui/UserInterfaceManager.h"
#include "ui/visual/UIDock.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/swipie/ComponentSwipieDotsContainer.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/swipie/SwipieProperty.h"

#include <algorithm>

namespace Vantle
{

static char const* const kScrollBarId = "scrollbar";
static char const* const kScrollBarContainerId = "scrollbarContainer";
static char const* const kDotsId = "dots";
static const float kDotsSize = 25.0f;
static const float kInputShortContentMargin = 0.001f;
static const int kMaxAlpha = 255;

// Tests only the focused component itself, not its parents, so focus on a page inside a swipe view
// gives false.
bool IsCurrentlyFocusedOnScrollable()
{
    Component* focused = UserInterfaceManager::GetInstance()->GetFocusedComponent();
    if (focused == nullptr)
        return false;
    return focused->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic()) ||
           focused->IsInstanceOf(ComponentCredits::GetTypeInfoStatic());
}

// ---------------------------------------------------------------------------------------------
// Single touch.

void ComponentSwipie::TouchDownCommon(_Vector2<float> const& point, bool obscured, bool& handled)
{
    // A view that takes no input overrides whatever the base handler answered, so the touch stays
    // available to others.
    if (!IsEnabled() || !IsInputEnabled())
    {
        handled = false;
        return;
    }
    // An obscured press starts the drag without taking focus, so the component on top can still
    // receive its tap. OnTouchMoved takes the focus later, once the view really scrolls.
    if (!obscured)
        RequestFocus();
    DragBegin(point);
    // Zero stands for no tracked touch; the release handlers put it back.
    m_trackedTouchId = UserInterfaceManager::GetInstance()->GetPrimaryPointerId();
    handled = true;
}

void ComponentSwipie::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchDown(point, handled);
    // In multi-touch mode the OnMultiTouch handlers drive the drag, so the single-touch handlers
    // stop after the base call. Running both would begin and move the same drag twice.
    if (!IsMultiTouchEnabled())
        TouchDownCommon(point, false, handled);
}

void ComponentSwipie::OnTouchDownObscured(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchDownObscured(point, handled);
    if (!IsMultiTouchEnabled())
        TouchDownCommon(point, true, handled);
}

void ComponentSwipie::OnTouchMoved(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchMoved(point, handled);
    // A scrolling child has priority, and the view follows the pointer only while it or something
    // inside it holds the focus.
    if (IsMultiTouchEnabled() || !ContainsFocus() || IsChildScrolling())
        return;
    // With this property set, content that fits is not dragged. For a view length of 400, a
    // scrollable length of 400 returns here and 401 goes on; the margin absorbs rounding when the
    // two are equal.
    if (m_necLock.second.GetCachedValue() && GetScrollableSpaceLength() < GetViewLength() + kInputShortContentMargin)
        return;
    DragContinue(point);
    // Scrolling pulls the focus away from the page that was pressed.
    // ComponentSwipiePage::OnTouchUp reports a tap only while the page has focus, so a drag does
    // not end as a tap.
    if (IsScrolling() && !HasFocus())
        RequestFocus();
}

void ComponentSwipie::OnTouchMovedOutside(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchMovedOutside(point, handled);
    // Outside the view only a drag that already scrolls is continued; a press that slips out
    // before that does not start scrolling.
    if (!IsMultiTouchEnabled() && IsScrolling())
        DragContinue(point);
}

void ComponentSwipie::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchUp(point, handled);
    if (IsMultiTouchEnabled())
        return;
    if (!IsEnabled() || !IsInputEnabled())
    {
        handled = false;
        return;
    }
    DragEnd(point);
    m_trackedTouchId = 0;
    handled = true;
}

void ComponentSwipie::OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPageArray::OnTouchUpHeldOutside(point, handled);
    if (IsMultiTouchEnabled())
        return;
    // A release outside ends the drag without asking whether the view is still enabled, and leaves
    // handled as the base call set it.
    DragEnd(point);
    m_trackedTouchId = 0;
}

// ---------------------------------------------------------------------------------------------
// Multi-touch: one touch owns the drag from its down to its up.

void ComponentSwipie::OnMultiTouchDown(UITouchInfo const& touch, bool& handled)
{
    ComponentGenericPageArray::OnMultiTouchDown(touch, handled);
    // The first finger wins: further touches are ignored while one is tracked or while the view
    // still reports scrolling.
    if (m_trackedTouchId != 0 || IsScrolling())
        return;
    // Touches arrive in screen coordinates, while the drag functions work in the client space of
    // this view, as in the single-touch handlers.
    _Vector3<float> const client = ScreenToClient(_Vector3<float>(touch.m_position.x, touch.m_position.y, 0.0f));
    DragBegin(_Vector2<float>(client.x, client.y));
    m_trackedTouchId = touch.m_touchId;
    handled = true;
}

void ComponentSwipie::OnMultiTouchMoved(UITouchInfo const& touch, bool& handled)
{
    ComponentGenericPageArray::OnMultiTouchMoved(touch, handled);
    // Moves of any finger other than the one that began the drag are ignored, so two fingers
    // cannot pull the row back and forth.
    if (touch.m_touchId != m_trackedTouchId || IsChildScrolling())
        return;
    Component* owner = touch.m_owner;
    // Another pane that owns the touch and is already scrolling keeps it, so nested panes do not
    // move together. The order of the tests matters: the cast is valid only after the type check.
    bool const ownerIsScrollingPane = owner != nullptr && owner != this &&
                                      owner->IsInstanceOf(ComponentGenericScrollingPane::GetTypeInfoStatic()) &&
                                      static_cast<ComponentGenericScrollingPane*>(owner)->IsScrolling();
    if (ownerIsScrollingPane)
        return;
    _Vector3<float> const client = ScreenToClient(_Vector3<float>(touch.m_position.x, touch.m_position.y, 0.0f));
    DragContinue(_Vector2<float>(client.x, client.y));
    // Ownership is taken over only once the drag has turned into scrolling. Until then the
    // component under the finger keeps the touch, and a plain tap still reaches it. Whatever had
    // the focus drops it first, so that it does not treat the release as its own tap.
    if (IsScrolling() && owner != this)
    {
        UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
        Component* focused = manager->GetFocusedComponent();
        if (focused != nullptr && focused != this)
            focused->DropFocus();
        manager->RequestTouchOwnership(touch.m_touchId, this);
    }
    handled = true;
}

void ComponentSwipie::OnMultiTouchUp(UITouchInfo const& touch, bool& handled)
{
    ComponentGenericPageArray::OnMultiTouchUp(touch, handled);
    // Lifting a finger that does not own the drag changes nothing; the tracked finger goes on
    // dragging.
    if (touch.m_touchId != m_trackedTouchId)
        return;
    _Vector3<float> const client = ScreenToClient(_Vector3<float>(touch.m_position.x, touch.m_position.y, 0.0f));
    DragEnd(_Vector2<float>(client.x, client.y));
    m_trackedTouchId = 0;
    handled = true;
}

// ---------------------------------------------------------------------------------------------
// Taps.

void ComponentSwipie::OnChildPageTapped(ComponentSwipiePage const* page)
{
    if (page == nullptr || !IsEnabled() || !IsInputEnabled() || page->GetParentSwipie() != this)
        return;
    // The range is checked while the index is still signed: -1 would become 4294967295 in the
    // unsigned overload called below.
    int const index = page->GetPageIndex();
    if (index < 0 || index >= GetNumPages())
        return;
    OnChildPageTapped(static_cast<unsigned int>(index));
}

void ComponentSwipie::OnChildPageTapped(unsigned int pageIndex)
{
    if (!IsEnabled() || !IsInputEnabled())
        return;
    bool handled = false;
    // A tap on the current page and a tap on another page raise different events. Listeners run
    // before the target page is set, so the scroll to the tapped page starts after they have
    // reacted.
    if (static_cast<int>(pageIndex) == m_currentPage.second.GetCachedValue())
    {
        m_onHighlightedPageTappedEvent.Invoke(handled);
    }
    else
    {
        m_onPageTappedEvent.Invoke(static_cast<int>(pageIndex), handled);
        if (m_scrollToTappedPage.second.GetCachedValue())
        {
            // Leaving here keeps the snapping below from computing a landing velocity on top of
            // the move to the tapped page.
            m_targetPage.second.SetValue(static_cast<int>(pageIndex));
            return;
        }
    }
    if (m_snapToPages.second.GetCachedValue())
        RecalculateVelocityToLandOnPage();
}

// ---------------------------------------------------------------------------------------------
// The scroll bar.

void ComponentSwipie::FindScrollBar()
{
    // A bar found directly under the view uses the view itself as its track. Otherwise both the
    // container and the bar inside it are looked up, and either may end up null, which
    // UpdateScrollBar checks.
    m_scrollBarContainer = this;
    m_scrollBar = nullptr;
    Component* bar = FindChildComponent(AsciiString(kScrollBarId));
    if (bar != nullptr && bar->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
        m_scrollBar = static_cast<ComponentVisual*>(bar);
    else
    {
        Component* container = FindChildComponent(AsciiString(kScrollBarContainerId));
        m_scrollBarContainer = container != nullptr && container->IsInstanceOf(ComponentVisual::GetTypeInfoStatic())
                                   ? static_cast<ComponentVisual*>(container)
                                   : nullptr;
        bar = m_scrollBarContainer != nullptr ? m_scrollBarContainer->FindChildComponent(AsciiString(kScrollBarId)) : nullptr;
        if (bar != nullptr && bar->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
            m_scrollBar = static_cast<ComponentVisual*>(bar);
    }
    // Cleared even when nothing was found, so a view without a bar does not search its children on
    // every update.
    m_scrollBarLookup = false;
}

void ComponentSwipie::UpdateScrollBar(float seconds)
{
    if (m_scrollBarLookup)
        FindScrollBar();
    if (m_scrollBar == nullptr || m_scrollBarContainer == nullptr)
        return;
    bool const vertical = IsVertical();
    // The track is measured along the scroll axis and the thickness across it. The thickness also
    // serves as the shortest length the bar may shrink to.
    float const track = SwipieProperty::Get(m_scrollBarContainer, vertical ? "height" : "width", 0.0f);
    float const thickness = SwipieProperty::Get(m_scrollBar, vertical ? "width" : "height", 0.0f);
    float const scrolled = GetScrolledPercentage();
    float visible = GetVisibleScrollPercentage();
    float const minimum = m_minScrollbarPercentageSize.second.GetCachedValue();
    // The visible share sets the bar length, raised to the minimum so that the bar stays
    // noticeable for very long content.
    visible = visible <= minimum ? minimum : std::min(visible, 1.0f);
    // With a track of 200, a visible share of 0.25 and a scrolled share of 0.5, start is 200 * 0.5
    // * 0.75 = 75 and end is 200 * (0.25 + 0.375) = 125, a bar of length 50. At a scrolled share
    // of 1 it spans 150 to 200.
    float start = track * scrolled * (1.0f - visible);
    start = start > 0.0f ? std::min(start, track - thickness) : 0.0f;
    float end = track * (visible + scrolled * (1.0f - visible));
    // The clamps squash the bar against the end when the row is pulled too far. In the same
    // example with thickness 10, a scrolled share of -0.1 gives start 0 and end 35, so the bar
    // shrinks from 50 to 35.
    end = end > thickness ? std::min(end, track) : thickness;
    _Vector3<float> position = SwipieProperty::Get(m_scrollBar, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    (vertical ? position.y : position.x) = start;
    SwipieProperty::Set(m_scrollBar, "position", position);
    SwipieProperty::Set(m_scrollBar, vertical ? "height" : "width", end - start);

    float const fadeOut = m_scrollbarFadeOutRate.second.GetCachedValue();
    // A fade-out rate of zero switches fading off and keeps the bar at full opacity.
    if (fadeOut == 0.0f)
        m_scrollBarOpacity = 1.0f;
    else
    {
        // The bar also counts as idle when there is nowhere to scroll, even if the view is in
        // another state.
        bool const idle = m_state == SwipieState::SWIPIESTATE_IDLE || visible >= 1.0f || GetMinScrollPos() == GetMaxScrollPos();
        if (!idle)
        {
            // Each moving frame reloads the wait, so the fade-out starts only after an unbroken
            // idle period. Rates are opacity per second: a fade-out rate of 0.5 takes two seconds
            // from 1 to 0.
            m_scrollBarFadeWait = m_scrollbarFadeOutWait.second.GetCachedValue();
            m_scrollBarOpacity = std::min(m_scrollBarOpacity + m_scrollbarFadeInRate.second.GetCachedValue() * seconds, 1.0f);
        }
        else if (m_scrollBarFadeWait > 0.0f)
            m_scrollBarFadeWait -= seconds;
        else
            m_scrollBarOpacity = std::max(m_scrollBarOpacity - fadeOut * seconds, 0.0f);
    }
    // Opacity 0.5 with a base alpha of 200 gives 100. The limits keep the result within 0 to 255,
    // because it must fit the top byte of the packed colour.
    int alpha = static_cast<int>(m_scrollBarOpacity * m_scrollbarBaseAlpha.second.GetCachedValue());
    if (alpha < 1)
        alpha = 0;
    else if (alpha > kMaxAlpha - 1)
        alpha = kMaxAlpha;
    Colour const colour = SwipieProperty::Get(m_scrollBar, "colour", Colour::White);
    // Only the alpha is replaced; red, green and blue stay as they were set on the bar. The cast
    // to unsigned comes before the shift because an alpha of 128 or more would not fit a signed
    // 32-bit value.
    SwipieProperty::Set(m_scrollBar, "colour", Colour((static_cast<u32>(alpha) << 24) | (colour.GetRed() << 16) |
                                                      (colour.GetGreen() << 8) | colour.GetBlue()));
}

// ---------------------------------------------------------------------------------------------
// The page dots.

void ComponentSwipie::UpdateSwipieDots()
{
    bool const enabled = m_swipieDotsEnabled.second.GetCachedValue();
    Component* found = GetComponent(AsciiString(kDotsId));
    bool const isDots = found != nullptr && found->IsInstanceOf(ComponentSwipieDotsContainer::GetTypeInfoStatic());
    // Switching the dots off disables the child but keeps it, so it can be enabled again without
    // being made anew.
    if (isDots && !enabled)
    {
        found->SetEnabled(false);
        return;
    }
    ComponentSwipieDotsContainer* dots = isDots ? static_cast<ComponentSwipieDotsContainer*>(found) : nullptr;
    if (found == nullptr)
    {
        if (!enabled)
            return;
        // The ticket is held to the end of this block, covering the creation of the child, its
        // size and its dock.
        SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = RequestModifyDescendantTree();
        GameCoreEntity* made = GetOrCreateChild(IDString(kDotsId), ComponentSwipieDotsContainer::GetTypeInfoStatic());
        if (made == nullptr)
            return;
        dots = static_cast<ComponentSwipieDotsContainer*>(made);
        SwipieProperty::Set(dots, "width", kDotsSize);
        SwipieProperty::Set(dots, "height", kDotsSize);
        dots->SetDock(QuoinUI::UIDock::Bottom);
    }
    // Reached with null when a child named "dots" exists but is of another type; it is left alone
    // and no second one is made.
    if (dots == nullptr)
        return;
    dots->SetEnabled(true);
    // The early returns above leave the flag set, so a rebuild requested while the dots were off
    // is done on the first update after they are enabled.
    if (m_dotsRebuild)
    {
        dots->RebuildCachedDotsArray();
        m_dotsRebuild = false;
    }
}

} // namespace Vantle
