#pragma once

#include "services/interfaces/ServiceAggregate.h"
#include "services/online/IFirebaseRemoteConfigService.h"

namespace Vantle
{

/// The remote configurations of every project: a value can be asked for without knowing which
/// project holds it.
class FireCppRemoteConfigServiceAggregate : public ServiceAggregate<IFirebaseRemoteConfigServiceAggregate>
{
public:
    /// Fetches for every listed service, enabled or not; the sum of their results.
    int FetchConfig() override;
    /// Activates for the enabled services.
    void ActivateFetchedConfig() override;
    /// The first enabled service that has the value answers.
    bool GetStringValue(const char* key, std::string& out) override;
};

} // namespace Vantle
