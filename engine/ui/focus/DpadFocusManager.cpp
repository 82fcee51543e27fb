/*
 * Keeps one on-screen item focused for gamepad, keyboard and touch-surface control, moves that
 * focus by direction and turns a select into an emulated touch. Each update rebuilds the list of
 * reachable focusables from the UI tree, settles which of them has focus, then reads the input and
 * either presses or moves. The list must be rebuilt before the choice, because focus is kept only
 * while its holder is still in the list. Touch events arrive through a separate entry point and
 * leave a movement delta that the next update adds to a swipe total. The last focused item is
 * remembered after focus is lost, so that focus can return to it.
 */
#include "ui/focus/DpadFocusManager.h"

#include "core/math/Vector2.h"
#include "definitions/InputEventParameters.h"
#include "ui/callbacks/CRUDScript.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/Component.h"
#include "ui/focus/BaseFocusableComponent.h"
#include "ui/focus/IDpadFocusInput.h"
#include "ui/focus/QuoinUIFocusableComponent.h"
#include "ui/visual/ComponentVisual.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

// Swipe travel is divided by this, so each unit of surface movement counts three times before the
// speed gain is applied.
static const float kSwipeDivisor = 1.0f / 3.0f;
static const float kFirstRepeatDelaySeconds = 0.4f;
static const float kRepeatIntervalSeconds = 0.1f;
static const float kSwipeGain = 30.0f;
/// A surface touch counts as moved once it is this far (normalised) from where it went down.
static const float kTouchMovedDistance = 0.01f;
/// The initial choice starts below any priority a screen gives.
static const float kLowestPriority = -99999.0f;
/// A focusable that requests focus wins the initial choice with this priority.
static const float kRequestedPriority = 1000000000.0f;
/// Gap between the focused component's edge and the area searched off its line.
static const float kSearchGap = 5.0f;
// All bits set marks a record that belongs to no numbered touch.
static const u32 kNoTouchId = 0xFFFFFFFFu;

// Key ids of the input manager's numbering.
static const u32 kKeySelect = 58;
static const u32 kKeyUp = 95;
static const u32 kKeyLeft = 97;
static const u32 kKeyRight = 98;
static const u32 kKeyDown = 100;
static const u32 kKeyDPadUp = 219;
static const u32 kKeyDPadDown = 220;
static const u32 kKeyDPadLeft = 221;
static const u32 kKeyDPadRight = 222;
static const u32 kKeyGamepadA = 223;
static const u32 kKeyLeftStickX = 234;
static const u32 kKeyLeftStickY = 235;
static const u32 kKeyRightStickX = 236;
static const u32 kKeyRightStickY = 237;

/// Device kinds of the system game-controller device (15 is reserved for a kind no device reports).
static const u32 kDeviceKindGameController = 14;
static const u32 kDeviceKindGameControllerOther = 15;
static const u32 kProfileExtendedGamepad = 1;

