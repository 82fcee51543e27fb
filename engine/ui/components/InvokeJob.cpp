#include "ui/components/InvokeJob.h"

#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/InvokeTarget1.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Async
{

InvokeJob::InvokeJob(WorkDelegate const& work, FinishedDelegate const& onFinished) : m_work(work), m_onFinished(onFinished)
{
}

InvokeJob::~InvokeJob()
{
    m_work.Reset();
    m_onFinished.Reset();
}

void InvokeJob::InvokeOnFinished(InvokeJobEventParameters& parameters)
{
    if (m_onFinished)
        m_onFinished(parameters);
}

void InvokeJob::Begin()
{
    m_work();
    // The finished step keeps the job alive, so it may outlive its worker and its caller.
    SmartPtr<InvokeJob> self(this);
    InvokeJobEventParameters parameters;
    parameters.m_job = self;
    typedef InvokeTarget1<InvokeJobEventParameters&, InvokeJobEventParameters> Target;
    SmartPtr<Target> target(new Target(
        FinishedDelegate([self](InvokeJobEventParameters& finished) { self->InvokeOnFinished(finished); }), parameters));
    IUserInterfaceHost* host = GetUserInterfaceHost();
    if (host != nullptr)
        host->InvokeLater(Delegate0<void>([target]() { target->Invoke(); }));
}

} // namespace Async
} // namespace QuoinUI
} // namespace Vantle
