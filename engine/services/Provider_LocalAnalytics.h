#pragma once

#include "services/interfaces/IProvider.h"

#include <memory>

namespace Vantle
{

class LocalAnalyticsService;

/// The provider of the local analytics recorder: analytics events stay on the device.
class Provider_LocalAnalytics : public IProvider
{
public:
    static const char* const kProviderName;

    explicit Provider_LocalAnalytics(ServiceManager* manager);
    ~Provider_LocalAnalytics() override;

    /// Creates the recorder and registers it for "IAnalyticsV2Service" unless its element
    /// disables it; false then.
    bool Initialise() override;
    AsciiString GetProviderName() const override;

    /// Null until Initialise.
    LocalAnalyticsService* GetAnalyticsService() const { return m_analyticsService.get(); }

private:
    std::unique_ptr<LocalAnalyticsService> m_analyticsService;
};

} // namespace Vantle