// May return null, so callers test the result and fall back to a zero screen size or an empty
// tree.
static QuoinUI::IUserInterfaceHost* Host()
{
    return QuoinUI::GetUserInterfaceHost();
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. A button whose
// top is 400 is outside a strip that ends at 400, which keeps tightly stacked rows apart in
// MoveFocus.
static bool Overlaps(VantleRectangleT<float> const& a, VantleRectangleT<float> const& b)
{
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

static _Vector2<float> Centre(VantleRectangleT<float> const& rectangle)
{
    return _Vector2<float>((rectangle.left + rectangle.right) * 0.5f, (rectangle.top + rectangle.bottom) * 0.5f);
}

static float Length(_Vector2<float> const& vector)
{
    return std::sqrt(vector.x * vector.x + vector.y * vector.y);
}

DpadFocusManager::DpadFocusManager()
    : m_focused(), m_pendingRequest(), m_pendingRequestSpoofs(false), m_knownFocusables(), m_selectHeld(false),
      m_remembered(), m_swipeAccumulator(0.0f, 0.0f), m_swipeDivisor(kSwipeDivisor),
      m_firstRepeatDelay(kFirstRepeatDelaySeconds), m_repeatInterval(kRepeatIntervalSeconds), m_repeatTimer(0.0f),
      m_repeatCount(0), m_swipeGain(kSwipeGain), m_touchStart(0.0f, 0.0f), m_touchLast(0.0f, 0.0f),
      m_touchDelta(0.0f, 0.0f), m_touchActive(false), m_touchMoved(false), m_enabled(true),
      m_lastDirection(DIRECTION_NONE), m_touchRecord(), m_focusChangedListeners()
{
    m_touchRecord.m_touchId = kNoTouchId;
}

DpadFocusManager::~DpadFocusManager()
{
    // Listeners go first, so nothing released below can reach them. The focusables keep a raw
    // pointer to this manager, so their references are dropped while it still exists.
    m_focusChangedListeners.Clear();
    m_remembered.Reset();
    m_knownFocusables.clear();
    m_focused.Reset();
}

// ---------------------------------------------------------------------------------------------
// The per-frame step.

void DpadFocusManager::Update(float seconds)
{
    // Backwards: an invalid entry is removed on the spot.
    for (size_t i = m_knownFocusables.size(); i-- > 0;)
    {
        // The local copy holds a reference, so the focusable stays alive through its own update
        // and through the erase of its list entry.
        FocusablePtr const focusable = m_knownFocusables[i];
        if (focusable->IsValid())
            focusable->Update(seconds);
        else
            m_knownFocusables.erase(m_knownFocusables.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Runs after the purge, so only valid entries are carried over, and before the focus choice,
    // which tests membership in the new list.
    CalculateKnownObjectsFromQuoinUI();
    if (!m_enabled || GetNumberOfControllers() == 0)
    {
        // Remembered is kept, so that focus returns to it when a controller comes back.
        m_focused.Reset();
        // Clearing the pointer directly bypasses SetFocusedComponent, so the focus-changed
        // listeners are not called here. The list was rebuilt just above, so the entries still get
        // SetFocus(false) and their highlights can shrink.
        UnfocusAll();
        return;
    }
    // Current focus is preferred, then the remembered focusable, then the initial choice. The
    // first two count only while they are in the rebuilt list, so a component that was hidden or
    // fully covered this frame loses focus here.
    FocusablePtr candidate = IsKnown(m_focused.Get()) ? m_focused : FocusablePtr();
    if (!candidate && IsKnown(m_remembered.Get()))
        candidate = m_remembered;
    if ((!candidate || !candidate->IsValid()) && !m_knownFocusables.empty())
        candidate = ChooseInitialFocus();
    // The request is taken and cleared before it is examined, so it lasts one update. If its
    // component is not in the list now, the request is dropped and not retried later.
    Component* requested = m_pendingRequest.Get();
    bool const spoof = m_pendingRequestSpoofs;
    m_pendingRequest.Clear();
    m_pendingRequestSpoofs = false;
    ComponentVisual* requestedVisual = dynamic_cast<ComponentVisual*>(requested);
    FocusablePtr requestedFocusable;
    if (requestedVisual != nullptr && requestedVisual->GetAllowDpadFocus() &&
        FindKnownComponentFocusable(requestedVisual, requestedFocusable))
    {
        // A spoofed request presses its target without giving it focus. The early return also
        // skips this frame's focus choice and navigation input.
        if (spoof)
        {
            SpoofTouchAtComponent(requestedFocusable);
            return;
        }
        candidate = requestedFocusable;
    }
    SetFocusedComponent(candidate);
    if (!m_focused)
        return;
    // Reached only with a focused item, so the repeat timer and the swipe total stand still while
    // nothing has focus. The focusable may rewrite the flags before they are acted on.
    NavigationInput input = CollectNavigationInput(seconds);
    m_focused->HandleNavigationInput(input.m_up, input.m_down, input.m_left, input.m_right, input.m_select,
                                     input.m_selectReleased);
    // Select wins over movement: a frame that presses never also moves the focus.
    if (input.m_select)
    {
        SpoofTouchAtFocusedComponent();
        return;
    }
    FocusablePtr const before = m_focused;
    if (input.m_up || input.m_down || input.m_left || input.m_right)
        MoveFocus(input);
    // A successful step uses up the swipe, so the next one needs a full swipe again. If no
    // neighbour was found the total is kept.
    if (before && m_focused && before != m_focused)
        m_swipeAccumulator = _Vector2<float>(0.0f, 0.0f);
}

DpadFocusManager::FocusablePtr DpadFocusManager::ChooseInitialFocus()
{
    // The list must not be empty, since an entry is returned even when none is valid (index 0
    // then). With priorities 0, 5, 5 the second entry wins. If the first one requests focus, best
    // becomes 1000000000 and the later fives no longer beat it.
    float best = kLowestPriority;
    size_t chosen = 0;
    for (size_t i = 0; i < m_knownFocusables.size(); ++i)
    {
        BaseFocusableComponent* focusable = m_knownFocusables[i].Get();
        if (focusable == nullptr || !focusable->IsValid())
            continue;
        // Strictly greater: among equal priorities the one found first wins.
        if (focusable->GetPriority() > best)
        {
            best = focusable->GetPriority();
            chosen = i;
        }
        // Every request met is consumed; the last one wins.
        if (focusable->GetRequestsFocus())
        {
            focusable->SetRequestsFocus(false);
            best = kRequestedPriority;
            chosen = i;
        }
    }
    return m_knownFocusables[chosen];
}

bool DpadFocusManager::IsKnown(BaseFocusableComponent const* focusable) const
{
    if (focusable == nullptr)
        return false;
    for (FocusablePtr const& known : m_knownFocusables)
    {
        if (known.Get() == focusable)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The focusables.

void DpadFocusManager::CalculateKnownObjectsFromQuoinUI()
{
    // Built beside the old list, which must stay intact until the swap because FocusableFor
    // searches it for focusables to reuse. Entries that do not come from the UI tree are carried
    // over first and in order. With no host or root they are all that remains.
    std::vector<FocusablePtr> known;
    for (FocusablePtr const& focusable : m_knownFocusables)
    {
        if (!focusable->IsQuoinUI())
            known.push_back(focusable);
    }
    QuoinUI::IUserInterfaceHost* host = Host();
    Component* root = host != nullptr ? host->GetRootComponent() : nullptr;
    _Vector2<float> const screenSize = host != nullptr ? host->GetScreenSize() : _Vector2<float>(0.0f, 0.0f);
    for (Component* screen = root != nullptr ? root->GetFirstChild() : nullptr; screen != nullptr;
         screen = screen->GetNextSibling())
    {
        // Only root children that are their own parent screen are walked, and the screen itself is
        // never a candidate. The host cannot be null here, because the screen was reached through
        // its root.
        if (screen->GetParentScreen() != screen || host->ShouldSkipUpdateScreen(screen))
            continue;
        for (Component* component = screen->GetIterateNext(screen); component != nullptr;)
        {
            bool skipChildren = true;
            bool const skipped = ShouldSkip(component, skipChildren);
            ComponentVisual* visual = skipped ? nullptr : dynamic_cast<ComponentVisual*>(component);
            if (visual != nullptr && visual->GetAllowDpadFocus())
            {
                // Clamps the bounds to the screen without letting them invert. On a screen 1000
                // wide, a component from 1200 to 1300 gets left 1200 and right max(1000, 1200) =
                // 1200, so its width is zero and the test below rejects it.
                VantleRectangleT<float> visible = visual->GetScreenBounds();
                visible.left = std::max(visible.left, 0.0f);
                visible.top = std::max(visible.top, 0.0f);
                visible.right = std::max(std::min(visible.right, screenSize.x), visible.left);
                visible.bottom = std::max(std::min(visible.bottom, screenSize.y), visible.top);
                bool passedTarget = false;
                root->ClipRectangleByBlockingComponent(visible, visual, passedTarget);
                // The clipped rectangle only decides whether some part is left to reach. It is not
                // stored as the focusable's bounds.
                if (visible.left < visible.right && visible.top < visible.bottom)
                    known.push_back(FocusableFor(visual));
            }
            component = skipChildren ? component->GetIterateNextSkipChildren(screen) : component->GetIterateNext(screen);
        }
    }
    m_knownFocusables.swap(known);
}

DpadFocusManager::FocusablePtr DpadFocusManager::FocusableFor(ComponentVisual* component)
{
    // Reusing the focusable keeps the component's highlight going across frames.
    FocusablePtr focusable;
    if (FindKnownComponentFocusable(component, focusable))
        return focusable;
    // The remembered focusable may have left the list while its component was hidden. Returning
    // the same object, not a new one, lets Update find it by address and give focus back when the
    // component reappears.
    if (m_remembered && m_remembered->IsQuoinUI() &&
        static_cast<QuoinUIFocusableComponent*>(m_remembered.Get())->GetComponent() == component)
        return m_remembered;
    return FocusablePtr(new QuoinUIFocusableComponent(this, component));
}

bool DpadFocusManager::ShouldSkip(Component* component, bool& skipChildren)
{
    // The return value rejects the component itself, and skipChildren decides whether its subtree
    // is passed over too. Skipping the subtree is the default, since children of a disabled or
    // invisible parent cannot be reached either.
    skipChildren = true;
    // The UI manager's own skip rule: deleted and disabled components are not updated.
    if (component == nullptr || component->IsMarkedForDeletion() || !component->IsEnabled() ||
        !component->GetIsInputEnabled() || !component->IsVisible())
        return true;
    ComponentVisual* visual = dynamic_cast<ComponentVisual*>(component);
    if (visual == nullptr)
    {
        // A component without a visual cannot take focus but may contain some that can, so only
        // the component itself is skipped.
        skipChildren = false;
        return true;
    }
    Component* screen = visual->GetParentScreen();
    if (!visual->IsOnScreen() || screen == nullptr)
        return true;
    QuoinUI::IUserInterfaceHost* host = Host();
    skipChildren = host != nullptr && host->ShouldSkipUpdateScreen(screen);
    return skipChildren;
}

// With no input service the count is zero, which Update treats like having no controller
// connected.
u32 DpadFocusManager::GetNumberOfControllers()
{
    QuoinUI::IDpadFocusInput* input = QuoinUI::GetDpadFocusInput();
    return input != nullptr ? input->GetNumberOfConnectedControllers() : 0;
}

bool DpadFocusManager::FindKnownComponentFocusable(ComponentVisual* component, FocusablePtr& out) const
{
    for (FocusablePtr const& focusable : m_knownFocusables)
    {
        // The cast relies on IsQuoinUI being true only for QuoinUIFocusableComponent, so it must
        // be tested first.
        if (focusable->IsQuoinUI() && static_cast<QuoinUIFocusableComponent*>(focusable.Get())->GetComponent() == component)
        {
            out = focusable;
            return true;
        }
    }
    out.Reset();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Focus state.

void DpadFocusManager::SetFocusedComponent(FocusablePtr const& focusable)
{
    if (focusable == m_focused)
        return;
    // Both are copied before anything changes, because the argument may refer to a member or list
    // entry that the calls below alter. The previous holder is cleared separately, since it may no
    // longer be in the list.
    FocusablePtr const previous = m_focused;
    FocusablePtr const next = focusable;
    m_focused = next;
    if (previous)
        previous->SetFocus(false);
    for (size_t i = m_knownFocusables.size(); i-- > 0;)
    {
        FocusablePtr const entry = m_knownFocusables[i];
        if (entry != next)
            entry->SetFocus(false);
    }
    if (next)
    {
        // Its call back into this method finds it focused already.
        next->SetFocus(true);
        // Updated only for a real focusable, so setting an empty focus leaves the remembered one
        // in place.
        m_remembered = next;
    }
    // Sent last, when every focus flag is settled. The nested call made by SetFocus(true) returns
    // early, so one change is announced once.
    m_focusChangedListeners.Dispatch(previous, next);
}

void DpadFocusManager::UnfocusAll()
{
    for (size_t i = m_knownFocusables.size(); i-- > 0;)
    {
        FocusablePtr const entry = m_knownFocusables[i];
        entry->SetFocus(false);
    }
}

Component* DpadFocusManager::GetFocusedComponent() const
{
    if (!m_focused || !m_focused->IsValid() || !m_focused->IsQuoinUI())
        return nullptr;
    return static_cast<QuoinUIFocusableComponent*>(m_focused.Get())->GetComponent();
}

bool DpadFocusManager::IsChildFocused(Component const* component) const
{
    Component const* focused = GetFocusedComponent();
    return focused != nullptr && focused->IsAncestor(component);
}

float DpadFocusManager::GetQuoinUIComponentLerp(ComponentVisual const* component) const
{
    if (component == nullptr)
        return 0.0f;
    for (FocusablePtr const& focusable : m_knownFocusables)
    {
        if (!focusable->IsQuoinUI() || static_cast<QuoinUIFocusableComponent*>(focusable.Get())->GetComponent() != component)
            continue;
        // Progress counts up after either change, so it is inverted while focus is being lost. A
        // quarter of the way through the duration, a gaining component gives 0.25 and a losing one
        // 0.75. One that is not in the list gives 0.
        float const t = focusable->GetFocusProgress();
        if (focusable->HasFocus())
            return t;
        return focusable->IsLosingFocus() ? 1.0f - t : 0.0f;
    }
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Pressing.

void DpadFocusManager::SpoofTouchAtComponent(FocusablePtr const& focusable)
{
    if (!focusable || !focusable->IsValid())
        return;
    QuoinUI::IUserInterfaceHost* host = Host();
    QuoinUI::IDpadFocusInput* input = QuoinUI::GetDpadFocusInput();
    _Vector2<float> const screenSize = host != nullptr ? host->GetScreenSize() : _Vector2<float>(0.0f, 0.0f);
    if (input == nullptr || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return;
    // The touch is sent in fractions of the screen: bounds 100 to 300 by 200 to 400 on a 1000 by
    // 800 screen have their centre at (200, 300) and give (0.2, 0.375). The size test above
    // prevents a division by zero and also covers a missing host.
    _Vector2<float> const centre = Centre(focusable->GetBounds());
    // Counted as running inside a script, as the press a script would make.
    ++QuoinUI::CRUDScript::s_stackDepth;
    input->SpoofTouch(_Vector2<float>(centre.x / screenSize.x, centre.y / screenSize.y));
    --QuoinUI::CRUDScript::s_stackDepth;
}

void DpadFocusManager::SpoofTouchAtFocusedComponent()
{
    SpoofTouchAtComponent(m_focused);
}

// ---------------------------------------------------------------------------------------------
// Navigation input.

DpadFocusManager::NavigationInput DpadFocusManager::CollectNavigationInput(float seconds)
{
    NavigationInput flags;
    QuoinUI::IDpadFocusInput* input = QuoinUI::GetDpadFocusInput();
    if (input == nullptr)
        return flags;
    // Indexed by the direction constants, with an empty slot for no direction. The key tables
    // below start at up, hence their d - 1; all of these orders must stay in step.
    bool* const directionFlags[] = {nullptr, &flags.m_up, &flags.m_down, &flags.m_left, &flags.m_right};

    // The held flag outlives the frame, so the release is reported once, on the first update that
    // finds both keys up.
    if (input->IsKeyDown(kKeyGamepadA) || input->IsKeyDown(kKeySelect))
    {
        flags.m_select = true;
        m_selectHeld = true;
    }
    else if (m_selectHeld)
    {
        flags.m_selectReleased = true;
        m_selectHeld = false;
    }

    // Holds the one direction that goes through the repeat timer. Later sources overwrite earlier
    // ones: arrow keys, then sticks, then the D-pad of extended gamepads. Within a loop the last
    // match wins, so right beats left, down and up.
    i32 direction = DIRECTION_NONE;
    static const u32 kArrowKeys[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
    for (i32 d = DIRECTION_UP; d <= DIRECTION_RIGHT; ++d)
    {
        if (input->IsKeyPressed(kArrowKeys[d - 1]))
            direction = d;
    }

    u32 const kind = input->GetControllerDeviceType();
    if (kind == kDeviceKindGameController || kind == kDeviceKindGameControllerOther)
    {
        float const leftX = input->GetAxisValue(kKeyLeftStickX);
        float const rightX = input->GetAxisValue(kKeyRightStickX);
        float const leftY = input->GetAxisValue(kKeyLeftStickY);
        float const rightY = input->GetAxisValue(kKeyRightStickY);
        // On each axis the stick pushed further counts. Vertical is tested after horizontal, so
        // any non-zero y replaces the sideways result, and positive y means down.
        float const x = std::fabs(rightX) > std::fabs(leftX) ? rightX : leftX;
        float const y = std::fabs(rightY) > std::fabs(leftY) ? rightY : leftY;
        i32 stick = DIRECTION_NONE;
        if (x > 0.0f)
            stick = DIRECTION_RIGHT;
        else if (x < 0.0f)
            stick = DIRECTION_LEFT;
        if (y > 0.0f)
            stick = DIRECTION_DOWN;
        else if (y < 0.0f)
            stick = DIRECTION_UP;
        if (stick != DIRECTION_NONE)
            direction = stick;

        static const u32 kDPadKeys[] = {kKeyDPadUp, kKeyDPadDown, kKeyDPadLeft, kKeyDPadRight};
        u32 const limit = input->GetControllerLimit();
        for (u32 index = 0; index < limit; ++index)
        {
            if (input->GetAppleControllerProfileType(index) != kProfileExtendedGamepad)
                continue;
            for (i32 d = DIRECTION_UP; d <= DIRECTION_RIGHT; ++d)
            {
                if (input->IsDown(kDPadKeys[d - 1], index))
                    direction = d;
            }
        }
        // These edges set flags directly and bypass the repeat timer, so several directions can be
        // set at once; MoveFocus ranks them.
        for (u32 index = 0; index < limit; ++index)
        {
            bool const extended = input->GetAppleControllerProfileType(index) == kProfileExtendedGamepad;
            for (i32 d = DIRECTION_UP; d <= DIRECTION_RIGHT; ++d)
            {
                u32 const key = kDPadKeys[d - 1];
                // Other gamepads step when the D-pad is let go, and not while a surface touch moves.
                bool const edge = extended ? input->IsPressed(key, index)
                                           : (!m_touchMoved && input->WasDown(key, index) && !input->IsDown(key, index));
                if (edge)
                    *directionFlags[d] = true;
            }
        }
    }

    // A held direction counts down, while a change or release resets the timer so that the next
    // press steps at once. With the default delays, holding a key steps at 0 seconds, about 0.4
    // seconds later, and then about every 0.1 seconds.
    if (direction != DIRECTION_NONE && direction == m_lastDirection)
    {
        m_repeatTimer -= seconds;
    }
    else
    {
        m_repeatTimer = 0.0f;
        m_repeatCount = 0;
    }
    m_lastDirection = direction;
    if (direction >= DIRECTION_UP && direction <= DIRECTION_RIGHT && m_repeatTimer <= 0.0f)
    {
        m_repeatTimer = m_repeatCount == 0 ? m_firstRepeatDelay : m_repeatInterval;
        ++m_repeatCount;
        *directionFlags[direction] = true;
    }

    if (m_touchActive)
    {
        // The gain grows with speed, so a fast swipe needs less travel. With the default settings
        // a delta of 0.05 has gain 2.5 and adds 0.05 * 3 * 2.5 = 0.375, passing 1 on the third
        // update. A delta of 0.01 has gain 1.3 and adds only 0.039, which takes 26 updates.
        float const gain = Length(m_touchDelta) * m_swipeGain + 1.0f;
        m_swipeAccumulator.x += m_touchDelta.x / m_swipeDivisor * gain;
        m_swipeAccumulator.y += m_touchDelta.y / m_swipeDivisor * gain;
    }
    else
    {
        m_swipeAccumulator = _Vector2<float>(0.0f, 0.0f);
    }
    // Clamping to exactly 1 with a strict comparison means the total alone does not step again;
    // more movement the same way does. It also keeps surplus travel from piling up, so turning
    // back takes effect sooner.
    if (m_swipeAccumulator.x > 1.0f)
    {
        flags.m_right = true;
        m_swipeAccumulator.x = 1.0f;
    }
    else if (m_swipeAccumulator.x < -1.0f)
    {
        flags.m_left = true;
        m_swipeAccumulator.x = -1.0f;
    }
    if (m_swipeAccumulator.y > 1.0f)
    {
        flags.m_down = true;
        m_swipeAccumulator.y = 1.0f;
    }
    else if (m_swipeAccumulator.y < -1.0f)
    {
        flags.m_up = true;
        m_swipeAccumulator.y = -1.0f;
    }
    return flags;
}

// ---------------------------------------------------------------------------------------------
// Directional move.

namespace
{

struct Candidate
{
    DpadFocusManager::FocusablePtr m_focusable;
    float m_distance;
};

// Strict comparison, as std::sort requires. Candidates at equal distance may come out in either
// order.
bool CompareDistanceToPoint(Candidate const& a, Candidate const& b)
{
    return a.m_distance < b.m_distance;
}

} // namespace

void DpadFocusManager::MoveFocus(NavigationInput const& input)
{
    QuoinUI::IUserInterfaceHost* host = Host();
    _Vector2<float> const screen = host != nullptr ? host->GetScreenSize() : _Vector2<float>(0.0f, 0.0f);
    float const width = screen.x;
    float const height = screen.y;
    float const far = width > height ? width : height;
    // Copied, since the focused item may change at the end of this method. Callers must make sure
    // that there is one.
    VantleRectangleT<float> const focused = m_focused->GetBounds();
    _Vector2<float> const centre = Centre(focused);

    // Each beam is a strip as wide or high as the focused item, from its centre to beyond the
    // screen edge. For an item 400 to 600 by 300 to 400 on a 1000 by 800 screen, the right beam is
    // 500 to 2000 by 300 to 400, and the right search area is 605 to 1000 by 0 to 800.
    VantleRectangleT<float> const up(focused.left, -far, focused.right, centre.y);
    VantleRectangleT<float> const down(focused.left, centre.y, focused.right, far + height);
    VantleRectangleT<float> const left(-far, focused.top, centre.x, focused.bottom);
    VantleRectangleT<float> const right(centre.x, focused.top, far + width, focused.bottom);

    // Sideways wins over up and down, left over right, up over down.
    VantleRectangleT<float> beam;
    VantleRectangleT<float> area;
    if (input.m_left)
    {
        beam = left;
        area = VantleRectangleT<float>(0.0f, 0.0f, focused.left - kSearchGap, height);
    }
    else if (input.m_right)
    {
        beam = right;
        area = VantleRectangleT<float>(focused.right + kSearchGap, 0.0f, width, height);
    }
    else if (input.m_up)
    {
        beam = up;
        area = VantleRectangleT<float>(0.0f, 0.0f, width, focused.top - kSearchGap);
    }
    else
    {
        beam = down;
        area = VantleRectangleT<float>(0.0f, focused.bottom + kSearchGap, width, height);
    }

    std::vector<Candidate> inBeam;
    std::vector<Candidate> inArea;
    for (FocusablePtr const& focusable : m_knownFocusables)
    {
        // A negative priority keeps a focusable out of directional moves, although the initial
        // choice or a request can still pick it.
        if (focusable == m_focused || focusable->GetPriority() < 0.0f)
            continue;
        VantleRectangleT<float> const bounds = focusable->GetBounds();
        _Vector2<float> const offset(Centre(bounds).x - centre.x, Centre(bounds).y - centre.y);
        Candidate const candidate{focusable, Length(offset)};
        if (Overlaps(bounds, beam))
        {
            inBeam.push_back(candidate);
            continue;
        }
        // Off the line, a candidate beside the focused one in another direction is never reached
        // diagonally.
        bool const onAnyBeam = Overlaps(bounds, up) || Overlaps(bounds, down) || Overlaps(bounds, left) ||
                               Overlaps(bounds, right);
        if (!focusable->GetMustBeDirectlyNavigatedTo() && !onAnyBeam && Overlaps(bounds, area))
            inArea.push_back(candidate);
    }
    std::sort(inBeam.begin(), inBeam.end(), CompareDistanceToPoint);
    std::sort(inArea.begin(), inArea.end(), CompareDistanceToPoint);
    // An item on the line wins over one in the wider area even if it is much further away. When
    // both lists are empty the focus stays where it is.
    if (!inBeam.empty())
        SetFocusedComponent(inBeam.front().m_focusable);
    else if (!inArea.empty())
        SetFocusedComponent(inArea.front().m_focusable);
}

// ---------------------------------------------------------------------------------------------
// The touch surface.

void DpadFocusManager::ProcessInput(QuoinUI::Input::InputEventParameters const& parameters)
{
    _Vector2<float> const position = parameters.GetPosition();
    m_touchRecord.m_touchId = kNoTouchId;
    m_touchRecord.m_position = position;
    m_touchRecord.m_pressTime = 0;
    m_touchRecord.m_pressPosition = _Vector2<float>(0.0f, 0.0f);
    // Press, move and release are handled in this order, so one event may carry several of them. A
    // press sets the last position, so a move in the same event gives a zero delta.
    if (parameters.m_pressed)
    {
        m_touchStart = position;
        m_touchLast = position;
        m_touchDelta = _Vector2<float>(0.0f, 0.0f);
        m_touchActive = true;
        m_touchMoved = false;
    }
    if (parameters.m_moved)
    {
        bool handled = false;
        HandleInputTouchMoved(m_touchRecord, handled);
    }
    if (parameters.m_released)
    {
        // Ending the touch makes the next update clear the swipe total. The moved flag stays set
        // until the next press, so a D-pad let go after a swipe still does not count as a step.
        m_touchActive = false;
        m_touchDelta = _Vector2<float>(0.0f, 0.0f);
    }
}

void DpadFocusManager::HandleInputTouchMoved(UITouchInfo const& touch, bool&)
{
    _Vector2<float> const position = touch.m_position;
    // The delta is measured from the previous position and drives the swipe, while the moved test
    // measures from where the touch began. Once set, the moved flag stays on even if the finger
    // returns to its start.
    m_touchDelta = _Vector2<float>(position.x - m_touchLast.x, position.y - m_touchLast.y);
    m_touchLast = position;
    _Vector2<float> const fromStart(position.x - m_touchStart.x, position.y - m_touchStart.y);
    if (Length(fromStart) > kTouchMovedDistance)
        m_touchMoved = true;
}

} // namespace Vantle
