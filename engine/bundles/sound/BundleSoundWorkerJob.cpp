#include "bundles/sound/BundleSoundWorkerJob.h"

#include "audio/sound/SoundManager.h"
#include "bundles/sound/BundleSound.h"

namespace Vantle
{
namespace Bundle
{

BundleSoundWorkerJob::BundleSoundWorkerJob(AsciiString const& name, BundleSound* asset) : BundleAssetWorkerJob(name, asset)
{
}

void BundleSoundWorkerJob::DoWork()
{
    SoundManager::GetInstance()->PreLoadSound(GetName()._GetPtr());
}

} // namespace Bundle
} // namespace Vantle
