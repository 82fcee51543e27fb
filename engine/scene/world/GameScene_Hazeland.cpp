/*
 * Keeps the skinned models, static models and crowds of a world, gives their surfaces materials
 * and draws them through one scenegraph. Adding a model either puts it in an individual list,
 * where each draw surface gets its own material, or hands it to a crowd found by name. Each frame,
 * AddTime advances the animation, PreRender sets the camera and builds poses, and RenderLayer
 * queues surfaces and draws them, so PreRender has to come before the layers that depend on it.
 * LoadAssets fetches the lighting textures separately from construction. A static entry point also
 * builds materials for model-loading workers through a temporary scene.
 */
#include "scene/world/GameScene_Hazeland.h"

#include "bundles/model/BundleModelWorkerJob.h"
#include "core/text/StringHash.h"
#include "core/text/StringFormat.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/GPUDebugging.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/VantleCamera.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "scene/GameBinModel.h"
#include "scene/SphericalHarmonicProcessor.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/crowd/SkinModelBatchBase.h"
#include "scene/crowd/SkinModelCrowd.h"
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"
#include "scene/materials/Hazeland_CoreMaterial_Static.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace
{
namespace GameScene_HazelandLocal
{
const int kInitialCount = 3;
const float kBoxExtent = 10000.0f;
const float kAmbientScale = 1.0f;
const unsigned int kRGBAFormatIndex = 3;
const u32 kEventColour = 0xFFFFFFFFu;
// Passed on to the models as the layer, and also the value RenderLayer tests to recognise a full
// pass.
const int kAllLayers = -1;

// Directions in the table need not have unit length, because the DirectionalLight constructor
// normalises them: (2, -1, -0.5) has length of about 2.29 and becomes roughly (0.87, -0.44,
// -0.22).
struct DefaultLight
{
    float x, y, z;
    u32 colour;
};
// Sun from above and behind, and two fill lights from the sides.
const DefaultLight kDefaultLights[] = {
    {0.0f, 1.0f, -1.0f, 0x00FFFFF0u},
    {2.0f, -1.0f, -0.5f, 0x00C8C8FFu},
    {-2.0f, -1.0f, -0.5f, 0x00DCDCFFu},
};

typedef std::array<float, Vantle::SphericalHarmonicProcessor::kResultCount> Coefficients;
// The factor is compared exactly, so two factors that differ only slightly get separate entries.
typedef std::pair<u32, float> CoefficientKey;

// Coefficients computed so far in this run, by lighting map path hash and factor: every scene
// that lights with the same map and factor shares one computation.
std::map<CoefficientKey, Coefficients>& CoefficientCache()
{
    // A function-local static is built on first use, so the cache does not depend on the
    // initialisation order of other globals.
    static std::map<CoefficientKey, Coefficients> cache;
    return cache;
}

// Takes its argument by value, so the caller's vector stays unchanged and the result can be used
// directly in a constructor's initialiser list.
_Vector3<float> Normalised(_Vector3<float> v)
{
    v.Normalise();
    return v;
}

// The 2D texture behind a texture manager entry; empty for any other kind.
Vantle::SmartPtr<Vantle::Texture2D> As2D(Vantle::SmartPtr<Vantle::Texture> const& texture)
{
    // A dynamic_cast of a null pointer gives null, so an empty entry passes through as an empty
    // result.
    return Vantle::SmartPtr<Vantle::Texture2D>(dynamic_cast<Vantle::Texture2D*>(texture.Get()));
}

// The temporary scene of the model-loading workers: the outdoor sky maps and the globe's factor.
char const* const kWorkerLightingMap = "textures/hazeland/outdoorSky.tex";
char const* const kWorkerReflectionMap = "textures/hazeland/outdoorskyspecular.tex";
const float kWorkerFactor = 0.4f;
const bool kDeferPrograms = true;

// Matches the texture loader's signature and answers every path with an empty pointer. While it is
// installed, LoadTexture returns before it reaches the texture manager.
Vantle::SmartPtr<Vantle::Texture2D> NoWorkerTexture(Vantle::AsciiString const&)
{
    return Vantle::SmartPtr<Vantle::Texture2D>();
}

// Linking the world scene gives the model assets their material preparation.
struct PreparerRegistration
{
    PreparerRegistration()
    {
        Vantle::Bundle::BundleModelWorkerJob::SetSceneMaterialPreparer(&Vantle::GameScene_Hazeland::PrepareWorkerMaterials);
    }
};
// Exists only for its constructor, which runs during static initialisation. Nothing refers to it
// by name, so removing it would silently leave the worker job without this preparer.
const PreparerRegistration s_preparerRegistration;

// Keeps the order of the remaining entries and does nothing when the model is absent. One erase is
// enough, because the add methods refuse a model that is already in the list.
template <typename T>
void EraseFirst(std::vector<Vantle::SmartPtr<T>>& models, Vantle::SmartPtr<T> const& model)
{
    auto const found = std::find(models.begin(), models.end(), model);
    if (found != models.end())
    {
        models.erase(found);
    }
}
} // namespace GameScene_HazelandLocal
} // namespace

