/*
 * Exercises loading and unloading of assets through the references that use them. Loading a bundle
 * or a reference makes it a user of its asset. The first user queues a job on a work group, and
 * the job posts its completion to m_queue, where it waits until the test thread pumps. Unloading
 * gives the user up, and the last one to go unloads the asset. Bundle status is a separate, cached
 * value that needs a refresh before it reflects the assets. Tests that need a job to stay queued
 * swap in a group without workers.
 */
#include "BundleTestSupport.h"
#include "TestAssetKind.h"

#include "bundles/BundleEntity.h"
#include "bundles/BundleFolder.h"
#include "core/threads/WorkGroup.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"

#include <json/value.h>

namespace
{

using namespace Vantle;
using namespace Vantle::Bundle;
using BundleTestSupport::BundleFixture;
using BundleTestSupport::TestAsset;
using BundleTestSupport::TestReference;

class BundleAssetTest : public BundleFixture
{
protected:
    // The tree has to exist before the bundle is requested, because LoadOrCreateBundle returns
    // null until LoadBundleManager has run.
    void SetUp() override
    {
        BundleFixture::SetUp();
        Manager()->LoadBundleManager();
        m_bundle = Manager()->LoadOrCreateBundle(AsciiString("Test"), false);
    }

    /// Keeps jobs queued: a group without workers runs a job only when someone waits for it.
    void UseIdleWorkGroup() { Manager()->SetWorkGroup(&m_idleGroup); }

    // Without a parent the reference goes under m_bundle, so the bundle's own LoadContent and
    // UnloadContent reach it. The returned pointer does not own the reference: the tree holds it
    // until a test destroys or detaches it.
    TestReference* AddReference(char const* id, SmartPtr<BundleAsset> const& asset, GameCore::GameCoreEntity* parent = nullptr)
    {
        TestReference* reference = TestReference::Make(id, asset);
        (parent != nullptr ? parent : m_bundle)->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return reference;
    }

    bool Loaded(TestAsset const& asset) { return asset.GetLoadState() == LoadState::LOADSTATE_LOADED; }

    /// Counts the asset's own notifications; the counters outlive the test body, since the
    /// tree's teardown still notifies the asset's listeners.
    void Watch(TestAsset& asset)
    {
        asset.GetOnLoaded().Add(
            [this](SmartPtr<BundleAsset>)
            {
                // Recorded so that a test can tell which thread ran the listener. The value means
                // something once m_loadedCalls is above zero.
                m_loadedThread = AbstractGenericThread::GetCurrentThreadID();
                ++m_loadedCalls;
            });
        asset.GetOnUnloaded().Add([this](SmartPtr<BundleAsset>) { ++m_unloadedCalls; });
    }

    // The manager gets this group by address, so it must stay alive for as long as the manager may
    // queue jobs on it.
    WorkGroup m_idleGroup;
    BundleEntity* m_bundle = nullptr;
    int m_loadedCalls = 0;
    int m_unloadedCalls = 0;
    AbstractGenericThread::ThreadID m_loadedThread{};
};

// The second reference joins the load already under way: two users, but one job. On the way back
// the count goes from 2 to 1 to 0, and m_unloads reads 1 because the first release leaves the
// asset alone.
TEST_F(BundleAssetTest, TwoReferencesShareOneLoadAndUnloadItOnce)
{
    SmartPtr<TestAsset> asset(new TestAsset("shared"));
    AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    AddReference("b", SmartPtr<BundleAsset>(asset.Get()));
    m_bundle->LoadContent();
    EXPECT_EQ(asset->GetUserCount(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*asset); }));
    EXPECT_EQ(asset->m_jobsMade.load(), 1);
    EXPECT_EQ(asset->m_jobsRun.load(), 1);

    // UpdateStatus asks for a refresh and Update carries it out. IsContentLoaded returns the value
    // from the last refresh, so both come before the check.
    m_bundle->UpdateStatus();
    m_bundle->Update();
    EXPECT_TRUE(m_bundle->IsContentLoaded());

    m_bundle->UnloadContent();
    EXPECT_EQ(asset->GetUserCount(), 0u);
    EXPECT_EQ(asset->m_unloads.load(), 1);
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
}

