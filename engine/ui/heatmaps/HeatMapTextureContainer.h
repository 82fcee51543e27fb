#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/VantleRectangleT.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <vector>

namespace Vantle
{

class VertBatchLayer;

namespace QuoinUI
{
namespace Analytics
{

class TouchHeatMap;

/// Shows one heat map as an RGBA texture over the screen: a colour ramp from cold to hot, an
/// optional legend and a glow around hot spots. The texture is rendered again only when dirty.
class HeatMapTextureContainer : public GameTextureContainer
{
public:
    /// How far the glow reaches, in pixels, at first.
    static constexpr i32 kDefaultGlowRadius = 8;

    HeatMapTextureContainer();
    ~HeatMapTextureContainer() override;
    HeatMapTextureContainer(HeatMapTextureContainer const&) = delete;
    HeatMapTextureContainer& operator=(HeatMapTextureContainer const&) = delete;

    /// A different map drops the texture and marks the container dirty; the same map changes
    /// nothing. The map is not owned.
    void SetHeatMap(TouchHeatMap const* heatMap);
    TouchHeatMap const* GetHeatMap() const { return m_heatMap; }
    /// The next draw renders the texture again from the map's values.
    void SetDirty() { m_dirty = 1; }
    bool IsDirty() const { return m_dirty != 0; }
    void SetGlowEnabled(bool enabled) { m_glowEnabled = enabled ? 1 : 0; }
    void SetGlowRadius(i32 radius) { m_glowRadius = radius; }
    void SetLegendEnabled(bool enabled) { m_legendEnabled = enabled ? 1 : 0; }
    float GetMinValue() const { return m_minValue; }
    float GetMaxValue() const { return m_maxValue; }

    /// Draws the map over the rectangle as one textured fan; nothing without a map or a texture.
    void Draw(VertBatchLayer* layer, VantleRectangleT<float> const& rect);
    /// Makes the map's texture (zeroed) from a memory source.
    void InitHeatMapTexture();
    /// Renders the map into the texture's pixels and has them uploaded again.
    void RenderHeatMapTexture();
    /// Renders the map into a width x height x 4 byte RGBA buffer and updates the value range.
    void RenderHeatMapPixels(u8* pixels, u32 byteSize);
    /// The ramp's colour of a value within the last rendered range; the alpha grows with the heat.
    Colour GetHeatColour(float value) const;
    /// Adds colour and alpha amounts to an RGBA pixel, scaling the colour down evenly when a
    /// channel would pass 255; the alpha becomes the larger of the two.
    static void AddToPixel(u8* pixel, i32 red, i32 green, i32 blue, i32 alpha);

    SmartPtr<Texture> GetUploadableTexture() const override;
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;

private:
    void RenderLegend(u8* pixels, u32 width, u32 height) const;
    void RenderGlow(u8* pixels, u32 width, u32 height);

    SmartPtr<Texture2D> m_texture;
    SmartPtr<MemoryBlockTextureSource> m_source;
    float m_minValue;
    float m_maxValue;
    u32 m_dirty;
    u32 m_glowEnabled;
    i32 m_glowRadius;
    /// The glow pass's buffer, reused while the map's size stays.
    std::vector<u8> m_scratch;
    u32 m_legendEnabled;
    /// Not owned: the UI manager's current map, which it clears here before deleting it.
    TouchHeatMap const* m_heatMap;
};

} // namespace Analytics
} // namespace QuoinUI
} // namespace Vantle
