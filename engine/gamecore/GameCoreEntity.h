#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentIdTable.h"
#include "definitions/EntityBuilderGeneric.h"
#include "definitions/IDString.h"
#include "definitions/UIComponentTypeInfo.h"
#include "definitions/properties/IPropertyMapOwner.h"
#include "definitions/properties/UIPropertyMap.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EditorQuickButton.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/EntityEventMappingInfo.h"
#include "gamecore/EntityHeaderWrapper.h"
#include "gamecore/EntityPtrReference.h"
#include "gamecore/GameCorePrefabReference.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "gamecore/HierarchyChangeEventArgs.h"
#include "gamecore/HierarchyChangeReason.h"
#include "gamecore/SearchType.h"

#include <json/value.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;
class UIPropertyEditorHeaderWrapper;
template <typename T>
class PropertyDefinition;

namespace Bundle
{
class BundleEntity;
} // namespace Bundle

namespace GameCore
{

class ChildIdIndex;
class EntityExclusiveListSlot;
class EntityHeader;
class IPropertyEntityGetter;

/// The base of every object in the engine's scene trees: UI components, bundle entities, asset
/// references, scene roots. An entity has an id unique among its siblings, a type record, a map of
/// named typed properties, at most one parent and ordered children, named event slots and the
/// bookkeeping that lets it be deleted safely while a scene is being updated. Created only through
/// its class's builder and deleted only through `DestroyEntity`. Main thread only.
class GameCoreEntity : public IPropertyMapOwner
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentIdTable> IDString;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> EventName;
    typedef std::vector<std::pair<EventName, EntityEventMappingInfo>> EventList;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> PropertyName;

    /// The editor's gizmo switches; the base shares one record with every switch on.
    struct GizmoInfo
    {
        bool m_flags[9];
    };

    /// The builder that makes plain entities of this class.
    class Builder;

    /// The valid-child bookkeeping of one entity: as a parent, how many valid children it has and
    /// which are first and last; as a child, its valid neighbours. A valid child is attached and
    /// not marked for deletion.
    class EntityIteration
    {
    public:
        explicit EntityIteration(GameCoreEntity* owner) : m_owner(owner) {}

        /// Takes a just attached child into the owner's valid chain.
        void ChildAdded(GameCoreEntity* child);
        /// Drops a child that is leaving the owner from the valid chain.
        void ChildRemoved(GameCoreEntity* child);
        /// Links the owner's valid neighbours to each other and forgets them.
        void RemoveSelfFromValidList();
        void SetNextValidSibling(GameCoreEntity* entity) { m_nextValidSibling = entity; }
        void SetPreviousValidSibling(GameCoreEntity* entity) { m_previousValidSibling = entity; }
        /// Forgets the owner's own valid children (it is marked for deletion).
        void ClearValidChildren();

        u32 m_validChildCount = 0;
        /// Not owning: all four are entities of the owner's tree, unlinked before they go.
        GameCoreEntity* m_firstValidChild = nullptr;
        GameCoreEntity* m_lastValidChild = nullptr;
        GameCoreEntity* m_nextValidSibling = nullptr;
        GameCoreEntity* m_previousValidSibling = nullptr;

    private:
        /// Not owning: the record is a member of its owner.
        GameCoreEntity* m_owner;
    };

    /// Steps over the valid children of one entity; stays correct when the current child is
    /// marked for deletion meanwhile.
    class ChildIterator
    {
    public:
        explicit ChildIterator(GameCoreEntity* child) : m_child(child) {}
        GameCoreEntity* operator*() const { return m_child; }
        ChildIterator& operator++()
        {
            m_child = m_child->GetNextSibling();
            return *this;
        }
        bool operator==(ChildIterator const& other) const { return m_child == other.m_child; }
        bool operator!=(ChildIterator const& other) const { return m_child != other.m_child; }

    private:
        GameCoreEntity* m_child;
    };

