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
    // A worker thread: the manager stays until the preload is done, and a game already ended
    // loads nothing.
    SoundManager::ScopedUse const sound;
    if (sound)
    {
        sound->PreLoadSound(GetName()._GetPtr());
    }
}

} // namespace Bundle
} // namespace Vantle
