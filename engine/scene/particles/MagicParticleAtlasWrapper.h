#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/Texture.h"
#include "renderer/texturedata/TextureInfo.h"
#include "scene/particles/MP_Atlas.h"
#include "scene/particles/MagicParticlesBuffer.h"
#include "scene/particles/ParticleImageCells.h"
#include "scene/particles/ParticleImageDisc.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace Vantle
{

class MemoryBlockTextureSource;
class TextureSource;

/// A particle atlas kept twice: as an RGBA image in memory, which the kit's changes edit, and as
/// the engine texture made from it after every change (or, for a run of changes, once after the
/// last). It also collects the quads drawn with it and hands them on in batches.
class MagicParticleAtlasWrapper : public MP_Atlas
{
public:
    /// The batch texture argument: the atlas texture, preferring alpha blending.
    class AtlasTextureContainer : public GameTextureContainer
    {
    public:
        AtlasTextureContainer(int preferredBlendMode, int kind) : GameTextureContainer(preferredBlendMode, kind) {}

        SmartPtr<Texture> GetUploadableTexture() const override { return m_texture; }
        unsigned int GetHeight() const override;
        unsigned int GetWidth() const override;

        SmartPtr<Texture> m_texture;
    };

    /// Without a file name (null or empty) no texture exists until the first change.
    MagicParticleAtlasWrapper(u16 width, u16 height, u32 quadCapacity, char const* fileName);
    ~MagicParticleAtlasWrapper() override;

    /// Red, green, blue, alpha, one byte each.
    static TextureInfo::PixelFormat GetAtlasPixelFormat();

    void Destroy() override;
    void LoadTexture(MAGIC_CHANGE_ATLAS const* change) override;
    void CleanRectangle(MAGIC_CHANGE_ATLAS const* change) override;
    void EndDrawParticles(bool additive) override;
    void EndDrawParticlesVertBatchLayer(VertBatchLayer* batch, bool additive) override;
    /// Takes the matrices and viewport the queued quads will be drawn through.
    void BeginDrawParticles() override;
    /// Whether the list drawn next adds its light (the kit's intense lists): its round glows drawn
    /// larger than their texels are then queued as rings of coloured triangles, untextured
    /// (ParticleImageDisc). Until told, a list is taken as blended.
    void SetListAdditive(bool additive) { m_listAdditive = additive; }
    /// Queues the kept cells of the particle's image (ParticleImageCells) as quads of their own
    /// when the image is drawn larger than its texels (its first mipmap level only is read), or
    /// the whole quad otherwise and when its corners and coordinates are not those of an upright
    /// image. In an additive list, quads drawn larger than their texels sample the magnified
    /// texture, or for a round glow (ParticleImageDisc) no texture, and are handed on as runs of
    /// their own; a blended list is handed on whole, with the mipmapped texture, so that its order
    /// holds.
    void Draw(MAGIC_PARTICLE_VERTEXES const* vertexes) override;
    void FlushAtlas() override;

    /// Within a run of changes the texture is made once, at its end: each upload of the whole
    /// image costs far more than copying one picture into it. Ending a run without a change
    /// leaves the texture as it was.
    void BeginChanges();
    void EndChanges();

    /// Whether Draw queues only the kept cells of an image, sampled from the magnified texture,
    /// where the image is drawn larger than its texels (the default), or always whole quads from
    /// the mipmapped texture.
    void SetDrawsShowingCells(bool cells) { m_drawsShowingCells = cells; }

    SmartPtr<Texture> const& GetTexture() const { return m_texture; }
    /// The same atlas without mipmaps, for quads drawn larger than their texels: such a quad reads
    /// the first level alone either way, and without mipmaps the driver no longer works out a
    /// level for every block of pixels, which is a good part of what a screen-filling glow costs
    /// on a software driver.
    SmartPtr<Texture> const& GetMagnifiedTexture() const { return m_magnifiedTexture; }
    /// Null once flushed.
    u8 const* GetPixels() const { return m_pixels.get(); }
    MagicParticlesBuffer& GetBuffer() { return m_buffer; }
    AtlasTextureContainer const& GetContainer() const { return m_container; }

private:
    /// Copies the rectangle's rows from the source's first level, converted to the atlas format.
    void CopyImage(SmartPtr<TextureSource> const& image, MAGIC_CHANGE_ATLAS const& change);
    /// The rectangle of the change clipped to the atlas; false when nothing of it is inside.
    bool ClipRectangle(MAGIC_CHANGE_ATLAS const& change, int& x, int& y, int& width, int& height) const;
    /// What the quads of a run sample: the mipmapped texture, the one without mipmaps, or
    /// nothing (rings of coloured triangles).
    enum class Sampling
    {
        Mipmapped,
        Magnified,
        Untextured,
    };
    /// A run of queued quads that sample alike: from m_firstQuad to the next run's first.
    struct Run
    {
        u32 m_firstQuad;
        Sampling m_sampling;
    };
    /// What the wrapper knows of one image of the atlas.
    struct ImageShape
    {
        ParticleImageCells m_cells;
        ParticleImageDisc m_disc;
    };

    /// Hands the whole image to the source and makes both textures again.
    void RecreateTexture();
    /// Starts a run at the next queued quad unless the last run samples alike.
    void ContinueRun(Sampling sampling);
    /// Queues a round glow as rings of coloured triangles: a flat middle, then the falloff to
    /// nothing at its edge. False, queueing nothing, when the buffer cannot take them.
    bool QueueDisc(MAGIC_PARTICLE_VERTEXES const& vertexes, ParticleImageDisc const& disc);
    /// The runs the queued quads are handed on in: as queued for an additive list, else one run.
    void SettleRuns(bool additive);
    /// The run's quad count and its texture container (null for an untextured run).
    u32 RunQuads(std::size_t run) const;
    AtlasTextureContainer const* RunContainer(Run const& run) const;
    /// The shape of the image the quad's texture coordinates frame, found once per image, when
    /// the quad is drawn larger than its texels; null otherwise and when they frame no whole
    /// texels of the atlas.
    ImageShape const* ShapeOf(MAGIC_PARTICLE_VERTEXES const& vertexes);
    /// Whether the quad covers at least kLeastPixelsPerTexel pixels a texel of its image along
    /// each side on the screen, so that only the image's first level is filtered.
    bool IsMagnified(MAGIC_PARTICLE_VERTEXES const& vertexes, int texelsWide, int texelsHigh) const;
    /// Whether the quad is at least kLeastDiscPixels pixels along each side on the screen.
    bool IsLargeOnScreen(MAGIC_PARTICLE_VERTEXES const& vertexes) const;
    /// The quad's shorter extent across and down on the screen, in pixels; false when it cannot
    /// be measured (no matrices yet, or a corner at or behind the eye).
    bool MeasureOnScreen(MAGIC_PARTICLE_VERTEXES const& vertexes, float& across, float& down) const;

    SmartPtr<MemoryBlockTextureSource> m_source;
    SmartPtr<Texture> m_texture;
    SmartPtr<Texture> m_magnifiedTexture;
    /// width x height x 4 bytes; null once flushed.
    std::unique_ptr<u8[]> m_pixels;
    AtlasTextureContainer m_container;
    AtlasTextureContainer m_magnifiedContainer;
    MagicParticlesBuffer m_buffer;
    /// The runs of the quads queued since the last flush.
    std::vector<Run> m_runs;
    /// Inside a run of changes; the image changed since the texture was made.
    bool m_inChanges = false;
    bool m_textureStale = false;
    bool m_drawsShowingCells = true;
    bool m_listAdditive = false;
    /// From a position to clip space, and the viewport's size in pixels, as BeginDrawParticles
    /// found them; m_screenKnown is false when it found none.
    _Matrix44<float> m_toClip;
    float m_viewportWidth = 0.0f;
    float m_viewportHeight = 0.0f;
    bool m_screenKnown = false;
    /// The shape of each image drawn so far, by its rectangle (x, y, width, height) in texels;
    /// forgotten whenever the image changes.
    std::map<std::array<int, 4>, ImageShape> m_cells;
};

} // namespace Vantle
