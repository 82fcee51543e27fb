#pragma once

#include "core/math/Vector2.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/ComponentGenericScrollingPane.h"

namespace Vantle
{

/// A scrolling pane whose content the player drags freely in both directions: the content eases
/// toward the finger, drifts with a decaying speed after release and is pulled back elastically
/// past its bounds. It can claim a drag that began on a button in its content. It pans only.
class ComponentPanZoom : public ComponentGenericScrollingPane
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    enum ScrollState : int
    {
        SCROLLSTATE_IDLE = 0,
        SCROLLSTATE_DRAGGING = 1,
        SCROLLSTATE_DRIFTING = 2,
    };

    /// How far the finger must move before the pane claims the drag.
    static constexpr float kDragClaimDistance = 3.5f;

    ComponentPanZoom();

    /// The visual update, then one frame of movement.
    void Update(float seconds) override;
    /// The scrolling pane's creation, then a layout request.
    void PostCreate() override;
    /// Lays nothing out: the content stays where it was dragged.
    void PerformLayout() override {}
    /// The content is placed by its top-left corner.
    void OnFinishedLoading() override;

    /// The smallest scroll position; the largest is (0, 0).
    _Vector2<float> GetMinScrollPos() const;
    /// One frame of movement; the frame time is not used, the factors apply per frame.
    void UpdateScrolling(float seconds);
    /// Starts a drag at the point unless the pane is disabled or takes no input; an obscured touch
    /// does not take the focus.
    void TouchDownHandler_Internal(_Vector2<float> const& point, bool obscured, bool& handled);

    /// The correction toward the bounds for a new position on one axis: the factor times the
    /// overshoot past the minimum or past 0.
    static float BoundsCorrection(float position, float minimum, float factor);

    ScrollState GetScrollState() const { return m_state; }
    bool IsDragClaimed() const { return m_dragClaimed; }

    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchDownObscured(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMoved(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled) override;

protected:
    /// The UI manager's primary touch is held.
    virtual bool IsPrimaryTouchDown() const;

private:

    PropertyMember<float> m_draggedMovementDelta;
    PropertyMember<float> m_outOfBoundsDraggedDelta;
    PropertyMember<float> m_outOfBoundsDriftDelta;
    PropertyMember<float> m_driftDelta;
    PropertyMember<bool> m_allowPanHorizontal;
    PropertyMember<bool> m_allowPanVertical;
    ScrollState m_state;
    _Vector2<float> m_touchDown;
    _Vector2<float> m_touchCurrent;
    _Vector2<float> m_scrollAtTouchDown;
    /// The last frame's movement: the drift velocity.
    _Vector2<float> m_lastMovement;
    bool m_dragClaimed;
};

class ComponentPanZoom::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPanZoom") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPanZoom::GetTypeInfoStatic(); }
};

} // namespace Vantle
