/*
 * Gathers named counts by section during a frame and submits them at its end. Add creates sections
 * on demand, OnFrameEnd sends and drops them, and a newly connected viewer is sent the build
 * details separately.
 */
#include "renderer/RenderingStatisticData.h"

#include <cerrno>

namespace Vantle
{
namespace Renderer
{

static const char* const kReporterName = "RenderingStatisticData";

RenderingStatisticData::RenderingStatisticData() : Profiling::Reporter(AsciiString(kReporterName)) {}

RenderingStatisticData& RenderingStatisticData::GetInstance()
{
    static RenderingStatisticData s_instance;
    return s_instance;
}

void RenderingStatisticData::Add(AsciiString const& section, char const* key, int amount)
{
    Json::Value& values = m_sections[section];
    // A key not yet present reads as a null value, whose asInt is 0, so adding 5 and then 3 gives
    // 5 and then 8.
    values[key] = values[key].asInt() + amount;
}

Json::Value const* RenderingStatisticData::GetSection(AsciiString const& section) const
{
    auto found = m_sections.find(section);
    return found != m_sections.end() ? &found->second : nullptr;
}

void RenderingStatisticData::OnNewViewerConnected()
{
    Json::Value info(Json::objectValue);
    // The game's name is the name it was started under.
    info["application"] = program_invocation_short_name;
    info["configuration"] = "release";
    info["target"] = "Win32";
    SubmitData(AsciiString("BuildInfo"), info);
}

void RenderingStatisticData::OnFrameEnd()
{
    for (auto const& section : m_sections)
    {
        SubmitData(section.first, section.second);
    }
    // Pointers obtained from GetSection dangle after this.
    m_sections.clear();
    m_frameValue = 0;
}

} // namespace Renderer
} // namespace Vantle
