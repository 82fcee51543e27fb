/*
 * Implements the node that the entity tree is built from. A parent holds its children in a vector
 * and a raw linked list, where children marked for deletion stay until they detach, and in a valid
 * chain that leaves marked ones out; larger families add an index by id. Attaching and detaching
 * keep these in step and call the hooks. Enabled and editor-visible states are cached from the
 * parent and pushed down, while descendant type flags climb up. Cloning, path search and prefab
 * application are built on the valid chain.
 */
#include "gamecore/GameCoreEntity.h"

#include "core/math/Colour.h"
#include "core/text/StringFormat.h"
#include "definitions/properties/PropertyDefinition.h"
#include "gamecore/ChildIdIndex.h"
#include "gamecore/EntityEventBase.h"
#include "gamecore/EntityExclusiveList.h"
#include "gamecore/EntityExclusiveListSlot.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/IPropertyEntityGetter.h"
#include "gamecore/SceneRoot.h"
#include "gamecore/annotations/PropertyAnnotations.h"
#include "gamecore/annotations/UIPropertyEditorHeader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Vantle
{
namespace GameCore
{

static const u32 kEntityCategoryBits = 1;
static const u32 kEntityRowColour = 0xFF2D562Cu;
static const u32 kEntitySelectedRowColour = 0xFF68AF66u;
// Has two uses: InsertChildAt returns it when the child is refused, and MoveChildTo takes it as a
// request for the last place.
static const u32 kChildPositionNone = 0xFFFFFFFFu;
/// Unused-id candidates stop before this number.
static const u32 kUnusedChildIdLimit = 999999;
/// From this many valid children on, an entity keeps its children indexed by id.
static const u32 kChildIdIndexThreshold = 16;
/// Prefab applications nest (an instance's children apply theirs, prefab files load their own
/// prefabs); past this depth an application does nothing, so no chain of prefabs runs unbounded.
static const int kMaxPrefabApplyDepth = 64;
static char const* const kPrefabPathSeparator = ".";
// The path words must stay in lower case, because SegmentIs lowers only the letters of the path
// before it compares.
static char const* const kPathSegmentThis = "this";
static char const* const kPathSegmentParent = "parent";
static char const* const kEnabledPropertyName = "enabled";
static char const* const kIsPickablePropertyName = "isPickable";
static char const* const kEntityPropertyCategory = "Entity";
static char const* const kEnabledPropertyDescription =
    "The Enabled property.\nAn entity is enabled if it, and all its ancestors are also enabled.";

/// One built-in property: its definition (name and default) and its editor header. Built once
/// per process, by the first entity.
struct BuiltInBoolProperty
{
    BuiltInBoolProperty(char const* name, bool defaultValue, UIPropertyEditorHeader const& header)
        : m_definition(AsciiString(name)), m_editorHeader(header)
    {
        m_definition.SetDefaultValue(defaultValue);
    }

    PropertyDefinition<bool> m_definition;
    /// Without an editor this refers to the shared placeholder; the annotations still say what an
    /// editor would show.
    UIPropertyEditorHeaderWrapper m_editorHeader;
};

static BuiltInBoolProperty const& GetEnabledProperty()
{
    using namespace PropertyAnnotations;
    Abstract::AbstractAnnotation none;
    // Being local to the function, the property is built on first use, so an entity created during
    // static initialisation still finds it ready.
    static BuiltInBoolProperty const s_property(
        kEnabledPropertyName, true,
        UIPropertyEditorHeader(Category(kEntityPropertyCategory), Description(kEnabledPropertyDescription),
                               BackgroundColour(Colour(WebColour::WEBCOLOUR_TEAL)), none, none, none, none, none,
                               none, none));
    return s_property;
}

static BuiltInBoolProperty const& GetIsPickableProperty()
{
    using namespace PropertyAnnotations;
    Abstract::AbstractAnnotation none;
    static BuiltInBoolProperty const s_property(
        kIsPickablePropertyName, true,
        UIPropertyEditorHeader(Category(kEntityPropertyCategory), none, none, none, none, none, none, none, none, none));
    return s_property;
}

UIComponentTypeInfo& GameCoreEntity::GetTypeInfoStatic()
{
    // The null base record makes this the end of the inheritance chain. Derived types pass this
    // record as their base, and the function-local static guarantees it exists by then.
    static UIComponentTypeInfo s_typeInfo(AsciiString("GameCoreEntity"), QuoinUI::GenerateCustomTypeId(),
                                          kEntityCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &GameCoreEntity::GetContracts, nullptr, new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every entity class does.
static UIComponentTypeInfo& s_gameCoreEntityTypeRegistration = GameCoreEntity::GetTypeInfoStatic();

// Both sets get the same name. EntityUnknown hands this same function to its own record, so it
// shares the contract.
void GameCoreEntity::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Entity"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("Entity"));
}

GameCoreEntity* GameCoreEntity::Builder::Create()
{
    return Internal::CreateEntity<GameCoreEntity>(GameCoreEntity::GetTypeInfoStatic());
}

// The cached parent flags start at 1, so an entity without a parent goes by its own values alone.
// The hierarchy tag starts at 1 because holders use 0 and -1 for a tag they have not seen. The
// type record set here is the base one; a derived constructor such as EntityUnknown's puts its own
// in place.
GameCoreEntity::GameCoreEntity()
    : m_typeInfo(&GetTypeInfoStatic()), m_parent(nullptr), m_cachedParentEnabled(1), m_firstRawChild(nullptr),
      m_lastRawChild(nullptr), m_rawPrevious(nullptr), m_rawNext(nullptr), m_iteration(this), m_descendantFlags(0),
      m_canDelete(1), m_canRename(1), m_cloneEnabled(1), m_cachedParentEditorVisible(1), m_enabled(), m_isPickable(),
      m_finishedLoading(0),
      m_finishingLoad(0), m_childrenLoaded(0), m_markedForDeletion(0), m_currentListSlot(nullptr), m_explicit(1),
      m_hierarchyChangeTag(1)
{
    // The map has to be initialised before the built-in properties below are added to it.
    m_propertyMap.Init(this, Internal::GetCurrentPropertyMapPrototype());
    m_ptrReference = new EntityPtrReference(this);
    BuiltInBoolProperty const& enabled = GetEnabledProperty();
    // Until this call m_enabled.first points at nothing, and IsEnabled reads through it, so
    // nothing may ask for the enabled state earlier in construction.
    RegisterBuiltInProperty(m_enabled, enabled.m_definition, enabled.m_editorHeader);
    BuiltInBoolProperty const& isPickable = GetIsPickableProperty();
    RegisterBuiltInProperty(m_isPickable, isPickable.m_definition, isPickable.m_editorHeader);
    EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(kEntityRowColour).GetDarker());
    header.SetEditorSelectedRowColour(Colour(kEntitySelectedRowColour).GetDarker());
    header.SetQuickButtons(Editor::QuickButtons::QUICKBUTTONS_ENABLED);
}

GameCoreEntity::~GameCoreEntity()
{
    // Marked before anything else, so whatever is called from here on sees an entity that is going
    // away.
    m_markedForDeletion = 1;
    DeletingNotifyWeakRefs();
    // A slot left bound would point at freed memory; `DestroyEntity` normally unbinds it first.
    if (m_currentListSlot != nullptr)
        m_currentListSlot->UnBind();
}

// The entry lives inside this entity: member.second is the storage, and both member.first and the
// property map point at it. It must therefore not move while the entity exists. The order matters
// too: the name is set before the map receives the entry, and the default before the backup, so
// the backup holds the default value.
void GameCoreEntity::RegisterBuiltInProperty(std::pair<UIPropertyMapEntry<bool>*, UIPropertyMapEntry<bool>>& member,
                                             PropertyDefinition<bool> const& definition,
                                             UIPropertyEditorHeaderWrapper const& editorHeader)
{
    UIPropertyMapEntry<bool>& entry = member.second;
    entry.SetName(definition.GetNameString());
    entry.SetFromPropertyDefinition(definition);
    member.first = &entry;
    m_propertyMap.TryAddNewExternalProperty(&entry);
    entry.Backup();
    entry.SetEditorHeader(editorHeader.Get());
}

// Does nothing for an equal id or when renaming is turned off. Clone avoids that second check by
// calling ChangeId directly, which also means a fresh copy gets no OnIdChanged call.
void GameCoreEntity::SetId(AsciiString const& id)
{
    if (m_id.Equals(id))
        return;
    if (m_canRename != 1)
        return;
    // Copied now, because ChangeId overwrites the old value that OnIdChanged has to receive.
    AsciiString previous = m_id.GetValue();
    ChangeId(IDString(id));
    if (m_markedForDeletion != 1)
        OnIdChanged(previous);
}

// Changes this entity's own flag. Whether it really shows also depends on the cached parent state,
// so the change is passed on for the children to refresh theirs.
void GameCoreEntity::SetEditorVisible(bool visible)
{
    EntityHeader& header = GetEditorHeader();
    if (header.IsEditorVisible() == visible)
        return;
    header.SetEditorVisible(visible);
    NotifyIsEditorVisibleChanged();
}

bool GameCoreEntity::IsEditorVisible() const
{
    return m_cachedParentEditorVisible == 1 && m_header.Get().IsEditorVisible();
}

// Needs both the entity's own value and the cached parent state: an entity set to enabled below a
// disabled parent reports false. Reading the cache avoids a climb to the root, at the price that a
// change of state must be pushed down through PropagateEnabledChangeToChildren. IsEditorVisible
// works the same way.
bool GameCoreEntity::IsEnabled() const
{
    return m_cachedParentEnabled == 1 && m_enabled.first->GetCachedValue();
}

// The children are refreshed even when this entity's own state stayed the same, since their caches
// may date from before the load.
void GameCoreEntity::OnFinishedLoading()
{
    UpdateCachedParentEnabled();
    PropagateEnabledChangeToChildren();
}

// Also called by UpdateCachedParentEnabled when a parent's change flips the effective state. A
// change of enabled state thus travels down level by level: this method,
// PropagateEnabledChangeToChildren, the child's UpdateCachedParentEnabled, then the child's
// OnPropertyChanged. After loading, the method also records which properties carry a modified
// value.
void GameCoreEntity::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    // No editor connects in this system, so a selected entity has nobody to tell.
    if (entry == m_enabled.first)
    {
        SetEditorHeaderDirty();
        PropagateEnabledChangeToChildren();
    }
    if (m_finishedLoading == 1)
    {
        // Lists only entries of this entity's own map that hold a modified value. The loop below
        // keeps each name to one place in the list, which ResetPropertyModifiers and
        // UpdatePropertyModifiers work through later.
        if (entry == nullptr || !entry->HasModifiedValue() || entry->GetParent() != &m_propertyMap)
            return;
        for (auto const& modifier : m_propertyModifiers)
        {
            if (modifier.first.Equals(entry->GetName()))
                return;
        }
        UIPropertyMapEntryGeneric* mapEntry = m_propertyMap.GetPropertyInternal(entry->GetName());
        if (mapEntry != nullptr)
            m_propertyModifiers.push_back(std::make_pair(PropertyName(entry->GetName()), mapEntry));
        return;
    }
    // Reached only while this entity is still loading. Once it becomes enabled, its ancestors can
    // no longer count their children as loaded.
    if (entry == m_enabled.first && IsEnabled() && m_parent != nullptr)
        m_parent->ClearChildrenLoadedUpwards();
}

// Climbs from this entity and clears the flag on the way. It ends at an ancestor whose flag is
// already clear, or just after clearing one that has not finished loading itself. With a loaded
// parent and a loaded grandparent, both are cleared and the climb goes on above them.
void GameCoreEntity::ClearChildrenLoadedUpwards()
{
    for (GameCoreEntity* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        if (ancestor->m_childrenLoaded != 1)
            return;
        ancestor->m_childrenLoaded = 0;
        if (ancestor->m_finishedLoading != 1)
            return;
    }
}

// The walk begins with the entity itself, so a scene root counts as attached.
bool GameCoreEntity::IsAttachedToRoot() const
{
    for (GameCoreEntity const* entity = this; entity != nullptr; entity = entity->m_parent)
    {
        if (entity->IsInstanceOf(SceneRoot::GetTypeInfoStatic()))
            return true;
    }
    return false;
}

// Runs before anything is changed, so a refused child stays under its old parent. The climb starts
// at this entity, which also rules out adding an entity to itself.
bool GameCoreEntity::ValidateChild(GameCoreEntity* child) const
{
    if (child == nullptr || child->IsMarkedForDeletion() || !child->IsValidParent(this))
        return false;
    // Attaching an entity below itself or below one of its descendants would make a loop that
    // every walk of the tree would follow forever.
    for (GameCoreEntity const* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        if (ancestor == child)
            return false;
    }
    return true;
}

void GameCoreEntity::AddChild(GameCoreEntity* child, HierarchyChangeReason::Type reason)
{
    if (!ValidateChild(child))
        return;
    Internal::HierarchyHookScope hooks;
    // Takes the child out of its old parent and settles its id. Both must be done before the child
    // enters this entity's lists.
    PrepareToAttachChild(child, reason);
    // An override that left the child attached elsewhere would put it in two child lists.
    if (child->m_parent != nullptr || child->IsMarkedForDeletion())
        return;
    child->m_parent = this;
    // The raw link must come before ChildAdded, which finds the child's valid neighbours by
    // walking the raw list.
    LinkRawBefore(child, nullptr);
    m_children.push_back(child);
    m_iteration.ChildAdded(child);
    SetEditorHeaderDirty();
    // Comes last, so the hooks see a child that is fully attached: parent set, lists linked and
    // counted.
    InvokeChildAddedEvent(child, reason);
}

// Returns the place taken in the child vector, or kChildPositionNone when the child is refused. An
// index past the end is cut to the end: index 10 with three children gives 3. The vector still
// holds children marked for deletion, so the result may differ from a position counted over valid
// children.
u32 GameCoreEntity::InsertChildAt(GameCoreEntity* child, u32 index, HierarchyChangeReason::Type reason)
{
    if (!ValidateChild(child))
        return kChildPositionNone;
    Internal::HierarchyHookScope hooks;
    PrepareToAttachChild(child, reason);
    if (child->m_parent != nullptr || child->IsMarkedForDeletion())
        return kChildPositionNone;
    child->m_parent = this;
    // Measured after the detach above. A child that was already under this parent has left the
    // vector by now, so the size and the neighbour are those of the remaining children.
    std::size_t position = std::min<std::size_t>(index, m_children.size());
    // Linked before the same neighbour that the vector insert uses, which keeps the raw list and
    // the vector in one order.
    LinkRawBefore(child, position < m_children.size() ? m_children[position] : nullptr);
    m_children.insert(m_children.begin() + position, child);
    m_iteration.ChildAdded(child);
    InvokeChildAddedEvent(child, reason);
    return static_cast<u32>(position);
}

void GameCoreEntity::PrepareToAttachChild(GameCoreEntity* child, HierarchyChangeReason::Type reason)
{
    bool keepId = reason == HierarchyChangeReason::HIERARCHYCHANGEREASON_ATTACH_KEEP_ID;
    // A child that still has a parent must leave it even when it keeps its id: one entity in two
    // child lists would be destroyed twice.
    if (!keepId || child->m_parent != nullptr)
    {
        // A caller that gives no reason is reported to the detach hooks as the loader.
        HierarchyChangeReason::Type detachReason =
            reason == HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE ? HierarchyChangeReason::HIERARCHYCHANGEREASON_LOADER
                                                                        : reason;
        child->DetachFromParent(detachReason);
    }
    if (!keepId)
    {
        // An entity without an id takes its type name as the wanted one. The search for a free id
        // runs after the detach, so a child added again to the same parent does not collide with
        // itself and come out renumbered.
        AsciiString const& wanted = child->GetId().IsEmpty() ? child->GetType() : child->GetId();
        child->SetId(GenerateUnusedChildId(wanted));
    }
    SetEditorHeaderDirty();
}

// Returns the wanted id if no child has it, else a base with the first free number. With Door_3
// taken the base is Door, and Door_1 is tried first, then Door_2. Only digits after the last
// underscore are cut off: Door_a keeps its ending and becomes Door_a_1, and Door_ becomes Door__1.
// GetChild decides what is taken, so ids that differ only in case collide.
AsciiString GameCoreEntity::GenerateUnusedChildId(AsciiString const& wanted) const
{
    if (GetChild(wanted) == nullptr)
        return wanted;
    std::string base(wanted._GetPtr(), wanted.GetLength());
    std::size_t separator = base.rfind('_');
    if (separator != std::string::npos && separator + 1 < base.size() &&
        std::all_of(base.begin() + separator + 1, base.end(), [](char c) { return c >= '0' && c <= '9'; }))
        base.resize(separator);
    std::string candidate;
    for (u32 number = 1; number < kUnusedChildIdLimit; ++number)
    {
        candidate.clear();
        StringFormat(candidate, "{0}_{1}", base, number);
        if (GetChild(AsciiString(candidate.c_str())) == nullptr)
            break;
    }
    return AsciiString(candidate.c_str());
}

// The cached enabled state and the prefab info are brought up to date first, so both hooks can
// rely on them. The parent's hook runs before the child's.
void GameCoreEntity::InvokeChildAddedEvent(GameCoreEntity* child, HierarchyChangeReason::Type reason)
{
    child->UpdateCachedParentEnabled();
    if (!m_prefabInfo.IsEmpty())
        SetChildPrefabInfo(child);
    OnChildAdded(HierarchyChangeEventArgs(child, reason));
    child->OnAddedToParent(HierarchyChangeEventArgs(this, reason));
    // A child still loading has joined a parent that was done, so the parent and its loaded
    // ancestors must give up their claim that all children are loaded.
    if (child->m_finishedLoading != 1 && m_finishedLoading == 1)
        ClearChildrenLoadedUpwards();
    child->IncrementHierarchyChangeTags();
    // A new child can only add bits, so joining the masks is enough: 0101 here and 0010 from the
    // child give 0111. The parent is told only if the mask grew, which ends the climb early in
    // most adds below a varied tree.
    u32 flags = m_descendantFlags | child->m_descendantFlags;
    if (child->m_typeInfo != nullptr)
        flags |= child->m_typeInfo->GetInheritanceBitfield();
    if (flags != m_descendantFlags)
    {
        m_descendantFlags = flags;
        if (m_parent != nullptr)
            m_parent->OnDescendantFlagsChanged();
    }
}

// Reorders within the same parent. The id, the hierarchy tags and the prefab info stay as they
// are, and no added or removed hook runs, unlike a detach followed by an insert.
void GameCoreEntity::MoveChildTo(GameCoreEntity* child, u32 index)
{
    if (child == nullptr || child->IsMarkedForDeletion() || child->m_parent != this)
        return;
    u32 validCount = GetChildCount();
    if (index != kChildPositionNone && index > validCount)
        return;
    // A child that is not in the vector gives its size here, and the move is dropped.
    std::size_t position = FindChildIndex(child);
    if (position == m_children.size() || position == index)
        return;
    m_children.erase(m_children.begin() + position);
    // The child leaves the valid chain and the id index here and comes back through ChildAdded at
    // the end, so the valid count ends where it began.
    m_iteration.ChildRemoved(child);
    UnlinkRaw(child);
    if (index == kChildPositionNone || index + 1 >= validCount)
    {
        LinkRawBefore(child, nullptr);
        m_children.push_back(child);
    }
    else
    {
        // The child is already out of the vector, so the index names its final place. With A, B
        // and C and none marked, moving A to 1 leaves B and C, links A before C and gives B, A, C.
        // Moving it to 2 or 3 takes the branch above and puts it last.
        LinkRawBefore(child, m_children[index]);
        m_children.insert(m_children.begin() + index, child);
    }
    m_iteration.ChildAdded(child);
}

// The hooks run while the entity is still linked to its parent, so they can look at its old
// surroundings. The links are cut only after that, in the reverse of the attaching steps. Does
// nothing for an entity without a parent.
void GameCoreEntity::DetachFromParent(HierarchyChangeReason::Type reason)
{
    GameCoreEntity* parent = m_parent;
    if (parent == nullptr)
        return;
    Internal::HierarchyHookScope hooks;
    // Outside its parent the entity no longer has a place in the parent's prefab; an empty
    // reference clears this for the whole subtree.
    SetPrefabInfo(GameCorePrefabReference::GetEmptyInstance());
    parent->OnChildRemoved(HierarchyChangeEventArgs(this, reason));
    NotifyRemovedFromParentPostOrder(parent, reason);
    IncrementHierarchyChangeTags();
    u32 flags = m_descendantFlags;
    if (m_typeInfo != nullptr)
        flags |= m_typeInfo->GetInheritanceBitfield();
    if ((flags & ~parent->m_descendantFlags) != 0)
        parent->OnDescendantFlagsChanged();
    // A hook may have moved this entity already.
    if (m_parent != parent)
        return;
    std::size_t position = parent->FindChildIndex(this);
    if (position < parent->m_children.size())
        parent->m_children.erase(parent->m_children.begin() + position);
    parent->SetEditorHeaderDirty();
    m_parent = nullptr;
    parent->UnlinkRaw(this);
    SetEditorHeaderDirty();
    // A marked parent has already emptied its valid chain and count in
    // SetMarkedForDeletionInternal. Only this entity's own sibling links are left to undo, so its
    // bookkeeping must not be run a second time.
    if (parent->IsMarkedForDeletion())
        m_iteration.RemoveSelfFromValidList();
    else
        parent->m_iteration.ChildRemoved(this);
    Internal::RegisterOrphan(this);
}

// Tells the deepest descendants first and this entity last. The event passes on the parent that
// the top of the subtree is leaving, not each descendant's own parent.
void GameCoreEntity::NotifyRemovedFromParentPostOrder(GameCoreEntity* parent, HierarchyChangeReason::Type reason)
{
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->NotifyRemovedFromParentPostOrder(parent, reason);
    OnRemovedFromParent(HierarchyChangeEventArgs(parent, reason));
}

void GameCoreEntity::ClearChildren()
{
    // Weak references: destroying one child may destroy a sibling through its callbacks.
    std::vector<GameCoreEntityWeakPtr<GameCoreEntity>> children;
    // Gathered before the first is destroyed, because destroying a child changes the chain that
    // this loop walks.
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.emplace_back(child);
    for (auto const& child : children)
        DestroyEntity(child.Get());
    SetEditorHeaderDirty();
}

// Returns null for an entity that is marked, not clonable or without a type, and when its type
// cannot create one. The new object comes from the type record, so it has the record's type even
// though this is base class code; overrides such as EntityUnknown's rely on that and add their own
// fields afterwards. The copy has no parent yet.
GameCoreEntity* GameCoreEntity::Clone() const
{
    if (m_markedForDeletion == 1 || m_cloneEnabled != 1 || m_typeInfo == nullptr)
        return nullptr;
    GameCoreEntity* copy = m_typeInfo->CreateNew();
    if (copy == nullptr)
        return nullptr;
    copy->ChangeId(m_id);
    copy->m_header.CloneFrom(m_header);
    copy->m_explicit = m_explicit;
    copy->m_prefabAsset = m_prefabAsset;
    copy->m_prefabSource = m_prefabSource;
    copy->m_prefabInfo = m_prefabInfo;
    copy->m_propertyMap.CloneProperties(m_propertyMap);
    CloneEvents(copy);
    // Runs after the copy has its own properties, and merges into children that the new object may
    // have made for itself.
    CloneChildren(copy);
    return copy;
}

// Matches events by name and copies their text into the target's own event objects, so later edits
// to one entity do not show in the other. A source slot without an event gives the target an empty
// text.
void GameCoreEntity::CloneEvents(GameCoreEntity* target) const
{
    for (auto const& slot : m_events)
    {
        EntityEventMappingInfo& targetSlot = target->GetOrAddEvent(slot.first.GetValue());
        if (targetSlot.GetEventPtr() == nullptr)
            targetSlot.SetEventPtr(new EntityEventBase(), true);
        EntityEventBase const* source = slot.second.GetEventPtr();
        targetSlot.GetEventPtr()->SetText(source != nullptr ? source->GetText() : AsciiString::EmptyString);
    }
}

// A child id that the target already has, for example one made by its constructor, is filled in
// rather than added twice: it takes the property values, and the same merge goes on below it.
// Other children are cloned whole. A child that may not be cloned is left out together with its
// subtree.
void GameCoreEntity::CloneChildren(GameCoreEntity* target) const
{
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->m_cloneEnabled != 1)
            continue;
        GameCoreEntity* existing = target->GetChild(child->GetId());
        if (existing != nullptr)
        {
            existing->m_propertyMap.CloneProperties(child->m_propertyMap);
            child->CloneChildren(existing);
            continue;
        }
        GameCoreEntity* copy = child->Clone();
        // GetChild has just found no such id in the target, so the id check made while attaching
        // finds no clash.
        if (copy != nullptr)
            target->AddChild(copy, HierarchyChangeReason::HIERARCHYCHANGEREASON_CLONE_CHILDREN);
    }
}

