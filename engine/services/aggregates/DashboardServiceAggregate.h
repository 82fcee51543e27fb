#pragma once

#include "services/interfaces/IDashboardService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "IDashboardService"; it serves lookups and the per-frame update only.
class DashboardServiceAggregate : public ServiceAggregate<IDashboardServiceAggregate>
{
};

} // namespace Vantle
