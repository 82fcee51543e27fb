/*
 * Gathers the draw surfaces of skinned and static models into batches, then hands the scenegraph
 * one surface per batch. Adding a model sends its surfaces through PlaceSurface, which uses the
 * first suitable batch or starts a new one; removing a model takes them out again and drops the
 * batches left empty. AddTime turns elapsed seconds into crowd frames, cycles the skinned models'
 * crowd data when a frame starts and passes the blend fraction to the batches, so a later Render
 * shows the state that the latest AddTime left.
 */
#include "scene/crowd/SkinModelCrowd.h"

#include "core/math/Matrix44.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/GameBinModel.h"
#include "scene/RendererMaterial.h"
#include "scene/Scenegraph.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/crowd/ISkinModelCrowdScene.h"
#include "scene/crowd/SkinModelBatchBase.h"
#include "scene/skinned/AnimationLayer.h"
#include "scene/skinned/GameSkinModel.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SkinModelCrowdLocal
{
// At 10 frames per second this is below the 1638.4 seconds that kMostSteppedPeriods allows, so an
// ordinary first step is still reduced by subtraction.
const float kInitialAccumulator = 1000.0f;
const float kFrameRate = 10.0f;
const int kAllLayers = -1;
// Past this many frame periods the accumulator is reduced by division instead of by repeated
// subtraction: a huge (or infinite) step would otherwise subtract for ever, or never change a
// value too large for a period to show in it. Still only one frame advances.
const float kMostSteppedPeriods = 16384.0f;

// The two overloads hide that the surface types name their material field differently, which lets
// PlaceSurface be one template for both.
Vantle::RendererMaterial const& MaterialOf(Vantle::GameSkinModel_DrawSurf const& surface)
{
    return surface.m_material;
}

Vantle::RendererMaterial const& MaterialOf(Vantle::GameBinModel_DrawSurf const& surface)
{
    return surface.material;
}

// Compares addresses, so two separate models with equal content count as different.
template <typename Model>
bool Contains(std::vector<Vantle::SmartPtr<Model>> const& models, Model const* model)
{
    return std::any_of(models.begin(), models.end(),
                       [model](Vantle::SmartPtr<Model> const& entry) { return entry.Get() == model; });
}

template <typename Model>
void Erase(std::vector<Vantle::SmartPtr<Model>>& models, Model const* model)
{
    auto const found = std::find_if(models.begin(), models.end(),
                                    [model](Vantle::SmartPtr<Model> const& entry) { return entry.Get() == model; });
    if (found != models.end())
    {
        models.erase(found);
    }
}
} // namespace SkinModelCrowdLocal
} // namespace

