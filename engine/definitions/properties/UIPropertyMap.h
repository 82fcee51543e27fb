#pragma once

#include "core/base/Types.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyMapPrototype.h"

#include <cstddef>
#include <vector>

namespace Vantle
{

class IPropertyMapOwner;
class PropertyDefinitionGeneric;

namespace QuoinUI
{
class LoadedPropertyGeneric;
} // namespace QuoinUI

/// A component's named, typed properties: a flat vector of slots in creation order with a moving
/// lookup hint, so a class that creates its properties in a fixed order finds each one at the slot
/// after the previous. Main thread only.
class UIPropertyMap
{
public:
    typedef UIPropertyMapEntryGeneric::Name Name;
    typedef std::vector<UIPropertyMapSlot> Slots;
    typedef Slots::iterator iterator;
    typedef Slots::const_iterator const_iterator;

    static constexpr u32 kNoHint = 0xFFFFFFFFu;

    UIPropertyMap();
    UIPropertyMap(UIPropertyMap const&) = delete;
    UIPropertyMap& operator=(UIPropertyMap const&) = delete;
    virtual ~UIPropertyMap();
    /// The sum of the entries' footprints.
    virtual std::size_t GetMemoryAllocationsSize() const;

    /// Sets the owning entity and, with a prototype, lays out its slots (entries still null).
    void Init(IPropertyMapOwner* parentComponent, UIPropertyMapPrototype const* prototype);
    /// One slot per entry of this map, with null entries.
    UIPropertyMapPrototype CreatePrototype() const;

    iterator Begin() { return m_slots.begin(); }
    iterator End() { return m_slots.end(); }
    const_iterator Begin() const { return m_slots.begin(); }
    const_iterator End() const { return m_slots.end(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_slots.size()); }

    /// The slot of the name, or `End`; tries the slots after and at the hint by identity first.
    iterator Find(Name const& name);
    iterator Find(AsciiString const& name);
    const_iterator Find(Name const& name) const;
    const_iterator Find(AsciiString const& name) const;

    /// The slot of the name, appended (owned, no entry) when missing.
    UIPropertyMapSlot& operator[](Name const& name);

    UIPropertyMapEntryGeneric* GetProperty(AsciiString const& name);
    UIPropertyMapEntryGeneric const* GetProperty(AsciiString const& name) const;
    /// Same as `GetProperty`.
    UIPropertyMapEntryGeneric* GetPropertyPtr(AsciiString const& name) { return GetProperty(name); }
    UIPropertyMapEntryGeneric* GetPropertyInternal(Name const& name);
    UIPropertyMapEntryGeneric const* GetPropertyInternal(Name const& name) const;
    bool ContainsPropertyKey(AsciiString const& name) const;

    /// Copies the entry into the slot of its name (creating a clone when empty), header included;
    /// null on a type mismatch.
    UIPropertyMapEntryGeneric* SetOrCreateProperty(UIPropertyMapEntryGeneric const& entry);
    /// Sets (or creates) the entry from the loaded value for the current SKU and marks it
    /// explicit; null when there is no value along the SKU chain or the types differ.
    UIPropertyMapEntryGeneric* SetOrCreateProperty(QuoinUI::LoadedPropertyGeneric const& loaded);
    /// Sets (or creates) the entry from the definition's default and ORs in its affects flags;
    /// null on a type mismatch.
    UIPropertyMapEntryGeneric* SetOrCreateProperty(PropertyDefinitionGeneric const& definition);
    /// Sets (or creates) the entry from a value text; null on a type mismatch or an invalid type.
    UIPropertyMapEntryGeneric* SetOrCreateProperty(UIPropertyType::UIPropertyType type, Name const& name,
                                                   char const* text);
    /// Sets the typed entry, creating it (with the value as its backup) when missing; false and a
    /// null `entry` when the name holds another type.
    template <typename T>
    bool SetOrCreateProperty(Name const& name, T const& value, UIPropertyMapEntry<T>*& entry);

    /// Copies every property of the other map; when this map's slots are a prefix of the other's,
    /// pairwise and then by appending clones.
    void CloneProperties(UIPropertyMap const& other);
    /// Lends a component-owned entry to the map; false when the name already holds an entry.
    bool TryAddNewExternalProperty(UIPropertyMapEntryGeneric* entry);
    void BackupProperties();
    void RestoreBackupProperties();
    /// Tells the owning entity; nothing without one.
    void FireValueChangedEvent(UIPropertyMapEntryGeneric* entry);
    /// Deletes the owned entries and empties the slots.
    void Clear();
    IPropertyMapOwner* GetParentComponent() const { return m_parentComponent; }

private:
    /// The index of the name's slot, or `kNoHint`.
    template <typename Key>
    u32 FindIndex(Key const& name) const;
    void Adopt(UIPropertyMapSlot& slot, UIPropertyMapEntryGeneric* entry, bool setParent);

    /// Not owned: the entity that holds the map.
    IPropertyMapOwner* m_parentComponent;
    Slots m_slots;
    u32 m_lastFoundIndex;
};

template <typename T>
bool UIPropertyMap::SetOrCreateProperty(Name const& name, T const& value, UIPropertyMapEntry<T>*& entry)
{
    UIPropertyMapSlot& slot = (*this)[name];
    if (slot.m_entry != nullptr)
    {
        if (slot.m_entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        {
            entry = nullptr;
            return false;
        }
        entry = static_cast<UIPropertyMapEntry<T>*>(slot.m_entry);
        entry->SetValue(value);
        return true;
    }
    UIPropertyMapEntry<T>* created = new UIPropertyMapEntry<T>();
    created->SetName(name);
    created->SetValue(value);
    created->Backup();
    slot.m_entry = created;
    slot.m_owned = true;
    created->SetParent(this);
    entry = created;
    return true;
}

} // namespace Vantle