    /// The type record of this class ("GameCoreEntity").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Adds the contract "Entity" to both contract sets.
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory) { ::operator delete(memory); }

    GameCoreEntity();
    GameCoreEntity(GameCoreEntity const&) = delete;
    GameCoreEntity& operator=(GameCoreEntity const&) = delete;

    // Virtual operations. The order is the order of their slots.

    /// Deletion goes through `DestroyEntity`, which destroys the children first.
    ~GameCoreEntity() override;
    /// Renames unless the id is the same (exact text) or renaming is off; calls `OnIdChanged`
    /// unless the entity is marked for deletion.
    virtual void SetId(AsciiString const& id);
    virtual void SetEditorVisible(bool visible);
    /// The parent was editor-visible when last seen and the header says visible.
    virtual bool IsEditorVisible() const;
    /// The parent was enabled when last seen and the own "enabled" value is true.
    virtual bool IsEnabled() const;
    virtual void OnFinishedLoading();
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    virtual void OnCreatedInEditor() {}
    virtual void OnPasted(AsciiString const&) {}
    /// Called after a rename with the previous id.
    virtual void OnIdChanged(AsciiString const&) {}
    /// True when the topmost ancestor is a scene root.
    virtual bool IsAttachedToRoot() const;
    virtual void AddChild(GameCoreEntity* child, HierarchyChangeReason::Type reason);
    /// Returns the position used, or 0xFFFFFFFF when the child was refused.
    virtual u32 InsertChildAt(GameCoreEntity* child, u32 index, HierarchyChangeReason::Type reason);
    /// Reorders without hooks; 0xFFFFFFFF moves to the end.
    virtual void MoveChildTo(GameCoreEntity* child, u32 index);
    virtual void DetachFromParent(HierarchyChangeReason::Type reason);
    /// Destroys every valid child (deferred while deletes are deferred).
    virtual void ClearChildren();
    virtual bool IsValidParent(GameCoreEntity const*) const { return true; }
    /// A deep copy without parent, or null for an entity marked for deletion or not clone-enabled.
    virtual GameCoreEntity* Clone() const;
    virtual bool IsUnsaved() const;
    /// Clears the unsaved mark on this entity and its whole subtree.
    virtual void SetSaved();
    /// Sets the unsaved mark on this entity and every ancestor.
    virtual void SetUnsaved();
    /// Answers 0 in every entity class of the engine.
    virtual u32 GetReservedQueryA() const { return 0; }
    /// Lets every registered direct getter prepare for saving.
    virtual void PrepareToSave();
    virtual bool GetAvailableEditorCommands(std::vector<std::string>&, std::vector<std::string>&) const
    {
        return false;
    }
    virtual bool InvokeEditorCommand(std::string const&) { return false; }
    /// The "enabled" entry for the enabled quick button, else null.
    virtual UIPropertyMapEntryGeneric* GetPropertyForQuickButton(Editor::QuickButton::Type button);
    virtual bool GetQuickButtonState(Editor::QuickButton::Type button);
    virtual void SaveCustomBlob(DataStreamWriter&) {}
    virtual void LoadCustomBlob(DataStreamReader&) {}
    /// An editor is connected and the entity is selected; no editor connects in this system.
    virtual bool ShouldDrawAsSelected() const;
    virtual GizmoInfo const& GetGizmoInfo() const;
    /// A JSON object with the member "id".
    virtual Json::Value GetDebugStrBody() const;
    virtual bool GetPropertyDropDowns(GameCoreEntity*, AsciiString const&, std::vector<AsciiString>&) const
    {
        return false;
    }
    /// The one-list form's answer; the second list is left alone.
    virtual bool GetPropertyDropDowns(GameCoreEntity* entity, AsciiString const& propertyName,
                                      std::vector<AsciiString>& values, std::vector<AsciiString>&) const
    {
        return GetPropertyDropDowns(entity, propertyName, values);
    }
    virtual void OnDetachFromPrefab(GameCoreEntity*) {}
    /// Answers 0 in every entity class of the engine.
    virtual u32 GetReservedQueryB() const { return 0; }
    /// The parent's bundle; null at the top.
    virtual Bundle::BundleEntity* GetSceneBundle();
    virtual void OnChildAdded(HierarchyChangeEventArgs const&) {}
    virtual void OnChildRemoved(HierarchyChangeEventArgs const&) {}
    virtual void OnAddedToParent(HierarchyChangeEventArgs const&) {}
    virtual void OnRemovedFromParent(HierarchyChangeEventArgs const&) {}
    /// Marks the header dirty and passes the visibility on to the children.
    virtual void NotifyIsEditorVisibleChanged();
    virtual void PostLoad() {}
    /// Takes the child from its old parent and gives it an id free among the new siblings
    /// (unless the reason is `HIERARCHYCHANGEREASON_ATTACH_KEEP_ID`).
    virtual void PrepareToAttachChild(GameCoreEntity* child, HierarchyChangeReason::Type reason);

    // Identity.

    AsciiString const& GetId() const { return m_id.GetValue(); }
    IDString const& GetIdString() const { return m_id; }
    u32 GetHash() const { return m_id.GetValue().Hash(); }
    /// The type record's name.
    AsciiString const& GetType() const;
    UIComponentTypeInfo* GetTypeInfo() const { return m_typeInfo; }
    /// Set by each constructor in the class chain and by the builder.
    void SetTypeInfo(UIComponentTypeInfo* typeInfo) { m_typeInfo = typeInfo; }
    /// The entity's type is that type or derives from it.
    bool IsInstanceOf(UIComponentTypeInfo& typeInfo) const;

    // Flags.

    void SetCanDelete(bool canDelete) { m_canDelete = canDelete ? 1 : 0; }
    bool GetCanDelete() const { return m_canDelete == 1; }
    void SetCanRename(bool canRename) { m_canRename = canRename ? 1 : 0; }
    bool GetCanRename() const { return m_canRename == 1; }
    void SetCloneEnabled(bool cloneEnabled) { m_cloneEnabled = cloneEnabled ? 1 : 0; }
    bool GetCloneEnabled() const { return m_cloneEnabled == 1; }
    bool IsMarkedForDeletion() const { return m_markedForDeletion == 1; }
    /// Placed on its own rather than generated by a prefab.
    void SetExplicit(bool isExplicit) { m_explicit = isExplicit ? 1 : 0; }
    bool IsExplicit() const { return m_explicit == 1; }
    bool GetFinishedLoading() const { return m_finishedLoading == 1; }

    // Prefab.

    /// Makes this entity an instance of the prefab file, taking its values from the prefab's
    /// root; an empty asset clears both the asset and the prefab source.
    void SetPrefabAsset(Assets::EntityAsset const& asset);
    Assets::EntityAsset const& GetPrefabAsset() const { return m_prefabAsset; }
    bool HasPrefabAsset() const { return !m_prefabAsset.IsEmpty(); }
    /// The prefab entity whose values this entity takes.
    GameCorePrefabReference const& GetPrefabSource() const { return m_prefabSource; }
    /// Takes the prefab's values into the properties not set here, then lays out the children
    /// like the prefab's and applies their prefabs in turn.
    void ApplyPrefab();
    /// Copies the prefab's values into every entry of the same name and type that is not explicit.
    void ApplyPrefabProperties();
    void ApplyPrefabChildren();
    /// True when there is no prefab entity, or the valid children have the prefab's ids in order.
    bool CheckChildLayoutWithPrefabInternal();
    /// Rebuilds the children in the prefab's order: reused by id or created from the prefab;
    /// explicit extras kept near their old neighbours; other leftovers destroyed.
    void MergeChildLayoutWithPrefabInternal();
    /// A detached copy of a prefab entity that takes its values from it; null for an entity
    /// without prefab information, marked for deletion or not clone-enabled.
    static GameCoreEntity* CreateFromPrefab(GameCoreEntity* prefab, Assets::EntityAsset const* asset);
    /// Every property entry is marked not explicit.
    void DeExplicitAllProperties();
    /// Numbers this entity and its subtree as the entity at the reference's place in a loaded
    /// prefab; an empty reference clears the information of the whole subtree.
    void SetPrefabInfo(GameCorePrefabReference const& info);
    void ClearPrefabInfoRecursive();
    /// Where this entity sits inside a loaded prefab; empty outside prefabs.
    GameCorePrefabReference const& GetPrefabInfo() const { return m_prefabInfo; }
    /// Numbers the child from this entity's own prefab information.
    void SetChildPrefabInfo(GameCoreEntity* child);
    /// Numbers the child as the entity at path + "." + its id (its id alone for an empty path).
    static void SetChildPrefabInfo(GameCoreEntity* child, Assets::EntityAsset const& asset, AsciiString const& path);

    // Properties.

    UIPropertyMap& GetPropertyMap() { return m_propertyMap; }
    UIPropertyMap const& GetPropertyMap() const { return m_propertyMap; }
    bool HasProperty(AsciiString const& name) const;
    /// The entry of that name, or null.
    UIPropertyMapEntryGeneric* GetPropertyPtr(AsciiString const& name);
    /// Every property's current value becomes the value a reset restores.
    void StampInitialPropertyVals();
    /// Fills an empty class prototype from this entity's map; a filled one is left alone.
    void InitPropertyMapPrototype(UIPropertyMapPrototype& prototype);

    // Enabled state.

    void SetEnabled(bool enabled);
    void SetIsEnabled(bool enabled) { SetEnabled(enabled); }
    bool GetIsEnabled() const { return IsEnabled(); }
    /// The "enabled" entry in force (the entity's own one unless rebound).
    UIPropertyMapEntry<bool>* GetEnabledEntry() const { return m_enabled.first; }
    UIPropertyMapEntry<bool>* GetIsPickableEntry() const { return m_isPickable.first; }

    // Editor header.

    EntityHeader& GetEditorHeader();
    void SetEditorHeaderDirty();
    bool IsSelected();
    bool IsChildSelected();
    bool IsHeaderSynchedToEditor();

    // Loading.

    /// Finishes loading once: refreshes the enabled state, then `OnFinishedLoading` and `PostLoad`;
    /// with `recursive`, every valid child too.
    void FinishLoading(bool recursive);
    void UpdateCachedParentEnabled();
    void PropagateEnabledChangeToChildren();
    void UpdateCachedParentEditorVisible();
    void PropagateEditorVisibleChangeToChildren();

    // Property modifiers.

    /// Before the UI updates the entity: every driven entry's modifier value is reset.
    void ResetPropertyModifiers();
    /// After the update: entries no longer driven report their fall-back and leave the list.
    void UpdatePropertyModifiers();

    // Direct getters.

    /// Registers a getter once.
    void AddDirectGetter(IPropertyEntityGetter* getter);
    /// False when the getter was not registered.
    bool RemoveDirectGetter(IPropertyEntityGetter* getter);

    // Weak references.

    /// A new reference to the record every weak reference to this entity shares.
    SmartPtr<EntityPtrReference> GetPtrReference() const { return m_ptrReference; }
    /// From now on every weak reference reads null.
    void DeletingNotifyWeakRefs();
    Delegate1<void, GameCoreEntity*> GetDestroyingCallback() const { return m_destroyingCallback; }
    /// Called once, with the entity, when it is destroyed.
    void SetDestroyingCallback(Delegate1<void, GameCoreEntity*> const& callback) { m_destroyingCallback = callback; }
    /// The entity that takes this one back instead of deleting it.
    void SetGraveyard(GameCoreEntity* graveyard) { m_graveyard = graveyard; }
    GameCoreEntity* GetGraveyard() const { return m_graveyard.Get(); }

    /// A JSON object with "type" and "body".
    Json::Value GetDebugStr() const;

    // Cloning.

    void CloneEvents(GameCoreEntity* target) const;
    void CloneChildren(GameCoreEntity* target) const;

    // Events.

    /// The slot of that name, or null.
    EntityEventMappingInfo* FindEvent(AsciiString const& name);
    /// The slot of that name, appended without an event when missing.
    EntityEventMappingInfo& GetOrAddEvent(AsciiString const& name);
    EventList const& GetEvents() const { return m_events; }

    // Exclusive list.

    EntityExclusiveListSlot* GetCurrentListSlot() const { return m_currentListSlot; }
    /// Unbinds the previous slot, then keeps the new one.
    void SetCurrentListSlot(EntityExclusiveListSlot* slot);

    // Hierarchy.

    GameCoreEntity* GetParent() { return m_parent; }
    GameCoreEntity const* GetParent() const { return m_parent; }
    bool HasParent() const { return m_parent != nullptr; }
    void DetachFromParent() { DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE); }
    /// Valid children: attached and not marked for deletion.
    bool HasChildren() const { return GetChildCount() != 0; }
    u32 GetChildCount() const;
    GameCoreEntity* GetFirstChild() const;
    GameCoreEntity* GetLastChild() const;
    GameCoreEntity* GetNextSibling() const;
    GameCoreEntity* GetPreviousSibling() const;
    ChildIterator GetChildIterator() const { return ChildIterator(GetFirstChild()); }
    ChildIterator GetChildIteratorEnd() const { return ChildIterator(nullptr); }
    /// Every attached child, marked ones included.
    std::vector<GameCoreEntity*> const& GetChildrenInternal() const { return m_children; }
    /// The first attached child, marked or not.
    GameCoreEntity* GetFirstChildInternal() const { return m_children.empty() ? nullptr : m_children.front(); }
    /// The next attached sibling, marked or not.
    GameCoreEntity* GetNextSiblingInternal() const { return m_rawNext; }
    /// The next entity of a pre-order walk of the root's valid descendants.
    GameCoreEntity* GetIterateNext(GameCoreEntity const* root) const;
    GameCoreEntity* GetIterateNextSkipChildren(GameCoreEntity const* root) const;
    /// The first valid child with that id, ignoring case.
    GameCoreEntity* GetChild(AsciiString const& id) const;
    GameCoreEntity* GetChild(char const* id) const { return GetChild(AsciiString(id)); }
    /// The child with that id when it is of the type (or derives from it), null when it is of
    /// another type; otherwise a new child of the type (a clone of `templateEntity` when given).
    GameCoreEntity* GetOrCreateChild(IDString const& id, UIComponentTypeInfo& typeInfo,
                                     GameCoreEntity const* templateEntity = nullptr);
    /// The entity a path from this one names, or null. Segments are separated by "." (child),
    /// "^" (ancestor) or "@" (descendant at any depth).
    GameCoreEntity* FindEntity(AsciiString const& path);
    static GameCoreEntity* EntitySearchByPath(GameCoreEntity* start, char const* path, u32 length);
    static GameCoreEntity* EntitySearchByPathStep(GameCoreEntity* entity, AsciiString const& segment,
                                                  QuoinUI::SearchType::SearchType kind);
    /// The first valid descendant with that id, children before grandchildren of each child.
    static GameCoreEntity* EntitySearchByIdRecursive(GameCoreEntity* entity, AsciiString const& id);
    /// The ids from the topmost ancestor down to this entity, joined with ".".
    std::string GetPathFromRoot() const;
    /// The wanted id when no valid child has it, else the first free "base_n".
    AsciiString GenerateUnusedChildId(AsciiString const& wanted) const;
    i32 GetHierarchyChangeTag() const { return m_hierarchyChangeTag; }
    /// Advances the tag of this entity and of every valid descendant.
    void IncrementHierarchyChangeTags();
    /// True when every given bit is in the or of the valid descendants' type bits.
    bool DescendantFlagsMatch(u32 bits) const { return (m_descendantFlags & bits) == bits; }
    u32 GetDescendantFlags() const { return m_descendantFlags; }
    /// Recomputes the mask from the valid children and passes a change upwards.
    void OnDescendantFlagsChanged();
    /// Sets the marked flag and hides the entity from its parent's valid children.
    void SetMarkedForDeletionInternal();
    /// The parent's side of a child being marked for deletion.
    void OnChildMarkedForDelete(GameCoreEntity* child);

    // Deletion support.

    /// Takes the entity back into its graveyard instead of deleting it; false when there is none.
    bool DoGraveyardBehaviour();
    /// Unloads the valid descendants of an entity left without a parent.
    void UnloadOrphan();
    void SetFinishedLoadingInternal(bool finished) { m_finishedLoading = finished ? 1 : 0; }