bool GameCoreEntity::IsUnsaved() const
{
    return m_header.Get().IsUnsaved();
}

// Goes down the tree while SetUnsaved goes up: saving an entity covers its whole subtree, and a
// change in one entity makes all its ancestors unsaved. Both mark the header dirty, so the
// editor's copy counts as out of date.
void GameCoreEntity::SetSaved()
{
    EntityHeader& header = GetEditorHeader();
    header.SetUnsaved(false);
    header.SetDirty(true);
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->SetSaved();
}

void GameCoreEntity::SetUnsaved()
{
    EntityHeader& header = GetEditorHeader();
    header.SetUnsaved(true);
    header.SetDirty(true);
    if (m_parent != nullptr)
        m_parent->SetUnsaved();
}

void GameCoreEntity::PrepareToSave()
{
    // A getter may let go of this entity while it prepares.
    std::vector<IPropertyEntityGetter*> getters = m_directGetters;
    for (IPropertyEntityGetter* getter : getters)
        getter->PrepareToSave();
}

UIPropertyMapEntryGeneric* GameCoreEntity::GetPropertyForQuickButton(Editor::QuickButton::Type button)
{
    if (button == Editor::QuickButton::QUICKBUTTON_ENABLED)
        return m_enabled.first;
    return nullptr;
}

