/*
 * Holds one animation file that a worker job loads: CreateJob starts from the name, and
 * TakeResults moves the file out of the job and reports failure when there is none.
 */
#include "bundles/model/BundleAnimation.h"

#include "bundles/model/BundleAnimationWorkerJob.h"

namespace Vantle
{
namespace Bundle
{

BundleAnimation::BundleAnimation(AsciiString const& name)
{
    m_name = name;
}

BundleAnimation::~BundleAnimation()
{
    // The job was given a raw pointer to this asset.
    CancelJob();
}

SmartPtr<AnimDataFile> BundleAnimation::GetAnimDataFile()
{
    ScopedCriticalSection guard(m_dataLock);
    return m_animDataFile;
}

SmartPtr<Job> BundleAnimation::CreateJob()
{
    return SmartPtr<Job>(new BundleAnimationWorkerJob(m_name, this));
}

bool BundleAnimation::TakeResults(Job& job)
{
    m_animDataFile = static_cast<BundleAnimationWorkerJob&>(job).TakeAnimDataFile();
    return bool(m_animDataFile);
}

void BundleAnimation::ReleaseData()
{
    m_animDataFile = SmartPtr<AnimDataFile>();
}

} // namespace Bundle
} // namespace Vantle
