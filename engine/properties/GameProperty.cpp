#include "properties/GameProperty.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/text/ShortBytes.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyBuilder.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/PropertyValueTree.h"
#include "properties/values/MemoryValue.h"

#include <json/value.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace
{
namespace GamePropertyLocal
{
const i32 kIndexNotYetPlaced = -2;
char const* const kIdMember = "id";
char const* const kRemovableMember = "removable";
char const* const kTypeMember = "type";
char const* const kTrueText = "true";

/// The member's text, or empty when the value is not an object or the member not a string.
Vantle::AsciiString JsonText(Json::Value const& value, char const* member)
{
    if (!value.isObject())
    {
        return Vantle::AsciiString();
    }
    Json::Value const* found = value.find(member, member + std::strlen(member));
    if (found == nullptr || !found->isString())
    {
        return Vantle::AsciiString();
    }
    return Vantle::AsciiString(found->asCString());
}

bool JsonFlag(Json::Value const& value, char const* member)
{
    if (!value.isObject())
    {
        return false;
    }
    Json::Value const* found = value.find(member, member + std::strlen(member));
    return found != nullptr && found->isBool() && found->asBool();
}

/// Passes over the id at the reader's position when it is `current`, compared where it lies in
/// the reader's block; otherwise (a file-bound reader, another id, a short record) false, with
/// the reader untouched. The id is looked at in the block, not through a copy of the reader: a
/// copy written back field by field and read whole stalls the processor on every record.
bool SkipIdEqualTo(Vantle::DataStreamReader& reader, Vantle::AsciiString const& current)
{
    u8 const* const base = reader.GetBase();
    u32 const remaining = reader.GetRemaining();
    if (base == nullptr || remaining < sizeof(u32))
    {
        return false;
    }
    u8 const* const at = base + reader.GetPosition();
    u32 length = 0;
    std::memcpy(&length, at, sizeof(length));
    if (Vantle::Endian::NeedsSwap(reader.GetEndianness()))
    {
        Vantle::Endian::SwapBytes(&length, sizeof(length));
    }
    if (length != current.GetLength() || length > remaining - sizeof(u32) ||
        !Vantle::ShortBytesEqual(at + sizeof(u32), current._GetPtr(), length))
    {
        return false;
    }
    return reader.ReadTextBody(nullptr, sizeof(u32) + length);
}

template <typename TList, typename TItem>
void EraseAll(TList& list, TItem item)
{
    // Every property leaving the tree passes here, and the lists are nearly always empty.
    if (list.empty())
    {
        return;
    }
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename TList, typename TItem>
bool Contains(TList const& list, TItem item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}
} // namespace GamePropertyLocal
} // namespace

GamePropertyTypeInfo GameProperty::TypeInfo("GameProperty", nullptr);
_GamePropertyPtr<GameProperty> const GameProperty::NullPtr;
static GamePropertyBuilderRegisterT<GameProperty, true> registerGameProperty(&GameProperty::TypeInfo);

GameProperty::GameProperty()
    : m_parent(nullptr),
      m_removable(false),
      m_doNotSave(false),
      m_requiresUpdate(false),
      m_inUpdateList(false),
      m_addedByCode(false),
      m_indexInsideParent(GamePropertyLocal::kIndexNotYetPlaced),
      m_typeInfo(&TypeInfo)
{
}

GameProperty::~GameProperty()
{
    // Leaving the update list (SetRequiresUpdate(false)) would only move the property between
    // the lists it is erased from here: a dying property is taken out of all three at once.
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    // Nearly every property dies in no list at all: a file's thousands of values pass here.
    if (manager == nullptr ||
        (manager->m_pendingRemovals.empty() && manager->m_pendingAdditions.empty() && manager->m_updateList.empty()))
    {
        return;
    }
    // A property destroyed inside an update pass must not be reached by the settling step.
    GamePropertyLocal::EraseAll(manager->m_pendingRemovals, this);
    GamePropertyLocal::EraseAll(manager->m_pendingAdditions, this);
    if (manager->m_inUpdatePass)
    {
        // The running pass walks the list by index: leave a hole it skips.
        std::replace(manager->m_updateList.begin(), manager->m_updateList.end(), this,
                     static_cast<GameProperty*>(nullptr));
    }
    else
    {
        GamePropertyLocal::EraseAll(manager->m_updateList, this);
    }
}

bool GameProperty::StringEqualsValue(Vantle::AsciiString const&)
{
    return false;
}

GameProperty::StringValuesDelegate& GameProperty::StringValues()
{
    // Each property keeps what is assigned here: the game's schemas attach choice sources to
    // plain properties and expect the editor to find them later.
    if (!m_stringValues)
    {
        m_stringValues.reset(new StringValuesDelegate());
    }
    return *m_stringValues;
}

GameProperty::ValueChangedEvent& GameProperty::GetOnValueChangedEvent()
{
    if (!m_valueChanged)
    {
        m_valueChanged.reset(new ValueChangedEvent());
    }
    return *m_valueChanged;
}

GameProperty::ValueChangedWithBeforeValueEvent& GameProperty::GetOnValueChangedWithBeforeValueEvent()
{
    if (!m_valueChangedWithBefore)
    {
        m_valueChangedWithBefore.reset(new ValueChangedWithBeforeValueEvent());
    }
    return *m_valueChangedWithBefore;
}

GameProperty::ParentLinkEvent& GameProperty::GetOnWasAddedToParentEvent()
{
    if (!m_parentLink)
    {
        m_parentLink.reset(new ParentLinkRecord());
    }
    return m_parentLink->m_wasAdded;
}

GameProperty::ParentLinkEvent& GameProperty::GetOnWasRemovedFromParentEvent()
{
    if (!m_parentLink)
    {
        m_parentLink.reset(new ParentLinkRecord());
    }
    return m_parentLink->m_wasRemoved;
}

GameProperty::IdentifierEvent& GameProperty::GetOnIdentifierWillChangeEvent()
{
    if (!m_identifier)
    {
        m_identifier.reset(new IdentifierRecord());
    }
    return m_identifier->m_willChange;
}

GameProperty::IdentifierEvent& GameProperty::GetOnIdentifierDidChangeEvent()
{
    if (!m_identifier)
    {
        m_identifier.reset(new IdentifierRecord());
    }
    return m_identifier->m_didChange;
}

void GameProperty::CopyValueTo(void*) {}

void GameProperty::CopyValuesFrom(GameProperty* other)
{
    if (other == nullptr || other == this)
    {
        return;
    }
    SetValueFromString(other->GetValueAsString());
}

bool GameProperty::HasRegisteredValueChangeWithBeforeValueEvent()
{
    // A list holding only entries that a running pass removed still counts: the worst case is a
    // previous-value text that nobody reads.
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager != nullptr && !manager->m_valueChangedWithBefore.IsEmpty())
    {
        return true;
    }
    if (m_valueChangedWithBefore && !m_valueChangedWithBefore->IsEmpty())
    {
        return true;
    }
    GameProperty* parent = GetParentGameProperty();
    return parent != nullptr && parent->m_valueChangedWithBefore && !parent->m_valueChangedWithBefore->IsEmpty();
}

