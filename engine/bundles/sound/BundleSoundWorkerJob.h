#pragma once

#include "bundles/BundleAssetWorkerJob.h"

namespace Vantle
{
namespace Bundle
{

class BundleSound;

/// Preloads a sound into the sound manager's cache on a worker thread; it has no result.
class BundleSoundWorkerJob : public BundleAssetWorkerJob
{
public:
    BundleSoundWorkerJob(AsciiString const& name, BundleSound* asset);

protected:
    void DoWork() override;
};

} // namespace Bundle
} // namespace Vantle
