#pragma once

#include "core/text/AsciiString.h"
#include "definitions/properties/UIPropertyType.h"

namespace Vantle
{

class PropertyDefinitionGeneric;
class UIPropertyMapEntryGeneric;

namespace QuoinUI
{

class LoadedPropertyGeneric;

/// Makes a typed property entry from a loaded value, a definition's default or a value text. Each
/// returns a new entry that the caller owns, whose backup equals its value, or null for a type
/// outside 1 to 10 (or a loaded property with no value for the current SKU chain).
class UIPropertyMapEntryGenerator
{
public:
    static UIPropertyMapEntryGeneric* CreateFromLoadedData(LoadedPropertyGeneric const& loaded);
    /// Also sets the entry's three affects flags from the definition.
    static UIPropertyMapEntryGeneric* CreateFromPropertyDefinition(PropertyDefinitionGeneric const& definition);
    static UIPropertyMapEntryGeneric* CreateFromSerialized(UIPropertyType::UIPropertyType type, AsciiString const& name,
                                                           char const* text);
};

} // namespace QuoinUI
} // namespace Vantle