TEST_F(BundleAssetTest, LoadingTwiceAddsNoUserAndQueuesNoSecondJob)
{
    SmartPtr<TestAsset> asset(new TestAsset("twice"));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    int loaded = 0;
    reference->GetOnAssetLoaded().Add([&](BundleAssetReference*) { ++loaded; });
    reference->LoadContent();
    reference->LoadContent();
    EXPECT_EQ(asset->GetUserCount(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return loaded == 1; }));
    // This load finds the asset already loaded and the reference already a user. The job count is
    // read before the unload below, since loading again after that is a new load.
    reference->LoadContent();
    EXPECT_EQ(asset->m_jobsMade.load(), 1);
    // One subscription however often it loads: a second notification never comes.
    reference->UnloadContent();
    reference->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return asset->GetLoadState() == LoadState::LOADSTATE_LOADED; }));
    // The wait above stops as soon as the state changes. One more pump delivers whatever is still
    // queued, so a doubled subscription would show up as a count above 2.
    m_queue.Pump();
    EXPECT_EQ(loaded, 2);
}

TEST_F(BundleAssetTest, CompletionArrivesOnTheMainThreadWhenItPumps)
{
    SmartPtr<TestAsset> asset(new TestAsset("main"));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    Watch(*asset);
    reference->LoadContent();
    // This must not be PumpUntil, which would deliver the completion too early. Both conditions
    // are needed because the job may count itself as run before its completion reaches the queue.
    ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return asset->m_jobsRun.load() == 1 && m_queue.GetPending() == 1; }));
    // The job is done, but its result waits for the main thread.
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_LOADING);
    EXPECT_EQ(m_loadedCalls, 0);
    m_queue.Pump();
    EXPECT_EQ(m_loadedCalls, 1);
    // Thread ids are opaque in pthreads, so they are compared with pthread_equal and not with ==.
    EXPECT_TRUE(pthread_equal(m_loadedThread, m_mainThread));
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_LOADED);
}

// With no workers the job is certain to be still queued when the unload arrives, which makes the
// cancel path repeatable. The state changes at once, while the listeners are checked after a pump.
TEST_F(BundleAssetTest, UnloadingAQueuedLoadCancelsItsJob)
{
    UseIdleWorkGroup();
    SmartPtr<TestAsset> asset(new TestAsset("queued"));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    Watch(*asset);
    reference->LoadContent();
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_LOADING);
    reference->UnloadContent();
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
    m_queue.Pump();
    EXPECT_EQ(m_unloadedCalls, 1);
    // Waiting is what would run a job left in the idle group. The zero that follows therefore
    // shows that the job was cancelled, not just that nobody had picked it up.
    asset->WaitForComplete();
    EXPECT_EQ(asset->m_jobsRun.load(), 0);
}

TEST_F(BundleAssetTest, WaitingForALoadTakesItOverOnTheWaitingThread)
{
    UseIdleWorkGroup();
    SmartPtr<TestAsset> asset(new TestAsset("wait"));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    int loaded = 0;
    reference->GetOnAssetLoaded().Add([&](BundleAssetReference*) { ++loaded; });
    reference->LoadContent();
    // The wait runs the queued job on this thread and takes its result over, so the asset is
    // loaded on return. Listeners are not told yet: their notification is still in m_queue, hence
    // the zero below.
    asset->WaitForComplete();
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_LOADED);
    EXPECT_TRUE(asset->m_result);
    EXPECT_EQ(loaded, 0);
    // The posted callback then finds the load taken over and only tells the listeners.
    m_queue.Pump();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(asset->m_jobsRun.load(), 1);
}