namespace Vantle
{

char const* const GameScene_Hazeland::kDefaultTextureName = "hazelandDefaultTex";

// The default direction already has unit length, so this constructor skips the normalising done by
// the other one.
GameScene_Hazeland::DirectionalLight::DirectionalLight()
    : direction(0.0f, 0.0f, -1.0f), colour(0xFFFFFFFFu), specularColour(0xFFFFFFFFu), brightness(1.0f)
{
}

GameScene_Hazeland::DirectionalLight::DirectionalLight(_Vector3<float> const& lightDirection, Colour lightColour)
    : direction(GameScene_HazelandLocal::Normalised(lightDirection)), colour(lightColour),
      specularColour(lightColour), brightness(1.0f)
{
}

// Only stores the paths and the factor; no texture is read until LoadAssets. The box starts as a
// cube from the origin to 10000 on each axis.
GameScene_Hazeland::GameScene_Hazeland(AsciiString const& lightingMapPath, AsciiString const& reflectionMapPath,
                                       float factor)
    : m_counts{GameScene_HazelandLocal::kInitialCount, GameScene_HazelandLocal::kInitialCount},
      m_boxMin(0.0f, 0.0f, 0.0f),
      m_boxMax(GameScene_HazelandLocal::kBoxExtent, GameScene_HazelandLocal::kBoxExtent,
               GameScene_HazelandLocal::kBoxExtent),
      m_ambientScale(GameScene_HazelandLocal::kAmbientScale), m_camera(nullptr), m_fixedCamera(nullptr),
      m_lightingMapPath(lightingMapPath), m_reflectionMapPath(reflectionMapPath), m_factor(factor), m_time(0.0)
{
    for (GameScene_HazelandLocal::DefaultLight const& light : GameScene_HazelandLocal::kDefaultLights)
    {
        m_directionalLights.emplace_back(_Vector3<float>(light.x, light.y, light.z), Colour(light.colour));
    }
    // The scenegraph receives the addresses of this scene and of its omni light list. The
    // destructor sets both back to null.
    m_scenegraph.SetScene(this);
    m_scenegraph.SetOmniLights(&m_omniLights);
}

GameScene_Hazeland::~GameScene_Hazeland()
{
    // Crowds and models go before the scenegraph whose surfaces point at their materials.
    m_crowds.clear();
    m_skinModels.clear();
    m_binModels.clear();
    m_scenegraph.SetScene(nullptr);
    m_scenegraph.SetOmniLights(nullptr);
}

// An installed loader fully replaces the texture manager: when it returns an empty pointer, there
// is no second attempt through the manager.
SmartPtr<Texture2D> GameScene_Hazeland::LoadTexture(AsciiString const& path)
{
    if (m_textureLoader)
    {
        return m_textureLoader(path);
    }
    return GameScene_HazelandLocal::As2D(TextureManager::GetInstance()->Load(path));
}

// Either map may fail to load without stopping the rest. Coefficients are computed only when the
// lighting map arrived, while the default texture is created in every case.
void GameScene_Hazeland::LoadAssets()
{
    m_lightingMap = LoadTexture(m_lightingMapPath);
    m_reflectionMap = LoadTexture(m_reflectionMapPath);
    if (m_reflectionMap)
    {
        // Reflections are looked up by direction; mipmaps would blur the seams of the probe's
        // disc, so the texture is made again without them.
        m_reflectionMap->m_forceNoMipMaps = 1;
        m_reflectionMap->ReleaseCache();
    }
    if (m_lightingMap)
    {
        LoadCoefficients();
    }
    CreateDefaultTexture();
}

// Looks up the path hash and factor first and runs the processor only on a miss. A second scene
// with the same map and factor therefore just copies the cached numbers.
void GameScene_Hazeland::LoadCoefficients()
{
    using namespace GameScene_HazelandLocal;
    CoefficientKey const key(FileStringHash(m_lightingMapPath._GetPtr()), m_factor);
    std::map<CoefficientKey, Coefficients>& cache = CoefficientCache();
    auto found = cache.find(key);
    if (found == cache.end())
    {
        std::unique_ptr<SphericalHarmonicProcessor> processor(new SphericalHarmonicProcessor());
        processor->SetScale(m_factor);
        std::unique_ptr<float[]> const computed = processor->InputTexture(m_lightingMapPath);
        Coefficients coefficients;
        // The copy length comes from the fixed-size array, so the processor has to return at least
        // kResultCount floats.
        std::copy(computed.get(), computed.get() + coefficients.size(), coefficients.begin());
        found = cache.emplace(key, coefficients).first;
    }
    // Each scene gets its own array, so replacing or freeing it leaves the cached entry intact.
    m_shCoefficients.reset(new float[SphericalHarmonicProcessor::kResultCount]);
    std::copy(found->second.begin(), found->second.end(), m_shCoefficients.get());
}

// Registers a single magenta pixel, four bytes of colour, with the texture manager under
// kDefaultTextureName and keeps the resulting 2D texture.
void GameScene_Hazeland::CreateDefaultTexture()
{
    using namespace GameScene_HazelandLocal;
    u32 const pixel = Colour_Magenta.PlatformColour();
    TextureInfo::DataInfo info;
    info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[kRGBAFormatIndex];
    AsciiString const name(kDefaultTextureName);
    SmartPtr<TextureSource> source(new MemoryBlockTextureSource(info, &pixel, unsigned(sizeof(pixel)), name));
    m_defaultTexture = As2D(TextureManager::GetInstance()->Load(name, source));
}

// Advances the scene clock, the individual skinned models and the crowds. Static models in the
// individual list have no time step here.
void GameScene_Hazeland::AddTime(float seconds)
{
    m_time += seconds;
    // Last to first, so that dropping an empty entry skips nothing.
    for (size_t i = m_skinModels.size(); i-- > 0;)
    {
        // With entries A, empty, B the loop visits B, erases the empty one, which moves B down to
        // index 1, and goes on to A, so each model advances once. The test runs before the
        // decrement, so an empty list ends the loop at once.
        if (!m_skinModels[i])
        {
            m_skinModels.erase(m_skinModels.begin() + long(i));
            continue;
        }
        m_skinModels[i]->AddTime(seconds);
    }
    for (auto& crowd : m_crowds)
    {
        crowd.second->AddTime(seconds);
    }
}

// A complete frame in one call. Code that draws layer by layer calls PreRender once and then
// RenderLayer for each layer.
void GameScene_Hazeland::Render()
{
    PreRender();
    RenderLayer(GameScene_HazelandLocal::kAllLayers, nullptr);
}

// The camera object takes precedence over the fixed matrices; with neither set, no new scenegraph
// frame is started. Poses of the individual skinned models are built here and not in RenderLayer,
// so drawing several layers does not repeat that work.
void GameScene_Hazeland::PreRender()
{
    if (m_camera)
    {
        m_scenegraph.StartNewFrame(*m_camera->GetViewMatrix(), *m_camera->GetProjectionMatrix());
    }
    else if (m_fixedCamera)
    {
        m_scenegraph.StartNewFrame(m_fixedCamera->view, m_fixedCamera->projection);
    }
    for (SmartPtr<GameSkinModel> const& model : m_skinModels)
    {
        model->BuildFinalPose();
    }
    m_scenegraph.ClearSurfaces();
}

void GameScene_Hazeland::RenderLayer(int layer, bool* rendered)
{
    using namespace GameScene_HazelandLocal;
    // Surfaces queued by an earlier layer must go first, or RenderSurfaces below would draw them
    // again.
    m_scenegraph.ClearSurfaces();
    for (SmartPtr<GameSkinModel> const& model : m_skinModels)
    {
        if (m_drawFlags.m_skinModels)
        {
            model->Render(&m_scenegraph, layer);
        }
    }
    for (SmartPtr<GameBinModel> const& model : m_binModels)
    {
        if (m_drawFlags.m_binModels)
        {
            model->Render(&m_scenegraph, layer);
        }
    }
    // The draw flags cover only the two individual lists, so crowds are queued whatever the flags
    // say.
    for (auto& crowd : m_crowds)
    {
        crowd.second->Render(&m_scenegraph, layer);
    }
    std::string groupName;
    StringFormat(groupName, "GameScene_Hazeland::RenderLayer(layerIndex: {0})", layer);
    GPUDebugging::BeginEventGroup(kEventColour, groupName.c_str());
    m_scenegraph.RenderSurfaces();
    GPUDebugging::EndEventGroup();
    // A software driver rasterizes the scene while the rest of the frame is built.
    if (DisplayManager* display = DisplayManager::GetInstance())
    {
        display->SubmitDrawing();
    }
    // The output is optional. It reports that the pass ran, and is set to true even when no model
    // queued a surface.
    if (rendered)
    {
        *rendered = true;
    }
    // Profiling data is gathered only in the pass over all layers, so drawing a single layer
    // leaves it alone.
    if (layer == kAllLayers)
    {
        m_scenegraph.GatherProfilingData();
    }
}

// A crowd name alone does not put a skinned model in a crowd: its file must also be prepared for
// crowds. Otherwise the model joins the individual list despite its name. Adding a listed model
// again changes nothing and does not rebuild its materials.
void GameScene_Hazeland::AddGameSkinModel(SmartPtr<GameSkinModel> const& model)
{
    if (!model)
    {
        return;
    }
    if (!model->m_crowdName.IsEmpty() && model->GetModelFile() && model->GetModelFile()->IsPreparedForCrowds())
    {
        // The copy matters because the other overload assigns to m_crowdName; passing the field
        // itself would make the parameter and the assigned field the same object.
        AddGameSkinModel(model, AsciiString(model->m_crowdName));
        return;
    }
    if (std::find(m_skinModels.begin(), m_skinModels.end(), model) != m_skinModels.end())
    {
        return;
    }
    m_skinModels.push_back(model);
    LoadModelResources(model, false);
}

void GameScene_Hazeland::AddGameSkinModel(SmartPtr<GameSkinModel> const& model, AsciiString const& crowdName)
{
    if (!model)
    {
        return;
    }
    // A model that already names a crowd is taken out of it first, so that moving it from one
    // crowd to another does not leave it drawn in both.
    if (!model->m_crowdName.IsEmpty())
    {
        RemoveGameSkinModel(model);
    }
    // Holds its own reference, which keeps the crowd alive for the whole call.
    SmartPtr<SkinModelCrowd> const crowd = FindOrCreateCrowd(crowdName);
    model->m_crowdName = crowdName;
    crowd->AddGameSkinModel(model, this, true);
}

// Looks in both places, because a model with a crowd name can still be in the individual list when
// its file was not prepared for crowds. The name stays on the model, so adding it again can lead
// back to the same crowd.
void GameScene_Hazeland::RemoveGameSkinModel(SmartPtr<GameSkinModel> const& model)
{
    if (!model)
    {
        return;
    }
    if (!model->m_crowdName.IsEmpty())
    {
        auto const crowd = m_crowds.find(model->m_crowdName);
        if (crowd != m_crowds.end())
        {
            crowd->second->RemoveCrowdModel(model);
        }
    }
    GameScene_HazelandLocal::EraseFirst(m_skinModels, model);
}

// Unlike for skinned models, a crowd name is enough here to choose the crowd; there is no check
// that the file was prepared. Null models and models already listed are ignored.
void GameScene_Hazeland::AddGameBinModel(SmartPtr<GameBinModel> const& model)
{
    if (!model)
    {
        return;
    }
    if (!model->m_crowdName.IsEmpty())
    {
        AddGameBinModel(model, AsciiString(model->m_crowdName));
        return;
    }
    if (std::find(m_binModels.begin(), m_binModels.end(), model) != m_binModels.end())
    {
        return;
    }
    m_binModels.push_back(model);
    LoadModelResources(model, false);
}

void GameScene_Hazeland::AddGameBinModel(SmartPtr<GameBinModel> const& model, AsciiString const& crowdName)
{
    if (!model)
    {
        return;
    }
    if (!model->m_crowdName.IsEmpty())
    {
        RemoveGameBinModel(model);
    }
    SmartPtr<SkinModelCrowd> const crowd = FindOrCreateCrowd(crowdName);
    model->m_crowdName = crowdName;
    crowd->AddGameBinModel(model, this, true);
}

void GameScene_Hazeland::RemoveGameBinModel(SmartPtr<GameBinModel> const& model)
{
    if (!model)
    {
        return;
    }
    // The name decides where to look: an unnamed model is searched for in the individual list, a
    // named one only in its crowd.
    if (model->m_crowdName.IsEmpty())
    {
        GameScene_HazelandLocal::EraseFirst(m_binModels, model);
        return;
    }
    auto const crowd = m_crowds.find(model->m_crowdName);
    if (crowd == m_crowds.end())
    {
        return;
    }
    crowd->second->RemoveCrowdModel(model);
    // Skinned and static models share the crowd map, so the entry is dropped only once the crowd
    // reports no models. Adding a model under that name later creates a fresh crowd.
    if (!crowd->second->HasModels())
    {
        m_crowds.erase(crowd);
    }
}

// Indexing the map inserts an empty pointer for a new name, which is filled before returning.
// AddTime and RenderLayer rely on this, since they use crowd entries without a null test. The
// returned reference points into the map and ends with its entry, so callers copy it.
SmartPtr<SkinModelCrowd> const& GameScene_Hazeland::FindOrCreateCrowd(AsciiString const& crowdName)
{
    SmartPtr<SkinModelCrowd>& crowd = m_crowds[crowdName];
    if (!crowd)
    {
        crowd = SmartPtr<SkinModelCrowd>(new SkinModelCrowd());
    }
    return crowd;
}

// Builds one material per draw surface and passes deferPrograms through to each material's Load. A
// null model is ignored.
void GameScene_Hazeland::LoadModelResources(SmartPtr<GameSkinModel> const& model, bool deferPrograms)
{
    if (!model)
    {
        return;
    }
    u32 const count = u32(model->GetDrawSurfaces().size());
    for (u32 i = 0; i < count; ++i)
    {
        CreateAppropriateMaterial(model, i, deferPrograms);
    }
}

void GameScene_Hazeland::LoadModelResources(SmartPtr<GameBinModel> const& model, bool deferPrograms)
{
    if (!model)
    {
        return;
    }
    u32 const count = u32(model->m_drawSurfaces.size());
    for (u32 i = 0; i < count; ++i)
    {
        CreateAppropriateMaterial(model, i, deferPrograms);
    }
}

// Links the surface and its material in both directions, then loads the material last, so that
// Load runs with the surface and bone count already set. The index must be below the number of
// draw surfaces, as it is in the loop of LoadModelResources.
void GameScene_Hazeland::CreateAppropriateMaterial(SmartPtr<GameSkinModel> const& model, u32 surfaceIndex,
                                                   bool deferPrograms)
{
    GameSkinModel_DrawSurf& surface = model->GetDrawSurfaces()[surfaceIndex];
    SmartPtr<GameScene_Hazeland_CoreMaterial_Skinmodel> material(
        new GameScene_Hazeland_CoreMaterial_Skinmodel(surface.m_material));
    material->SetDrawSurface(&surface);
    SkinModelFile::SkinModelFileMesh const* mesh = model->GetModelFile()->GetMesh(u32(surface.m_meshIndex));
    // This is the largest influence count in the mesh: if its vertices use one or two bones each,
    // the material is told 2.
    material->SetBonesUsed(mesh->m_bonesPerVertex);
    surface.m_coreMaterial = material;
    material->Load(&m_scenegraph, deferPrograms, false);
}

void GameScene_Hazeland::CreateAppropriateMaterial(SmartPtr<GameBinModel> const& model, u32 surfaceIndex,
                                                   bool deferPrograms)
{
    GameBinModel_DrawSurf& surface = model->m_drawSurfaces[surfaceIndex];
    SmartPtr<Hazeland_CoreMaterial_Static> material(new Hazeland_CoreMaterial_Static(surface.material));
    // The material is given the address of an element in the model's surface vector, so that
    // vector must not be resized while the material still uses it.
    material->SetDrawSurface(&surface);
    surface.coreMaterial = material;
    material->Load(&m_scenegraph, deferPrograms, false);
}

// One material serves the whole batch, in contrast to the overloads above, which make one for each
// surface of each model.
void GameScene_Hazeland::CreateAppropriateMaterial(SkinModelBatchBase& batch, bool deferPrograms)
{
    SmartPtr<GameScene_Hazeland_CoreMaterial_Crowd> material(new GameScene_Hazeland_CoreMaterial_Crowd(batch.m_material));
    material->SetBatch(&batch);
    batch.m_crowdMaterial = material;
    material->Load(&m_scenegraph, deferPrograms, false);
}

// Appends to the list without clearing it. A skinned file takes precedence: when it is present,
// the static file is not looked at. If no instance can be created, as for a skinned file without
// animations, the list stays as it was.
void GameScene_Hazeland::PrepareWorkerMaterials(SmartPtr<SkinModelFile> const& skinModelFile,
                                                SmartPtr<BinModelFile> const& binModelFile,
                                                std::vector<SmartPtr<RendererMaterial>>& materials)
{
    using namespace GameScene_HazelandLocal;
    // The materials outlive the temporary model, so they are cut loose from its surfaces.
    SmartPtr<GameScene_Hazeland> scene(
        new GameScene_Hazeland(AsciiString(kWorkerLightingMap), AsciiString(kWorkerReflectionMap), kWorkerFactor));
    // The job has already hooked up every texture the bundle could load. The texture manager
    // uploads at once, which only the render thread may do, so a texture still missing here
    // stays missing and draws as the default texture.
    scene->SetTextureLoader(TextureLoader(&NoWorkerTexture));
    if (skinModelFile)
    {
        SmartPtr<GameSkinModel> const model = skinModelFile->CreateGameSkinModel();
        if (!model)
        {
            return;
        }
        scene->LoadModelResources(model, kDeferPrograms);
        for (GameSkinModel_DrawSurf& surface : model->GetDrawSurfaces())
        {
            // The cast relies on CreateAppropriateMaterial having put exactly this material type
            // on every surface. The surface pointer is cleared while the temporary model is still
            // alive, and the reference pushed next keeps the material after the model is gone.
            static_cast<GameScene_Hazeland_CoreMaterial_Skinmodel*>(surface.m_coreMaterial.Get())->SetDrawSurface(nullptr);
            materials.push_back(surface.m_coreMaterial);
        }
        return;
    }
    if (binModelFile)
    {
        SmartPtr<GameBinModel> const model = binModelFile->CreateGameBinModel();
        if (!model)
        {
            return;
        }
        scene->LoadModelResources(model, kDeferPrograms);
        for (GameBinModel_DrawSurf& surface : model->m_drawSurfaces)
        {
            // Same steps as for skinned surfaces, with the static material type that the other
            // overload creates.
            static_cast<Hazeland_CoreMaterial_Static*>(surface.coreMaterial.Get())->SetDrawSurface(nullptr);
            materials.push_back(surface.coreMaterial);
        }
    }
}

} // namespace Vantle
