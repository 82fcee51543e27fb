#pragma once

#include "bundles/BundleAssetWorkerJob.h"
#include "core/base/SmartPtr.h"
#include "scene/AnimDataFile.h"

namespace Vantle
{
namespace Bundle
{

class BundleAnimation;

/// Reads one animation data file on a worker thread; it owns the file until the asset takes it.
class BundleAnimationWorkerJob : public BundleAssetWorkerJob
{
public:
    BundleAnimationWorkerJob(AsciiString const& name, BundleAnimation* asset);

    /// The loaded file, handed over once.
    SmartPtr<AnimDataFile> TakeAnimDataFile();

protected:
    void DoWork() override;

private:
    SmartPtr<AnimDataFile> m_animDataFile;
};

} // namespace Bundle
} // namespace Vantle
