/*
 * Looks up, creates, copies and deletes the typed entries behind a component's property names. The
 * SetOrCreateProperty overloads follow one pattern: find the slot, update an entry of the same
 * type in place, or build a new entry and hand it to Adopt. Updating in place keeps pointers to an
 * existing entry valid. Each slot carries an ownership flag, which Clear reads to decide what to
 * delete. The non-const lookups move a shared hint, so even a plain read through them changes
 * state.
 */
#include "definitions/properties/UIPropertyMap.h"

#include "definitions/properties/IPropertyMapOwner.h"
#include "definitions/properties/LoadedPropertyGeneric.h"
#include "definitions/properties/PropertyDefinitionGeneric.h"
#include "definitions/properties/UIPropertyMapEntryGenerator.h"

namespace
{
namespace UIPropertyMapLocal
{
/// Full equality: identity, else the text ignoring ASCII case.
bool NameMatches(Vantle::UIPropertyMap::Name const& slotName, Vantle::UIPropertyMap::Name const& name)
{
    return slotName.Equals(name);
}

// This overload takes a plain text key, which lets the FindIndex template serve both key types.
bool NameMatches(Vantle::UIPropertyMap::Name const& slotName, Vantle::AsciiString const& name)
{
    return slotName.EqualsText(name);
}
} // namespace UIPropertyMapLocal
} // namespace

