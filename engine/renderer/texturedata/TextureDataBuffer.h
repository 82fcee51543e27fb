#pragma once

#include "renderer/texturedata/TextureSource.h"

#include <memory>
#include <vector>

namespace Vantle
{

/// A block that owns its pixels: every layer and level of `info` in one allocation.
class TextureDataBuffer : public TextureSource::Data
{
public:
    /// Largest pixel allocation a buffer makes; larger descriptions are refused.
    static const u64 kMaxBufferBytes = u64(1) << 30;
    /// Largest layers x mipmaps table a buffer makes.
    static const u32 kMaxLayerLevels = 1u << 16;

    TextureDataBuffer() = default;
    explicit TextureDataBuffer(TextureInfo::DataInfo const& dataInfo);
    ~TextureDataBuffer() override = default;
    TextureDataBuffer(TextureDataBuffer const&) = delete;
    TextureDataBuffer& operator=(TextureDataBuffer const&) = delete;

    /// Frees any previous buffers and allocates zeroed storage for every layer
    /// and level of `info`, level-major. False (and nothing allocated) when the
    /// description is empty or would need more than the limits above. Without
    /// `zeroFill` the bytes are left as the allocator gives them, for a caller
    /// that writes every one.
    bool GenerateLayers(bool zeroFill = true);
    /// Frees the tables and the pixels.
    void Clear();

    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override;
    u8* GetLayerWritable(unsigned layer, unsigned mip, unsigned& size);

    /// Bytes of level `mip` of each layer; 0 when out of range.
    unsigned GetLevelSize(unsigned mip) const { return mip < m_levelSizes.size() ? m_levelSizes[mip] : 0u; }

private:
    std::unique_ptr<u8[]> m_pixels;
    /// Index mip + layer x mipmaps; points into m_pixels.
    std::vector<u8*> m_layers;
    std::vector<u32> m_levelSizes;
    unsigned m_layerCount = 0;
    unsigned m_mipCount = 0;
};

} // namespace Vantle