void GameProperty::SetHasBeenSentToEditor(bool) {}

Colour GameProperty::GetEditorColour()
{
    return Colour::White;
}

Vantle::AsciiString GameProperty::GetEditorDisplayName()
{
    return GetID();
}

_GamePropertyPtr<GameProperty> const& GameProperty::GetChild(char const*)
{
    return NullPtr;
}

_GamePropertyPtr<GameProperty> const& GameProperty::GetChild(int)
{
    return NullPtr;
}

void GameProperty::Parse(TiXmlElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    StoreID(Vantle::AsciiString(element->Attribute(GamePropertyLocal::kIdMember)));
    char const* removable = element->Attribute(GamePropertyLocal::kRemovableMember);
    if (removable != nullptr)
    {
        StoreRemovable(std::strcmp(removable, GamePropertyLocal::kTrueText) == 0);
    }
}

void GameProperty::Write(TiXmlElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    element->SetAttribute(GamePropertyLocal::kIdMember, GetID()._GetPtr());
    if (m_removable)
    {
        element->SetAttribute(GamePropertyLocal::kRemovableMember, GamePropertyLocal::kTrueText);
    }
}

Vantle::AsciiString GameProperty::GetJsonText(Json::Value const& value, char const* member)
{
    return GamePropertyLocal::JsonText(value, member);
}

