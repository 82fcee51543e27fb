/*
 * Follows a window's nine-cell segmentation from its source to the screen. Document text is parsed
 * into two sets of rectangles, one for positions and one for UVs, which a cache shared by name
 * hands out again. A separate step maps a cell's pixels onto the texture's UV bounds. The drawing
 * tests put a prepared segmentation into that cache or use the default one, give the window a
 * small texture, run a frame and then look at pixels, cell buffers or blend modes. Entries added
 * to the cache have to be erased by the test that added them.
 */
#include "ui/widgets/window/ComponentWindow.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/WidgetGLTestSupport.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace ComponentWindowTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

typedef ComponentSegmentation Seg;

// Passes the length without the terminator, as the parser takes its size from the argument.
bool Parse(char const* text, Seg& position, Seg& uv)
{
    return ComponentWindowUtil::ParseSegmentationDocument(text, static_cast<unsigned long>(std::strlen(text)), position,
                                                          uv);
}

// Right and bottom are exclusive: a cell ending at 15 touches the one that starts at 15, with no
// pixel shared.
void ExpectRect(VantleRectangleT<int> const& rect, int l, int t, int r, int b)
{
    EXPECT_EQ(l, rect.left);
    EXPECT_EQ(t, rect.top);
    EXPECT_EQ(r, rect.right);
    EXPECT_EQ(b, rect.bottom);
}

// ---------------------------------------------------------------------------------------------
// The meta file and the cache.

TEST(ComponentWindowUtilTest, TheDefaultIsAThirtyTwoPixelImageWithOnePixelEdgesAndMiddle)
{
    // The columns are 15, 1 and 16 pixels wide, which add up to 32. The right and bottom corners
    // are thus one pixel larger than the left and top ones, and the collapse test further down
    // depends on that.
    Seg const seg;
    ExpectRect(seg.m_rects[Seg::SEGMENT_WHOLE], 0, 0, 32, 32);
    ExpectRect(seg.m_rects[Seg::SEGMENT_TOPLEFT], 0, 0, 15, 15);
    ExpectRect(seg.m_rects[Seg::SEGMENT_MIDDLE], 15, 15, 16, 16);
    ExpectRect(seg.m_rects[Seg::SEGMENT_BOTTOMRIGHT], 16, 16, 32, 32);
}

TEST(ComponentWindowUtilTest, CellNamesIgnoreCaseTheLastWinsAndNumbersReadAsAtoiDoes)
{
    Seg position;
    Seg uv;
    // The top-left cell appears twice in different case and the later one counts. Its values show
    // the number rules: leading blanks are skipped (' 3' is 3), reading stops at the first
    // non-digit ('5px' is 5), and text without digits is 0. The unknown element "other" changes
    // nothing.
    ASSERT_TRUE(Parse("<segmentationmeta><segmentation>"
                      "<W l='0' t='0' r='64' b='64'/>"
                      "<tl l='1' t='1' r='2' b='2'/><TL l=' 3' t='-4' r='5px' b='x'/>"
                      "<other l='9' t='9' r='9' b='9'/>"
                      "</segmentation></segmentationmeta>",
                      position, uv));
    ExpectRect(position.m_rects[Seg::SEGMENT_WHOLE], 0, 0, 64, 64);
    ExpectRect(position.m_rects[Seg::SEGMENT_TOPLEFT], 3, -4, 5, 0);
    // Cells the file leaves out keep the default.
    ExpectRect(position.m_rects[Seg::SEGMENT_MIDDLE], 15, 15, 16, 16);
    // Without "segmentationuv" the UVs are the positions read.
    ExpectRect(uv.m_rects[Seg::SEGMENT_WHOLE], 0, 0, 64, 64);
    ExpectRect(uv.m_rects[Seg::SEGMENT_TOPLEFT], 3, -4, 5, 0);
}

