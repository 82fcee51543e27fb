/*
 * Takes a shared asset through loading, use and unloading. LoadInternal claims the load, then
 * stores and queues a job; once the job reports its end, a deferred call takes the results over
 * and tells the listeners. WaitForComplete can take them over earlier on its own thread, and the
 * deferred call then finds the state already loaded. Removing the last user cancels the job and
 * releases the data.
 */
#include "bundles/BundleAsset.h"

#include "bundles/BundleAssetReference.h"
#include "bundles/BundleAssetWorkerJob.h"
#include "bundles/BundleManager.h"

#include <algorithm>

namespace Vantle
{
namespace Bundle
{

BundleAsset::BundleAsset() : m_loadState(LoadState::LOADSTATE_UNLOADED), m_errorInLoading(false)
{
}

BundleAsset::~BundleAsset()
{
    // The job holds the asset only weakly, so it cannot outlive it here; a queued one is dropped.
    if (m_job)
        m_job->Cancel();
}

void BundleAsset::LoadContent()
{
    if (GetLoadState() == LoadState::LOADSTATE_UNLOADED)
        LoadInternal();
}

void BundleAsset::LoadInternal()
{
    u32 expected = LoadState::LOADSTATE_UNLOADED;
    // Several threads can pass the check in LoadContent together; the swap lets just one of them
    // start a job.
    if (!m_loadState.compare_exchange_strong(expected, LoadState::LOADSTATE_LOADING))
        return;
    SmartPtr<Job> job = CreateJob();
    if (!job)
    {
        // With no job the asset counts as loaded with an error, so further LoadContent calls do
        // nothing until it is unloaded.
        SetErrorInLoading(true);
        SetLoadState(LoadState::LOADSTATE_LOADED);
        return;
    }
    if (BundleAssetWorkerJob* workerJob = dynamic_cast<BundleAssetWorkerJob*>(job.Get()))
        workerJob->SetOwnerReference(m_parentRef);
    {
        ScopedCriticalSection guard(m_dataLock);
        // Stored before queueing, because TakeOver accepts only the job found here and a worker
        // may finish at once.
        m_job = job;
    }
    BundleManager::GetInstance()->QueueJob(job);
}

void BundleAsset::WaitForComplete()
{
    LoadWorkerDone();
}

void BundleAsset::LoadWorkerDone()
{
    SmartPtr<Job> job;
    {
        ScopedCriticalSection guard(m_dataLock);
        // Copied under the lock but waited on outside it, so an unload can still get in and
        // replace the job meanwhile.
        job = m_job;
    }
    TakeOver(job);
}

void BundleAsset::TakeOver(SmartPtr<Job> const& job)
{
    if (!job || GetLoadState() == LoadState::LOADSTATE_LOADED)
        return;
    job->WaitUntilDone();
    bool failed = false;
    {
        ScopedCriticalSection guard(m_dataLock);
        // An unload or a newer load replaced the job while it ran: its result is not ours.
        if (m_job != job || GetLoadState() != LoadState::LOADSTATE_LOADING)
            return;
        failed = !TakeResults(*job);
        // The error flag is set before the state, so a thread that sees the loaded state also
        // finds the flag for this load.
        SetErrorInLoading(failed);
        SetLoadState(LoadState::LOADSTATE_LOADED);
    }
    if (failed)
        BundleManager::GetInstance()->ReportProblem("Asset failed to load: ", m_name);
}

void BundleAsset::UnloadInternal()
{
    SetLoadState(LoadState::LOADSTATE_UNLOADING);
    {
        ScopedCriticalSection guard(m_dataLock);
        // CancelJob enters m_dataLock again, so this relies on the lock letting its own thread in
        // twice.
        CancelJob();
        ReleaseData();
    }
    SetLoadState(LoadState::LOADSTATE_UNLOADED);
    DoFinishedUnloadingCallbacks();
}

void BundleAsset::CancelJob()
{
    ScopedCriticalSection guard(m_dataLock);
    if (m_job)
        m_job->Cancel();
    m_job.Reset();
}

void BundleAsset::DoFinishedLoadingCallbacks(Job* job)
{
    // The captured pointers keep asset and job alive until the deferred call has run.
    SmartPtr<BundleAsset> self(this);
    SmartPtr<Job> finished(job);
    BundleManager::GetInstance()->InvokeLater(
        Delegate<void()>([self, finished]() { self->InvokeAssetLoadedCallback(finished); }));
}

void BundleAsset::DoFinishedUnloadingCallbacks()
{
    SmartPtr<BundleAsset> self(this);
    BundleManager::GetInstance()->InvokeLater(Delegate<void()>([self]() { self->InvokeAssetUnloadedCallback(); }));
}

void BundleAsset::InvokeAssetLoadedCallback(SmartPtr<Job> const& job)
{
    // Comes before the dispatch so that listeners find the results already in the asset.
    TakeOver(job);
    SmartPtr<BundleAsset> self(this);
    m_onLoaded.Dispatch(self);
}

void BundleAsset::InvokeAssetUnloadedCallback()
{
    SmartPtr<BundleAsset> self(this);
    m_onUnloaded.Dispatch(self);
}

bool BundleAsset::AddUser(BundleAssetReference* reference)
{
    ScopedCriticalSection guard(m_usersLock);
    // A reference is listed once at most, so a repeated AddUser needs no second RemoveUser.
    if (std::find(m_users.begin(), m_users.end(), reference) != m_users.end())
        return false;
    m_users.push_back(reference);
    return true;
}

bool BundleAsset::RemoveUser(BundleAssetReference* reference)
{
    ScopedCriticalSection guard(m_usersLock);
    m_users.erase(std::remove(m_users.begin(), m_users.end(), reference), m_users.end());
    if (!m_users.empty())
        return false;
    // Runs with the users lock still held, so no reference can join between the empty check and
    // the unload.
    UnloadInternal();
    return true;
}

u32 BundleAsset::GetUserCount()
{
    ScopedCriticalSection guard(m_usersLock);
    return static_cast<u32>(m_users.size());
}

bool BundleAsset::IsUser(BundleAssetReference* reference)
{
    ScopedCriticalSection guard(m_usersLock);
    return std::find(m_users.begin(), m_users.end(), reference) != m_users.end();
}

void BundleAsset::SetParentRef(BundleAssetReference* reference)
{
    if (reference == nullptr)
        m_parentRef.Clear();
    else
        m_parentRef = reference;
}

} // namespace Bundle
} // namespace Vantle
