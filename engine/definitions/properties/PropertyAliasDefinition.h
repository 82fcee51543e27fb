#pragma once

#include "core/text/AsciiString.h"
#include "definitions/ComponentIdTable.h"
#include "definitions/IDString.h"
#include "definitions/PropertyNameTable.h"

namespace Vantle
{

/// Where a property is mirrored: a component path and a property name.
class PropertyAliasDefinition
{
public:
    /// Splits "path.to.component.property" at its last '.'; without a '.' the whole text is the
    /// property name and the component id is empty.
    explicit PropertyAliasDefinition(AsciiString const& target);

    QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentIdTable> const& GetComponentId() const { return m_componentId; }
    QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> const& GetPropertyName() const
    {
        return m_propertyName;
    }

private:
    QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentIdTable> m_componentId;
    QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> m_propertyName;
};

} // namespace Vantle
