#pragma once

#include "core/base/Types.h"

#include <memory>
#include <string>

namespace Vantle
{

/// One position fix.
struct AppleLocationFix
{
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = 0.0;
    /// Radius of uncertainty.
    double m_horizontalAccuracy = 0.0;
    /// Seconds since the fix was taken.
    double m_ageSeconds = 0.0;
};

/// One location manager of the platform, owned by the request that made it.
class AppleLocationManager
{
public:
    /// Told of the manager's events, on the main thread.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void OnLocations(AppleLocationManager& manager, const AppleLocationFix& last) = 0;
        virtual void OnExitRegion(AppleLocationManager& manager, const std::string& identifier) = 0;
    };

    virtual ~AppleLocationManager() = default;
    virtual void StartUpdatingLocation() = 0;
    virtual void StopUpdatingLocation() = 0;
    /// Watches a circle; false when no region can be made of it.
    virtual bool StartMonitoringRegion(double latitude, double longitude, double radius,
                                       const std::string& identifier) = 0;
    virtual void StopMonitoringRegion() = 0;
};

/// Makes location managers. Fixes and region events reach their delegates from Update.
class AppleLocationPlatform
{
public:
    virtual ~AppleLocationPlatform() = default;

    /// The installed platform, or null. Not owned.
    static AppleLocationPlatform* GetInstance();
    static void SetInstance(AppleLocationPlatform* platform);

    /// A new manager telling the delegate (not owned; it outlives the manager).
    virtual std::unique_ptr<AppleLocationManager> CreateManager(AppleLocationManager::Delegate& delegate) = 0;
    virtual void Update() = 0;
};

} // namespace Vantle
