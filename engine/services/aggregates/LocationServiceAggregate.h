#pragma once

#include "services/interfaces/ILocationService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "ILocationService"; it serves lookups and the per-frame update only.
class LocationServiceAggregate : public ServiceAggregate<ILocationServiceAggregate>
{
};

} // namespace Vantle
