/*
 * Compares the glyph cache with FreeType used directly on the same font files, and checks the
 * rules around it. Metrics, pixels and kerning must agree with a reference face opened at the same
 * size and resolution. Other tests cover the key that identifies an image in the atlas, the
 * effects and their margins, fallback fonts, font scale and fetching from several threads. A fetch
 * returns a new glyph object each time, but equal requests share one atlas record, so many checks
 * compare records or count images rather than glyphs.
 */
#include "text/fonts/FontCacheObjectTTF.h"

#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/FontTestSupport.h"
#include "text/fonts/GlyphTTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>
#include <vector>

using namespace Vantle;

typedef FontCacheObjectTTF::EffectSettings Effect;

// FreeType's own answer for a glyph of a font file, sized the way the font cache sizes it.
class ReferenceFace
{
public:
    // FreeType does not copy the font data given to FT_New_Memory_Face, so the file is read into a
    // member that outlives the face. The size is passed in 64ths of a point, and the zero width
    // and zero horizontal resolution tell FreeType to use the vertical values. At 100 dpi, 20
    // points come to 20 * 100 / 72, about 27.8 pixels per em.
    ReferenceFace(std::string const& path, float pointSize, unsigned resolution)
    {
        std::ifstream file(path, std::ios::binary);
        m_data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        EXPECT_EQ(0, FT_Init_FreeType(&m_library));
        EXPECT_EQ(0, FT_New_Memory_Face(m_library, reinterpret_cast<FT_Byte const*>(m_data.data()),
                                        FT_Long(m_data.size()), 0, &m_face));
        EXPECT_EQ(0, FT_Set_Char_Size(m_face, 0, FT_F26Dot6(pointSize * 64.0f), 0, resolution));
    }
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, so the other
    // order would release this one twice.
    ~ReferenceFace()
    {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    // The slot belongs to the face and is overwritten by the next call, so read it before
    // rendering another character. A code the font lacks maps to index 0, the font's missing-glyph
    // shape.
    FT_GlyphSlot Render(u32 code)
    {
        EXPECT_EQ(0, FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, code), FT_LOAD_RENDER));
        return m_face->glyph;
    }

    // Public so that the kerning test can ask FreeType about pairs.
    FT_Face m_face = nullptr;

private:
    // Backs the open face; members are destroyed after the destructor's body, so the face is
    // closed before the bytes go.
    std::vector<char> m_data;
    FT_Library m_library = nullptr;
};

class FontCacheTest : public FontTestSupport::FontFixture
{
protected:
    // The base fixture is set up first, then the files are registered under the names that Load
    // uses.
    void SetUp() override
    {
        FontFixture::SetUp();
        AddFont("fonts/main.ttf", "aerobi.ttf");
        AddFont("fonts/arabic.ttf", "arabic.ttf");
        m_font = Load("fonts/main.ttf");
        ASSERT_NE(nullptr, m_font);
    }

    // The coverage of a pixel of a record's image in the LA8 atlas.
    static u8 CoverageAt(TextureAtlasRec const* record, u32 x, u32 y)
    {
        TextureAtlasPage const* const page = record->page;
        SmartPtr<MemoryBlockTextureSource> const& source = page->GetSource();
        // The lock has to be paired with the unlock below; the pixel is copied out before that,
        // since the pointer belongs to the locked data.
        TextureSource::Data const* const data = source->LockLayers();
        unsigned size = 0;
        u8 const* const pixels = data->GetLayer(0, 0, size);
        // The record's rectangle includes its padding, so the image itself starts further in by
        // the pad.
        u32 const left = record->rect[0] + u32(record->pad.x);
        u32 const top = record->rect[1] + u32(record->pad.y);
        // Two bytes per pixel, with the coverage second. On a page 2048 wide, column 10 of row 3
        // is byte (3 * 2048 + 10) * 2 + 1 = 12309. Pages in another format need other arithmetic.
        u8 const coverage = pixels[((top + y) * page->GetWidth() + left + x) * 2 + 1];
        source->UnlockLayers(data);
        return coverage;
    }

    // The images stored in the glyph atlas, over every page.
    static size_t ImageCount()
    {
        size_t images = 0;
        // Each entry of a page's index is one stored image, so the sum shows whether a fetch
        // rendered something new.
        for (std::unique_ptr<TextureAtlasPage> const& page : Fonts()->GetAtlas()->GetPages())
        {
            images += page->GetIndex().size();
        }
        return images;
    }

    FontCacheObjectTTF* m_font = nullptr;
};

// One character code and point size to compare with FreeType.
struct GlyphCase
{
    u32 m_code;
    float m_size;
};

