#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"
#include "scene/particles/ExtractParticleData.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <list>
#include "core/base/SourceLocation.h"
#include <vector>

namespace Vantle
{

class MagicParticleAtlasWrapper;
class VertBatchLayer;

/// The game's particle system: emitter templates from one effect file, live emitters in draw
/// layers, one update per frame and one draw per layer.
class IVantleParticleSystem
{
public:
    /// Handed to the particle kit's emitter orientation unchanged (0 faces the camera, 1 lies in
    /// the x-y plane).
    typedef int VantleParticleSystemOrientations;

    typedef std::list<SmartPtr<IVantleParticleEmitter>> EmitterList;

    virtual ~IVantleParticleSystem() = default;

    /// Loads the effect file and every template in it; false when the file cannot be opened.
    virtual bool Init(AsciiString const& fileName, unsigned int layerCount, unsigned int quadCapacity, u16 atlasWidth,
                      u16 atlasHeight, u16 atlasStep, float startingScale, float scaleStep) = 0;
    /// Turns every template's particles; emitters already made keep theirs.
    virtual void SetSystemOrientation(VantleParticleSystemOrientations orientation) = 0;
    /// Drops every emitter and template.
    virtual void Destroy() = 0;
    virtual void Update(float seconds) = 0;
    /// Draws one layer (below the layer count) into the batch, or at once without one. With a tag,
    /// only the emitters carrying it.
    virtual void Render(unsigned int layer, _Matrix44<float> const& view, VertBatchLayer* batch, void* tag) = 0;
    /// A new playing emitter of the named template; null for an unknown name or a layer not below
    /// the layer count. An unknown name is reported as a missing name asked at `where`.
    virtual SmartPtr<IVantleParticleEmitter> CreateEmitter(AsciiString const& name, unsigned int layer,
                                                           Vantle::SourceLocation const& where = Vantle::SourceLocation::Current()) = 0;
    virtual void ModifyEmitterDrawLayer(IVantleParticleEmitter* emitter, unsigned int layer) = 0;
    virtual void StopAllEmitters() = 0;
    virtual unsigned int GetNumEmitterTemplates() const = 0;
    /// Null when out of range.
    virtual IVantleParticleEmitter* GetEmitterTemplate(unsigned int index) const = 0;
    /// AsciiString::EmptyString when out of range.
    virtual AsciiString const& GetEmitterTemplateName(unsigned int index) const = 0;
    /// Null when no template has the name.
    virtual IVantleParticleEmitter* GetEmitterTemplate(AsciiString const& name) const = 0;
    virtual EmitterList const& GetEmitters() const = 0;
    /// Appends the emitter's particles as they would be drawn, drawing nothing.
    virtual void CaptureRenderData(IVantleParticleEmitter* emitter, std::vector<ExtractParticleData>& out) = 0;
    /// Frees the atlases' images in memory; their textures stay.
    virtual void FlushAtlas() = 0;
    virtual MagicParticleAtlasWrapper* GetAtlas(int index) const = 0;
};

} // namespace Vantle
