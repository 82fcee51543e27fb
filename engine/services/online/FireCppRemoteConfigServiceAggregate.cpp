/*
 * Passes remote configuration calls on to the listed services, with FirstTrue serving both as a
 * search and as a full walk.
 */
#include "services/online/FireCppRemoteConfigServiceAggregate.h"

namespace Vantle
{

int FireCppRemoteConfigServiceAggregate::FetchConfig()
{
    int sum = 0;
    FirstTrue([&sum](IFirebaseRemoteConfigServiceAggregate& service) {
        sum += service.FetchConfig();
        // False keeps the walk going, so later services are fetched too.
        return false;
    });
    return sum;
}

void FireCppRemoteConfigServiceAggregate::ActivateFetchedConfig()
{
    ForEachEnabled([](IFirebaseRemoteConfigServiceAggregate& service) { service.ActivateFetchedConfig(); });
}

bool FireCppRemoteConfigServiceAggregate::GetStringValue(const char* key, std::string& out)
{
    return FirstTrue([key, &out](IFirebaseRemoteConfigServiceAggregate& service) {
        // Testing IsEnabled first keeps a disabled service from writing to out.
        return service.IsEnabled() && service.GetStringValue(key, out);
    });
}

} // namespace Vantle
