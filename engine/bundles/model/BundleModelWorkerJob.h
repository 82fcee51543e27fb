#pragma once

#include "bundles/BundleAssetWorkerJob.h"
#include "bundles/BundleTexture.h"
#include "bundles/model/BundleModelSettings.h"
#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"
#include "scene/BinModelFile.h"
#include "scene/RendererMaterial.h"
#include "scene/skinned/SkinModelFile.h"

#include <vector>

namespace Vantle
{

class Texture2D;

namespace Bundle
{

class BundleModel;

/// Loads a model file on a worker thread, with the textures its materials name and the
/// animations its settings list, each loaded there unless another worker already is.
class BundleModelWorkerJob : public BundleAssetWorkerJob
{
public:
    BundleModelWorkerJob(AsciiString const& name, BundleModel* asset, bool isBinModel, BundleModelSettings const& settings);

    /// Appends the material's diffuse, gloss-map, normal-map, second diffuse and toon texture
    /// names that are neither empty nor "none"; duplicates stay.
    static void ExtractTextureListFromMaterial(RendererMaterial const& material, std::vector<AsciiString>& names);
    /// The texture of the first live handle whose asset has the canonical name; null when none
    /// matches or its texture is not loaded.
    static SmartPtr<Texture2D> FindTexture(AsciiString const& name, std::vector<BundleTexturePtr> const& textures);
    /// Sets every named texture slot of the material (diffuse, second diffuse, toon, gloss map,
    /// normal map) to what FindTexture gives, null included.
    static void HookUpMaterialTextures(RendererMaterial& material, std::vector<BundleTexturePtr> const& textures);

    /// Prepares, off the main thread, the scene materials of a loaded model (one of the two files
    /// is set) and appends them in surface order. The 3D world scene, which sits above the model
    /// assets, registers it; without one no materials are prepared.
    typedef void (*SceneMaterialPreparer)(SmartPtr<SkinModelFile> const& skinModelFile,
                                          SmartPtr<BinModelFile> const& binModelFile,
                                          std::vector<SmartPtr<RendererMaterial>>& materials);
    static void SetSceneMaterialPreparer(SceneMaterialPreparer preparer);

    /// Results, taken over by the asset on the main thread.
    SmartPtr<BinModelFile> m_binModelFile;
    SmartPtr<SkinModelFile> m_skinModelFile;
    /// Scene materials prepared off the main thread; their shader programs are refreshed by the
    /// asset when it takes the load over.
    std::vector<SmartPtr<RendererMaterial>> m_sceneMaterials;

protected:
    void DoWork() override;

private:
    /// Requests every texture the materials name, keeping the handles given.
    void RequestTextures(std::vector<RendererMaterial*> const& materials, std::vector<BundleTexturePtr>& textures);

    bool m_isBinModel;
    BundleModelSettings m_settings;
};

} // namespace Bundle
} // namespace Vantle
