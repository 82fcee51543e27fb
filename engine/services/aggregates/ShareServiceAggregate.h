#pragma once

#include "services/interfaces/IShareService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "IShareService"; it serves lookups and the per-frame update only.
class ShareServiceAggregate : public ServiceAggregate<IShareServiceAggregate>
{
};

} // namespace Vantle
