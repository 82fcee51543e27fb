#pragma once

#include "core/text/AsciiString.h"
#include "platform/linux/particles/MagicParticles.h"

namespace Vantle
{
class IVantleParticleEmitter;
class VertBatchLayer;
} // namespace Vantle

/// One of the particle kit's texture atlases as the engine keeps it: the base every atlas kind
/// derives from, whose drawing hooks do nothing.
class MP_Atlas
{
public:
    MP_Atlas(int width, int height, char const* fileName);
    virtual ~MP_Atlas() = default;

    MP_Atlas(MP_Atlas const&) = delete;
    MP_Atlas& operator=(MP_Atlas const&) = delete;

    /// Releases the image and the texture.
    virtual void Destroy() = 0;
    /// Puts the change's image into its rectangle.
    virtual void LoadTexture(MAGIC_CHANGE_ATLAS const* change) = 0;
    /// Clears the change's rectangle.
    virtual void CleanRectangle(MAGIC_CHANGE_ATLAS const* change);
    virtual void BeginDrawEmitter(Vantle::IVantleParticleEmitter* emitter);
    virtual void EndDrawEmitter(Vantle::IVantleParticleEmitter* emitter);
    virtual void BeginDrawParticles();
    /// Draws the queued quads at once.
    virtual void EndDrawParticles(bool additive);
    /// Hands the queued quads to a batch layer.
    virtual void EndDrawParticlesVertBatchLayer(Vantle::VertBatchLayer* batch, bool additive);
    /// Queues one particle's quad.
    virtual void Draw(MAGIC_PARTICLE_VERTEXES const* vertexes) = 0;
    /// Frees the image in memory; the texture stays.
    virtual void FlushAtlas();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    Vantle::AsciiString const& GetFileName() const { return m_fileName; }

protected:
    int m_width;
    int m_height;
    /// Empty when the atlas has no file.
    Vantle::AsciiString m_fileName;
};