// For the enabled button this is the effective state, so an entity below a disabled parent shows
// as off although its own property may be on. Other buttons read their property directly; a
// missing one, or one that is not a bool, counts as off.
bool GameCoreEntity::GetQuickButtonState(Editor::QuickButton::Type button)
{
    if (button == Editor::QuickButton::QUICKBUTTON_ENABLED)
        return IsEnabled();
    UIPropertyMapEntryGeneric* entry = GetPropertyForQuickButton(button);
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_bool)
        return false;
    // Valid only because the entry's type was checked just above.
    return static_cast<UIPropertyMapEntry<bool>*>(entry)->GetCachedValue();
}

bool GameCoreEntity::ShouldDrawAsSelected() const
{
    return false;
}

GameCoreEntity::GizmoInfo const& GameCoreEntity::GetGizmoInfo() const
{
    static GizmoInfo const s_gizmoInfo = {{true, true, true, true, true, true, true, true, true}};
    return s_gizmoInfo;
}

Json::Value GameCoreEntity::GetDebugStrBody() const
{
    Json::Value body(Json::objectValue);
    // Passing begin and end takes the length from the id itself rather than from a search for a
    // terminator.
    body["id"] = Json::Value(GetId()._GetPtr(), GetId()._GetPtr() + GetId().GetLength());
    return body;
}

