/*
 * Gives a property definition its starting state: just a name and a type, no default, a zero
 * numeric range, editable, and no effect on layout or transform until a flag is set.
 */
#include "definitions/properties/PropertyDefinitionGeneric.h"

namespace
{
namespace PropertyDefinitionGenericLocal
{
const u32 kAllChannels = 0xFFFFFFFFu;
} // namespace PropertyDefinitionGenericLocal
} // namespace

namespace Vantle
{

PropertyDefinitionGeneric::PropertyDefinitionGeneric(AsciiString const& name, UIPropertyType::UIPropertyType type)
    : m_name(name),
      m_type(type),
      m_hasDefault(false),
      m_min(0.0f),
      m_max(0.0f),
      m_increment(0.0f),
      m_backgroundColour(PropertyDefinitionGenericLocal::kAllChannels),
      m_isEditable(true),
      m_dropDownItemsOnly(true),
      m_affectsLayout(false),
      m_affectsParentLayout(false),
      m_affectsTransform(false)
{
}

} // namespace Vantle
