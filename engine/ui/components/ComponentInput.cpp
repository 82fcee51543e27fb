/*
 * Finds the components that a touch or key concerns, hands them the event and answers which
 * components block input. The searches descend the tree, skip whole subtrees that cannot take
 * part, and collect hits in ascending m_resolvedDrawLayer. The send methods convert the screen
 * point to client space and call a handler, which passes a shared handled flag to the listeners;
 * for a touch up or a touch down outside, an unset flag gives up the focus. Two further walks test
 * a point or a rectangle against blocking components. Focus changes are requested from the host,
 * which may be absent.
 */
#include "ui/components/Component.h"

#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "ui/callbacks/IUserInterfaceHost.h"

#include <vector>

// Input routing on the component side: which components take input, which lie under a touch or
// use a key, in what order they are offered it, and what each sender does with the handled flag
// and the focus. The UI manager walks the lists these searches fill; components never route on
// their own.

namespace Vantle
{

static QuoinUI::IUserInterfaceHost* InputHost()
{
    // The host can be null, so each caller checks it and has a fallback.
    return QuoinUI::GetUserInterfaceHost();
}

/// Edges count as inside.
static bool RectangleContains(VantleRectangleT<float> const& rectangle, _Vector2<float> const& point)
{
    return point.x >= rectangle.left && point.x <= rectangle.right && point.y >= rectangle.top &&
           point.y <= rectangle.bottom;
}

static bool RectangleIsEmpty(VantleRectangleT<float> const& rectangle)
{
    // Zero width or zero height is already empty, although RectangleContains would still accept a
    // point on such an edge.
    return rectangle.left >= rectangle.right || rectangle.top >= rectangle.bottom;
}

static bool RectangleContainsRectangle(VantleRectangleT<float> const& outer, VantleRectangleT<float> const& inner)
{
    // Shared edges are allowed, so a rectangle contains one equal to itself.
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool Component::UpdateMaskMatches() const
{
    QuoinUI::IUserInterfaceHost* host = InputHost();
    // Without a host all bits are set, so any nonzero effective mask matches. With one, a single
    // common bit is enough: 6 against 2 matches, 4 against 2 does not.
    u32 const managerMask = host != nullptr ? host->GetUpdateMask() : 0xFFFFFFFFu;
    return (static_cast<u32>(m_effectiveUpdateMask) & managerMask) != 0;
}

// ---------------------------------------------------------------------------------------------
// Searches.

bool Component::FindTouchedComponents(_Vector2<float> const& point, ComponentList& list)
{
    // Failing here drops the children as well, so a hidden or disabled parent takes its whole
    // subtree out of touch input.
    if (!IsEnabled() || !IsVisible() || !IsInputEnabled() || !UpdateMaskMatches())
        return false;
    // The subtree bounds prune the walk cheaply and may be read only when m_hasSubtreeBounds is
    // set. They are wider than the component itself, hence the separate PointInside test below.
    if (m_hasSubtreeBounds == 0 || !RectangleContains(m_subtreeBounds, point))
        return false;
    bool found = false;
    if (PointInside(point))
    {
        SortedInsertComponent(list, this);
        found = true;
    }
    QuoinUI::IUserInterfaceHost* host = InputHost();
    bool const isRoot = host != nullptr && host->GetRootComponent() == this;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // Below the root only screens take part, and only those the manager updates this frame.
        if (isRoot && (!child->IsScreen() || host->ShouldSkipUpdateScreen(child)))
            continue;
        // The loop goes on after a hit, so overlapping siblings all enter the list and the caller
        // can offer the touch to each.
        if (child->FindTouchedComponents(point, list))
            found = true;
    }
    return found;
}

bool Component::FindKeyPressComponents(u32 key, ComponentList& list)
{
    // Keys reach components that are hidden: a key binding works whatever is on screen.
    if (!IsEnabled() || !IsInputEnabled() || !UpdateMaskMatches())
        return false;
    bool found = false;
    // No position is involved, so unlike the touch search there is no pruning by bounds and each
    // eligible branch is walked.
    if (UsesKey(key))
    {
        SortedInsertComponent(list, this);
        found = true;
    }
    QuoinUI::IUserInterfaceHost* host = InputHost();
    bool const isRoot = host != nullptr && host->GetRootComponent() == this;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (isRoot && (!child->IsScreen() || host->ShouldSkipUpdateScreen(child)))
            continue;
        if (child->FindKeyPressComponents(key, list))
            found = true;
    }
    return found;
}

