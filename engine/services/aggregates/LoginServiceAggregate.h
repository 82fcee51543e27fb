#pragma once

#include "services/interfaces/ILoginService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "ILoginService"; it serves lookups and the per-frame update only.
class LoginServiceAggregate : public ServiceAggregate<ILoginServiceAggregate>
{
};

} // namespace Vantle
