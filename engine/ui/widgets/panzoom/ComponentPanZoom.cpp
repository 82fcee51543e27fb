/*
 * Lets a finger drag content around inside a pane and animates that content once per frame. The
 * touch handlers record points, focus and the claim flag, and a touch down also enters the
 * dragging state. Update then runs UpdateScrolling, which eases the scroll position from those
 * points. It detects the release by polling the primary touch, which turns dragging into drifting,
 * and drifting later ends in idle. A touch down has to come first, because later points are
 * measured against the touch and scroll positions it stores.
 */
#include "ui/widgets/panzoom/ComponentPanZoom.h"

#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

namespace
{
namespace PanZoomLocal
{
const u32 kPanZoomCategoryBits = 1;
// Share of the remaining way to the finger covered in one frame: with 100 units left, one frame
// covers 95 and the next 4.75.
const float kDefaultDraggedMovementDelta = 0.95f;
const float kDefaultOutOfBoundsDraggedDelta = 0.8f;
const float kDefaultOutOfBoundsDriftDelta = 0.4f;
// Share of a frame's movement kept for the next while drifting: 10 becomes 6.5, then 4.225. It has
// to stay below 1 for a drift to die out.
const float kDefaultDriftDelta = 0.65f;
/// Below this, on every axis, a drift has died out.
const float kRestTolerance = 0.0001f;
} // namespace PanZoomLocal
} // namespace

UIComponentTypeInfo& ComponentPanZoom::GetTypeInfoStatic()
{
    // Being local to the function, the record is built on the first call, so static initialisers
    // in other sources may ask for it in any order.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPanZoom"), QuoinUI::GenerateCustomTypeId(),
                                          PanZoomLocal::kPanZoomCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentGenericScrollingPane::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_panZoomTypeRegistration = ComponentPanZoom::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPanZoom::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPanZoom>(ComponentPanZoom::GetTypeInfoStatic());
}

ComponentPanZoom::ComponentPanZoom()
    : m_state(SCROLLSTATE_IDLE), m_touchDown(0.0f, 0.0f), m_touchCurrent(0.0f, 0.0f), m_scrollAtTouchDown(0.0f, 0.0f),
      m_lastMovement(0.0f, 0.0f), m_dragClaimed(false)
{
    using namespace PanZoomLocal;
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_draggedMovementDelta, "draggedMovementDelta", kDefaultDraggedMovementDelta);
    RegisterProperty(m_outOfBoundsDraggedDelta, "outOfBoundsMovementDraggedDelta", kDefaultOutOfBoundsDraggedDelta);
    RegisterProperty(m_outOfBoundsDriftDelta, "outOfBoundsMovementDriftDelta", kDefaultOutOfBoundsDriftDelta);
    RegisterProperty(m_driftDelta, "driftDelta", kDefaultDriftDelta);
    RegisterProperty(m_allowPanHorizontal, "allowPanHorizontal", true);
    RegisterProperty(m_allowPanVertical, "allowPanVertical", true);
    // Drags that begin on a button in the content must still reach the pane.
    SetReceivesForeignTouchMoves(true);
    SetReceivesObscuredTouchDown(true);
}

void ComponentPanZoom::PostCreate()
{
    ComponentGenericScrollingPane::PostCreate();
    InvalidateLayout();
}

void ComponentPanZoom::OnFinishedLoading()
{
    ComponentGenericScrollingPane::OnFinishedLoading();
    // GetMinScrollPos subtracts whole widths and heights, which gives the right limit only while
    // the content is placed by its corner and not its centre.
    SetNamedProperty(GetScrollableSpace(), "originFromCenter", false);
    SetNamedProperty(GetScrollableSpace(), "origin", _Vector3<float>(0.0f, 0.0f, 0.0f));
}

_Vector2<float> ComponentPanZoom::GetMinScrollPos() const
{
    ComponentVisual* content = GetScrollableSpace();
    // A pane 100 wide with content 300 wide gives -200, where the right edges meet. Content
    // smaller than the pane gives a positive value, which BoundsCorrection allows for.
    return _Vector2<float>(GetNamedProperty<float>(this, "width") - GetNamedProperty<float>(content, "width"),
                           GetNamedProperty<float>(this, "height") - GetNamedProperty<float>(content, "height"));
}

bool ComponentPanZoom::IsPrimaryTouchDown() const
{
    // Without a manager this reads as released, so a drag in progress turns into a drift.
    return UserInterfaceManager::IsInstanceValid() && UserInterfaceManager::GetInstance()->GetPrimaryDown() != 0;
}

// ---------------------------------------------------------------------------------------------
// Touches.

void ComponentPanZoom::TouchDownHandler_Internal(_Vector2<float> const& point, bool obscured, bool& handled)
{
    if (!IsEnabled() || !GetIsInputEnabled())
        return;
    if (!obscured)
        RequestFocus();
    // Both points start equal and the current scroll position is kept, so the first dragging frame
    // asks for no movement. Touching drifting content therefore stops it under the finger.
    m_touchDown = point;
    m_touchCurrent = point;
    m_scrollAtTouchDown = GetScrollPosition();
    m_state = SCROLLSTATE_DRAGGING;
    FireScrollStartedEvent();
    handled = true;
}

void ComponentPanZoom::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    TouchDownHandler_Internal(point, false, handled);
    ComponentGenericScrollingPane::OnTouchDown(point, handled);
}

void ComponentPanZoom::OnTouchDownObscured(_Vector2<float> const& point, bool& handled)
{
    TouchDownHandler_Internal(point, true, handled);
    ComponentGenericScrollingPane::OnTouchDownObscured(point, handled);
}

