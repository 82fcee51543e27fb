#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "scene/particles/MagicParticleAtlasWrapper.h"
#include "scene/particles/MagicParticleEmitter.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vantle
{

/// The particle system over our particle kit: templates loaded from the effect file, live
/// emitters sorted into draw layers, the kit's atlases kept as engine textures. Main thread only.
class MagicParticleSystem : public IVantleParticleSystem
{
public:
    /// A layer's emitters are hashed by their kit handle, which the kit deals out in creation
    /// order, not by their address: a layer is updated and drawn in the order of its hash set, and
    /// an address-keyed set would order overlapping smoke differently from run to run, so a seeded
    /// run would not draw the same picture twice.
    struct EmitterHash
    {
        size_t operator()(IVantleParticleEmitter* emitter) const;
    };
    typedef std::unordered_set<IVantleParticleEmitter*, EmitterHash> LayerSet;

    MagicParticleSystem();
    /// Deletes every atlas, then destroys.
    ~MagicParticleSystem() override;

    MagicParticleSystem(MagicParticleSystem const&) = delete;
    MagicParticleSystem& operator=(MagicParticleSystem const&) = delete;

    bool Init(AsciiString const& fileName, unsigned int layerCount, unsigned int quadCapacity, u16 atlasWidth,
              u16 atlasHeight, u16 atlasStep, float startingScale, float scaleStep) override;
    void SetSystemOrientation(VantleParticleSystemOrientations orientation) override;
    void Destroy() override;
    void Update(float seconds) override;
    void Render(unsigned int layer, _Matrix44<float> const& view, VertBatchLayer* batch, void* tag) override;
    SmartPtr<IVantleParticleEmitter> CreateEmitter(AsciiString const& name, unsigned int layer,
                                                   Vantle::SourceLocation const& where = Vantle::SourceLocation::Current()) override;
    void ModifyEmitterDrawLayer(IVantleParticleEmitter* emitter, unsigned int layer) override;
    void StopAllEmitters() override;
    unsigned int GetNumEmitterTemplates() const override;
    IVantleParticleEmitter* GetEmitterTemplate(unsigned int index) const override;
    AsciiString const& GetEmitterTemplateName(unsigned int index) const override;
    IVantleParticleEmitter* GetEmitterTemplate(AsciiString const& name) const override;
    EmitterList const& GetEmitters() const override { return m_emitters; }
    void CaptureRenderData(IVantleParticleEmitter* emitter, std::vector<ExtractParticleData>& out) override;
    void FlushAtlas() override;
    MagicParticleAtlasWrapper* GetAtlas(int index) const override;

    /// Loads every emitter of the folder and, recursively, of its sub-folders.
    void LoadFolder(int fileHandle, char const* path);
    /// The template of one entry of the current folder; null when the kit refuses it.
    SmartPtr<MagicParticleEmitter> LoadEmitter(int fileHandle, char const* name);
    /// Works through the kit's pending atlas changes.
    void RefreshAtlas();
    /// Nothing for an emitter already live; else it joins the live list and, for a layer below the
    /// layer count, that layer.
    void AddEmitterToSystem(IVantleParticleEmitter* emitter, unsigned int layer);
    /// Takes the emitter out of the live list and its layer; the position after it in that layer.
    LayerSet::iterator ReleaseEmitter(IVantleParticleEmitter* emitter);
    void RenderEmitter(MagicParticleEmitter* emitter, VertBatchLayer* batch);

    unsigned int GetLayerCount() const { return static_cast<unsigned int>(m_layers.size()); }
    LayerSet const& GetLayer(unsigned int layer) const { return m_layers[layer]; }
    unsigned int GetQuadCapacity() const { return m_quadCapacity; }

private:
    /// The kit's first rendered list of a drawable emitter, or false when it has nothing to draw.
    bool BeginLists(MagicParticleEmitter* emitter, MAGIC_RENDERED_LIST& list, bool countEmptyDraws);
    std::unordered_map<AsciiString, SmartPtr<MagicParticleEmitter>>::const_iterator TemplateAt(unsigned int index) const;

    u32 m_quadCapacity = 0;
    float m_atlasScaleStep = 0.5f;
    u16 m_atlasWidth = 0;
    u16 m_atlasHeight = 0;
    u16 m_atlasStep = 1;
    EmitterList m_emitters;
    std::vector<WeakPtr<IVantleParticleEmitter>> m_createdEmitters;
    std::unordered_map<AsciiString, SmartPtr<MagicParticleEmitter>> m_templates;
    std::vector<LayerSet> m_layers;
    std::map<int32_t, std::unique_ptr<MagicParticleAtlasWrapper>> m_atlases;
};

} // namespace Vantle
