#pragma once

#include "bundles/BundleAsset.h"
#include "bundles/BundleAssetReference.h"
#include "bundles/BundleAssetWorkerJob.h"
#include "gamecore/EntityRegistry.h"

#include <atomic>
#include <thread>

namespace BundleTestSupport
{

/// An asset kind without files: its job counts its runs and succeeds or fails as told, so the
/// load-state machine and the user counting can be watched without a GPU.
class TestAsset : public Vantle::Bundle::BundleAsset
{
public:
    explicit TestAsset(char const* name, bool succeeds = true) : m_succeeds(succeeds) { m_name = name; }

    std::atomic<int> m_jobsMade{0};
    std::atomic<int> m_jobsRun{0};
    std::atomic<int> m_unloads{0};
    /// While set, a running job waits before its work, so a test can act while it runs.
    std::atomic<bool> m_holdJobs{false};
    std::atomic<int> m_jobsStarted{0};
    bool m_succeeds;
    bool m_result = false;

    using BundleAsset::WaitForComplete;

protected:
    class Job : public Vantle::Bundle::BundleAssetWorkerJob
    {
    public:
        Job(TestAsset* asset) : BundleAssetWorkerJob(asset->GetName(), asset), m_asset(asset) {}
        bool m_result = false;

    protected:
        void DoWork() override
        {
            ++m_asset->m_jobsStarted;
            while (m_asset->m_holdJobs.load())
                std::this_thread::yield();
            ++m_asset->m_jobsRun;
            m_result = m_asset->m_succeeds;
        }

    private:
        /// Not owning: read only while the job's run holds the asset.
        TestAsset* m_asset;
    };

    Vantle::SmartPtr<Vantle::Job> CreateJob() override
    {
        ++m_jobsMade;
        return Vantle::SmartPtr<Vantle::Job>(new Job(this));
    }
    bool TakeResults(Vantle::Job& job) override
    {
        m_result = static_cast<Job&>(job).m_result;
        return m_result;
    }
    void ReleaseData() override
    {
        ++m_unloads;
        m_result = false;
    }
};

/// A reference that takes the asset the test gives it instead of asking the manager.
class TestReference : public Vantle::Bundle::BundleAssetReference
{
public:
    static TestReference* Make(char const* id, Vantle::SmartPtr<Vantle::Bundle::BundleAsset> const& asset)
    {
        TestReference* reference = Vantle::GameCore::Internal::CreateEntity<TestReference>(
            Vantle::Bundle::BundleAssetReference::GetTypeInfoStatic());
        reference->SetId(Vantle::AsciiString(id));
        reference->m_given = asset;
        return reference;
    }

    void FetchAssetFromBundleManager() override { SetAsset(m_given); }

private:
    Vantle::SmartPtr<Vantle::Bundle::BundleAsset> m_given;
};

} // namespace BundleTestSupport
