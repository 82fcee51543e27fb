#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector3.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/TextureInfo.h"
#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

/// A texture that can be drawn into: everything drawn between BeginRender and EndRender lands
/// in it, and afterwards it is sampled like any other texture. A target is dirty from its
/// creation until it has been drawn (EndRender), and again when it loses its contents; owners
/// redraw a dirty target. The GL implementation is made by the Create functions; this base only
/// keeps the size and the dirty state.
class Texture2DRenderTarget : public Texture2D
{
public:
    ~Texture2DRenderTarget() override = default;

    /// A new target the size of the display manager's viewport.
    static SmartPtr<Texture2DRenderTarget> CreateRenderTarget();
    /// A new target of that size. The channels are accepted and not used: the colour texture is
    /// always 8-bit RGBA.
    static SmartPtr<Texture2DRenderTarget> CreateRenderTargetAbs(unsigned int width, unsigned int height,
                                                                 const TextureInfo::ChannelDescription (&channels)[4]);
    /// A new 8-bit RGBA target of that size.
    static SmartPtr<Texture2DRenderTarget> CreateRenderTargetAbs(unsigned int width, unsigned int height);

    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 0; }
    AsciiString Debug_ToString() const override;
    unsigned int GetGLTextureName() override { return 0; }
    void Cache() override {}
    void ReleaseCache() override {}
    /// Always: a target's contents live only on the GPU.
    bool IsCached() override { return true; }

    /// Clears the target (between BeginRender and EndRender).
    virtual void Clear(Colour colour);
    /// Directs drawing into the target; false, changing nothing, when it has nothing to draw into.
    /// The vector is not used.
    virtual bool BeginRender(const _Vector3<float>& unused);
    /// Directs drawing back to where it went before BeginRender; the target is no longer dirty.
    virtual void EndRender();
    /// Keeps nothing: a target that loses its device is marked dirty instead.
    virtual void SaveCurrentFrameForRecreate() {}
    /// True while the contents must be drawn again.
    virtual bool IsDirty() const { return m_dirty != 0; }
    /// Marks the contents as lost.
    virtual void SetDirty() { m_dirty = 1; }
    /// A new block holding the target's image (8-bit RGBA, bottom row first); null when the
    /// target has no image to give. The caller frees it with DestroyData.
    virtual TextureSource::Data* GenerateData() { return nullptr; }
    /// Frees a block made by GenerateData; null is allowed.
    virtual void DestroyData(const TextureSource::Data* data);

    /// Sets the dirty state value directly (0: contents valid).
    void SetDirtyState(int state) { m_dirty = state; }
    u32 GetWidth() const { return m_info.width; }
    u32 GetHeight() const { return m_info.height; }

protected:
    /// Sizes are kept in 16 bits, as every texture's are. `levelsBelow`: construction levels of
    /// the derived classes that count themselves off the device-resource registration.
    Texture2DRenderTarget(u32 width, u32 height, unsigned int levelsBelow = 0);

private:
    int m_dirty;
};

} // namespace Vantle
