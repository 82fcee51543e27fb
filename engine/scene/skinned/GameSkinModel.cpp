/*
 * Plays, blends and draws one animated instance of a skinned model. The constructor clones the
 * file's layer templates and makes one draw surface per mesh; SetAnimation looks bindings up in
 * the file and starts them on a layer, and AddTime moves the layers on. BuildFinalPose turns the
 * layers into the frame's pose, unless game code has already settled one through SetEditablePose.
 * The two sides agree through m_poseCounter and m_builtAt: equal values mean the pose is settled.
 * Render then queues the surfaces with shader materials that building the pose may have animated.
 */
#include "scene/skinned/GameSkinModel.h"

#include "core/text/StringHash.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/Scenegraph.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationLayer.h"
#include "scene/skinned/SkinModelFile.h"

#include <algorithm>
#include <cstring>

namespace
{
namespace GameSkinModelLocal
{
const int kAllLayers = -1;
const float kKeepRate = -1.0f;
// The pose counter starts at 0, so this value differs from it and the first BuildFinalPose blends
// a pose.
const u32 kNeverBuilt = 0xFFFFFFFFu;
// Below and above these a layer's bone weight leaves the bone or takes the layer's bone whole.
const float kNoBlend = 0.001f;
const float kFullBlend = 0.999f;

struct LodSuffix
{
    char const* suffix;
    int lod;
};
const LodSuffix kLodSuffixes[] = {{"_LOD_1", 1}, {"_LOD_2", 2}, {"_LOD_3", 3}};

bool EndsWithIgnoringCase(Vantle::AsciiString const& text, char const* suffix)
{
    std::size_t const length = text.GetLength();
    std::size_t const suffixLength = std::strlen(suffix);
    // Keeps the pointer below from starting before the text. "Body_lod_2" has 10 characters and
    // "_LOD_2" has 6, so the comparison starts at offset 4 and matches.
    if (length < suffixLength)
    {
        return false;
    }
    return strncasecmp(text._GetPtr() + length - suffixLength, suffix, suffixLength) == 0;
}

u32 HashOf(Vantle::AsciiString const& name)
{
    return StringHash(name._GetPtr(), int(name.GetLength()));
}
} // namespace GameSkinModelLocal
} // namespace

namespace Vantle
{

GameSkinModel_DrawSurf::GameSkinModel_DrawSurf()
    : m_owner(nullptr),
      m_meshIndex(-1),
      m_sceneMatrix(_Matrix44<float>::Identity),
      m_enabled(true),
      m_lod(0),
      m_wireframe(false)
{
}

GameSkinModel_DrawSurf::~GameSkinModel_DrawSurf() = default;

GameSkinModel::GameSkinModel(SmartPtr<SkinModelFile> const& modelFile)
    : m_poseCounter(0),
      m_builtAt(GameSkinModelLocal::kNeverBuilt),
      m_editablePosesOut(0),
      m_visible(true),
      m_levelOfDetail(0),
      m_highestLOD(0),
      m_layer(0),
      m_previousCrowdAnimation(nullptr),
      m_currentCrowdAnimation(nullptr),
      m_previousCrowdFrame(0),
      m_currentCrowdFrame(0),
      m_transform(_Matrix44<float>::Identity),
      m_animating(true),
      m_timeScale(1.0f),
      m_modelFile(modelFile)
{
    // Each instance needs its own layers, because time, animation and weights are changed on them;
    // the templates in the file stay as they are.
    for (std::unique_ptr<AnimationLayer> const& layer : m_modelFile->GetLayerTemplates())
    {
        m_layers.push_back(layer->Clone());
    }
    u32 const meshCount = m_modelFile->GetMeshCount();
    m_drawSurfaces.resize(meshCount);
    for (u32 i = 0; i < meshCount; ++i)
    {
        SkinModelFile::SkinModelFileMesh const* mesh = m_modelFile->GetMesh(i);
        GameSkinModel_DrawSurf& surface = m_drawSurfaces[i];
        mesh->m_material.MemberCopyTo(surface.m_material, true);
        surface.m_owner = this;
        surface.m_meshIndex = int(i);
        surface.m_name = mesh->m_name;
        surface.m_bounds = mesh->m_bounds;
        surface.m_sceneMatrix = mesh->m_sceneMatrix;
        for (GameSkinModelLocal::LodSuffix const& entry : GameSkinModelLocal::kLodSuffixes)
        {
            if (GameSkinModelLocal::EndsWithIgnoringCase(mesh->m_name, entry.suffix))
            {
                // A name without one of the suffixes keeps level 0 from the surface's constructor.
                surface.m_lod = entry.lod;
                m_highestLOD = std::max(m_highestLOD, entry.lod);
            }
        }
    }
}

GameSkinModel::~GameSkinModel() = default;

void GameSkinModel::AddTime(float seconds)
{
    if (!m_animating)
    {
        return;
    }
    for (std::unique_ptr<AnimationLayer> const& layer : m_layers)
    {
        // With a time scale of 0.5, a step of 0.04 seconds moves the layers by 0.02.
        layer->AddTime(seconds * m_timeScale);
    }
}

bool GameSkinModel::SetAnimation(AsciiString const& name, float delay, float fps, bool restart, int layer,
                                 bool errorWhenMissing)
{
    return SetAnimation(GameSkinModelLocal::HashOf(name), delay, fps, restart, layer, errorWhenMissing);
}

bool GameSkinModel::SetAnimation(u32 nameHash, float delay, float fps, bool restart, int layer, bool errorWhenMissing)
{
    if (m_layers.empty())
    {
        return false;
    }
    // With three layers, a request for layer 7 lands on 2 and one for -1 on 0. The empty check
    // above must come first, since size() - 1 would wrap around.
    std::size_t const index = std::min(std::size_t(std::max(layer, 0)), m_layers.size() - 1);
    AnimationLayer& target = *m_layers[index];
    AnimationBinding* const binding = m_modelFile->GetAnimationByNameHash(nameHash);
    if (binding == nullptr)
    {
        if (errorWhenMissing)
        {
            target.EnterErrorState();
        }
        return false;
    }
    target.SetAnimation(binding, std::max(delay, 0.0f), restart);
    // An exact comparison: a rate other than -1 goes to the layer as given.
    if (fps != GameSkinModelLocal::kKeepRate)
    {
        target.SetFps(fps);
    }
    return true;
}

bool GameSkinModel::IsAnimationPlaying(int layer) const
{
    if (layer < 0 || std::size_t(layer) >= m_layers.size())
    {
        return false;
    }
    AnimationLayer const& target = *m_layers[std::size_t(layer)];
    AnimationBinding const* binding = target.GetAnimation();
    if (binding == nullptr)
    {
        return false;
    }
    if (binding->m_loop)
    {
        return true;
    }
    // A binding of 30 frames at 15 frames per second plays for 2 seconds; at exactly 2 it counts
    // as finished.
    double const elapsed = target.m_time - target.m_startTime;
    return elapsed < double(binding->m_frameCount) / double(target.m_framesPerSecond);
}

bool GameSkinModel::IsAnimationPlaying(u32 nameHash, int layer) const
{
    if (layer > 0)
    {
        if (std::size_t(layer) >= m_layers.size())
        {
            return false;
        }
        AnimationBinding const* binding = m_layers[std::size_t(layer)]->GetAnimation();
        return binding != nullptr && binding->m_nameHash == nameHash && IsAnimationPlaying(layer);
    }
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        AnimationBinding const* binding = m_layers[i]->GetAnimation();
        if (binding != nullptr && binding->m_nameHash == nameHash)
        {
            return IsAnimationPlaying(int(i));
        }
    }
    return false;
}