// Passes the question up through the parents and gives null at an entity that has none.
Bundle::BundleEntity* GameCoreEntity::GetSceneBundle()
{
    return m_parent != nullptr ? m_parent->GetSceneBundle() : nullptr;
}

// Shared by SetEditorVisible and UpdateCachedParentEditorVisible, so a change made here and one
// inherited from above take the same way down.
void GameCoreEntity::NotifyIsEditorVisibleChanged()
{
    SetEditorHeaderDirty();
    PropagateEditorVisibleChangeToChildren();
}

AsciiString const& GameCoreEntity::GetType() const
{
    // Both results outlive the call, which is what makes returning a reference possible for an
    // entity without a type.
    return m_typeInfo != nullptr ? m_typeInfo->GetTypeName() : AsciiString::EmptyString;
}

bool GameCoreEntity::IsInstanceOf(UIComponentTypeInfo& typeInfo) const
{
    return m_typeInfo != nullptr && m_typeInfo->GetInheritsFrom(typeInfo);
}

bool GameCoreEntity::HasProperty(AsciiString const& name) const
{
    return m_propertyMap.ContainsPropertyKey(name);
}

UIPropertyMapEntryGeneric* GameCoreEntity::GetPropertyPtr(AsciiString const& name)
{
    return m_propertyMap.GetProperty(name);
}

// Makes the present values the ones that RestoreBackupProperties goes back to when an entity
// enters a graveyard.
void GameCoreEntity::StampInitialPropertyVals()
{
    m_propertyMap.BackupProperties();
}

void GameCoreEntity::InitPropertyMapPrototype(UIPropertyMapPrototype& prototype)
{
    // The first entity to get here fills the prototype; later ones find it filled and leave it
    // alone.
    if (!prototype.empty())
        return;
    prototype = m_propertyMap.CreatePrototype();
}

void GameCoreEntity::SetEnabled(bool enabled)
{
    m_enabled.first->SetValue(enabled);
}

EntityHeader& GameCoreEntity::GetEditorHeader()
{
    return m_header.Get();
}

void GameCoreEntity::SetEditorHeaderDirty()
{
    m_header.Get().SetDirty(true);
}

bool GameCoreEntity::IsSelected()
{
    return m_header.Get().IsSelected();
}

bool GameCoreEntity::IsChildSelected()
{
    return m_header.Get().IsChildSelected();
}

bool GameCoreEntity::IsHeaderSynchedToEditor()
{
    return !m_header.Get().IsDirty();
}

// Runs once per load: a finished entity returns at once, whatever the argument. The flag is set
// before the hooks, so a hook that calls this again does not start a second round. UnloadOrphan
// clears it, after which the entity can finish loading anew.
void GameCoreEntity::FinishLoading(bool recursive)
{
    if (m_finishedLoading == 1)
        return;
    // Kept and put back at the end, so a nested call does not end the finishing state of the outer
    // one.
    u32 wasFinishing = m_finishingLoad;
    m_finishingLoad = 1;
    // Done while m_finishedLoading is still unset, so a flip of the enabled state takes the
    // loading branch of OnPropertyChanged.
    UpdateCachedParentEnabled();
    m_finishedLoading = 1;
    OnFinishedLoading();
    PostLoad();
    if (recursive && m_childrenLoaded != 1)
    {
        // The next child is taken after the previous one finished, so children added meanwhile
        // are reached too.
        for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            child->FinishLoading(true);
        m_childrenLoaded = 1;
    }
    m_finishingLoad = wasFinishing;
}

// Refreshes the cache and reports a change only if the effective state flips. When the parent
// becomes disabled, an enabled child goes from true to false and passes it on. A child that is
// itself disabled was false and stays false, so the cascade ends there. Without a parent the
// cached value is left as it was.
void GameCoreEntity::UpdateCachedParentEnabled()
{
    if (m_parent == nullptr)
        return;
    bool wasEnabled = IsEnabled();
    m_cachedParentEnabled = m_parent->IsEnabled() ? 1 : 0;
    if (IsEnabled() != wasEnabled)
        OnPropertyChanged(m_enabled.first);
}

void GameCoreEntity::PropagateEnabledChangeToChildren()
{
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->UpdateCachedParentEnabled();
}

// The editor-visible counterpart of UpdateCachedParentEnabled, with the same stop when the
// effective state does not change.
void GameCoreEntity::UpdateCachedParentEditorVisible()
{
    if (m_parent == nullptr)
        return;
    bool wasVisible = IsEditorVisible();
    m_cachedParentEditorVisible = m_parent->IsEditorVisible() ? 1 : 0;
    if (IsEditorVisible() != wasVisible)
        NotifyIsEditorVisibleChanged();
}

void GameCoreEntity::PropagateEditorVisibleChangeToChildren()
{
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->UpdateCachedParentEditorVisible();
}

// First half of a pair. Values are reset but stay listed and nobody is told, so new modifiers can
// be set before UpdatePropertyModifiers sorts out which properties really fell back.
void GameCoreEntity::ResetPropertyModifiers()
{
    for (auto const& modifier : m_propertyModifiers)
        modifier.second->ResetModifiedValue();
}

// Second half of the pair. The first pass announces properties that have no modified value any
// more, and the second takes them off the list. A property that was modified again after the reset
// is neither announced nor removed.
void GameCoreEntity::UpdatePropertyModifiers()
{
    if (m_propertyModifiers.empty())
        return;
    // By index and on a copy: a listener told of the fall-back may change the list.
    std::vector<std::pair<PropertyName, UIPropertyMapEntryGeneric*>> modifiers = m_propertyModifiers;
    for (auto const& modifier : modifiers)
    {
        if (!modifier.second->HasModifiedValue())
            modifier.second->FireValueChangedEvent();
    }
    for (auto const& modifier : modifiers)
    {
        // Asked again, because a listener in the first pass may have given the property a new
        // modified value, and it must then stay listed.
        if (modifier.second->HasModifiedValue())
            continue;
        // Searched by name in the live list, since listeners may have added or removed entries
        // after the copy was made.
        auto found = std::find_if(m_propertyModifiers.begin(), m_propertyModifiers.end(),
                                  [&modifier](auto const& listed) { return listed.first.Equals(modifier.first); });
        if (found != m_propertyModifiers.end())
            m_propertyModifiers.erase(found);
    }
}

// A getter is held once however often it is added, so a single RemoveDirectGetter is enough to let
// it go.
void GameCoreEntity::AddDirectGetter(IPropertyEntityGetter* getter)
{
    if (std::find(m_directGetters.begin(), m_directGetters.end(), getter) != m_directGetters.end())
        return;
    m_directGetters.push_back(getter);
}

bool GameCoreEntity::RemoveDirectGetter(IPropertyEntityGetter* getter)
{
    auto found = std::find(m_directGetters.begin(), m_directGetters.end(), getter);
    if (found == m_directGetters.end())
        return false;
    m_directGetters.erase(found);
    return true;
}

// Weak references reach the entity through this shared object, so clearing it cuts them all off
// together. A second call finds the pointer already reset and returns.
void GameCoreEntity::DeletingNotifyWeakRefs()
{
    if (!m_ptrReference)
        return;
    m_ptrReference->ClearEntity();
    m_ptrReference.Reset();
}

Json::Value GameCoreEntity::GetDebugStr() const
{
    Json::Value result(Json::objectValue);
    AsciiString const& type = GetType();
    result["type"] = Json::Value(type._GetPtr(), type._GetPtr() + type.GetLength());
    result["body"] = GetDebugStrBody();
    return result;
}

