/*
 * Keeps location requests in a map by name, where creating an entry starts tracking and erasing it
 * stops tracking through the request's destructor. The three start methods differ only in the
 * limits they hand to the request. Update must be called regularly: it first drops timed requests
 * that have expired and then lets the platform deliver fixes and region events.
 */
#include "services/apple/AppleLocationService.h"

#include "services/ServiceManager.h"
#include "services/apple/AppleLocationPlatform.h"
#include "services/apple/AppleLocationRequest.h"
#include "services/apple/Provider_Apple.h"
#include "services/interfaces/ITimeService.h"

#include <vector>

namespace Vantle
{

AppleLocationService::AppleLocationService() : m_requests() {}

// Defaulted here, where AppleLocationRequest is a complete type, as deleting the map's entries
// requires.
AppleLocationService::~AppleLocationService() = default;

AsciiString AppleLocationService::GetProviderName() const
{
    return AsciiString(Provider_Apple::kProviderName);
}

bool AppleLocationService::GetUtcTime(u64& now)
{
    ServiceManager* manager = ServiceManager::GetInstance();
    const ServiceManager::ServiceMap::const_iterator found =
        manager->GetAggregates().find(ITimeServiceAggregate::GetServiceName());
    // Only the first registered time service is consulted. On failure now is left untouched, so
    // callers must test the result.
    if (found == manager->GetAggregates().end() || found->second->GetServiceCount() == 0)
        return false;
    ITimeService* timeService = dynamic_cast<ITimeService*>(found->second->GetServiceAt(0));
    if (timeService == nullptr)
        return false;
    now = timeService->GetUtcTime();
    return true;
}

void AppleLocationService::StartLocationRequest(const char* name, const LocationDelegate& callback,
                                                bool runInBackground)
{
    // A name already in use keeps its running request and the new callback is dropped. To change a
    // request, stop it first.
    if (name == nullptr || m_requests.count(name) != 0)
        return;
    m_requests[name] = std::make_unique<AppleLocationRequest>(name, callback, runInBackground, 0.0, 0, 0, 0);
}

void AppleLocationService::StartGeoFenceRequest(const char* name, const LocationDelegate& callback,
                                                bool runInBackground, double radius)
{
    if (name == nullptr || m_requests.count(name) != 0)
        return;
    // The radius alone makes it a geofence request; both limits and the expiry are 0, so any fix
    // is accepted and it runs until stopped.
    m_requests[name] = std::make_unique<AppleLocationRequest>(name, callback, runInBackground, radius, 0, 0, 0);
}

void AppleLocationService::StartTimedLocationRequest(const char* name, i32 maxSecondsOld, i32 timeoutSeconds,
                                                     const LocationDelegate& callback, bool runInBackground,
                                                     double requiredAccuracy)
{
    u64 now = 0;
    // An expiry cannot be worked out without the time, so no request is made then, and the caller
    // is not told.
    if (name == nullptr || m_requests.count(name) != 0 || !GetUtcTime(now))
        return;
    // With now at 1000 and a timeout of 30 the expiry is 1030, an absolute time that Update
    // compares with the clock.
    const u64 expiry = now + static_cast<u64>(static_cast<i64>(timeoutSeconds));
    m_requests[name] = std::make_unique<AppleLocationRequest>(
        name, callback, runInBackground, 0.0, static_cast<i32>(requiredAccuracy), maxSecondsOld, expiry);
}

void AppleLocationService::StopLocationRequest(const char* name)
{
    if (name != nullptr)
        m_requests.erase(name);
}

AppleLocationRequest* AppleLocationService::FindRequest(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_requests.find(name);
    // The map keeps ownership; the pointer is good only until the request is stopped or expires in
    // Update.
    return found != m_requests.end() ? found->second.get() : nullptr;
}

void AppleLocationService::Update()
{
    u64 now = 0;
    if (GetUtcTime(now))
    {
        // Names are gathered first because erasing an entry inside the loop would invalidate the
        // iterator the loop stands on.
        std::vector<std::string> expired;
        for (const auto& entry : m_requests)
        {
            // An expiry of 0 means none. The comparison is strict, so a request expiring at 1030
            // survives an Update at 1030 and goes at 1031.
            if (entry.second->GetTimeoutUTC() != 0 && entry.second->GetTimeoutUTC() < now)
                expired.push_back(entry.first);
        }
        for (const std::string& name : expired)
            m_requests.erase(name);
    }
    // Runs even when no time is available. Coming after the removal, it cannot deliver a fix to a
    // request that has just expired.
    AppleLocationPlatform* platform = AppleLocationPlatform::GetInstance();
    if (platform != nullptr)
        platform->Update();
}

} // namespace Vantle
