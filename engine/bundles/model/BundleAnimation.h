#pragma once

#include "bundles/BundleAsset.h"
#include "core/base/SmartPtr.h"
#include "scene/AnimDataFile.h"

namespace Vantle
{
namespace Bundle
{

/// One animation data file, shared by every reference and model that names it.
class BundleAnimation : public BundleAsset
{
public:
    explicit BundleAnimation(AsciiString const& name);
    ~BundleAnimation() override;

    /// The names are equal byte for byte.
    bool CheckForMatch(AsciiString const& name) const { return m_name.Equals(name); }
    /// The loaded file; null until loaded or when it failed to load.
    SmartPtr<AnimDataFile> GetAnimDataFile();

protected:
    SmartPtr<Job> CreateJob() override;
    bool TakeResults(Job& job) override;
    void ReleaseData() override;

private:
    /// Guarded by m_dataLock.
    SmartPtr<AnimDataFile> m_animDataFile;
};

} // namespace Bundle
} // namespace Vantle