bool Component::FindChildComponentAtPoint(_Vector2<float> const& point, Component*& out)
{
    // Cleared first, so out is null whenever the result is false.
    out = nullptr;
    // The siblings are copied so that they can be tried from last to first; where two overlap, the
    // later one wins. Only direct children are considered.
    std::vector<Component*> children;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if ((*it)->IsEnabled() && (*it)->PointInside(point))
        {
            out = *it;
            return true;
        }
    }
    return false;
}

void Component::SortedInsertComponent(ComponentList& list, Component* component)
{
    i32 const layer = component->m_resolvedDrawLayer;
    for (ComponentList::iterator it = list.begin(); it != list.end(); ++it)
    {
        // The strict comparison puts a component after those of the same layer, so equal layers
        // keep the order of the walk, parent before child. Into layers 1, 3, 3 a 2 goes before the
        // first 3 and another 3 goes last. The list must already be sorted.
        if ((*it)->m_resolvedDrawLayer > layer)
        {
            list.insert(it, component);
            return;
        }
    }
    list.push_back(component);
}

// ---------------------------------------------------------------------------------------------
// Senders.

static _Vector2<float> ToClient(Component const& component, _Vector2<float> const& point)
{
    _Vector3<float> client = component.ScreenToClient(_Vector3<float>(point.x, point.y, 0.0f));
    return _Vector2<float>(client.x, client.y);
}

bool Component::SendTouchDownEvent(_Vector2<float> const& point, bool obscured)
{
    bool handled = false;
    if (!GetShouldProcessInput())
        return false;
    // Handlers receive the client point, while PointInside in the other senders is given the
    // original screen point; the two must not be swapped.
    _Vector2<float> const client = ToClient(*this, point);
    if (obscured)
        OnTouchDownObscured(client, handled);
    else
        OnTouchDown(client, handled);
    return handled;
}

bool Component::SendTouchDownOutsideEvent(_Vector2<float> const& point)
{
    // Only the component holding the focus hears about touches elsewhere. Setting handled lets it
    // keep the focus; otherwise it is dropped.
    if (!GetShouldProcessInput() || !HasFocus())
        return false;
    bool handled = false;
    OnTouchDownOutside(ToClient(*this, point), handled);
    if (!handled)
        DropFocus();
    return handled;
}

bool Component::SendTouchMovedEvent(_Vector2<float> const& point)
{
    if (!GetShouldProcessInput())
        return false;
    bool handled = false;
    _Vector2<float> const client = ToClient(*this, point);
    // A move off the component is still delivered, through the outside handler, so a drag can be
    // followed beyond its edge.
    if (PointInside(point))
        OnTouchMoved(client, handled);
    else
        OnTouchMovedOutside(client, handled);
    return handled;
}

bool Component::SendTouchUpEvent(_Vector2<float> const& point)
{
    // A component that stopped taking input while a touch was down must still let go of the focus
    // that touch gave it.
    if (!GetShouldProcessInput())
    {
        DropFocus();
        return false;
    }
    bool handled = false;
    _Vector2<float> const client = ToClient(*this, point);
    if (PointInside(point))
        OnTouchUp(client, handled);
    else
        OnTouchUpHeldOutside(client, handled);
    // The focus outlasts the touch only if a handler claimed the event, whether the touch ended
    // inside or outside.
    if (!handled)
        DropFocus();
    return handled;
}

bool Component::SendKeyPressedEvent(u32 key)
{
    if (!GetShouldProcessInput())
        return false;
    bool handled = false;
    // Unlike the touch senders, an unhandled key leaves the focus as it is.
    OnKeyPressed(key, handled);
    return handled;
}

// ---------------------------------------------------------------------------------------------
// Handlers.

void Component::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    // handled is passed on by reference, so what a listener sets is what the send method returns.
    // The other handlers work the same way.
    m_onTouchDownEvent.Invoke(point, handled);
}

void Component::OnTouchDownObscured(_Vector2<float> const& point, bool& handled)
{
    m_onTouchDownObscuredEvent.Invoke(point, handled);
}

void Component::OnTouchDownOutside(_Vector2<float> const& point, bool& handled)
{
    m_onTouchDownOutsideEvent.Invoke(point, handled);
}

void Component::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    m_onTouchUpEvent.Invoke(point, handled);
}

void Component::OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled)
{
    m_onTouchUpHeldOutsideEvent.Invoke(point, handled);
}

void Component::OnTouchMoved(_Vector2<float> const& point, bool& handled)
{
    m_onTouchMovedEvent.Invoke(point, handled);
}

