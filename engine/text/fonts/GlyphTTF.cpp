/*
 * Holds a character's metrics and copies its atlas placement out of a record, so drawing can read
 * page and coordinates from the glyph itself.
 */
#include "text/fonts/GlyphTTF.h"

#include "text/fonts/FontCacheObjectTTF.h"
#include "renderer/atlas/TextureAtlasRec.h"

namespace Vantle
{

GlyphTTF::GlyphTTF(FontCacheObjectTTF* font, u32 code, float width, float bottom, _Vector2<float> const& margin,
                   float pointSize, float leftBearing, float rightBearing)
    : m_font(font), m_code(code), m_pointSize(pointSize), m_width(width), m_bottom(bottom), m_leftBearing(leftBearing),
      m_rightBearing(rightBearing), m_margin(margin)
{
}

float GlyphTTF::GetKerning(GlyphTTF const* next) const
{
    // Kerning is looked up inside a single font at a single size, so mixed pairs get none.
    if (next == nullptr || next->m_pointSize != m_pointSize || next->m_font != m_font || m_font == nullptr)
    {
        return 0.0f;
    }
    return m_font->GetKerningForPair(m_code, next->m_code, m_pointSize);
}

void GlyphTTF::SetRecord(TextureAtlasRec* record, float inverseScale)
{
    m_record = record;
    m_page = record->page;
    m_uv[0] = record->uvMin.x;
    m_uv[1] = record->uvMin.y;
    m_uv[2] = record->uvMax.x;
    m_uv[3] = record->uvMax.y;
    // An image 24 pixels wide with an inverseScale of 0.5 gives a quad 12 units wide.
    m_quadWidth = float(record->width) * inverseScale;
    m_quadHeight = float(record->height) * inverseScale;
}

} // namespace Vantle
