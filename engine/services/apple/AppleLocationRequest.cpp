/*
 * Runs one location request as a small state machine over its own location manager. It is either
 * stopped, actively tracking, or watching a geofence, and each start method first leaves the other
 * tracking state. Accepted fixes go to the callback; with a nonzero radius an accepted fix also
 * moves the request to the geofence, and leaving that region returns it to active tracking.
 */
#include "services/apple/AppleLocationRequest.h"

#include <cmath>

namespace Vantle
{

AppleLocationRequest::AppleLocationRequest(const std::string& name, const Callback& callback, bool runInBackground,
                                           double geoFenceRadius, i32 requiredAccuracy, i32 maxSecondsOld,
                                           u64 timeoutUtc)
    : m_locationManager(), m_isTracking(false), m_isActiveTracking(false), m_lastLatitude(0.0), m_lastLongitude(0.0),
      m_name(name), m_runInBackground(runInBackground), m_geoFenceRadius(geoFenceRadius), m_timeoutUTC(timeoutUtc),
      m_requiredAccuracy(requiredAccuracy), m_maxSecondsOld(maxSecondsOld), m_callback(callback)
{
    // Without a platform the manager stays null; the state flags still change, but no fixes
    // arrive.
    AppleLocationPlatform* platform = AppleLocationPlatform::GetInstance();
    if (platform != nullptr)
        m_locationManager = platform->CreateManager(*this);
    StartActiveTracking();
}

AppleLocationRequest::~AppleLocationRequest()
{
    // Each call returns at once unless its own state is the current one, so at most one of them
    // reaches the manager.
    StopActiveTracking();
    StopGeoFenceTracking();
}

void AppleLocationRequest::StartActiveTracking()
{
    if (m_isTracking && m_isActiveTracking)
        return;
    StopGeoFenceTracking();
    m_isTracking = true;
    m_isActiveTracking = true;
    if (m_locationManager != nullptr)
        m_locationManager->StartUpdatingLocation();
}

void AppleLocationRequest::StopActiveTracking()
{
    // In these tests m_isActiveTracking tells the two tracking states apart and counts only while
    // m_isTracking is set.
    if (!m_isTracking || !m_isActiveTracking)
        return;
    m_isTracking = false;
    if (m_locationManager != nullptr)
        m_locationManager->StopUpdatingLocation();
}

void AppleLocationRequest::StartGeoFenceTracking()
{
    if (m_isTracking && !m_isActiveTracking)
        return;
    StopActiveTracking();
    m_isTracking = true;
    m_isActiveTracking = false;
    // A region that cannot be made leaves the request waiting in the geofence state.
    if (m_locationManager != nullptr)
        m_locationManager->StartMonitoringRegion(m_lastLatitude, m_lastLongitude, m_geoFenceRadius, m_name);
}

void AppleLocationRequest::StopGeoFenceTracking()
{
    if (!m_isTracking || m_isActiveTracking)
        return;
    m_isTracking = false;
    if (m_locationManager != nullptr)
        m_locationManager->StopMonitoringRegion();
}

void AppleLocationRequest::AppBackgrounded()
{
    if (m_runInBackground)
        return;
    // One of these two does the work, whichever state is current. The geofence is not remembered:
    // AppForegrounded starts active tracking, and the next accepted fix sets a new circle.
    StopGeoFenceTracking();
    StopActiveTracking();
}

void AppleLocationRequest::AppForegrounded()
{
    if (!m_runInBackground)
        StartActiveTracking();
}

void AppleLocationRequest::OnLocations(AppleLocationManager& manager, const AppleLocationFix& last)
{
    if (&manager != m_locationManager.get())
        return;
    // The sign is dropped, so a fix stamped in the future counts as equally old, and fractions are
    // cut: 10.9 seconds becomes 10 and passes a limit of 10.
    const unsigned long long age = static_cast<unsigned long long>(std::fabs(last.m_ageSeconds));
    // Stored before the filters, so a rejected fix moves the remembered position too.
    m_lastLatitude = last.m_latitude;
    m_lastLongitude = last.m_longitude;
    // A fix exactly at the limit passes: with 50 required, 50.0 is accepted and 50.1 is not.
    if (m_requiredAccuracy != 0 && last.m_horizontalAccuracy > m_requiredAccuracy)
        return;
    if (m_maxSecondsOld != 0 && age > static_cast<unsigned long long>(m_maxSecondsOld))
        return;
    m_callback(last.m_latitude, last.m_longitude, last.m_altitude, last.m_horizontalAccuracy, age);
    if (m_geoFenceRadius != 0.0)
    {
        // Must follow the storing of the position above, which becomes the centre of the new
        // circle.
        StopActiveTracking();
        StartGeoFenceTracking();
    }
}

void AppleLocationRequest::OnExitRegion(AppleLocationManager& manager, const std::string& identifier)
{
    // The region was registered under the request's name, so an exit from any other region is
    // ignored.
    if (&manager == m_locationManager.get() && identifier == m_name)
        StartActiveTracking();
}

} // namespace Vantle