TEST(ComponentWindowUtilTest, TheUVPartOverridesOnlyTheCellsItNames)
{
    Seg position;
    Seg uv;
    // The UVs begin as a copy of the positions and are then overwritten cell by cell. The middle
    // gets its own rectangle, while the left cell, missing from the UV part, keeps 0, 10, 10, 20.
    ASSERT_TRUE(Parse("<segmentationmeta><segmentation><m l='10' t='10' r='20' b='20'/><l l='0' t='10' r='10' b='20'/>"
                      "</segmentation><segmentationuv><m l='1' t='1' r='2' b='2'/></segmentationuv></segmentationmeta>",
                      position, uv));
    ExpectRect(position.m_rects[Seg::SEGMENT_MIDDLE], 10, 10, 20, 20);
    ExpectRect(uv.m_rects[Seg::SEGMENT_MIDDLE], 1, 1, 2, 2);
    ExpectRect(uv.m_rects[Seg::SEGMENT_LEFT], 0, 10, 10, 20);
}

TEST(ComponentWindowUtilTest, ADocumentWithoutItsRootOrPositionsGivesTheDefaults)
{
    // The four rows are a wrong root, a UV part without positions, an element name in the wrong
    // case and text that is not XML. Unlike cell names, the section names are case-sensitive. In
    // the second row the UV part is dropped too, so the UVs also come out as the default.
    char const* const documents[] = {"<other><segmentation><m l='1' t='1' r='2' b='2'/></segmentation></other>",
                                     ("<segmentationmeta><segmentationuv><m l='1' t='1' r='2' b='2'/></segmentationuv>"
                                      "</segmentationmeta>"),
                                     "<segmentationmeta><Segmentation/></segmentationmeta>", "not xml <"};
    for (char const* document : documents)
    {
        Seg position;
        Seg uv;
        // A value that is not the default, so the check below proves that a failed parse resets
        // its outputs rather than leaving them alone.
        position.m_rects[Seg::SEGMENT_MIDDLE] = VantleRectangleT<int>(7, 7, 7, 7);
        EXPECT_FALSE(Parse(document, position, uv)) << document;
        ExpectRect(position.m_rects[Seg::SEGMENT_MIDDLE], 15, 15, 16, 16);
        ExpectRect(uv.m_rects[Seg::SEGMENT_MIDDLE], 15, 15, 16, 16);
    }
}

TEST(ComponentWindowUtilTest, AnUnreadableFileGivesTheDefaultsAndIsNotCached)
{
    AsciiString const name("no/such/window.meta");
    Seg position;
    Seg uv;
    // Again a marker to be overwritten: the failed read has to fill in the default top cell, 15,
    // 0, 16, 15.
    position.m_rects[Seg::SEGMENT_TOP] = VantleRectangleT<int>(1, 1, 1, 1);
    ComponentWindowUtil::GetSegmentation(name, position, uv);
    ExpectRect(position.m_rects[Seg::SEGMENT_TOP], 15, 0, 16, 15);
    EXPECT_EQ(nullptr, ComponentWindowUtil::GetSegmentationPair(name));
}

TEST(ComponentWindowUtilTest, ACachedPairIsHandedOutUntilErased)
{
    AsciiString const name("cached.meta");
    ComponentWindowUtil::SegmentationPair pair;
    pair.m_uv.m_rects[Seg::SEGMENT_MIDDLE] = VantleRectangleT<int>(2, 3, 4, 5);
    // No file of this name is needed, because the lookup below is answered from the cache.
    ComponentWindowUtil::SetSegmentationPair(name, pair);
    Seg position;
    Seg uv;
    ComponentWindowUtil::GetSegmentation(name, position, uv);
    ExpectRect(uv.m_rects[Seg::SEGMENT_MIDDLE], 2, 3, 4, 5);
    // The cache outlives the test, so an entry left behind would be seen by later tests that use
    // the same name.
    ComponentWindowUtil::EraseSegmentationPair(name);
    EXPECT_EQ(nullptr, ComponentWindowUtil::GetSegmentationPair(name));
}

