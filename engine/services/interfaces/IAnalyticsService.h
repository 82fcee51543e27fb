#pragma once

#include "services/interfaces/IService.h"

namespace Vantle
{

/// "IAnalyticsService": looked up by the game; no provider here registers one.
class IAnalyticsServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IAnalyticsService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    /// Called on the aggregate once after the providers initialised.
    virtual void OnServicesReady() {}
};

class IAnalyticsService : public IAnalyticsServiceAggregate
{
};

} // namespace Vantle
