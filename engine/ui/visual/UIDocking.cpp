/*
 * Places docked children inside their parent by handing out a shrinking set of rectangles. A
 * layout pass starts from the parent's layout bounds less its margins, then docks corners, edges,
 * fills and distributed children in that order, because each group reads what earlier groups left
 * over. Within a group, child order decides who comes first. A child is placed against a private
 * copy of the working rectangles, and only one with the displace property writes its copy back for
 * later children. The pass itself is a replaceable static function pointer, and a separate helper
 * snaps angles to right angles.
 */
#include "ui/visual/UIDocking.h"

#include "core/math/DegreeAngle.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/components/Component.h"
#include "ui/visual/IUIDockable.h"
#include "ui/visual/UIDock.h"

#include <algorithm>

#include <cmath>

namespace Vantle
{
namespace QuoinUI
{

static char const* const kDisplaceProperty = "displaceAtDock";
static char const* const kRespectLeftProperty = "respectSafeAreaLeft";
static char const* const kRespectRightProperty = "respectSafeAreaRight";
static char const* const kRespectTopProperty = "respectSafeAreaTop";
static char const* const kRespectBottomProperty = "respectSafeAreaBottom";
/// Fill areas are never thinner than this, so the aspect fit never divides by zero.
static const float kMinAreaSize = 0.001f;
// Lies below every UIDock value, so it matches no child that passes validation.
static const i32 kNoDock = -2;

namespace
{

// A property that is missing or has another type reads as false; the type check must come before
// the static_cast, which does no checking of its own.
bool BoolProperty(Component const* component, char const* name)
{
    UIPropertyMapEntryGeneric const* entry = component->GetPropertyMap().GetProperty(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<bool>())
        return false;
    return static_cast<UIPropertyMapEntry<bool> const*>(entry)->GetCachedValue();
}

} // namespace
static const float kFullTurn = 360.0f;
static const float kRightAngles[] = {0.0f, 90.0f, 180.0f, 270.0f};

UIDocking::LayoutPass UIDocking::s_layoutPass = &UIDocking::LayoutDockedChildren;

void UIDocking::LayoutComponent(Component* parent)
{
    if (s_layoutPass != nullptr && parent != nullptr)
        s_layoutPass(parent);
}

void UIDocking::SetLayoutPass(LayoutPass pass)
{
    // Null restores the built-in pass, so the pointer stays callable after any call here.
    s_layoutPass = pass != nullptr ? pass : &UIDocking::LayoutDockedChildren;
}

// The four edge strips start with no thickness, lying on their edges, and grow inward as children
// dock. For an inner rectangle of 0, 0, 100, 50 the top strip is 0, 0, 100, 0 and the right strip
// is 100, 0, 100, 50. The inner edge of a strip is where the next child of that edge begins.
UIDocking::WorkingBounds::WorkingBounds(VantleRectangleT<float> const& inner)
    : m_inner(inner), m_fill(inner), m_top(inner.left, inner.top, inner.right, inner.top),
      m_left(inner.left, inner.top, inner.left, inner.bottom), m_right(inner.right, inner.top, inner.right, inner.bottom),
      m_bottom(inner.left, inner.bottom, inner.right, inner.bottom)
{
}

// Disabled children and those marked for deletion yield null, so they take up no space. The range
// test relies on the dock values running without gaps from Top to DistributeVReverse; None and
// Invalid fall outside it.
IUIDockable* UIDocking::GetAsValidDockingComponent(Component* component)
{
    if (component == nullptr || !component->IsEnabled() || component->IsMarkedForDeletion())
        return nullptr;
    IUIDockable* dockable = dynamic_cast<IUIDockable*>(component);
    if (dockable == nullptr)
        return nullptr;
    i32 dock = dockable->GetDock();
    return dock >= UIDock::Top && dock <= UIDock::DistributeVReverse ? dockable : nullptr;
}

void UIDocking::LayoutDockedChildren(Component* parent)
{
    IUIDockable* layout = dynamic_cast<IUIDockable*>(parent);
    if (layout == nullptr)
        return;
    VantleRectangleT<float> bounds = layout->GetClientSpaceLayoutBounds();
    VantleRectangleT<float> margins = layout->GetLayoutMargins();
    WorkingBounds working(VantleRectangleT<float>(bounds.left + margins.left, bounds.top + margins.top,
                                                  bounds.right - margins.right, bounds.bottom - margins.bottom));
    // Corners go first because they shorten the edge strips: a Top child docked earlier would run
    // underneath the corner children.
    DockChildComponents(parent, working, UIDock::TopLeft, UIDock::TopRight, UIDock::BottomLeft,
                        UIDock::BottomRight);
    // An edge child moves its own strip and the matching side of the fill area, but not the
    // neighbouring strips, so the fills below must wait until the edges are done.
    DockChildComponents(parent, working, UIDock::Top, UIDock::Left, UIDock::Bottom,
                        UIDock::Right);
    DockChildComponents(parent, working, UIDock::Fill);
    DockChildComponents(parent, working, UIDock::FillKeepAspect);
    DockChildComponentsUniformly(parent, working, UIDock::DistributeH);
    DockChildComponentsUniformlyReverse(parent, working, UIDock::DistributeHReverse);
    DockChildComponentsUniformly(parent, working, UIDock::DistributeV);
    DockChildComponentsUniformlyReverse(parent, working, UIDock::DistributeVReverse);
}

// Passes the same bounds to every match in child order, so a displacing child shifts the ones
// after it.
void UIDocking::DockChildComponents(Component* parent, WorkingBounds& bounds, i32 dockA, i32 dockB, i32 dockC, i32 dockD)
{
    for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        IUIDockable* dockable = GetAsValidDockingComponent(child);
        if (dockable == nullptr)
            continue;
        i32 dock = dockable->GetDock();
        if (dock == dockA || (dock != kNoDock && (dock == dockB || dock == dockC || dock == dockD)))
            DockComponent(parent, child, dock, bounds);
    }
}

namespace
{

// Splits the fill area into equal cells, one per child of that dock in child order, walking from
// the left or top edge, or back from the right or bottom edge when reversed.
void DistributeDockedChildren(Component* parent, UIDocking::WorkingBounds const& bounds, i32 dock, bool horizontal, bool reverse)
{
    // The children are collected first because the cell size depends on their number.
    std::vector<IUIDockable*> children;
    for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        IUIDockable* dockable = UIDocking::GetAsValidDockingComponent(child);
        if (dockable != nullptr && dockable->GetDock() == dock)
            children.push_back(dockable);
    }
    // Leaving here also keeps the division by the count below from dividing by zero.
    if (children.empty())
        return;
    float const n = static_cast<float>(children.size());
    VantleRectangleT<float> const& fill = bounds.m_fill;
    VantleRectangleT<float> cell = fill;
    // With a fill area from 0 to 300 and three children the step is 100: forward cells start at 0,
    // 100 and 200, while reversed ones start at 200, 100 and 0.
    float const step = horizontal ? (fill.right - fill.left) / n : (fill.bottom - fill.top) / n;
    if (horizontal)
    {
        if (reverse)
            cell.left = fill.right - step;
        else
            cell.right = fill.left + step;
    }
    else if (reverse)
        cell.top = fill.bottom - step;
    else
        cell.bottom = fill.top + step;
    float const move = reverse ? -step : step;
    for (IUIDockable* child : children)
    {
        child->SetLocalBounds(cell);
        if (horizontal)
        {
            cell.left += move;
            cell.right += move;
        }
        else
        {
            cell.top += move;
            cell.bottom += move;
        }
    }
}

} // namespace

