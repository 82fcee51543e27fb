#pragma once

#include "core/base/Delegate.h"
#include "core/math/Vector2.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/window/ComponentWindow.h"

namespace Vantle
{

/// Names through which other code reaches an expanding item's properties.
extern char const* const ContractedHeight_Property;
extern char const* const ExpandedHeight_Property;
extern char const* const ExpandTime_Property;
extern char const* const IsExpanded_Property;
extern char const* const IsExpandedDesired_Property;

/// The states of an expanding item.
namespace ComponentExpandingItemState
{
enum Type : u32
{
    Contracted = 0,
    Expanded = 1,
    Contracting = 2,
    Expanding = 3,
};
} // namespace ComponentExpandingItemState

/// A window with a "Header" child that always shows and a "Content" child that shows only while
/// the item is open. A tap toggles it; opening and closing ease its height out between
/// "contractedHeight" and "expandedHeight". A motion asked to reverse restarts from its start
/// height, never from the height reached.
class ComponentExpandingItem : public ComponentWindow
{
public:
    typedef ComponentExpandingItemState::Type State;
    typedef Delegate<void(ComponentExpandingItem*)> OpeningCallback;

    /// The type record "ComponentExpandingItem" (draws, parent ComponentWindow).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentExpandingItem();
    ~ComponentExpandingItem() override;

    /// Fetches the header and content, then enters the loaded "isExpanded" and asks for the
    /// loaded "isExpandedDesired".
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Advances a motion, keeps the header shown and the content shown unless closed.
    void Update(float seconds) override;
    /// Taken only while still and "canExpand" is set.
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    /// Consumed; while still it clicks and, with "touchTogglesExpand", toggles.
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled) override;

    /// The component's animation states by name stay reachable beside the item's own states.
    using ComponentWindow::SetCurrentState;
    /// Jumps into a state; states above the last and the current one are ignored.
    void SetCurrentState(State state);
    /// Asks for an end state, which becomes the state change the current state allows.
    void SetDesiredState(State state);
    /// Enables the content and sets its visible and updating flags to the same value.
    void SetContentVisible(bool visible);
    /// The "Header" / "Content" child, created as a visual component when missing, kept.
    Component* GetHeaderComponent();
    Component* GetContentComponent();

    State GetCurrentState() const { return m_state; }
    /// Called at the start of every opening; empty by default.
    void SetOpeningCallback(OpeningCallback const& callback) { m_openingCallback = callback; }

private:
    bool IsMoving() const;
    float GetHeight() const;
    void SetHeight(float height);
    /// The item's own write of "isExpanded", which must not read as one from outside.
    void WriteIsExpanded(bool expanded);
    Component* FetchChild(char const* id);

    PropertyMember<float> m_contractedHeight;
    PropertyMember<float> m_expandedHeight;
    PropertyMember<float> m_expandDelay;
    PropertyMember<float> m_expandTime;
    PropertyMember<float> m_contractTime;
    PropertyMember<bool> m_isExpanded;
    PropertyMember<bool> m_isExpandedDesired;
    PropertyMember<bool> m_canExpand;
    PropertyMember<bool> m_touchTogglesExpand;
    UIEvent<> m_onExpanded;
    UIEvent<> m_onContracted;
    UIEvent<> m_onExpandingStarted;
    UIEvent<> m_onContractingStarted;
    UIEvent<> m_onClicked;
    UIEvent<> m_onClickedExpand;
    UIEvent<> m_onClickedContract;
    State m_state;
    /// The running motion, in seconds.
    float m_elapsed;
    float m_delay;
    float m_duration;
    /// Children of the item; a child removed later reads as null.
    GameCore::GameCoreEntityWeakPtr<Component> m_header;
    GameCore::GameCoreEntityWeakPtr<Component> m_content;
    bool m_writingIsExpanded;
    OpeningCallback m_openingCallback;
};

/// Makes expanding items.
class ComponentExpandingItem::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentExpandingItem") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentExpandingItem::GetTypeInfoStatic(); }
};

} // namespace Vantle
