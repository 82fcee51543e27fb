#pragma once

#include "services/apple/AppleLocationPlatform.h"
#include "services/interfaces/ILocationService.h"

#include <memory>
#include <string>

namespace Vantle
{

/// One named location request with its own location manager: it tracks the position, filters
/// fixes by accuracy and age and reports the accepted ones; a geofence request switches to
/// watching a circle around its last fix and back to tracking when the device leaves it.
class AppleLocationRequest : private AppleLocationManager::Delegate
{
public:
    typedef ILocationService::LocationDelegate Callback;

    /// Starts active tracking at once. Limits of 0 accept any fix; a radius of 0 makes no
    /// geofence; an expiry of 0 never expires.
    AppleLocationRequest(const std::string& name, const Callback& callback, bool runInBackground,
                         double geoFenceRadius, i32 requiredAccuracy, i32 maxSecondsOld, u64 timeoutUtc);
    ~AppleLocationRequest() override;
    AppleLocationRequest(const AppleLocationRequest&) = delete;
    AppleLocationRequest& operator=(const AppleLocationRequest&) = delete;

    const std::string& GetName() const { return m_name; }
    u64 GetTimeoutUTC() const { return m_timeoutUTC; }
    bool IsTracking() const { return m_isTracking; }
    bool IsActiveTracking() const { return m_isActiveTracking; }

    void StartActiveTracking();
    void StopActiveTracking();
    void StartGeoFenceTracking();
    void StopGeoFenceTracking();
    /// Stops tracking unless the request runs in the background.
    void AppBackgrounded();
    void AppForegrounded();

private:
    void OnLocations(AppleLocationManager& manager, const AppleLocationFix& last) override;
    void OnExitRegion(AppleLocationManager& manager, const std::string& identifier) override;

    std::unique_ptr<AppleLocationManager> m_locationManager;
    bool m_isTracking;
    bool m_isActiveTracking;
    double m_lastLatitude;
    double m_lastLongitude;
    std::string m_name;
    bool m_runInBackground;
    double m_geoFenceRadius;
    u64 m_timeoutUTC;
    i32 m_requiredAccuracy;
    i32 m_maxSecondsOld;
    Callback m_callback;
};

} // namespace Vantle