namespace Vantle
{

SkinModelCrowd::SkinModelCrowd()
    : m_frameAccumulator(SkinModelCrowdLocal::kInitialAccumulator),
      m_frameFraction(0.0f),
      m_frameRate(SkinModelCrowdLocal::kFrameRate),
      m_drawLayer(0),
      m_newFrame(false)
{
}

// Defaulted here rather than in the header because destroying the unique_ptr elements needs the
// complete SkinModelBatchBase, which the header only declares.
SkinModelCrowd::~SkinModelCrowd() = default;

template <typename Surface>
void SkinModelCrowd::PlaceSurface(Surface& surface, ISkinModelCrowdScene* scene)
{
    u32 const found = FindSuitableBatch(surface);
    if (found != kNoBatch)
    {
        m_batches[found]->AddSurface(&surface);
        return;
    }
    m_batches.push_back(std::make_unique<SkinModelBatchBase>());
    SkinModelBatchBase& batch = *m_batches.back();
    batch.AddSurface(&surface);
    // The batch takes its material from the surface that started it, and must have it before the
    // scene is asked for a crowd material. Without a scene that request is left out, and Render
    // skips the batch for as long as it has no crowd material.
    SkinModelCrowdLocal::MaterialOf(surface).MemberCopyTo(batch.m_material, true);
    if (scene != nullptr)
    {
        scene->CreateAppropriateMaterial(batch, false);
    }
}

void SkinModelCrowd::AddGameSkinModel(SmartPtr<GameSkinModel> const& model, ISkinModelCrowdScene* scene, bool)
{
    // Without the duplicate test, a second add would put the same surfaces into the batches twice.
    if (!model || SkinModelCrowdLocal::Contains(m_skinModels, model.Get()))
    {
        return;
    }
    for (GameSkinModel_DrawSurf& surface : model->GetDrawSurfaces())
    {
        PlaceSurface(surface, scene);
    }
    m_skinModels.push_back(model);
    // Both the previous and the current crowd frame become the frame the model shows now.
    model->CycleCrowdData();
    model->CycleCrowdData();
    // One layer serves the whole crowd: each added model overwrites it, and removing a model does
    // not bring an earlier value back.
    m_drawLayer = model->m_layer;
}

void SkinModelCrowd::AddGameBinModel(SmartPtr<GameBinModel> const& model, ISkinModelCrowdScene* scene, bool)
{
    if (!model || SkinModelCrowdLocal::Contains(m_binModels, model.Get()))
    {
        return;
    }
    for (GameBinModel_DrawSurf& surface : model->m_drawSurfaces)
    {
        PlaceSurface(surface, scene);
    }
    m_binModels.push_back(model);
    m_drawLayer = model->m_layer;
}

void SkinModelCrowd::RemoveCrowdModel(SmartPtr<GameSkinModel> const& model)
{
    if (!model || !SkinModelCrowdLocal::Contains(m_skinModels, model.Get()))
    {
        return;
    }
    // The crowd keeps no record of which batch took a surface, so each surface is offered to every
    // batch for removal.
    for (GameSkinModel_DrawSurf& surface : model->GetDrawSurfaces())
    {
        for (std::unique_ptr<SkinModelBatchBase> const& batch : m_batches)
        {
            batch->RemoveSurface(&surface);
        }
    }
    // Comes after the surfaces have left the batches: those were given plain pointers into the
    // model, and this drops the crowd's reference to it.
    SkinModelCrowdLocal::Erase(m_skinModels, model.Get());
    // May shift later batches down, so an index obtained earlier from FindSuitableBatch no longer
    // holds.
    TidyBatches();
}

void SkinModelCrowd::RemoveCrowdModel(SmartPtr<GameBinModel> const& model)
{
    if (!model || !SkinModelCrowdLocal::Contains(m_binModels, model.Get()))
    {
        return;
    }
    for (GameBinModel_DrawSurf& surface : model->m_drawSurfaces)
    {
        for (std::unique_ptr<SkinModelBatchBase> const& batch : m_batches)
        {
            batch->RemoveSurface(&surface);
        }
    }
    SkinModelCrowdLocal::Erase(m_binModels, model.Get());
    TidyBatches();
}

u32 SkinModelCrowd::FindSuitableBatch(GameSkinModel_DrawSurf const& surface) const
{
    for (std::size_t i = 0; i < m_batches.size(); ++i)
    {
        if (m_batches[i]->IsSuitableBatch(surface))
        {
            return u32(i);
        }
    }
    return kNoBatch;
}

u32 SkinModelCrowd::FindSuitableBatch(GameBinModel_DrawSurf const& surface) const
{
    for (std::size_t i = 0; i < m_batches.size(); ++i)
    {
        if (m_batches[i]->IsSuitableBatch(surface))
        {
            return u32(i);
        }
    }
    return kNoBatch;
}

void SkinModelCrowd::TidyBatches()
{
    // Going backwards keeps the indices still to be visited valid. With three batches and the
    // middle one empty, erasing index 1 moves the old index 2 down, but that one has already been
    // checked.
    for (std::size_t i = m_batches.size(); i-- > 0;)
    {
        if (!m_batches[i]->HasSurfaces())
        {
            m_batches.erase(m_batches.begin() + std::ptrdiff_t(i));
        }
    }
}

void SkinModelCrowd::MarkBatchesDirty()
{
    for (std::unique_ptr<SkinModelBatchBase> const& batch : m_batches)
    {
        batch->m_dirty = true;
    }
}

// With a period of 0.1, an accumulator at 0.05 and a step of 0.23 make 0.28; two subtractions
// leave 0.08, and the fraction becomes 0.8. Two periods went by, yet the models' crowd data cycles
// once.
void SkinModelCrowd::AddTime(float seconds)
{
    float const period = 1.0f / m_frameRate;
    m_frameAccumulator += seconds;
    // Written so that a step that is not a number also starts (just) one frame.
    m_newFrame = !(m_frameAccumulator <= period);
    if (m_newFrame)
    {
        if (!(m_frameAccumulator < SkinModelCrowdLocal::kMostSteppedPeriods * period))
        {
            float const remainder = std::fmod(m_frameAccumulator, period);
            // One period is added back because the loop below subtracts at least once. An
            // accumulator of 2000.03 becomes about 0.13 here and about 0.03 after the loop; an
            // infinite one has no finite remainder and ends at zero.
            m_frameAccumulator = period + (std::isfinite(remainder) ? remainder : 0.0f);
        }
        do
        {
            m_frameAccumulator -= period;
        } while (m_frameAccumulator > period);
        MarkBatchesDirty();
    }
    m_frameFraction = 1.0f - (period - m_frameAccumulator) / period;
    // Done on every call, not just when a frame starts, since the blend moves on between frames.
    for (std::unique_ptr<SkinModelBatchBase> const& batch : m_batches)
    {
        batch->m_frameFraction = m_frameFraction;
    }
    // Time advances before the cycle, so the crowd frame taken is the one for the new time. Static
    // models have nothing to step.
    for (SmartPtr<GameSkinModel> const& model : m_skinModels)
    {
        model->AddTime(seconds);
        if (!model->GetLayers().empty())
        {
            model->GetLayers()[0]->UpdateTimes();
        }
        if (m_newFrame)
        {
            model->CycleCrowdData();
        }
    }
}

void SkinModelCrowd::Render(Renderer::Scenegraph* scenegraph, int layer)
{
    if (layer != SkinModelCrowdLocal::kAllLayers && layer != m_drawLayer)
    {
        return;
    }
    for (std::unique_ptr<SkinModelBatchBase> const& batch : m_batches)
    {
        RendererMaterial* material = batch->m_crowdMaterial.Get();
        // A batch the scene gave no material has nothing to draw with.
        if (material == nullptr)
        {
            continue;
        }
        Renderer::DrawSurface_Ref surface;
        surface.isAlpha = material->NeedsAlphaThisFrame();
        surface.mirrored = material->CanUseDepthWritesThisFrame();
        surface.material = material;
        // A batch can hold surfaces of several models, so no single model's world matrix would fit
        // the draw.
        surface.world = _Matrix44<float>::Identity;
        scenegraph->CopyDrawSurfaceToScene(surface);
    }
}

} // namespace Vantle