EntityEventMappingInfo* GameCoreEntity::FindEvent(AsciiString const& name)
{
    for (auto& slot : m_events)
    {
        if (slot.first.Equals(name))
            return &slot.second;
    }
    return nullptr;
}

// A name gets one slot however often it is asked for. A slot added here starts with a default
// mapping, so callers such as CloneEvents look for a missing event before they use it.
EntityEventMappingInfo& GameCoreEntity::GetOrAddEvent(AsciiString const& name)
{
    EntityEventMappingInfo* found = FindEvent(name);
    if (found != nullptr)
        return *found;
    m_events.emplace_back(EventName(name), EntityEventMappingInfo());
    return m_events.back().second;
}

// Keeps an entity in at most one exclusive slot: taking a new one unbinds the old. Passing null
// just releases the present slot, and passing the present slot again unbinds nothing.
void GameCoreEntity::SetCurrentListSlot(EntityExclusiveListSlot* slot)
{
    EntityExclusiveListSlot* previous = m_currentListSlot;
    // Cleared first, so the previous slot's unbinding does not come back here.
    m_currentListSlot = nullptr;
    if (previous != nullptr && previous != slot)
        previous->UnBind();
    m_currentListSlot = slot;
}

// Returns the vector's size when the child is not there; DetachFromParent and MoveChildTo test for
// that value.
std::size_t GameCoreEntity::FindChildIndex(GameCoreEntity const* child) const
{
    // Children leave mostly from the front (a parent destroys them in order) or the back.
    if (!m_children.empty() && m_children.back() == child)
        return m_children.size() - 1;
    auto found = std::find(m_children.begin(), m_children.end(), child);
    return static_cast<std::size_t>(found - m_children.begin());
}

void GameCoreEntity::ChangeId(IDString const& id)
{
    // A marked entity left the index when it was marked, so it must not be removed again or put
    // back.
    bool indexed = m_parent != nullptr && m_parent->m_childIdIndex && m_markedForDeletion != 1;
    // The old entry is looked up by the old hash, so it has to go before m_id changes. Afterwards
    // GetHash would give the new hash and the old entry would stay behind.
    if (indexed)
        m_parent->m_childIdIndex->Remove(this, GetHash());
    m_id = id;
    if (indexed)
        m_parent->m_childIdIndex->Add(this);
}

// A null neighbour means the end of the list. To put B before C in A, C: A becomes B's previous
// and C its next, then A and C are turned to point at B. The child must not be in a list already,
// as its old links are simply overwritten.
void GameCoreEntity::LinkRawBefore(GameCoreEntity* child, GameCoreEntity* before)
{
    GameCoreEntity* previous = before != nullptr ? before->m_rawPrevious : m_lastRawChild;
    child->m_rawPrevious = previous;
    child->m_rawNext = before;
    if (previous != nullptr)
        previous->m_rawNext = child;
    else
        m_firstRawChild = child;
    if (before != nullptr)
        before->m_rawPrevious = child;
    else
        m_lastRawChild = child;
}

// Joins the two neighbours, or moves the parent's first or last pointer when there is none on that
// side. For a child that is not linked, the tests against both ends fail and nothing in the list
// changes.
void GameCoreEntity::UnlinkRaw(GameCoreEntity* child)
{
    if (child->m_rawPrevious != nullptr)
        child->m_rawPrevious->m_rawNext = child->m_rawNext;
    else if (m_firstRawChild == child)
        m_firstRawChild = child->m_rawNext;
    if (child->m_rawNext != nullptr)
        child->m_rawNext->m_rawPrevious = child->m_rawPrevious;
    else if (m_lastRawChild == child)
        m_lastRawChild = child->m_rawPrevious;
    child->m_rawPrevious = nullptr;
    child->m_rawNext = nullptr;
}

// Marked entities stay in the raw list until they detach, so the search steps over them to reach a
// valid neighbour.
GameCoreEntity* GameCoreEntity::FindUnmarkedRawNext() const
{
    GameCoreEntity* entity = m_rawNext;
    while (entity != nullptr && entity->IsMarkedForDeletion())
        entity = entity->m_rawNext;
    return entity;
}

GameCoreEntity* GameCoreEntity::FindUnmarkedRawPrevious() const
{
    GameCoreEntity* entity = m_rawPrevious;
    while (entity != nullptr && entity->IsMarkedForDeletion())
        entity = entity->m_rawPrevious;
    return entity;
}

void GameCoreEntity::IndexChild(GameCoreEntity* child)
{
    if (m_childIdIndex)
    {
        m_childIdIndex->Add(child);
        return;
    }
    // ChildAdded has already raised the count, so the sixteenth valid child is the one that builds
    // the index. Smaller families are searched one by one.
    if (m_iteration.m_validChildCount < kChildIdIndexThreshold)
        return;
    m_childIdIndex = std::make_unique<ChildIdIndex>();
    // The new child is already in the valid chain, so this loop adds it along with the others. An
    // index once built stays when the count falls below the threshold; ClearValidChildren drops
    // it.
    for (GameCoreEntity* valid = GetFirstChild(); valid != nullptr; valid = valid->GetNextSibling())
        m_childIdIndex->Add(valid);
}

// Uses the child's present hash, so it must run while the child still has the id it was indexed
// under.
void GameCoreEntity::UnindexChild(GameCoreEntity* child)
{
    if (m_childIdIndex)
        m_childIdIndex->Remove(child, child->GetHash());
}

// Expects the child to be in the raw list already. If that list is A, a marked entity and the new
// B, then B's previous valid sibling is A and there is no next one: A points on to B, and B
// becomes the last valid child.
void GameCoreEntity::EntityIteration::ChildAdded(GameCoreEntity* child)
{
    ++m_validChildCount;
    // The nearest unmarked raw neighbours are the child's valid neighbours; at an end of the
    // list the child is the first or last valid child.
    GameCoreEntity* next = child->FindUnmarkedRawNext();
    GameCoreEntity* previous = child->FindUnmarkedRawPrevious();
    child->m_iteration.m_nextValidSibling = next;
    child->m_iteration.m_previousValidSibling = previous;
    if (next != nullptr)
        next->m_iteration.m_previousValidSibling = child;
    else
        m_lastValidChild = child;
    if (previous != nullptr)
        previous->m_iteration.m_nextValidSibling = child;
    else
        m_firstValidChild = child;
    // Left until the chain is complete, because a first build of the index walks it.
    m_owner->IndexChild(child);
}

void GameCoreEntity::EntityIteration::ChildRemoved(GameCoreEntity* child)
{
    // A marked child was taken from the count and the index in OnChildMarkedForDelete; doing it
    // again here would count it out twice.
    if (!child->IsMarkedForDeletion())
    {
        if (m_validChildCount != 0)
            --m_validChildCount;
        m_owner->UnindexChild(child);
    }
    // Both ends are moved before the child's sibling links are cleared below, because the new ends
    // are read from those links.
    if (m_firstValidChild == child)
        m_firstValidChild = child->m_iteration.m_nextValidSibling;
    if (m_lastValidChild == child)
        m_lastValidChild = child->m_iteration.m_previousValidSibling;
    child->m_iteration.RemoveSelfFromValidList();
}

// Joins the two neighbours to each other but does not touch the parent's first and last pointers.
// Callers move those beforehand, while the links still exist.
void GameCoreEntity::EntityIteration::RemoveSelfFromValidList()
{
    if (m_previousValidSibling != nullptr)
        m_previousValidSibling->m_iteration.m_nextValidSibling = m_nextValidSibling;
    if (m_nextValidSibling != nullptr)
        m_nextValidSibling->m_iteration.m_previousValidSibling = m_previousValidSibling;
    m_previousValidSibling = nullptr;
    m_nextValidSibling = nullptr;
}

// Drops the parent's view of its children. The children keep their links to one another until each
// one leaves through RemoveSelfFromValidList.
void GameCoreEntity::EntityIteration::ClearValidChildren()
{
    m_validChildCount = 0;
    m_firstValidChild = nullptr;
    m_lastValidChild = nullptr;
    m_owner->m_childIdIndex.reset();
}

u32 GameCoreEntity::GetChildCount() const
{
    return m_iteration.m_validChildCount;
}

GameCoreEntity* GameCoreEntity::GetFirstChild() const
{
    return m_iteration.m_firstValidChild;
}

GameCoreEntity* GameCoreEntity::GetLastChild() const
{
    return m_iteration.m_lastValidChild;
}

GameCoreEntity* GameCoreEntity::GetNextSibling() const
{
    // A marked entity has left the valid chain; a walk standing on it goes on along the raw list.
    if (m_markedForDeletion == 1)
        return m_parent != nullptr ? FindUnmarkedRawNext() : nullptr;
    return m_iteration.m_nextValidSibling;
}

GameCoreEntity* GameCoreEntity::GetPreviousSibling() const
{
    if (m_markedForDeletion == 1)
        return m_parent != nullptr ? FindUnmarkedRawPrevious() : nullptr;
    return m_iteration.m_previousValidSibling;
}

