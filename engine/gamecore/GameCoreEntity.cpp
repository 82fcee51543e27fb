#include "gamecore/GameCoreEntity.h"

#include "core/math/Colour.h"
#include "core/text/StringFormat.h"
#include "definitions/properties/PropertyDefinition.h"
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

namespace Vantle
{
namespace GameCore
{

static const u32 kEntityCategoryBits = 1;
static const u32 kEntityRowColour = 0xFF2D562Cu;
static const u32 kEntitySelectedRowColour = 0xFF68AF66u;
static const u32 kChildPositionNone = 0xFFFFFFFFu;
/// Unused-id candidates stop before this number.
static const u32 kUnusedChildIdLimit = 999999;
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
    static UIComponentTypeInfo s_typeInfo(AsciiString("GameCoreEntity"), QuoinUI::GenerateCustomTypeId(),
                                          kEntityCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &GameCoreEntity::GetContracts, nullptr, new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every entity class does.
static UIComponentTypeInfo& s_gameCoreEntityTypeRegistration = GameCoreEntity::GetTypeInfoStatic();

void GameCoreEntity::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Entity"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("Entity"));
}

GameCoreEntity* GameCoreEntity::Builder::Create()
{
    return Internal::CreateEntity<GameCoreEntity>(GameCoreEntity::GetTypeInfoStatic());
}

GameCoreEntity::GameCoreEntity()
    : m_typeInfo(&GetTypeInfoStatic()), m_parent(nullptr), m_cachedParentEnabled(1), m_canDelete(1), m_canRename(1),
      m_cloneEnabled(1), m_cachedParentEditorVisible(1), m_enabled(), m_isPickable(), m_finishedLoading(0),
      m_finishingLoad(0), m_childrenLoaded(0), m_markedForDeletion(0), m_currentListSlot(nullptr), m_explicit(1),
      m_hierarchyChangeTag(1)
{
    m_propertyMap.Init(this, Internal::GetCurrentPropertyMapPrototype());
    m_ptrReference = new EntityPtrReference(this);
    BuiltInBoolProperty const& enabled = GetEnabledProperty();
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
    m_markedForDeletion = 1;
    DeletingNotifyWeakRefs();
    // A slot left bound would point at freed memory; `DestroyEntity` normally unbinds it first.
    if (m_currentListSlot != nullptr)
        m_currentListSlot->UnBind();
}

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

void GameCoreEntity::SetId(AsciiString const& id)
{
    if (m_id.Equals(id))
        return;
    if (m_canRename != 1)
        return;
    AsciiString previous = m_id.GetValue();
    m_id = id;
    if (m_markedForDeletion != 1)
        OnIdChanged(previous);
}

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

bool GameCoreEntity::IsEnabled() const
{
    return m_cachedParentEnabled == 1 && m_enabled.first->GetCachedValue();
}

void GameCoreEntity::OnFinishedLoading()
{
    UpdateCachedParentEnabled();
    PropagateEnabledChangeToChildren();
}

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
    if (entry == m_enabled.first && IsEnabled() && m_parent != nullptr)
        m_parent->ClearChildrenLoadedUpwards();
}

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

bool GameCoreEntity::IsAttachedToRoot() const
{
    for (GameCoreEntity const* entity = this; entity != nullptr; entity = entity->m_parent)
    {
        if (entity->IsInstanceOf(SceneRoot::GetTypeInfoStatic()))
            return true;
    }
    return false;
}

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
    PrepareToAttachChild(child, reason);
    child->m_parent = this;
    m_children.push_back(child);
    SetEditorHeaderDirty();
    InvokeChildAddedEvent(child, reason);
}

u32 GameCoreEntity::InsertChildAt(GameCoreEntity* child, u32 index, HierarchyChangeReason::Type reason)
{
    if (!ValidateChild(child))
        return kChildPositionNone;
    PrepareToAttachChild(child, reason);
    child->m_parent = this;
    std::size_t position = std::min<std::size_t>(index, m_children.size());
    m_children.insert(m_children.begin() + position, child);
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
        HierarchyChangeReason::Type detachReason =
            reason == HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE ? HierarchyChangeReason::HIERARCHYCHANGEREASON_LOADER
                                                                        : reason;
        child->DetachFromParent(detachReason);
    }
    if (!keepId)
    {
        AsciiString const& wanted = child->GetId().IsEmpty() ? child->GetType() : child->GetId();
        child->SetId(GenerateUnusedChildId(wanted));
    }
    SetEditorHeaderDirty();
}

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

