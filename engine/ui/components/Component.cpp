/*
 * Implements the base node of the UI tree: properties, events, tree links, loaded data, styles,
 * states, cloning and path search. A tree change goes through the entity layer first, then updates
 * m_parent, the loaded data nodes and the flags cached from the parent, and is reported up the
 * ancestors. Property changes pass through OnPropertyChanged, which refreshes cached flags and
 * pushes inherited ones down to the children. Change tags carry transform, clipping and data
 * changes downwards: a node compares its saved copy of the parent's tag with the current one. Many
 * geometry queries simply ask the parent.
 */
#include "ui/components/Component.h"

#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"
#include "definitions/properties/LoadedPropertyGeneric.h"
#include "definitions/properties/PropertyAliasDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/components/UITouchInfo.h"
#include "uimath/UIConvexHull.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{

static const u32 kComponentCategoryBits = 1;
static const u32 kComponentRowColour = 0xFF535353u;
static const u32 kComponentSelectedRowColour = 0xFFCC872Cu;
static const std::size_t kReservedEvents = 22;
// ScreenToClient returns this when no inverse exists, so that a test against client bounds of
// ordinary size fails.
static const float kFarAwayCoordinate = 4294967296.0f;
/// Style chains come from data; a style that names itself must not recurse forever.
static const u32 kMaxStyleDepth = 32;
static char const* const kScreenTypeName = "ComponentScreen";
static char const* const kRootId = "$ROOT_Screen$";
static char const* const kDefaultStateName = "~default";
static char const* const kVisibleName = "visible";
static char const* const kUpdatingName = "updating";
static char const* const kInputEnabledName = "inputEnabled";
static char const* const kLayerName = "layer";
static char const* const kLayerOffsetName = "layerOffset";
static char const* const kUpdateMaskName = "updateMask";
static char const* const kAnimationUpdateMaskName = "animationUpdateMask";
static char const* const kLayerNameName = "layerName";
static char const* const kResolvedLayerName = "resolvedLayer";
static char const* const kResolvedLayerNameName = "resolvedLayerName";
static char const* const kDataNameName = "dataname";
static char const* const kTextName = "text";
static char const* const kTextureName = "texture";
static char const* const kFontSizeName = "fontSize";
static char const* const kUseParentLayerName = "< use parent >";
static char const* const kKeywordThis = "this";
static char const* const kKeywordParent = "parent";
static char const* const kKeywordParentScreen = "parentscreen";

static QuoinUI::IUserInterfaceHost* Host()
{
    return QuoinUI::GetUserInterfaceHost();
}

static Component* RootComponent()
{
    // Null when there is no host. The users of this function compare against the result or start a
    // path search with it, and both cope with null.
    QuoinUI::IUserInterfaceHost* host = Host();
    return host != nullptr ? host->GetRootComponent() : nullptr;
}

/// Advancing never yields 0 or -1; 1 means "counts as a change at the next comparison".
static i32 AdvanceTag(i32 tag)
{
    // Plain counting would turn -2 into -1 and -1 into 0, so these values and 0 itself jump to 1.
    // A parentless component uses -1 for a settled tag, and 1 forces a change, so neither may come
    // up as an ordinary count.
    if (tag == -1 || tag == 0 || tag == -2)
        return 1;
    if (tag == 1)
        return 2;
    // Added as unsigned because signed overflow is undefined: 2147483647 wraps on to -2147483648
    // and counting goes on from there up to -2.
    return static_cast<i32>(static_cast<u32>(tag) + 1u);
}

UIComponentTypeInfo& Component::GetTypeInfoStatic()
{
    // Built on the first call and shared from then on. Asking for the base type's info as an
    // argument makes sure that one exists before this one is built, whatever order the source
    // files are initialised in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("Component"), QuoinUI::GenerateCustomTypeId(), kComponentCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{1, 0}, &Component::GetContracts,
                                          &GameCore::GameCoreEntity::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTypeRegistration = Component::GetTypeInfoStatic();

void Component::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Component"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("Component"));
}

GameCore::GameCoreEntity* Component::Builder::Create()
{
    return GameCore::Internal::CreateEntity<Component>(Component::GetTypeInfoStatic());
}

// The change tags start at 1, so the first comparison with a parent reports a change. The flags
// cached from the parent start at 1 too, so a component without a parent is not held back by them.
// m_notifyPropertyChanges starts at 0, which keeps OnPropertyChangedEvent silent while the
// component is being set up.
Component::Component()
    : m_headGuard(kHeadGuard), m_cachedEnabled(1), m_cachedVisible(1), m_cachedUpdating(1), m_parentVisible(1),
      m_parentUpdating(1), m_parentInputEnabled(1), m_inheritedAnimationSpeed(1.0f), m_dataChanged(0),
      m_dataChangeTag(1), m_parentDataChangeTag(1), m_notifyPropertyChanges(0), m_hasSubtreeBounds(0),
      m_resetFinished(1), m_definition(nullptr), m_loadedData(nullptr), m_ownsLoadedData(false),
      m_dataNameEntry(nullptr), m_isDefinitionChild(0), m_animationSpeedScale(1.0f), m_transformChanged(1),
      m_transformChangeTag(1), m_parentTransformChangeTag(1), m_clippingChanged(1), m_clippingChangeTag(1),
      m_parentClippingChangeTag(1), m_hasFocus(0), m_receivesForeignTouchMoves(0), m_receivesObscuredTouchDown(0),
      m_effectiveUpdateMask(-1), m_effectiveAnimationUpdateMask(-1), m_resolvedDrawLayer(-1), m_firstUpdatePending(1),
      m_enabledFirstUpdatePending(1), m_parent(nullptr), m_containsBlockingComponent(0),
      m_currentStateName(kDefaultStateName), m_lastUpdatedFrame(-1), m_finishingLoad(0), m_eventsGuard(kEventsGuard),
      m_onPropertyChangedEvent(this, AsciiString("OnPropertyChangedEvent")),
      m_onAnimationFinishedEvent(this, AsciiString("OnAnimationFinishedEvent")),
      m_onFinishedLoadingEvent(this, AsciiString("OnFinishedLoadingEvent")),
      m_onBeforeResetEvent(this, AsciiString("OnBeforeResetEvent")), m_onResetEvent(this, AsciiString("OnResetEvent")),
      m_onFirstUpdateEvent(this, AsciiString("OnFirstUpdate")),
      m_onEnabledFirstUpdateEvent(this, AsciiString("OnEnabledFirstUpdate")),
      m_onTouchDownEvent(this, AsciiString("OnTouchDownEvent")),
      m_onTouchDownObscuredEvent(this, AsciiString("OnTouchDownObscuredEvent")),
      m_onTouchDownOutsideEvent(this, AsciiString("OnTouchDownOutsideEvent")),
      m_onTouchUpEvent(this, AsciiString("OnTouchUpEvent")),
      m_onTouchUpHeldOutsideEvent(this, AsciiString("OnTouchUpHeldOutsideEvent")),
      m_onTouchMovedEvent(this, AsciiString("OnTouchMovedEvent")),
      m_onTouchMovedOutsideEvent(this, AsciiString("OnTouchMovedOutsideEvent")),
      m_onKeyPressedEvent(this, AsciiString()), m_onMultiTouchDownEvent(this, AsciiString("OnMultiTouchDownEvent")),
      m_onMultiTouchMovedEvent(this, AsciiString("OnMultiTouchMovedEvent")),
      m_onMultiTouchUpEvent(this, AsciiString("OnMultiTouchUpEvent")),
      m_onFocusLostEvent(this, AsciiString("OnFocusLostEvent")),
      m_onFocusGainedEvent(this, AsciiString("OnFocusGainedEvent")), m_tailGuard(kTailGuard)
{
    SetTypeInfo(&GetTypeInfoStatic());
    // A default of -1 in the layer and mask properties stands for "take the parent's".
    // inputEnabled starts as false, so a component gets no input until data or code switches it
    // on.
    RegisterProperty(m_visible, kVisibleName, true);
    RegisterProperty(m_updating, kUpdatingName, true);
    RegisterProperty(m_inputEnabled, kInputEnabledName, false);
    RegisterProperty(m_layer, kLayerName, -1);
    RegisterProperty(m_layerOffset, kLayerOffsetName, 0);
    RegisterProperty(m_layerName, kLayerNameName, AsciiString());
    RegisterProperty(m_resolvedLayer, kResolvedLayerName, -1);
    RegisterProperty(m_resolvedLayerName, kResolvedLayerNameName, AsciiString());
    RegisterProperty(m_updateMask, kUpdateMaskName, -1);
    RegisterProperty(m_animationUpdateMask, kAnimationUpdateMaskName, -1);
    // The 19 events registered below leave room for three more from derived classes before the map
    // has to grow.
    m_events.Reserve(kReservedEvents);
    RegisterEvent(m_onPropertyChangedEvent);
    RegisterEvent(m_onAnimationFinishedEvent);
    RegisterEvent(m_onFinishedLoadingEvent);
    RegisterEvent(m_onBeforeResetEvent);
    RegisterEvent(m_onResetEvent);
    RegisterEvent(m_onTouchDownEvent);
    RegisterEvent(m_onTouchDownObscuredEvent);
    RegisterEvent(m_onTouchDownOutsideEvent);
    RegisterEvent(m_onTouchUpEvent);
    RegisterEvent(m_onTouchUpHeldOutsideEvent);
    RegisterEvent(m_onTouchMovedEvent);
    RegisterEvent(m_onTouchMovedOutsideEvent);
    RegisterEvent(m_onFocusLostEvent);
    RegisterEvent(m_onFocusGainedEvent);
    RegisterEvent(m_onFirstUpdateEvent);
    RegisterEvent(m_onEnabledFirstUpdateEvent);
    RegisterEvent(m_onMultiTouchDownEvent);
    RegisterEvent(m_onMultiTouchMovedEvent);
    RegisterEvent(m_onMultiTouchUpEvent);
    // This event has an empty name and is not put into the map, so FindEvent cannot return it and
    // CloneEvents does not copy its commands. It still needs the shared suspension, which
    // RegisterEvent gives to the others.
    m_onKeyPressedEvent.SetSuspension(&m_eventSuspension);
    GameCore::EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(kComponentRowColour));
    header.SetEditorSelectedRowColour(Colour(kComponentSelectedRowColour));
}