// Steps through a subtree in pre-order without a stack. With root R holding A and B, and a1 below
// A, the calls from R give A, a1, B and then null.
GameCoreEntity* GameCoreEntity::GetIterateNext(GameCoreEntity const* root) const
{
    GameCoreEntity* child = GetFirstChild();
    if (child != nullptr)
        return child;
    return GetIterateNextSkipChildren(root);
}

GameCoreEntity* GameCoreEntity::GetIterateNextSkipChildren(GameCoreEntity const* root) const
{
    // Climbs until an ancestor has a next sibling. Stopping at the root keeps the walk from
    // running on into the root's own siblings; with a null root it goes on to the top of the tree.
    for (GameCoreEntity const* entity = this; entity != nullptr && entity != root; entity = entity->m_parent)
    {
        GameCoreEntity* sibling = entity->GetNextSibling();
        if (sibling != nullptr)
            return sibling;
    }
    return nullptr;
}

GameCoreEntity* GameCoreEntity::GetChild(AsciiString const& id) const
{
    if (m_childIdIndex)
    {
        bool ambiguous = false;
        GameCoreEntity* found = m_childIdIndex->Find(id, ambiguous);
        // If the index cannot settle on one child, the scan below decides and takes the first
        // match in sibling order, ignoring case.
        if (!ambiguous)
            return found;
    }
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->GetId().EqualsI(id))
            return child;
    }
    return nullptr;
}

// An existing child with the id is returned only if it has the wanted type; otherwise the result
// is null and that child is left in place. A new child comes from the template, from the UI layer
// or from the type's own builder, tried in that order.
GameCoreEntity* GameCoreEntity::GetOrCreateChild(IDString const& id, UIComponentTypeInfo& typeInfo,
                                                 GameCoreEntity const* templateEntity)
{
    GameCoreEntity* existing = GetChild(id.GetValue());
    if (existing != nullptr)
        return existing->IsInstanceOf(typeInfo) ? existing : nullptr;
    GameCoreEntity* child = nullptr;
    if (templateEntity != nullptr)
    {
        if (!templateEntity->IsInstanceOf(typeInfo))
            return nullptr;
        child = templateEntity->Clone();
        if (child == nullptr)
            return nullptr;
        // SetId ignores an entity that may not be renamed, which would leave the template's id on
        // the copy.
        child->SetCanRename(true);
        child->SetId(id.GetValue());
        AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_GET_OR_CREATE_CHILD);
        return child;
    }
    Internal::UILayerHooks const& ui = Internal::GetUILayerHooks();
    // Without the UI layer's hooks a component type falls through and is created like any other.
    if (ui.m_componentType != nullptr && typeInfo.GetInheritsFrom(*ui.m_componentType) && !ui.m_createComponent.IsEmpty())
    {
        // The UI manager attaches a component to a component parent itself.
        bool parentIsComponent = IsInstanceOf(*ui.m_componentType);
        child = ui.m_createComponent(parentIsComponent ? this : nullptr, typeInfo.GetTypeName(), id.GetValue());
        if (child != nullptr && !parentIsComponent)
            AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_GET_OR_CREATE_CHILD);
        return child;
    }
    child = typeInfo.CreateNew();
    if (child == nullptr)
        return nullptr;
    // Set before attaching. The id was found free above, so the attach normally keeps it rather
    // than choosing a numbered one.
    child->SetId(id.GetValue());
    AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_GET_OR_CREATE_CHILD);
    return child;
}

GameCoreEntity* GameCoreEntity::FindEntity(AsciiString const& path)
{
    if (path.IsEmpty())
        return nullptr;
    return EntitySearchByPath(this, path._GetPtr(), path.GetLength());
}

/// The segment is the word, ignoring ASCII case; compared in place, as every path step asks.
static bool SegmentIs(AsciiString const& segment, char const* word)
{
    std::size_t length = std::strlen(word);
    if (segment.GetLength() != length)
        return false;
    char const* text = segment._GetPtr();
    for (std::size_t index = 0; index < length; ++index)
    {
        if (std::tolower(static_cast<unsigned char>(text[index])) != word[index])
            return false;
    }
    return true;
}

static QuoinUI::SearchType::SearchType SearchTypeOfSeparator(char c)
{
    switch (c)
    {
    case '.':
        return QuoinUI::SearchType::SEARCHTYPE_CHILD;
    case '^':
        return QuoinUI::SearchType::SEARCHTYPE_ANCESTOR;
    case '@':
        return QuoinUI::SearchType::SEARCHTYPE_DESCENDANT;
    default:
        // Zero stands for a character that is no separator, and EntitySearchByPath tests for
        // exactly that.
        return static_cast<QuoinUI::SearchType::SearchType>(0);
    }
}

// Each separator says how the segment after it is searched; the first segment is looked up as a
// child. In Panel.Button^Root@Icon the steps are child Panel, its child Button, then an ancestor
// Root of Button, then a descendant Icon of Root. One step that finds nothing ends the search with
// null.
GameCoreEntity* GameCoreEntity::EntitySearchByPath(GameCoreEntity* start, char const* path, u32 length)
{
    if (start == nullptr || path == nullptr)
        return nullptr;
    GameCoreEntity* current = start;
    QuoinUI::SearchType::SearchType kind = QuoinUI::SearchType::SEARCHTYPE_CHILD;
    u32 segmentStart = 0;
    for (u32 index = 0; index < length; ++index)
    {
        QuoinUI::SearchType::SearchType next = SearchTypeOfSeparator(path[index]);
        if (next == 0)
            continue;
        current = EntitySearchByPathStep(current, AsciiString(path + segmentStart, index - segmentStart), kind);
        if (current == nullptr)
            return nullptr;
        kind = next;
        segmentStart = index + 1;
    }
    // The last segment has no separator after it, so it is resolved here. For a path without
    // separators this is the only step.
    return EntitySearchByPathStep(current, AsciiString(path + segmentStart, length - segmentStart), kind);
}

GameCoreEntity* GameCoreEntity::EntitySearchByPathStep(GameCoreEntity* entity, AsciiString const& segment,
                                                       QuoinUI::SearchType::SearchType kind)
{
    if (entity == nullptr)
        return nullptr;
    GameCoreEntity* start = nullptr;
    switch (kind)
    {
    case QuoinUI::SearchType::SEARCHTYPE_ANCESTOR:
        // An ancestor search starts one level up, so an entity is not found as its own ancestor.
        start = entity->m_parent;
        break;
    case QuoinUI::SearchType::SEARCHTYPE_DESCENDANT:
    case QuoinUI::SearchType::SEARCHTYPE_CHILD:
        start = entity;
        break;
    default:
        return nullptr;
    }
    if (start == nullptr)
        return nullptr;
    // An empty segment stays where the search starts, so a path may begin with a separator: ^Root
    // first stays on the entity and then looks upwards.
    if (segment.IsEmpty() || SegmentIs(segment, kPathSegmentThis))
        return start;
    // Counted from the start of the search, so after ^ this gives the grandparent. The two path
    // words are tested before ids, which means a child whose id is one of them cannot be reached
    // by it.
    if (SegmentIs(segment, kPathSegmentParent))
        return start->m_parent;
    switch (kind)
    {
    case QuoinUI::SearchType::SEARCHTYPE_CHILD:
        return start->GetChild(segment);
    case QuoinUI::SearchType::SEARCHTYPE_DESCENDANT:
        return EntitySearchByIdRecursive(start, segment);
    default:
        // Climbs from the nearest ancestor, so the closest one with a matching id is found.
        for (GameCoreEntity* ancestor = start; ancestor != nullptr; ancestor = ancestor->m_parent)
        {
            if (ancestor->GetId().EqualsI(segment))
                return ancestor;
        }
        return nullptr;
    }
}

GameCoreEntity* GameCoreEntity::EntitySearchByIdRecursive(GameCoreEntity* entity, AsciiString const& id)
{
    if (entity == nullptr)
        return nullptr;
    GameCoreEntity* found = entity->GetChild(id);
    if (found != nullptr)
        return found;
    // Without recursion: a deep tree must not exhaust the stack. Each child is searched whole
    // (its child first, then its children's subtrees) before the next child.
    std::vector<std::pair<GameCoreEntity*, GameCoreEntity*>> stack;
    // Each stack entry pairs an entity with its next child to search.
    stack.emplace_back(entity, entity->GetFirstChild());
    while (!stack.empty())
    {
        GameCoreEntity* child = stack.back().second;
        if (child == nullptr)
        {
            stack.pop_back();
            continue;
        }
        // Moved on before going down, so the search resumes with the next sibling once this
        // child's subtree is done. A match deep below the first child therefore wins over a
        // shallower one below the second.
        stack.back().second = child->GetNextSibling();
        found = child->GetChild(id);
        if (found != nullptr)
            return found;
        stack.emplace_back(child, child->GetFirstChild());
    }
    return nullptr;
}

