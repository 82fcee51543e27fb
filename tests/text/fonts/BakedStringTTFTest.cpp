/*
 * Checks strings laid out with a real font: where glyphs land, which vertices their quads produce,
 * how colours and clipping change those vertices, and what a draw sends to a batch. Most tests
 * bake a short string through the fixture and then read its glyphs, bounds and surfaces directly.
 * Glyph positions and bounds have y pointing up, while convex hulls have y pointing down. Quad
 * winding and the atlas belong to the shared font interface, so a test that changes them affects
 * strings beyond its own. Surfaces can be dropped by a refresh and come back on the next draw,
 * with the string's effects applied again.
 */
#include "text/fonts/BakedStringTTF.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "text/fonts/BakedStringTTF_Surface.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/GlyphQuad.h"
#include "text/fonts/GlyphTTF.h"
#include "text/fonts/LayoutTestSupport.h"
#include "text/fonts/TextColourisation.h"
#include "uimath/Clipping.h"
#include "uimath/UIConvexHull.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vantle;

namespace BakedStringTTFTestLocal
{

class BakedStringTTFTest : public LayoutTestSupport::LayoutFixture
{
protected:
    // Bakes text at the fixture's point size, with no glyph transform. The styles are handed on as
    // a raw pointer, so a caller passing them should keep the object alive as long as the string.
    std::unique_ptr<BakedStringTTF> Make(char const* text, int letterSpacing = 0, Colour colour = Colour::White,
                                         BakedStringTTF::TextColourisation const* styles = nullptr)
    {
        BakedStringTTF::BakedStringTTFDefinition definition;
        definition.m_pointSize = kSize;
        definition.m_colour = colour;
        definition.m_letterSpacing = letterSpacing;
        definition.m_styles = styles;
        return std::make_unique<BakedStringTTF>(m_font, text, definition, 0, BakedStringTTF::GlyphTransformDelegate());
    }