void Component::RegisterEvent(UIEventBase& event)
{
    // The events share one suspension object, so they are suspended together. The map stores the
    // address and not a copy, so an event must live as long as the component; it is meant for
    // members.
    event.SetSuspension(&m_eventSuspension);
    m_events[EventMap::Key(event.GetName())] = &event;
}

Component::~Component()
{
    // Whoever requested the ticket may still hold it after the component is gone, so the ticket is
    // told to forget the component before anything else is torn down.
    if (QuoinUI::Internal::ComponentModifyTicket* ticket = m_modifyTicket.Get())
        ticket->ClearComponent();
    m_modifyTicket = nullptr;
    // The host hears of the deletion while this class's states, animations and loaded data are
    // still in place.
    if (QuoinUI::IUserInterfaceHost* host = Host())
        host->ComponentDeleting(this);
    ClearStates();
    DeleteAnimations();
    // CloneLoadedData sets the ownership flag for the node it makes. A node handed in through
    // SetLoadedData is borrowed and stays alive here.
    if (m_ownsLoadedData && m_loadedData != nullptr)
    {
        // The nodes linked below belong to the child components, which delete their own.
        while (ComponentInstantiationDefinition* child = m_loadedData->GetFirstChild())
            child->DetachFromParent();
        delete m_loadedData;
    }
    m_loadedData = nullptr;
    // From here on the guards no longer hold the values that HeapCheck compares with.
    m_tailGuard = kDestroyedGuard;
    m_events.Clear();
    m_eventsGuard = kDestroyedGuard;
    m_headGuard = kDestroyedGuard;
}

bool Component::HeapCheck() const
{
    // The constructor sets the three guards, and in this code only the destructor changes them. A
    // mismatch therefore means that something wrote over the object or that it has been destroyed.
    return m_headGuard == kHeadGuard && m_eventsGuard == kEventsGuard && m_tailGuard == kTailGuard;
}

// ---------------------------------------------------------------------------------------------
// Identity and flags.

void Component::SetId(AsciiString const& id)
{
    GameCoreEntity::SetId(id);
    if (m_loadedData != nullptr)
        m_loadedData->SetId(id);
}

bool Component::HasAnimationBelow(AsciiString const& name) const
{
    // The component itself counts as well, not just what is below it. After that the children are
    // searched depth first, and the first hit ends the search.
    if (ContainsAnimation(name))
    {
        return true;
    }
    for (Component const* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->HasAnimationBelow(name))
        {
            return true;
        }
    }
    return false;
}

bool Component::IsEnabled() const
{
    return GameCoreEntity::IsEnabled();
}

bool Component::IsScreen() const
{
    // The screen type is found by name through the builder registry, so this class needs no
    // knowledge of the screen class. While no builder is registered under that name, no component
    // counts as a screen.
    GameCore::Entities::IEntityBuilder* builder =
        QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(kScreenTypeName));
    UIComponentTypeInfo* screenType = builder != nullptr ? builder->GetTypeInfo() : nullptr;
    return screenType != nullptr && IsInstanceOf(*screenType);
}

Component* Component::GetParentScreen()
{
    // The walk starts at the component itself, so a screen is its own parent screen.
    for (Component* component = this; component != nullptr; component = component->m_parent)
    {
        if (component->IsScreen())
            return component;
    }
    return nullptr;
}

bool Component::IsAttachedToRoot() const
{
    // The root has to be tested first, since it may have no parent and would fail the next check.
    // Further up, a missing parent or a single ancestor marked for deletion makes the answer
    // false.
    if (this == RootComponent())
        return true;
    if (m_parent == nullptr || IsMarkedForDeletion())
        return false;
    return m_parent->IsAttachedToRoot();
}

bool Component::IsValidParent(GameCoreEntity const* entity) const
{
    return entity != nullptr && entity->IsInstanceOf(GetTypeInfoStatic());
}

bool Component::GetStrictSortChildren() const
{
    return m_parent != nullptr ? m_parent->GetStrictSortChildren() : true;
}

void Component::UpdateCachedParentVisible()
{
    if (m_parent == nullptr)
        return;
    // The result of IsVisible is compared before and after, not the parent's flag. If it flips,
    // the change is raised on the own "visible" entry although that value did not change, and
    // OnPropertyChanged then passes it on to the children. If it stays the same, the walk ends
    // here and the subtree is spared.
    bool was = IsVisible();
    m_parentVisible = m_parent->IsVisible() ? 1 : 0;
    if (IsVisible() != was)
        OnPropertyChanged(m_visible.first);
}

void Component::UpdateCachedParentUpdating()
{
    if (m_parent == nullptr)
        return;
    bool was = IsUpdating();
    // Works like the visible flag. The change raised below also sets the transform and clipping
    // tags to 1, so a component that starts or stops updating is treated as moved.
    m_parentUpdating = m_parent->IsUpdating() ? 1 : 0;
    if (IsUpdating() != was)
        OnPropertyChanged(m_updating.first);
}

void Component::UpdateCachedParentInputEnabled()
{
    if (m_parent == nullptr)
        return;
    bool was = IsInputEnabled();
    m_parentInputEnabled = m_parent->IsInputEnabled() ? 1 : 0;
    if (IsInputEnabled() != was)
        OnPropertyChanged(m_inputEnabled.first);
}

void Component::PropagateVisibleChangeToChildren()
{
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->UpdateCachedParentVisible();
}

void Component::PropagateUpdatingChangeToChildren()
{
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->UpdateCachedParentUpdating();
}

void Component::PropagateInputEnabledChangeToChildren()
{
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->UpdateCachedParentInputEnabled();
}

void Component::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    // The cached copies are refreshed first, so that the base handler, the children and the event
    // listeners below already see the new state. inputEnabled has no such copy;
    // GetShouldProcessInput reads its entry directly.
    if (entry == GetEnabledEntry())
        m_cachedEnabled = GetEnabledEntry()->GetCachedValue() ? 1 : 0;
    else if (entry == m_visible.first)
        m_cachedVisible = m_visible.first->GetCachedValue() ? 1 : 0;
    else if (entry == m_updating.first)
        m_cachedUpdating = m_updating.first->GetCachedValue() ? 1 : 0;
    GameCoreEntity::OnPropertyChanged(entry);
    // Layer name and layer number mirror each other. While loading is under way one of them may
    // still be missing, so the mirroring waits, and OnFinishedLoading brings the two in line once.
    if (GetFinishedLoading())
    {
        if (entry == m_layerName.first)
        {
            SetEditorHeaderDirty();
            UpdateLayerNumberFromLayerName();
        }
        else if (entry == m_layer.first)
        {
            SetEditorHeaderDirty();
            UpdateLayerNameFromLayerNumber();
        }
        else if (entry != nullptr && entry == m_dataNameEntry)
        {
            OnDataNameChanged(this);
            if (m_parent != nullptr)
                m_parent->OnDataNameChanged(this);
        }
    }
    if (entry == GetEnabledEntry())
    {
        // A tag of 1 makes the next UpdateChangeTags count transform and clipping as changed for a
        // component with a parent. The pending flag is set again on each change of "enabled", so
        // the first update after enabling is marked anew and not just the first ever.
        m_transformChangeTag = m_parentTransformChangeTag = 1;
        m_clippingChangeTag = m_parentClippingChangeTag = 1;
        m_enabledFirstUpdatePending = 1;
        m_dataChanged = 1;
    }
    else if (entry == m_visible.first)
    {
        SetEditorHeaderDirty();
        PropagateVisibleChangeToChildren();
    }
    else if (entry == m_updating.first)
    {
        m_transformChangeTag = m_parentTransformChangeTag = 1;
        m_clippingChangeTag = m_parentClippingChangeTag = 1;
        m_dataChanged = 1;
        SetEditorHeaderDirty();
        PropagateUpdatingChangeToChildren();
    }
    else if (entry == m_inputEnabled.first)
    {
        SetEditorHeaderDirty();
        PropagateInputEnabledChangeToChildren();
    }
    // Listeners come last, when the cached flags and the children already match the new value.
    if (m_notifyPropertyChanges == 1)
    {
        bool handled = false;
        m_onPropertyChangedEvent.Invoke(entry, handled);
    }
}

void Component::SetDataNameValue(AsciiString const& text)
{
    // A string property "text" is preferred. If it is missing or has another type, "texture" is
    // tried, and if that fails too the text is dropped. The type check is what makes the cast
    // below valid.
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(AsciiString(kTextName));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_string)
        entry = GetPropertyPtr(AsciiString(kTextureName));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_string)
        return;
    static_cast<UIPropertyMapEntry<AsciiString>*>(entry)->SetValue(text);
}

void Component::OnDataNameChanged(Component* component)
{
    if (m_parent != nullptr)
        m_parent->OnDataNameChanged(component);
}