namespace Vantle
{

UIPropertyMap::UIPropertyMap() : m_parentComponent(nullptr), m_lastFoundIndex(kNoHint) {}

UIPropertyMap::~UIPropertyMap()
{
    Clear();
}

// Counts lent entries as well as owned ones, but not the storage of the slot vector itself.
std::size_t UIPropertyMap::GetMemoryAllocationsSize() const
{
    std::size_t bytes = 0;
    for (UIPropertyMapSlot const& slot : m_slots)
    {
        if (slot.m_entry != nullptr)
        {
            bytes += slot.m_entry->GetMemoryFootprint();
        }
    }
    return bytes;
}

void UIPropertyMap::Init(IPropertyMapOwner* parentComponent, UIPropertyMapPrototype const* prototype)
{
    m_parentComponent = parentComponent;
    if (prototype != nullptr)
    {
        // Replaces the whole slot vector without deleting entries, so the map is expected to be
        // empty at this point.
        m_slots = *prototype;
    }
}

// Copies names only, so the prototype shares no entries with this map, and a map initialised from
// it fills the same slots in the same order.
UIPropertyMapPrototype UIPropertyMap::CreatePrototype() const
{
    UIPropertyMapPrototype prototype;
    prototype.reserve(m_slots.size());
    for (UIPropertyMapSlot const& slot : m_slots)
    {
        UIPropertyMapSlot prototypeSlot;
        prototypeSlot.m_name = slot.m_name;
        prototype.push_back(prototypeSlot);
    }
    return prototype;
}

// Two cheap identity probes come before the full scan. With the hint at 4, slot 5 is tried, then
// slot 4, then all slots from 0 with the full name comparison. A stale hint costs time but cannot
// give a wrong result, because both probes check the range and the name.
template <typename Key>
u32 UIPropertyMap::FindIndex(Key const& name) const
{
    const u32 hint = m_lastFoundIndex;
    const u32 count = static_cast<u32>(m_slots.size());
    // With no hint, hint + 1 wraps to 0: the first slot is tried by identity.
    const u32 next = hint + 1;
    if (next < count && m_slots[next].m_name.ReferenceEquals(name))
    {
        return next;
    }
    if (hint < count && m_slots[hint].m_name.ReferenceEquals(name))
    {
        return hint;
    }
    for (u32 index = 0; index < count; ++index)
    {
        if (UIPropertyMapLocal::NameMatches(m_slots[index].m_name, name))
        {
            return index;
        }
    }
    return kNoHint;
}

UIPropertyMap::iterator UIPropertyMap::Find(Name const& name)
{
    // A miss stores kNoHint, so the next lookup starts its probes at slot 0 again.
    m_lastFoundIndex = FindIndex(name);
    return m_lastFoundIndex != kNoHint ? m_slots.begin() + m_lastFoundIndex : m_slots.end();
}

UIPropertyMap::iterator UIPropertyMap::Find(AsciiString const& name)
{
    m_lastFoundIndex = FindIndex(name);
    return m_lastFoundIndex != kNoHint ? m_slots.begin() + m_lastFoundIndex : m_slots.end();
}

// The const lookups use the hint but leave it where it is, so a run of them does not advance
// through the slots.
UIPropertyMap::const_iterator UIPropertyMap::Find(Name const& name) const
{
    const u32 index = FindIndex(name);
    return index != kNoHint ? m_slots.begin() + index : m_slots.end();
}

UIPropertyMap::const_iterator UIPropertyMap::Find(AsciiString const& name) const
{
    const u32 index = FindIndex(name);
    return index != kNoHint ? m_slots.begin() + index : m_slots.end();
}

// The returned reference points into the vector, so it is valid only until another slot is
// appended.
UIPropertyMapSlot& UIPropertyMap::operator[](Name const& name)
{
    iterator found = Find(name);
    if (found != m_slots.end())
    {
        return *found;
    }
    // Taken before the push, the size is the index of the new slot: with 3 slots the hint becomes
    // 3, and the next probe looks at slot 4.
    m_lastFoundIndex = static_cast<u32>(m_slots.size());
    UIPropertyMapSlot slot;
    slot.m_name = name;
    m_slots.push_back(slot);
    return m_slots.back();
}

// Null means either that the name has no slot or that its slot, for example one laid out by a
// prototype, has no entry yet.
UIPropertyMapEntryGeneric* UIPropertyMap::GetProperty(AsciiString const& name)
{
    iterator found = Find(name);
    return found != m_slots.end() ? found->m_entry : nullptr;
}

UIPropertyMapEntryGeneric const* UIPropertyMap::GetProperty(AsciiString const& name) const
{
    const_iterator found = Find(name);
    return found != m_slots.end() ? found->m_entry : nullptr;
}

UIPropertyMapEntryGeneric* UIPropertyMap::GetPropertyInternal(Name const& name)
{
    iterator found = Find(name);
    return found != m_slots.end() ? found->m_entry : nullptr;
}

UIPropertyMapEntryGeneric const* UIPropertyMap::GetPropertyInternal(Name const& name) const
{
    const_iterator found = Find(name);
    return found != m_slots.end() ? found->m_entry : nullptr;
}

// Tests for the slot and not for an entry, so it can be true while GetProperty returns null.
bool UIPropertyMap::ContainsPropertyKey(AsciiString const& name) const
{
    return Find(name) != m_slots.end();
}

void UIPropertyMap::Adopt(UIPropertyMapSlot& slot, UIPropertyMapEntryGeneric* entry, bool setParent)
{
    slot.m_entry = entry;
    // From here on Clear deletes the entry, so the caller must give up its own claim to it.
    slot.m_owned = true;
    if (setParent)
    {
        entry->SetParent(this);
    }
}

UIPropertyMapEntryGeneric* UIPropertyMap::SetOrCreateProperty(UIPropertyMapEntryGeneric const& entry)
{
    UIPropertyMapSlot& slot = (*this)[entry.GetName()];
    if (UIPropertyMapEntryGeneric* existing = slot.m_entry)
    {
        // The type is compared first, and a failure returns before SetHeader, so a mismatch leaves
        // the existing entry as it was.
        if (existing->GetType() != entry.GetType() || !existing->CopyFrom(entry))
        {
            return nullptr;
        }
        existing->SetHeader(entry.GetHeader());
        return existing;
    }
    UIPropertyMapEntryGeneric* clone = entry.Clone();
    // Clone carries over the name and values only, so the rest of the header has to be copied
    // separately.
    clone->SetHeader(entry.GetHeader());
    Adopt(slot, clone, true);
    return clone;
}

UIPropertyMapEntryGeneric* UIPropertyMap::SetOrCreateProperty(QuoinUI::LoadedPropertyGeneric const& loaded)
{
    if (!loaded.HasValue())
    {
        return nullptr;
    }
    iterator found = Find(loaded.GetName().GetValue());
    if (found != m_slots.end() && found->m_entry != nullptr)
    {
        UIPropertyMapEntryGeneric* existing = found->m_entry;
        if (existing->GetType() != loaded.GetType() || !existing->SetFromLoadedProperty(loaded))
        {
            return nullptr;
        }
        // Set only after the value was accepted. The flag also makes IsUnchanged false, which
        // affects how LinkAlias picks the winning value.
        existing->SetExplicit(true);
        return existing;
    }
    UIPropertyMapEntryGeneric* created = QuoinUI::UIPropertyMapEntryGenerator::CreateFromLoadedData(loaded);
    if (created == nullptr)
    {
        return nullptr;
    }
    created->SetExplicit(true);
    // The slot is requested only once creation has succeeded, so a failed creation adds no empty
    // slot. An empty slot of that name is reused.
    Adopt((*this)[loaded.GetName()], created, false);
    return created;
}

UIPropertyMapEntryGeneric* UIPropertyMap::SetOrCreateProperty(PropertyDefinitionGeneric const& definition)
{
    iterator found = Find(definition.GetNameString());
    if (found != m_slots.end() && found->m_entry != nullptr)
    {
        UIPropertyMapEntryGeneric* existing = found->m_entry;
        if (existing->GetType() != definition.GetType() || !existing->SetFromPropertyDefinition(definition))
        {
            return nullptr;
        }
        // A definition only ever adds these flags.
        if (definition.m_affectsLayout)
        {
            existing->SetAffectsLayout(true);
        }
        if (definition.m_affectsParentLayout)
        {
            existing->SetAffectsParentLayout(true);
        }
        if (definition.m_affectsTransform)
        {
            existing->SetAffectsTransform(true);
        }
        return existing;
    }
    UIPropertyMapEntryGeneric* created = QuoinUI::UIPropertyMapEntryGenerator::CreateFromPropertyDefinition(definition);
    if (created == nullptr)
    {
        return nullptr;
    }
    Adopt((*this)[definition.GetNameString()], created, false);
    return created;
}

UIPropertyMapEntryGeneric* UIPropertyMap::SetOrCreateProperty(UIPropertyType::UIPropertyType type, Name const& name,
                                                              char const* text)
{
    iterator found = Find(name.GetValue());
    if (found != m_slots.end() && found->m_entry != nullptr)
    {
        UIPropertyMapEntryGeneric* existing = found->m_entry;
        if (existing->GetType() != type)
        {
            return nullptr;
        }
        // Unlike the loaded-property overload, this leaves the explicit flag alone.
        existing->SetValueFromString(text);
        return existing;
    }
    UIPropertyMapEntryGeneric* created =
        QuoinUI::UIPropertyMapEntryGenerator::CreateFromSerialized(type, name.GetValue(), text);
    if (created == nullptr)
    {
        return nullptr;
    }
    Adopt((*this)[name], created, true);
    return created;
}

// Tries a slot-by-slot copy first, which avoids name lookups when both maps were built in the same
// order. With 3 slots here and 5 in the other map, slots 0 to 2 are copied in place and slots 3
// and 4 are cloned and appended. An empty map passes the first loop trivially and clones
// everything.
void UIPropertyMap::CloneProperties(UIPropertyMap const& other)
{
    const std::size_t ownCount = m_slots.size();
    const std::size_t otherCount = other.m_slots.size();
    bool pairwise = otherCount >= ownCount;
    for (std::size_t index = 0; pairwise && index < ownCount; ++index)
    {
        UIPropertyMapSlot& own = m_slots[index];
        UIPropertyMapSlot const& theirs = other.m_slots[index];
        // CopyFrom comes last because it writes. If a later slot breaks the match, the earlier
        // ones have already been copied, and the name-based loop below sets them again.
        pairwise = own.m_name.ReferenceEquals(theirs.m_name) && own.m_entry != nullptr && theirs.m_entry != nullptr &&
                   own.m_entry->GetType() == theirs.m_entry->GetType() && own.m_entry->CopyFrom(*theirs.m_entry);
        if (pairwise)
        {
            own.m_entry->SetExplicit(theirs.m_entry->IsExplicit());
        }
    }
    if (pairwise)
    {
        for (std::size_t index = ownCount; index < otherCount; ++index)
        {
            UIPropertyMapEntryGeneric const* theirs = other.m_slots[index].m_entry;
            if (theirs == nullptr)
            {
                continue;
            }
            UIPropertyMapEntryGeneric* clone = theirs->Clone();
            clone->SetHeader(theirs->GetHeader());
            UIPropertyMapSlot slot;
            slot.m_name = other.m_slots[index].m_name;
            // Appended without a lookup: the leading names are the same in both maps, so a name
            // that is unique in the other map is not yet present here.
            m_slots.push_back(slot);
            Adopt(m_slots.back(), clone, true);
        }
        return;
    }
    for (UIPropertyMapSlot const& slot : other.m_slots)
    {
        if (slot.m_entry != nullptr)
        {
            SetOrCreateProperty(*slot.m_entry);
        }
    }
}

// On success the map points to the entry but does not own it, so the component must keep it alive
// for as long as the slot refers to it. A slot without an entry counts as free.
bool UIPropertyMap::TryAddNewExternalProperty(UIPropertyMapEntryGeneric* entry)
{
    UIPropertyMapSlot& slot = (*this)[entry->GetName()];
    if (slot.m_entry != nullptr)
    {
        return false;
    }
    entry->SetParent(this);
    slot.m_entry = entry;
    slot.m_owned = false;
    return true;
}

void UIPropertyMap::BackupProperties()
{
    for (UIPropertyMapSlot& slot : m_slots)
    {
        if (slot.m_entry != nullptr)
        {
            slot.m_entry->Backup();
        }
    }
}

void UIPropertyMap::RestoreBackupProperties()
{
    // By index: a change listener may add properties while we restore.
    for (std::size_t index = 0; index < m_slots.size(); ++index)
    {
        if (UIPropertyMapEntryGeneric* entry = m_slots[index].m_entry)
        {
            entry->RestoreBackup();
        }
    }
}

void UIPropertyMap::FireValueChangedEvent(UIPropertyMapEntryGeneric* entry)
{
    if (m_parentComponent != nullptr)
    {
        m_parentComponent->OnPropertyChanged(entry);
    }
}

void UIPropertyMap::Clear()
{
    Slots slots;
    // The slots are moved aside before anything is deleted, so the map already reads as empty
    // while entry destructors run and unlink themselves.
    slots.swap(m_slots);
    m_lastFoundIndex = kNoHint;
    for (UIPropertyMapSlot& slot : slots)
    {
        if (slot.m_owned)
        {
            delete slot.m_entry;
        }
    }
}

} // namespace Vantle
