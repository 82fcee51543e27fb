#pragma once

#include "core/text/AsciiString.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/fonts/FontTestSupport.h"

#include <cmath>

namespace LayoutTestSupport
{
// A font fixture with one bundle font loaded, and measuring helpers.
class LayoutFixture : public FontTestSupport::FontFixture
{
protected:
    static constexpr float kSize = 20.0f;

    void SetUp() override
    {
        FontFixture::SetUp();
        AddFont("fonts/layout.ttf", "aerobi.ttf");
        m_font = Load("fonts/layout.ttf");
        ASSERT_NE(nullptr, m_font);
    }

    // The width of the whole text as one unlimited line.
    float Measure(char const* text, float size = kSize) const
    {
        Vantle::AsciiString line(text);
        Vantle::AsciiString rest;
        float width = 0.0f;
        Vantle::BakedStringTTF::FitStringToWidth(m_font, line, rest, size, 0, -1, &width, nullptr, nullptr, nullptr, 0);
        return width;
    }

    // A maximum width that holds the first text and not the second.
    static int WidthHolding(float holds, float exceeds)
    {
        int const width = int(std::ceil(holds));
        EXPECT_LT(float(width), exceeds);
        return width;
    }

    Vantle::FontCacheObjectTTF* m_font = nullptr;
};
} // namespace LayoutTestSupport
