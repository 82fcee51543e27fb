#include "game/app/AnalyticsManager.h"

#include "services/ServiceManager.h"
#include "services/interfaces/AnalyticsV2EventParamList.h"
#include "services/interfaces/IAnalyticsV2Service.h"

namespace
{
namespace AnalyticsManagerLocal
{
const char* const kGameLoadEvent = "game_load";
const char* const kGameLoadFirstKey = "game_load_first";
} // namespace AnalyticsManagerLocal
} // namespace

AnalyticsManager* AnalyticsManager::GetInstance()
{
    static AnalyticsManager s_instance;
    return &s_instance;
}

void AnalyticsManager::OnGameLoaded(bool)
{
    // Looked up at each use: the service manager, and its aggregates with it, may have been
    // made anew since the last one.
    Vantle::IAnalyticsV2ServiceAggregate* analytics =
        Vantle::ServiceManager::GetInstance()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>();
    if (analytics == nullptr)
    {
        return;
    }
    Vantle::AnalyticsV2EventParamList parameters;
    parameters.Add(AnalyticsManagerLocal::kGameLoadFirstKey, static_cast<i64>(0));
    analytics->Emit(AnalyticsManagerLocal::kGameLoadEvent, parameters);
}