// GoogleTest finds this overload by argument type and uses it to name the failing parameter. The
// stream is put back to decimal after the code, since hex would otherwise stay in force.
void PrintTo(GlyphCase const& glyphCase, std::ostream* out)
{
    *out << "U+" << std::hex << glyphCase.m_code << std::dec << " at " << glyphCase.m_size;
}

// FontCacheTest is already a test fixture, so only the parameter interface is added to it.
class FontCacheMetricsTest : public FontCacheTest, public ::testing::WithParamInterface<GlyphCase>
{
};

TEST_P(FontCacheMetricsTest, MetricsAndCoverageMatchFreeType)
{
    GlyphCase const glyphCase = GetParam();
    ReferenceFace reference(FontTestSupport::BundleFont("aerobi.ttf"), glyphCase.m_size, 100);
    FT_GlyphSlot const slot = reference.Render(glyphCase.m_code);
    // The metrics are copied, but the bitmap is read from the slot further down, so the reference
    // must not render anything else in this test.
    FT_Glyph_Metrics const metrics = slot->metrics;

    std::unique_ptr<GlyphTTF> const glyph = m_font->FetchGlyph(glyphCase.m_code, glyphCase.m_size, Effect::None());
    ASSERT_NE(nullptr, glyph);
    // FreeType measures in 64ths of a pixel and the shift keeps whole pixels, rounding down: 1000
    // becomes 15, and a bearing of -10 becomes -1.
    EXPECT_EQ(float(metrics.width >> 6), glyph->GetWidth());
    // The bottom keeps its fraction, unlike the width: a bearing of 640 and a height of 700 give
    // -60 / 64 = -0.9375.
    EXPECT_EQ(float(metrics.horiBearingY - metrics.height) / 64.0f, glyph->GetBottom());
    EXPECT_EQ(float(metrics.horiBearingX >> 6), glyph->GetLeftBearing());
    // The right bearing is worked out in 64ths and rounded once. Width and bearings are thus
    // rounded separately, and their sum can be less than the font's own advance.
    EXPECT_EQ(float((metrics.horiAdvance - metrics.width - metrics.horiBearingX) >> 6), glyph->GetRightBearing());
    EXPECT_EQ(0.0f, glyph->GetMargin().x);
    EXPECT_EQ(1.0f, glyph->GetMargin().y);
    EXPECT_EQ(float(slot->bitmap.width), glyph->GetQuadWidth());
    EXPECT_EQ(float(slot->bitmap.rows + 2), glyph->GetQuadHeight());

    // The bitmap sits between one empty row above and one below.
    TextureAtlasRec const* const record = glyph->GetRecord();
    ASSERT_NE(nullptr, record);
    // A plain glyph has a margin of one row above and below, and none at the sides.
    for (u32 x = 0; x < slot->bitmap.width; ++x)
    {
        EXPECT_EQ(0, CoverageAt(record, x, 0));
        EXPECT_EQ(0, CoverageAt(record, x, slot->bitmap.rows + 1));
    }
    u32 mismatches = 0;
    for (u32 y = 0; y < slot->bitmap.rows; ++y)
    {
        for (u32 x = 0; x < slot->bitmap.width; ++x)
        {
            // Rows of the FreeType bitmap are pitch bytes apart, which may differ from the width.
            // Differences are summed, so a bad glyph gives one failure instead of one for every
            // pixel.
            mismatches += CoverageAt(record, x, y + 1) != slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        }
    }
    EXPECT_EQ(0u, mismatches);

    // Fetching metrics alone must give the same numbers without an atlas record, and with a quad
    // width of zero.
    std::unique_ptr<GlyphTTF> const metricsOnly = m_font->FetchGlyphMetrics(glyphCase.m_code, glyphCase.m_size);
    ASSERT_NE(nullptr, metricsOnly);
    EXPECT_EQ(glyph->GetWidth(), metricsOnly->GetWidth());
    EXPECT_EQ(glyph->GetBottom(), metricsOnly->GetBottom());
    EXPECT_EQ(glyph->GetLeftBearing(), metricsOnly->GetLeftBearing());
    EXPECT_EQ(nullptr, metricsOnly->GetRecord());
    EXPECT_EQ(0.0f, metricsOnly->GetQuadWidth());
}

// The set mixes small and large sizes, one fractional size, letters that reach below the baseline
// and characters outside ASCII.
INSTANTIATE_TEST_SUITE_P(Glyphs, FontCacheMetricsTest,
                         ::testing::Values(GlyphCase{'A', 12.0f}, GlyphCase{'g', 24.0f}, GlyphCase{'W', 36.5f},
                                           GlyphCase{'j', 9.0f}, GlyphCase{0x00E9, 18.0f}, GlyphCase{'7', 64.0f},
                                           GlyphCase{0x00A4, 30.0f}));