void GameCoreEntity::InvokeChildAddedEvent(GameCoreEntity* child, HierarchyChangeReason::Type reason)
{
    child->UpdateCachedParentEnabled();
    OnChildAdded(HierarchyChangeEventArgs(child, reason));
    child->OnAddedToParent(HierarchyChangeEventArgs(this, reason));
    if (child->m_finishedLoading != 1 && m_finishedLoading == 1)
        ClearChildrenLoadedUpwards();
    child->IncrementHierarchyChangeTags();
}

void GameCoreEntity::MoveChildTo(GameCoreEntity* child, u32 index)
{
    if (child == nullptr || child->IsMarkedForDeletion() || child->m_parent != this)
        return;
    u32 validCount = GetChildCount();
    if (index != kChildPositionNone && index > validCount)
        return;
    std::size_t position = FindChildIndex(child);
    if (position == m_children.size() || position == index)
        return;
    m_children.erase(m_children.begin() + position);
    if (index == kChildPositionNone || index + 1 >= validCount)
        m_children.push_back(child);
    else
        m_children.insert(m_children.begin() + index, child);
}

void GameCoreEntity::DetachFromParent(HierarchyChangeReason::Type reason)
{
    GameCoreEntity* parent = m_parent;
    if (parent == nullptr)
        return;
    parent->OnChildRemoved(HierarchyChangeEventArgs(this, reason));
    NotifyRemovedFromParentPostOrder(parent, reason);
    IncrementHierarchyChangeTags();
    std::size_t position = parent->FindChildIndex(this);
    if (position < parent->m_children.size())
        parent->m_children.erase(parent->m_children.begin() + position);
    parent->SetEditorHeaderDirty();
    m_parent = nullptr;
    SetEditorHeaderDirty();
    Internal::RegisterOrphan(this);
}

void GameCoreEntity::NotifyRemovedFromParentPostOrder(GameCoreEntity* parent, HierarchyChangeReason::Type reason)
{
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->NotifyRemovedFromParentPostOrder(parent, reason);
    OnRemovedFromParent(HierarchyChangeEventArgs(parent, reason));
}

void GameCoreEntity::ClearChildren()
{
    std::vector<GameCoreEntity*> children;
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.push_back(child);
    for (GameCoreEntity* child : children)
        DestroyEntity(child);
    SetEditorHeaderDirty();
}

GameCoreEntity* GameCoreEntity::Clone() const
{
    if (m_markedForDeletion == 1 || m_cloneEnabled != 1 || m_typeInfo == nullptr)
        return nullptr;
    GameCoreEntity* copy = m_typeInfo->CreateNew();
    if (copy == nullptr)
        return nullptr;
    copy->m_id = m_id;
    copy->m_header.CloneFrom(m_header);
    copy->m_explicit = m_explicit;
    copy->m_propertyMap.CloneProperties(m_propertyMap);
    CloneEvents(copy);
    CloneChildren(copy);
    return copy;
}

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
        if (copy != nullptr)
            target->AddChild(copy, HierarchyChangeReason::HIERARCHYCHANGEREASON_CLONE_CHILDREN);
    }
}

bool GameCoreEntity::IsUnsaved() const
{
    return m_header.Get().IsUnsaved();
}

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

bool GameCoreEntity::GetQuickButtonState(Editor::QuickButton::Type button)
{
    if (button == Editor::QuickButton::QUICKBUTTON_ENABLED)
        return IsEnabled();
    UIPropertyMapEntryGeneric* entry = GetPropertyForQuickButton(button);
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_bool)
        return false;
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
    body["id"] = Json::Value(GetId()._GetPtr(), GetId()._GetPtr() + GetId().GetLength());
    return body;
}

Bundle::BundleEntity* GameCoreEntity::GetSceneBundle()
{
    return m_parent != nullptr ? m_parent->GetSceneBundle() : nullptr;
}

void GameCoreEntity::NotifyIsEditorVisibleChanged()
{
    SetEditorHeaderDirty();
    PropagateEditorVisibleChangeToChildren();
}

