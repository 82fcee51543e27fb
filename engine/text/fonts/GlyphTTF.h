#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

namespace Vantle
{

class FontCacheObjectTTF;
class TextureAtlasPage;
struct TextureAtlasRec;

/// One character as laid-out text uses it: metrics in layout units and, for a rendered glyph,
/// its place in the glyph atlas.
class GlyphTTF
{
public:
    GlyphTTF(FontCacheObjectTTF* font, u32 code, float width, float bottom, _Vector2<float> const& margin,
             float pointSize, float leftBearing, float rightBearing);

    /// The kerning to add between this glyph and the next: 0 without a next glyph, or when the
    /// two differ in point size or font.
    float GetKerning(GlyphTTF const* next) const;

    /// Points the glyph at its atlas image; the quad size is the image's pixel size times
    /// inverseScale.
    void SetRecord(TextureAtlasRec* record, float inverseScale);

    /// The font the glyph was asked from.
    FontCacheObjectTTF* GetFont() const { return m_font; }
    /// The Unicode code point.
    u32 GetCode() const { return m_code; }
    float GetPointSize() const { return m_pointSize; }
    float GetWidth() const { return m_width; }
    /// The lower edge of the bitmap relative to the baseline.
    float GetBottom() const { return m_bottom; }
    float GetLeftBearing() const { return m_leftBearing; }
    float GetRightBearing() const { return m_rightBearing; }
    /// Space added around the bitmap on each side, for effects.
    _Vector2<float> const& GetMargin() const { return m_margin; }
    /// Null for a metrics-only glyph.
    TextureAtlasRec* GetRecord() const { return m_record; }
    TextureAtlasPage* GetPage() const { return m_page; }
    /// Texture coordinates: left, top, right, bottom.
    float const* GetTextureCoords() const { return m_uv; }
    float GetQuadWidth() const { return m_quadWidth; }
    float GetQuadHeight() const { return m_quadHeight; }

    /// Position, rotation (radians) and character index, filled by layout.
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_rotation = 0.0f;
    int m_charIndex = 0;

private:
    // Not owned; fonts live until the font interface shuts down.
    FontCacheObjectTTF* m_font;
    u32 m_code;
    float m_pointSize;
    float m_width;
    float m_bottom;
    float m_leftBearing;
    float m_rightBearing;
    _Vector2<float> m_margin;
    // Not owned; valid until the font interface replaces its atlas.
    TextureAtlasPage* m_page = nullptr;
    TextureAtlasRec* m_record = nullptr;
    float m_uv[4] = {};
    float m_quadWidth = 0.0f;
    float m_quadHeight = 0.0f;
};

} // namespace Vantle
