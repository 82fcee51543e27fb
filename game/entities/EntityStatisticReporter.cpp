/*
 * Counts the active entities of each builder at the end of a frame and submits the counts by type,
 * with their sum, to the profiler.
 */
#include "game/entities/EntityStatisticReporter.h"

#include "game/entities/EntityManager.h"
#include "game/entities/IEntityBuilder.h"

#include <json/value.h>

namespace
{
namespace EntityStatisticReporterLocal
{
const char* const kReporterName = "Entities";
} // namespace EntityStatisticReporterLocal
} // namespace

EntityStatisticReporter::EntityStatisticReporter(EntityManager& manager)
    : Vantle::Profiling::Reporter(Vantle::AsciiString(EntityStatisticReporterLocal::kReporterName)), m_manager(manager)
{
}

void EntityStatisticReporter::OnFrameEnd()
{
    // Tested first, so that an unwatched frame costs no walk and no JSON.
    if (!IsViewed())
    {
        return;
    }
    Json::Value active(Json::objectValue);
    int total = 0;
    for (int index = 0; index < m_manager.GetBuilderCount(); ++index)
    {
        IEntityBuilder* builder = m_manager.GetBuilderAtIndex(index);
        int const count = builder != nullptr ? builder->GetCount() : 0;
        // Types without active entities are left out; if none has any, an empty object and a total
        // of 0 are still submitted.
        if (count > 0)
        {
            active[builder->GetType()._GetPtr()] = count;
            total += count;
        }
    }
    SubmitData(Vantle::AsciiString("Active"), active);
    SubmitData(Vantle::AsciiString("Total"), Json::Value(total));
}