// The bounds are const: distributed children use up no space, so horizontal and vertical
// distributions share the same fill area.
void UIDocking::DockChildComponentsUniformly(Component* parent, WorkingBounds const& bounds, i32 dock)
{
    DistributeDockedChildren(parent, bounds, dock, dock == UIDock::DistributeH, false);
}

void UIDocking::DockChildComponentsUniformlyReverse(Component* parent, WorkingBounds const& bounds, i32 dock)
{
    DistributeDockedChildren(parent, bounds, dock, dock == UIDock::DistributeHReverse, true);
}

void UIDocking::DockComponent(Component* parent, Component* child, i32 dock, WorkingBounds& bounds)
{
    // Distributed docks are turned away here, since their cell size depends on all their siblings
    // and not on one child.
    IUIDockable* dockable = dynamic_cast<IUIDockable*>(child);
    if (dockable == nullptr || dock < UIDock::Top || dock > UIDock::FillKeepAspect)
        return;
    // Changes go to a copy, so a child that does not displace leaves the caller's rectangles as
    // they were.
    WorkingBounds w = bounds;
    // Only a parent with safe-area insets (a screen) has any to keep out of.
    IUIDockable* screen = dynamic_cast<IUIDockable*>(parent);
    if (screen != nullptr)
    {
        VantleRectangleT<float> safe = screen->GetSafeAreaMargins();
        if (BoolProperty(child, kRespectLeftProperty))
        {
            // Each side's inset moves the edges that children are placed from. For the left strip
            // that is its right edge: with an inset of 40 and a strip at 0, a Left child 100 wide
            // lands at 40 to 140.
            w.m_inner.left += safe.left;
            w.m_fill.left += safe.left;
            w.m_top.left += safe.left;
            w.m_bottom.left += safe.left;
            w.m_left.right += safe.left;
        }
        if (BoolProperty(child, kRespectRightProperty))
        {
            w.m_inner.right -= safe.right;
            w.m_fill.right -= safe.right;
            w.m_top.right -= safe.right;
            w.m_bottom.right -= safe.right;
            w.m_right.left -= safe.right;
        }
        if (BoolProperty(child, kRespectTopProperty))
        {
            w.m_inner.top += safe.top;
            w.m_fill.top += safe.top;
            w.m_left.top += safe.top;
            w.m_right.top += safe.top;
            w.m_top.bottom += safe.top;
        }
        if (BoolProperty(child, kRespectBottomProperty))
        {
            w.m_inner.bottom -= safe.bottom;
            w.m_fill.bottom -= safe.bottom;
            w.m_left.bottom -= safe.bottom;
            w.m_right.bottom -= safe.bottom;
            w.m_bottom.top -= safe.bottom;
        }
    }
    // The current size supplies the dimension that docking keeps: height for Top and Bottom, width
    // for Left and Right, and both for corners.
    VantleRectangleT<float> r = dockable->GetLocalBounds();
    float width = r.right - r.left;
    float height = r.bottom - r.top;
    switch (dock)
    {
    case UIDock::Top:
        // The rectangle must be taken before the strip advances. Two displacing Top children 20
        // and 30 high, starting at 0, get 0 to 20 and 20 to 50, and the fill area then begins at
        // 50.
        r = VantleRectangleT<float>(w.m_top.left, w.m_top.bottom, w.m_top.right, w.m_top.bottom + height);
        w.m_top.bottom = w.m_fill.top = w.m_top.bottom + height;
        break;
    case UIDock::Left:
        r = VantleRectangleT<float>(w.m_left.right, w.m_left.top, w.m_left.right + width, w.m_left.bottom);
        w.m_left.right = w.m_fill.left = w.m_left.right + width;
        break;
    case UIDock::Right:
        r = VantleRectangleT<float>(w.m_right.left - width, w.m_right.top, w.m_right.left, w.m_right.bottom);
        w.m_right.left = w.m_fill.right = w.m_right.left - width;
        break;
    case UIDock::Bottom:
        r = VantleRectangleT<float>(w.m_bottom.left, w.m_bottom.top - height, w.m_bottom.right, w.m_bottom.top);
        w.m_bottom.top = w.m_fill.bottom = w.m_bottom.top - height;
        break;
    case UIDock::TopLeft:
        r = VantleRectangleT<float>(w.m_inner.left, w.m_inner.top, w.m_inner.left + width, w.m_inner.top + height);
        // The max keeps the largest corner child in force: after one 50 wide, another 30 wide in
        // the same corner does not move the top strip back. The other corners use min or max in
        // the same way.
        w.m_top.left = std::max(w.m_top.left, r.right);
        w.m_left.top = std::max(w.m_left.top, r.bottom);
        break;
    case UIDock::TopRight:
        r = VantleRectangleT<float>(w.m_inner.right - width, w.m_inner.top, w.m_inner.right, w.m_inner.top + height);
        w.m_top.right = std::min(w.m_top.right, r.left);
        w.m_right.top = std::max(w.m_right.top, r.bottom);
        break;
    case UIDock::BottomLeft:
        r = VantleRectangleT<float>(w.m_inner.left, w.m_inner.bottom - height, w.m_inner.left + width, w.m_inner.bottom);
        w.m_left.bottom = std::min(w.m_left.bottom, r.top);
        w.m_bottom.left = std::max(w.m_bottom.left, r.right);
        break;
    case UIDock::BottomRight:
        r = VantleRectangleT<float>(w.m_inner.right - width, w.m_inner.bottom - height, w.m_inner.right, w.m_inner.bottom);
        w.m_right.bottom = std::min(w.m_right.bottom, r.top);
        w.m_bottom.right = std::min(w.m_bottom.right, r.left);
        break;
    case UIDock::Fill:
        r = w.m_fill;
        break;
    // The range check at the top leaves only FillKeepAspect for this case.
    default:
        DockComponentFillKeepAspect(r, w);
        break;
    }
    // When space has run out the far edge can lie before the near one; the rectangle then
    // collapses to zero size at its left or top edge. A strip from 80 to 60 becomes 80 to 80.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    dockable->SetLocalBounds(r);
    if (BoolProperty(child, kDisplaceProperty))
        bounds = w;
}

