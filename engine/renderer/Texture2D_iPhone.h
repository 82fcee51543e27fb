#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "renderer/Texture2D.h"

#include <atomic>
#include <memory>

namespace Vantle
{

class TextureSource;

namespace iPhone
{

struct GLFormatEntry;
class Texture2D_iPhone;

/// The texture last bound by Set (a GL texture or a render target); null after UnSet.
extern Texture2D* g_CurrentlySetTexture;

/// The OpenGL ES 2 texture. PreCache (any thread) locks the source's pixels, picks the GPU format
/// and converts the pixels when needed; GLUpload (the GL context) creates and fills the GL
/// texture.
class Texture2D_iPhone : public Texture2D
{
public:
    /// Made only through Texture2D::Load; the arguments take effect on the first reference.
    Texture2D_iPhone(SmartPtr<TextureSource> const& source, unsigned int noMipMaps, Pow2RescaleMethod method, bool cacheNow);
    ~Texture2D_iPhone() override;

    void SetFilter(TextureSamplerSettings::TEXTURE_FILTER_TYPES minFilter,
                   TextureSamplerSettings::TEXTURE_FILTER_TYPES magFilter) override;
    void Set(unsigned int* unit) override;
    void UnSet(bool unused) override;
    u32 GetHash() const override;
    AsciiString Debug_ToString() const override;
    unsigned int GetGLTextureName() override;
    void ReleaseCache() override;
    /// Prepares and uploads, trying again even after a failed preparation.
    void Cache() override;
    bool IsCached() override { return m_cacheState.load() == 1; }

    void DeviceLost(DisplayManager*) override { ReleaseCache(); }
    void DeviceReset(DisplayManager*) override { Cache(); }
    float DeviceResetGetTimeEstimate() override { return m_resetTimeEstimate; }

    /// Wraps the source to a power-of-two size (no wrapper for a null source or an unknown
    /// method) and drops the GPU copy.
    void SetSource(SmartPtr<TextureSource> const& source, unsigned int noMipMaps, Pow2RescaleMethod method, bool cacheNow);
    /// Prepares the pixels for upload; any thread.
    void PreCache();

    /// The alpha plane of an ETC1-with-alpha source; 0 when there is none.
    unsigned int GetAlphaTextureName() const { return m_alphaTextureName; }
    bool IsCompressed() const { return m_isCompressed != 0; }
    /// True after a preparation failed (no pixels, no GPU format, no conversion) until the source
    /// changes or Cache is called: drawing then binds the placeholder rather than reading the
    /// source again.
    bool HasFailed() const { return m_failed.load(); }

protected:
    void OnFirstAddRef() override;

private:
    struct PrecachedData;
    struct DeferredArgs;

    void GLUpload();
    /// Cache, unless the last preparation failed.
    void CacheUnlessFailed();
    /// Records a failed preparation, telling of it once.
    void MarkFailed(char const* why);
    /// Binds the placeholder in place of this texture.
    void SetPlaceholder(unsigned int* unit);
    void GLFree();
    void UpdateFilter();
    void UpdateFilterDontBind();
    void SetWrapModes();
    void SourceDataChanged(VantleRectangleT<int> rect);
    void SourceFormatChanged();
    void DetachListeners();
    /// Runs a method on the GL context, skipped when the texture has gone by then.
    void RunOnGLContext(void (Texture2D_iPhone::*method)());

    unsigned int m_glName = 0;
    unsigned int m_alphaTextureName = 0;
    u32 m_noMipMaps = 0;
    std::atomic<u32> m_cacheState{0};
    /// The power-of-two wrapper around the caller's source.
    SmartPtr<TextureSource> m_source;
    std::atomic<PrecachedData*> m_pending{nullptr};
    u8 m_isCompressed = 0;
    float m_resetTimeEstimate = 0.0001f;
    std::unique_ptr<DeferredArgs> m_deferredArgs;
    std::atomic<bool> m_failed{false};
    /// Drawn while the preparation fails; held from the first failure on.
    SmartPtr<Texture> m_placeholder;
};

} // namespace iPhone

/// The texture last bound by Set (a GL texture or a render target); null after UnSet.
extern Texture2D* g_CurrentlySetOpenGLTexture;

} // namespace Vantle
