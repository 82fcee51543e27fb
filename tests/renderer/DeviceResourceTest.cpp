/*
 * Checks the shared list of device resources and the withdrawal of their queued resets. A resource
 * joins the list once its last construction level has registered, and leaves it on release or
 * destruction. Walking the list calls the virtual Register on its entries, which the test class
 * overrides to see who was reached. The list outlives a single test, so the exact counts need
 * every test to leave no resource behind.
 */
#include "renderer/DeviceResource.h"

#include "core/runtime/ResumeRestoreManager.h"
#include "renderer/DisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
namespace DeviceResourceTestLocal
{
using Vantle::DisplayManager;
typedef Vantle::DeviceResource<DisplayManager> Resource;

/// A resource that registers itself after the given number of construction levels, records the
/// device it was reset with and notes when a walk of the list reaches it.
class TestResource : public Resource
{
public:
    explicit TestResource(int levels = 1)
        : Resource(levels), m_resetDevice(nullptr), m_resetCount(0), m_walked(false)
    {
    }

    // The qualified call skips the override below, so registering during construction is not
    // mistaken for a visit by a walk.
    void CountLevelOff() { Resource::Register(); }

    // Reached through the walk. It passes the call on to the base, so a listed resource registers
    // again on each walk and must still be linked only once.
    void Register() override
    {
        m_walked = true;
        ++s_walkedCount;
        Resource::Register();
    }

    void DeviceReset(DisplayManager* device) override
    {
        m_resetDevice = device;
        ++m_resetCount;
    }

    DisplayManager* m_resetDevice;
    int m_resetCount;
    bool m_walked;
    static int s_walkedCount;
};

int TestResource::s_walkedCount = 0;

// The flag is cleared first, because a mark left by an earlier walk would make a released resource
// look listed.
bool IsListed(TestResource& resource)
{
    resource.m_walked = false;
    Resource::Walk();
    return resource.m_walked;
}

// The counter is static and shared by all test resources, so it starts from zero before each walk.
int CountListed()
{
    TestResource::s_walkedCount = 0;
    Resource::Walk();
    return TestResource::s_walkedCount;
}

// The helper is a temporary that ends with this statement, so the delegate needs its own copy. It
// refers to the resource by pointer, so the task must be withdrawn before the resource dies.
Vantle::Delegate<void()> QueuedReset(DisplayManager* device, Resource* resource)
{
    return Vantle::MakeDelegateOnCopy(Resource::ResetQueueHelper(device, resource),
                                      &Resource::ResetQueueHelper::DeviceReset);
}

TEST(DeviceResourceTest, ResourceIsListedOnceRegisteredAndLeavesWhenDestroyed)
{
    auto resource = std::make_unique<TestResource>();
    EXPECT_FALSE(IsListed(*resource));
    resource->CountLevelOff();
    EXPECT_TRUE(IsListed(*resource));

    EXPECT_EQ(CountListed(), 1);
    resource.reset();
    // The object is gone and cannot be asked for its flag, so the count shows that it left.
    EXPECT_EQ(CountListed(), 0);
}

TEST(DeviceResourceTest, ResourceIsListedOnlyWhenTheLastConstructionLevelRegisters)
{
    TestResource resource(3);
    resource.CountLevelOff();
    resource.CountLevelOff();
    EXPECT_FALSE(IsListed(resource));
    resource.CountLevelOff();
    EXPECT_TRUE(IsListed(resource));
}

TEST(DeviceResourceTest, RegisteringTwiceLinksOnceAndReleasingTwiceDoesNothingMore)
{
    // A neighbour is registered on either side, so a double link or double unlink that damaged the
    // chain would show up in them.
    TestResource first;
    TestResource resource;
    TestResource last;
    first.CountLevelOff();
    resource.CountLevelOff();
    // The single level is already used up, so this extra call must not link the resource again.
    resource.CountLevelOff();
    last.CountLevelOff();

    resource.ReleaseDeviceResource();
    EXPECT_FALSE(IsListed(resource));
    EXPECT_TRUE(IsListed(first));
    EXPECT_TRUE(IsListed(last));

    resource.ReleaseDeviceResource();
    EXPECT_FALSE(IsListed(resource));
    EXPECT_TRUE(IsListed(first));
    EXPECT_TRUE(IsListed(last));
}

TEST(DeviceResourceTest, UnregisteredResourceLeavesTheListUntouched)
{
    TestResource listed;
    listed.CountLevelOff();
    {
        // Leaving the scope also runs the destructor, so both ways out of the list are tried on a
        // resource that was never in it.
        TestResource neverRegistered;
        neverRegistered.ReleaseDeviceResource();
    }
    EXPECT_TRUE(IsListed(listed));
    EXPECT_EQ(CountListed(), 1);
}

TEST(DeviceResourceTest, WalkingTheListLeavesListedResourcesListed)
{
    TestResource resource;
    resource.CountLevelOff();
    CountListed();
    CountListed();
    EXPECT_TRUE(IsListed(resource));
    // Had the walks linked the resource again, one release would not bring the count to zero.
    resource.ReleaseDeviceResource();
    EXPECT_EQ(CountListed(), 0);
}

TEST(DeviceResourceTest, ReleaseWithdrawsOnlyThisResourcesQueuedResetWhateverItsDevice)
{
    Vantle::ResumeRestoreManager* const resume = Vantle::ResumeRestoreManager::GetInstance();
    // The manager is shared, so the test compares against the tasks already waiting instead of
    // assuming none.
    const std::size_t tasksBefore = resume->GetPendingTaskCount();
    DisplayManager* const device = DisplayManager::GetInstance();
    TestResource released;
    TestResource kept;
    released.CountLevelOff();
    kept.CountLevelOff();
    // Both tasks carry the same device, so only the resource can tell them apart.
    resume->AddPendingTask(QueuedReset(device, &released));
    resume->AddPendingTask(QueuedReset(device, &kept));

    released.ReleaseDeviceResource();

    ASSERT_EQ(resume->GetPendingTaskCount(), tasksBefore + 1);
    // Copied by value, because the task is removed from the manager before it is run.
    const Vantle::Delegate<void()> remaining = resume->GetPendingTasks().back();
    resume->RemovePendingTask(remaining);
    remaining();
    EXPECT_EQ(kept.m_resetCount, 1);
    EXPECT_EQ(kept.m_resetDevice, device);
    EXPECT_EQ(released.m_resetCount, 0);
}

TEST(DeviceResourceTest, ResourcesMadeAndDestroyedOnManyThreadsKeepTheListWhole)
{
    const int kThreads = 4;
    const int kResourcesEach = 500;
    TestResource witness;
    witness.CountLevelOff();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        // Nothing is captured: kResourcesEach is a constant whose value can be used directly.
        threads.emplace_back([] {
            std::vector<std::unique_ptr<TestResource>> made;
            for (int index = 0; index < kResourcesEach; ++index)
            {
                made.push_back(std::make_unique<TestResource>());
                made.back()->CountLevelOff();
                // Every even index destroys the oldest resource, 250 of 500 per thread, so
                // additions and removals interleave. The other 250 go when the vector does.
                if (index % 2 == 0)
                {
                    made.front().reset();
                    made.erase(made.begin());
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_TRUE(IsListed(witness));
    // Of the 2000 resources made by the threads none may remain, which leaves the witness alone.
    EXPECT_EQ(CountListed(), 1);
}

} // namespace DeviceResourceTestLocal
} // namespace