void Component::InvalidateLayout()
{
    // A plain component keeps no layout, so the request climbs until an override takes it. If
    // there is none, it ends at the top without effect.
    if (m_parent != nullptr)
        m_parent->InvalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Layers.

i32 Component::GetDrawLayer() const
{
    return m_layer.first->GetCachedValue();
}

std::string Component::DescribeIdPath() const
{
    // Five ids reach from a widget deep in a panel up to its screen.
    constexpr int kDepth = 5;
    std::string path;
    GameCore::GameCoreEntity const* entity = this;
    for (int depth = 0; entity != nullptr && depth < kDepth; ++depth, entity = entity->GetParent())
    {
        char const* id = entity->GetIdString().GetValue()._GetPtr();
        std::string const part = id != nullptr ? id : "";
        // Built from the leaf upwards, so each new id goes in front: Button, then Panel.Button,
        // then Screen.Panel.Button. A leaf without an id leaves the path empty, and its parent
        // then starts it without a dot: "Panel" and not "Panel.".
        path = path.empty() ? part : part + "." + path;
    }
    return path;
}

i32 Component::GetDrawLayerOffset() const
{
    return m_layerOffset.first->GetCachedValue();
}

void Component::SetDrawLayer(i32 layer)
{
    m_layer.first->SetValue(layer);
}

void Component::UpdateLayerNumberFromLayerName()
{
    AsciiString const& name = m_layerName.first->GetValue();
    // An empty name says nothing about the number, so the number stays.
    // UpdateLayerNameFromLayerNumber relies on this when the host has no name for a layer.
    if (name.IsEmpty())
        return;
    QuoinUI::IUserInterfaceHost* host = Host();
    m_layer.first->SetValue(host != nullptr ? host->GetLayerNumber(name) : -1);
}

void Component::UpdateLayerNameFromLayerNumber()
{
    i32 layer = GetDrawLayer();
    if (layer == -1)
    {
        m_layerName.first->SetValue(AsciiString(kUseParentLayerName));
        return;
    }
    AsciiString name;
    QuoinUI::IUserInterfaceHost* host = Host();
    // For a number the host cannot name the property becomes empty. That change comes back to
    // UpdateLayerNumberFromLayerName, which ignores empty names, so the number survives.
    if (host == nullptr || !host->GetLayerName(layer, name))
        name = AsciiString();
    m_layerName.first->SetValue(name);
}

void Component::RequestBringToFront()
{
    if (QuoinUI::IUserInterfaceHost* host = Host())
        host->RequestBringToFront(this);
}

VantleRectangleT<float> Component::GetScreenBounds() const
{
    return VantleRectangleT<float>();
}

VantleRectangleT<float> Component::GetClientBounds() const
{
    return VantleRectangleT<float>();
}

VantleRectangleT<float> Component::GetUVBounds() const
{
    return VantleRectangleT<float>(0.0f, 0.0f, 1.0f, 1.0f);
}

// A plain component passes its parent's layout on to the walked children only: a culled child is
// laid out when it is walked again, since enabling it invalidates this layout.
void Component::ApplyAnchorValues()
{
    ForEachWalkedChild([](Component* child) { child->ApplyAnchorValues(); });
}

void Component::ApplyPercentageValues()
{
    ForEachWalkedChild([](Component* child) { child->ApplyPercentageValues(); });
}

bool Component::GetDropDownSourceEntries(Component*, AsciiString const&, std::vector<AsciiString>&)
{
    return false;
}

UIPropertyMapEntryGeneric* Component::GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button)
{
    switch (button)
    {
    case GameCore::Editor::QuickButton::QUICKBUTTON_ENABLED:
        return GetEnabledEntry();
    case GameCore::Editor::QuickButton::QUICKBUTTON_VISIBLE:
        return m_visible.first;
    case GameCore::Editor::QuickButton::QUICKBUTTON_INPUT_ENABLED:
        return m_inputEnabled.first;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Tree.

Component* Component::GetFirstChild() const
{
    // The cast holds because AddChild and InsertChildAt turn away entities that are not
    // components.
    return static_cast<Component*>(GameCoreEntity::GetFirstChild());
}

Component* Component::GetNextSibling() const
{
    return static_cast<Component*>(GameCoreEntity::GetNextSibling());
}

bool Component::GetWalkedChildren(std::vector<Component*>& out) const
{
    out.clear();
    Component const* grandparent = m_parent != nullptr ? m_parent->m_parent : nullptr;
    // The list is kept by the grandparent, if it keeps one. False means that there is no such
    // list, not that there are no children, and out is then empty unless an override filled it;
    // the plain component answers false.
    return grandparent != nullptr && grandparent->ListWalkedChildrenOf(this, out);
}

bool Component::ListWalkedChildrenOf(Component const*, std::vector<Component*>&) const
{
    return false;
}

void Component::OnWalkedChildMoved(Component const*, Component*, u32) {}

bool Component::IsAncestor(Component const* other) const
{
    // Asks whether other is above this component, not the reverse. A component is not its own
    // ancestor.
    if (other == nullptr || other == this)
        return false;
    for (Component const* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        if (ancestor == other)
            return true;
    }
    return false;
}

u32 Component::GetChildIndex(Component const* child) const
{
    u32 index = 0;
    for (Component* current = GetFirstChild(); current != nullptr; current = current->GetNextSibling(), ++index)
    {
        if (current == child)
            return index;
    }
    return kNoIndex;
}

u32 Component::GetOrderIndex() const
{
    return m_parent != nullptr ? m_parent->GetChildIndex(this) : kNoIndex;
}

void Component::AddChild(GameCoreEntity* child, GameCore::HierarchyChangeReason::Type reason)
{
    if (child == nullptr || !child->IsInstanceOf(GetTypeInfoStatic()))
        return;
    AddChild(static_cast<Component*>(child), reason);
}

u32 Component::InsertChildAt(GameCoreEntity* child, u32 index, GameCore::HierarchyChangeReason::Type reason)
{
    if (child == nullptr || !child->IsInstanceOf(GetTypeInfoStatic()))
        return kNoIndex;
    return InsertChildAt(static_cast<Component*>(child), index, reason);
}

void Component::MoveChildTo(GameCoreEntity* child, u32 index)
{
    if (child == nullptr || !child->IsInstanceOf(GetTypeInfoStatic()))
        return;
    MoveChildTo(static_cast<Component*>(child), index);
}

void Component::AddChild(Component* child, GameCore::HierarchyChangeReason::Type reason)
{
    if (child == nullptr || !child->IsValidParent(this))
        return;
    GameCoreEntity::AddChild(child, reason);
    // The entity layer refuses a child whose detach from its former parent was refused; linking
    // it here as well would list it under two parents.
    if (child->GameCoreEntity::GetParent() != this)
        return;
    // Has to be set before InvokeOnChildAddedEvent: the updates of the cached parent flags in
    // there return early while m_parent is null, and the child would keep its old flags.
    child->m_parent = this;
    if (GetShouldAttachChildLoadedData(child))
        m_loadedData->AppendChild(child->m_loadedData);
    InvokeOnChildAddedEvent(child);
}

u32 Component::InsertChildAt(Component* child, u32 index, GameCore::HierarchyChangeReason::Type reason)
{
    if (child == nullptr || !child->IsValidParent(this))
        return kNoIndex;
    u32 position = GameCoreEntity::InsertChildAt(child, index, reason);
    // As in AddChild, the entity layer may have refused the child, so its parent is checked before
    // this class links anything.
    if (position == kNoIndex || child->GameCoreEntity::GetParent() != this)
        return kNoIndex;
    child->m_parent = this;
    // GetChildAt runs before the insertion and gives the node now at that place. With nodes A and
    // B and index 1, the new node goes before B and the order becomes A, new, B.
    if (GetShouldAttachChildLoadedData(child))
        m_loadedData->InsertChildBefore(child->m_loadedData, m_loadedData->GetChildAt(index));
    InvokeOnChildAddedEvent(child);
    return position;
}

void Component::MoveChildTo(Component* child, u32 index)
{
    if (child == nullptr || child->m_parent != this)
        return;
    u32 count = GetChildCount();
    // kNoIndex stands for the end of the list. Another index above the number of children is
    // ignored, and so is a move to the place the child already has.
    if (index != kNoIndex && index > count)
        return;
    u32 position = GetChildIndex(child);
    if (position == kNoIndex || position == index)
        return;
    GameCoreEntity::MoveChildTo(child, index);
    // Detaching first is needed twice over. GetShouldAttachChildLoadedData refuses a node that
    // still hangs under this one, and the index below counts the nodes without the moved one.
    // Moving A to 1 in A, B, C leaves B, C; the node at 1 is C, and inserting before it gives B,
    // A, C.
    child->DetachFromParentLoadedData();
    if (GetShouldAttachChildLoadedData(child))
    {
        if (index == kNoIndex || index + 1 == count)
            m_loadedData->AppendChild(child->m_loadedData);
        else
            m_loadedData->InsertChildBefore(child->m_loadedData, m_loadedData->GetChildAt(index));
    }
    SetEditorHeaderDirty();
    InvalidateLayout();
    // The grandparent is told because it is the one asked for the walked children of this
    // component. A move to the last place is reported as kNoIndex, whichever way the caller wrote
    // it.
    if (Component* grandparent = m_parent != nullptr ? m_parent->m_parent : nullptr)
        grandparent->OnWalkedChildMoved(this, child, index == kNoIndex || index + 1 >= count ? kNoIndex : index);
}

u32 Component::AttachChild(Component* child)
{
    AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return kNoIndex;
}

u32 Component::AttachChild(Component* child, u32 index)
{
    return InsertChildAt(child, index, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
}

void Component::PrepareToAttachChild(GameCoreEntity* child, GameCore::HierarchyChangeReason::Type reason)
{
    if (child == nullptr || !child->IsInstanceOf(GetTypeInfoStatic()))
        return;
    GameCoreEntity::PrepareToAttachChild(child, reason);
    Component* component = static_cast<Component*>(child);
    // The saved tags belong to the former parent. If the new parent's tag happened to have the
    // same number, say 5 and 5, the comparison would find no change and the component would keep
    // its old placement. Setting them to 1 forces a change.
    component->m_parentTransformChangeTag = 1;
    component->m_parentClippingChangeTag = 1;
    component->m_dataChangeTag = 1;
    component->m_parentDataChangeTag = 1;
}

void Component::OnChildAdded(GameCore::HierarchyChangeEventArgs const& arguments)
{
    if (arguments.m_other != nullptr && arguments.m_other->IsInstanceOf(GetTypeInfoStatic()))
        OnChildAdded(static_cast<Component*>(arguments.m_other));
    else
        GameCoreEntity::OnChildAdded(arguments);
}

void Component::OnChildRemoved(GameCore::HierarchyChangeEventArgs const& arguments)
{
    if (arguments.m_other != nullptr && arguments.m_other->IsInstanceOf(GetTypeInfoStatic()))
        OnChildRemoved(static_cast<Component*>(arguments.m_other));
    else
        GameCoreEntity::OnChildRemoved(arguments);
}

bool Component::GetShouldAttachChildLoadedData(Component const* child) const
{
    // The last condition leaves a node alone that already sits under this one, so children whose
    // nodes were linked beforehand are not linked a second time.
    return child != nullptr && m_loadedData != nullptr && child->m_loadedData != nullptr &&
           child->m_loadedData->GetParent() != m_loadedData;
}

void Component::InvokeOnChildAddedEvent(Component* child)
{
    SetEditorHeaderDirty();
    m_dataChanged = 1;
    child->m_dataChangeTag = 1;
    child->m_parentDataChangeTag = 1;
    // A new child starts with flags that claim a visible, updating parent. They are corrected
    // before the layout and the ancestors hear of the child, so the handlers there see the
    // inherited state.
    child->UpdateCachedParentVisible();
    child->UpdateCachedParentUpdating();
    child->UpdateCachedParentInputEnabled();
    InvalidateLayout();
    NotifyDescendantAdded(child);
}

void Component::NotifyDescendantAdded(Component* child)
{
    Component* root = RootComponent();
    for (Component* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        ancestor->OnDescendantAdded(child);
        // The host learns of a changed scene only when the walk passes the root. A subtree that is
        // put together while detached therefore causes no scene notification until it is attached.
        if (ancestor == root)
        {
            if (QuoinUI::IUserInterfaceHost* host = Host())
                host->OnSceneGraphChanged();
        }
    }
}

void Component::NotifyDescendantRemoved(Component* formerParent, Component* child)
{
    Component* root = RootComponent();
    for (Component* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        // The former parent is passed along because the child's own m_parent has already been
        // cleared by DetachFromParentTreeNode.
        ancestor->OnDescendantRemoved(formerParent, child);
        if (ancestor == root)
        {
            if (QuoinUI::IUserInterfaceHost* host = Host())
                host->OnSceneGraphChanged();
        }
    }
}

void Component::InvokeOnChildRemovedEvent(Component* child)
{
    SetEditorHeaderDirty();
    InvalidateLayout();
    OnChildRemoved(child);
    NotifyDescendantRemoved(this, child);
}

void Component::DetachFromParent(GameCore::HierarchyChangeReason::Type reason)
{
    if (GameCoreEntity::GetParent() == nullptr)
        return;
    // Destruction must unlink the component whatever the scene is doing: an entity freed while
    // still listed under its parent would be reached again.
    if (reason != GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_DESTROY && !HasPermissionToModifyScene())
        return;
    DetachFromParentLoadedData();
    // The removal is reported here, before the entity layer unlinks the child in the next step. A
    // handler that walks GetFirstChild therefore still meets the child, although its m_parent is
    // already null.
    DetachFromParentTreeNode();
    GameCoreEntity::DetachFromParent(reason);
}

void Component::DetachFromParentLoadedData()
{
    // The node that is the root of a screen's data keeps its link even when the component leaves
    // the tree.
    if (m_loadedData == nullptr || m_loadedData->GetParent() == nullptr || m_loadedData->IsScreenRoot())
        return;
    m_loadedData->DetachFromParent();
}

void Component::DetachFromParentTreeNode()
{
    Component* former = m_parent;
    m_parent = nullptr;
    // A parent that is itself marked for deletion is not notified, so it starts no layout or
    // ancestor work on its way out.
    if (former != nullptr && !former->IsMarkedForDeletion())
        former->InvokeOnChildRemovedEvent(this);
    SetEditorHeaderDirty();
}

bool Component::HasPermissionToModifyScene() const
{
    QuoinUI::IUserInterfaceHost* host = Host();
    // Outside a scene update the tree may be changed freely.
    if (host == nullptr || !host->IsSceneUpdateInProgress())
        return true;
    Component const* root = host->GetRootComponent();
    for (Component const* component = this; component != nullptr; component = component->m_parent)
    {
        // During a scene update the first match on the way up decides: the root refuses, a ticket
        // holder allows. The root is tested first, so a ticket held by the root itself grants
        // nothing. Running off the top means that the component is not in the scene, and then the
        // change is allowed.
        if (component == root)
            return false;
        if (component->HoldsModifyTicket())
            return true;
    }
    return true;
}

SmartPtr<QuoinUI::Internal::ComponentModifyTicket> Component::RequestModifyDescendantTree()
{
    // A component has one live ticket at a time, and a second request gets an empty pointer. The
    // caller has to test for that and should not take it for permission.
    if (m_modifyTicket.IsAlive())
        return SmartPtr<QuoinUI::Internal::ComponentModifyTicket>();
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket(new QuoinUI::Internal::ComponentModifyTicket(this));
    m_modifyTicket = ticket;
    return ticket;
}

void Component::ClearChildren()
{
    // The children are collected first because deleting one unlinks it and would break a walk
    // along the siblings. The pointers are weak, so a child that disappears as a side effect of an
    // earlier deletion comes back as null and is skipped.
    std::vector<GameCore::GameCoreEntityWeakPtr<GameCoreEntity>> children;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.emplace_back(child);
    QuoinUI::IUserInterfaceHost* host = Host();
    for (auto const& child : children)
    {
        GameCoreEntity* entity = child.Get();
        if (entity == nullptr)
            continue;
        if (host != nullptr)
            host->DeleteComponent(static_cast<Component*>(entity));
        else
            GameCore::DestroyEntity(entity);
    }
    SetEditorHeaderDirty();
}

// ---------------------------------------------------------------------------------------------
// Change tags and life cycle.

void Component::UpdateChangeTags()
{
    // Without a parent there is nothing to compare with, so a tag of 1 just settles to -1. If it
    // stayed at 1, the children would read it as a change at each of their updates and rebuild
    // every time.
    if (m_parent == nullptr)
    {
        if (m_transformChangeTag == 1)
            m_transformChangeTag = -1;
        if (m_clippingChangeTag == 1)
            m_clippingChangeTag = -1;
        if (m_dataChangeTag == 1)
            m_dataChangeTag = -1;
        return;
    }
    Component const* parent = m_parent;
    // A change shows in one of three ways: the saved tag was forced to 1, the parent's tag is 1,
    // or the two differ. With 4 saved and 5 at the parent the component counts as changed, saves 5
    // and moves its own tag on, say from 7 to 8. Its children find that difference in turn, and so
    // the change travels down one level at a time.
    bool transform = m_parentTransformChangeTag == 1 || parent->m_transformChangeTag == 1 ||
                     m_parentTransformChangeTag != parent->m_transformChangeTag;
    // Clipping bounds are in screen space, so a moved parent changes them even when the clip shape
    // itself is the same.
    bool clipping = transform || m_parentClippingChangeTag == 1 || parent->m_clippingChangeTag == 1 ||
                    m_parentClippingChangeTag != parent->m_clippingChangeTag;
    if (transform)
    {
        m_transformChanged = 1;
        m_parentTransformChangeTag = parent->m_transformChangeTag;
        m_transformChangeTag = AdvanceTag(m_transformChangeTag);
    }
    if (clipping)
    {
        m_clippingChanged = 1;
        m_parentClippingChangeTag = parent->m_clippingChangeTag;
        m_clippingChangeTag = AdvanceTag(m_clippingChangeTag);
    }
    if (m_parentDataChangeTag == 1 || parent->m_dataChangeTag == 1 || m_parentDataChangeTag != parent->m_dataChangeTag)
    {
        m_dataChanged = 1;
        m_parentDataChangeTag = parent->m_dataChangeTag;
        m_dataChangeTag = AdvanceTag(m_dataChangeTag);
    }
}

void Component::Update(float)
{
    // The tags come first because they may set m_dataChanged, which is then in place when the data
    // sources are updated.
    UpdateChangeTags();
    UpdateDataSources();
}

void Component::InitAsync()
{
    UpdateChangeTags();
}

void Component::OnFinishedLoading()
{
    // While this counter is above zero ApplyCurrentState does not restore backups, since the
    // initial values are stamped only at the end of this method. It is a counter and not a flag,
    // so a nested call cannot end the phase too early.
    ++m_finishingLoad;
    GameCoreEntity::OnFinishedLoading();
    UIPropertyMapEntryGeneric* dataName = GetPropertyPtr(AsciiString(kDataNameName));
    // Remembered only if it is a string, since the pointer is typed. Otherwise it is null, and
    // OnPropertyChanged tests the changed entry against null before comparing.
    m_dataNameEntry = dataName != nullptr && dataName->GetType() == UIPropertyType::UIPT_string
                          ? static_cast<UIPropertyMapEntry<AsciiString>*>(dataName)
                          : nullptr;
    // When both were loaded the name wins and the number is looked up from it. The number is the
    // source only if there is no name.
    if (m_layerName.first->GetValue().IsEmpty())
        UpdateLayerNameFromLayerNumber();
    else
        UpdateLayerNumberFromLayerName();
    bool handled = false;
    m_onFinishedLoadingEvent.Invoke(handled);
    StampInitialPropertyVals();
    --m_finishingLoad;
}

void Component::PostLoad()
{
    OnDataSourceChanged();
}

bool Component::PassesLoadFilter(u32 flags) const
{
    // Each flag lifts one exclusion: without it an invisible or a disabled component fails the
    // test.
    if ((flags & QuoinUI::LoadContentFlags::LOADCONTENT_INCLUDE_INVISIBLE) == 0 && !IsVisible())
        return false;
    if ((flags & QuoinUI::LoadContentFlags::LOADCONTENT_INCLUDE_DISABLED) == 0 && !IsEnabled())
        return false;
    return true;
}

void Component::FinalLoad(u32 flags, TextComponentList& textComponents)
{
    FinalLoadInternal(flags, textComponents);
}

void Component::FinalLoadInternal(u32 flags, TextComponentList& textComponents)
{
    // Returning here also leaves out the whole subtree, since the children are reached only from
    // the end of this method.
    if (!PassesLoadFilter(flags))
        return;
    if (!GetFinishedLoading())
        FinishLoading(true);
    if ((flags & QuoinUI::LoadContentFlags::LOADCONTENT_CALCULATE_TRANSFORMS) != 0 && (m_parent != nullptr || IsScreen()))
        CalculateAbsoluteTransform();
    if ((flags & QuoinUI::LoadContentFlags::LOADCONTENT_RECURSIVE) == 0)
        return;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The filter is tested before the call as well, so an override of FinalLoad is not entered
        // for a child that is left out.
        if (child->PassesLoadFilter(flags))
            child->FinalLoad(flags, textComponents);
    }
}

/// The "fontSize" of a text component, whatever number type it has.
static float GetFontSize(Component* component)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(kFontSizeName));
    // A missing size counts as 0 and sorts last. An int of 24 and a float of 24.0 come out equal,
    // so the type does not affect the order.
    if (entry == nullptr)
        return 0.0f;
    if (entry->GetType() == UIPropertyType::UIPT_float)
        return static_cast<UIPropertyMapEntry<float>*>(entry)->GetValue();
    if (entry->GetType() == UIPropertyType::UIPT_int)
        return static_cast<float>(static_cast<UIPropertyMapEntry<int>*>(entry)->GetValue());
    return 0.0f;
}