// How a page of one texture mode holds a glyph pixel of coverage c: which bytes carry c, the
// rest being 255.
struct PageFormatCase
{
    // The page format under test, with its size in bytes per pixel below.
    TextureAtlasTextureMode m_mode;
    u32 m_bytesPerPixel;
    // Bit i set: byte i of the pixel is the coverage.
    u32 m_coverageBytes;
};

void PrintTo(PageFormatCase const& formatCase, std::ostream* out)
{
    *out << "mode " << u32(formatCase.m_mode);
}

class GlyphPageFormatTest : public FontCacheTest, public ::testing::WithParamInterface<PageFormatCase>
{
protected:
    // Makes the fixture's atlas follow the parameter; the bytes-per-pixel check in the test
    // confirms that it took effect.
    TextureAtlasTextureMode TextureMode() const override { return GetParam().m_mode; }
};

TEST_P(GlyphPageFormatTest, GlyphPixelsAreWrittenInThePageFormat)
{
    PageFormatCase const formatCase = GetParam();
    ReferenceFace reference(FontTestSupport::BundleFont("aerobi.ttf"), 20.0f, 100);
    FT_GlyphSlot const slot = reference.Render('A');
    std::unique_ptr<GlyphTTF> const glyph = m_font->FetchGlyph('A', 20.0f, Effect::None());
    ASSERT_NE(nullptr, glyph);
    TextureAtlasRec const* const record = glyph->GetRecord();
    TextureAtlasPage const* const page = record->page;
    // Has to hold before the pixels are read, because the offsets below are computed from this
    // size.
    ASSERT_EQ(formatCase.m_bytesPerPixel, page->GetBytesPerPixel());

    SmartPtr<MemoryBlockTextureSource> const& source = page->GetSource();
    TextureSource::Data const* const data = source->LockLayers();
    ASSERT_NE(nullptr, data);
    unsigned size = 0;
    u8 const* const pixels = data->GetLayer(0, 0, size);
    u32 const left = record->rect[0] + u32(record->pad.x);
    u32 const top = record->rect[1] + u32(record->pad.y);
    u32 mismatches = 0;
    // The bitmap sits one empty row below the image's top.
    for (u32 y = 0; y < slot->bitmap.rows; ++y)
    {
        for (u32 x = 0; x < slot->bitmap.width; ++x)
        {
            u8 const coverage = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            u8 const* const pixel = pixels + ((top + y + 1) * page->GetWidth() + left + x) * formatCase.m_bytesPerPixel;
            for (u32 b = 0; b < formatCase.m_bytesPerPixel; ++b)
            {
                // The mask is tested bit by bit. 0x8 with four bytes expects 255, 255, 255 and
                // then the coverage; 0x7 with three bytes expects the coverage in each of them.
                u8 const expected = (formatCase.m_coverageBytes >> b) & 1u ? coverage : 255;
                mismatches += pixel[b] != expected;
            }
        }
    }
    source->UnlockLayers(data);
    EXPECT_EQ(0u, mismatches);
}

// The two-byte modes share one expectation, while the three-byte mode repeats the coverage in its
// whole pixel.
INSTANTIATE_TEST_SUITE_P(Modes, GlyphPageFormatTest,
                         ::testing::Values(PageFormatCase{ATLAS_TEXTURE_MODE_A8, 1, 0x1},
                                           PageFormatCase{ATLAS_TEXTURE_MODE_LA8, 2, 0x2},
                                           PageFormatCase{ATLAS_TEXTURE_MODE_RGBA8, 4, 0x8},
                                           PageFormatCase{ATLAS_TEXTURE_MODE_RGBA4, 2, 0x2},
                                           PageFormatCase{ATLAS_TEXTURE_MODE_RGB8, 3, 0x7}));

TEST_F(FontCacheTest, TheCashSignShowsTheDollarSign)
{
    // U+E000 is a private use code, so its shape is a convention between font and program rather
    // than something Unicode defines.
    ASSERT_TRUE(m_font->HasGlyph(0xE000));
    std::unique_ptr<GlyphTTF> const cash = m_font->FetchGlyphMetrics(0xE000, 20.0f);
    std::unique_ptr<GlyphTTF> const currency = m_font->FetchGlyphMetrics('$', 20.0f);
    ASSERT_NE(nullptr, cash);
    ASSERT_NE(nullptr, currency);
    // Ensures that the equalities below do not merely compare two empty glyphs.
    EXPECT_GT(cash->GetWidth(), 0.0f);
    EXPECT_EQ(currency->GetWidth(), cash->GetWidth());
    EXPECT_EQ(currency->GetBottom(), cash->GetBottom());
}

