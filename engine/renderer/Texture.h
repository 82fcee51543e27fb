#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/DeviceResource.h"
#include "renderer/TextureSamplerSettings.h"
#include "renderer/texturedata/TextureInfo.h"

#include <atomic>

namespace Vantle
{

class DisplayManager;
class TextureSource;

/// The engine's handle to one texture on the GPU, fed from a texture source. Everything that
/// draws with a texture holds a SmartPtr to it and calls Set before drawing.
class Texture : public virtual ReferenceCounter, public DeviceResource<DisplayManager>
{
public:
    /// How a source whose size is not a power of two is brought to one.
    enum Pow2RescaleMethod : int
    {
        POW2_PAD = 0,
        POW2_SCALE = 1,
    };

    ~Texture() override;

    /// A 2D texture over the source, prepared and uploaded at once; null for a null source, a
    /// source without data, or a texture type other than 2D.
    static SmartPtr<Texture> Create(SmartPtr<TextureSource> const& source, Pow2RescaleMethod method);
    /// Same as Create.
    static SmartPtr<Texture> Load(SmartPtr<TextureSource> const& source, Pow2RescaleMethod method);

    virtual void SetFilter(TextureSamplerSettings::TEXTURE_FILTER_TYPES minFilter,
                           TextureSamplerSettings::TEXTURE_FILTER_TYPES magFilter);
    /// Binds for drawing; `unit` (may be null) counts the texture units taken.
    virtual void Set(unsigned int* unit) = 0;
    virtual void UnSet(bool unused) = 0;
    /// Hash of the texture's content.
    virtual u32 GetHash() const = 0;
    virtual AsciiString Debug_ToString() const;
    /// GPU name of the texture, caching it first; 0 while it is not on the GPU.
    virtual unsigned int GetGLTextureName() = 0;
    /// Frees the GPU copy.
    virtual void ReleaseCache() {}
    /// Makes the GPU copy.
    virtual void Cache() {}
    /// Bytes the texture occupies on the GPU.
    virtual unsigned int GetGPUMemoryUsageEstimate() { return m_gpuMemoryUsageEstimate; }

    void SetGPUMemoryUsageEstimate(unsigned int bytes) { m_gpuMemoryUsageEstimate = bytes; }

    /// Counts the uploads of the texture's pixels: a picture made from the texture holds while
    /// it stays, though the pixels may be uploaded again under the same GL name (a source
    /// loaded anew, the textures restored after the context was lost).
    u32 GetContentGeneration() const { return m_contentGeneration.load(); }

    TextureInfo::DataInfo const& GetInfo() const { return m_info; }
    bool HasAlpha() const { return m_hasAlpha != 0; }
    TextureSamplerSettings::TEXTURE_FILTER_TYPES GetMinFilter() const { return m_minFilter; }
    TextureSamplerSettings::TEXTURE_FILTER_TYPES GetMagFilter() const { return m_magFilter; }

    /// Owners change the wrap modes by writing these and setting m_samplerStateDirty when a value
    /// actually changes; the next Set hands them to GL.
    TextureSamplerSettings::TEXTURE_WRAP_TYPES m_wrapS = TextureSamplerSettings::WRAP_REPEAT;
    TextureSamplerSettings::TEXTURE_WRAP_TYPES m_wrapT = TextureSamplerSettings::WRAP_REPEAT;
    u8 m_samplerStateDirty = 0;
    /// Never build mipmaps nor filter with them (atlases set it).
    u8 m_forceNoMipMaps = 0;

protected:
    /// `levelsBelow`: construction levels of the derived classes that count themselves off the
    /// device-resource registration.
    explicit Texture(unsigned int levelsBelow);

    /// Every upload of the pixels calls it.
    void NoteContentUploaded() { ++m_contentGeneration; }

    /// The texture as the GPU holds it.
    TextureInfo::DataInfo m_info;
    u32 m_hasAlpha = 1;
    u32 m_gpuMemoryUsageEstimate = 0;
    TextureSamplerSettings::TEXTURE_FILTER_TYPES m_minFilter = TextureSamplerSettings::FILTER_DEFAULT;
    TextureSamplerSettings::TEXTURE_FILTER_TYPES m_magFilter = TextureSamplerSettings::FILTER_DEFAULT;

private:
    std::atomic<u32> m_contentGeneration{0};
};

/// "Pad", "Scale", or "Unknown" for any other value.
AsciiString Serialize(Texture::Pow2RescaleMethod method);
/// Pad for "Pad" in any letter case, Scale for every other text.
Texture::Pow2RescaleMethod DeserializePow2RescaleMethod(char const* text);

} // namespace Vantle