TEST_F(BundleAssetTest, UnloadingANonUserOfAnUnusedAssetUnloadsItAgain)
{
    SmartPtr<TestAsset> asset(new TestAsset("again"));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    reference->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*asset); }));
    reference->UnloadContent();
    // Delivers the first unload's notification before Watch adds its counters, so that
    // m_unloadedCalls covers the second unload alone.
    m_queue.Pump();
    Watch(*asset);
    // The reference is no longer a user and the asset has none left. The call still goes through
    // to the asset, taking m_unloads from 1 to 2 and notifying the listeners again.
    reference->UnloadContent();
    EXPECT_EQ(asset->m_unloads.load(), 2);
    m_queue.Pump();
    EXPECT_EQ(m_unloadedCalls, 1);
}

TEST_F(BundleAssetTest, FailedLoadIsReportedOnceAndNotRetried)
{
    SmartPtr<TestAsset> broken(new TestAsset("broken.tex", false));
    SmartPtr<TestAsset> fine(new TestAsset("fine.tex"));
    TestReference* brokenReference = AddReference("broken", SmartPtr<BundleAsset>(broken.Get()));
    AddReference("fine", SmartPtr<BundleAsset>(fine.Get()));
    m_bundle->LoadContent();
    // A failed load also ends in the loaded state and differs by its error flag, so one condition
    // can wait for both assets.
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*broken) && Loaded(*fine); }));
    EXPECT_TRUE(broken->GetErrorInLoading());
    EXPECT_FALSE(fine->GetErrorInLoading());
    // The reference already uses the broken asset, so asking again makes no second job and adds no
    // second report.
    brokenReference->LoadContent();
    EXPECT_EQ(broken->m_jobsMade.load(), 1);
    EXPECT_EQ(CountReports("Asset failed to load: broken.tex"), 1u);
    EXPECT_EQ(m_reports.size(), 1u);
}

TEST_F(BundleAssetTest, LastReferenceGoneUnloadsTheAsset)
{
    SmartPtr<TestAsset> asset(new TestAsset("last"));
    TestReference* first = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    TestReference* second = AddReference("b", SmartPtr<BundleAsset>(asset.Get()));
    m_bundle->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*asset); }));
    // Destroying a reference gives up its use of the asset. With two users the count drops to 1
    // and the asset stays loaded; destroying the second brings it to 0 and unloads it.
    GameCore::DestroyEntity(first);
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_LOADED);
    EXPECT_EQ(asset->GetUserCount(), 1u);
    EXPECT_EQ(asset->m_unloads.load(), 0);
    GameCore::DestroyEntity(second);
    EXPECT_EQ(asset->GetUserCount(), 0u);
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
    // A lower bound, because a reference may unload more than once while it is torn down, and
    // unloading an asset without users counts again.
    EXPECT_GE(asset->m_unloads.load(), 1);
}

TEST_F(BundleAssetTest, ReferenceRemovedWhileLoadingLetsGoAndListenersStillFire)
{
    SmartPtr<TestAsset> asset(new TestAsset("moving"));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    Watch(*asset);
    // Has to be set before the load starts, so that the job is caught in the middle of its run.
    asset->m_holdJobs = true;
    reference->LoadContent();
    // Once the job has started it can no longer be cancelled from the queue, so the detach below
    // meets a load that is really running.
    ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return asset->m_jobsStarted.load() == 1; }));
    reference->DetachFromParent();
    EXPECT_EQ(asset->GetUserCount(), 0u);
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
    asset->m_holdJobs = false;
    // The running job ends and its loaded notification still comes, without taking a result over.
    ASSERT_TRUE(PumpUntil([&] { return m_loadedCalls == 1; }));
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
    EXPECT_FALSE(asset->m_result);
    // A detached reference is outside the tree, so the tree's teardown does not reach it and the
    // test destroys it itself.
    GameCore::DestroyEntity(reference);
}

TEST_F(BundleAssetTest, BundleStatusFollowsItsReferences)
{
    UseIdleWorkGroup();
    SmartPtr<TestAsset> asset(new TestAsset("status"));
    AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    m_bundle->LoadContent();
    m_bundle->UpdateStatus();
    m_bundle->Update();
    EXPECT_FALSE(m_bundle->IsContentLoaded());
    // Runs the queued job here. The pump after it delivers the completion, and that is what marks
    // the bundle, so no UpdateStatus call is needed before the next Update.
    asset->WaitForComplete();
    m_queue.Pump();
    // The finished load marked the bundle dirty: the next refresh shows it loaded.
    m_bundle->Update();
    EXPECT_TRUE(m_bundle->IsContentLoaded());
}

