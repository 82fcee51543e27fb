/*
 * Packs the bundle manager's registry sizes and start-up state into two JSON objects and submits
 * them through the profiling base class.
 */
#include "bundles/BundleStatisticReporter.h"

#include "bundles/BundleManager.h"

#include <json/value.h>

namespace Vantle
{
namespace Bundle
{

static const char* const kReporterName = "Bundles";

BundleStatisticReporter::BundleStatisticReporter(BundleManager& manager)
    : Profiling::Reporter(AsciiString(kReporterName)), m_manager(manager)
{
}

void BundleStatisticReporter::OnFrameEnd()
{
    // Leaving first spares an unwatched frame the JSON building and the queries to registries that
    // worker threads also use.
    if (!IsViewed())
    {
        return;
    }
    Json::Value assets(Json::objectValue);
    assets["textures"] = m_manager.GetTextureCount();
    assets["sounds"] = m_manager.GetSoundCount();
    assets["models"] = m_manager.GetModelCount();
    assets["animations"] = m_manager.GetAnimationCount();
    SubmitData(AsciiString("Assets"), assets);
    Json::Value loads(Json::objectValue);
    loads["startupDone"] = m_manager.AreStartupLoadsDone();
    SubmitData(AsciiString("Loads"), loads);
}

} // namespace Bundle
} // namespace Vantle
