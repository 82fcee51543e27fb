#pragma once

#include "services/interfaces/IWebViewService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The services of "IWebViewService"; it serves lookups and the per-frame update only.
class WebViewServiceAggregate : public ServiceAggregate<IWebViewServiceAggregate>
{
};

} // namespace Vantle