TEST_F(FontCacheTest, TheSameGlyphIsRenderedOnceAndShared)
{
    std::unique_ptr<GlyphTTF> const first = m_font->FetchGlyph('Q', 20.0f, Effect::None());
    std::unique_ptr<GlyphTTF> const second = m_font->FetchGlyph('Q', 20.0f, Effect::None());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // The glyph objects differ and each caller owns its own; what they share is the record in the
    // atlas.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetRecord(), second->GetRecord());
    EXPECT_EQ(1u, ImageCount());

    // Another size, effect or character is another image.
    ASSERT_NE(nullptr, m_font->FetchGlyph('Q', 21.0f, Effect::None()));
    ASSERT_NE(nullptr, m_font->FetchGlyph('Q', 20.0f, Effect::Stroke(1.0f)));
    ASSERT_NE(nullptr, m_font->FetchGlyph('R', 20.0f, Effect::None()));
    // The first image plus one each for the new size, the stroke and the new letter.
    EXPECT_EQ(4u, ImageCount());
}

TEST_F(FontCacheTest, ABlankCharacterIsAOneByOneTransparentImage)
{
    ReferenceFace reference(FontTestSupport::BundleFont("aerobi.ttf"), 20.0f, 100);
    FT_Glyph_Metrics const metrics = reference.Render(' ')->metrics;
    std::unique_ptr<GlyphTTF> const space = m_font->FetchGlyph(' ', 20.0f, Effect::None());
    ASSERT_NE(nullptr, space);
    // A blank has no bitmap to store, so one transparent pixel stands in for it, without the empty
    // rows that other glyphs get.
    EXPECT_EQ(1.0f, space->GetQuadWidth());
    EXPECT_EQ(1.0f, space->GetQuadHeight());
    EXPECT_EQ(0, CoverageAt(space->GetRecord(), 0, 0));
    EXPECT_EQ(0.0f, space->GetMargin().y);
    EXPECT_EQ(float(metrics.horiBearingX >> 6), space->GetLeftBearing());
    EXPECT_EQ(float((metrics.horiAdvance - metrics.width - metrics.horiBearingX) >> 6), space->GetRightBearing());
    // The bearings have to carry the advance, or words would run together.
    EXPECT_GT(space->GetLeftBearing() + space->GetWidth() + space->GetRightBearing(), 0.0f);
}

TEST_F(FontCacheTest, AForcedScaleStandsUntilAnotherForcedScale)
{
    m_font->SetFontScale(2.0f, true);
    // An unforced scale does not replace a forced one, and the zero and negative scales that
    // follow are ignored even though they are forced. The 2.0 therefore stays until the forced
    // 4.0.
    m_font->SetFontScale(0.5f, false);
    EXPECT_EQ(2.0f, m_font->GetFontScale());
    m_font->SetFontScale(0.0f, true);
    m_font->SetFontScale(-1.0f, true);
    EXPECT_EQ(2.0f, m_font->GetFontScale());
    m_font->SetFontScale(4.0f, true);
    EXPECT_EQ(4.0f, m_font->GetFontScale());
    EXPECT_EQ(0.25f, m_font->GetInverseScale());
}

TEST_F(FontCacheTest, AScaledFontRendersLargerBitmapsAtTheSameLayoutSize)
{
    std::unique_ptr<GlyphTTF> const plain = m_font->FetchGlyph('M', 20.0f, Effect::None());
    m_font->SetFontScale(2.0f, true);
    std::unique_ptr<GlyphTTF> const doubled = m_font->FetchGlyph('M', 20.0f, Effect::None());
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, doubled);
    // The scale is part of the key, so changing it leads to a second image while the first record
    // stays usable.
    EXPECT_NE(plain->GetRecord(), doubled->GetRecord());
    // The bitmap is about twice as wide, but the glyph's width and quad stay at layout size. The
    // tolerances allow for each size being rounded to whole pixels on its own.
    EXPECT_NEAR(2.0f * float(plain->GetRecord()->width), float(doubled->GetRecord()->width), 2.0f);
    EXPECT_NEAR(plain->GetWidth(), doubled->GetWidth(), 1.0f);
    EXPECT_NEAR(plain->GetQuadWidth(), doubled->GetQuadWidth(), 1.0f);
}