void GameProperty::Parse(Json::Value const& value)
{
    StoreID(GamePropertyLocal::JsonText(value, GamePropertyLocal::kIdMember));
    StoreRemovable(GamePropertyLocal::JsonFlag(value, GamePropertyLocal::kRemovableMember));
}

void GameProperty::Write(Json::Value& value)
{
    value[GamePropertyLocal::kTypeMember] = GetTypeName()._GetPtr();
    value[GamePropertyLocal::kIdMember] = GetID()._GetPtr();
    if (m_removable)
    {
        value[GamePropertyLocal::kRemovableMember] = true;
    }
}

void GameProperty::Parse(Vantle::DataStreamReader& reader)
{
    u32 typeHash = 0;
    reader.Read(typeHash);
    // A merge gives a new property its id before the property reads its record: most records
    // hold the id already held, which then need not be copied out to be compared.
    if (!GamePropertyLocal::SkipIdEqualTo(reader, m_id.GetValue()))
    {
        Vantle::AsciiString id;
        Vantle::Read(reader, id);
        StoreID(id);
    }
    u8 removable = 0;
    reader.Read(removable);
    StoreRemovable(removable != 0);
}

void GameProperty::Write(Vantle::DataStreamWriter& writer)
{
    writer.Write(static_cast<u32>(GetTypeName().Hash()));
    writer.Write(GetID());
    writer.Write(static_cast<u8>(m_removable ? 1 : 0));
}

void GameProperty::Parse(Vantle::SmartConstValue value)
{
    // Readers set the id directly: a property being read may already point at a parent that
    // does not hold it yet, and a rename through that parent would not reach it.
    StoreID(Vantle::AsciiString(value["id"].AsString("")));
    StoreRemovable(value["removable"].AsBool(false));
}

_GamePropertyPtr<GameProperty> GameProperty::Clone(GamePropertyContainer* parent, char const* id)
{
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager == nullptr)
    {
        return _GamePropertyPtr<GameProperty>();
    }
    _GamePropertyPtr<GameProperty> clone = manager->CreateGamePropertyOfType(GetTypeName()._GetPtr());
    if (!clone)
    {
        return clone;
    }
    clone->SetRemovable(GetRemovable());
    clone->SetID(id != nullptr ? Vantle::AsciiString(id) : GetID());
    clone->SetParent(parent);
    clone->StringValues() = StringValues();
    return clone;
}

int GameProperty::GetEditorFunctionCount()
{
    int count = 0;
    for (GamePropertyTypeInfo const* record = m_typeInfo; record != nullptr; record = record->m_base)
    {
        count += static_cast<int>(record->m_editorFunctions.size());
    }
    return count;
}

GamePropertyEditorFunction const* GameProperty::GetEditorFunction(int index)
{
    if (index < 0)
    {
        return nullptr;
    }
    for (GamePropertyTypeInfo const* record = m_typeInfo; record != nullptr; record = record->m_base)
    {
        int const size = static_cast<int>(record->m_editorFunctions.size());
        if (index < size)
        {
            return &record->m_editorFunctions[static_cast<size_t>(index)];
        }
        index -= size;
    }
    return nullptr;
}