// Collects the ids on the way up and writes them in reverse, so Button in Panel in Root gives
// Root.Panel.Button. The topmost entity's id is part of the path.
std::string GameCoreEntity::GetPathFromRoot() const
{
    std::vector<GameCoreEntity const*> chain;
    for (GameCoreEntity const* entity = this; entity != nullptr; entity = entity->m_parent)
        chain.push_back(entity);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (it != chain.rbegin())
            path += '.';
        AsciiString const& id = (*it)->GetId();
        path.append(id._GetPtr(), id.GetLength());
    }
    return path;
}

void GameCoreEntity::IncrementHierarchyChangeTags()
{
    // Pre-order without recursion, so deep trees cannot exhaust the stack. The tag never takes 0
    // or -1, which holders use as "never seen".
    for (GameCoreEntity* entity = this; entity != nullptr; entity = entity->GetIterateNext(this))
    {
        i32 tag = entity->m_hierarchyChangeTag;
        // The value -2 goes to 1, because one step more would be -1; this also passes over 0.
        entity->m_hierarchyChangeTag = (tag >= -2 && tag <= 0) ? 1 : tag + 1;
    }
}

// Builds the mask anew from the valid children, since bits may have to go as well as come. This
// entity's own type is not included; its parent adds that. If the mask comes out the same, the
// climb ends here.
void GameCoreEntity::OnDescendantFlagsChanged()
{
    u32 flags = 0;
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        flags |= child->m_descendantFlags;
        if (child->m_typeInfo != nullptr)
            flags |= child->m_typeInfo->GetInheritanceBitfield();
    }
    if (flags == m_descendantFlags)
        return;
    m_descendantFlags = flags;
    if (m_parent != nullptr)
        m_parent->OnDescendantFlagsChanged();
}

// Takes the entity out of the valid chain while it stays in its parent's vector and raw list,
// where DetachFromParent later removes it. Its own children are not marked here, but GetFirstChild
// no longer reaches them. A marked parent is not told, because its chain is already empty.
void GameCoreEntity::SetMarkedForDeletionInternal()
{
    if (m_markedForDeletion == 1)
        return;
    m_markedForDeletion = 1;
    m_iteration.ClearValidChildren();
    // The parent reads this entity's valid neighbours before it leaves the chain.
    if (m_parent != nullptr && !m_parent->IsMarkedForDeletion())
        m_parent->OnChildMarkedForDelete(this);
    m_iteration.RemoveSelfFromValidList();
}

// Does the parent's share of the marking: the count, both ends and the id index. The siblings are
// joined afterwards by the caller, so the child's links are still good to read here.
void GameCoreEntity::OnChildMarkedForDelete(GameCoreEntity* child)
{
    if (m_iteration.m_validChildCount != 0)
        --m_iteration.m_validChildCount;
    if (m_iteration.m_firstValidChild == child)
        m_iteration.m_firstValidChild = child->m_iteration.m_nextValidSibling;
    if (m_iteration.m_lastValidChild == child)
        m_iteration.m_lastValidChild = child->m_iteration.m_previousValidSibling;
    UnindexChild(child);
}

// True means the entity has been kept or queued here; false means it has no usable graveyard. A
// graveyard that is itself marked for deletion cannot take anything and is forgotten.
bool GameCoreEntity::DoGraveyardBehaviour()
{
    if (m_markedForDeletion == 1)
        return false;
    GameCoreEntity* graveyard = m_graveyard.Get();
    if (graveyard == nullptr)
        return false;
    if (graveyard->IsMarkedForDeletion())
    {
        m_graveyard.Clear();
        return false;
    }
    if (Internal::ShouldDeferEntityDeletes())
    {
        // The graveyard link is kept in this case, so a later call can still make the move.
        Internal::GetEntityDeleteQueue().Add(this, DuplicateAction::DUPLICATEACTION_KEEP);
        return true;
    }
    graveyard->AddChild(this, HierarchyChangeReason::HIERARCHYCHANGEREASON_GRAVEYARD);
    // Cleared after the move, so the next call for this entity returns false.
    m_graveyard.Clear();
    // Puts back the backed-up property values of everything below the graveyard, not just of the
    // entity that has arrived.
    for (GameCoreEntity* entity = graveyard->GetFirstChild(); entity != nullptr; entity = entity->GetIterateNext(graveyard))
        entity->m_propertyMap.RestoreBackupProperties();
    return true;
}

// Tells the loaded descendants that they are being unloaded, with this entity as the parent, and
// lets them finish loading again later. The walk starts below this entity, so it is not told and
// keeps its own flag.
void GameCoreEntity::UnloadOrphan()
{
    for (GameCoreEntity* entity = GetFirstChild(); entity != nullptr; entity = entity->GetIterateNext(this))
    {
        if (entity->m_finishedLoading != 1 || entity->IsMarkedForDeletion())
            continue;
        entity->OnRemovedFromParent(HierarchyChangeEventArgs(this, HierarchyChangeReason::HIERARCHYCHANGEREASON_UNLOAD_ORPHAN));
        entity->m_finishedLoading = 0;
    }
}

// Prefabs.

