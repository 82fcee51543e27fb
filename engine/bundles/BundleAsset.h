#pragma once

#include "bundles/LoadState.h"
#include "core/base/CriticalSection.h"
#include "core/base/EventListenerList.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "core/threads/Job.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <atomic>
#include <vector>

namespace Vantle
{
namespace Bundle
{

class BundleAssetReference;

/// One loaded resource (texture, sound...) shared by every reference that names it. Loads run
/// as worker jobs; their results are taken over on the main thread through the bundle manager's
/// deferred calls. The load state moves only atomically: 0 -> 1 (LoadInternal), 1 -> 2
/// (LoadWorkerDone), any -> 3 -> 0 (UnloadInternal).
class BundleAsset : public virtual ReferenceCounter
{
public:
    typedef EventListenerList<SmartPtr<BundleAsset>> Listeners;

    BundleAsset();
    /// Kinds cancel their job and release their data; no callbacks are posted.
    ~BundleAsset() override;

    BundleAsset(BundleAsset const&) = delete;
    BundleAsset& operator=(BundleAsset const&) = delete;

    /// The canonical name (BundleManager::NormalizePath).
    virtual AsciiString const& GetName() const { return m_name; }
    /// Blocks until the current load has been taken over; runs LoadWorkerDone on this thread.
    virtual void WaitForComplete();
    virtual bool GetErrorInLoading() const { return m_errorInLoading.load(); }
    virtual void SetErrorInLoading(bool error) { m_errorInLoading.store(error); }
    /// Called by the worker job when its work is done (any thread): posts the loaded callback to
    /// the main thread. The job identifies the load, so a stale job's result is never taken.
    virtual void DoFinishedLoadingCallbacks(Job* job);
    /// Called at the end of UnloadInternal: posts the unloaded callback to the main thread.
    virtual void DoFinishedUnloadingCallbacks();

    /// Starts a load when the state is 0; does nothing in any other state.
    void LoadContent();
    LoadState::Type GetLoadState() const { return static_cast<LoadState::Type>(m_loadState.load()); }
    void SetLoadState(LoadState::Type state) { m_loadState.exchange(state); }
    /// False when the reference already uses the asset.
    bool AddUser(BundleAssetReference* reference);
    /// Removes the reference; unloads the asset when no user is left (even when the reference
    /// was not a user). True when no user is left.
    bool RemoveUser(BundleAssetReference* reference);
    u32 GetUserCount();
    bool IsUser(BundleAssetReference* reference);
    /// The reference the manager created for this asset; null empties it.
    void SetParentRef(BundleAssetReference* reference);
    /// Main thread: takes the job's result over (when it is still the current load), then tells
    /// the loaded listeners.
    void InvokeAssetLoadedCallback(SmartPtr<Job> const& job);
    /// Main thread: tells the unloaded listeners.
    void InvokeAssetUnloadedCallback();

    /// Main thread only, like the listeners.
    Listeners& GetOnLoaded() { return m_onLoaded; }
    Listeners& GetOnUnloaded() { return m_onUnloaded; }

protected:
    /// Starts a load: compare-and-swap 0 -> 1, then the kind's job is made and queued.
    virtual void LoadInternal();
    /// Releases the data; see the class comment.
    virtual void UnloadInternal();
    /// Takes the result of the current job over and sets the state to 2.
    virtual void LoadWorkerDone();

    /// The kind's job for a new load, or null.
    virtual SmartPtr<Job> CreateJob() = 0;
    /// Takes the finished job's results into the asset's fields; false when the kind's result is
    /// missing. Called under the data lock.
    virtual bool TakeResults(Job& job) = 0;
    /// Releases the kind's loaded data. Called under the data lock.
    virtual void ReleaseData() = 0;
    /// Cancels and forgets the current job.
    void CancelJob();

    /// Guards m_job and the kind's data fields, which LoadWorkerDone writes on the main thread or
    /// on a thread waiting in WaitForComplete.
    CriticalSection m_dataLock;
    AsciiString m_name;
    /// The reference entity the manager created for this asset.
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> m_parentRef;

private:
    /// Takes a finished job over unless a newer load or an unload replaced it.
    void TakeOver(SmartPtr<Job> const& job);

    std::atomic<u32> m_loadState;
    std::atomic<bool> m_errorInLoading;
    /// Not owning: a reference removes itself before it goes.
    std::vector<BundleAssetReference*> m_users;
    /// Guards m_users and the decision to unload.
    CriticalSection m_usersLock;
    SmartPtr<Job> m_job;
    Listeners m_onLoaded;
    Listeners m_onUnloaded;
};

} // namespace Bundle
} // namespace Vantle
