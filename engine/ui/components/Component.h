#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/math/Colour.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/UIIDStringValueMapCaseInsensitive.h"
#include "definitions/datasources/IDataSourceReference.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/GameCoreEntity.h"
#include "ui/animation/AnimationPtrMap.h"
#include "ui/animation/IUIAnimationParent.h"
#include "ui/animation/PlayAnimationInternalParams.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/ComponentModifyTicket.h"
#include "ui/components/ComponentState.h"
#include "ui/components/LoadContentFlags.h"
#include "uimath/UIComponentTransform.h"

#include <json/value.h>

#include <cstddef>
#include "core/base/SourceLocation.h"
#include <utility>
#include <vector>

#include <string>

namespace Vantle
{

class ComponentDefinition;
class ComponentInstantiationDefinition;
class PropertyAliasDefinition;
class VertBatchLayer;
class PropertyDefinitionGeneric;
struct UITouchInfo;

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
} // namespace Clipping
class ComponentStateLoadedData;
class DataSourceComponentBinding;
class DataSourcePath;
class IDataSourceReference;
} // namespace QuoinUI

/// The base of every UI component: a scene entity with a typed parent, base properties for
/// visibility, updating, input and draw layers (with cached copies kept consistent down the
/// tree), named events that screen files bind commands to, three change-tag channels, property
/// values from definitions, styles and states, search by path, cloning, and a loading life cycle
/// with guard words. Components are made as clones of their type's template by the UI manager and
/// deleted through it. Main thread only.
class Component : public GameCore::GameCoreEntity, public IUIAnimationParent
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> StateName;
    typedef std::vector<std::pair<StateName, SmartPtr<QuoinUI::ComponentState>>> StateList;
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<UIEventBase*, QuoinUI::Internal::IDStringTableDefault> EventMap;
    /// Text components collected by a final load.
    typedef std::vector<Component*> TextComponentList;

    static constexpr u32 kHeadGuard = 0x75696368u;
    static constexpr u32 kEventsGuard = 0x75696576u;
    static constexpr u32 kTailGuard = 0x75696366u;
    static constexpr u32 kDestroyedGuard = 0xDDDDDDDDu;
    static constexpr u32 kNoIndex = 0xFFFFFFFFu;

    /// How the name after a step character of a component path is found.
    enum PathStep : u32
    {
        /// A direct child ("." or the start of the path).
        PATHSTEP_CHILD = 0,
        /// A descendant at any depth, direct children first ("@").
        PATHSTEP_DESCENDANT = 1,
        /// The nearest ancestor; the parent without a name ("^").
        PATHSTEP_ANCESTOR = 2,
        /// A direct child of the enclosing screen; the screen without a name (":").
        PATHSTEP_SCREEN_CHILD = 3,
    };

    /// The type record "Component": updates, does not draw, can be built by name.
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Adds "Component" to both contract sets.
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    Component();
    ~Component() override;

    // Entity operations this class overrides.

    /// Also renames the loaded data.
    void SetId(AsciiString const& id) override;
    bool IsEnabled() const override;
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    bool IsAttachedToRoot() const override;
    /// Forwards components to the typed form; other entities are ignored.
    void AddChild(GameCoreEntity* child, GameCore::HierarchyChangeReason::Type reason) override;
    u32 InsertChildAt(GameCoreEntity* child, u32 index, GameCore::HierarchyChangeReason::Type reason) override;
    void MoveChildTo(GameCoreEntity* child, u32 index) override;
    /// Refused without permission to modify the scene (Destroy always passes).
    void DetachFromParent(GameCore::HierarchyChangeReason::Type reason) override;
    /// Deletes every child through the UI manager.
    void ClearChildren() override;
    /// Only components may parent a component.
    bool IsValidParent(GameCoreEntity const* entity) const override;
    /// A copy made through the type's builder: definition, id, properties, children, event
    /// commands and states; it fires property-change events.
    GameCoreEntity* Clone() const override;
    void SetSaved() override;
    void SetUnsaved() override;
    void PrepareToSave() override;
    /// Quick buttons 1 "enabled", 2 "visible", 3 "inputEnabled".
    UIPropertyMapEntryGeneric* GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button) override;
    /// The editor's drop-down entries this component adds to the names for a drop-down source of
    /// the component's property; a plain component offers none and answers false.
    virtual bool GetDropDownSourceEntries(Component* component, AsciiString const& source, std::vector<AsciiString>& names);
    void OnChildAdded(GameCore::HierarchyChangeEventArgs const& arguments) override;
    void OnChildRemoved(GameCore::HierarchyChangeEventArgs const& arguments) override;
    void PostLoad() override;
    /// The entity preparation, then all change channels of the child are refreshed at its next
    /// `UpdateChangeTags`.
    void PrepareToAttachChild(GameCoreEntity* child, GameCore::HierarchyChangeReason::Type reason) override;

    // Operations this class adds.

    virtual bool IsVisible() const { return m_parentVisible != 0 && m_cachedVisible != 0; }
    virtual bool IsUpdating() const { return m_parentUpdating != 0 && m_cachedUpdating != 0; }
    /// The parent's answer; true without parent.
    virtual bool GetStrictSortChildren() const;
    /// The grandparent's side of `GetWalkedChildren` for parent; false for every child.
    virtual bool ListWalkedChildrenOf(Component const* parent, std::vector<Component*>& out) const;
    /// The same grandparent's news that parent moved child to index (`kNoIndex`: to the end), so
    /// that it keeps the order of the children it lists; nothing by default.
    virtual void OnWalkedChildMoved(Component const* parent, Component* child, u32 index);
    virtual bool IsMultiTouchEnabled() const { return false; }
    /// Sets the string "text", else the string "texture", else nothing.
    virtual void SetDataNameValue(AsciiString const& text);
    virtual i32 GetDrawLayer() const;
    /// The component's id with those of its nearest parents, "screen.panel.text": enough to tell
    /// which screen it belongs to in a report.
    std::string DescribeIdPath() const;
    virtual bool UsesKey(u32) const { return false; }
    virtual VantleRectangleT<float> GetScreenBounds() const;
    virtual VantleRectangleT<float> GetClientBounds() const;
    virtual VantleRectangleT<float> GetUVBounds() const;
    virtual void ApplyAnchorValues();
    virtual void ApplyPercentageValues();
    /// Refreshes the change tags, then the data sources.
    virtual void Update(float seconds);
    virtual void PrepareToDraw() {}
    virtual UIComponentTransform GetLocalTransform() const;
    virtual UIComponentTransform GetAbsoluteTransform() const;
    virtual bool IsAbsoluteTransformInvertible() const;
    virtual UIComponentTransform GetAbsoluteTransformInverse() const;
    /// The local transform applied first, then the parent's calculated absolute transform.
    virtual UIComponentTransform CalculateAbsoluteTransform();
    virtual Colour GetAbsoluteColour() const;
    /// Null here; list components answer with the item of that key.
    virtual Component* GetComponentByKey(AsciiString const& key);
    virtual bool BlocksInputFromGame() const { return false; }
    /// Called once the component and its subtree were created from a definition.
    virtual void PostCreate() {}
    virtual AsciiString ToString() const;
    /// Adds a derived type's own fields to `ToString`, each as ",\n  name: value".
    virtual void AppendDiagnosticFields(AsciiString&) const {}
    virtual _Vector3<float> ClientToScreen(_Vector3<float> const& point) const;
    /// Through the inverse absolute transform; (2^32, 2^32) when it is not invertible.
    virtual _Vector3<float> ScreenToClient(_Vector3<float> const& point) const;
    virtual AsciiString GetResolvedStringTableName() const { return AsciiString(); }
    /// Passes the call to the parent.
    virtual void OnDataNameChanged(Component* component);
    /// Passes the call to the parent.
    virtual void InvalidateLayout();
    /// Whether a style may set the property; false here.
    virtual bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const;
    /// Switches this component and its subtree to the named state.
    virtual void SetCurrentState(AsciiString const& stateName);
    virtual u32 GetMemoryFootprint() const;
    virtual u32 GetMemoryAllocationsSize() const;
    virtual void DisplayLanguageChanged() {}
    virtual void AllowedFontSizesChanged() {}
    virtual void FinalLoad(u32 flags, TextComponentList& textComponents);
    /// The text components' part of a final load, run after the whole tree's `FinalLoad`.
    virtual void FinishFinalLoad(u32) {}
    /// Refreshes the change tags.
    virtual void InitAsync();
    virtual void OnPropertyEdited(UIPropertyMapEntryGeneric*) {}
    /// Fires "OnBeforeResetEvent".
    virtual void OnBeforeReset();
    /// Fires "OnResetEvent".
    virtual void OnReset();
    virtual void OnChildAdded(Component*) {}
    virtual void OnChildRemoved(Component*) {}
    virtual void OnDescendantAdded(Component*) {}
    virtual void OnDescendantRemoved(Component*, Component*) {}
    /// The rectangle children are laid out in: the parent's; all zero without parent.
    virtual VantleRectangleT<float> GetClientSpaceLayoutBounds() const;
    /// Inner layout insets (left, top, right, bottom): the parent's; all zero without parent.
    virtual VantleRectangleT<float> GetLayoutMargins() const;
    /// The screen-space area children are clipped to: the parent's; empty without parent.
    virtual QuoinUI::Clipping::UIConvexHull const& GetScreenSpaceClippingBounds() const;
    /// The own area clipped by the ancestors' areas; empty here.
    virtual QuoinUI::Clipping::UIConvexHull const& GetConvexHull() const;
    /// Refreshes the effective update masks and the inherited animation speed, and clears the
    /// subtree bounds and blocking flag before the UI manager merges the children's back in.
    virtual void UpdateCachedFields();
    /// After the scene update: refreshes the change tags.
    virtual void PostUpdate();
    /// Single-touch handlers, given the point in client space; each fires its event.
    virtual void OnTouchDown(_Vector2<float> const& point, bool& handled);
    virtual void OnTouchDownObscured(_Vector2<float> const& point, bool& handled);
    virtual void OnTouchDownOutside(_Vector2<float> const& point, bool& handled);
    virtual void OnTouchUp(_Vector2<float> const& point, bool& handled);
    virtual void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled);
    virtual void OnTouchMoved(_Vector2<float> const& point, bool& handled);
    virtual void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled);
    /// Multi-touch handlers; the visual component fires the multi-touch events.
    virtual void OnMultiTouchDown(UITouchInfo const&, bool&) {}
    virtual void OnMultiTouchMoved(UITouchInfo const&, bool&) {}
    virtual void OnMultiTouchUp(UITouchInfo const&, bool&) {}
    /// Fires the key-pressed event.
    virtual void OnKeyPressed(u32 key, bool& handled);
    /// Whether the screen point lies over a component of this subtree that blocks input from the
    /// game; that component is stored in out when out is given.
    virtual bool PointInsideBlockingComponent(_Vector2<float> const& point, Component** out);
    /// Empties the rectangle (the target's screen bounds) when a blocking component in front of
    /// the target covers it whole; true while it stays uncovered. Walk from the root with the
    /// passed-target flag false.
    virtual bool ClipRectangleByBlockingComponent(VantleRectangleT<float>& rectangle, Component const* target,
                                                  bool& passedTarget);
    /// Whether children are clipped to the component's area; a plain component clips nothing.
    virtual bool GetClipsChildren() const { return false; }

    // Input.

    /// Components met by a touch or key search, in ascending draw layer.
    typedef std::vector<Component*> ComponentList;

    /// Enabled, visible, input enabled here and above, and updated under the current mask.
    bool GetShouldProcessInput() const;
    bool GetShouldProcessMultiTouch() const { return GetShouldProcessInput() && IsMultiTouchEnabled(); }
    bool GetIsInputEnabled() const { return IsInputEnabled(); }
    /// The effective update mask shares a bit with the UI manager's.
    bool UpdateMaskMatches() const;
    /// Inside the subtree bounds, the clipping area and the client rectangle (edges included).
    bool PointInside(_Vector2<float> const& point) const;
    /// While the suspension object lives, the component's events do not fire.
    bool AreEventsSuspended() const { return m_eventSuspension.IsAlive(); }
    /// Adds this component and the descendants under the screen point to the list; true when any
    /// was added. Below the UI root only screens the manager updates this frame are searched.
    bool FindTouchedComponents(_Vector2<float> const& point, ComponentList& list);
    /// As the touch search, for the components that use the key; visibility is not required.
    bool FindKeyPressComponents(u32 key, ComponentList& list);
    /// The last enabled direct child under the screen point; out is null when there is none.
    bool FindChildComponentAtPoint(_Vector2<float> const& point, Component*& out);
    /// Inserts before the first entry of a higher resolved draw layer, so equal layers keep the
    /// order the search met them in.
    static void SortedInsertComponent(ComponentList& list, Component* component);
    /// The touch and key senders: each answers the handled flag and does nothing unless the
    /// component processes input. Points are in screen space.
    bool SendTouchDownEvent(_Vector2<float> const& point, bool obscured);
    /// Only for the focused component; an unhandled touch outside drops the focus.
    bool SendTouchDownOutsideEvent(_Vector2<float> const& point);
    bool SendTouchMovedEvent(_Vector2<float> const& point);
    /// An unhandled release drops the focus, as does a release reaching a component that no
    /// longer processes input.
    bool SendTouchUpEvent(_Vector2<float> const& point);
    bool SendKeyPressedEvent(u32 key);
    bool GetReceivesForeignTouchMoves() const { return m_receivesForeignTouchMoves != 0; }
    bool GetReceivesObscuredTouchDown() const { return m_receivesObscuredTouchDown != 0; }
    /// Still offered key presses that a component in front already handled.
    bool GetReceivesHandledKeys() const { return m_receivesHandledKeys != 0; }
    /// The multi-touch handlers, reached only while the component takes multi-touch; each
    /// answers the handled flag.
    bool SendMultiTouchDownEvent(UITouchInfo const& touch);
    bool SendMultiTouchMovedEvent(UITouchInfo const& touch);
    bool SendMultiTouchUpEvent(UITouchInfo const& touch);
    /// Asks the UI manager to give this component the input focus.
    void RequestFocus();
    /// The UI manager's focused component is this one (it tells the component of every change).
    bool HasFocus() const { return m_hasFocus != 0; }
    /// The focused component is this one or a descendant.
    bool ContainsFocus() const;
    /// Asks the UI manager to drop the focus when this component holds it.
    void DropFocus();
    /// Called by the UI manager when the focus comes or goes.
    void NotifyFocusGained();
    void NotifyFocusLost();
    bool HasSubtreeBounds() const { return m_hasSubtreeBounds != 0; }
    VantleRectangleT<float> const& GetSubtreeBounds() const { return m_subtreeBounds; }

    // The UI manager's update and draw passes; drawing components override them.

    /// Adds the component's geometry to the batch layer.
    virtual void Draw(VertBatchLayer*) {}

    /// The frame of the UI update that last stamped the component; -1 before the first.
    i64 GetLastUpdatedFrame() const { return m_lastUpdatedFrame; }
    void SetLastUpdatedFrame(i64 frame) { m_lastUpdatedFrame = frame; }
    /// The draw layer the last draw queue put the component in.
    i32 GetResolvedDrawLayer() const { return m_resolvedDrawLayer; }
    void SetResolvedDrawLayer(i32 layer) { m_resolvedDrawLayer = layer; }
    /// The union of the hit bounds of this component and its updated descendants.
    bool HasCachedHitBounds() const { return m_hasSubtreeBounds != 0; }
    VantleRectangleT<float> const& GetCachedHitBounds() const { return m_subtreeBounds; }
    void SetCachedHitBounds(VantleRectangleT<float> const& bounds)
    {
        m_subtreeBounds = bounds;
        m_hasSubtreeBounds = 1;
    }
    void ResetCachedHitBounds() { m_hasSubtreeBounds = 0; }
    /// This component or a descendant blocks input from the game.
    bool GetCachedContainsBlockingComponent() const { return m_containsBlockingComponent != 0 || BlocksInputFromGame(); }
    void SetCachedContainsBlockingComponent(bool contains) { m_containsBlockingComponent = contains ? 1 : 0; }

    // Tree.

    Component* GetParent() { return m_parent; }
    Component const* GetParent() const { return m_parent; }
    bool HasParent() const { return m_parent != nullptr; }
    Component* GetFirstChild() const;
    Component* GetNextSibling() const;
    /// The children the per-frame walks (update, post-update, draw queueing, disabled-child data
    /// checks, percentage and anchor layout through a plain component) visit, in child order, into out; false when they visit every child. A container
    /// two levels up that culls this component's children (the swipe view over its pages root)
    /// answers for it, so culled ones cost nothing per frame.
    bool GetWalkedChildren(std::vector<Component*>& out) const;
    /// Calls visit with each child `GetWalkedChildren` names, or with every child, in order; a
    /// child may leave its parent while it is visited.
    template <typename Visit>
    void ForEachWalkedChild(Visit&& visit) const
    {
        std::vector<Component*> walked;
        if (GetWalkedChildren(walked))
        {
            for (Component* child : walked)
                visit(child);
            return;
        }
        for (Component* child = GetFirstChild(); child != nullptr;)
        {
            Component* next = child->GetNextSibling();
            visit(child);
            child = next;
        }
    }
    /// True when the other is a proper ancestor.
    bool IsAncestor(Component const* other) const;
    /// The nearest of this component and its ancestors that is a screen.
    Component* GetParentScreen();
    /// The position among the children not marked for deletion, or `kNoIndex`.
    u32 GetChildIndex(Component const* child) const;
    u32 GetOrderIndex() const;
    void AddChild(Component* child, GameCore::HierarchyChangeReason::Type reason);
    /// The position used, or `kNoIndex` when refused.
    u32 InsertChildAt(Component* child, u32 index, GameCore::HierarchyChangeReason::Type reason);
    /// Within this parent; `kNoIndex` moves to the end.
    void MoveChildTo(Component* child, u32 index);
    u32 AttachChild(Component* child);
    u32 AttachChild(Component* child, u32 index);
    using GameCore::GameCoreEntity::DetachFromParent;
    /// During the scene update, false unless an ancestor below the root holds a modify ticket.
    bool HasPermissionToModifyScene() const;
    /// The only strong reference to a new modify ticket; null while one is alive.
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> RequestModifyDescendantTree();
    bool HoldsModifyTicket() const { return m_modifyTicket.IsAlive(); }
    void InvokeOnChildAddedEvent(Component* child);
    void InvokeOnChildRemovedEvent(Component* child);
    bool GetShouldAttachChildLoadedData(Component const* child) const;
    void DetachFromParentLoadedData();
    void DetachFromParentTreeNode();

    // Flags.

    void SetVisible(bool visible) { m_visible.first->SetValue(visible); }
    void SetUpdating(bool updating) { m_updating.first->SetValue(updating); }
    void SetIsInputEnabled(bool enabled) { m_inputEnabled.first->SetValue(enabled); }
    /// Every ancestor and this component have "inputEnabled" set.
    bool IsInputEnabled() const { return m_parentInputEnabled != 0 && m_inputEnabled.first->GetCachedValue(); }
    bool IsParentInputEnabled() const { return m_parentInputEnabled != 0; }
    void UpdateCachedParentVisible();
    void UpdateCachedParentUpdating();
    void UpdateCachedParentInputEnabled();
    void PropagateVisibleChangeToChildren();
    void PropagateUpdatingChangeToChildren();
    void PropagateInputEnabledChangeToChildren();

    // Layers.

    i32 GetDrawLayerOffset() const;
    void SetDrawLayer(i32 layer);
    void UpdateLayerNumberFromLayerName();
    void UpdateLayerNameFromLayerNumber();
    void RequestBringToFront();

    // Guards and life cycle.

    bool HeapCheck() const;
    void UpdateChangeTags();
    void FinalLoad();
    /// Runs the full final load whatever the flags, then finishes the text components largest
    /// "fontSize" first.
    void FinalLoad(u32 flags);
    i32 GetTransformChangeTag() const { return m_transformChangeTag; }
    i32 GetClippingChangeTag() const { return m_clippingChangeTag; }
    i32 GetDataChangeTag() const { return m_dataChangeTag; }
    bool IsTransformChanged() const { return m_transformChanged != 0; }
    bool IsClippingChanged() const { return m_clippingChanged != 0; }
    bool IsDataChanged() const { return m_dataChanged != 0; }
    /// The parent's tags as this component last saw them; 1 makes the next update count a change.
    i32 GetParentTransformChangeTag() const { return m_parentTransformChangeTag; }
    i32 GetParentClippingChangeTag() const { return m_parentClippingChangeTag; }
    i32 GetParentDataChangeTag() const { return m_parentDataChangeTag; }

    // Definitions, loaded data, styles, states and aliases.

    void SetDefinition(ComponentDefinition* definition);
    void SetDefinitionInternal(ComponentDefinition* definition);
    ComponentDefinition* GetDefinition() const { return m_definition; }
    void WireUpAliases(bool applyDefaults);
    void WireUpPropertyAlias(PropertyDefinitionGeneric const& property, PropertyAliasDefinition const& alias,
                             bool applyDefaults);
    void AliasProperty(u32 valueType, AsciiString const& name, Component* owner, AsciiString const& ownerName);
    /// Borrows the node; the previous node is not deleted.
    void SetLoadedData(ComponentInstantiationDefinition* node);
    ComponentInstantiationDefinition* GetLoadedData() const { return m_loadedData; }
    void SetPropertyValuesFromLoadedData(bool useDefinitionFallback, bool applyEvents);
    void SetPropertyValues(ComponentInstantiationDefinition const& node, bool useDefinitionFallback);
    void SetStylePropertyValues(ComponentInstantiationDefinition const& style);
    void SetStateData(QuoinUI::ComponentStateLoadedData const& state);
    void ResetStylePropertyValues();
    void ResetStylePropertyValuesToDefault();
    void ResetStylePropertyValues(ComponentInstantiationDefinition const& style);
    void ResetComponent();
    /// False for an unknown name.
    bool ResetProperty(AsciiString const& name);
    void ApplyCurrentState();
    QuoinUI::ComponentState* GetState(AsciiString const& name) const;
    void ClearStates();
    AsciiString const& GetCurrentStateName() const { return m_currentStateName.GetValue(); }
    QuoinUI::ComponentState* GetCurrentState() const { return m_currentState.Get(); }
    StateList const& GetStates() const { return m_states; }
    void SetIsIncludedInSave(bool included);
    void SetContentIncludedInSave(bool included);
    SmartPtr<QuoinUI::DataSourceComponentBinding> const& GetDataBindings() const { return m_dataBindings; }
    /// The bindings, made private to this component first when they are shared.
    QuoinUI::DataSourceComponentBinding* GetModifiableDataBindings();
    bool IsDefinitionChild() const { return m_isDefinitionChild != 0; }
    void SetIsDefinitionChild(bool isDefinitionChild) { m_isDefinitionChild = isDefinitionChild ? 1 : 0; }
    /// Made from a prefab's definition.
    bool IsPrefab() const { return m_isPrefab != 0; }
    void SetIsPrefab(bool prefab) { m_isPrefab = prefab ? 1 : 0; }
    bool GetNotifyPropertyChanges() const { return m_notifyPropertyChanges != 0; }

    // Search and cloning.

    /// Null for an empty path.
    Component* GetComponent(AsciiString const& path);
    static Component* ComponentSearchByPath(Component* start, char const* characters, u32 length);
    static Component* ComponentSearchByPathStep(Component* component, AsciiString const& name, PathStep kind);
    static Component* ComponentSearchByIdRecursive(Component* component, AsciiString const& id);
    Component* FindChildComponent(AsciiString const& id);
    Component const* FindChildComponent(AsciiString const& id) const;
    Component* GetIterateNext(Component const* root) const;
    Component* GetIterateNextSkipChildren(Component const* root) const;
    Component* CloneComponent() const;
    void CloneChildren(Component* target) const;
    void CloneProperties(Component* target) const;
    void CloneEvents(Component* target) const;
    void CloneLoadedData(Component* target) const;

    // Transforms and diagnostics.

    _Vector3<float> TranslateAbsoluteToLocalSpace(_Vector3<float> const& point);
    UIComponentTransform GetParentAbsoluteTransform() const;
    UIComponentTransform GetParentAbsoluteTransformInverse() const;
    AsciiString GetAnimationDebugStr(AsciiString const& name) const;

    // Events.

    /// The event of that name (case ignored), or null.
    UIEventBase* FindEvent(AsciiString const& name);
    EventMap const& GetEventMap() const { return m_events; }
    UIEvent<UIPropertyMapEntryGeneric*, bool&>& GetOnPropertyChangedEvent() { return m_onPropertyChangedEvent; }
    UIEvent<bool&>& GetOnFinishedLoadingEvent() { return m_onFinishedLoadingEvent; }
    UIEvent<bool&>& GetOnBeforeResetEvent() { return m_onBeforeResetEvent; }
    UIEvent<bool&>& GetOnResetEvent() { return m_onResetEvent; }
    UIEvent<bool&>& GetOnFocusGainedEvent() { return m_onFocusGainedEvent; }
    UIEvent<bool&>& GetOnFocusLostEvent() { return m_onFocusLostEvent; }
    UIEvent<u32, bool&>& GetOnKeyPressedEvent() { return m_onKeyPressedEvent; }
    UIEvent<UITouchInfo const&, bool&>& GetOnMultiTouchDownEvent() { return m_onMultiTouchDownEvent; }
    UIEvent<UITouchInfo const&, bool&>& GetOnMultiTouchMovedEvent() { return m_onMultiTouchMovedEvent; }
    UIEvent<UITouchInfo const&, bool&>& GetOnMultiTouchUpEvent() { return m_onMultiTouchUpEvent; }
    /// While the object stays alive, the component's events do not fire.
    void SuspendEvents(WeakPtr<ReferenceCounter> const& suspension) { m_eventSuspension = suspension; }

    AsciiString const& GetLocalVariables() const { return m_localVariables; }
    void SetLocalVariables(AsciiString const& value) { m_localVariables = value; }

    // Animations.

    typedef QuoinUI::Internal::PlayAnimationInternalParams PlayAnimationInternalParams;
    typedef PlayAnimationInternalParams::FinishedDelegate AnimationFinishedDelegate;

    /// Plays the animation here and, recursive, on every descendant that has one of that name;
    /// the delegate is called once per component whose animation finishes. Returns the longest
    /// time until a started animation ends (duration plus delay), 0 when none started. A name no
    /// component has is reported, and the delegate is called at once so that a waiting caller
    /// goes on.
    float PlayAnimation(AsciiString const& name, bool recursive = true,
                        AnimationFinishedDelegate const& onFinished = AnimationFinishedDelegate());
    float PlayAnimationDelayed(AsciiString const& name, u32 delayMillis, bool recursive = true,
                               AnimationFinishedDelegate const& onFinished = AnimationFinishedDelegate());
    float PlayAnimation(PlayAnimationInternalParams const& parameters);
    void StopAnimation(AsciiString const& name, bool recursive);
    void StopAllAnimations(bool recursive);
    /// Moves the animation to the time (firing the events passed when asked) and applies it; true
    /// when this component or a descendant had it.
    bool AnimationJumpTo(AsciiString const& name, bool recursive, UIAnimationTime const& time, bool fireEvents);
    bool AnimationJumpTo(AsciiString const& name, float seconds, bool recursive);
    /// An empty name asks for any animation.
    bool IsAnimationPlaying(AsciiString const& name, bool recursive);
    bool HasAnimation(AsciiString const& name) { return GetAnimation(name) != nullptr; }
    /// True when this component or one of its descendants has the animation: what a recursive
    /// PlayAnimation of that name would find.
    bool HasAnimationBelow(AsciiString const& name) const;
    bool ContainsAnimation(AsciiString const& name) const { return GetAnimation(name) != nullptr; }
    /// The animation of that name (case ignored), or null.
    UIAnimation* GetAnimation(AsciiString const& name);
    UIAnimation const* GetAnimation(AsciiString const& name) const;
    /// A fresh animation of that name (an existing one is reset), with its loop count and the
    /// animation to chain to. Never null.
    UIAnimation* AddAnimation(UIAnimationData::Name const& name, i32 loopCount, AsciiString const& nextAnimation) override;
    /// Replaces the animations with stopped copies of the map's, bound to this component.
    void SetAnimations(QuoinUI::AnimationPtrMap const& animations);
    void CloneAnimations(Component* target) const { target->SetAnimations(m_animations); }
    QuoinUI::AnimationPtrMap const& GetAnimations() const { return m_animations; }
    std::vector<UIAnimation*> const& GetPlayingAnimations() const { return m_playingAnimations; }
    /// Reports an animation that ended: the deferred "OnAnimationFinishedEvent", the hook, the
    /// one-shot delegates of its name, then the animation to chain to.
    void AnimationFinishedCallback(UIAnimation* animation);
    /// Advances and applies the running animations, then reports the ones that ended.
    void UpdateAnimations(float seconds);
    /// Scales this component's animation steps and, through the inherited product, its
    /// descendants'.
    void SetAnimationSpeedScale(float scale) { m_animationSpeedScale = scale; }
    float GetAnimationSpeedScale() const { return m_animationSpeedScale; }
    float GetInheritedAnimationSpeed() const { return m_inheritedAnimationSpeed; }
    /// The animation update mask in force: the own one, or the parent's when it is -1.
    i32 GetEffectiveAnimationUpdateMask() const { return m_effectiveAnimationUpdateMask; }
    UIEvent<AsciiString const&, bool&>& GetOnAnimationFinishedEvent() { return m_onAnimationFinishedEvent; }
    /// Fires the trigger at the path below this component; false when the path leads to no trigger,
    /// which is reported as a missing name asked at the caller's line (`MissingNames`).
    bool InvokeTrigger(AsciiString const& path, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    /// Fires the trigger when there is one, without reporting a miss: for a caller that tries
    /// several places in turn and reports only when none has it.
    bool InvokeTriggerIfPresent(AsciiString const& path);
    /// Fires, with the source as instigator, the trigger a screen keeps for code at
    /// "triggers" / "code" / the trigger id below this component; false when there is none.
    bool InvokeCodeTrigger(AsciiString const& triggerId, Component* source);

    // Per-frame steps and data-source bindings.

    typedef std::vector<std::pair<AsciiString, SmartPtr<QuoinUI::IDataSourceReference>>> DataSourceMap;

    /// Finishes loading, then the first-update and enabled-first-update steps when pending.
    void PreUpdate();
    virtual void FirstUpdate() {}
    virtual void EnabledFirstUpdate() {}
    /// The data source of that name as seen from here: the parent's answer; null at a root.
    virtual QuoinUI::IDataSourceReference* GetDataSource(AsciiString const& name);
    /// The sources in reach: the parent's answer; empty at a root.
    virtual DataSourceMap GetDataSources();
    /// Records the source's modify count (the lowest seen) so that a change is noticed.
    void RegisterDependentDataSource(SmartPtr<QuoinUI::IDataSourceReference> const& source);
    bool DataSourcesOutOfDate() const;
    void UpdateDataSources();
    void UpdateDisabledChildrenDataSources();
    /// Re-evaluates a data-bound "enabled" while disabled, so that data can enable the component.
    virtual void UpdateDataSourcesWhileDisabled();
    /// Re-evaluates every binding, in order of property name.
    virtual void OnDataSourceChanged();
    /// Converts the value the path selects to the property's type and sets it; a null value
    /// restores the property's backup.
    virtual void SetPropertyFromDataSourcePath(Json::Value const& value, AsciiString const& propertyName,
                                               QuoinUI::DataSourcePath const& path);
    virtual void SetPropertyFromDataSourcePath(AsciiString const& propertyName, QuoinUI::DataSourcePath const& path);

    // The animation parent.

    Component* GetAnimationComponent() override { return this; }
    UIPropertyMap& GetAnimatedProperties() override { return GetPropertyMap(); }
    void AnimationStartedCallback(UIAnimation* animation) override;
    void AnimationStoppedCallback(UIAnimation* animation) override;

protected:
    virtual void OnAnimationStarted(UIAnimation*) {}
    virtual void OnAnimationFinished(UIAnimation*) {}

    template <typename T>
    using PropertyMember = std::pair<UIPropertyMapEntry<T>*, UIPropertyMapEntry<T>>;

    /// Names the inline entry, gives it the default, lends it to the map and records the default
    /// as its backup.
    template <typename T>
    void RegisterProperty(PropertyMember<T>& member, char const* name, T const& defaultValue)
    {
        UIPropertyMapEntry<T>& entry = member.second;
        entry.SetName(UIPropertyMapEntryGeneric::Name(name));
        entry.SetValue(defaultValue);
        member.first = &entry;
        GetPropertyMap().TryAddNewExternalProperty(&entry);
        entry.Backup();
    }

    // The change channels that derived classes with their own transforms drive.

    void SetTransformChanged(bool changed) { m_transformChanged = changed ? 1 : 0; }
    void SetClippingChanged(bool changed) { m_clippingChanged = changed ? 1 : 0; }
    void SetDataChanged(bool changed) { m_dataChanged = changed ? 1 : 0; }
    void AdvanceTransformChangeTag();
    void AdvanceClippingChangeTag();
    /// Derived widgets that follow touches they neither own nor focus, or that want touch-downs a
    /// component in front already took.
    void SetReceivesForeignTouchMoves(bool receives) { m_receivesForeignTouchMoves = receives ? 1 : 0; }
    void SetReceivesObscuredTouchDown(bool receives) { m_receivesObscuredTouchDown = receives ? 1 : 0; }
    void SetReceivesHandledKeys(bool receives) { m_receivesHandledKeys = receives ? 1 : 0; }
    void SetSubtreeBounds(VantleRectangleT<float> const& bounds, bool has)
    {
        m_subtreeBounds = bounds;
        m_hasSubtreeBounds = has ? 1 : 0;
    }
    /// Adds an event of a derived class to the event map; the event outlives the component's use of it.
    void RegisterDerivedEvent(UIEventBase& event) { RegisterEvent(event); }
    /// Empties the event map, for a derived class that offers none of the base's events.
    void ClearEventMap() { m_events.Clear(); }

private:
    typedef std::vector<std::pair<AsciiString, std::vector<AnimationFinishedDelegate>>> AnimationListenerMap;

    /// The play itself, without the unknown-name report: here and, recursive, below; counts the
    /// components that had the animation in `found`. 0 for a disabled component.
    float PlayAnimationInternal(PlayAnimationInternalParams const& parameters, u32& found);
    /// Drops the delegate from the name's one-shot list here and, recursive, below.
    void ForgetAnimationFinishedListener(AsciiString const& name, AnimationFinishedDelegate const& delegate,
                                         bool recursive);
    void DeleteAnimations();
    void RegisterEvent(UIEventBase& event);
    void ApplyAliasedDefault(PropertyDefinitionGeneric const& property);
    /// The loaded data has a value for the property along the current SKU chain.
    bool LoadedDataHasValue(AsciiString const& propertyName) const;
    void ApplyStyleProperties(ComponentInstantiationDefinition const& style, bool baseFirst, u32 depth);
    void FinalLoadInternal(u32 flags, TextComponentList& textComponents);
    bool PassesLoadFilter(u32 flags) const;
    void NotifyDescendantAdded(Component* child);
    void NotifyDescendantRemoved(Component* formerParent, Component* child);
    bool IsScreen() const;

    u32 m_headGuard;
    u32 m_cachedEnabled;
    u32 m_cachedVisible;
    u32 m_cachedUpdating;
    u32 m_parentVisible;
    u32 m_parentUpdating;
    u32 m_parentInputEnabled;
    float m_inheritedAnimationSpeed;
    u32 m_dataChanged;
    i32 m_dataChangeTag;
    i32 m_parentDataChangeTag;
    u32 m_notifyPropertyChanges;
    u32 m_hasSubtreeBounds;
    VantleRectangleT<float> m_subtreeBounds;
    u32 m_resetFinished;
    /// Not owned: the UI manager owns every component definition.
    ComponentDefinition* m_definition;
    /// Borrowed while the UI manager creates the component; a copy made by cloning is owned and
    /// deleted with the component.
    ComponentInstantiationDefinition* m_loadedData;
    bool m_ownsLoadedData;
    StateList m_states;
    PropertyMember<bool> m_visible;
    PropertyMember<bool> m_updating;
    PropertyMember<bool> m_inputEnabled;
    PropertyMember<int> m_layer;
    PropertyMember<int> m_layerOffset;
    PropertyMember<int> m_updateMask;
    PropertyMember<int> m_animationUpdateMask;
    PropertyMember<AsciiString> m_layerName;
    PropertyMember<int> m_resolvedLayer;
    PropertyMember<AsciiString> m_resolvedLayerName;
    /// Not owned: an entry of this component's map.
    UIPropertyMapEntry<AsciiString>* m_dataNameEntry;
    EventMap m_events;
    u32 m_isDefinitionChild;
    u32 m_isPrefab = 0;
    float m_animationSpeedScale;
    u32 m_transformChanged;
    i32 m_transformChangeTag;
    i32 m_parentTransformChangeTag;
    u32 m_clippingChanged;
    i32 m_clippingChangeTag;
    i32 m_parentClippingChangeTag;
    u32 m_hasFocus;
    u32 m_receivesForeignTouchMoves;
    u32 m_receivesObscuredTouchDown;
    u32 m_receivesHandledKeys = 0;
    i32 m_effectiveUpdateMask;
    i32 m_effectiveAnimationUpdateMask;
    i32 m_resolvedDrawLayer;
    AsciiString m_localVariables;
    u32 m_firstUpdatePending;
    u32 m_enabledFirstUpdatePending;
    /// Not owned: the parent owns this component while it is attached.
    Component* m_parent;
    u32 m_containsBlockingComponent;
    StateName m_currentStateName;
    SmartPtr<QuoinUI::ComponentState> m_currentState;
    i64 m_lastUpdatedFrame;
    WeakPtr<QuoinUI::Internal::ComponentModifyTicket> m_modifyTicket;
    WeakPtr<ReferenceCounter> m_eventSuspension;
    SmartPtr<QuoinUI::DataSourceComponentBinding> m_dataBindings;
    /// Set while `OnFinishedLoading` or `PostLoad` runs on this component.
    u32 m_finishingLoad;
    u32 m_eventsGuard;
    UIEvent<UIPropertyMapEntryGeneric*, bool&> m_onPropertyChangedEvent;
    UIEvent<AsciiString const&, bool&> m_onAnimationFinishedEvent;
    UIEvent<bool&> m_onFinishedLoadingEvent;
    UIEvent<bool&> m_onBeforeResetEvent;
    UIEvent<bool&> m_onResetEvent;
    UIEvent<> m_onFirstUpdateEvent;
    UIEvent<> m_onEnabledFirstUpdateEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchDownEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchDownObscuredEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchDownOutsideEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchUpEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchUpHeldOutsideEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchMovedEvent;
    UIEvent<_Vector2<float> const&, bool&> m_onTouchMovedOutsideEvent;
    UIEvent<u32, bool&> m_onKeyPressedEvent;
    UIEvent<UITouchInfo const&, bool&> m_onMultiTouchDownEvent;
    UIEvent<UITouchInfo const&, bool&> m_onMultiTouchMovedEvent;
    UIEvent<UITouchInfo const&, bool&> m_onMultiTouchUpEvent;
    UIEvent<bool&> m_onFocusLostEvent;
    UIEvent<bool&> m_onFocusGainedEvent;
    /// Owned.
    QuoinUI::AnimationPtrMap m_animations;
    /// The running animations, each once, the most recently started last; entries of m_animations.
    std::vector<UIAnimation*> m_playingAnimations;
    /// One-shot delegates per animation name (case ignored), in registration order.
    AnimationListenerMap m_animationFinishedListeners;
    /// The sources the bindings read, with their modify counts as recorded (0: not recorded).
    std::vector<std::pair<SmartPtr<QuoinUI::IDataSourceReference>, u32>> m_dependentDataSources;
    u32 m_tailGuard;
};

/// Makes plain components: grouping nodes that update but never draw.
class Component::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("Component") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &Component::GetTypeInfoStatic(); }
};

} // namespace Vantle