void Component::OnTouchMovedOutside(_Vector2<float> const& point, bool& handled)
{
    m_onTouchMovedOutsideEvent.Invoke(point, handled);
}

void Component::OnKeyPressed(u32 key, bool& handled)
{
    m_onKeyPressedEvent.Invoke(key, handled);
}

// ---------------------------------------------------------------------------------------------
// Blocking and occlusion.

bool Component::PointInsideBlockingComponent(_Vector2<float> const& point, Component** out)
{
    bool const blocks = BlocksInputFromGame();
    // m_containsBlockingComponent lets the walk skip branches without any blocker; a component
    // that blocks by itself is examined even when that flag is 0.
    if (!IsEnabled() || !IsInputEnabled() || !IsVisible() || (m_containsBlockingComponent == 0 && !blocks))
        return false;
    if (!UpdateMaskMatches() || m_hasSubtreeBounds == 0 || !RectangleContains(m_subtreeBounds, point))
        return false;
    if (blocks)
    {
        if (PointInside(point))
        {
            // Written only on success, so the caller must set its own default. A blocking parent
            // is reported before any of its children.
            if (out != nullptr)
                *out = this;
            return true;
        }
        // The point missed this blocker, and clipped children cannot reach beyond it. Without
        // clipping they can, so the walk continues.
        if (GetClipsChildren())
            return false;
    }
    else if (GetClipsChildren() && !PointInside(point))
    {
        // Children drawn only inside this component cannot block outside it.
        return false;
    }
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The first match in sibling order ends the search; draw layers are not compared.
        if (child->PointInsideBlockingComponent(point, out))
            return true;
    }
    return false;
}

bool Component::ClipRectangleByBlockingComponent(VantleRectangleT<float>& rectangle, Component const* target,
                                                 bool& passedTarget)
{
    // The result tells the walk whether to go on, not whether something was clipped. True here
    // means this branch covers nothing; false means the rectangle is empty and each level above
    // stops too.
    if (!IsEnabled() || !IsVisible())
        return true;
    if (this == target)
    {
        // From here on, components of the target's own layer count as drawn in front of it. The
        // target's children are not visited, so they cannot cover it.
        passedTarget = true;
        return true;
    }
    QuoinUI::IUserInterfaceHost* host = InputHost();
    if (IsScreen() && host != nullptr && host->ShouldSkipUpdateScreen(this))
        return true;
    if (!UpdateMaskMatches())
        return true;
    if (RectangleIsEmpty(rectangle))
        return false;
    if (BlocksInputFromGame() && target != nullptr)
    {
        i32 const targetLayer = target->m_resolvedDrawLayer;
        // For a target on layer 5, a blocker on layer 6 is in front wherever it stands in the
        // tree, but one on layer 5 only if the walk reaches it after the target.
        bool const inFront = m_resolvedDrawLayer > targetLayer || (m_resolvedDrawLayer == targetLayer && passedTarget);
        VantleRectangleT<float> const screenBounds = GetScreenBounds();
        // Clipping is all or nothing: a blocker that covers only part leaves the rectangle
        // unchanged, and several partial ones are not added together.
        if (inFront && !RectangleIsEmpty(screenBounds) && RectangleContainsRectangle(screenBounds, rectangle))
            rectangle = VantleRectangleT<float>();
    }
    if (RectangleIsEmpty(rectangle))
        return false;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (!child->ClipRectangleByBlockingComponent(rectangle, target, passedTarget))
            return false;
    }
    return !RectangleIsEmpty(rectangle);
}

// ---------------------------------------------------------------------------------------------
// Focus.

void Component::RequestFocus()
{
    if (QuoinUI::IUserInterfaceHost* host = InputHost())
        host->RequestComponentFocus(this);
}

bool Component::ContainsFocus() const
{
    if (HasFocus())
        return true;
    QuoinUI::IUserInterfaceHost* host = InputHost();
    // A component without the focus can still contain the host's focused component; with no host
    // or no focused component the answer is false.
    Component const* focused = host != nullptr ? host->GetFocusedComponent() : nullptr;
    return focused != nullptr && (focused == this || focused->IsAncestor(this));
}

void Component::DropFocus()
{
    // This check lets the senders call DropFocus freely: a component that does not hold the focus
    // never asks the host to take it away.
    if (!HasFocus())
        return;
    if (QuoinUI::IUserInterfaceHost* host = InputHost())
        host->RequestComponentDropFocus(this);
}

} // namespace Vantle
