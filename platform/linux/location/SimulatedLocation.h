#pragma once

#include "services/apple/AppleLocationPlatform.h"

#include <vector>

namespace Vantle
{

/// Location on this platform, scripted: fixes pushed by a test (or the developer) reach every
/// manager that is updating at the next Update; a manager watching a circle is told when a fix
/// lies outside it.
class SimulatedLocation : public AppleLocationPlatform
{
public:
    SimulatedLocation();
    ~SimulatedLocation() override;

    std::unique_ptr<AppleLocationManager> CreateManager(AppleLocationManager::Delegate& delegate) override;
    void Update() override;

    /// Test control: a fix delivered at the next Update.
    void PushFix(const AppleLocationFix& fix) { m_pendingFixes.push_back(fix); }
    /// Test control: managers updating now, and managers watching a circle now.
    u32 GetUpdatingCount() const;
    u32 GetMonitoringCount() const;
    /// Test control: the centre and radius of the first circle watched; false when none.
    bool GetFirstRegion(double& latitude, double& longitude, double& radius) const;

    class Manager;

private:
    friend class Manager;
    bool IsListed(const Manager* manager) const;

    std::vector<Manager*> m_managers;
    std::vector<AppleLocationFix> m_pendingFixes;
};

} // namespace Vantle
