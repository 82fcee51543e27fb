#pragma once

#include "core/base/AutoInstanceList.h"
#include "core/base/Delegate.h"
#include "core/runtime/ResumeRestoreManager.h"

namespace Vantle
{

/// Mix-in of every object that owns objects of a rendering device: it lists the object in one
/// process-wide list while it lives, so that a lost device could be announced to each, and gives
/// the operations that free and recreate the device objects.
///
/// An object joins the list once fully built: its most derived constructor calls Register. A
/// resource whose construction spans several levels that each count themselves off is made with
/// that number of levels and is listed when the last level has registered. Registering a listed
/// or released resource links nothing; destroying or releasing unlinks a listed one only.
template <typename TDevice>
class DeviceResource : public AutoInstanceList<DeviceResource<TDevice>>
{
public:
    /// A reset to run later for one resource (queued as a resume task). Two helpers are equal
    /// when they name the same resource, whatever device they carry, so a queued reset can be
    /// withdrawn without knowing its device.
    class ResetQueueHelper
    {
    public:
        ResetQueueHelper(TDevice* device, DeviceResource* resource) : m_device(device), m_resource(resource) {}

        /// Calls the resource's DeviceReset with the device.
        void DeviceReset() { m_resource->DeviceReset(m_device); }

        bool operator==(const ResetQueueHelper& other) const { return m_resource == other.m_resource; }

    private:
        TDevice* m_device;
        // Not owned: the resource withdraws the helper before it goes.
        DeviceResource* m_resource;
    };

    DeviceResource() : m_levelsBeforeListing(0) {}

    /// Leaves the list and withdraws any queued reset of this resource.
    virtual void ReleaseDeviceResource()
    {
        this->Unregister();
        ResumeRestoreManager::GetInstance()->RemovePendingTask(
            MakeDelegateOnCopy(ResetQueueHelper(nullptr, this), &ResetQueueHelper::DeviceReset));
    }

    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    /// The device is gone: free the objects made on it.
    virtual void DeviceLost(TDevice*) {}
    /// A new device is there: make the objects again.
    virtual void DeviceReset(TDevice*) {}
    /// Seconds a reset is expected to take.
    virtual float DeviceResetGetTimeEstimate() { return 0.0f; }

    /// Counts one construction level off; the last one lists the resource. Also the step a walk
    /// of the list runs, which leaves a listed resource as it is.
    void Register() override
    {
        if (m_levelsBeforeListing > 0)
        {
            --m_levelsBeforeListing;
            return;
        }
        this->Commit();
    }

protected:
    /// For a resource built over several construction levels that each call Register.
    explicit DeviceResource(int constructionLevels) : m_levelsBeforeListing(constructionLevels - 1) {}

private:
    /// Construction levels still to count off before the one that lists the resource.
    int m_levelsBeforeListing;
};

} // namespace Vantle
