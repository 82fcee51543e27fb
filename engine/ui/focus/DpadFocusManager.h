#pragma once

#include "core/base/EventListenerList.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/OptionalParam.h"
#include "ui/components/UITouchInfo.h"
#include "uimath/UIMessageResponse.h"

#include <vector>

namespace Vantle
{

class Component;
class ComponentVisual;
class VertBatchLayer;

namespace QuoinUI
{
namespace Input
{
struct InputEventParameters;
} // namespace Input
} // namespace QuoinUI

/// Lets a player drive the touch-oriented UI with a game controller's D-pad, the arrow keys or
/// swipes on a touch surface: exactly one component holds directional focus, a direction moves it
/// to the nearest suitable component that way, and select presses the focused component through
/// an emulated touch at its centre, so every touch handler works unchanged. Components take part
/// through their "allowDpadFocus", "dpadFocusPriority" and "directNavigationOnly" properties.
/// Navigation runs only while a system game controller is attached. The UI manager owns the one
/// instance and updates it after each scene update. Main thread only.
class DpadFocusManager
{
public:
    class BaseFocusableComponent;
    class QuoinUIFocusableComponent;
    typedef SmartPtr<BaseFocusableComponent> FocusablePtr;
    /// Raised with (previous, new) whenever the focused focusable changes.
    typedef EventListenerList<FocusablePtr, FocusablePtr> FocusChangedListeners;

    /// Directions of one update.
    enum Direction : i32
    {
        DIRECTION_NONE = 0,
        DIRECTION_UP = 1,
        DIRECTION_DOWN = 2,
        DIRECTION_LEFT = 3,
        DIRECTION_RIGHT = 4,
    };

    /// The six navigation flags of one update, which a focusable may rewrite.
    struct NavigationInput
    {
        bool m_up = false;
        bool m_down = false;
        bool m_left = false;
        bool m_right = false;
        bool m_select = false;
        bool m_selectReleased = false;
    };

    DpadFocusManager();
    ~DpadFocusManager();
    DpadFocusManager(DpadFocusManager const&) = delete;
    DpadFocusManager& operator=(DpadFocusManager const&) = delete;

    /// The per-frame step: refreshes the focusables, picks or restores the focus, takes up a
    /// pending request, then acts on this frame's navigation input.
    void Update(float seconds);
    /// Tracks the touch surface from one of its events, flattened against the manager's own touch
    /// record (`GetTouchRecord`) in the surface's normalised positions.
    void ProcessInput(QuoinUI::Input::InputEventParameters const& parameters);
    /// A movement of the surface touch.
    void HandleInputTouchMoved(UITouchInfo const& touch, bool& handled);
    /// Rebuilds the focusables from the screens the UI updates this frame.
    void CalculateKnownObjectsFromQuoinUI();
    /// Moves the focus to the focusable (null: none) and tells the listeners.
    void SetFocusedComponent(FocusablePtr const& focusable);
    /// Unfocuses every known focusable, last to first; the focused one stays recorded.
    void UnfocusAll();
    /// The known focusable of the component; false and null when it has none.
    bool FindKnownComponentFocusable(ComponentVisual* component, FocusablePtr& out) const;
    /// The focused component while its focusable is a live UI focusable; else null.
    Component* GetFocusedComponent() const;
    /// The component is a strict ancestor of the focused component.
    bool IsChildFocused(Component const* component) const;
    /// The highlight's progress onto the component: rising while it has focus, falling while it
    /// loses it, 0 otherwise.
    float GetQuoinUIComponentLerp(ComponentVisual const* component) const;
    /// Presses the focusable's centre through an emulated touch at the next input update.
    void SpoofTouchAtComponent(FocusablePtr const& focusable);
    void SpoofTouchAtFocusedComponent();
    /// The manager draws nothing of its own.
    void Draw(VertBatchLayer*) {}
    /// Registers "DpadNavigateToFirstDescendant", "DpadRequestFocus" and "DpadSpoofTouchInFirst"
    /// with the UI manager.
    void RegisterUICallbacks();

    /// Whether the component is out of navigation; skipChildren tells whether its subtree is too.
    static bool ShouldSkip(Component* component, bool& skipChildren);
    /// Attached system game controllers.
    static u32 GetNumberOfControllers();

    /// The UI callbacks' work; the callers resolve the component parameter.
    UIMessageResponse::UIMessageResponse OnCallbackNavigateToFirstDescendant(Component* caller,
                                                                             OptionalParam<Component*> const& target);
    UIMessageResponse::UIMessageResponse OnCallbackRequestFocus(Component* caller,
                                                                OptionalParam<Component*> const& target);
    UIMessageResponse::UIMessageResponse OnCallbackSpoofTouchInFirst(Component* caller, AsciiString const& path);

    FocusablePtr const& GetFocused() const { return m_focused; }
    FocusablePtr const& GetRemembered() const { return m_remembered; }
    std::vector<FocusablePtr> const& GetKnownFocusables() const { return m_knownFocusables; }
    FocusChangedListeners& GetFocusChangedListeners() { return m_focusChangedListeners; }
    /// The scratch record the surface's events are flattened against.
    UITouchInfo& GetTouchRecord() { return m_touchRecord; }
    _Vector2<float> const& GetSwipeAccumulator() const { return m_swipeAccumulator; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    /// Reads keys, controllers and the touch surface into this update's flags.
    NavigationInput CollectNavigationInput(float seconds);
    void MoveFocus(NavigationInput const& input);
    /// The initial focus among the known focusables: highest priority, a request winning.
    FocusablePtr ChooseInitialFocus();
    bool IsKnown(BaseFocusableComponent const* focusable) const;
    /// The component the rebuild gives a focusable to, or null.
    FocusablePtr FocusableFor(ComponentVisual* component);
    /// Sets the pending request from a callback.
    void SetPendingRequest(Component* component, bool spoof);

    FocusablePtr m_focused;
    /// The component named by the last focus callback; a weak reference, because the component
    /// may be deleted before the next update takes the request up.
    GameCore::GameCoreEntityWeakPtr<Component> m_pendingRequest;
    bool m_pendingRequestSpoofs;
    std::vector<FocusablePtr> m_knownFocusables;
    bool m_selectHeld;
    FocusablePtr m_remembered;
    _Vector2<float> m_swipeAccumulator;
    float m_swipeDivisor;
    float m_firstRepeatDelay;
    float m_repeatInterval;
    float m_repeatTimer;
    i32 m_repeatCount;
    float m_swipeGain;
    _Vector2<float> m_touchStart;
    _Vector2<float> m_touchLast;
    _Vector2<float> m_touchDelta;
    bool m_touchActive;
    bool m_touchMoved;
    bool m_enabled;
    i32 m_lastDirection;
    UITouchInfo m_touchRecord;
    FocusChangedListeners m_focusChangedListeners;
};

} // namespace Vantle
