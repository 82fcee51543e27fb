#pragma once

#include "services/interfaces/INewsService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "INewsService"; it serves lookups and the per-frame update only.
class NewsServiceAggregate : public ServiceAggregate<INewsServiceAggregate>
{
};

} // namespace Vantle
