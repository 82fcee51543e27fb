/*
 * Defines the reserved SKU names and the two ways to build a SKU definition. The default
 * constructor makes the built-in default SKU, the other one takes the values of a given SKU. Both
 * leave the fallback pointer null and the index at -1, to be set later through the setters.
 */
#include "definitions/properties/SkuDefinition.h"

namespace
{
namespace SkuDefinitionLocal
{
const i32 kUnsetIndex = -1;
const i32 kUnsetViewport = -1;
} // namespace SkuDefinitionLocal
} // namespace

namespace Vantle
{

const char* const SkuDefinition::kDefaultSkuName = "~default";
const char* const SkuDefinition::kDefaultFallbackName = "~default";
const char* const SkuDefinition::kNoFallbackName = "!NULL!";

SkuDefinition::SkuDefinition()
    : m_name(kDefaultSkuName),
      m_fallbackName(kNoFallbackName),
      m_viewportWidth(SkuDefinitionLocal::kUnsetViewport),
      m_viewportHeight(SkuDefinitionLocal::kUnsetViewport),
      m_fallback(nullptr),
      m_index(SkuDefinitionLocal::kUnsetIndex)
{
}

SkuDefinition::SkuDefinition(AsciiString const& name, AsciiString const& fallbackName, i32 viewportWidth,
                             i32 viewportHeight)
    : m_name(name),
      m_fallbackName(fallbackName),
      m_viewportWidth(viewportWidth),
      m_viewportHeight(viewportHeight),
      m_fallback(nullptr),
      m_index(SkuDefinitionLocal::kUnsetIndex)
{
}

} // namespace Vantle
