#pragma once

#include "bundles/BundleAsset.h"

namespace Vantle
{
namespace Bundle
{

/// A sound kept resident by the sound manager while the asset is loaded: loading asks the sound
/// manager to preload it, unloading asks it to drop it. It holds no sound data itself and is
/// never in the error state; a sound that cannot be found shows only in the sound manager.
class BundleSound : public BundleAsset
{
public:
    explicit BundleSound(AsciiString const& name);
    ~BundleSound() override;

    /// The names are equal byte for byte.
    bool CheckForMatch(AsciiString const& name) const { return m_name.Equals(name); }

    /// The factory the bundle manager makes sound assets with.
    static SmartPtr<BundleAsset> Create(AsciiString const& name);

protected:
    void UnloadInternal() override;
    SmartPtr<Job> CreateJob() override;
    bool TakeResults(Job& job) override;
    void ReleaseData() override {}
};

} // namespace Bundle
} // namespace Vantle