    // Counts the vertices of the unclipped mesh, so a clip in force does not change the result.
    static size_t VertexCount(BakedStringTTF const& string)
    {
        size_t count = 0;
        for (auto const& surface : string.GetSurfaces())
        {
            count += surface->GetVertices().size();
        }
        return count;
    }
};

TEST_F(BakedStringTTFTest, KerningBearingsAndLetterSpacingPlaceTheNextGlyph)
{
    std::unique_ptr<BakedStringTTF> const string = Make("AV", 3);
    ASSERT_EQ(2u, string->GetGlyphs().size());
    GlyphTTF const& a = *string->GetGlyphs()[0];
    GlyphTTF const& v = *string->GetGlyphs()[1];
    // Kerning is asked of the left glyph, with its right neighbour as the argument.
    float const kerning = a.GetKerning(&v);
    // m_x is where a glyph's own width starts, after its left bearing. The pen therefore goes from
    // A's m_x over the pair kerning, A's width and right bearing and the 3 units of spacing, and
    // V's left bearing is added last.
    EXPECT_FLOAT_EQ(a.m_x + kerning + a.GetWidth() + a.GetRightBearing() + 3.0f + v.GetLeftBearing(), v.m_x);
    EXPECT_FLOAT_EQ(a.GetLeftBearing(), a.m_x);
    EXPECT_FLOAT_EQ(a.GetBottom(), a.m_y);
    // The total advance includes one letter spacing after the last glyph.
    EXPECT_FLOAT_EQ(v.m_x + v.GetWidth() + v.GetRightBearing() + 3.0f, string->GetTotalWidth());
}

TEST_F(BakedStringTTFTest, LineFeedTakesACharacterIndexButNoQuad)
{
    std::unique_ptr<BakedStringTTF> const string = Make("a\nb");
    // The line feed keeps its entry in the glyph list, so glyph positions in the list still match
    // character positions in the text.
    ASSERT_EQ(3u, string->GetGlyphs().size());
    EXPECT_EQ(1, string->GetGlyphs()[1]->m_charIndex);
    EXPECT_EQ(2, string->GetGlyphs()[2]->m_charIndex);
    // Two visible letters at 6 vertices each give 12; the line feed adds none.
    EXPECT_EQ(2u * GlyphQuad::kVertexCount, VertexCount(*string));
}

TEST_F(BakedStringTTFTest, EmptyTextAndMissingFontDrawNothing)
{
    VertBatchBase batch(256, 256, 1000, 1, 0);
    batch.SetNumLayers(1);
    std::unique_ptr<BakedStringTTF> const empty = Make("");
    empty->Draw(_Matrix44<float>(), FontAlignment::Type(5), nullptr, batch.GetLayer(0), 0, Colour::White, nullptr,
                false);
    // No point size is set in this definition, and the string is expected to report the default
    // one.
    BakedStringTTF::BakedStringTTFDefinition definition;
    BakedStringTTF noFont(nullptr, "abc", definition, 0, BakedStringTTF::GlyphTransformDelegate());
    EXPECT_EQ(BakedStringTTF::kDefaultPointSize, noFont.GetPointSize());
    noFont.Draw(_Matrix44<float>(), FontAlignment::Type(5), nullptr, batch.GetLayer(0), 0, Colour::White, nullptr,
                false);
    // Both strings were drawn into this layer, so a zero count covers the empty text and the null
    // font together.
    EXPECT_EQ(0u, batch.GetLayer(0)->GetDrawCallCount());
}

TEST_F(BakedStringTTFTest, QuadWindingChoosesTheVertexOrder)
{
    // The glyph has no font; the quad is filled in by hand, so the expected corners do not depend
    // on a font file.
    GlyphTTF glyph(nullptr, 'x', 1, 0, _Vector2<float>(0, 0), 1, 0, 0);
    GlyphQuad quad;
    quad.m_width = 4;
    quad.m_height = 2;
    quad.m_glyph = &glyph;
    VertBatchVertex one[GlyphQuad::kVertexCount];
    quad.BuildVerts(one);
    // P0 = (w, 0), P1 = (0, h), P2 = (0, 0), P3 = (w, h).
    float const expectedOne[6][2] = {{4, 0}, {0, 2}, {0, 0}, {4, 2}, {0, 2}, {4, 0}};
    // The order is P0 P1 P2, then P3 P1 P0. With y up both triangles run counterclockwise: for the
    // first, the cross product of its edges from P0 is +8.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(expectedOne[i][0], one[i].x) << i;
        EXPECT_FLOAT_EQ(expectedOne[i][1], one[i].y) << i;
        EXPECT_FLOAT_EQ(1.0f, one[i].nz);
    }
    // The winding is state of the shared font interface. It is set back to 1 straight after the
    // build, so later strings are not built the other way round.
    Fonts()->SetQuadWinding(0);
    // nz is expected to be -1 once the override flag is set. The inline colour test shows the
    // other side of this: the converted vertices of its red glyph carry 1 again.
    quad.m_override = true;
    VertBatchVertex other[GlyphQuad::kVertexCount];
    quad.BuildVerts(other);
    Fonts()->SetQuadWinding(1);
    float const expectedOther[6][2] = {{4, 0}, {0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 2}};
    // Now the order is P0 P2 P1, then P3 P0 P1: two corners change places in each triangle, which
    // turns both clockwise.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(expectedOther[i][0], other[i].x) << i;
        EXPECT_FLOAT_EQ(expectedOther[i][1], other[i].y) << i;
        EXPECT_FLOAT_EQ(-1.0f, other[i].nz);
    }
}

// An alignment value and the translation expected for it.
struct AlignmentCase
{
    u32 alignment;
    float x;
    float y;
};