bool GameSkinModel::IsAnimationPlaying(AsciiString const& name, int layer) const
{
    return IsAnimationPlaying(GameSkinModelLocal::HashOf(name), layer);
}

SmartPtr<AnimationPose> GameSkinModel::GetEditablePose()
{
    using namespace GameSkinModelLocal;
    // Counted even when the result is null, so each call needs its matching SetEditablePose with
    // keep false. BuildFinalPose lowers the count itself.
    ++m_editablePosesOut;
    if (m_layers.empty())
    {
        return SmartPtr<AnimationPose>();
    }
    // A single layer needs no blending: its pose is used directly and its weight is not looked at.
    if (m_layers.size() == 1)
    {
        SmartPtr<AnimationPose> pose = m_layers[0]->GetPose();
        if (pose)
        {
            UpdateAnimatedMaterialState(pose);
        }
        return pose;
    }
    std::size_t const boneCount = m_modelFile->GetBones().size();
    SmartPtr<AnimationPose> blended(new AnimationPose(m_layers[0]->GetAnimation()));
    blended->m_localBones.resize(boneCount);
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        AnimationLayer& layer = *m_layers[i];
        SmartPtr<AnimationPose> pose = layer.GetPose();
        if (!pose)
        {
            continue;
        }
        std::size_t const bones = std::min(boneCount, pose->m_localBones.size());
        if (i == 0)
        {
            // Layer 0 is the base the others blend over, so it is copied whole whatever its
            // weight. A pose with fewer bones than the model fills just the bones it has.
            std::copy(pose->m_localBones.begin(), pose->m_localBones.begin() + std::ptrdiff_t(bones),
                      blended->m_localBones.begin());
            continue;
        }
        if (layer.m_weight == 0.0f)
        {
            continue;
        }
        for (std::size_t j = 0; j < bones; ++j)
        {
            // A layer without a weight for a bone leaves that bone to the layers below.
            float const boneWeight = j < layer.m_boneWeights.size() ? layer.m_boneWeights[j] : 0.0f;
            // A layer weight of 0.5 and a bone weight of 0.5 give 0.25: a position going from 0
            // towards 8 ends at 2. Layers apply in order, each over the result of those below, so
            // swapping two of them changes the pose.
            float const b = layer.m_weight * boneWeight;
            AnimDataBone& current = blended->m_localBones[j];
            AnimDataBone const& other = pose->m_localBones[j];
            if (b < kNoBlend)
            {
                continue;
            }
            if (b > kFullBlend)
            {
                current = other;
                continue;
            }
            current.rotation = AnimationBinding::Slerp(current.rotation, other.rotation, b);
            current.position = current.position * (1.0f - b) + other.position * b;
            current.scale = current.scale * (1.0f - b) + other.scale * b;
        }
    }
    UpdateAnimatedMaterialState(blended);
    return blended;
}

