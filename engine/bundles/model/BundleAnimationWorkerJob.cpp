/*
 * Loads an animation file by name in DoWork and keeps it until TakeAnimDataFile hands it over.
 */
#include "bundles/model/BundleAnimationWorkerJob.h"

#include "bundles/model/BundleAnimation.h"

#include <utility>

namespace Vantle
{
namespace Bundle
{

BundleAnimationWorkerJob::BundleAnimationWorkerJob(AsciiString const& name, BundleAnimation* asset)
    : BundleAssetWorkerJob(name, asset)
{
}

SmartPtr<AnimDataFile> BundleAnimationWorkerJob::TakeAnimDataFile()
{
    SmartPtr<AnimDataFile> file = std::move(m_animDataFile);
    // Cleared explicitly, so a second call returns null whatever the move left behind.
    m_animDataFile = SmartPtr<AnimDataFile>();
    return file;
}

void BundleAnimationWorkerJob::DoWork()
{
    m_animDataFile = AnimDataFile::LoadAnimDataFile(GetName());
}

} // namespace Bundle
} // namespace Vantle