void Component::FinalLoad(u32)
{
    TextComponentList textComponents;
    FinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_ALL, textComponents);
    // Larger text first: the font caches fill with the sizes that need the most room.
    std::stable_sort(textComponents.begin(), textComponents.end(),
                     [](Component* left, Component* right) { return GetFontSize(left) > GetFontSize(right); });
    // Text is finished in a second pass, after the walk over the tree has gathered the list,
    // because sorting needs the sizes of all of them. The stable sort keeps the tree order among
    // equal sizes.
    for (Component* text : textComponents)
        text->FinishFinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_ALL);
}

void Component::FinalLoad()
{
    FinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_ALL);
}

// ---------------------------------------------------------------------------------------------
// Definitions, loaded data, styles, states and aliases.

void Component::SetDefinition(ComponentDefinition* definition)
{
    // The aliases come second because their targets are looked up by path, mostly among the
    // children that the first call creates from the templates.
    SetDefinitionInternal(definition);
    WireUpAliases(true);
}

void Component::SetDefinitionInternal(ComponentDefinition* definition)
{
    m_definition = definition;
    if (definition == nullptr)
        return;
    // The properties are set up before the children, and also when there is no host; only the
    // children depend on the host.
    for (PropertyDefinitionGeneric* property : definition->GetPropertyDefinitions())
        GetPropertyMap().SetOrCreateProperty(*property);
    QuoinUI::IUserInterfaceHost* host = Host();
    if (host == nullptr)
        return;
    // Goes from the definition up through its parents, so its own child templates are created
    // before the inherited ones.
    for (ComponentDefinition* level = definition; level != nullptr; level = level->GetParent())
    {
        for (auto const& childTemplate : level->GetChildComponentTemplates())
        {
            // The manager lets go of the node once the component is made, so the copy is ours.
            ComponentInstantiationDefinition* copy = childTemplate->CloneTree();
            host->CreateComponent_Internal(this, copy);
            delete copy;
        }
    }
}

