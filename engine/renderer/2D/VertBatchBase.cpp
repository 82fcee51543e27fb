/*
 * Keeps one vertex array of fixed size that the layers fill from the front, with the used count as
 * its whole allocator. A layer asks CanAddVertices first and then takes slots with
 * AllocateVertices, so room is checked before the taking and not during it. Clear empties the
 * layers and sets the count back to zero together, because the layers' indices point into the
 * slots it frees. The layers point back at the batch and live no longer than it does.
 */
#include "renderer/2D/VertBatchBase.h"

#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/atlas/TextureAtlas.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace Vantle
{

static const float kDeviceResetSeconds = 0.0001f;

VertBatchBase::VertBatchBase(u16 atlasWidth, u16 atlasHeight, int maxVertices, unsigned int atlasMultiplier,
                             unsigned int atlasPadding)
    : m_fallbackUV(0.0f, 0.0f), m_maxVertices(std::max(maxVertices, 0))
{
    Register();
    CreateTextureAtlas(atlasWidth, atlasHeight, atlasMultiplier, atlasPadding);
    Init();
}

VertBatchBase::~VertBatchBase()
{
    // The layers hold a plain pointer to this batch, so they go first.
    m_layers.clear();
    ReleaseDeviceResource();
}

void VertBatchBase::CreateTextureAtlas(u16 atlasWidth, u16 atlasHeight, unsigned int atlasMultiplier,
                                       unsigned int atlasPadding)
{
    if (m_textureAtlas)
    {
        return;
    }
    m_textureAtlas = SmartPtr<TextureAtlas>(
        new TextureAtlas(atlasWidth, atlasHeight, atlasPadding, ATLAS_TEXTURE_MODE_RGBA8, false, atlasMultiplier));
}

float VertBatchBase::DeviceResetGetTimeEstimate()
{
    return kDeviceResetSeconds;
}

void VertBatchBase::Init()
{
    m_vertBatchTexture = SmartPtr<VertBatchTexture>(new VertBatchTexture());
    m_fallbackUV = _Vector2<float>(0.0f, 0.0f);
    m_peakVertices = 0;
    m_indexArray.reserve(static_cast<size_t>(m_maxVertices));
    m_vertices.reset(new VertBatchVertex[static_cast<size_t>(m_maxVertices)]);
    m_usedVertices = 0;
}

void VertBatchBase::SetNumLayers(int n)
{
    // A negative count means none. Layers come and go at the end, so those with lower numbers keep
    // their addresses.
    n = std::max(n, 0);
    while (GetNumLayers() > n)
    {
        m_layers.pop_back();
    }
    while (GetNumLayers() < n)
    {
        m_layers.push_back(std::make_unique<VertBatchLayer>(this, GetNumLayers()));
    }
}

VertBatchLayer* VertBatchBase::GetLayer(int index) const
{
    if (index < 0 || index >= GetNumLayers())
    {
        return nullptr;
    }
    return m_layers[static_cast<size_t>(index)].get();
}

bool VertBatchBase::CanAddVertices(int n) const
{
    // The sum is made in 64 bits: with 10 vertices used and n at 2147483647 an int would wrap and
    // seem to fit.
    return n >= 0 && static_cast<long long>(m_usedVertices) + n <= m_maxVertices;
}

void VertBatchBase::Clear()
{
    for (std::unique_ptr<VertBatchLayer>& layer : m_layers)
    {
        layer->Clear();
    }
    m_usedVertices = 0;
    m_trianglesDrawn = 0;
    m_indicesDrawn = 0;
    m_drawCallsMade = 0;
    m_programSwitches = 0;
    m_vertexBufferBytes = 0;
    m_indexBufferBytes = 0;
    m_vertexBytesUploaded = 0;
    m_indexBytesUploaded = 0;
    m_vertexUploads = 0;
    m_indexUploads = 0;
}

AsciiString const& VertBatchBase::GetProfilingName()
{
    if (m_profilingName.GetLength() == 0)
    {
        char text[48];
        std::snprintf(text, sizeof(text), "VertBatch(0x%016" PRIXPTR ")", reinterpret_cast<uintptr_t>(this));
        m_profilingName = AsciiString(text);
    }
    return m_profilingName;
}

void VertBatchBase::CutHiddenQuads()
{
    std::vector<VertBatchLayer*> layers;
    for (std::unique_ptr<VertBatchLayer>& layer : m_layers)
    {
        layers.push_back(layer.get());
    }
    if (m_layersDrawnInOrder)
    {
        // One pass over the whole list lets a quad of a later layer cut those of earlier ones.
        VertBatchLayer::CutHiddenQuads(layers.data(), layers.size());
        return;
    }
    for (VertBatchLayer* layer : layers)
    {
        layer->CutHiddenQuads();
    }
}

u32 VertBatchBase::AllocateVertices(int count)
{
    // The old count is the first new slot: with 8 used, taking 4 returns 8 and leaves 12.
    u32 const first = static_cast<u32>(m_usedVertices);
    m_usedVertices += count;
    m_peakVertices = std::max(m_peakVertices, m_usedVertices);
    return first;
}

} // namespace Vantle
