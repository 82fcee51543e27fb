/*
 * Plays scripted location fixes to any number of location managers. Each manager enters itself in
 * its owner's list when built and takes itself out when destroyed; the owner does not own it, and
 * either side may go first. Update drains the queued fixes in order and gives each one to a
 * manager either as a location or as a test against its watched circle, never both. Delegates are
 * called from inside that loop, so the managers' state can change while it runs.
 */
#include "platform/linux/location/SimulatedLocation.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
namespace SimulatedLocationLocal
{
const double kEarthRadiusMetres = 6371000.0;
const double kDegreesToRadians = 3.14159265358979323846 / 180.0;

/// Great-circle distance in metres.
double Distance(double latitudeA, double longitudeA, double latitudeB, double longitudeB)
{
    const double phiA = latitudeA * kDegreesToRadians;
    const double phiB = latitudeB * kDegreesToRadians;
    const double deltaPhi = phiB - phiA;
    const double deltaLambda = (longitudeB - longitudeA) * kDegreesToRadians;
    // The haversine formula: a runs from 0 for the same point to 1 for opposite points. One degree
    // of latitude along a meridian gives 6371000 * pi / 180, about 111195 metres.
    const double a = std::sin(deltaPhi / 2) * std::sin(deltaPhi / 2) +
                     std::cos(phiA) * std::cos(phiB) * std::sin(deltaLambda / 2) * std::sin(deltaLambda / 2);
    return 2.0 * kEarthRadiusMetres * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}
} // namespace SimulatedLocationLocal
} // namespace

namespace Vantle
{

class SimulatedLocation::Manager : public AppleLocationManager
{
public:
    Manager(SimulatedLocation& owner, AppleLocationManager::Delegate& delegate) : m_owner(&owner), m_delegate(delegate)
    {
        owner.m_managers.push_back(this);
    }
    ~Manager() override
    {
        if (m_owner != nullptr)
        {
            std::vector<Manager*>& managers = m_owner->m_managers;
            managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
        }
    }

    void StartUpdatingLocation() override { m_updating = true; }
    void StopUpdatingLocation() override { m_updating = false; }
    bool StartMonitoringRegion(double latitude, double longitude, double radius, const std::string& identifier) override
    {
        // Written as a negated comparison so that a NaN radius is refused along with zero and
        // negative ones. A refusal leaves an earlier circle watched as before; success replaces
        // it, since a manager holds one circle.
        if (!(radius > 0.0) || std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0)
            return false;
        m_monitoring = true;
        m_latitude = latitude;
        m_longitude = longitude;
        m_radius = radius;
        m_identifier = identifier;
        return true;
    }
    void StopMonitoringRegion() override { m_monitoring = false; }

    void DeliverFix(const AppleLocationFix& fix)
    {
        if (m_updating)
            m_delegate.OnLocations(*this, fix);
    }

    void CheckRegion(const AppleLocationFix& fix)
    {
        if (m_monitoring &&
            SimulatedLocationLocal::Distance(m_latitude, m_longitude, fix.m_latitude, fix.m_longitude) > m_radius)
        {
            // Cleared before the callback, so an exit is told once and a delegate that starts a
            // new circle from OnExitRegion does not have it switched off afterwards.
            m_monitoring = false;
            m_delegate.OnExitRegion(*this, m_identifier);
        }
    }

    /// Cleared when the platform goes first.
    SimulatedLocation* m_owner;
    AppleLocationManager::Delegate& m_delegate;
    bool m_updating = false;
    bool m_monitoring = false;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_radius = 0.0;
    std::string m_identifier;
};

SimulatedLocation::SimulatedLocation() : m_managers(), m_pendingFixes() {}

SimulatedLocation::~SimulatedLocation()
{
    // Managers belong to whoever called CreateManager and may live on; without this their
    // destructors would reach into a list that is gone.
    for (Manager* manager : m_managers)
        manager->m_owner = nullptr;
}

std::unique_ptr<AppleLocationManager> SimulatedLocation::CreateManager(AppleLocationManager::Delegate& delegate)
{
    return std::make_unique<Manager>(*this, delegate);
}

void SimulatedLocation::Update()
{
    std::vector<AppleLocationFix> fixes;
    // Taking the whole queue first means a fix pushed by a delegate during this loop waits for the
    // next Update.
    fixes.swap(m_pendingFixes);
    for (const AppleLocationFix& fix : fixes)
    {
        // A copy: a delegate may stop its request, which destroys its manager.
        const std::vector<Manager*> managers = m_managers;
        for (Manager* manager : managers)
        {
            // A region exit restarts updates; the fix that left the region is not told again.
            const bool updating = manager->m_updating;
            if (updating)
                manager->DeliverFix(fix);
            // Uses the flag read before delivery: a manager that stops updating in OnLocations is
            // not tested against its circle with that same fix.
            if (IsListed(manager) && !updating)
                manager->CheckRegion(fix);
        }
    }
}

bool SimulatedLocation::IsListed(const Manager* manager) const
{
    return std::find(m_managers.begin(), m_managers.end(), manager) != m_managers.end();
}

u32 SimulatedLocation::GetUpdatingCount() const
{
    return static_cast<u32>(std::count_if(m_managers.begin(), m_managers.end(), [](const Manager* m) { return m->m_updating; }));
}

u32 SimulatedLocation::GetMonitoringCount() const
{
    return static_cast<u32>(
        std::count_if(m_managers.begin(), m_managers.end(), [](const Manager* m) { return m->m_monitoring; }));
}

// Managers are searched in order of creation; the outputs are left untouched when none is
// watching.
bool SimulatedLocation::GetFirstRegion(double& latitude, double& longitude, double& radius) const
{
    for (const Manager* manager : m_managers)
    {
        if (manager->m_monitoring)
        {
            latitude = manager->m_latitude;
            longitude = manager->m_longitude;
            radius = manager->m_radius;
            return true;
        }
    }
    return false;
}

} // namespace Vantle
