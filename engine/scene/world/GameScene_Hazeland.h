#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/base/Delegate.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "renderer/Texture2D.h"
#include "renderer/Texture2DRenderTarget.h"
#include "scene/ISceneResources.h"
#include "scene/OmniLight.h"
#include "scene/Scenegraph.h"
#include "scene/crowd/ISkinModelCrowdScene.h"

#include <map>
#include <memory>
#include <vector>

namespace Vantle
{

class BinModelFile;
class GameBinModel;
class GameSkinModel;
class SkinModelBatchBase;
class SkinModelCrowd;
class SkinModelFile;
class RendererMaterial;
class VantleCamera;

/// The 3D world scene: one scenegraph, the skinned and static models drawn on their own, the
/// crowds that draw many models in few calls, and what all their materials share (the lighting
/// map's irradiance coefficients, the reflection map, a magenta stand-in texture, the lights). It
/// makes the shader material of every model surface and draws the whole scene once per frame:
/// AddTime every update, Render every frame, both on the main thread. A model-loading worker
/// builds a temporary scene only to prepare model materials, without programs.
class GameScene_Hazeland : public virtual ReferenceCounter,
                           public Renderer::ISceneResources,
                           public ISkinModelCrowdScene
{
public:
    /// A sun-like light. The scene materials do not read them; they are kept for the game.
    struct DirectionalLight
    {
        /// A light made by growing the list: pointing down z, white, full brightness.
        DirectionalLight();
        DirectionalLight(_Vector3<float> const& direction, Colour colour);

        /// Unit vector.
        _Vector3<float> direction;
        Colour colour;
        Colour specularColour;
        float brightness;
    };

    /// A camera fixed by its stored matrices, for owners that have no engine camera.
    struct CameraRecord
    {
        _Matrix44<float> view = _Matrix44<float>::Identity;
        _Matrix44<float> projection = _Matrix44<float>::Identity;
    };

    /// Loads a texture for a material's texture name; empty when none loads.
    typedef Delegate<SmartPtr<Texture2D>(AsciiString const&)> TextureLoader;

    /// The name the magenta stand-in texture is kept under in the texture manager.
    static char const* const kDefaultTextureName;

    /// factor scales the irradiance coefficients computed from the lighting map.
    GameScene_Hazeland(AsciiString const& lightingMapPath, AsciiString const& reflectionMapPath, float factor);
    ~GameScene_Hazeland() override;

    /// Loads the lighting and reflection maps, computes (or takes from earlier scenes of this
    /// run) the lighting map's coefficients, and makes the default texture.
    void LoadAssets();
    /// The texture loader's answer when one is set, else the texture manager's 2D texture.
    SmartPtr<Texture2D> LoadTexture(AsciiString const& path) override;

    /// Advances time, the skinned models (dropping empty entries) and the crowds.
    void AddTime(float seconds);
    /// PreRender, then every layer.
    void Render();
    /// Starts the scenegraph's frame from the camera (or the fixed camera) and settles the
    /// skinned models' poses.
    void PreRender();
    /// Hands the layer's surfaces (-1: every layer) of every model and crowd to the scenegraph
    /// and draws them; rendered, when given, is set to true.
    void RenderLayer(int layer, bool* rendered);

    /// Draws the model on its own, or in its crowd when it names one and its file is prepared
    /// for crowds. A model already drawn on its own is not added again.
    void AddGameSkinModel(SmartPtr<GameSkinModel> const& model);
    /// Moves the model into the named crowd, creating the crowd when missing.
    void AddGameSkinModel(SmartPtr<GameSkinModel> const& model, AsciiString const& crowdName);
    void RemoveGameSkinModel(SmartPtr<GameSkinModel> const& model);
    /// Draws the model on its own, or in its crowd when it names one.
    void AddGameBinModel(SmartPtr<GameBinModel> const& model);
    void AddGameBinModel(SmartPtr<GameBinModel> const& model, AsciiString const& crowdName);
    /// A crowd left without models is dropped.
    void RemoveGameBinModel(SmartPtr<GameBinModel> const& model);

    /// Makes the shader material of every surface of the model. With deferPrograms (worker
    /// threads) the GL programs and buffers wait for the first draw.
    void LoadModelResources(SmartPtr<GameSkinModel> const& model, bool deferPrograms);
    void LoadModelResources(SmartPtr<GameBinModel> const& model, bool deferPrograms);
    void CreateAppropriateMaterial(SmartPtr<GameSkinModel> const& model, u32 surfaceIndex, bool deferPrograms);
    void CreateAppropriateMaterial(SmartPtr<GameBinModel> const& model, u32 surfaceIndex, bool deferPrograms);
    void CreateAppropriateMaterial(SkinModelBatchBase& batch, bool deferPrograms) override;
    /// The model-loading workers' step: the materials of a loaded model (one of the two files is
    /// set), made in a temporary scene lit by the outdoor sky, with defines and textures but no
    /// programs, appended in surface order. They no longer point at the temporary model's surfaces.
    static void PrepareWorkerMaterials(SmartPtr<SkinModelFile> const& skinModelFile,
                                       SmartPtr<BinModelFile> const& binModelFile,
                                       std::vector<SmartPtr<RendererMaterial>>& materials);

    SmartPtr<Texture2D> const& GetDefaultTexture() const override { return m_defaultTexture; }
    SmartPtr<Texture2D> const& GetReflectionMap() const override { return m_reflectionMap; }
    SmartPtr<Texture2D> const& GetLightingMap() const { return m_lightingMap; }
    float GetAmbientScale() const override { return m_ambientScale; }
    void SetAmbientScale(float scale) { m_ambientScale = scale; }
    /// Null until LoadAssets finds a lighting map.
    float const* GetSHCoefficients() const override { return m_shCoefficients.get(); }

    /// The camera drawn through; not owned, null for none. It wins over the fixed camera.
    /// The debug draw switches of the scene: bounding boxes and debug colours are kept for the
    /// debug views; static and skinned models are drawn only while their switch is on.
    struct DrawFlags
    {
        bool m_boundingBoxes = false;
        bool m_debugColours = false;
        bool m_binModels = true;
        bool m_skinModels = true;
    };
    void SetDrawFlags(DrawFlags const& flags) { m_drawFlags = flags; }
    DrawFlags const& GetDrawFlags() const { return m_drawFlags; }

    void SetCamera(VantleCamera* camera) { m_camera = camera; }
    VantleCamera* GetCamera() const { return m_camera; }
    /// Not owned, null for none.
    void SetFixedCamera(CameraRecord const* camera) { m_fixedCamera = camera; }
    void SetTextureLoader(TextureLoader const& loader) { m_textureLoader = loader; }
    void SetDepthMapTarget(SmartPtr<Texture2DRenderTarget> const& target) { m_depthMapTarget = target; }
    /// When set, the scenegraph renders the depth-map pass into it.
    Texture2DRenderTarget* GetDepthMapTarget() const override { return m_depthMapTarget.Get(); }

    Renderer::Scenegraph& GetScenegraph() { return m_scenegraph; }
    std::vector<DirectionalLight>& GetDirectionalLights() { return m_directionalLights; }
    /// The scene's point lights; the scenegraph gives each surface the ones touching it.
    std::vector<SmartPtr<Renderer::OmniLight>>& GetOmniLights() { return m_omniLights; }
    std::vector<SmartPtr<GameSkinModel>> const& GetSkinModels() const { return m_skinModels; }
    std::vector<SmartPtr<GameBinModel>> const& GetBinModels() const { return m_binModels; }
    std::map<AsciiString, SmartPtr<SkinModelCrowd>> const& GetCrowds() const { return m_crowds; }
    AsciiString const& GetLightingMapPath() const { return m_lightingMapPath; }
    AsciiString const& GetReflectionMapPath() const { return m_reflectionMapPath; }
    float GetFactor() const { return m_factor; }
    /// Seconds added by AddTime so far.
    double GetTime() const { return m_time; }

private:
    GameScene_Hazeland(GameScene_Hazeland const&) = delete;
    GameScene_Hazeland& operator=(GameScene_Hazeland const&) = delete;

    void LoadCoefficients();
    void CreateDefaultTexture();
    /// The crowd of that name, created when missing.
    SmartPtr<SkinModelCrowd> const& FindOrCreateCrowd(AsciiString const& crowdName);

    /// Not used by the scene itself; kept as the game sets them.
    [[maybe_unused]] i32 m_counts[2];
    _Vector3<float> m_boxMin;
    _Vector3<float> m_boxMax;
    std::vector<DirectionalLight> m_directionalLights;
    std::vector<SmartPtr<GameSkinModel>> m_skinModels;
    std::vector<SmartPtr<GameBinModel>> m_binModels;
    std::map<AsciiString, SmartPtr<SkinModelCrowd>> m_crowds;
    float m_ambientScale;
    DrawFlags m_drawFlags;
    VantleCamera* m_camera;
    CameraRecord const* m_fixedCamera;
    SmartPtr<Texture2D> m_defaultTexture;
    Renderer::Scenegraph m_scenegraph;
    TextureLoader m_textureLoader;
    AsciiString m_lightingMapPath;
    AsciiString m_reflectionMapPath;
    SmartPtr<Texture2D> m_lightingMap;
    SmartPtr<Texture2D> m_reflectionMap;
    std::unique_ptr<float[]> m_shCoefficients;
    float m_factor;
    SmartPtr<Texture2DRenderTarget> m_depthMapTarget;
    std::vector<SmartPtr<Renderer::OmniLight>> m_omniLights;
    double m_time;
};

} // namespace Vantle
