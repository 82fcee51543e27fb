#pragma once

#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <json/value.h>

#include <memory>
#include <utility>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{
namespace Analytics
{

class TouchHeatMap;

/// The heat maps of the UI, by name, with free-form metadata saved beside them.
class TouchHeatMapContainer
{
public:
    typedef Internal::IDString<Internal::IDStringTableDefault> Name;
    typedef std::vector<std::pair<Name, std::unique_ptr<TouchHeatMap>>> HeatMapList;

    TouchHeatMapContainer();
    ~TouchHeatMapContainer();
    TouchHeatMapContainer(TouchHeatMapContainer const&) = delete;
    TouchHeatMapContainer& operator=(TouchHeatMapContainer const&) = delete;

    Json::Value& GetMetadata() { return m_metadata; }
    Json::Value const& GetMetadata() const { return m_metadata; }
    /// The maps in the order their names were first added; the UI manager fills it.
    HeatMapList& GetHeatMaps() { return m_heatMaps; }
    HeatMapList const& GetHeatMaps() const { return m_heatMaps; }

    /// The slot of the name (compared ignoring case), added empty at the end when missing.
    std::unique_ptr<TouchHeatMap>& FindOrAddSlot(AsciiString const& name);
    /// The map of the name (compared ignoring case), or null.
    TouchHeatMap* Find(AsciiString const& name) const;

private:
    Json::Value m_metadata;
    HeatMapList m_heatMaps;
};

} // namespace Analytics
} // namespace QuoinUI
} // namespace Vantle