// Scales the child to the largest size of the same aspect that fits the fill area, then centres
// it. A 200 by 100 child in a 400 by 100 area is first widened to 400 by 200, then halved to 200
// by 100 and placed 100 from the left.
void UIDocking::DockComponentFillKeepAspect(VantleRectangleT<float>& r, WorkingBounds const& bounds)
{
    float h = r.bottom - r.top;
    // Without a height there is no aspect ratio, so the rectangle keeps the child's current
    // bounds.
    if (h == 0.0f)
        return;
    VantleRectangleT<float> const& area = bounds.m_fill;
    float aw = std::max(area.right - area.left, kMinAreaSize);
    float ah = std::max(area.bottom - area.top, kMinAreaSize);
    float ratio = (r.right - r.left) / h;
    float width = 0.0f;
    float height = 0.0f;
    if (aw > ah)
    {
        width = aw;
        // A zero-width child gets a zero-width rectangle centred in the area.
        height = ratio > 0.0f ? aw / ratio : 0.0f;
    }
    else
    {
        width = ratio * ah;
        height = ah;
        if (width > aw)
        {
            float s = aw / width;
            width = aw;
            height = ah * s;
        }
    }
    if (height > ah)
    {
        float s = ah / height;
        width *= s;
        height *= s;
    }
    // Only the wide case needs this: in the other branch a zero ratio already gives zero width and
    // the full height.
    if (ratio <= 0.0f && aw > ah)
    {
        width = 0.0f;
        height = ah;
    }
    r.left = area.left + (aw - width) * 0.5f;
    r.top = area.top + (ah - height) * 0.5f;
    r.right = r.left + width;
    r.bottom = r.top + height;
}


// Snaps an angle to the nearest of 0, 90, 180 and 270 degrees.
float UIDocking::GetSafeRotation(float angleDegrees)
{
    // A non-finite angle would never leave the range loops; it snaps to no rotation.
    if (!std::isfinite(angleDegrees))
        return 0.0f;
    float angle = std::fmod(angleDegrees, kFullTurn);
    // fmod keeps the sign of its input, so -90 stays -90 until a full turn makes it 270.
    if (angle < 0.0f)
        angle += kFullTurn;
    float best = kRightAngles[0];
    float bestDelta = std::fabs(DegreeAngle::SmallestDelta(best, angle));
    for (float candidate : kRightAngles)
    {
        float delta = std::fabs(DegreeAngle::SmallestDelta(candidate, angle));
        // The strict comparison lets the earlier candidate win a tie, so 45 snaps to 0 and 135 to
        // 90.
        if (delta < bestDelta)
        {
            best = candidate;
            bestDelta = delta;
        }
    }
    return best;
}

} // namespace QuoinUI
} // namespace Vantle
