/*
 * Loads one model file on a worker thread and leaves it, textured and ready, in the result members
 * for the asset to take over. DoWork has one path for static models and one for skinned ones. Both
 * collect pointers to the meshes' materials, request the textures those name, wait for them, write
 * them into the materials and then run the registered scene material preparer. The skinned path
 * also loads the listed animations and attaches them before that last step. A failed load shows as
 * a null file member rather than as an error code.
 */
#include "bundles/model/BundleModelWorkerJob.h"

#include "bundles/BundleManager.h"
#include "bundles/model/BundleAnimation.h"
#include "bundles/model/BundleModel.h"
#include "renderer/Texture2D.h"
#include "scene/AnimDataFile.h"

#include <atomic>
#include <cstring>

namespace
{
namespace BundleModelWorkerJobLocal
{
char const* const kNoTexture = "none";
const bool kWrap = true;
// Texture::Pow2RescaleMethod "Scale".
const u32 kRescaleScale = 1;
const bool kMipMaps = true;
const bool kFilter = true;
const bool kCreateReference = true;

// The comparison is case-sensitive, so "None" counts as a real texture name.
bool Names(Vantle::AsciiString const& name)
{
    return !name.IsEmpty() && std::strcmp(name._GetPtr(), kNoTexture) != 0;
}

// Loads a sub-asset on this thread unless another worker already is, and waits for it.
void LoadAndWait(Vantle::SmartPtr<Vantle::Bundle::BundleAsset> const& asset)
{
    // Callers pass a freshly locked weak handle, which is null if the asset has gone since it was
    // requested.
    if (!asset)
    {
        return;
    }
    asset->LoadContent();
    asset->WaitForComplete();
}

// Set once at start-up by a static registration, read by the workers.
std::atomic<Vantle::Bundle::BundleModelWorkerJob::SceneMaterialPreparer> s_sceneMaterialPreparer{nullptr};

void PrepareSceneMaterials(Vantle::SmartPtr<Vantle::SkinModelFile> const& skinModelFile,
                           Vantle::SmartPtr<Vantle::BinModelFile> const& binModelFile,
                           std::vector<Vantle::SmartPtr<Vantle::RendererMaterial>>& materials)
{
    // The pointer is read once, so the null check and the call see the same value even if another
    // thread stores a new one in between.
    Vantle::Bundle::BundleModelWorkerJob::SceneMaterialPreparer const preparer = s_sceneMaterialPreparer.load();
    if (preparer != nullptr)
    {
        preparer(skinModelFile, binModelFile, materials);
    }
}
} // namespace BundleModelWorkerJobLocal
} // namespace