TEST_F(FontCacheTest, BevelAnglesAreBroughtIntoOneTurn)
{
    struct Case
    {
        float m_angle;
        float m_wrapped;
    };
    // A turn is 6.28318 here. -1 gains one turn and becomes 5.28318, and 13 loses two and becomes
    // 0.43364. A full turn is left as it is and does not become 0.
    Case const cases[] = {{-1.0f, 5.28318f}, {13.0f, 0.43364f}, {0.0f, 0.0f}, {6.28318f, 6.28318f}, {3.0f, 3.0f}};
    for (Case const& c : cases)
    {
        Effect const bevel = Effect::Bevel(2.0f, 5.0f, c.m_angle, c.m_angle);
        EXPECT_NEAR(c.m_wrapped, bevel.m_bevel.m_direction, 1e-4f) << c.m_angle;
        EXPECT_NEAR(c.m_wrapped, bevel.m_bevel.m_elevation, 1e-4f) << c.m_angle;
    }
    EXPECT_EQ(Effect::EFFECT_BEVEL, Effect::Bevel(1, 1, 1, 1).m_kind);
    // Angles that are not finite cannot be brought into range, so they become 0.
    EXPECT_EQ(0.0f, Effect::Bevel(1, 1, NAN, 1).m_bevel.m_direction);
    EXPECT_EQ(0.0f, Effect::Bevel(1, 1, INFINITY, 1).m_bevel.m_direction);
    // Far too large for a turn to change it by subtraction; still brought into range.
    float const huge = Effect::Bevel(1, 1, 1e30f, -1e30f).m_bevel.m_direction;
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 6.28318f);
}

TEST_F(FontCacheTest, BevelParametersQuantiseToTheirKeyLevels)
{
    struct Case
    {
        float m_strength;
        float m_direction;
        float m_elevation;
        u32 m_strengthLevel;
        u32 m_directionLevel;
        u32 m_elevationLevel;
    };
    // Strength 0 to 10 maps to levels 0 to 63, direction over one turn to 0 to 15, and elevation
    // up to a quarter turn to 0 to 3. Values are rounded to the nearest level, halves upwards:
    // strength 5 gives 31.5 and thus 32, direction 3.14159 gives 7.5 and thus 8. Values above a
    // range, such as 50, take its highest level.
    Case const cases[] = {
        {0.0f, 0.0f, 0.0f, 0, 0, 0},
        {10.0f, 6.28318f, 1.570795f, 63, 15, 3},
        {50.0f, 6.28318f, 3.0f, 63, 15, 3},
        {5.0f, 3.14159f, 0.785398f, 32, 8, 2},
        {1.0f, 1.0f, 0.2f, 6, 2, 0},
    };
    for (Case const& c : cases)
    {
        FontCacheObjectTTF::BevelLevels const levels =
            FontCacheObjectTTF::BevelLevels::From({4.0f, c.m_strength, c.m_direction, c.m_elevation});
        EXPECT_EQ(c.m_strengthLevel, levels.m_strengthLevel) << c.m_strength;
        EXPECT_EQ(c.m_directionLevel, levels.m_directionLevel) << c.m_direction;
        EXPECT_EQ(c.m_elevationLevel, levels.m_elevationLevel) << c.m_elevation;
        // The strength comes back rebuilt from its level, not as it was passed in: 5 becomes 32 /
        // 63 * 10, about 5.08. Strengths that share a level therefore share one value.
        EXPECT_FLOAT_EQ(float(c.m_strengthLevel) / 63.0f * 10.0f, levels.m_strength);
    }
}

TEST_F(FontCacheTest, GlyphKeysPackTheirFieldsLeastSignificantBitFirst)
{
    // Key bytes 0 to 7 are the u64 part, bytes 8 to 11 the u32 part.
    TextureAtlasRecHashType const plain = FontCacheObjectTTF::MakeHash('A', 1.0f, 3, Effect::None(), 1.0f);
    // Character code from bit 0, font index from 21, size from 29, effect kind from 45. Sizes and
    // scales are stored in 64ths, so 1.0 is 64. A plain glyph has no effect value, and its scale
    // follows directly at bit 48.
    EXPECT_EQ(u64('A') | (u64(3) << 21) | (u64(64) << 29) | (u64(64) << 48), plain.high);
    EXPECT_EQ(0u, plain.low);

    // Stroke 2.5 at scale 2: the value is 5; 21 + 8 + 16 + 3 bits come before it.
    TextureAtlasRecHashType const stroke = FontCacheObjectTTF::MakeHash('A', 1.0f, 3, Effect::Stroke(2.5f), 2.0f);
    u64 const expectedLow = u64('A') | (u64(3) << 21) | (u64(64) << 29) | (u64(1) << 45) | (u64(5) << 48);
    // The stroke value is multiplied by the scale, 2.5 * 2 = 5, while the size in the key stays
    // unscaled. The scale begins 32 bits after the start of the value, at bit 80, which is bit 16
    // of the u32 part.
    EXPECT_EQ(expectedLow, stroke.high);
    EXPECT_EQ(u32(128) << 16, stroke.low);

    TextureAtlasRecHashType const bevel =
        FontCacheObjectTTF::MakeHash('A', 1.0f, 0, Effect::Bevel(100.0f, 10.0f, 0, 0), 1.0f);
    // Depth clamped to 63, strength level 63, direction and elevation 0, then the scale.
    EXPECT_EQ(u64(4) << 45 | u64(63) << 48 | u64(63) << 54 | u64('A') | u64(64) << 29, bevel.high & ~(u64(0xF) << 60));
    // Values beyond every field's range saturate rather than overflow.
    EXPECT_FALSE(FontCacheObjectTTF::MakeHash(0x10FFFF, 1e30f, 255, Effect::Stroke(1e30f), NAN).IsZero());
    // Negative sizes and values that are not numbers must still produce a key other than zero.
    EXPECT_FALSE(FontCacheObjectTTF::MakeHash('A', -1e30f, 0, Effect::Bevel(NAN, NAN, 0, 0), 1e30f).IsZero());
    // Equal radii are not enough for equal keys; the effect kind keeps blur and inner glow apart.
    EXPECT_FALSE(FontCacheObjectTTF::MakeHash('A', 1.0f, 0, Effect::Blur(2), 1.0f) ==
                 FontCacheObjectTTF::MakeHash('A', 1.0f, 0, Effect::InnerGlow(2), 1.0f));
}

