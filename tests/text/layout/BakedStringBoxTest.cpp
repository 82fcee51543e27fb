/*
 * Lays text out in a BakedStringBox and checks the lines, point sizes and positions that come out.
 * Most tests build their box through Make, which sets the text and then calls Update, the step
 * that produces the lines; the others build it by hand to apply more settings first. The box's top
 * edge is y 0 and y falls going down, so the bottom of a box 100 high is at -100, and a line's
 * edge is its m_y plus the bounds of its main layer. The font interface and the default string
 * table are shared, so tests that alter them set them back.
 */
#include "text/layout/BakedStringBox.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "text/fonts/LayoutTestSupport.h"
#include "text/fonts/GlyphQuad.h"
#include "text/layout/FancyBakedString.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Vantle;

namespace BakedStringBoxTestLocal
{

// The low two bits place lines across the box, with 1 for left, 2 for right and 3 for centre; the
// next two place them vertically, with 4 for top, 8 for bottom and 12 for centre.
const FontAlignment::Type kLeftTop = FontAlignment::Type(1 | 4);

class BakedStringBoxTest : public LayoutTestSupport::LayoutFixture
{
protected:
    std::unique_ptr<BakedStringBox> Make(char const* text, int width, int height, FontAlignment::Type alignment,
                                         int maxLines = 0, int spacing = 0, float size = kSize)
    {
        auto box = std::make_unique<BakedStringBox>(m_font, size, width, height, alignment, maxLines, spacing);
        box->SetText(text);
        // The layout happens here, so callers can read lines, sizes and positions straight away.
        box->Update();
        return box;
    }
};

TEST_F(BakedStringBoxTest, FittingTextKeepsThePointSize)
{
    std::unique_ptr<BakedStringBox> const box = Make("fits", 500, 100, kLeftTop);
    ASSERT_EQ(1u, box->GetLines().size());
    EXPECT_EQ(kSize, box->GetSizeInUse());
    // With no extra spacing, the step for the first line is just the point size, 20.
    EXPECT_EQ(int(kSize), box->GetCurrentFirstLineVerticalSpacing());
}

TEST_F(BakedStringBoxTest, MaxLinesZeroMeansNoLimitAndALimitShrinksTheSize)
{
    char const* const text = "one two three four";
    // Room for "three " and little more, so at 20 points the four words need more than two lines.
    // That is what forces the limited box below to shrink.
    int const width = int(Measure("three ")) + 1;
    std::unique_ptr<BakedStringBox> const free = Make(text, width, 500, kLeftTop, 0);
    EXPECT_GT(free->GetLines().size(), 2u);
    EXPECT_EQ(kSize, free->GetSizeInUse());

    std::unique_ptr<BakedStringBox> const limited = Make(text, width, 500, kLeftTop, 2);
    EXPECT_LE(limited->GetLines().size(), 2u);
    EXPECT_LT(limited->GetSizeInUse(), kSize);
}

TEST_F(BakedStringBoxTest, AllowedSizesAreTriedLargestFirstBelowThePointSize)
{
    // The box is given the address of this list, so the list is declared outside the loop and
    // outlives each box.
    std::vector<float> const allowed = {10.0f, 14.0f, 20.0f};
    struct Case
    {
        // The size at which the word is measured to get the box width, while expected is the size
        // the box should settle on. At 6 no allowed size fits, and the smallest one, 10, is used
        // anyway.
        float fitsAt;
        float expected;
    };
    // The box is as wide as the word at one size: that size is the first allowed one that fits
    // (18 is tried first and never fits; 20 lies above the point size and is never tried).
    for (Case const& c : {Case{18.0f, 18.0f}, Case{14.0f, 14.0f}, Case{10.0f, 10.0f}, Case{6.0f, 10.0f}})
    {
        BakedStringBoxSettings settings;
        settings.m_font = m_font;
        settings.m_pointSize = 18.0f;
        // Rounded up because the width is an int; cutting the fraction off would make the box
        // slightly too narrow for the very size that should fit.
        settings.m_width = int(std::ceil(Measure("Wordy", c.fitsAt)));
        settings.m_height = 100;
        settings.m_alignment = kLeftTop;
        settings.m_allowedFontSizes = &allowed;
        BakedStringBox box(settings);
        box.SetText("Wordy");
        box.Update();
        EXPECT_EQ(c.expected, box.GetSizeInUse()) << c.fitsAt;
    }
}

TEST_F(BakedStringBoxTest, WordWiderThanTheBoxShrinksToTheSmallestSizeAndStillTerminates)
{
    // One width is merely too small, the others are zero and negative. No size can fit those, so
    // the shrinking has to end at the minimum size and still give the word a line.
    for (int width : {40, 0, -20})
    {
        std::unique_ptr<BakedStringBox> const box = Make("Unbreakableword", width, 10, kLeftTop);
        EXPECT_EQ(BakedStringBox::kMinFitPointSize, box->GetSizeInUse()) << width;
        EXPECT_FALSE(box->GetLines().empty()) << width;
    }
}

TEST_F(BakedStringBoxTest, EmptyTextAndOnlyLineFeedsLayOutSafely)
{
    std::unique_ptr<BakedStringBox> const empty = Make("", 100, 100, kLeftTop);
    EXPECT_TRUE(empty->GetLines().empty());
    VantleRectangleT<int> const none = empty->GetBounds();
    EXPECT_EQ(0, none.left + none.top + none.right + none.bottom);

    std::unique_ptr<BakedStringBox> const feeds = Make("\n\n\n", 100, 100, kLeftTop);
    EXPECT_EQ(3u, feeds->GetLines().size());
    // Line starts are offsets into the text. Each feed ends one empty line, and the end of the
    // text after the last feed does not add a fourth.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), feeds->GetLineStarts());
}

TEST_F(BakedStringBoxTest, SameTextTwiceRebuildsNothing)
{
    std::unique_ptr<BakedStringBox> const box = Make("same", 200, 50, kLeftTop);
    // Kept only to compare addresses: if Update had rebuilt the lines, index 0 would hold a
    // different object.
    FancyBakedString const* const line = box->GetLines()[0].get();
    box->SetText("same");
    EXPECT_FALSE(box->IsMeshDirty());
    box->Update();
    EXPECT_EQ(line, box->GetLines()[0].get());
    box->SetText("other");
    EXPECT_TRUE(box->IsMeshDirty());
}

TEST_F(BakedStringBoxTest, FirstLineTopPutsTheGlyphTopsOnTheTopEdge)
{
    auto box = std::make_unique<BakedStringBox>(m_font, kSize, 300, 100, kLeftTop, 0, 0);
    box->SetFirstLineTop(true);
    box->SetText("Top");
    box->Update();
    FancyBakedString const& line = *box->GetLines()[0];
    // m_y places the line's origin and the bounds give the glyph tops relative to it, so a sum of
    // 0 puts the tops exactly on the box's top edge.
    EXPECT_EQ(0.0f, line.m_y + float(line.GetMain()->GetBounds().top));
}

TEST_F(BakedStringBoxTest, VerticalCentrePlacesTwoLinesOfSixteenUnitsAt48And68)
{
    // Every glyph quad forced to run from -4 to 12, so each line's main layer does too; point
    // size 20 and no spacing give a line step of 20.
    auto box = std::make_unique<BakedStringBox>(m_font, 20.0f, 300, 100, FontAlignment::Type(1 | 12), 0, 0);
    // Replaces the real glyph heights, so the expected positions do not depend on the font file:
    // from -4, a height of 16 reaches 12.
    box->SetTransformDelegate([](GlyphQuad& quad) {
        quad.m_y = -4.0f;
        quad.m_height = 16.0f;
        quad.m_marginY = 0.0f;
    });
    box->SetText("ab\ncd");
    box->Update();
    ASSERT_EQ(2u, box->GetLines().size());
    ASSERT_EQ(12, box->GetLines()[0]->GetMain()->GetBounds().top);
    ASSERT_EQ(-4, box->GetLines()[0]->GetMain()->GetBounds().bottom);
    EXPECT_EQ(20, box->GetCurrentVerticalSpacing());
    // Half the line height is 8, half the step 10, half the box 50, and half of the two-line block
    // 20: -8 - 10 - 50 + 20 = -48. The second line is one step of 20 lower.
    EXPECT_EQ(-48.0f, box->GetLines()[0]->m_y);
    EXPECT_EQ(-68.0f, box->GetLines()[1]->m_y);
}

TEST_F(BakedStringBoxTest, ArabicTextWrapsAndEveryCharacterLandsOnALine)
{
    // Right-to-left text, two bytes a letter: lines break at the blanks and nothing is lost.
    char const* const text = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83 \xD9\x81\xD9\x8A "
                             "\xD8\xA7\xD9\x84\xD9\x84\xD8\xB9\xD8\xA8\xD8\xA9";
    std::vector<AsciiString> lines;
    std::vector<int> starts;
    // As wide as the longest word, so every break falls on a blank.
    int const width = int(std::ceil(std::max(Measure("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"),
                                             Measure("\xD8\xA7\xD9\x84\xD9\x84\xD8\xB9\xD8\xA8\xD8\xA9"))));
    bool const cut = BakedStringBox::FitStrings(m_font, kSize, AsciiString(text), 0, width, lines, starts, nullptr);
    EXPECT_FALSE(cut);
    ASSERT_GT(lines.size(), 1u);
    size_t bytes = 0;
    for (AsciiString const& line : lines)
    {
        bytes += line.GetLength();
    }
    // Every blank a line broke at is skipped; the rest of the text is all there.
    EXPECT_EQ(std::strlen(text) - (lines.size() - 1), bytes);
}

TEST_F(BakedStringBoxTest, VerticalCentrePlacesLinesAStepApartAroundTheMiddle)
{
    std::unique_ptr<BakedStringBox> const box = Make("ab\ncd", 300, 100, FontAlignment::Type(1 | 12));
    ASSERT_EQ(2u, box->GetLines().size());
    int const step = box->GetCurrentVerticalSpacing();
    int maxHeight = 0;
    for (auto const& line : box->GetLines())
    {
        VantleRectangleT<int> const& b = line->GetMain()->GetBounds();
        // The tallest line sets the offset for the whole block, so the lines keep equal steps even
        // if their glyphs differ in height.
        maxHeight = std::max(maxHeight, std::abs(b.top - b.bottom));
    }
    // The halves are taken in ints, as the layout does, and rounded one by one. With a step of 21,
    // -21 / 2 + 42 / 2 is -10 + 21 = 11, where 10.5 would miss the exact comparison below.
    float const first = float(-(maxHeight >> 1) - step / 2 - 100 / 2 + (2 * step) / 2);
    EXPECT_EQ(first, box->GetLines()[0]->m_y);
    EXPECT_EQ(first - float(step), box->GetLines()[1]->m_y);
}

TEST_F(BakedStringBoxTest, AFontRefreshThatKeepsTheScaleLeavesTheLinesWhereTheyWere)
{
    // The game refreshes the fonts, keeping the scale, as it enters its main menu; a box laid
    // out again afterwards (a new clipping hull) must not take its released lines as empty.
    struct Case
    {
        char const* text;
        u32 alignment;
    };
    Case const cases[] = {{"centred", 3 | 12}, {"two\nlines", 3 | 12}, {"right", 2 | 4}, {"first\nline", 1 | 4}};
    for (Case const& c : cases)
    {
        std::unique_ptr<BakedStringBox> const box = Make(c.text, 300, 100, FontAlignment::Type(c.alignment));
        // Taken by value, because the box is laid out again before the comparison.
        VantleRectangleT<int> const before = box->GetBounds();
        // Without this, a box that was empty from the start would give the same empty bounds twice
        // and pass.
        ASSERT_GT(before.right - before.left, 20) << c.text;
        Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
        // Makes the box lay itself out again after the refresh, even though the hull passed is
        // null.
        box->SetClippingConvexHull(nullptr, nullptr);
        VantleRectangleT<int> const after = box->GetBounds();
        EXPECT_EQ(before.left, after.left) << c.text;
        EXPECT_EQ(before.top, after.top) << c.text;
        EXPECT_EQ(before.right, after.right) << c.text;
        EXPECT_EQ(before.bottom, after.bottom) << c.text;
    }
}

TEST_F(BakedStringBoxTest, HorizontalAlignmentPlacesEachLineByItsWidth)
{
    struct Case
    {
        u32 alignment;
        int expected;
    };
    // Supplies the real width of the line. b refers into this box, so the box has to stay alive
    // while b is read.
    std::unique_ptr<BakedStringBox> probe = Make("mid", 300, 100, FontAlignment::Type(1 | 4));
    VantleRectangleT<int> const& b = probe->GetLines()[0]->GetMain()->GetBounds();
    int const w = std::abs(b.right - b.left);
    Case const cases[] = {{1 | 4, 0}, {2 | 4, 300 - w}, {3 | 4, 150 - int(float(w) * 0.5f)}, {32, 0}};
    for (Case const& c : cases)
    {
        std::unique_ptr<BakedStringBox> const box = Make("mid", 300, 100, FontAlignment::Type(c.alignment));
        EXPECT_EQ(float(c.expected), box->GetLines()[0]->m_x) << c.alignment;
    }
    // Bit 32 right-aligns only a line at least as wide as the box.
    std::unique_ptr<BakedStringBox> const narrow = Make("mid", 5, 100, FontAlignment::Type(32));
    narrow->DisableFitToSize();
    EXPECT_LE(narrow->GetLines()[0]->m_x, 0.0f);
}

TEST_F(BakedStringBoxTest, BottomAlignmentStacksLinesInReadingOrderOnTheBottomEdge)
{
    std::unique_ptr<BakedStringBox> const box = Make("ab\ncd", 300, 100, FontAlignment::Type(1 | 8));
    ASSERT_EQ(2u, box->GetLines().size());
    FancyBakedString const& first = *box->GetLines()[0];
    FancyBakedString const& last = *box->GetLines()[1];
    // The last line's glyph bottoms rest on the lower edge of the box, and the first line sits one
    // step above it.
    EXPECT_EQ(-100.0f, last.m_y + float(last.GetMain()->GetBounds().bottom));
    EXPECT_EQ(last.m_y + float(box->GetCurrentVerticalSpacing()), first.m_y);

    box->SetLineOrder(false);
    box->SetText("cd\nab");
    box->Update();
    EXPECT_EQ(-100.0f, box->GetLines()[0]->m_y + float(box->GetLines()[0]->GetMain()->GetBounds().bottom));
    EXPECT_GT(box->GetLines()[1]->m_y, box->GetLines()[0]->m_y);
}

TEST_F(BakedStringBoxTest, FittingToTheHeightShrinksUntilTheLinesFit)
{
    struct Case
    {
        int height;
        bool allowed;
        float expected;
    };
    std::vector<float> const allowed = {8.0f, 12.0f};
    // Without a list, the size drops in whole points: at height 30, 14 needs 2 * 14 + 2 = 30,
    // which is not below 30, while 13 needs 28 and fits. From the list, 12 needs 26 and fits. When
    // nothing fits, the result is 6, or the smallest listed size, 8.
    for (Case const& c : {Case{1000, false, kSize}, Case{30, false, 13.0f}, Case{0, false, 6.0f},
                          Case{-50, false, 6.0f}, Case{30, true, 12.0f}, Case{0, true, 8.0f}})
    {
        // Two lines at s points with 2 units between them need 2 s + 2 < height.
        auto box = std::make_unique<BakedStringBox>(m_font, kSize, 300, c.height, kLeftTop, 0, 2);
        box->SetAllowedFontSizes(c.allowed ? &allowed : nullptr);
        box->SetText("a\nb");
        // This changes the point size of the box itself, without an Update, which is why
        // GetPointSize is checked and not the size in use.
        box->FitIntoVerticalBounds();
        EXPECT_EQ(c.expected, box->GetPointSize()) << c.height << " " << c.allowed;
    }
}

TEST_F(BakedStringBoxTest, ColourisedTextLosesItsTagsAndColoursItsRun)
{
    auto box = std::make_unique<BakedStringBox>(m_font, kSize, 300, 100, kLeftTop, 0, 0);
    // Switched on before the text is set, so that this text is parsed for tags.
    box->SetColourisationEnabled(BakedStringTTF::TextColourisation::COLOURISATIONMODE_COLOURISE);
    box->SetText("a<255,0,0>b</>c");
    box->Update();
    EXPECT_STREQ("abc", box->GetText()._GetPtr());
    ASSERT_EQ(1u, box->GetLines().size());
    Colour colour;
    ASSERT_NE(nullptr, box->GetColourisation());
    // Index 1 counts in the stripped "abc", which makes it the b and not the tag's first
    // characters.
    EXPECT_TRUE(box->GetColourisation()->GetColourOverrideForCharacter(1, colour));
    EXPECT_EQ(Colour::Red, colour);
    // Red vertices of the middle glyph carry the inline mark.
    int marked = 0;
    for (VertBatchVertex const& v : box->GetLines()[0]->GetMain()->GetSurfaces()[0]->GetVertices())
    {
        marked += v.nz < 0.0f ? 1 : 0;
    }
    // A glyph is drawn as two triangles, so 6 vertices are exactly one glyph; 18 would mean that
    // all three were marked.
    EXPECT_EQ(6, marked);
}

TEST_F(BakedStringBoxTest, TopBySizeStepsDownFromTheSizeInUse)
{
    std::unique_ptr<BakedStringBox> const box = Make("a\nb", 300, 100, FontAlignment::Type(64), 0, 4);
    // The first line sits one point size below the top, at -20. The step is the size plus the
    // spacing, 20 + 4 = 24, which puts the second line at -44.
    EXPECT_EQ(-kSize, box->GetLines()[0]->m_y);
    EXPECT_EQ(-kSize - float(box->GetCurrentVerticalSpacing()), box->GetLines()[1]->m_y);
    EXPECT_EQ(int(kSize) + 4, box->GetCurrentVerticalSpacing());
}

TEST_F(BakedStringBoxTest, WithoutARightToLeftTableLinesKeepReadingOrder)
{
    StringTable const* const table = nullptr;
    // The delegate is static and so shared by all boxes. This one returns a null table, so nothing
    // marks the language as right to left.
    BakedStringBox::s_defaultStringTable = [table]() { return table; };
    std::vector<AsciiString> lines;
    std::vector<int> starts;
    BakedStringBox::FitStrings(m_font, kSize, AsciiString("ab\ncd"), 0, -1, lines, starts, nullptr);
    ASSERT_EQ(2u, lines.size());
    EXPECT_STREQ("ab", lines[0]._GetPtr());
    // "cd" starts at 3 because the feed at offset 2 counts in the text although it belongs to no
    // line.
    EXPECT_EQ((std::vector<int>{0, 3}), starts);
    // Static state outlives the test, so the delegate has to be cleared before other tests lay out
    // text.
    BakedStringBox::s_defaultStringTable.Reset();
}

TEST_F(BakedStringBoxTest, BoundsAreTheUnionOfThePlacedLines)
{
    std::unique_ptr<BakedStringBox> const box = Make("ab\ncdef", 300, 100, kLeftTop);
    VantleRectangleT<int> const bounds = box->GetBounds();
    // Each line's own bounds are relative to the line, so they are shifted by its position first.
    // Top is the larger y here, hence the opposite comparisons for top and bottom.
    for (auto const& line : box->GetLines())
    {
        VantleRectangleT<int> const& b = line->GetMain()->GetBounds();
        EXPECT_LE(bounds.left, b.left + int(line->m_x));
        EXPECT_GE(bounds.top, b.top + int(line->m_y));
        EXPECT_GE(bounds.right, b.right + int(line->m_x));
        EXPECT_LE(bounds.bottom, b.bottom + int(line->m_y));
    }
    // The sign turns the y axis over for the local bounds only: bounds was read before the change
    // and serves as the unflipped reference.
    Fonts()->SetVerticalSign(-1.0f);
    VantleRectangleT<float> const local = box->CalculateLocalBounds();
    EXPECT_EQ(-float(bounds.top), local.top);
    Fonts()->SetVerticalSign(1.0f);
}

TEST_F(BakedStringBoxTest, DrawAddsEveryLineAtTheBoxTranslation)
{
    std::unique_ptr<BakedStringBox> const box = Make("ab\ncd", 300, 100, kLeftTop);
    box->SetTranslation(_Vector3<float>(100.0f, 50.0f, 0.0f), false);
    VertBatchBase batch(256, 256, 5000, 1, 0);
    batch.SetNumLayers(1);
    box->Draw(_Matrix44<float>(), batch.GetLayer(0), 0, Colour::White, nullptr, false);
    // Both lines must end up in a single draw call and not in one call each.
    EXPECT_EQ(1u, batch.GetLayer(0)->GetDrawCallCount());
    // The second line lies a step lower than the first, so a draw that used the box translation
    // alone and ignored the line's place would show up here.
    FancyBakedString const& second = *box->GetLines()[1];
    VertBatchVertex const& own = second.GetMain()->GetSurfaces()[0]->GetVertices()[0];
    // The converted vertices are filled in by Draw, so they are read after it; the line's own
    // vertices stay relative to the line.
    VertBatchVertex const& drawn = second.GetMain()->GetSurfaces()[0]->GetConvertedVertices()[0];
    EXPECT_FLOAT_EQ(own.x + 100.0f + second.m_x, drawn.x);
    EXPECT_FLOAT_EQ(own.y + 50.0f + second.m_y, drawn.y);
}

} // namespace BakedStringBoxTestLocal
