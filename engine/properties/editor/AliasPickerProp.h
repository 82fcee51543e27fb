#pragma once

#include "core/text/AsciiString.h"
#include "properties/GamePropertyBaseType.h"

#include <vector>

class GamePropertyContainer;

/// A string property that names another node of the tree (an id or a path in a source
/// container), kept resolved to that node. Code embeds it in its property classes; it is not a
/// node itself. Game classes derive from it to offer other choices or resolve differently.
class AliasPickerProp
{
public:
    AliasPickerProp();
    AliasPickerProp(AliasPickerProp const&) = delete;
    AliasPickerProp& operator=(AliasPickerProp const&) = delete;

    /// Appends the empty choice and the ids of the source's children that pass the type filter.
    virtual void StringValues(std::vector<Vantle::AsciiString>& values);
    /// Resolves the name in the source; null when it names nothing or a node of another type.
    virtual void FindAlias();
    /// Stops listening to the string property, withdraws its choice source and releases it.
    virtual ~AliasPickerProp();

    /// Declares the string property `id` in `parent` with the default name, remembers the
    /// source and the filter, and resolves the name now and after every change. The flag is
    /// accepted and not used.
    GameProperty* SetupDefaults(GamePropertyContainer* parent, Vantle::AsciiString const& id,
                                Vantle::AsciiString const& defaultName, GamePropertyContainer* source, bool flag,
                                GamePropertyTypeInfo* typeFilter);
    /// The listener on the string property.
    void PropertyChanged(GameProperty* property);
    /// Calls `StringValues` (the shape of a property choice provider).
    void GetStringValues(std::vector<Vantle::AsciiString>& values, GameProperty* property);

    GamePropertyBaseType<Vantle::AsciiString>* GetStringProperty() const { return m_stringProperty.Get(); }
    /// The node the name currently resolves to, or null.
    GameProperty* GetAlias() const { return m_alias; }

protected:
    _GamePropertyPtr<GamePropertyBaseType<Vantle::AsciiString>> m_stringProperty;
    /// Not owning: the node lives in the source container.
    GameProperty* m_alias;
    GamePropertyTypeInfo* m_typeFilter;
    /// Not owning: the embedding class keeps the source alive while it uses the picker.
    GamePropertyContainer* m_source;
};
