#pragma once

#include "services/interfaces/IAnalyticsV2Service.h"

namespace Vantle
{

class FireCppAppService;

/// Sends the game's analytics events to the backend's analytics: events and purchases; every
/// other operation of the interface does nothing.
class FireCppAnalyticsService : public IAnalyticsV2Service
{
public:
    /// The backend logs at most this many parameters of an event.
    static constexpr u32 kMaxSentParams = 25;
    static constexpr u32 kSessionTimeoutMilliseconds = 1800000;

    /// The app service is not owned.
    explicit FireCppAnalyticsService(FireCppAppService* appService);
    ~FireCppAnalyticsService() override;

    /// The default project.
    bool Initialise() override;
    /// Starts the backend's analytics for the project; false when the service configuration
    /// disables the service.
    bool Initialise(const char* projectName);
    bool InitialiseInternal() { return true; }
    AsciiString GetProviderName() const override;
    AsciiString GetCustomName() const override { return m_customName; }

    /// Logs the event with its first 25 parameters.
    void Emit(const char* eventName, const Params& params) override;
    /// Logs "iap_complete_valid" or "iap_complete_invalid" with the purchase's parameters
    /// appended to the caller's.
    void EmitIAPPurchased(bool valid, const char* referenceId, const char* storeId, double localCost,
                          const char* localCurrency, double usdCost, const Params& params) override;

private:
    /// Not owned.
    FireCppAppService* m_appService;
    AsciiString m_customName;
};

} // namespace Vantle
