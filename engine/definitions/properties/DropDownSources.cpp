/*
 * Fills a string property's drop-down items, and possibly its default, from a provider held in one
 * shared atomic pointer. The lists are read when a definition is loaded, so a provider installed
 * afterwards does not refill definitions already loaded.
 */
#include "definitions/properties/DropDownSources.h"

#include "definitions/properties/PropertyDefinition.h"

#include <atomic>

namespace
{
namespace DropDownSourcesLocal
{
const int kFirstLerp = 0;

// Replacing this pointer deletes nothing, so whoever installs the provider must keep it alive
// while it is set.
std::atomic<Vantle::QuoinUI::DropDownSources::IDropDownSourceData*> s_data(nullptr);
} // namespace DropDownSourcesLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{
namespace DropDownSources
{

void SetDropDownSourceData(IDropDownSourceData* data)
{
    DropDownSourcesLocal::s_data.store(data);
}

// A non-empty default font name replaces even a default the definition already has, unlike the
// lerp source below.
template <>
void DSFontNames::SetDropDownSource<AsciiString>(PropertyDefinition<AsciiString>& definition)
{
    IDropDownSourceData* data = DropDownSourcesLocal::s_data.load();
    definition.m_items = data != nullptr ? data->GetAvailableFontNames() : std::vector<AsciiString>();
    const AsciiString defaultFont = data != nullptr ? data->GetDefaultFontName() : AsciiString();
    if (!defaultFont.IsEmpty())
    {
        definition.SetDefaultValue(defaultFont);
    }
}

template <>
void DSUIAnimationLerp::SetDropDownSource<AsciiString>(PropertyDefinition<AsciiString>& definition)
{
    IDropDownSourceData* data = DropDownSourcesLocal::s_data.load();
    definition.m_items = data != nullptr ? data->GetSerializedLerpFunctions() : std::vector<AsciiString>();
    // Only the default is kept here; the items were already replaced above.
    if (definition.HasDefault())
    {
        return;
    }
    const AsciiString firstCurve = data != nullptr ? data->SerializeLerp(DropDownSourcesLocal::kFirstLerp) : AsciiString();
    if (!firstCurve.IsEmpty())
    {
        definition.SetDefaultValue(firstCurve);
    }
}

} // namespace DropDownSources
} // namespace QuoinUI
} // namespace Vantle