TEST_F(BundleAssetTest, BundleLoadedElsewhereIsUnloadedByAutoUnloadAndOthersKeepTheAsset)
{
    SmartPtr<TestAsset> asset(new TestAsset("elsewhere"));
    BundleEntity* keeper = Manager()->LoadOrCreateBundle(AsciiString("Keeper"), false);
    AddReference("keep", SmartPtr<BundleAsset>(asset.Get()), keeper);
    TestReference* idle = AddReference("idle", SmartPtr<BundleAsset>(asset.Get()));
    keeper->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*asset); }));
    // The count goes from 1 to 2 and back to 1, leaving m_bundle with a reference that does not
    // use the asset while the keeper still does.
    idle->LoadContent();
    idle->UnloadContent();
    m_bundle->UpdateStatus();
    m_bundle->Update();
    // Status looks at whether the assets are loaded, not at who loaded them, so m_bundle reads as
    // loaded through the keeper's work.
    EXPECT_TRUE(m_bundle->IsContentLoaded());
    m_bundle->SetAutoUnload(true);
    Manager()->Update(0.0f);
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_LOADED);
    // The automatic unload reaches a reference that is not a user. It must not take the keeper's
    // use away, so the count stays at 1.
    EXPECT_EQ(asset->GetUserCount(), 1u);
}

TEST_F(BundleAssetTest, AutoUnloadUnloadsALoadedBundleWithoutDependant)
{
    SmartPtr<TestAsset> asset(new TestAsset("auto"));
    AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    m_bundle->SetAutoUnload(true);
    m_bundle->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*asset); }));
    // A single manager update is enough: the finished load has already marked the bundle for a
    // refresh, and no dependant holds it back.
    Manager()->Update(0.0f);
    EXPECT_EQ(asset->GetUserCount(), 0u);
    EXPECT_EQ(asset->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
}

// A folder has no asset to wait for. If it counted as unfinished, a bundle holding one could not
// become loaded.
TEST_F(BundleAssetTest, FoldersCountAsSatisfied)
{
    BundleEntity* folders = Manager()->LoadOrCreateBundle(AsciiString("Folders"), false);
    GameCore::GameCoreEntity* folder = BundleFolder::Builder().Create();
    folders->AddChild(folder, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    folders->LoadContent();
    folders->UpdateStatus();
    folders->Update();
    EXPECT_TRUE(folders->IsContentLoaded());
}

TEST_F(BundleAssetTest, DebugBodyShowsTheAsset)
{
    TestReference* empty = AddReference("empty", SmartPtr<BundleAsset>());
    // Without an asset the entry is the plain text NULL, whereas with one it is an object, so
    // readers must check which they have before looking up fields.
    EXPECT_EQ(empty->GetDebugStrBody()["m_asset"].asString(), "NULL");
    SmartPtr<TestAsset> asset(new TestAsset("debug", false));
    TestReference* reference = AddReference("a", SmartPtr<BundleAsset>(asset.Get()));
    reference->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*asset); }));
    Json::Value const body = reference->GetDebugStrBody();
    EXPECT_TRUE(body["m_isUsingAsset"].asBool());
    EXPECT_EQ(body["m_asset"]["loadState"].asString(), "Loaded");
    // The error flag is written as text, unlike m_isUsingAsset, which is a JSON boolean. The load
    // state still says Loaded for this failed asset.
    EXPECT_EQ(body["m_asset"]["errorInLoading"].asString(), "TRUE");
    EXPECT_EQ(body["m_asset"]["userCount"].asUInt(), 1u);
    EXPECT_EQ(body["m_asset"]["fileName"].asString(), "debug");
}

} // namespace