void Component::WireUpAliases(bool applyDefaults)
{
    if (m_definition == nullptr)
        return;
    for (PropertyDefinitionGeneric* property : m_definition->GetPropertyDefinitions())
    {
        for (PropertyAliasDefinition const& alias : property->m_aliases)
            WireUpPropertyAlias(*property, alias, applyDefaults);
    }
    // Besides the aliases stored with a property there are separate links that name their
    // property. A link whose property the definition does not know is skipped.
    std::vector<PropertyAliasLink const*> links;
    m_definition->GetAllPropertyAliasLinks(links);
    for (PropertyAliasLink const* link : links)
    {
        PropertyDefinitionGeneric* property = m_definition->FindPropertyDefinition(link->m_propertyName.GetValue());
        if (property != nullptr)
            WireUpPropertyAlias(*property, link->m_target, applyDefaults);
    }
}

void Component::WireUpPropertyAlias(PropertyDefinitionGeneric const& property, PropertyAliasDefinition const& alias,
                                    bool applyDefaults)
{
    AsciiString const& path = alias.GetComponentId().GetValue();
    if (path.IsEmpty())
        return;
    Component* target = GetComponent(path);
    // A path may lead back to this component, for instance "this". Linking a component to itself
    // is left out.
    if (target == nullptr || target == this)
        return;
    target->AliasProperty(property.GetType(), alias.GetPropertyName().GetValue(), this, property.GetName());
    // The default is set once more now that the link exists. Clone passes false here, because its
    // values have already been copied and defaults would replace them.
    if (applyDefaults && property.HasDefault())
        GetPropertyMap().SetOrCreateProperty(property);
}

template <typename T>
static void AliasTyped(UIPropertyMapEntryGeneric* inner, UIPropertyMapEntryGeneric* outer, Component* owner)
{
    UIPropertyMapEntry<T>* innerEntry = static_cast<UIPropertyMapEntry<T>*>(inner);
    UIPropertyMapEntry<T>* outerEntry = static_cast<UIPropertyMapEntry<T>*>(outer);
    // An entry has one source, and the first link stays. Wiring the aliases again therefore does
    // no harm. The casts above hold because AliasProperty compared both types with T's type before
    // the call.
    if (innerEntry->GetAliasSource() != nullptr)
        return;
    innerEntry->LinkAlias(owner, outerEntry, UIPropertyMapEntry<T>::LINKMODE_TO_SOURCE);
}

void Component::AliasProperty(u32 valueType, AsciiString const& name, Component* owner, AsciiString const& ownerName)
{
    if (owner == nullptr || !UIPropertyType::IsValid(valueType))
        return;
    UIPropertyMapEntryGeneric* inner = GetPropertyPtr(name);
    UIPropertyMapEntryGeneric* outer = owner->GetPropertyPtr(ownerName);
    // Both sides must have exactly the stated type. There is no conversion, so an alias from an
    // int to a float property is dropped without a message.
    if (inner == nullptr || outer == nullptr || inner->GetType() != valueType || outer->GetType() != valueType)
        return;
    switch (valueType)
    {
    case UIPropertyType::UIPT_bool:
        AliasTyped<bool>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_string:
        AliasTyped<AsciiString>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_vector3:
        AliasTyped<_Vector3<float>>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_vector2:
        AliasTyped<_Vector2<float>>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_float:
        AliasTyped<float>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_rotation:
        AliasTyped<ComponentRotation>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_int:
        AliasTyped<int>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_colour:
        AliasTyped<Colour>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_Vector4:
        AliasTyped<_Vector4<float>>(inner, outer, owner);
        break;
    case UIPropertyType::UIPT_uint:
        AliasTyped<unsigned int>(inner, outer, owner);
        break;
    default:
        break;
    }
}

void Component::SetLoadedData(ComponentInstantiationDefinition* node)
{
    // Passing the node already held must not clear the ownership flag, or an owned copy would no
    // longer be deleted with the component.
    if (node == m_loadedData)
        return;
    m_loadedData = node;
    m_ownsLoadedData = false;
}

void Component::SetPropertyValuesFromLoadedData(bool useDefinitionFallback, bool applyEvents)
{
    if (m_loadedData == nullptr || m_definition == nullptr)
        return;
    SetPropertyValues(*m_loadedData, useDefinitionFallback);
    // The style comes after the node's own values but cannot replace them, because
    // ApplyStyleProperties skips names for which the node has a value.
    if (ComponentInstantiationDefinition const* style = m_loadedData->GetStyle())
        SetStylePropertyValues(*style);
    for (auto const& state : m_loadedData->GetStates())
        SetStateData(state.second);
    if (applyEvents)
    {
        for (auto const& event : m_loadedData->GetEvents())
        {
            UIEventBase* target = FindEvent(event.first.GetValue());
            if (target == nullptr)
                continue;
            // Commands are added to those the script already holds. Applying the same data again
            // with applyEvents set would add them a second time.
            for (UIEventCommand const& command : event.second)
                target->GetScript().AddCommand(command);
        }
        // Each animation in the variant of the SKU in force, or the one its fallbacks lead to.
        for (auto const& animations : m_loadedData->GetAnimations())
        {
            ComponentInstantiationAnimation const* animation = nullptr;
            if (m_loadedData->TryGetAnimation(animations.first.GetValue(), animation) && animation != nullptr)
                animation->GiveToComponent(this);
        }
    }
    m_dataBindings = m_loadedData->GetDataBindings();
    // The bindings start out shared with the node. A set without an owner is replaced by a copy of
    // its own; one that has an owner stays shared until somebody asks to change it.
    if (m_dataBindings.Get() != nullptr && m_dataBindings->GetOwner() == nullptr)
        GetModifiableDataBindings();
    if (!m_currentStateName.IsEmpty())
        ApplyCurrentState();
}

QuoinUI::DataSourceComponentBinding* Component::GetModifiableDataBindings()
{
    if (m_dataBindings.Get() == nullptr)
        m_dataBindings = new QuoinUI::DataSourceComponentBinding();
    // Copy on write: a set that belongs to another component, such as the original of a clone, is
    // copied before it is handed out. Edits then stay with this component, and the others keep the
    // old set.
    if (m_dataBindings->GetOwner() != this)
    {
        QuoinUI::DataSourceComponentBinding* copy = new QuoinUI::DataSourceComponentBinding();
        for (auto const& binding : m_dataBindings->GetBindings())
            copy->SetBinding(AsciiString(binding.first.c_str()), binding.second);
        copy->SetOwner(this);
        m_dataBindings = copy;
    }
    return m_dataBindings.Get();
}

void Component::SetPropertyValues(ComponentInstantiationDefinition const& node, bool useDefinitionFallback)
{
    QuoinUI::LoadedPropertyMap const& loaded = node.GetLoadedProperties();
    for (QuoinUI::LoadedPropertyMap::const_iterator it = loaded.Begin(); it != loaded.End(); ++it)
    {
        // A null result means that the loaded value could not be applied. If the caller asked for
        // it, the definition's default is used in its place.
        if (GetPropertyMap().SetOrCreateProperty(*it->second) != nullptr || !useDefinitionFallback ||
            m_definition == nullptr)
            continue;
        if (PropertyDefinitionGeneric* definition = m_definition->FindPropertyDefinition(it->first.GetValue()))
            GetPropertyMap().SetOrCreateProperty(*definition);
    }
}