TEST_F(FontCacheTest, AStrokePadsTheBitmapByItsWidth)
{
    ReferenceFace reference(FontTestSupport::BundleFont("aerobi.ttf"), 20.0f, 100);
    FT_GlyphSlot const slot = reference.Render('O');
    std::unique_ptr<GlyphTTF> const glyph = m_font->FetchGlyph('O', 20.0f, Effect::Stroke(2.5f));
    ASSERT_NE(nullptr, glyph);
    // The width of 2.5 is rounded up to 3 pixels on each side, and the usual empty row makes 4
    // above and below. The quad grows by twice those margins, 6 and 8.
    EXPECT_EQ(3.0f, glyph->GetMargin().x);
    EXPECT_EQ(4.0f, glyph->GetMargin().y);
    EXPECT_EQ(float(slot->bitmap.width + 6), glyph->GetQuadWidth());
    EXPECT_EQ(float(slot->bitmap.rows + 8), glyph->GetQuadHeight());
    // The stroke covers at least everything the glyph covered.
    u32 weaker = 0;
    for (u32 y = 0; y < slot->bitmap.rows; ++y)
    {
        for (u32 x = 0; x < slot->bitmap.width; ++x)
        {
            // Shifting by the margins (3, 4) lines the stroked image up with the plain reference
            // bitmap.
            weaker += CoverageAt(glyph->GetRecord(), x + 3, y + 4) < slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        }
    }
    EXPECT_EQ(0u, weaker);
}

TEST_F(FontCacheTest, BlurAndBevelMarginsFollowTheirEffect)
{
    std::unique_ptr<GlyphTTF> const blur = m_font->FetchGlyph('O', 20.0f, Effect::Blur(1.5f));
    std::unique_ptr<GlyphTTF> const bevel = m_font->FetchGlyph('O', 20.0f, Effect::Bevel(3, 5, 1, 0.5f));
    std::unique_ptr<GlyphTTF> const glow = m_font->FetchGlyph('O', 20.0f, Effect::InnerGlow(2));
    ASSERT_NE(nullptr, blur);
    ASSERT_NE(nullptr, bevel);
    ASSERT_NE(nullptr, glow);
    // A blur of 1.5 rounds up to 2, a bevel takes 1 at the sides, and an inner glow stays within
    // the glyph and takes none. The vertical margins are 3, 1 and 1, so the bevel gets no further
    // row.
    EXPECT_EQ(2.0f, blur->GetMargin().x);
    EXPECT_EQ(3.0f, blur->GetMargin().y);
    EXPECT_EQ(1.0f, bevel->GetMargin().x);
    EXPECT_EQ(1.0f, bevel->GetMargin().y);
    EXPECT_EQ(0.0f, glow->GetMargin().x);
    EXPECT_EQ(1.0f, glow->GetMargin().y);
}

