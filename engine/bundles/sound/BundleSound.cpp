#include "bundles/sound/BundleSound.h"

#include "audio/sound/SoundManager.h"
#include "bundles/BundleManager.h"
#include "bundles/sound/BundleSoundWorkerJob.h"

namespace Vantle
{
namespace Bundle
{

namespace
{
/// Installs the sound kind in the bundle manager, which sits below the audio areas.
struct SoundKindRegistration
{
    SoundKindRegistration() { BundleManager::SetSoundAssetFactory(&BundleSound::Create); }
};
SoundKindRegistration s_soundKindRegistration;
} // namespace

BundleSound::BundleSound(AsciiString const& name)
{
    m_name = name;
}

BundleSound::~BundleSound()
{
    CancelJob();
}

SmartPtr<BundleAsset> BundleSound::Create(AsciiString const& name)
{
    return SmartPtr<BundleAsset>(new BundleSound(name));
}

SmartPtr<Job> BundleSound::CreateJob()
{
    return SmartPtr<Job>(new BundleSoundWorkerJob(m_name, this));
}

bool BundleSound::TakeResults(Job&)
{
    // A sound the sound manager cannot load is its own concern: the asset is never in error.
    return true;
}

void BundleSound::UnloadInternal()
{
    SetLoadState(LoadState::LOADSTATE_UNLOADING);
    CancelJob();
    // Unloaded after the sound manager's end (at shutdown) there is no library left to leave.
    if (SoundManager* sound = SoundManager::GetInstance())
    {
        sound->UnloadSound(m_name._GetPtr());
    }
    SetLoadState(LoadState::LOADSTATE_UNLOADED);
    DoFinishedUnloadingCallbacks();
}

} // namespace Bundle
} // namespace Vantle