bool Component::LoadedDataHasValue(AsciiString const& propertyName) const
{
    if (m_loadedData == nullptr)
        return false;
    // An entry can be present without holding a value, and such an entry does not stop a style
    // from setting the property.
    QuoinUI::LoadedPropertyGeneric const* loaded = m_loadedData->TryGetProperty(propertyName);
    return loaded != nullptr && loaded->HasValue();
}

void Component::ApplyStyleProperties(ComponentInstantiationDefinition const& style, bool baseFirst, u32 depth)
{
    if (depth >= kMaxStyleDepth)
        return;
    if (baseFirst)
    {
        // The base is applied first so that the more specific style overwrites it: with a font
        // size of 20 in the base and 24 in the style, 24 remains. A style that names itself is
        // skipped at once, and longer circles end at the depth limit.
        ComponentInstantiationDefinition const* base = style.GetStyle();
        if (base != nullptr && base != &style)
            ApplyStyleProperties(*base, true, depth + 1);
    }
    QuoinUI::LoadedPropertyMap const& loaded = style.GetLoadedProperties();
    for (QuoinUI::LoadedPropertyMap::const_iterator it = loaded.Begin(); it != loaded.End(); ++it)
    {
        AsciiString const& name = it->first.GetValue();
        // Two kinds of names are left out: those the component's class does not open to styles,
        // and those the component's own data sets.
        if (!IsPropertyIncludedInStyle(name) || LoadedDataHasValue(name))
            continue;
        UIPropertyMapEntryGeneric* entry = GetPropertyPtr(name);
        if (entry != nullptr)
            entry->SetFromLoadedProperty(*it->second);
    }
}

void Component::SetStylePropertyValues(ComponentInstantiationDefinition const& style)
{
    if (m_loadedData == nullptr)
        return;
    ApplyStyleProperties(style, true, 0);
}

void Component::ResetStylePropertyValues()
{
    if (m_definition == nullptr || m_loadedData == nullptr)
        return;
    ComponentInstantiationDefinition const* style = m_loadedData->GetStyle();
    if (style == nullptr)
        return;
    // Going back to the defaults first clears values left by an earlier style. A property that the
    // present style does not mention would otherwise keep them.
    ResetStylePropertyValuesToDefault();
    ResetStylePropertyValues(*style);
}

void Component::ResetStylePropertyValuesToDefault()
{
    if (m_definition == nullptr)
        return;
    for (PropertyDefinitionGeneric* property : m_definition->GetPropertyDefinitions())
    {
        AsciiString const& name = property->GetName();
        if (!IsPropertyIncludedInStyle(name) || LoadedDataHasValue(name))
            continue;
        UIPropertyMapEntryGeneric* entry = GetPropertyPtr(name);
        if (entry != nullptr)
            entry->SetFromPropertyDefinition(*property);
    }
}

void Component::ResetStylePropertyValues(ComponentInstantiationDefinition const& style)
{
    ApplyStyleProperties(style, true, 0);
}

bool Component::IsPropertyIncludedInStyle(AsciiString const&) const
{
    // A plain component takes nothing from a style. Derived classes override this to name the
    // properties a style may set.
    return false;
}

void Component::SetStateData(QuoinUI::ComponentStateLoadedData const& loaded)
{
    SmartPtr<QuoinUI::ComponentState> state(new QuoinUI::ComponentState(loaded.m_name.GetValue()));
    for (QuoinUI::LoadedPropertyMap::const_iterator it = loaded.m_properties.Begin(); it != loaded.m_properties.End(); ++it)
        state->GetProperties().SetOrCreateProperty(*it->second);
    // A state with the same name is replaced in its place and not edited. Clones share the state
    // objects by pointer, so editing one would change them too.
    for (auto& existing : m_states)
    {
        if (existing.first.Equals(loaded.m_name))
        {
            existing.second = state;
            return;
        }
    }
    m_states.emplace_back(loaded.m_name, state);
}

QuoinUI::ComponentState* Component::GetState(AsciiString const& name) const
{
    for (auto const& state : m_states)
    {
        if (state.first.EqualsText(name))
            return state.second.Get();
    }
    return nullptr;
}

void Component::ClearStates()
{
    m_states.clear();
    m_currentState = nullptr;
}

void Component::SetCurrentState(AsciiString const& stateName)
{
    // Without a definition the call stops here, and the children are not visited either.
    if (m_definition == nullptr)
        return;
    m_currentStateName = stateName;
    if (stateName.EqualsI(AsciiString(kDefaultStateName)))
    {
        m_currentState = nullptr;
        if (GetFinishedLoading())
            GetPropertyMap().RestoreBackupProperties();
    }
    else
    {
        // If this component has no such state, m_currentState becomes null and the values stay as
        // they are. The name is still passed down, since a child may have a state of that name.
        m_currentState = GetState(stateName);
        if (m_currentState.Get() != nullptr)
            ApplyCurrentState();
    }
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->SetCurrentState(stateName);
}

void Component::ApplyCurrentState()
{
    QuoinUI::ComponentState* state = m_currentState.Get();
    if (state == nullptr)
        return;
    UIPropertyMap const& values = state->GetProperties();
    // Properties that the new state does not set go back to their backups. After a state that set
    // the colour, one that sets just the text therefore shows the initial colour again. During
    // loading this is skipped, because the backups are not ready.
    if (GetFinishedLoading() && m_finishingLoad == 0)
    {
        bool screen = IsScreen();
        for (UIPropertyMap::iterator it = GetPropertyMap().Begin(); it != GetPropertyMap().End(); ++it)
        {
            UIPropertyMapEntryGeneric* entry = it->m_entry;
            if (entry == nullptr || values.GetPropertyInternal(entry->GetName()) != nullptr)
                continue;
            // On a screen "enabled" is left alone, so changing a state does not switch the whole
            // screen on or off by restoring its backup.
            if (screen && entry == GetEnabledEntry())
                continue;
            entry->RestoreBackup();
        }
    }
    for (UIPropertyMap::const_iterator it = values.Begin(); it != values.End(); ++it)
    {
        if (it->m_entry == nullptr)
            continue;
        // A state only changes properties the component already has; names it does not know are
        // ignored.
        UIPropertyMapEntryGeneric* entry = GetPropertyMap().GetPropertyInternal(it->m_entry->GetName());
        if (entry != nullptr)
            entry->CopyValueFrom(*it->m_entry);
    }
}

void Component::ResetComponent()
{
    // Animations stop first so that they cannot write over the restored values. The before event
    // then still sees the old values, and OnReset runs after the children are done, so its
    // listeners find the whole subtree restored.
    StopAllAnimations(false);
    OnBeforeReset();
    m_resetFinished = 0;
    GetPropertyMap().RestoreBackupProperties();
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->ResetComponent();
    m_resetFinished = 1;
    OnReset();
}

bool Component::ResetProperty(AsciiString const& name)
{
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(name);
    if (entry == nullptr)
        return false;
    entry->RestoreBackup();
    return true;
}

void Component::OnBeforeReset()
{
    bool handled = false;
    m_onBeforeResetEvent.Invoke(handled);
}

void Component::OnReset()
{
    bool handled = false;
    m_onResetEvent.Invoke(handled);
}

void Component::SetSaved()
{
    GameCoreEntity::SetSaved();
    if (m_loadedData != nullptr)
        m_loadedData->SetSaved();
}

void Component::SetUnsaved()
{
    GameCoreEntity::SetUnsaved();
    if (m_loadedData != nullptr)
        m_loadedData->SetUnsaved();
}

void Component::SetIsIncludedInSave(bool included)
{
    if (m_loadedData == nullptr)
        return;
    m_loadedData->SetIncludedInSave(included);
    SetEditorHeaderDirty();
}

void Component::SetContentIncludedInSave(bool included)
{
    if (m_loadedData == nullptr)
        return;
    m_loadedData->SetContentIncludedInSave(included);
    SetEditorHeaderDirty();
}

void Component::PrepareToSave()
{
    // A layer stored as a number is turned into a name for saving. If the host calls layer 5
    // "Popup", the node is written with the name "Popup", and OnFinishedLoading looks the number
    // up from it on the next load.
    if (m_loadedData != nullptr && m_loadedData->TryGetProperty(AsciiString(kLayerName)) != nullptr)
    {
        UpdateLayerNameFromLayerNumber();
        AsciiString const& layerName = m_layerName.first->GetValue();
        // A number the host has no name for is kept as it is.
        if (!layerName.IsEmpty())
        {
            m_loadedData->GetLoadedProperties().EraseProperty(AsciiString(kLayerName));
            QuoinUI::LoadedPropertyGeneric* named = nullptr;
            if (m_definition != nullptr)
            {
                if (PropertyDefinitionGeneric* definition = m_definition->FindPropertyDefinition(AsciiString(kLayerNameName)))
                    named = definition->CreateLoadedProperty();
            }
            if (named != nullptr)
            {
                // The name is written for the SKU now in force.
                named->SetSkuValueFromString(QuoinUI::GetCurrentSku(), layerName._GetPtr());
                m_loadedData->GetLoadedProperties().SetProperty(named);
            }
        }
    }
    GameCoreEntity::PrepareToSave();
}

// ---------------------------------------------------------------------------------------------
// Search.

UIEventBase* Component::FindEvent(AsciiString const& name)
{
    EventMap::iterator found = m_events.Find(EventMap::Key(name));
    return found != m_events.End() ? found->second : nullptr;
}

Component* Component::GetComponent(AsciiString const& path)
{
    if (path.IsEmpty())
        return nullptr;
    return ComponentSearchByPath(this, path._GetPtr(), path.GetLength());
}

Component* Component::FindChildComponent(AsciiString const& id)
{
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // Looks at direct children only, and among equal ids the first one wins.
        if (child->GetId().EqualsI(id))
            return child;
    }
    return nullptr;
}

Component const* Component::FindChildComponent(AsciiString const& id) const
{
    return const_cast<Component*>(this)->FindChildComponent(id);
}

Component* Component::GetComponentByKey(AsciiString const&)
{
    // A plain component has no keyed content, so a path such as "List[3]" fails unless the class
    // of "List" overrides this.
    return nullptr;
}