namespace
{

/// How deep prefab applications are nested on this thread.
thread_local int t_prefabApplyDepth = 0;

// Counts for as long as the object lives, so an early return also gives its level back. The limit
// itself still runs: 64 nested applications do their work and the 65th does nothing.
class PrefabApplyScope
{
public:
    PrefabApplyScope() { ++t_prefabApplyDepth; }
    ~PrefabApplyScope() { --t_prefabApplyDepth; }
    PrefabApplyScope(PrefabApplyScope const&) = delete;
    PrefabApplyScope& operator=(PrefabApplyScope const&) = delete;
    bool TooDeep() const { return t_prefabApplyDepth > kMaxPrefabApplyDepth; }
};

// Takes a copy of the list, since the merge detaches children and would break a walk along the
// chain.
std::vector<GameCoreEntity*> ValidChildrenOf(GameCoreEntity const* entity)
{
    std::vector<GameCoreEntity*> children;
    for (GameCoreEntity* child = entity->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.push_back(child);
    return children;
}

bool SameChildId(GameCoreEntity const* left, GameCoreEntity const* right)
{
    return left->GetIdString().Equals(right->GetIdString());
}

bool Contains(std::vector<GameCoreEntity*> const& list, GameCoreEntity const* entity)
{
    return std::find(list.begin(), list.end(), entity) != list.end();
}

/// Where an explicit child that the prefab does not have goes in the new layout: right after its
/// nearest earlier sibling that is there, else right before its nearest later one, else last.
void PlaceKeptChild(std::vector<GameCoreEntity*>& layout, GameCoreEntity* kept)
{
    for (GameCoreEntity* sibling = kept->GetPreviousSibling(); sibling != nullptr;
         sibling = sibling->GetPreviousSibling())
    {
        auto found = std::find(layout.begin(), layout.end(), sibling);
        if (found != layout.end())
        {
            layout.insert(found + 1, kept);
            return;
        }
    }
    for (GameCoreEntity* sibling = kept->GetNextSibling(); sibling != nullptr; sibling = sibling->GetNextSibling())
    {
        auto found = std::find(layout.begin(), layout.end(), sibling);
        if (found != layout.end())
        {
            layout.insert(found, kept);
            return;
        }
    }
    layout.push_back(kept);
}

} // namespace

// Records where the prefab comes from without applying it; ApplyPrefab does that. The empty path
// stands for the prefab's topmost entity, whose children's paths start with their own ids. An
// empty asset removes the link.
void GameCoreEntity::SetPrefabAsset(Assets::EntityAsset const& asset)
{
    if (asset.IsEmpty())
    {
        m_prefabAsset = Assets::EntityAsset();
        m_prefabSource.Clear();
        return;
    }
    m_prefabAsset = asset;
    m_prefabSource.Set(m_prefabAsset, AsciiString::EmptyString);
}

// Brings this entity's properties and then its children in line with the prefab; each child goes
// on to apply its own source. Does nothing without a source or when the source gives no entity.
void GameCoreEntity::ApplyPrefab()
{
    if (m_prefabSource.IsEmpty())
        return;
    PrefabApplyScope depth;
    if (depth.TooDeep())
        return;
    // An entity whose prefab is itself or one of its ancestors would copy its own subtree into
    // itself; such a link comes only from a prefab file that names itself, and is refused.
    GameCoreEntity* prefab = m_prefabSource.GetEntity();
    if (prefab == nullptr)
        return;
    // Starts with this entity, so a prefab that is the entity itself is refused as well.
    for (GameCoreEntity* entity = this; entity != nullptr; entity = entity->GetParent())
    {
        if (entity == prefab)
            return;
    }
    ApplyPrefabProperties();
    ApplyPrefabChildren();
}

void GameCoreEntity::ApplyPrefabProperties()
{
    GameCoreEntityWeakPtr<GameCoreEntity> prefab(m_prefabSource.GetEntity());
    if (prefab.Get() == nullptr)
        return;
    UIPropertyMap const& prefabMap = prefab->GetPropertyMap();
    for (auto slot = prefabMap.Begin(); slot != prefabMap.End() && prefab.Get() != nullptr; ++slot)
    {
        if (slot->m_entry == nullptr)
            continue;
        // Matched by name. A property that this entity does not have is passed over, and an
        // explicit one keeps its own value.
        UIPropertyMapEntryGeneric* entry = m_propertyMap.GetPropertyInternal(slot->m_name);
        if (entry == nullptr || entry->IsExplicit())
            continue;
        // A later application may overwrite a value taken from the prefab, so it stays implicit.
        if (entry->CopyValueFrom(*slot->m_entry))
            entry->SetExplicit(false);
    }
}

// True if both have the same ids in the same order and neither has children left over. Own
// children A, B against A, B, C in the prefab end with C remaining, so the result is false and a
// merge follows. Without a prefab nothing can differ.
bool GameCoreEntity::CheckChildLayoutWithPrefabInternal()
{
    GameCoreEntity* prefab = m_prefabSource.GetEntity();
    if (prefab == nullptr)
        return true;
    GameCoreEntity* own = GetFirstChild();
    GameCoreEntity* other = prefab->GetFirstChild();
    for (; own != nullptr && other != nullptr; own = own->GetNextSibling(), other = other->GetNextSibling())
    {
        if (!SameChildId(own, other))
            return false;
    }
    return own == nullptr && other == nullptr;
}

void GameCoreEntity::ApplyPrefabChildren()
{
    GameCoreEntity* prefab = m_prefabSource.GetEntity();
    if (prefab == nullptr)
        return;
    if (CheckChildLayoutWithPrefabInternal())
    {
        GameCoreEntity* other = prefab->GetFirstChild();
        for (GameCoreEntity* own = GetFirstChild(); own != nullptr && other != nullptr;
             own = own->GetNextSibling(), other = other->GetNextSibling())
        {
            if (own->IsExplicit())
                continue;
            // The child's source becomes the matching entity inside the prefab, which the loop
            // below then applies. Explicit children keep the source they have.
            own->m_prefabSource = other->m_prefabInfo;
            own->m_prefabInfo.Clear();
        }
    }
    else
        MergeChildLayoutWithPrefabInternal();

    // Weak references: a child's application may destroy what an earlier one created.
    std::vector<GameCoreEntityWeakPtr<GameCoreEntity>> children;
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.emplace_back(child);
    for (auto const& child : children)
    {
        if (child.Get() != nullptr)
            child->ApplyPrefab();
    }
}

// Works out the new order first and only then moves anything. Say the prefab has A, B, C and this
// entity has A, an explicit X and an implicit D. The layout starts as A, B, C with B and C newly
// created, X goes in after its old neighbour A to give A, X, B, C, and D is destroyed.
void GameCoreEntity::MergeChildLayoutWithPrefabInternal()
{
    GameCoreEntity* prefab = m_prefabSource.GetEntity();
    if (prefab == nullptr)
        return;
    std::vector<GameCoreEntity*> const old = ValidChildrenOf(this);
    std::vector<GameCoreEntity*> layout;
    for (GameCoreEntity* prefabChild = prefab->GetFirstChild(); prefabChild != nullptr;
         prefabChild = prefabChild->GetNextSibling())
    {
        GameCoreEntity* child = GetChild(prefabChild->GetId());
        if (child == nullptr)
        {
            child = CreateFromPrefab(prefabChild, nullptr);
            if (child == nullptr)
                continue;
            // CreateFromPrefab returns an explicit entity. This one exists only because of the
            // prefab, so it is made implicit, and a later merge may remove it once the prefab no
            // longer has it.
            child->m_explicit = 0;
            child->m_prefabSource = prefabChild->m_prefabInfo;
        }
        else if (!child->IsExplicit())
            child->m_prefabSource = prefabChild->m_prefabInfo;
        // Two prefab children matching one id (ids are unique among siblings, so only through
        // case) must not put one entity twice into the layout.
        if (!Contains(layout, child))
            layout.push_back(child);
    }

    std::vector<GameCoreEntity*> removed;
    for (GameCoreEntity* child : old)
    {
        if (Contains(layout, child))
            continue;
        // Explicit children survive although the prefab lacks them; implicit ones came from the
        // prefab and go with it.
        if (child->IsExplicit())
            PlaceKeptChild(layout, child);
        else
            removed.push_back(child);
    }

    // All old children leave before the first is added back. AddChild appends, so adding in layout
    // order gives the new order, and a returning child does not run into its own old id.
    for (GameCoreEntity* child : old)
        child->DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_PREFAB_MERGE);
    for (GameCoreEntity* child : layout)
        AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_PREFAB_MERGE);
    for (GameCoreEntity* child : removed)
        DestroyEntity(child);
    SetEditorHeaderDirty();
}

// Gives a new instance that follows the given prefab entity. An entity without prefab info is
// refused, since the copy would have nothing to name as its source. With no asset given, the
// copy's asset stays empty.
GameCoreEntity* GameCoreEntity::CreateFromPrefab(GameCoreEntity* prefab, Assets::EntityAsset const* asset)
{
    if (prefab == nullptr || prefab->IsMarkedForDeletion() || !prefab->GetCloneEnabled() ||
        prefab->m_prefabInfo.IsEmpty())
        return nullptr;
    GameCoreEntity* copy = prefab->Clone();
    if (copy == nullptr)
        return nullptr;
    copy->m_prefabAsset = asset != nullptr ? *asset : Assets::EntityAsset();
    copy->m_explicit = 1;
    copy->m_prefabSource = prefab->m_prefabInfo;
    // The copy is not part of the prefab: none of its entities may claim a place inside it.
    copy->ClearPrefabInfoRecursive();
    // Cloned values count as taken from the prefab, so they must be open to being overwritten by a
    // later application.
    copy->DeExplicitAllProperties();
    for (GameCoreEntity* entity = copy->GetIterateNext(copy); entity != nullptr; entity = entity->GetIterateNext(copy))
    {
        // Clone copied these links from the prefab's entities. Descendants get their source anew
        // when ApplyPrefab matches them with the prefab's children, and being implicit they accept
        // it.
        entity->m_prefabSource.Clear();
        entity->m_prefabAsset = Assets::EntityAsset();
        entity->m_explicit = 0;
        entity->DeExplicitAllProperties();
    }
    // Must come last, as it reads the source and the explicit flags set above.
    copy->ApplyPrefab();
    return copy;
}

void GameCoreEntity::DeExplicitAllProperties()
{
    for (auto slot = m_propertyMap.Begin(); slot != m_propertyMap.End(); ++slot)
    {
        if (slot->m_entry != nullptr)
            slot->m_entry->SetExplicit(false);
    }
}

// Gives this entity its place inside a prefab and works out the places of its whole subtree from
// it. An empty reference clears the subtree instead.
void GameCoreEntity::SetPrefabInfo(GameCorePrefabReference const& info)
{
    if (info.IsEmpty())
    {
        ClearPrefabInfoRecursive();
        return;
    }
    m_prefabInfo = info;
    m_prefabInfo.SetEntityCachedPtr(this);
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        SetChildPrefabInfo(child, info.GetAsset(), info.GetPathTo());
}

void GameCoreEntity::ClearPrefabInfoRecursive()
{
    // The walk below starts with the first descendant, so this entity is cleared on its own.
    m_prefabInfo.Clear();
    for (GameCoreEntity* entity = GetIterateNext(this); entity != nullptr; entity = entity->GetIterateNext(this))
        entity->m_prefabInfo.Clear();
}

void GameCoreEntity::SetChildPrefabInfo(GameCoreEntity* child)
{
    SetChildPrefabInfo(child, m_prefabInfo.GetAsset(), m_prefabInfo.GetPathTo());
}

// Builds the child's path from its parent's: an empty path and the id Door give Door, then Door
// and Handle give Door.Handle. SetPrefabInfo calls back here for the next level, so the paths grow
// on the way down.
void GameCoreEntity::SetChildPrefabInfo(GameCoreEntity* child, Assets::EntityAsset const& asset,
                                        AsciiString const& path)
{
    if (child == nullptr)
        return;
    if (path.IsEmpty())
    {
        child->SetPrefabInfo(GameCorePrefabReference(asset, child->GetId()));
        return;
    }
    std::string childPath(path._GetPtr(), path.GetLength());
    childPath += kPrefabPathSeparator;
    childPath.append(child->GetId()._GetPtr(), child->GetId().GetLength());
    child->SetPrefabInfo(GameCorePrefabReference(asset, AsciiString(childPath.c_str())));
}

} // namespace GameCore
} // namespace Vantle