TEST_F(FontCacheTest, ACharacterTheFontLacksComesFromItsFallback)
{
    FontCacheObjectTTF* const arabic = Load("fonts/arabic.ttf");
    ASSERT_NE(nullptr, arabic);
    u32 const alef = 0x0627;
    ASSERT_FALSE(m_font->HasGlyph(alef));
    ASSERT_TRUE(arabic->HasGlyph(alef));
    // Without a fallback the lookup gives null, which tells a caller that the character itself is
    // not available.
    EXPECT_EQ(nullptr, m_font->FetchFontForGlyph(alef));

    m_font->AddFallbackFont(arabic);
    EXPECT_EQ(arabic, m_font->FetchFontForGlyph(alef));
    std::unique_ptr<GlyphTTF> const glyph = m_font->FetchGlyph(alef, 20.0f, Effect::None());
    ASSERT_NE(nullptr, glyph);
    // A drawn glyph reports the font it was asked from, even though its image came from the
    // fallback.
    EXPECT_EQ(m_font, glyph->GetFont());
    // The key holds the index and scale of the font that supplied the shape, so the image can be
    // shared with text that uses that font directly.
    EXPECT_TRUE(FontCacheObjectTTF::MakeHash(alef, 20.0f, arabic->GetFontIndex(), Effect::None(),
                                             arabic->GetFontScale()) == glyph->GetRecord()->key);

    ReferenceFace reference(FontTestSupport::BundleFont("arabic.ttf"), 20.0f, 100);
    FT_GlyphSlot const slot = reference.Render(alef);
    EXPECT_EQ(float(slot->bitmap.rows + 2), glyph->GetQuadHeight());
    std::unique_ptr<GlyphTTF> const metrics = m_font->FetchGlyphMetrics(alef, 20.0f);
    ASSERT_NE(nullptr, metrics);
    // A metrics-only glyph, in contrast, reports the fallback itself as its font.
    EXPECT_EQ(arabic, metrics->GetFont());
    EXPECT_EQ(float(slot->metrics.width >> 6), metrics->GetWidth());
}

TEST_F(FontCacheTest, ACharacterNoFontHasDrawsTheMissingGlyphShape)
{
    u32 const han = 0x4E2D;
    ReferenceFace reference(FontTestSupport::BundleFont("aerobi.ttf"), 20.0f, 100);
    FT_GlyphSlot const slot = reference.Render(han);
    // Ensures that the missing-glyph shape is visible; with an empty one the comparisons below
    // would show nothing.
    ASSERT_GT(slot->bitmap.width, 0u);
    std::unique_ptr<GlyphTTF> const glyph = m_font->FetchGlyph(han, 20.0f, Effect::None());
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ(float(slot->bitmap.width), glyph->GetQuadWidth());
    EXPECT_EQ(float(slot->metrics.width >> 6), glyph->GetWidth());
    // The key keeps the requested character and the first font's index, so two unsupported
    // characters have separate keys although they look alike.
    EXPECT_TRUE(FontCacheObjectTTF::MakeHash(han, 20.0f, m_font->GetFontIndex(), Effect::None(), 1.0f) ==
                glyph->GetRecord()->key);
}

TEST_F(FontCacheTest, FallbackChainsRefuseLoopsAndDuplicates)
{
    AddFont("fonts/third.ttf", "bicubik.ttf");
    FontCacheObjectTTF* const b = Load("fonts/arabic.ttf");
    FontCacheObjectTTF* const c = Load("fonts/third.ttf");
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, c);
    // Builds the chain m_font, b, c. Of the five calls after it, two would close a loop, one adds
    // a font to itself, one repeats b, and one adds c, which m_font already reaches through b.
    // Each is refused, which leaves the list sizes checked below.
    m_font->AddFallbackFont(b);
    b->AddFallbackFont(c);
    c->AddFallbackFont(m_font);
    b->AddFallbackFont(m_font);
    m_font->AddFallbackFont(c);
    m_font->AddFallbackFont(m_font);
    m_font->AddFallbackFont(b);
    EXPECT_EQ(1u, m_font->GetFallbackFonts().size());
    EXPECT_EQ(1u, b->GetFallbackFonts().size());
    EXPECT_TRUE(c->GetFallbackFonts().empty());
    // The query follows the chain: c is not in the list of m_font itself but in that of b.
    EXPECT_TRUE(m_font->HasFallbackFont(c));
    EXPECT_FALSE(c->HasFallbackFont(m_font));
}