void GameProperty::SendValueChangeEvent(Vantle::AsciiString const& before)
{
    // Keep the property alive while listeners run (one may remove it from its parent). A
    // property that no handle owns yet is left alone: taking and dropping the first reference
    // would destroy it.
    _GamePropertyPtr<GameProperty> keepAlive;
    if (GetReferenceCount() > 0)
    {
        keepAlive = this;
    }
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->m_valueChangedWithBefore.Dispatch(this, before);
        manager->m_valueChanged.Dispatch(this);
    }
    if (m_valueChangedWithBefore)
    {
        m_valueChangedWithBefore->Dispatch(this, before);
    }
    if (m_valueChanged)
    {
        m_valueChanged->Dispatch(this);
    }
    GameProperty* parent = GetParentGameProperty();
    if (parent != nullptr)
    {
        if (parent->m_valueChangedWithBefore)
        {
            parent->m_valueChangedWithBefore->Dispatch(this, before);
        }
        if (parent->m_valueChanged)
        {
            parent->m_valueChanged->Dispatch(this);
        }
    }
}

bool GameProperty::DoesInherit(char const* typeName) const
{
    IGamePropertyBuilder* builder = GetMyBuilder();
    return builder != nullptr && builder->DoesInherit(typeName);
}

GamePropertyManager* GameProperty::GetManager()
{
    return GamePropertyManager::GetInstance();
}

GameProperty::IDStringTableGameProperty& GameProperty::IDStringTableGameProperty::GetInstance()
{
    static IDStringTableGameProperty s_instance;
    return s_instance;
}

void GameProperty::StoreID(Vantle::AsciiString const& id)
{
    // A merge gives a new property its interned id before the property reads its record, so the
    // id read is most often the one already held: comparing the bytes spares hashing the text.
    Vantle::AsciiString const& current = m_id.GetValue();
    if (current.GetLength() == id.GetLength() &&
        (id.GetLength() == 0 || std::memcmp(current._GetPtr(), id._GetPtr(), id.GetLength()) == 0))
    {
        return;
    }
    m_id.SetValueInternal(id, IDStringTableGameProperty::GetInstance());
    if (m_parent != nullptr && m_indexInsideParent >= 0)
    {
        m_parent->CountChildChange();
    }
}

void GameProperty::StoreRemovable(bool removable)
{
    if (removable == m_removable)
    {
        return;
    }
    m_removable = removable;
    // A property being read is not in its parent's list yet: only a listed child's change counts.
    if (m_parent != nullptr && m_indexInsideParent >= 0)
    {
        m_parent->CountChildChange();
    }
}

void GameProperty::SetID(Vantle::AsciiString const& id)
{
    if (m_parent != nullptr)
    {
        m_parent->ChangeChildID(GetID(), id);
        return;
    }
    if (id.Equals(GetID()))
    {
        return;
    }
    if (!m_identifier)
    {
        StoreID(id);
        return;
    }
    Vantle::AsciiString const oldId = GetID();
    m_identifier->m_willChange.Dispatch(this, id);
    StoreID(id);
    m_identifier->m_didChange.Dispatch(this, oldId);
}

GameProperty* GameProperty::GetParentGameProperty() const
{
    return m_parent;
}

void GameProperty::RemoveFromParent()
{
    if (m_parent != nullptr)
    {
        m_parent->RemoveProperty(GetID());
    }
}

int GameProperty::GetIndexInsideParent() const
{
    return m_parent != nullptr ? m_indexInsideParent : -1;
}

GameProperty* GameProperty::GetNextSibling(int count)
{
    if (m_parent == nullptr)
    {
        return nullptr;
    }
    return m_parent->GetChild(m_indexInsideParent + count).Get();
}

GameProperty* GameProperty::GetPrevSibling(int count)
{
    if (m_parent == nullptr)
    {
        return nullptr;
    }
    return m_parent->GetChild(m_indexInsideParent - count).Get();
}

Vantle::AsciiString GameProperty::GetPathFromAncestor(GamePropertyContainer const* ancestor) const
{
    Vantle::AsciiString path = GetID();
    for (GamePropertyContainer const* parent = m_parent; parent != ancestor; parent = parent->GetParent())
    {
        if (parent == nullptr)
        {
            return Vantle::AsciiString();
        }
        Vantle::AsciiString prefixed = parent->GetID();
        prefixed.Append('.');
        prefixed.Append(path);
        path = prefixed;
    }
    return path;
}

