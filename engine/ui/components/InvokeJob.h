#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/threads/Job.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Async
{

class InvokeJob;

/// What a finished step is told: the job that finished.
struct InvokeJobEventParameters
{
    SmartPtr<InvokeJob> m_job;
};

/// Runs slow work on a worker thread and hands its finished step to the UI manager's invoke-later
/// queue, so that the step runs on the main thread during the UI update. The work must not touch
/// the component tree.
class InvokeJob : public Job
{
public:
    typedef Delegate0<void> WorkDelegate;
    typedef Delegate<void(InvokeJobEventParameters&)> FinishedDelegate;

    InvokeJob(WorkDelegate const& work, FinishedDelegate const& onFinished);
    ~InvokeJob() override;

    /// Calls the finished delegate; nothing when it is unbound.
    void InvokeOnFinished(InvokeJobEventParameters& parameters);

protected:
    void Begin() override;

private:
    WorkDelegate m_work;
    FinishedDelegate m_onFinished;
};

} // namespace Async
} // namespace QuoinUI
} // namespace Vantle
