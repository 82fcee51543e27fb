/*
 * Keeps a pointer to the node that a string property names, and offers the possible names as that
 * property's choices. SetupDefaults declares the string property and binds two delegates to this
 * object: one resolves the name again after a change, the other lists the source's children. Both
 * end in virtual methods, so a derived class can replace the listing or the lookup without
 * touching the binding.
 */
#include "properties/editor/AliasPickerProp.h"

#include "properties/GamePropertyContainer.h"

AliasPickerProp::AliasPickerProp() : m_alias(nullptr), m_typeFilter(nullptr), m_source(nullptr) {}

AliasPickerProp::~AliasPickerProp()
{
    // The string property usually outlives the picker in its container: it must not call a
    // listener bound to a destroyed object.
    if (!m_stringProperty)
    {
        return;
    }
    m_stringProperty->GetOnValueChangedEvent().Remove(
        GameProperty::ValueChangedEvent::DelegateType(this, &AliasPickerProp::PropertyChanged));
    GameProperty::StringValuesDelegate& choices = m_stringProperty->StringValues();
    // Only a choice source still bound to this picker is withdrawn; one that other code has set
    // since stays in place.
    if (choices == GameProperty::StringValuesDelegate(this, &AliasPickerProp::GetStringValues))
    {
        choices = GameProperty::StringValuesDelegate();
    }
}

void AliasPickerProp::StringValues(std::vector<Vantle::AsciiString>& values)
{
    // The empty choice comes before the source check, so it is offered even without a source.
    values.push_back(Vantle::AsciiString());
    if (m_source == nullptr || !m_source->IsContainer())
    {
        return;
    }
    int const size = m_source->GetSize();
    for (int index = 0; index < size; ++index)
    {
        GameProperty* child = m_source->GetChild(index).Get();
        if (child != nullptr && (m_typeFilter == nullptr || child->GetInheritsFrom(m_typeFilter)))
        {
            values.push_back(child->GetID());
        }
    }
}

void AliasPickerProp::FindAlias()
{
    // Cleared first, so that the early return leaves no node from an earlier lookup.
    m_alias = nullptr;
    if (!m_stringProperty || m_source == nullptr)
    {
        return;
    }
    GameProperty* node = m_source->GetChild(m_stringProperty->m_value._GetPtr()).Get();
    // Without a filter any node found is accepted; with one, the node must be of that type or
    // derive from it.
    if (node != nullptr && m_typeFilter != nullptr && !node->GetIsType(m_typeFilter) &&
        !node->GetInheritsFrom(m_typeFilter))
    {
        node = nullptr;
    }
    m_alias = node;
}

GameProperty* AliasPickerProp::SetupDefaults(GamePropertyContainer* parent, Vantle::AsciiString const& id,
                                             Vantle::AsciiString const& defaultName, GamePropertyContainer* source,
                                             bool, GamePropertyTypeInfo* typeFilter)
{
    GamePropertyBaseType<Vantle::AsciiString>* property = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<Vantle::AsciiString>(parent, property, id, defaultName);
    m_stringProperty = property;
    m_typeFilter = typeFilter;
    m_source = source;
    if (m_stringProperty)
    {
        m_stringProperty->GetOnValueChangedEvent().Add(
            GameProperty::ValueChangedEvent::DelegateType(this, &AliasPickerProp::PropertyChanged));
        m_stringProperty->StringValues() =
            GameProperty::StringValuesDelegate(this, &AliasPickerProp::GetStringValues);
    }
    // Runs last because the lookup reads m_stringProperty, m_typeFilter and m_source, which are
    // all set above.
    FindAlias();
    return m_stringProperty.Get();
}

void AliasPickerProp::PropertyChanged(GameProperty*)
{
    FindAlias();
}

void AliasPickerProp::GetStringValues(std::vector<Vantle::AsciiString>& values, GameProperty*)
{
    StringValues(values);
}
