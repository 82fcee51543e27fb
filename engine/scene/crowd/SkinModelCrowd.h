#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"

#include <memory>
#include <vector>

namespace Vantle
{
namespace Renderer
{
class Scenegraph;
}

class GameBinModel;
struct GameBinModel_DrawSurf;
class GameSkinModel;
class GameSkinModel_DrawSurf;
class ISkinModelCrowdScene;
class SkinModelBatchBase;

/// Many instances of skinned and static models drawn in few calls: the draw surfaces of its
/// models are merged into batches of equal material, one draw call each. Skinned models are not
/// skinned per frame; their animation was baked per frame when their file was prepared for
/// crowds, the crowd steps those frames at 10 per second, and the shader blends the previous and
/// the current one. Main thread only.
class SkinModelCrowd : public virtual ReferenceCounter
{
public:
    /// FindSuitableBatch's answer when no batch takes the surface.
    static constexpr u32 kNoBatch = 0xFFFFFFFFu;

    SkinModelCrowd();
    ~SkinModelCrowd() override;

    /// Puts each of the model's surfaces into the first batch that takes it, or into a new batch
    /// whose crowd material the scene makes. A model already in the crowd changes nothing. The
    /// flag has no effect.
    void AddGameSkinModel(SmartPtr<GameSkinModel> const& model, ISkinModelCrowdScene* scene, bool flag);
    void AddGameBinModel(SmartPtr<GameBinModel> const& model, ISkinModelCrowdScene* scene, bool flag);
    /// Takes the model's surfaces out of their batches and drops batches left empty; a model not
    /// in the crowd changes nothing.
    void RemoveCrowdModel(SmartPtr<GameSkinModel> const& model);
    void RemoveCrowdModel(SmartPtr<GameBinModel> const& model);

    /// Advances the skinned models; when a new crowd frame starts, every batch is rebuilt at its
    /// next draw. The frame fraction reaches every batch.
    void AddTime(float seconds);
    /// Hands one surface per batch to the scenegraph, in the crowd's draw layer (-1: every layer).
    void Render(Renderer::Scenegraph* scenegraph, int layer);

    /// The first batch, in creation order, that takes the surface, or kNoBatch.
    u32 FindSuitableBatch(GameSkinModel_DrawSurf const& surface) const;
    u32 FindSuitableBatch(GameBinModel_DrawSurf const& surface) const;
    /// Deletes, last to first, every batch without surfaces.
    void TidyBatches();

    std::vector<std::unique_ptr<SkinModelBatchBase>> const& GetBatches() const { return m_batches; }
    std::vector<SmartPtr<GameSkinModel>> const& GetSkinModels() const { return m_skinModels; }
    std::vector<SmartPtr<GameBinModel>> const& GetBinModels() const { return m_binModels; }
    bool HasModels() const { return !m_skinModels.empty() || !m_binModels.empty(); }
    float GetFrameFraction() const { return m_frameFraction; }
    float GetFrameRate() const { return m_frameRate; }
    /// The draw layer of the model added last.
    int GetDrawLayer() const { return m_drawLayer; }
    /// Whether the last AddTime started a new crowd frame.
    bool IsNewFrame() const { return m_newFrame; }

private:
    /// Puts a surface into the first batch that takes it, or into a new one.
    template <typename Surface>
    void PlaceSurface(Surface& surface, ISkinModelCrowdScene* scene);
    void MarkBatchesDirty();

    /// In creation order.
    std::vector<std::unique_ptr<SkinModelBatchBase>> m_batches;
    std::vector<SmartPtr<GameSkinModel>> m_skinModels;
    std::vector<SmartPtr<GameBinModel>> m_binModels;
    /// Seconds into the current crowd frame; starts high so that the first AddTime starts one.
    float m_frameAccumulator;
    /// Between the previous and the current baked frame, 0..1.
    float m_frameFraction;
    /// Crowd frames per second.
    float m_frameRate;
    int m_drawLayer;
    bool m_newFrame;
};

} // namespace Vantle