// The whole and cell rectangles are in meta file pixels, the expected one in texture coordinates.
struct UVCase
{
    VantleRectangleT<int> m_whole;
    VantleRectangleT<int> m_cell;
    VantleRectangleT<float> m_expected;
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter when a
// case fails.
void PrintTo(UVCase const& c, std::ostream* out)
{
    *out << "whole " << c.m_whole.left << "," << c.m_whole.top << " cell " << c.m_cell.left << "," << c.m_cell.top;
}

class AdjustedUVTest : public ::testing::TestWithParam<UVCase>
{
};

TEST_P(AdjustedUVTest, CellsAreFractionsOfTheWholeRectangleMappedOntoTheBounds)
{
    // Each edge is the bounds' origin plus (cell edge - whole corner) / whole size times the
    // bounds' extent. For the cell 10, 20, 11, 21 in the whole 10, 20, 14, 24, the right edge is
    // 0.5 + 1/4 * 0.5 = 0.625 and the bottom edge is 1/4 * 1 = 0.25.
    UVCase const& c = GetParam();
    // UV bounds from (0.5, 0) over (0.5, 1): the image is the right half of the texture.
    VantleRectangleT<float> const uv =
        ComponentWindowUtil::GetAdjustedUVRect(c.m_whole, c.m_cell, _Vector2<float>(0.5f, 0.0f), _Vector2<float>(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(c.m_expected.left, uv.left);
    EXPECT_FLOAT_EQ(c.m_expected.top, uv.top);
    EXPECT_FLOAT_EQ(c.m_expected.right, uv.right);
    EXPECT_FLOAT_EQ(c.m_expected.bottom, uv.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, AdjustedUVTest,
    ::testing::Values(UVCase{{0, 0, 32, 32}, {0, 0, 32, 32}, {0.5f, 0.0f, 1.0f, 1.0f}},
                      UVCase{{0, 0, 32, 32}, {16, 16, 32, 32}, {0.75f, 0.5f, 1.0f, 1.0f}},
                      // A whole rectangle away from the image's corner: cells count from it.
                      UVCase{{10, 20, 14, 24}, {10, 20, 11, 21}, {0.5f, 0.0f, 0.625f, 0.25f}},
                      UVCase{{10, 20, 14, 24}, {13, 23, 14, 24}, {0.875f, 0.75f, 1.0f, 1.0f}}));

// ---------------------------------------------------------------------------------------------
// Windows drawn on the headless context.

class ComponentWindowDrawTest : public WidgetGLTest
{
protected:
    // Cell buffers are numbered row by row from 0. In a segmentation's m_rects the same cells sit
    // one place higher, because index 0 there holds the whole rectangle.
    static const unsigned int kTopLeft = 0;
    static const unsigned int kTop = 1;
    static const unsigned int kTopRight = 2;
    static const unsigned int kMiddle = 4;
    static const unsigned int kBottom = 7;

    // A 4 x 4 image of 3 x 3 regions, columns and rows one, two and one pixels wide.
    static SmartPtr<Texture2D> MakeNinePatchPixels()
    {
        std::vector<u8> pixels;
        for (int y = 0; y < 4; ++y)
        {
            for (int x = 0; x < 4; ++x)
            {
                // Region turns a pixel row or column into 0, 1 or 2, so pixel (3, 1) takes colour
                // 1 * 3 + 2 = 5.
                Pixel const& p = kRegionColours[Region(y) * 3 + Region(x)];
                pixels.insert(pixels.end(), p.begin(), p.end());
            }
        }
        return MakePixels(4, 4, pixels, Texture::POW2_PAD);
    }
    static int Region(int pixel) { return pixel == 0 ? 0 : (pixel == 3 ? 2 : 1); }

    // The 4 x 4 image cut as above, described from an origin of (10, 20) in the meta file.
    static void CacheOffsetSegmentation(char const* name)
    {
        ComponentWindowUtil::SegmentationPair pair;
        // Neighbouring entries bound one column or row: 0 to 1, 1 to 3 and 3 to 4, matching the
        // widths in MakeNinePatchPixels. The two must change together.
        int const edges[] = {0, 1, 3, 4};
        pair.m_position.m_rects[Seg::SEGMENT_WHOLE] = VantleRectangleT<int>(10, 20, 14, 24);
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                pair.m_position.m_rects[1 + row * 3 + column] =
                    VantleRectangleT<int>(10 + edges[column], 20 + edges[row], 10 + edges[column + 1], 20 + edges[row + 1]);
        }
        // The UV rectangles keep the (10, 20) origin as well, so sampling is right only if the
        // whole rectangle's corner is subtracted first.
        pair.m_uv = pair.m_position;
        ComponentWindowUtil::SetSegmentationPair(AsciiString(name), pair);
    }

    // One colour for each region, row by row. They are all different, so a cell that samples the
    // wrong region is noticed.
    static const Pixel kRegionColours[9];
};

const Pixel ComponentWindowDrawTest::kRegionColours[9] = {
    {255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255}, {255, 0, 255, 255},
    {0, 255, 255, 255}, {128, 0, 0, 255},   {0, 128, 0, 255},   {0, 0, 128, 255}};

TEST_F(ComponentWindowDrawTest, EachCellShowsItsRegionOfTheImageEvenWhenTheSegmentationIsOffset)
{
    CacheOffsetSegmentation("offset.meta");
    ComponentWindow* window = MakePlaced<ComponentWindow>(m_screen, "window", 8, 8, 48, 40);
    SetProperty(window, "smetafile", AsciiString("offset.meta"));
    // Scales the image's one-pixel corners to 8 screen pixels, leaving 48 - 16 = 32 across and 40
    // - 16 = 24 down for the middle.
    SetProperty(window, "componentscale", 8.0f);
    Load();
    window->SetTexturePtr(MakeNinePatchPixels());
    RunFrame();
    Draw({window});
    // Corners 8 pixels square; the 2-pixel edges stretch over the 32 x 24 between them.
    struct Probe
    {
        int x;
        int y;
        unsigned int region;
    } const probes[] = {{12, 12, 0}, {32, 12, 1}, {52, 12, 2}, {12, 28, 3}, {32, 28, 4},
                        {52, 28, 5}, {12, 44, 6}, {32, 44, 7}, {52, 44, 8}};
    // The window covers x 8 to 56 and y 8 to 48. Its columns meet at 16 and 48 and its rows at 16
    // and 40, so each probe sits in the centre of its cell, away from the filtered borders.
    for (Probe const& probe : probes)
        EXPECT_EQ(kRegionColours[probe.region], At(probe.x, probe.y)) << probe.x << "," << probe.y;
    ComponentWindowUtil::EraseSegmentationPair(AsciiString("offset.meta"));
}

TEST_F(ComponentWindowDrawTest, WithoutNinePatchTheWholeImageIsStretchedAsByTheTextureWidget)
{
    ComponentWindow* window = MakePlaced<ComponentWindow>(m_screen, "window", 8, 8, 32, 32);
    SetProperty(window, "drawninepatch", false);
    Load();
    window->SetTexturePtr(MakeNinePatchPixels());
    RunFrame();
    Draw({window});
    // The nine-cell queue must stay empty, since the image is drawn as one piece on this path.
    EXPECT_TRUE(window->GetDrawQueue().IsEmpty());
    // 32 screen pixels over 4 image pixels is 8 each. The probe at 10 falls in image pixel 0, the
    // one at 24 in pixel 2 and the one at 38 in pixel 3, which are regions 0, 4 and 8.
    EXPECT_EQ(kRegionColours[0], At(10, 10));
    EXPECT_EQ(kRegionColours[4], At(24, 24));
    EXPECT_EQ(kRegionColours[8], At(38, 38));
}

// The on-screen horizontal extent of a cell's fan; (0, 0) when it is empty.
std::pair<float, float> Extent(VertBatchBuffer const& cell)
{
    // An empty cell has no first vertex to start the search from, so it is answered before the
    // buffer is read.
    if (cell.GetCount() == 0)
        return {0.0f, 0.0f};
    float low = cell.GetVertices()[0].x;
    float high = low;
    for (u32 i = 1; i < cell.GetCount(); ++i)
    {
        low = std::min(low, cell.GetVertices()[i].x);
        high = std::max(high, cell.GetVertices()[i].x);
    }
    return {low, high};
}

TEST_F(ComponentWindowDrawTest, AWindowNarrowerThanItsCornersCollapsesItsMiddleInsteadOfInverting)
{
    // The default segmentation: 15-pixel corners, one-pixel edges, a 32-pixel image.
    ComponentWindow* window = MakePlaced<ComponentWindow>(m_screen, "window", 0, 0, 20, 40);
    Load();
    window->SetTexturePtr(MakeNinePatchPixels());
    RunFrame();
    window->PrepareToDraw();
    // Top, middle and bottom make up the centre column. The left corner ends at 15 and the
    // 16-pixel right one starts at 20 - 16 = 4, so that column would run backwards from 15 to 4
    // and has to be empty. The corners keep their size and overlap.
    EXPECT_EQ(0u, window->GetCellBuffer(kTop).GetCount());
    EXPECT_EQ(0u, window->GetCellBuffer(kMiddle).GetCount());
    EXPECT_EQ(0u, window->GetCellBuffer(kBottom).GetCount());
    EXPECT_EQ((std::pair<float, float>(0.0f, 15.0f)), Extent(window->GetCellBuffer(kTopLeft)));
    EXPECT_EQ((std::pair<float, float>(4.0f, 20.0f)), Extent(window->GetCellBuffer(kTopRight)));

    SetProperty(window, "scaleIfTooSmall", true);
    RunFrame();
    window->PrepareToDraw();
    // The scale becomes 20 / 32: the corners fit and a sliver of edge remains between them.
    EXPECT_EQ((std::pair<float, float>(0.0f, 9.375f)), Extent(window->GetCellBuffer(kTopLeft)));
    // At a scale of 0.625 the left corner is 15 * 0.625 = 9.375 wide and the right one 16 * 0.625
    // = 10, so it starts at 10. The one-pixel edge fills the 0.625 between them.
    EXPECT_EQ((std::pair<float, float>(10.0f, 20.0f)), Extent(window->GetCellBuffer(kTopRight)));
    EXPECT_EQ((std::pair<float, float>(9.375f, 10.0f)), Extent(window->GetCellBuffer(kTop)));
}

TEST_F(ComponentWindowDrawTest, TheMiddleIsUnblendedOnlyWhenFullyOpaqueWithAlphaBlending)
{
    ComponentWindow* window = MakePlaced<ComponentWindow>(m_screen, "window", 0, 0, 40, 40);
    Load();
    window->SetTexturePtr(MakeNinePatchPixels());
    RunFrame();
    window->PrepareToDraw();
    // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
    // queued. The first run is read as the middle's, which relies on the middle being queued
    // first.
    ASSERT_FALSE(window->GetDrawQueue().GetRuns().empty());
    EXPECT_EQ(VERTBATCHBLENDMODE_NONE, window->GetDrawQueue().GetRuns().front().m_blend);

    // An alpha of 254 is the smallest step away from opaque and must already bring blending back.
    SetProperty(window, "colour", Colour(0xFEFFFFFFu));
    RunFrame();
    window->PrepareToDraw();
    ASSERT_FALSE(window->GetDrawQueue().GetRuns().empty());
    EXPECT_EQ(VERTBATCHBLENDMODE_ALPHA, window->GetDrawQueue().GetRuns().front().m_blend);

    // Restores full opacity, so the blend mode is the one difference from the first check.
    SetProperty(window, "colour", Colour(0xFFFFFFFFu));
    SetProperty(window, "blendMode", AsciiString("add"));
    RunFrame();
    window->PrepareToDraw();
    ASSERT_FALSE(window->GetDrawQueue().GetRuns().empty());
    EXPECT_EQ(VERTBATCHBLENDMODE_ADD, window->GetDrawQueue().GetRuns().front().m_blend);
}

} // namespace ComponentWindowTestLocal