Component* Component::ComponentSearchByPath(Component* start, char const* characters, u32 length)
{
    // Reached from the root case below: the root id alone leaves nothing behind it and means the
    // root itself. GetComponent turns an empty path away before it gets here.
    if (length == 0)
        return start;
    // A leading '$' must open the complete root id, which is 13 characters long. For
    // "$ROOT_Screen$.Menu" the search starts again at the root with ".Menu".
    if (characters[0] == '$')
    {
        u32 rootLength = static_cast<u32>(std::strlen(kRootId));
        if (length < rootLength || !AsciiString(characters, rootLength).EqualsI(AsciiString(kRootId)))
            return nullptr;
        return ComponentSearchByPath(RootComponent(), characters + rootLength, length - rootLength);
    }
    enum BracketState
    {
        BRACKET_OUTSIDE,
        BRACKET_INSIDE,
        BRACKET_CLOSED,
    };
    Component* component = start;
    std::string name;
    std::string key;
    // A separator says how the name after it is looked up, so the kind is kept until that name is
    // complete. In "Panel@Icon" the '@' ends "Panel", which is looked up as a child, and then
    // "Icon" is searched at any depth below it.
    PathStep pending = PATHSTEP_CHILD;
    BracketState bracket = BRACKET_OUTSIDE;
    for (u32 index = 0; index < length && component != nullptr; ++index)
    {
        char character = characters[index];
        // Inside brackets separators are ordinary characters, so "[a.b]" has the key "a.b".
        if (bracket == BRACKET_INSIDE)
        {
            if (character == ']')
            {
                component = component->GetComponentByKey(AsciiString(key.c_str()));
                bracket = BRACKET_CLOSED;
                key.clear();
                pending = PATHSTEP_CHILD;
            }
            else
            {
                key.push_back(character);
            }
            continue;
        }
        if (character == '.' || character == '@' || character == '^' || character == ':')
        {
            // In "List[3].Label" the bracket has already led to the keyed component, so the dot
            // has no name to look up and only sets the kind for "Label". A path that begins with a
            // separator makes one step with an empty name here, which stays at the start.
            if (bracket != BRACKET_CLOSED || !name.empty())
                component = ComponentSearchByPathStep(component, AsciiString(name.c_str()), pending);
            name.clear();
            bracket = BRACKET_OUTSIDE;
            pending = character == '.'   ? PATHSTEP_CHILD
                      : character == '@' ? PATHSTEP_DESCENDANT
                      : character == '^' ? PATHSTEP_ANCESTOR
                                         : PATHSTEP_SCREEN_CHILD;
            continue;
        }
        if (character == '[')
        {
            if (bracket != BRACKET_CLOSED)
                component = ComponentSearchByPathStep(component, AsciiString(name.c_str()), pending);
            name.clear();
            key.clear();
            bracket = BRACKET_INSIDE;
            pending = PATHSTEP_CHILD;
            continue;
        }
        // A closing bracket without an opening one makes the whole path invalid.
        if (character == ']')
            return nullptr;
        // A name written straight after a closing bracket names nothing.
        if (bracket == BRACKET_CLOSED)
            return nullptr;
        name.push_back(character);
    }
    // A step that found nothing ends the search, and so does a bracket that was not closed.
    if (component == nullptr || bracket == BRACKET_INSIDE)
        return nullptr;
    if (bracket == BRACKET_CLOSED && name.empty())
        return component;
    // The last name has no separator behind it, so it is looked up here. After a trailing '^' the
    // name is empty and the step alone counts.
    return ComponentSearchByPathStep(component, AsciiString(name.c_str()), pending);
}

Component* Component::ComponentSearchByPathStep(Component* component, AsciiString const& name, PathStep kind)
{
    if (component == nullptr)
        return nullptr;
    Component* root = RootComponent();
    if (kind == PATHSTEP_ANCESTOR)
    {
        // The step up comes before the name is looked at, so "^" alone gives the parent and
        // "^Name" starts comparing there. Directly below the root the component stays where it is,
        // so this step cannot lead to the root.
        if (component->m_parent == nullptr)
            return nullptr;
        if (component->m_parent != root)
            component = component->m_parent;
    }
    else if (kind == PATHSTEP_SCREEN_CHILD)
    {
        // A ':' starts again at the screen the component is in, so ":Title" finds the screen's
        // child "Title" from any depth.
        component = component->GetParentScreen();
        if (component == nullptr)
            return nullptr;
    }
    if (name.IsEmpty())
        return component;
    // The keywords are tested before the ids, so a child whose id is "parent" cannot be reached by
    // that name. They apply after the step: "^parent" goes up once for the '^' and once more for
    // the word.
    if (name.EqualsI(AsciiString(kKeywordThis)))
        return component;
    // The root is not handed out as a parent; a component directly below it gets null.
    if (name.EqualsI(AsciiString(kKeywordParent)))
        return component->m_parent == root ? nullptr : component->m_parent;
    if (name.EqualsI(AsciiString(kKeywordParentScreen)))
        return component->GetParentScreen();
    switch (kind)
    {
    case PATHSTEP_ANCESTOR:
        if (component == root)
            return nullptr;
        for (Component* ancestor = component; ancestor != nullptr && ancestor != root; ancestor = ancestor->m_parent)
        {
            if (ancestor->GetId().EqualsI(name))
                return ancestor;
        }
        return nullptr;
    case PATHSTEP_DESCENDANT:
        return ComponentSearchByIdRecursive(component, name);
    default:
        return component->FindChildComponent(name);
    }
}

Component* Component::ComponentSearchByIdRecursive(Component* component, AsciiString const& id)
{
    if (component == nullptr)
        return nullptr;
    // Direct children are compared before the search goes deeper, so a near match beats a nested
    // one. Below that the order is depth first: with the id X at A/B/X and C/X, the one under A is
    // found, although it lies deeper.
    if (Component* direct = component->FindChildComponent(id))
        return direct;
    for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (Component* found = ComponentSearchByIdRecursive(child, id))
            return found;
    }
    return nullptr;
}

Component* Component::GetIterateNext(Component const* root) const
{
    return static_cast<Component*>(GameCoreEntity::GetIterateNext(root));
}

Component* Component::GetIterateNextSkipChildren(Component const* root) const
{
    return static_cast<Component*>(GameCoreEntity::GetIterateNextSkipChildren(root));
}

// ---------------------------------------------------------------------------------------------
// Cloning.

GameCore::GameCoreEntity* Component::Clone() const
{
    UIComponentTypeInfo* type = GetTypeInfo();
    // Created through the component's own type, so a derived class yields a copy of that class.
    GameCoreEntity* created = type != nullptr ? type->CreateNew() : nullptr;
    if (created == nullptr || !created->IsInstanceOf(GetTypeInfoStatic()))
    {
        if (created != nullptr)
            GameCore::DestroyEntity(created);
        return nullptr;
    }
    Component* copy = static_cast<Component*>(created);
    // Assigned directly, since SetDefinition would create the template children and apply
    // defaults. Here both come from the original.
    copy->m_definition = m_definition;
    copy->SetIdInternal(GetIdString());
    copy->m_animationSpeedScale = m_animationSpeedScale;
    copy->m_isDefinitionChild = m_isDefinitionChild;
    copy->m_isPrefab = m_isPrefab;
    copy->GetEditorHeader().CloneFrom(const_cast<Component*>(this)->GetEditorHeader());
    // The order matters. The copy needs its loaded data before the children arrive, or AddChild
    // could not link their nodes, and the aliases can be wired only when the children they point
    // to exist. Notifications are switched on last, so copying raises no property events on the
    // copy.
    CloneLoadedData(copy);
    CloneProperties(copy);
    CloneChildren(copy);
    CloneEvents(copy);
    CloneAnimations(copy);
    copy->m_states = m_states;
    copy->WireUpAliases(false);
    copy->m_notifyPropertyChanges = 1;
    return copy;
}

Component* Component::CloneComponent() const
{
    return static_cast<Component*>(Clone());
}

