#pragma once

#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/UIPropertyMapEntryHeader.h"
#include "definitions/properties/UIPropertyType.h"

#include <cstddef>

namespace Vantle
{

class PropertyDefinitionGeneric;
class UIPropertyEditorHeader;
class UIPropertyMap;

namespace QuoinUI
{
class LoadedPropertyGeneric;
} // namespace QuoinUI

/// The base of one property entry: name, owning map and header flags, with the operations every
/// typed entry implements. Code that handles properties without knowing their value type uses
/// only this interface. Main thread only.
class UIPropertyMapEntryGeneric
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> Name;

    UIPropertyMapEntryGeneric() : m_parent(nullptr) {}
    UIPropertyMapEntryGeneric(UIPropertyMapEntryGeneric const&) = delete;
    UIPropertyMapEntryGeneric& operator=(UIPropertyMapEntryGeneric const&) = delete;
    virtual ~UIPropertyMapEntryGeneric() {}

    virtual UIPropertyType::UIPropertyType GetType() const = 0;
    /// The current value in its text form.
    virtual AsciiString GetValueAsString() const = 0;
    /// Parses the text form and sets the value (the change event fires when it differs).
    virtual void SetValueFromString(char const* text) = 0;
    /// The current value becomes the backup value (what a reset returns to).
    virtual void Backup() = 0;
    /// Sets the value to the backup value of the root of this entry's alias chain.
    virtual void RestoreBackup() = 0;
    /// With a source entry bound: takes its chain's backup and its value, true; unbound: false.
    virtual bool RefreshFromSource() = 0;
    /// Same type: binds the other entry as source and refreshes from it; false on a type mismatch.
    virtual bool BindToSource(UIPropertyMapEntryGeneric* source) = 0;
    /// The current value equals the value parsed from the text (floats exactly).
    virtual bool EqualsString(char const* text) const = 0;
    /// Same type and exactly the same current value.
    virtual bool Equals(UIPropertyMapEntryGeneric const& other) const = 0;
    /// Same type: takes the other's current value.
    virtual bool CopyValueFrom(UIPropertyMapEntryGeneric const& other) = 0;
    /// Same type: takes the loaded value for the current SKU (along its fallback chain); false
    /// when no SKU on the chain has one.
    virtual bool SetFromLoadedProperty(QuoinUI::LoadedPropertyGeneric const& loaded) = 0;
    /// Same type: takes the definition's default.
    virtual bool SetFromPropertyDefinition(PropertyDefinitionGeneric const& definition) = 0;
    /// Same type: takes the backup of the root of the other's chain and the other's current value.
    virtual bool CopyFrom(UIPropertyMapEntryGeneric const& other) = 0;
    /// A new entry with the same name, current value and chain backup; no parent, binding or flags.
    virtual UIPropertyMapEntryGeneric* Clone() const = 0;
    /// An animated (modifier) value was set in this frame or the one before.
    virtual bool HasModifiedValue() const = 0;
    /// The animated value is set back to the entry's own value.
    virtual void ResetModifiedValue() = 0;
    /// Not explicit, and the stored value equals the backup.
    virtual bool IsUnchanged() const = 0;
    /// The entry object plus `GetMemoryAllocationsSize`.
    virtual std::size_t GetMemoryFootprint() const = 0;
    /// The bytes of the entry's binding record and what it holds; 0 without one.
    virtual std::size_t GetMemoryAllocationsSize() const = 0;

    /// Set by the map that adopts the entry; never cleared by the entry.
    void SetParent(UIPropertyMap* parent) { m_parent = parent; }
    UIPropertyMap* GetParent() { return m_parent; }
    UIPropertyMap const* GetParent() const { return m_parent; }
    void SetName(Name const& name) { m_name = name; }
    Name const& GetName() const { return m_name; }

    /// Replaces all flags at once; no event fires.
    void SetHeader(UIPropertyMapEntryHeader header) { m_header = header; }
    UIPropertyMapEntryHeader GetHeader() const { return m_header; }
    /// Editor annotations are not kept.
    void SetEditorHeader(UIPropertyEditorHeader const& header);

    /// The value came from this entity's own loaded data.
    bool IsExplicit() const { return m_header.Has(UIPropertyMapEntryHeader::kExplicit); }
    /// Fires the header-changed event when the flag really changes.
    void SetExplicit(bool isExplicit);
    bool AffectsLayout() const { return m_header.Has(UIPropertyMapEntryHeader::kAffectsLayout); }
    void SetAffectsLayout(bool affects) { m_header.Set(UIPropertyMapEntryHeader::kAffectsLayout, affects); }
    bool AffectsParentLayout() const { return m_header.Has(UIPropertyMapEntryHeader::kAffectsParentLayout); }
    void SetAffectsParentLayout(bool affects) { m_header.Set(UIPropertyMapEntryHeader::kAffectsParentLayout, affects); }
    bool AffectsTransform() const { return m_header.Has(UIPropertyMapEntryHeader::kAffectsTransform); }
    void SetAffectsTransform(bool affects) { m_header.Set(UIPropertyMapEntryHeader::kAffectsTransform, affects); }

    /// Tells the owning entity (through the map) that the value changed; nothing without a map.
    void FireValueChangedEvent();
    /// Tells a connected editor of a header change; no editor connects in this system.
    void FireHeaderChangedEvent();

private:
    Name m_name;
    /// Not owned: the map that adopted the entry.
    UIPropertyMap* m_parent;
    UIPropertyMapEntryHeader m_header;
};

} // namespace Vantle
