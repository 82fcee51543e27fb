/*
 * Lays out every layer and level in one allocation and answers lookups from a table of pointers
 * into it. GetLayer returns null until GenerateLayers has succeeded, and calling that again or
 * Clear invalidates pointers handed out earlier.
 */
#include "renderer/texturedata/TextureDataBuffer.h"

namespace Vantle
{

TextureDataBuffer::TextureDataBuffer(TextureInfo::DataInfo const& dataInfo)
{
    info = dataInfo;
}

bool TextureDataBuffer::GenerateLayers(bool zeroFill)
{
    Clear();
    unsigned layers = info.layers;
    unsigned mipmaps = info.mipmaps;
    // The product is taken in 64 bits so that two large counts cannot wrap below the limit.
    if (layers == 0 || mipmaps == 0 || u64(layers) * mipmaps > kMaxLayerLevels)
    {
        return false;
    }
    std::vector<u32> levelSizes(mipmaps);
    u64 total = 0;
    for (unsigned mip = 0; mip < mipmaps; ++mip)
    {
        u64 levelSize = info.GetLevelByteSize(mip);
        total += levelSize * layers;
        // Checked before the narrowing below, so each size kept as u32 fits.
        if (total > kMaxBufferBytes)
        {
            return false;
        }
        levelSizes[mip] = u32(levelSize);
    }
    // One byte at least, so that every level has an address even for a zero-width format.
    size_t const allocation = total > 0 ? size_t(total) : 1;
    m_pixels.reset(zeroFill ? new u8[allocation]() : new u8[allocation]);
    m_layers.assign(size_t(layers) * mipmaps, nullptr);
    u8* next = m_pixels.get();
    for (unsigned mip = 0; mip < mipmaps; ++mip)
    {
        for (unsigned layer = 0; layer < layers; ++layer)
        {
            // With 2 layers and 3 levels, layer 1 of level 0 is entry 3, yet its bytes come second
            // in memory.
            m_layers[mip + layer * mipmaps] = next;
            next += levelSizes[mip];
        }
    }
    m_levelSizes.swap(levelSizes);
    m_layerCount = layers;
    m_mipCount = mipmaps;
    return true;
}

void TextureDataBuffer::Clear()
{
    m_layers.clear();
    m_levelSizes.clear();
    m_pixels.reset();
    m_layerCount = 0;
    m_mipCount = 0;
}

u8 const* TextureDataBuffer::GetLayer(unsigned layer, unsigned mip, unsigned& size) const
{
    // Tests the counts of the last allocation, so later edits to info cannot push the index out of
    // range.
    if (layer >= m_layerCount || mip >= m_mipCount)
    {
        size = 0;
        return nullptr;
    }
    size = m_levelSizes[mip];
    return m_layers[mip + layer * m_mipCount];
}

u8* TextureDataBuffer::GetLayerWritable(unsigned layer, unsigned mip, unsigned& size)
{
    return const_cast<u8*>(GetLayer(layer, mip, size));
}

} // namespace Vantle
