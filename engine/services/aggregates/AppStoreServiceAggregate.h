#pragma once

#include "services/interfaces/IAppStoreService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The application stores: each question is asked of every service, enabled or not, until one
/// answers true.
class AppStoreServiceAggregate : public ServiceAggregate<IAppStoreServiceAggregate>
{
public:
    bool IsAppInstalled(const IApplication* application) override;
    bool OpenInstalledApp(const IApplication* application) override;
};

} // namespace Vantle