TEST_F(BakedStringTTFTest, AlignmentShiftsByTheBoundsWithIntegerHalves)
{
    // Bounds left 1, top 13, right 24, bottom -4: width 23.
    VantleRectangleT<int> const bounds(1, 13, 24, -4);
    // The low two bits choose the horizontal shift: 1 none, 2 the full width (-23), 3 half the
    // width, where 23 / 2 is cut to 11. The next two choose the vertical one: 8 none, 4 minus the
    // top (-13), 12 the middle. For the middle, (-4 - 13) / 2 is -8 because integer division drops
    // the half, and adding 4 gives -4. Floating-point halves would give other results.
    AlignmentCase const cases[] = {
        {1 | 8, 0, 0}, {2 | 8, -23, 0}, {3 | 8, -11, 0}, {1 | 4, 0, -13}, {1 | 12, 0, (-4 - 13) / 2 + 4}, {0, 0, 0},
    };
    for (AlignmentCase const& c : cases)
    {
        _Vector3<float> const t = BakedStringTTF::AlignmentTranslation(FontAlignment::Type(c.alignment), bounds);
        EXPECT_FLOAT_EQ(c.x, t.x) << c.alignment;
        EXPECT_FLOAT_EQ(c.y, t.y) << c.alignment;
    }
}

TEST_F(BakedStringTTFTest, RefreshThenDrawRebuildsWithGradientSplitAndAlpha)
{
    std::unique_ptr<BakedStringTTF> const string = Make("Hi");
    string->ApplyGradient_TopBottom(Colour(0xFFFF0000u), Colour(0xFF0000FFu));
    // The gradient brings two colour stops and the split adds a third at half height, which is the
    // count checked after the rebuild.
    string->ApplyGradientSplit(Colour(0xFF00FF00u), 0.5f);
    string->ApplyAlpha(100);
    // Vertex count and bounds are taken before the refresh, to compare with the mesh the draw
    // rebuilds.
    size_t const before = VertexCount(*string);
    VantleRectangleT<int> const bounds = string->GetBounds();

    // The refresh keeps the atlas size but invalidates the surfaces; they are not rebuilt until
    // the string is drawn.
    Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
    EXPECT_FALSE(string->AreSurfacesBuilt());
    VertBatchBase batch(256, 256, 1000, 1, 0);
    batch.SetNumLayers(1);
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), nullptr, batch.GetLayer(0), 0, Colour::White, nullptr,
                 false);
    ASSERT_TRUE(string->AreSurfacesBuilt());
    EXPECT_EQ(before, VertexCount(*string));
    EXPECT_EQ(3u, string->GetEffect().m_colourStops.size());
    // The split lies at 0.5 of the height, so its line is the mean of top and bottom.
    float const splitY = 0.5f * float(bounds.top + bounds.bottom);
    // Guards against an empty success: without a vertex on the split line, the colour checks
    // inside the loop would not run at all.
    bool sawSplit = false;
    for (auto const& surface : string->GetSurfaces())
    {
        for (VertBatchVertex const& v : surface->GetVertices())
        {
            // The alpha set before the refresh must reach every rebuilt vertex, including those on
            // the split line.
            EXPECT_EQ(100.0f, v.a);
            if (std::fabs(v.y - splitY) < 0.001f)
            {
                sawSplit = true;
                EXPECT_EQ(0.0f, v.r);
                EXPECT_EQ(255.0f, v.g);
            }
        }
    }
    EXPECT_TRUE(sawSplit);
    EXPECT_EQ(1u, batch.GetLayer(0)->GetDrawCallCount());
}

TEST_F(BakedStringTTFTest, DrawUploadsTheAtlasPageAndReleaseDropsItsTexture)
{
    std::unique_ptr<BakedStringTTF> const string = Make("Tex");
    VertBatchBase batch(256, 256, 1000, 1, 0);
    batch.SetNumLayers(1);
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), nullptr, batch.GetLayer(0), 0, Colour::White, nullptr,
                 false);
    ASSERT_EQ(1u, Fonts()->GetAtlas()->GetPages().size());
    // This pointer is used again after Release, so the test relies on Release dropping the texture
    // while the page itself stays alive.
    TextureAtlasPage const* const page = Fonts()->GetAtlas()->GetPages().front().get();
    EXPECT_TRUE(page->GetTexture());
    // Nothing changed on the page: a second draw keeps the texture it has.
    Texture2D const* const uploaded = page->GetTexture().Get();
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), nullptr, batch.GetLayer(0), 0, Colour::White, nullptr,
                 false);
    EXPECT_EQ(uploaded, page->GetTexture().Get());
    EXPECT_EQ(batch.GetLayer(0)->GetDrawCall(0)->m_texture->GetUploadableTexture(), SmartPtr<Texture>(page->GetTexture()));

    Fonts()->Release();
    EXPECT_FALSE(page->GetTexture());
    // The page gets its texture back here without another draw.
    Fonts()->BuildPendingTextures();
    EXPECT_TRUE(page->GetTexture());
}

