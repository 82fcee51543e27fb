#pragma once

#include "core/runtime/Reporter.h"
#include "core/text/AsciiString.h"

#include <json/value.h>

#include <map>

namespace Vantle
{
namespace Renderer
{

/// Per-frame drawing figures (triangles and draw calls per vertex batch, scene-graph counters)
/// for a connected profiling viewer. Drawing code adds only while a viewer watches (IsViewed), so
/// it costs nothing otherwise. Filled and reported on the render thread.
class RenderingStatisticData : public Profiling::Reporter
{
public:
    RenderingStatisticData();

    static RenderingStatisticData& GetInstance();

    /// Adds to a named number of a section; the section and the number start at 0.
    void Add(AsciiString const& section, char const* key, int amount);
    /// The section's numbers so far this frame; null when nothing was added to it.
    Json::Value const* GetSection(AsciiString const& section) const;

    /// Submits "BuildInfo".
    void OnNewViewerConnected() override;
    /// Commands are ignored.
    void CommandRecieved(Json::Value const&) override {}
    /// Submits every section in name order, then starts the next frame empty.
    void OnFrameEnd() override;

private:
    std::map<AsciiString, Json::Value> m_sections;
    int m_frameValue = 0;
};

} // namespace Renderer
} // namespace Vantle
