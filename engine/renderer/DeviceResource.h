#pragma once

#include "core/Delegate.h"
#include "core/ResumeRestoreManager.h"
#include "renderer/AutoInstanceList.h"

namespace Vantle
{

/// Mix-in of every object that owns objects of a rendering device: it lists the object in one
/// process-wide list while it lives, so that a lost device could be announced to each, and gives
/// the operations that free and recreate the device objects.
///
/// An object joins the list once fully built: its most derived constructor calls Register. A
/// resource whose construction spans several levels that each count themselves off starts with
/// a higher construction count and is listed when the last level has registered.
template <typename TDevice>
class DeviceResource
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

    DeviceResource() : m_nextInstance(nullptr), m_registrationCount(kConstructedCount) {}

    /// Leaves the list and withdraws any queued reset of this resource.
    virtual void ReleaseDeviceResource()
    {
        Unregister();
        ResumeRestoreManager::GetInstance()->RemovePendingTask(
            MakeDelegateOnCopy(ResetQueueHelper(nullptr, this), &ResetQueueHelper::DeviceReset));
    }

    virtual ~DeviceResource() { Unregister(); }

    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    /// The device is gone: free the objects made on it.
    virtual void DeviceLost(TDevice*) {}
    /// A new device is there: make the objects again.
    virtual void DeviceReset(TDevice*) {}
    /// Seconds a reset is expected to take.
    virtual float DeviceResetGetTimeEstimate() { return 0.0f; }

protected:
    /// Starts with a construction count of more than one level (see the class comment).
    explicit DeviceResource(int constructionCount) : m_nextInstance(nullptr), m_registrationCount(constructionCount) {}

    /// Counts one construction level off; the last one lists the resource. Registering a
    /// resource that is listed or released links nothing.
    void Register()
    {
        const int count = m_registrationCount--;
        if (count == kConstructedCount)
        {
            AutoInstanceList<DeviceResource>::GetInstance().Link(this);
        }
        else if (count <= kListedCount)
        {
            m_registrationCount = kListedCount;
        }
    }

    /// Leaves the list; only a listed resource is ever searched for.
    void Unregister()
    {
        if (m_registrationCount != kListedCount)
        {
            return;
        }
        m_registrationCount = kReleasedCount;
        AutoInstanceList<DeviceResource>::GetInstance().Unlink(this);
    }

private:
    friend class AutoInstanceList<DeviceResource>;

    static constexpr int kConstructedCount = 1;
    static constexpr int kListedCount = 0;
    static constexpr int kReleasedCount = -1;

    // Guarded by the list's lock.
    DeviceResource* m_nextInstance;
    int m_registrationCount;
};

} // namespace Vantle
