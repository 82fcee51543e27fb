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

AnalyticsManager::AnalyticsManager()
    : m_analytics(Vantle::ServiceManager::GetInstance()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>())
{
}

void AnalyticsManager::OnGameLoaded(bool)
{
    if (m_analytics == nullptr)
    {
        return;
    }
    Vantle::AnalyticsV2EventParamList parameters;
    parameters.Add(AnalyticsManagerLocal::kGameLoadFirstKey, static_cast<i64>(0));
    m_analytics->Emit(AnalyticsManagerLocal::kGameLoadEvent, parameters);
}