TEST_F(FontCacheTest, KerningMatchesFreeTypeAndNeedsOneFontAndSize)
{
    ReferenceFace reference(FontTestSupport::BundleFont("aerobi.ttf"), 40.0f, 100);
    FT_Vector expected;
    ASSERT_EQ(0, FT_Get_Kerning(reference.m_face, FT_Get_Char_Index(reference.m_face, 'A'),
                                FT_Get_Char_Index(reference.m_face, 'V'), FT_KERNING_DEFAULT, &expected));
    // FreeType gives the distance in 64ths of a pixel, and the cache keeps the fraction.
    EXPECT_EQ(float(expected.x) / 64.0f, m_font->GetKerningForPair('A', 'V', 40.0f));

    std::unique_ptr<GlyphTTF> const a = m_font->FetchGlyphMetrics('A', 40.0f);
    std::unique_ptr<GlyphTTF> const v = m_font->FetchGlyphMetrics('V', 40.0f);
    std::unique_ptr<GlyphTTF> const smallV = m_font->FetchGlyphMetrics('V', 20.0f);
    EXPECT_EQ(m_font->GetKerningForPair('A', 'V', 40.0f), a->GetKerning(v.get()));
    // Glyphs of different sizes do not kern, and a null neighbour counts as none, so the first
    // glyph of a line needs no special case.
    EXPECT_EQ(0.0f, a->GetKerning(smallV.get()));
    EXPECT_EQ(0.0f, a->GetKerning(nullptr));
}

TEST_F(FontCacheTest, AGlyphLargerThanAPageIsRefused)
{
    // With pages of 64 pixels, an em of 200 points at 100 dpi is about 278 pixels and cannot fit,
    // while 10 points is about 14.
    Fonts()->Refresh(64, -1.0f);
    EXPECT_EQ(nullptr, m_font->FetchGlyph('W', 200.0f, Effect::None()));
    EXPECT_NE(nullptr, m_font->FetchGlyph('W', 10.0f, Effect::None()));
    // The letter alone would fit; the huge stroke makes the fetch fail instead of being cut down.
    EXPECT_EQ(nullptr, m_font->FetchGlyph('W', 10.0f, Effect::Stroke(1e30f)));
    // Parameters that are not numbers, or far out of range, leave the effect out or are cut to
    // the page; none reads or writes outside the glyph's buffer.
    EXPECT_NE(nullptr, m_font->FetchGlyph('W', 10.0f, Effect::Blur(NAN)));
    EXPECT_NE(nullptr, m_font->FetchGlyph('W', 10.0f, Effect::Bevel(1e30f, 1e30f, 1e30f, NAN)));
}

TEST_F(FontCacheTest, NothingRendersWithoutFreeType)
{
    // The shutdown comes first, so the font below is constructed with no FreeType library to open
    // it.
    Fonts()->Shutdown();
    // Declared before the font, which holds a pointer to it, so it is also destroyed after it.
    FontDisplayGroup group("loose", nullptr, 100, AsciiString(), 1.0f, 1.0f);
    FontCacheObjectTTF font("fonts/main.ttf", &group, 256, 256);
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(nullptr, font.FetchGlyph('A', 10.0f, Effect::None()));
    EXPECT_EQ(nullptr, font.FetchGlyphMetrics('A', 10.0f));
    EXPECT_EQ(0.0f, font.GetKerningForPair('A', 'V', 10.0f));
}

TEST_F(FontCacheTest, GlyphsFetchedFromSeveralThreadsAreRenderedOnceEach)
{
    FontCacheObjectTTF* const arabic = Load("fonts/arabic.ttf");
    ASSERT_NE(nullptr, arabic);
    m_font->AddFallbackFont(arabic);
    std::vector<u32> const codes = {'A', 'b', 'C', '1', '?', 0x0627, 0x0628, 0xE9, 0xE000};
    // One list for each thread, created before the threads start. Each thread appends only to its
    // own, so the outer vector does not change and the lists need no lock.
    std::vector<std::vector<TextureAtlasRec const*>> seen(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
    {
        threads.emplace_back([this, &codes, &seen, t] {
            for (int round = 0; round < 20; ++round)
            {
                for (u32 const code : codes)
                {
                    // Sizes are 12, 13 and 14. Threads 0 and 3 ask for the same size in the same
                    // round, while the others are one step apart, so both equal and different
                    // requests can meet.
                    std::unique_ptr<GlyphTTF> const glyph =
                        m_font->FetchGlyph(code, 12.0f + float((round + int(t)) % 3), Effect::None());
                    seen[t].push_back(glyph != nullptr ? glyph->GetRecord() : nullptr);
                    // Kerning runs between the fetches so that it competes with them for the same
                    // fonts.
                    m_font->GetKerningForPair('A', code, 14.0f);
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        // The lists may be read only after all threads have finished.
        thread.join();
    }
    // Every (character, size) became one image, whichever thread asked first.
    EXPECT_EQ(codes.size() * 3, ImageCount());
    for (size_t t = 0; t < seen.size(); ++t)
    {
        for (size_t i = 0; i < seen[t].size(); ++i)
        {
            // The threads store null for a failed fetch, and it is checked here, in the test's own
            // thread.
            ASSERT_NE(nullptr, seen[t][i]);
        }
    }
}