void GameSkinModel::SetEditablePose(SmartPtr<AnimationPose> const& pose, bool keep)
{
    m_finalPose = pose;
    // Marks this frame as settled, so the next visible BuildFinalPose keeps the given pose and
    // does not blend the layers. A null pose settles it too, and the frame then has no pose.
    m_builtAt = m_poseCounter;
    if (m_finalPose)
    {
        // Game code may have edited the local bones, so render bones built earlier must not be
        // reused.
        m_finalPose->MarkRenderBonesStale();
    }
    if (!keep)
    {
        --m_editablePosesOut;
    }
}

void GameSkinModel::BuildFinalPose()
{
    // While hidden, the counter stands still, so a pose handed in now is still pending when the
    // instance is shown again.
    if (!m_visible)
    {
        return;
    }
    if (m_builtAt != m_poseCounter)
    {
        m_finalPose = GetEditablePose();
        m_builtAt = m_poseCounter;
        if (m_finalPose)
        {
            m_finalPose->MarkRenderBonesStale();
        }
        --m_editablePosesOut;
    }
    if (m_finalPose)
    {
        m_finalPose->BuildRenderBones();
    }
    // Ends the settled frame. If the counter and m_builtAt are both 4, the pose is used as it is
    // and the counter becomes 5; the next call finds 4 against 5 and blends the layers afresh.
    ++m_poseCounter;
}

void GameSkinModel::UpdateAnimatedMaterialState(SmartPtr<AnimationPose> const& pose)
{
    if (!pose)
    {
        return;
    }
    for (GameSkinModel_DrawSurf& surface : m_drawSurfaces)
    {
        RendererMaterial* core = surface.m_coreMaterial.Get();
        if (core == nullptr)
        {
            continue;
        }
        // Matching goes by the shader material's name, so surfaces whose material the pose does
        // not animate keep what they have.
        SmartPtr<RendererMaterial> animated = pose->GetAnimatedMaterial(core->GetName());
        if (!animated)
        {
            continue;
        }
        animated->MemberCopyTo(*core, false);
        // The surface's own alpha choices hold: material animation changes colours and scrolls.
        core->SetUseVertexAlpha(surface.m_material.GetUseVertexAlpha());
        core->SetUseTextureAlpha(surface.m_material.GetUseTextureAlpha());
        core->SetUseAlphaTest(surface.m_material.GetUseAlphaTest());
        // Comes last, after the alpha settings that the copy overwrote are put back.
        core->RefreshShaders(true, false);
    }
}

void GameSkinModel::Render(Renderer::Scenegraph* scenegraph, int layer)
{
    if (!m_visible || (layer != GameSkinModelLocal::kAllLayers && layer != m_layer) || m_drawSurfaces.empty())
    {
        return;
    }
    for (GameSkinModel_DrawSurf& surface : m_drawSurfaces)
    {
        RendererMaterial* material = surface.m_coreMaterial.Get();
        // The level must match exactly: at level 2 only meshes ending in "_LOD_2" are drawn, and
        // meshes without a suffix appear at level 0 alone.
        if (!surface.m_enabled || surface.m_lod != m_levelOfDetail || material == nullptr)
        {
            continue;
        }
        if (surface.m_material.IsDirty())
        {
            // A change to the instance's material after the scene made its shader material
            // (a colour, an alpha) reaches the shader material before it draws.
            surface.m_material.MemberCopyTo(*material, false);
            material->RefreshShaders(true, false);
            // Clearing the flag limits the copy to once per change. A surface skipped above keeps
            // its flag, so its change is applied when it next draws.
            surface.m_material.SetDirty(false);
        }
        scenegraph->CopyDrawSurfaceToScene(
            Renderer::DrawSurface_Ref::ForMaterial(material, surface.m_bounds, m_transform, surface.m_wireframe));
    }
}

void GameSkinModel::CycleCrowdData()
{
    // The previous values must be saved before the current ones are replaced. A second call with
    // no time passed in between makes both the same.
    m_previousCrowdAnimation = m_currentCrowdAnimation;
    m_previousCrowdFrame = m_currentCrowdFrame;
    if (m_layers.empty())
    {
        m_currentCrowdAnimation = nullptr;
        m_currentCrowdFrame = 0;
        return;
    }
    m_currentCrowdAnimation = m_layers[0]->GetAnimation();
    m_currentCrowdFrame = m_layers[0]->m_frameA;
}

} // namespace Vantle
