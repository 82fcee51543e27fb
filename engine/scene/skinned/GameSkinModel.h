#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"
#include "scene/RendererMaterial.h"
#include "scene/SceneAABB.h"
#include "scene/skinned/AnimationPose.h"

#include <memory>
#include <vector>

namespace Vantle
{
namespace Renderer
{
class Scenegraph;
}

class AnimationBinding;
class AnimationLayer;
class GameSkinModel;
class SkinModelFile;

/// One mesh of a skinned instance as the scenegraph draws it.
class GameSkinModel_DrawSurf
{
public:
    GameSkinModel_DrawSurf();
    virtual ~GameSkinModel_DrawSurf();

    /// The instance that holds it; it lives exactly as long as that instance.
    GameSkinModel* m_owner;
    /// Its mesh in the file.
    int m_meshIndex;
    /// The instance's own copy of the mesh's material.
    RendererMaterial m_material;
    /// The skinned shader material the 3D scene creates for this surface.
    SmartPtr<RendererMaterial> m_coreMaterial;
    AsciiString m_name;
    Renderer::SceneAABB m_bounds;
    _Matrix44<float> m_sceneMatrix;
    bool m_enabled;
    /// 1, 2 or 3 for meshes named "..._LOD_1", "..._LOD_2" or "..._LOD_3", else 0.
    int m_lod;
    /// Passed to the scenegraph's wireframe pass.
    bool m_wireframe;
};

/// A drawable, animated instance of a skinned model file. It owns its animation layers (clones
/// of the file's templates), plays animations on them by name, blends the layers into one pose
/// per frame, carries material animation into its surfaces' shader materials and hands one draw
/// surface per visible mesh of the current level of detail to the scenegraph. Main thread only.
class GameSkinModel : public virtual ReferenceCounter
{
public:
    /// Made by SkinModelFile::CreateGameSkinModel.
    explicit GameSkinModel(SmartPtr<SkinModelFile> const& modelFile);
    ~GameSkinModel() override;

    /// Advances every layer by seconds times the time scale while animating.
    void AddTime(float seconds);
    /// Plays the named animation on a layer (clamped to the layers there are) after a blend of
    /// delay seconds; fps -1 keeps the layer's rate. False when the model has no such animation;
    /// the layer then enters its error state only when asked to.
    bool SetAnimation(AsciiString const& name, float delay, float fps, bool restart, int layer, bool errorWhenMissing);
    bool SetAnimation(u32 nameHash, float delay, float fps, bool restart, int layer, bool errorWhenMissing);
    /// Whether the animation of that name plays on the layer (layer 0 or below: on any layer).
    bool IsAnimationPlaying(AsciiString const& name, int layer) const;
    bool IsAnimationPlaying(u32 nameHash, int layer) const;
    /// Whether the layer's animation loops or has not yet reached its end.
    bool IsAnimationPlaying(int layer) const;

    /// The layers blended into a new pose, for game code to edit and hand back.
    SmartPtr<AnimationPose> GetEditablePose();
    /// The pose the next BuildFinalPose draws as given; keep leaves it counted as out.
    void SetEditablePose(SmartPtr<AnimationPose> const& pose, bool keep);
    /// Once per frame before drawing: settles this frame's pose and builds its render bones.
    void BuildFinalPose();
    /// Copies the pose's animated materials into the shader materials they name.
    void UpdateAnimatedMaterialState(SmartPtr<AnimationPose> const& pose);
    /// Hands every enabled surface of the current level of detail to the scenegraph when
    /// visible and in the layer (-1: every layer). Surfaces without a core material are skipped.
    void Render(Renderer::Scenegraph* scenegraph, int layer);
    /// Shifts the crowd renderer's current animation and frame into the previous ones.
    void CycleCrowdData();

    SmartPtr<SkinModelFile> const& GetModelFile() const { return m_modelFile; }
    std::vector<std::unique_ptr<AnimationLayer>> const& GetLayers() const { return m_layers; }
    std::vector<GameSkinModel_DrawSurf>& GetDrawSurfaces() { return m_drawSurfaces; }

    /// The pose drawn this frame.
    SmartPtr<AnimationPose> m_finalPose;
    /// Counts BuildFinalPose calls of the visible instance.
    u32 m_poseCounter;
    /// The pose counter value for which the final pose is settled.
    u32 m_builtAt;
    /// Poses handed out by GetEditablePose and not yet handed back.
    int m_editablePosesOut;
    bool m_visible;
    /// Surfaces of this level of detail are drawn.
    int m_levelOfDetail;
    int m_highestLOD;
    /// Scene layer.
    int m_layer;
    /// Kept for the crowd renderer; not owned (bindings live with the file).
    AnimationBinding* m_previousCrowdAnimation;
    AnimationBinding* m_currentCrowdAnimation;
    int m_previousCrowdFrame;
    int m_currentCrowdFrame;
    AsciiString m_name;
    /// The crowd the 3D world scene draws the model in; empty: drawn on its own.
    AsciiString m_crowdName;
    /// The world matrix of every surface.
    _Matrix44<float> m_transform;
    /// AddTime does nothing while false.
    bool m_animating;
    /// Multiplies the time given to AddTime.
    float m_timeScale;

private:
    SmartPtr<SkinModelFile> m_modelFile;
    /// Layer 0 first.
    std::vector<std::unique_ptr<AnimationLayer>> m_layers;
    /// One per mesh, in mesh order.
    std::vector<GameSkinModel_DrawSurf> m_drawSurfaces;
};

} // namespace Vantle