protected:
    /// Sets the id as an interned string, bypassing can-rename and `OnIdChanged`.
    void SetIdInternal(IDString const& id) { ChangeId(id); }

private:
    void RegisterBuiltInProperty(std::pair<UIPropertyMapEntry<bool>*, UIPropertyMapEntry<bool>>& member,
                                 PropertyDefinition<bool> const& definition,
                                 UIPropertyEditorHeaderWrapper const& editorHeader);
    /// Clears children-loaded on the ancestors from the parent up, so the next recursive
    /// `FinishLoading` from above reaches a child that has not finished loading.
    void ClearChildrenLoadedUpwards();
    void InvokeChildAddedEvent(GameCoreEntity* child, HierarchyChangeReason::Type reason);
    void NotifyRemovedFromParentPostOrder(GameCoreEntity* parent, HierarchyChangeReason::Type reason);
    bool ValidateChild(GameCoreEntity* child) const;
    /// The position of the child in the children vector, or the vector's size.
    std::size_t FindChildIndex(GameCoreEntity const* child) const;
    /// Replaces the id and keeps the parent's id index in step.
    void ChangeId(IDString const& id);
    void LinkRawBefore(GameCoreEntity* child, GameCoreEntity* before);
    void UnlinkRaw(GameCoreEntity* child);
    /// The nearest unmarked entities along the raw links, the entity itself excluded.
    GameCoreEntity* FindUnmarkedRawNext() const;
    GameCoreEntity* FindUnmarkedRawPrevious() const;
    void IndexChild(GameCoreEntity* child);
    void UnindexChild(GameCoreEntity* child);

    IDString m_id;
    /// Not owning: type records are statics that live until exit.
    UIComponentTypeInfo* m_typeInfo;
    UIPropertyMap m_propertyMap;
    EventList m_events;
    /// Not owning: the parent owns this entity while it is attached.
    GameCoreEntity* m_parent;
    u32 m_cachedParentEnabled;
    /// Owned through `DestroyEntity`, which destroys them before their parent.
    std::vector<GameCoreEntity*> m_children;
    /// The raw list: the same children in the same order, linked through each child. Not owning.
    GameCoreEntity* m_firstRawChild;
    GameCoreEntity* m_lastRawChild;
    GameCoreEntity* m_rawPrevious;
    GameCoreEntity* m_rawNext;
    EntityIteration m_iteration;
    /// Valid children by id hash, built once the children are many, so a lookup by id does not
    /// scan a long sibling list.
    std::unique_ptr<ChildIdIndex> m_childIdIndex;
    u32 m_descendantFlags;
    GameCoreEntityWeakPtr<GameCoreEntity> m_graveyard;
    u32 m_canDelete;
    u32 m_canRename;
    u32 m_cloneEnabled;
    u32 m_cachedParentEditorVisible;
    /// The entry in force and the entity's own entry; the map refers to the own entry.
    std::pair<UIPropertyMapEntry<bool>*, UIPropertyMapEntry<bool>> m_enabled;
    std::pair<UIPropertyMapEntry<bool>*, UIPropertyMapEntry<bool>> m_isPickable;
    /// Entries a modifier drove this frame, by property name; the entries belong to the map.
    std::vector<std::pair<PropertyName, UIPropertyMapEntryGeneric*>> m_propertyModifiers;
    mutable EntityHeaderWrapper m_header;
    u32 m_finishedLoading;
    u32 m_finishingLoad;
    u32 m_childrenLoaded;
    u32 m_markedForDeletion;
    /// Not owning: the slot belongs to its list and unbinds itself from this entity.
    EntityExclusiveListSlot* m_currentListSlot;
    SmartPtr<EntityPtrReference> m_ptrReference;
    Delegate1<void, GameCoreEntity*> m_destroyingCallback;
    u32 m_explicit;
    Assets::EntityAsset m_prefabAsset;
    GameCorePrefabReference m_prefabSource;
    GameCorePrefabReference m_prefabInfo;
    i32 m_hierarchyChangeTag;
    /// Not owning: a getter unregisters itself when it lets go of this entity.
    std::vector<IPropertyEntityGetter*> m_directGetters;
};

/// Makes plain `GameCoreEntity` objects.
class GameCoreEntity::Builder : public Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("GameCoreEntity") {}
    GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &GameCoreEntity::GetTypeInfoStatic(); }
};

} // namespace GameCore
} // namespace Vantle
