#pragma once

#include "services/interfaces/ILocationService.h"

#include <map>
#include <memory>
#include <string>

namespace Vantle
{

class AppleLocationRequest;

/// The platform provider's location service: named requests, each with its own location manager.
/// Timed requests expire against the first time service's clock.
class AppleLocationService : public ILocationService
{
public:
    AppleLocationService();
    ~AppleLocationService() override;

    AsciiString GetProviderName() const override;
    /// Drops expired timed requests, then delivers the platform's fixes.
    void Update() override;

    void StartLocationRequest(const char* name, const LocationDelegate& callback, bool runInBackground) override;
    void StartGeoFenceRequest(const char* name, const LocationDelegate& callback, bool runInBackground,
                              double radius) override;
    /// Not created without a time service.
    void StartTimedLocationRequest(const char* name, i32 maxSecondsOld, i32 timeoutSeconds,
                                   const LocationDelegate& callback, bool runInBackground,
                                   double requiredAccuracy) override;
    void StopLocationRequest(const char* name) override;
    bool HasLocationRequests() const override { return !m_requests.empty(); }

    /// The request of that name, or null.
    AppleLocationRequest* FindRequest(const char* name) const;

private:
    /// The first time service's current UTC seconds; false without one.
    static bool GetUtcTime(u64& now);

    std::map<std::string, std::unique_ptr<AppleLocationRequest>> m_requests;
};

} // namespace Vantle
