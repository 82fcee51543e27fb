#pragma once

#include "text/fonts/FontAlignment.h"

#include <vector>

namespace Vantle
{

class FontCacheObjectTTF;

/// Everything a text box is made from, as one record.
struct BakedStringBoxSettings
{
    /// Not owned.
    FontCacheObjectTTF* m_font = nullptr;
    float m_pointSize = 12.0f;
    int m_width = 0;
    int m_height = 0;
    FontAlignment::Type m_alignment = FontAlignment::Type(FontAlignment::FONTALIGNMENT_LEFT |
                                                          FontAlignment::FONTALIGNMENT_TOP);
    /// Below 1: no limit.
    int m_maxLines = 0;
    int m_verticalSpacing = 0;
    /// Ascending; not owned; null for any size.
    std::vector<float> const* m_allowedFontSizes = nullptr;
};

} // namespace Vantle
