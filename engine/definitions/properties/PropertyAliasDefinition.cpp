/*
 * Splits an alias target into its component path and property name, so that "panel.title.text"
 * gives "panel.title" and "text".
 */
#include "definitions/properties/PropertyAliasDefinition.h"

namespace Vantle
{

PropertyAliasDefinition::PropertyAliasDefinition(AsciiString const& target)
{
    const int point = target.LastIndexOf('.');
    if (point < 0)
    {
        m_propertyName = target;
        return;
    }
    m_componentId = target.Substring(0, static_cast<unsigned int>(point));
    m_propertyName = target.Substring(static_cast<unsigned int>(point) + 1, target.GetLength());
}

} // namespace Vantle
