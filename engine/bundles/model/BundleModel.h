#pragma once

#include "bundles/BundleAsset.h"
#include "bundles/model/BundleModelSettings.h"
#include "core/base/SmartPtr.h"
#include "scene/BinModelFile.h"
#include "scene/skinned/SkinModelFile.h"

namespace Vantle
{
namespace Bundle
{

/// A model file (static ".binmodel" or skinned) with the textures its materials name and, for a
/// skinned model, the animations its settings list; shared by every request its settings cover.
class BundleModel : public BundleAsset
{
public:
    /// The canonical name and the settings it is loaded with.
    BundleModel(AsciiString const& name, BundleModelSettings const& settings);
    ~BundleModel() override;

    /// The names are equal and these settings cover the requested ones.
    bool CheckForMatch(AsciiString const& name, BundleModelSettings const& settings) const;
    BundleModelSettings const& GetSettings() const { return m_settings; }
    /// The loaded static model; null for a skinned one, before loading or after a failure.
    SmartPtr<BinModelFile> GetBinModelFile();
    /// The loaded skinned model; null for a static one, before loading or after a failure.
    SmartPtr<SkinModelFile> GetSkinModelFile();

protected:
    SmartPtr<Job> CreateJob() override;
    bool TakeResults(Job& job) override;
    void ReleaseData() override;

private:
    /// Guarded by m_dataLock.
    SmartPtr<BinModelFile> m_binModelFile;
    /// Guarded by m_dataLock.
    SmartPtr<SkinModelFile> m_skinModelFile;
    BundleModelSettings m_settings;
};

} // namespace Bundle
} // namespace Vantle