bool GameProperty::GetShouldSaveInContainer()
{
    if (m_doNotSave)
    {
        return false;
    }
    return m_addedByCode || GetRemovable();
}

_GamePropertyPtr<GameProperty> GameProperty::ReplaceWithNewType(char const* typeName)
{
    if (m_parent != nullptr)
    {
        return m_parent->ReplaceChildWithNewType(GetID(), typeName);
    }
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager == nullptr)
    {
        return _GamePropertyPtr<GameProperty>();
    }
    _GamePropertyPtr<GameProperty> replacement = manager->CreateGamePropertyOfType(typeName);
    if (!replacement)
    {
        return replacement;
    }
    PropertyValueTree::MarkDescendantsAddedByCode(this);
    Vantle::SmartPtr<Vantle::MemoryValue> carried = PropertyValueTree::Write(this);
    replacement->Parse(Vantle::SmartConstValue(carried.Get()));
    return replacement;
}

void GameProperty::SetRequiresUpdate(bool requiresUpdate)
{
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager == nullptr)
    {
        m_requiresUpdate = requiresUpdate;
        m_inUpdateList = false;
        return;
    }
    if (requiresUpdate == m_inUpdateList)
    {
        return;
    }
    m_requiresUpdate = requiresUpdate;
    m_inUpdateList = requiresUpdate;
    if (requiresUpdate)
    {
        GamePropertyLocal::EraseAll(manager->m_pendingRemovals, this);
        if (GamePropertyLocal::Contains(manager->m_updateList, this))
        {
            return;
        }
        if (manager->m_inUpdatePass)
        {
            if (!GamePropertyLocal::Contains(manager->m_pendingAdditions, this))
            {
                manager->m_pendingAdditions.push_back(this);
            }
            return;
        }
        manager->m_updateList.push_back(this);
        return;
    }
    GamePropertyLocal::EraseAll(manager->m_pendingAdditions, this);
    if (manager->m_inUpdatePass)
    {
        manager->m_pendingRemovals.push_back(this);
        return;
    }
    GamePropertyLocal::EraseAll(manager->m_updateList, this);
}

GamePropertyEditorFunction const* GameProperty::GetEditorFunction(char const* name)
{
    Vantle::AsciiString const wanted(name);
    int const count = GetEditorFunctionCount();
    for (int index = 0; index < count; ++index)
    {
        GamePropertyEditorFunction const* entry = GetEditorFunction(index);
        if (entry != nullptr && entry->m_name.Equals(wanted))
        {
            return entry;
        }
    }
    return nullptr;
}

void GameProperty::CallEditorFunction(char const* name, Vantle::AsciiString const& argument)
{
    GamePropertyEditorFunction const* entry = GetEditorFunction(name);
    if (entry == nullptr || entry->m_action.IsEmpty())
    {
        return;
    }
    // Copy the action: it may change the record it lives in.
    GamePropertyEditorFunction::Action const action = entry->m_action;
    action(argument, this);
}

void GameProperty::AddEditorFunction(char const*, Vantle::Delegate0<void> const&) {}

void GameProperty::SetupEditorFunctions(GamePropertyTypeInfo* record)
{
    if (record != &TypeInfo)
    {
        return;
    }
    record->AddEditorFunction("ResetToSaveValues", [](Vantle::AsciiString const&, GameProperty* property) {
        if (property != nullptr && property->GetInheritsFrom(&GameProperty::TypeInfo))
        {
            property->ResetToSaveValues();
        }
    });
    record->AddEditorFunction("ResetToDefaultValues", [](Vantle::AsciiString const&, GameProperty* property) {
        if (property != nullptr && property->GetInheritsFrom(&GameProperty::TypeInfo))
        {
            property->ResetToDefaultValues();
        }
    });
}

void GameProperty::SetEditorColour(Colour) {}

void GameProperty::SetLinksToPropertiesInContainer(GamePropertyContainer*) {}