TEST_F(BakedStringTTFTest, TopBottomGradientRunsFromTheBottomToTheTopOfTheBounds)
{
    std::unique_ptr<BakedStringTTF> const string = Make("I");
    string->ApplyGradient_TopBottom(Colour(0xFFFFFFFFu), Colour(0xFF000000u));
    VantleRectangleT<int> const bounds = string->GetBounds();
    for (VertBatchVertex const& v : string->GetSurfaces()[0]->GetVertices())
    {
        // Position between bottom and top, 0 to 1, clamped because a quad can reach past the
        // bounds. The first colour belongs to the top: t = 0.25 gives floor(63.75) = 63 from black
        // below to white above. One level of difference is allowed for rounding.
        float const t = std::clamp((v.y - float(bounds.bottom)) / float(bounds.top - bounds.bottom), 0.0f, 1.0f);
        EXPECT_NEAR(std::floor(t * 255.0f), v.r, 1.0f);
    }
}

TEST_F(BakedStringTTFTest, InlineColoursKeepTheirColourWhenTinted)
{
    BakedStringTTF::TextColourisation styles;
    AsciiString text("a<255,0,0>b");
    // Parsing rewrites the text and records the colour it found, so it has to run before the
    // string is baked. The tag leaves no glyphs behind: 12 converted vertices are the quads of a
    // and b alone.
    styles.ParseAndUpdateText(text, m_font);
    std::unique_ptr<BakedStringTTF> const string = Make(text._GetPtr(), 0, Colour(0x80FFFFFFu), &styles);
    VertBatchBase batch(256, 256, 1000, 1, 0);
    batch.SetNumLayers(1);
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), nullptr, batch.GetLayer(0), 0, Colour(0xFF00FF00u),
                 nullptr, false);
    // The tint given to the draw appears in the converted vertices, so these are read rather than
    // the baked ones. Index 0 is the first vertex of a, index 6 the first of b.
    std::vector<VertBatchVertex> const& converted = string->GetSurfaces()[0]->GetConvertedVertices();
    ASSERT_EQ(12u, converted.size());
    // The plain glyph is tinted green; the red one keeps its red, both at the string's alpha.
    EXPECT_FLOAT_EQ(0.0f, converted[0].r);
    EXPECT_NEAR(255.0f, converted[0].g, 0.01f);
    EXPECT_NEAR(255.0f, converted[6].r, 0.01f);
    EXPECT_FLOAT_EQ(0.0f, converted[6].g);
    EXPECT_NEAR(128.0f, converted[6].a, 0.01f);
    EXPECT_FLOAT_EQ(1.0f, converted[6].nz);
}

TEST_F(BakedStringTTFTest, ClippingKeepsOnlyTheInsideAndResetRestoresTheMesh)
{
    std::unique_ptr<BakedStringTTF> const string = Make("MM");
    VantleRectangleT<int> const bounds = string->GetBounds();
    float const middle = float(bounds.left + bounds.right) / 2.0f;
    // Keep x <= middle.
    _Vector4<float> const plane(-1.0f, 0.0f, 0.0f, middle);
    // A plane (a, b, c, d) keeps the points where ax + by + cz + d is at least 0; here that is -x
    // + middle >= 0.
    string->ClipAgainstPlanes(&plane, 1);
    // The reference is used through clipping and resetting, so both must change the surface in
    // place rather than replace it.
    BakedStringTTF_Surface const& surface = *string->GetSurfaces()[0];
    ASSERT_NE(BakedStringTTF_Surface::kNotClipped, surface.GetClipState());
    ASSERT_FALSE(surface.GetDrawVertices().empty());
    for (VertBatchVertex const& v : surface.GetDrawVertices())
    {
        EXPECT_LE(v.x, middle + 0.001f);
    }
    // A plane every corner is inside of is skipped.
    _Vector4<float> const everything(1.0f, 0.0f, 0.0f, 1000.0f);
    // The reset drops the half mesh first, so the next comparison is made against the whole one.
    string->ResetClipping();
    string->ClipAgainstPlanes(&everything, 1);
    EXPECT_EQ(surface.GetVertices().size(), surface.GetDrawVertices().size());
    string->ResetClipping();
    EXPECT_EQ(BakedStringTTF_Surface::kNotClipped, surface.GetClipState());
}