AsciiString const& GameCoreEntity::GetType() const
{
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

void GameCoreEntity::StampInitialPropertyVals()
{
    m_propertyMap.BackupProperties();
}

void GameCoreEntity::InitPropertyMapPrototype(UIPropertyMapPrototype& prototype)
{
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

void GameCoreEntity::FinishLoading(bool recursive)
{
    if (m_finishedLoading == 1)
        return;
    u32 wasFinishing = m_finishingLoad;
    m_finishingLoad = 1;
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

void GameCoreEntity::ResetPropertyModifiers()
{
    for (auto const& modifier : m_propertyModifiers)
        modifier.second->ResetModifiedValue();
}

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
        if (modifier.second->HasModifiedValue())
            continue;
        auto found = std::find_if(m_propertyModifiers.begin(), m_propertyModifiers.end(),
                                  [&modifier](auto const& listed) { return listed.first.Equals(modifier.first); });
        if (found != m_propertyModifiers.end())
            m_propertyModifiers.erase(found);
    }
}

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

EntityEventMappingInfo& GameCoreEntity::GetOrAddEvent(AsciiString const& name)
{
    EntityEventMappingInfo* found = FindEvent(name);
    if (found != nullptr)
        return *found;
    m_events.emplace_back(EventName(name), EntityEventMappingInfo());
    return m_events.back().second;
}

void GameCoreEntity::SetCurrentListSlot(EntityExclusiveListSlot* slot)
{
    EntityExclusiveListSlot* previous = m_currentListSlot;
    // Cleared first, so the previous slot's unbinding does not come back here.
    m_currentListSlot = nullptr;
    if (previous != nullptr && previous != slot)
        previous->UnBind();
    m_currentListSlot = slot;
}

std::size_t GameCoreEntity::FindChildIndex(GameCoreEntity const* child) const
{
    auto found = std::find(m_children.begin(), m_children.end(), child);
    return static_cast<std::size_t>(found - m_children.begin());
}

GameCoreEntity* GameCoreEntity::FindValidChildFrom(std::size_t index) const
{
    for (; index < m_children.size(); ++index)
    {
        if (!m_children[index]->IsMarkedForDeletion())
            return m_children[index];
    }
    return nullptr;
}

GameCoreEntity* GameCoreEntity::FindValidChildBackFrom(std::size_t index) const
{
    for (; index > 0; --index)
    {
        if (!m_children[index - 1]->IsMarkedForDeletion())
            return m_children[index - 1];
    }
    return nullptr;
}

u32 GameCoreEntity::GetChildCount() const
{
    return static_cast<u32>(std::count_if(m_children.begin(), m_children.end(),
                                          [](GameCoreEntity const* child) { return !child->IsMarkedForDeletion(); }));
}

GameCoreEntity* GameCoreEntity::GetFirstChild() const
{
    return FindValidChildFrom(0);
}

GameCoreEntity* GameCoreEntity::GetLastChild() const
{
    return FindValidChildBackFrom(m_children.size());
}

GameCoreEntity* GameCoreEntity::GetNextSibling() const
{
    if (m_parent == nullptr)
        return nullptr;
    std::size_t position = m_parent->FindChildIndex(this);
    if (position == m_parent->m_children.size())
        return nullptr;
    return m_parent->FindValidChildFrom(position + 1);
}

GameCoreEntity* GameCoreEntity::GetPreviousSibling() const
{
    if (m_parent == nullptr)
        return nullptr;
    std::size_t position = m_parent->FindChildIndex(this);
    if (position == m_parent->m_children.size())
        return nullptr;
    return m_parent->FindValidChildBackFrom(position);
}

GameCoreEntity* GameCoreEntity::GetIterateNext(GameCoreEntity const* root) const
{
    GameCoreEntity* child = GetFirstChild();
    if (child != nullptr)
        return child;
    return GetIterateNextSkipChildren(root);
}

GameCoreEntity* GameCoreEntity::GetIterateNextSkipChildren(GameCoreEntity const* root) const
{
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
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->GetId().EqualsI(id))
            return child;
    }
    return nullptr;
}

void GameCoreEntity::IncrementHierarchyChangeTags()
{
    // The tag never takes 0 or -1, which holders use as "never seen".
    m_hierarchyChangeTag = (m_hierarchyChangeTag >= -2 && m_hierarchyChangeTag <= 0) ? 1 : m_hierarchyChangeTag + 1;
    for (GameCoreEntity* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->IncrementHierarchyChangeTags();
}

void GameCoreEntity::SetMarkedForDeletionInternal()
{
    m_markedForDeletion = 1;
}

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
        Internal::GetEntityDeleteQueue().Add(this, DuplicateAction::DUPLICATEACTION_KEEP);
        return true;
    }
    graveyard->AddChild(this, HierarchyChangeReason::HIERARCHYCHANGEREASON_GRAVEYARD);
    m_graveyard.Clear();
    for (GameCoreEntity* entity = graveyard->GetFirstChild(); entity != nullptr; entity = entity->GetIterateNext(graveyard))
        entity->m_propertyMap.RestoreBackupProperties();
    return true;
}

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

} // namespace GameCore
} // namespace Vantle
