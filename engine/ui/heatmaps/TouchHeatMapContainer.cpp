/*
 * Keeps one owned map per name in a plain list that both lookups scan from the front; a slot may
 * exist while its map is still null.
 */
#include "ui/heatmaps/TouchHeatMapContainer.h"

#include "ui/heatmaps/TouchHeatMap.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Analytics
{

TouchHeatMapContainer::TouchHeatMapContainer() = default;

// Defaulted here because `unique_ptr` needs the complete `TouchHeatMap` to delete it.
TouchHeatMapContainer::~TouchHeatMapContainer() = default;

std::unique_ptr<TouchHeatMap>& TouchHeatMapContainer::FindOrAddSlot(AsciiString const& name)
{
    for (auto& entry : m_heatMaps)
    {
        if (entry.first.EqualsText(name))
            return entry.second;
    }
    // The returned reference points into the vector, so a later addition may invalidate it.
    m_heatMaps.emplace_back(Name(name), nullptr);
    return m_heatMaps.back().second;
}

TouchHeatMap* TouchHeatMapContainer::Find(AsciiString const& name) const
{
    for (auto const& entry : m_heatMaps)
    {
        if (entry.first.EqualsText(name))
            return entry.second.get();
    }
    return nullptr;
}

} // namespace Analytics
} // namespace QuoinUI
} // namespace Vantle
