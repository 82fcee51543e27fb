#pragma once

#include "services/interfaces/IFriendsService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "IFriendsService"; it serves lookups and the per-frame update only.
class FriendsServiceAggregate : public ServiceAggregate<IFriendsServiceAggregate>
{
};

} // namespace Vantle
