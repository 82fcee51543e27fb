/*
 * Puts each question to the stores in turn through FirstTrue, which ends at the first true.
 */
#include "services/aggregates/AppStoreServiceAggregate.h"

namespace Vantle
{

bool AppStoreServiceAggregate::IsAppInstalled(const IApplication* application)
{
    return FirstTrue([application](IAppStoreServiceAggregate& service) { return service.IsAppInstalled(application); });
}

// Ending at the first success also keeps a second store from being asked to open the same
// application.
bool AppStoreServiceAggregate::OpenInstalledApp(const IApplication* application)
{
    return FirstTrue([application](IAppStoreServiceAggregate& service)
                     { return service.OpenInstalledApp(application); });
}

} // namespace Vantle
