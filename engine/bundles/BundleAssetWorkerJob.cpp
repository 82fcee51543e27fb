/*
 * Runs an asset's load as a job: it locks the weakly held asset, works only while that is still
 * loading, and then reports completion.
 */
#include "bundles/BundleAssetWorkerJob.h"

#include "bundles/BundleAsset.h"

namespace Vantle
{
namespace Bundle
{

BundleAssetWorkerJob::BundleAssetWorkerJob(AsciiString const& name, BundleAsset* asset) : m_name(name), m_asset(asset)
{
}

void BundleAssetWorkerJob::Begin()
{
    SmartPtr<BundleAsset> asset = m_asset.Lock();
    if (!asset)
        return;
    if (asset->GetLoadState() == LoadState::LOADSTATE_LOADING)
        DoWork();
    asset->DoFinishedLoadingCallbacks(this);
}

} // namespace Bundle
} // namespace Vantle