void ComponentPanZoom::OnTouchMoved(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericScrollingPane::OnTouchMoved(point, handled);
    if (!ContainsFocus())
        return;
    _Vector2<float> target = point;
    // A locked axis takes the touch-down coordinate, so its offset is 0 for both the claim
    // distance and the movement.
    if (!m_allowPanHorizontal.first->GetCachedValue())
        target.x = m_touchDown.x;
    if (!m_allowPanVertical.first->GetCachedValue())
        target.y = m_touchDown.y;
    // Runs again on later moves until the pane has both the claim and the focus, so a drag left to
    // a nested pane can still be taken over once that pane stops scrolling.
    if (IsPrimaryTouchDown() && !(HasFocus() && m_dragClaimed))
    {
        const float dx = target.x - m_touchDown.x;
        const float dy = target.y - m_touchDown.y;
        // An offset of (2, 2) is about 2.83 long and claims nothing; (2, 3) is about 3.61 and
        // passes the 3.5 limit.
        if (std::sqrt(dx * dx + dy * dy) >= kDragClaimDistance)
        {
            m_dragClaimed = true;
            // A nested pane that is already scrolling keeps its drag.
            if (!IsChildScrolling())
                RequestFocus();
        }
    }
    // While another scrollable holds the focus the stored point stays as it was, so this pane does
    // not move along with it.
    if (HasFocus() || !IsCurrentlyFocusedOnScrollable())
        m_touchCurrent = target;
}

void ComponentPanZoom::OnTouchMovedOutside(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericScrollingPane::OnTouchMovedOutside(point, handled);
    if (HasFocus())
        m_touchCurrent = point;
}

void ComponentPanZoom::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    if (IsEnabled() && GetIsInputEnabled())
    {
        // The state is left alone here: UpdateScrolling switches to drifting once the primary
        // touch is up, with the last dragged movement as its starting speed.
        m_dragClaimed = false;
        DropFocus();
        handled = true;
    }
    ComponentGenericScrollingPane::OnTouchUp(point, handled);
}

void ComponentPanZoom::OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled)
{
    m_dragClaimed = false;
    DropFocus();
    ComponentGenericScrollingPane::OnTouchUpHeldOutside(point, handled);
}

// ---------------------------------------------------------------------------------------------
// Movement.

float ComponentPanZoom::BoundsCorrection(float position, float minimum, float factor)
{
    // Content smaller than the pane has its "minimum" above 0; it is kept between the two bounds
    // whichever is larger, so it rests inside the pane instead of being pulled to each in turn.
    const float low = std::min(minimum, 0.0f);
    // With minimum -200 and factor 0.8, position 20 gives -16 and position -210 gives 8. With
    // minimum 50 the allowed range is 0 to 50.
    const float high = std::max(minimum, 0.0f);
    if (position < low)
        return factor * (low - position);
    if (position > high)
        return factor * (high - position);
    return 0.0f;
}

void ComponentPanZoom::UpdateScrolling(float)
{
    using PanZoomLocal::kRestTolerance;
    if (m_state == SCROLLSTATE_DRAGGING && !IsPrimaryTouchDown())
        m_state = SCROLLSTATE_DRIFTING;
    _Vector2<float> const position = GetScrollPosition();
    _Vector2<float> movement(0.0f, 0.0f);
    float factor = m_outOfBoundsDriftDelta.first->GetCachedValue();
    if (m_state == SCROLLSTATE_DRAGGING)
    {
        const float ease = m_draggedMovementDelta.first->GetCachedValue();
        // The target is the scroll position at touch down plus the finger's offset. With a touch
        // at 10, the finger at 50 and scroll still at its starting -100, the gap is 40 and the
        // step 38 at the default ease.
        movement.x = (m_touchCurrent.x - m_touchDown.x + m_scrollAtTouchDown.x - position.x) * ease;
        movement.y = (m_touchCurrent.y - m_touchDown.y + m_scrollAtTouchDown.y - position.y) * ease;
        factor = m_outOfBoundsDraggedDelta.first->GetCachedValue();
    }
    else if (m_state == SCROLLSTATE_DRIFTING)
    {
        const float drift = m_driftDelta.first->GetCachedValue();
        movement = _Vector2<float>(m_lastMovement.x * drift, m_lastMovement.y * drift);
    }
    _Vector2<float> const minimum = GetMinScrollPos();
    // Measured at the position the movement would reach, so the pull back starts in the same frame
    // that crosses a bound. It also applies when idle, which brings back content left outside
    // after a size change.
    _Vector2<float> const correction(BoundsCorrection(position.x + movement.x, minimum.x, factor),
                                     BoundsCorrection(position.y + movement.y, minimum.y, factor));
    // Both axes must be slow and within bounds before the stop event fires; one axis still moving
    // keeps the drift alive.
    if (m_state == SCROLLSTATE_DRIFTING && std::fabs(movement.x) < kRestTolerance && std::fabs(movement.y) < kRestTolerance &&
        std::fabs(correction.x) < kRestTolerance && std::fabs(correction.y) < kRestTolerance)
    {
        m_state = SCROLLSTATE_IDLE;
        movement = _Vector2<float>(0.0f, 0.0f);
        FireScrollStoppedEvent();
    }
    // Stored without the correction, so the elastic pull never builds up drift speed.
    m_lastMovement = movement;
    const float stepX = movement.x + correction.x;
    const float stepY = movement.y + correction.y;
    if (stepX == 0.0f && stepY == 0.0f)
        return;
    _Vector2<float> next = position;
    if (stepX != 0.0f)
        next.x += stepX;
    if (stepY != 0.0f)
        next.y += stepY;
    SetScrollPosition(next);
}

void ComponentPanZoom::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    UpdateScrolling(seconds);
}

} // namespace Vantle