void Component::CloneChildren(Component* target) const
{
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // A child the copy already has under the same id, for instance one its class creates, is
        // filled with the values instead of being added a second time.
        Component* existing = target->FindChildComponent(child->GetId());
        if (existing != nullptr)
        {
            child->CloneLoadedData(existing);
            child->CloneProperties(existing);
            child->CloneChildren(existing);
            continue;
        }
        Component* copy = child->CloneComponent();
        if (copy != nullptr)
            target->AddChild(copy, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
}

void Component::CloneProperties(Component* target) const
{
    target->GetPropertyMap().CloneProperties(GetPropertyMap());
    target->m_dataBindings = m_dataBindings;
    // Copied values do not pass through the change handler, so the cached copies follow here.
    target->m_cachedEnabled = target->GetEnabledEntry()->GetCachedValue() ? 1 : 0;
    target->m_cachedVisible = target->m_visible.first->GetCachedValue() ? 1 : 0;
    target->m_cachedUpdating = target->m_updating.first->GetCachedValue() ? 1 : 0;
}

void Component::CloneEvents(Component* target) const
{
    for (auto const& event : m_events)
    {
        UIEventBase* targetEvent = target->FindEvent(event.first.GetValue());
        if (targetEvent == nullptr)
            continue;
        for (UIEventCommand const& command : event.second->GetScript().GetCommands())
            targetEvent->GetScript().AddCommand(command);
    }
}

void Component::CloneLoadedData(Component* target) const
{
    if (m_loadedData == nullptr)
        return;
    if (target->m_loadedData != nullptr)
    {
        // A target that already has a node keeps it, together with its place in the data tree, and
        // gets only the contents. Without one it receives a new node, which it then owns and
        // deletes.
        m_loadedData->CloneNode(target->m_loadedData);
        return;
    }
    target->m_loadedData = m_loadedData->CloneNode();
    target->m_ownsLoadedData = true;
}

// ---------------------------------------------------------------------------------------------
// Transforms.

UIComponentTransform Component::GetLocalTransform() const
{
    return UIComponentTransform::Identity;
}

UIComponentTransform Component::GetAbsoluteTransform() const
{
    return m_parent != nullptr ? m_parent->GetAbsoluteTransform() : UIComponentTransform::Identity;
}

bool Component::IsAbsoluteTransformInvertible() const
{
    return m_parent != nullptr ? m_parent->IsAbsoluteTransformInvertible() : true;
}

UIComponentTransform Component::GetAbsoluteTransformInverse() const
{
    return m_parent != nullptr ? m_parent->GetAbsoluteTransformInverse() : UIComponentTransform::Identity;
}

UIComponentTransform Component::GetParentAbsoluteTransform() const
{
    return m_parent != nullptr ? m_parent->GetAbsoluteTransform() : UIComponentTransform::Identity;
}

UIComponentTransform Component::GetParentAbsoluteTransformInverse() const
{
    return m_parent != nullptr ? m_parent->GetAbsoluteTransformInverse() : UIComponentTransform::Identity;
}

UIComponentTransform Component::CalculateAbsoluteTransform()
{
    if (m_parent == nullptr)
        return GetLocalTransform();
    // Recalculated from the local transforms all the way up, whereas GetAbsoluteTransform asks the
    // parent for its answer. The local transform is the first operand and the parent's the second;
    // swapping them gives another result.
    return UIComponentTransform::Multiply(GetLocalTransform(), m_parent->CalculateAbsoluteTransform());
}

Colour Component::GetAbsoluteColour() const
{
    return m_parent != nullptr ? m_parent->GetAbsoluteColour() : Colour(Colour::White);
}

_Vector3<float> Component::ClientToScreen(_Vector3<float> const& point) const
{
    return UIComponentTransform::Transform(GetAbsoluteTransform(), point);
}

_Vector3<float> Component::ScreenToClient(_Vector3<float> const& point) const
{
    // A scale of 0, for example, has no inverse. The point is then sent far away in x and y so
    // that a hit test fails, while z stays as it was.
    if (!IsAbsoluteTransformInvertible())
        return _Vector3<float>(kFarAwayCoordinate, kFarAwayCoordinate, point.z);
    return UIComponentTransform::Transform(GetAbsoluteTransformInverse(), point);
}

_Vector3<float> Component::TranslateAbsoluteToLocalSpace(_Vector3<float> const& point)
{
    UIComponentTransform absolute = CalculateAbsoluteTransform();
    UIComponentTransform inverse;
    // Without an inverse the point comes back unchanged, unlike in ScreenToClient, so a caller
    // cannot tell from the result that nothing was converted.
    if (!UIComponentTransform::TryGetInverse(absolute, inverse))
        return point;
    return UIComponentTransform::Transform(inverse, point);
}

// ---------------------------------------------------------------------------------------------
// Diagnostics.

AsciiString Component::ToString() const
{
    AsciiString text(GetType());
    text.Append("\n{\n  id: \"");
    text.Append(GetId());
    text.Append("\"");
    AppendDiagnosticFields(text);
    text.Append(",\n  Properties:\n  {\n");
    for (UIPropertyMap::const_iterator it = GetPropertyMap().Begin(); it != GetPropertyMap().End(); ++it)
    {
        if (it->m_entry == nullptr)
            continue;
        text.Append("    \"");
        text.Append(it->m_entry->GetName().GetValue());
        text.Append("\"<");
        text.Append(UIPropertyType_ToExposedName(it->m_entry->GetType()));
        text.Append("> = ");
        text.Append(it->m_entry->GetValueAsString());
        text.Append(",\n");
    }
    text.Append("  },\n  Children:\n  {\n");
    u32 index = 0;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling(), ++index)
    {
        AsciiString label(GetId());
        label.Append("[");
        label.Append(index);
        label.Append("]");
        text.Append("    ");
        text.Append(label);
        text.Append(" = ");
        // The child's text starts on the line of its label, so that first line is not indented
        // again. The label is repeated after the block to show which child ends there.
        text.Append(child->ToString().Indent(AsciiString("    "), IndentStyle::INDENTSTYLE_ALL_BUT_FIRST));
        text.Append(", // ");
        text.Append(label);
        text.Append("\n");
    }
    text.Append("  },\n}");
    return text;
}


u32 Component::GetMemoryFootprint() const
{
    // sizeof is fixed at compile time and counts the members of Component only, whatever derived
    // class the object has.
    return static_cast<u32>(sizeof(*this)) + GetMemoryAllocationsSize();
}

u32 Component::GetMemoryAllocationsSize() const
{
    std::size_t size = GetPropertyMap().GetMemoryAllocationsSize();
    if (m_loadedData != nullptr)
        size += m_loadedData->GetMemoryFootprint();
    // Containers are counted by capacity and not by size, since reserved room takes memory too.
    // Child components are not included.
    size += m_events.GetCapacityBytes();
    size += m_states.capacity() * sizeof(StateList::value_type);
    for (auto const& event : m_events)
        size += event.second->GetMemoryAllocationsSize();
    return static_cast<u32>(size);
}

} // namespace Vantle

// ---------------------------------------------------------------------------------------------
// Layout, clipping and input queries the visual component builds on.

namespace Vantle
{

VantleRectangleT<float> Component::GetClientSpaceLayoutBounds() const
{
    return m_parent != nullptr ? m_parent->GetClientSpaceLayoutBounds() : VantleRectangleT<float>();
}

VantleRectangleT<float> Component::GetLayoutMargins() const
{
    return m_parent != nullptr ? m_parent->GetLayoutMargins() : VantleRectangleT<float>();
}

QuoinUI::Clipping::UIConvexHull const& Component::GetScreenSpaceClippingBounds() const
{
    // Returned by reference, so the fallback has to be the shared Empty object and not a
    // temporary.
    return m_parent != nullptr ? m_parent->GetScreenSpaceClippingBounds() : QuoinUI::Clipping::UIConvexHull::Empty;
}

QuoinUI::Clipping::UIConvexHull const& Component::GetConvexHull() const
{
    return QuoinUI::Clipping::UIConvexHull::Empty;
}

void Component::UpdateCachedFields()
{
    // Reads the parent's effective values, so the parent has to be brought up to date first, from
    // the top down. With -1 here and 4 at the parent the result is 4; without a parent -1 stays.
    m_effectiveUpdateMask = m_updateMask.first->GetCachedValue();
    if (m_effectiveUpdateMask == -1 && m_parent != nullptr)
        m_effectiveUpdateMask = m_parent->m_effectiveUpdateMask;
    m_effectiveAnimationUpdateMask = m_animationUpdateMask.first->GetCachedValue();
    if (m_effectiveAnimationUpdateMask == -1 && m_parent != nullptr)
        m_effectiveAnimationUpdateMask = m_parent->m_effectiveAnimationUpdateMask;
    // The component's own scale is not included; it acts on its children. With a scale of 0.5 at
    // the parent and 2.0 inherited there, this component gets 1.0.
    m_inheritedAnimationSpeed =
        m_parent != nullptr ? m_parent->m_animationSpeedScale * m_parent->m_inheritedAnimationSpeed : 1.0f;
    m_containsBlockingComponent = 0;
    // Cleared to be gathered anew. Until bounds are set again PointInside answers false.
    m_hasSubtreeBounds = 0;
    m_subtreeBounds = VantleRectangleT<float>();
}

void Component::PostUpdate()
{
    if (IsUpdating())
        UpdatePropertyModifiers();
    // Runs for components that are not updating as well, so their saved parent tags keep pace.
    UpdateChangeTags();
}

void Component::AdvanceTransformChangeTag()
{
    // The children notice at their next UpdateChangeTags, because their saved copy no longer
    // equals this tag.
    m_transformChangeTag = AdvanceTag(m_transformChangeTag);
}

void Component::AdvanceClippingChangeTag()
{
    m_clippingChangeTag = AdvanceTag(m_clippingChangeTag);
}

bool Component::GetShouldProcessInput() const
{
    // The parent's side comes from the cached flag, so one ancestor that refuses input silences
    // the whole subtree below it.
    return IsEnabled() && IsVisible() && m_parentInputEnabled != 0 && m_inputEnabled.first->GetCachedValue() &&
           UpdateMaskMatches();
}

bool Component::PointInside(_Vector2<float> const& point) const
{
    // Cheap tests first: the box around the subtree and then the clip shape, both in screen space.
    // Only a point that passes them is converted to client space and compared with the component's
    // own bounds. Points on an edge count as inside.
    if (m_hasSubtreeBounds == 0 || point.x < m_subtreeBounds.left || point.x > m_subtreeBounds.right ||
        point.y < m_subtreeBounds.top || point.y > m_subtreeBounds.bottom)
        return false;
    if (!GetScreenSpaceClippingBounds().IsPointInside(point))
        return false;
    _Vector3<float> client = ScreenToClient(_Vector3<float>(point.x, point.y, 0.0f));
    VantleRectangleT<float> bounds = GetClientBounds();
    return client.x >= bounds.left && client.x <= bounds.right && client.y >= bounds.top && client.y <= bounds.bottom;
}

bool Component::SendMultiTouchDownEvent(UITouchInfo const& touch)
{
    // Stays false when the component takes no multi-touch, so the caller can offer the touch to
    // another one.
    bool handled = false;
    if (GetShouldProcessMultiTouch())
        OnMultiTouchDown(touch, handled);
    return handled;
}

bool Component::SendMultiTouchMovedEvent(UITouchInfo const& touch)
{
    bool handled = false;
    if (GetShouldProcessMultiTouch())
        OnMultiTouchMoved(touch, handled);
    return handled;
}

bool Component::SendMultiTouchUpEvent(UITouchInfo const& touch)
{
    bool handled = false;
    if (GetShouldProcessMultiTouch())
        OnMultiTouchUp(touch, handled);
    return handled;
}

void Component::NotifyFocusGained()
{
    // The flag is set before the event, so a listener that asks for the focus state gets the new
    // one.
    m_hasFocus = 1;
    bool handled = false;
    m_onFocusGainedEvent.Invoke(handled);
}

void Component::NotifyFocusLost()
{
    m_hasFocus = 0;
    bool handled = false;
    m_onFocusLostEvent.Invoke(handled);
}

} // namespace Vantle