TEST_F(BakedStringTTFTest, ConvexHullClipsInItsYDownSpaceMovedByTheOffset)
{
    std::unique_ptr<BakedStringTTF> const string = Make("MM");
    VantleRectangleT<int> const bounds = string->GetBounds();
    BakedStringTTF_Surface const& surface = *string->GetSurfaces()[0];
    float const middle = float(bounds.left + bounds.right) / 2.0f;
    // This hull ends at the middle of the text and reaches 1000 units in the other directions, so
    // only its right edge can cut a glyph.
    QuoinUI::Clipping::UIConvexHull hull;
    // y down: the glyphs' y from bottom to top is -bottom down to -top.
    QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(-1000.0f, -1000.0f, middle, 1000.0f), hull);

    string->ClipAgainstConvexHull(hull, _Vector2<float>(0.0f, 0.0f));
    ASSERT_FALSE(surface.GetDrawVertices().empty());
    for (VertBatchVertex const& v : surface.GetDrawVertices())
    {
        EXPECT_LE(v.x, middle + 0.001f);
    }
    // Moved right by the whole width, the hull holds every glyph: nothing is clipped.
    string->ClipAgainstConvexHull(hull, _Vector2<float>(float(bounds.right - bounds.left) + 1.0f, 0.0f));
    EXPECT_EQ(BakedStringTTF_Surface::kNotClipped, surface.GetClipState());
    // Moved far left, it misses them all: nothing is drawn.
    string->ClipAgainstConvexHull(hull, _Vector2<float>(-5000.0f, 0.0f));
    EXPECT_TRUE(surface.GetDrawVertices().empty());
    // A hull above the glyphs in y-down space misses them too.
    QuoinUI::Clipping::UIConvexHull above;
    QuoinUI::Clipping::SetConvexHullFromRectangle(
        VantleRectangleT<float>(-1000.0f, -1000.0f, 1000.0f, float(-bounds.top) - 1.0f), above);
    // The hull's lower edge lies at -top - 1 with y down, which is one unit above the top of the
    // bounds with y up.
    string->ClipAgainstConvexHull(above, _Vector2<float>(0.0f, 0.0f));
    EXPECT_TRUE(surface.GetDrawVertices().empty());
}

TEST_F(BakedStringTTFTest, CircleLayoutCentresTheLineOnTheTopOfTheCircle)
{
    std::unique_ptr<BakedStringTTF> const string = Make("OOO");
    string->ApplyFormatting_Circle(100.0f);
    ASSERT_TRUE(string->IsCircleFormatted());
    // The middle glyph sits near the top of the circle, the outer ones to either side, lower.
    GlyphTTF const& left = *string->GetGlyphs()[0];
    GlyphTTF const& right = *string->GetGlyphs()[2];
    // Positions are relative to the circle, so the line's centre is near x = 0 and the outer
    // glyphs fall on opposite sides. They also turn in opposite directions, the left one positive
    // and the right one negative.
    EXPECT_LT(left.m_x, 0.0f);
    EXPECT_GT(right.m_x, 0.0f);
    EXPECT_GT(left.m_rotation, 0.0f);
    EXPECT_LT(right.m_rotation, 0.0f);
    EXPECT_GT(string->GetGlyphs()[1]->m_y, left.m_y);
}

} // namespace BakedStringTTFTestLocal