namespace Vantle
{
namespace Bundle
{

void BundleModelWorkerJob::SetSceneMaterialPreparer(SceneMaterialPreparer preparer)
{
    BundleModelWorkerJobLocal::s_sceneMaterialPreparer.store(preparer);
}

// The settings are copied, so the worker reads its own set whatever happens to the caller's
// afterwards.
BundleModelWorkerJob::BundleModelWorkerJob(AsciiString const& name, BundleModel* asset, bool isBinModel,
                                           BundleModelSettings const& settings)
    : BundleAssetWorkerJob(name, asset), m_isBinModel(isBinModel), m_settings(settings)
{
}

void BundleModelWorkerJob::ExtractTextureListFromMaterial(RendererMaterial const& material, std::vector<AsciiString>& names)
{
    AsciiString const* const slots[] = {&material.GetDiffuseTextureName(), &material.GetGlossMapTextureName(),
                                        &material.GetNormalMapTextureName(), &material.GetSecondDiffuseTextureName(),
                                        &material.GetToonTextureName()};
    for (AsciiString const* name : slots)
    {
        if (BundleModelWorkerJobLocal::Names(*name))
        {
            names.push_back(*name);
        }
    }
}

SmartPtr<Texture2D> BundleModelWorkerJob::FindTexture(AsciiString const& name, std::vector<BundleTexturePtr> const& textures)
{
    // Materials carry names as written in the model file, while assets are compared by canonical
    // name, so the name is normalised before the search.
    AsciiString const canonical = BundleManager::NormalizePath(name);
    for (BundleTexturePtr const& handle : textures)
    {
        SmartPtr<BundleTexture> texture = handle.Lock();
        if (texture && std::strcmp(texture->GetName()._GetPtr(), canonical._GetPtr()) == 0)
        {
            // The first match ends the search even when its texture is null; a later handle of the
            // same name is not tried.
            return texture->GetTexture();
        }
    }
    return SmartPtr<Texture2D>();
}

void BundleModelWorkerJob::HookUpMaterialTextures(RendererMaterial& material, std::vector<BundleTexturePtr> const& textures)
{
    using BundleModelWorkerJobLocal::Names;
    // A slot without a name keeps what it holds. A named slot is overwritten, so a texture that
    // failed to load clears it.
    if (Names(material.GetDiffuseTextureName()))
    {
        material.SetDiffuseTexture(FindTexture(material.GetDiffuseTextureName(), textures));
    }
    if (Names(material.GetSecondDiffuseTextureName()))
    {
        material.SetSecondDiffuseTexture(FindTexture(material.GetSecondDiffuseTextureName(), textures));
    }
    if (Names(material.GetToonTextureName()))
    {
        material.SetToonTexture(FindTexture(material.GetToonTextureName(), textures));
    }
    if (Names(material.GetGlossMapTextureName()))
    {
        material.SetGlossMapTexture(FindTexture(material.GetGlossMapTextureName(), textures));
    }
    if (Names(material.GetNormalMapTextureName()))
    {
        material.SetNormalMapTexture(FindTexture(material.GetNormalMapTextureName(), textures));
    }
}

void BundleModelWorkerJob::RequestTextures(std::vector<RendererMaterial*> const& materials,
                                           std::vector<BundleTexturePtr>& textures)
{
    using namespace BundleModelWorkerJobLocal;
    // Names are gathered over all materials without removing repeats: two materials sharing one
    // diffuse texture cause two requests and can put two handles in the list, of which FindTexture
    // uses the first.
    std::vector<AsciiString> names;
    for (RendererMaterial const* material : materials)
    {
        ExtractTextureListFromMaterial(*material, names);
    }
    for (AsciiString const& name : names)
    {
        BundleTexturePtr const handle = BundleManager::GetInstance()->LoadTextureInternal(
            name, kWrap, kRescaleScale, kMipMaps, kFilter, kCreateReference, GetOwnerReference());
        // Dead handles are dropped here, but a kept one does not hold its texture, so each later
        // use locks it again and checks for null.
        if (handle.Lock())
        {
            textures.push_back(handle);
        }
    }
}

void BundleModelWorkerJob::DoWork()
{
    using namespace BundleModelWorkerJobLocal;
    std::vector<BundleTexturePtr> textures;
    std::vector<RendererMaterial*> materials;
    if (m_isBinModel)
    {
        // A static model never falls back to the skinned reader.
        m_binModelFile = BinModelFile::LoadBinModelFile(GetName());
        if (!m_binModelFile)
        {
            return;
        }
        // Vertices are moved before the file reaches the scene material preparer, which therefore
        // sees the final positions.
        if (m_settings.translateBinModel)
        {
            m_binModelFile->TranslateVertsBySceneMatrix();
        }
        for (u32 i = 0; i < m_binModelFile->GetMeshCount(); ++i)
        {
            // These point at the materials inside the meshes, so hooking up textures changes the
            // loaded file itself. They stay usable only while the file is held.
            materials.push_back(&m_binModelFile->GetMesh(i)->m_material);
        }
        RequestTextures(materials, textures);
        // The waits must finish before the hook-up: FindTexture hands out whatever texture the
        // asset has at that moment, and nothing here fills a null slot in later.
        for (BundleTexturePtr const& texture : textures)
        {
            LoadAndWait(SmartPtr<BundleAsset>(texture.Lock()));
        }
        for (RendererMaterial* material : materials)
        {
            HookUpMaterialTextures(*material, textures);
        }
        PrepareSceneMaterials(SmartPtr<SkinModelFile>(), m_binModelFile, m_sceneMaterials);
        return;
    }
    m_skinModelFile = SkinModelFile::LoadSkinModelFile(GetName(), true);
    // A failed model load does not end the job yet. The material and texture lists stay empty, and
    // the listed animations are still requested and loaded below.
    if (m_skinModelFile)
    {
        for (u32 i = 0; i < m_skinModelFile->GetMeshCount(); ++i)
        {
            materials.push_back(&m_skinModelFile->GetMesh(i)->m_material);
        }
        RequestTextures(materials, textures);
    }
    std::vector<WeakPtr<BundleAsset>> animations;
    for (AsciiString const& name : m_settings.animations)
    {
        WeakPtr<BundleAsset> const handle =
            BundleManager::GetInstance()->LoadSubAnimationInternal(name, kCreateReference, GetOwnerReference());
        if (handle.Lock())
        {
            animations.push_back(handle);
        }
    }
    for (BundleTexturePtr const& texture : textures)
    {
        LoadAndWait(SmartPtr<BundleAsset>(texture.Lock()));
    }
    for (WeakPtr<BundleAsset> const& animation : animations)
    {
        LoadAndWait(animation.Lock());
    }
    if (!m_skinModelFile)
    {
        return;
    }
    for (RendererMaterial* material : materials)
    {
        HookUpMaterialTextures(*material, textures);
    }
    // Animations are attached in the order of the settings, and one that has gone or has no data
    // is passed over. With walk, jump and run listed and jump failing, the model is given walk and
    // then run.
    for (WeakPtr<BundleAsset> const& handle : animations)
    {
        SmartPtr<BundleAsset> asset = handle.Lock();
        SmartPtr<AnimDataFile> file =
            asset ? static_cast<BundleAnimation*>(asset.Get())->GetAnimDataFile() : SmartPtr<AnimDataFile>();
        if (file)
        {
            m_skinModelFile->AddAnimationFromAnimDataFile(file.Get(), false);
        }
    }
    // A skinned model without animations cannot make a drawable instance.
    if (m_skinModelFile->GetAnimationCount() == 0)
    {
        // The file stays set as a result, but with no scene materials and no crowd preparation, so
        // a non-null file alone does not mean the model can be drawn.
        return;
    }
    PrepareSceneMaterials(m_skinModelFile, SmartPtr<BinModelFile>(), m_sceneMaterials);
    // Crowd preparation comes last, when the animations and textures are already on the model.
    if (m_settings.crowdRender)
    {
        m_skinModelFile->PrepareForCrowdRendering();
    }
}

} // namespace Bundle
} // namespace Vantle
