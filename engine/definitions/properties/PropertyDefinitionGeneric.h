#pragma once

#include "core/math/Colour.h"
#include "core/streams/Boolean.h"
#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/PropertyAliasDefinition.h"
#include "definitions/properties/UIPropertyType.h"

#include <vector>

namespace Vantle
{

namespace QuoinUI
{
class LoadedPropertyGeneric;
} // namespace QuoinUI

/// The schema of one property of a component type: name, value type, default, editor attributes,
/// drop-down item labels, alias targets and what a change of the value disturbs. Filled once by
/// the component definition reader and read directly by its consumers.
class PropertyDefinitionGeneric
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> Name;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Text;

    PropertyDefinitionGeneric(AsciiString const& name, UIPropertyType::UIPropertyType type);
    PropertyDefinitionGeneric(PropertyDefinitionGeneric const&) = delete;
    PropertyDefinitionGeneric& operator=(PropertyDefinitionGeneric const&) = delete;
    virtual ~PropertyDefinitionGeneric() {}

    /// A new, empty loaded property of this name and type; the caller owns it.
    virtual QuoinUI::LoadedPropertyGeneric* CreateLoadedProperty() const = 0;
    virtual AsciiString GetDefaultValueAsString() const = 0;
    /// Parses the text as the default and marks the definition as having one.
    virtual void SetDefaultValueFromString(char const* text) = 0;

    UIPropertyType::UIPropertyType GetType() const { return m_type; }
    AsciiString const& GetName() const { return m_name.GetValue(); }
    Name const& GetNameString() const { return m_name; }
    bool HasDefault() const { return m_hasDefault; }
    void SetHasDefault(bool hasDefault) { m_hasDefault = Boolean(hasDefault); }

    Name m_name;
    UIPropertyType::UIPropertyType m_type;
    Boolean m_hasDefault;
    Text m_category;
    Text m_friendlyName;
    Text m_description;
    Text m_dropDownSource;
    std::vector<PropertyAliasDefinition> m_aliases;
    Text m_editorParam;
    /// Kept as text; nothing orders definitions by it.
    Text m_sortPriority;
    float m_min;
    float m_max;
    float m_increment;
    Colour m_backgroundColour;
    Boolean m_isEditable;
    Boolean m_dropDownItemsOnly;
    /// Index-aligned with the typed items; may be shorter, gaps are empty labels.
    std::vector<Text> m_itemLabels;
    Boolean m_affectsLayout;
    Boolean m_affectsParentLayout;
    Boolean m_affectsTransform;
};

} // namespace Vantle
