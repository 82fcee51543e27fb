#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IVersionService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The version services: answers come from the first service that has one.
class VersionServiceAggregate : public ServiceAggregate<IVersionServiceAggregate>
{
public:
    VersionServiceAggregate();

    /// When the first registered service has just lost its answer (4 now, not 4 before), asks
    /// every enabled service to sync; then remembers the first service's state.
    void Sync() override;
    /// The first answer other than 4, asking every service enabled or not; 0 when none has one.
    i32 GetVersionUpdate() override;
    /// The first store URL any service gives, enabled or not; null when none does.
    const char* GetStoreUrl() override;

    i32 GetLastVersionUpdate() const { return m_lastVersionUpdate; }

private:
    i32 m_lastVersionUpdate;
};

} // namespace Vantle
