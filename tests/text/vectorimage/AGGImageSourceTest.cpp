/*
 * Rasterises small SVG texts through AGGImageSource and compares single pixels with values worked
 * out by hand. Svg() wraps a body in a root element, Image parses it, rasterises one view and
 * holds the result, and ExpectPixel() compares a pixel read by At() within a tolerance. Most
 * documents map to the view at a simple scale, so a pixel's position can be read straight off the
 * SVG coordinates. The last test drives the source directly because it needs two images from one
 * source.
 */
#include "core/base/SmartPtr.h"
#include "renderer/texturedata/TextureLimits.h"
#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/VectorImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace AGGImageSourceTestLocal
{
using Vantle::AGGImageSource;
using Vantle::TextureSource;
using Vantle::VectorImageSource;

// AGG rounds its blends and coverage slightly differently from the plain integer formulas.
const int kTolerance = 1;

// The members stand in the byte order of a pixel in memory, which lets At() fill them from four
// successive bytes.
struct Pixel
{
    int blue;
    int green;
    int red;
    int alpha;
};

// One rasterised image, given back to its source when the test is done with it.
class Image
{
public:
    Image(std::string const& svg, unsigned width, unsigned height,
          Vantle::VectorImageDOM::Matrix2x3 const& matrix = Vantle::VectorImageDOM::Matrix2x3())
        : m_source(new AGGImageSource)
    {
        // release() ends the test's ownership of the parsed document, so nothing in this class
        // frees it after Init.
        m_source->Init(VectorImageTest::ParseSvgText(svg).release(), true);
        VectorImageSource::View view;
        view.width = width;
        view.height = height;
        view.matrix = matrix;
        m_data = m_source->Rasterize(view);
    }
    // The image goes back while the source still exists: a destructor's body runs before its
    // members are destroyed.
    ~Image() { m_source->DoneWithImage(m_data); }

    TextureSource::Data const& Data() const { return *m_data; }

    // Rows are packed without padding, so in an image 20 wide, pixel (7, 9) starts at byte (9 * 20
    // + 7) * 4 = 748. The coordinates are not checked and must lie inside the image; an empty one
    // has no bytes to read.
    Pixel At(unsigned x, unsigned y) const
    {
        unsigned size = 0;
        u8 const* bytes = m_data->GetLayer(0, 0, size);
        u8 const* p = bytes + (size_t(y) * m_data->info.width + x) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    }

private:
    Vantle::SmartPtr<AGGImageSource> m_source;
    TextureSource::Data const* m_data = nullptr;
};

// The expected values come in memory order, blue first and red third. Pass a tolerance of 0 where
// a value must be exact.
void ExpectPixel(Pixel const& p, int blue, int green, int red, int alpha, int tolerance = kTolerance)
{
    EXPECT_NEAR(p.blue, blue, tolerance);
    EXPECT_NEAR(p.green, green, tolerance);
    EXPECT_NEAR(p.red, red, tolerance);
    EXPECT_NEAR(p.alpha, alpha, tolerance);
}

std::string Svg(std::string const& body, std::string const& rootAttributes = "")
{
    return "<svg " + rootAttributes + ">" + body + "</svg>";
}

TEST(AGGImageSourceTest, ImageIsBlueGreenRedAlphaRawPixelsOfTheViewSize)
{
    Image image(Svg("<rect width='10' height='10' fill='red'/>"), 20, 12);
    Vantle::TextureInfo::DataInfo const& info = image.Data().info;
    EXPECT_EQ(info.width, 20);
    EXPECT_EQ(info.height, 12);
    EXPECT_EQ(info.layers, 1);
    EXPECT_EQ(info.mipmaps, 1);
    EXPECT_EQ(info.pixelFormat.compression.kind, Vantle::TextureInfo::Compression::CMP_RAW);
    // Channel i describes byte i of a pixel, so this order has to agree with the one At() reads.
    const u8 expectedTypes[4] = {4, 3, 2, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(info.pixelFormat.channels[i].bits, 8);
        EXPECT_EQ(info.pixelFormat.channels[i].type, expectedTypes[i]);
    }
    unsigned size = 0;
    EXPECT_NE(image.Data().GetLayer(0, 0, size), nullptr);
    // 960 bytes exactly, which also proves that the rows carry no padding.
    EXPECT_EQ(size, 20u * 12 * 4);
}

TEST(AGGImageSourceTest, OpaqueSquareCoversTheWholeImage)
{
    // Without a view box the document's extent comes from its shapes, so the 10-unit square is
    // stretched over all 20 by 20 pixels. The loop compares exactly, so even the border pixels
    // must be fully covered.
    Image image(Svg("<rect width='10' height='10' fill='red'/>"), 20, 20);
    for (unsigned y = 0; y < 20; ++y)
    {
        for (unsigned x = 0; x < 20; ++x)
        {
            Pixel p = image.At(x, y);
            ASSERT_TRUE(p.blue == 0 && p.green == 0 && p.red == 255 && p.alpha == 255) << x << "," << y;
        }
    }
}

TEST(AGGImageSourceTest, HalfOpaqueFillBlendsOntoTransparentBlack)
{
    Image image(Svg("<rect width='10' height='10' fill='red' fill-opacity='0.5'/>"), 20, 20);
    // Half of 255 is cut to an alpha of 127. Red drops to about the same value instead of staying
    // 255, because the stored colour is already scaled by its alpha.
    ExpectPixel(image.At(7, 9), 0, 0, 126, 127);
}

TEST(AGGImageSourceTest, ViewMatrixPlacesTheDocumentInCentredUnits)
{
    // Half size, centred: a quarter of the image's width stays empty on each side.
    Image image(Svg("<rect width='10' height='10' fill='red'/>"), 40, 40,
                Vantle::VectorImageDOM::Matrix2x3(0.5f, 0, 0, 0.5f, 0, 0));
    // The square covers pixels 10 to 29 on both axes, so 11 is just inside its corner while 5 and
    // 35 are outside. Scaling about the corner instead of the centre would fill 0 to 19 and leave
    // (20, 20) empty.
    ExpectPixel(image.At(20, 20), 0, 0, 255, 255);
    ExpectPixel(image.At(5, 20), 0, 0, 0, 0);
    ExpectPixel(image.At(20, 35), 0, 0, 0, 0);
    ExpectPixel(image.At(11, 11), 0, 0, 255, 255);
}

std::string LinearGradient(char const* spread)
{
    // The gradient runs over x 25 to 75 of a view box 100 wide, leaving 25 units on either side
    // where only the spread method decides the colour. Drawn 100 pixels wide, one unit is one
    // pixel.
    return Svg(std::string("<defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='25' x2='75' "
                           "spreadMethod='") +
                   spread +
                   "'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient></defs>"
                   "<rect width='100' height='10' fill='url(#g)'/>",
               "viewBox='0 0 100 10'");
}

TEST(AGGImageSourceTest, LinearGradientSpreadsPadReflectAndRepeat)
{
    Image pad(LinearGradient("pad"), 100, 10);
    ExpectPixel(pad.At(5, 5), 0, 0, 255, 255);
    ExpectPixel(pad.At(95, 5), 255, 0, 0, 255);
    // The middle of the gradient. The centre of pixel 50 is at 50.5, or 0.51 of the way, so the
    // two channels differ slightly from 127 and need a wider tolerance.
    ExpectPixel(pad.At(50, 5), 127, 0, 127, 255, 3);

    // Five units past either end: reflect mirrors back to 10% from that end, repeat starts over.
    Image reflect(LinearGradient("reflect"), 100, 10);
    // Pixel 80 lies about 1.1 gradient lengths from the start and mirrors to 0.9, mostly blue;
    // pixel 20 lies at about -0.1 and mirrors to 0.1, mostly red.
    EXPECT_GT(reflect.At(80, 5).blue, 200);
    EXPECT_GT(reflect.At(20, 5).red, 200);
    Image repeat(LinearGradient("repeat"), 100, 10);
    // The same two positions wrap to about 0.1 and 0.9 here, so the colours are the reverse of the
    // mirrored ones.
    EXPECT_GT(repeat.At(80, 5).red, 200);
    EXPECT_GT(repeat.At(20, 5).blue, 200);
}

TEST(AGGImageSourceTest, RampEndsAreTheFirstAndLastStopColours)
{
    Image image(Svg("<linearGradient id='g'><stop offset='0' stop-color='#102030'/><stop offset='1' "
                    "stop-color='#a0b0c0'/></linearGradient><rect width='256' height='1' fill='url(#g)'/>"),
                256, 1);
    ExpectPixel(image.At(0, 0), 0x30, 0x20, 0x10, 255, 0);
    // The centre of the last pixel is at 255.5 / 256, slightly short of the end, yet it must show
    // the last stop's colour exactly. A tolerance of 0 catches a ramp that ends one step early.
    ExpectPixel(image.At(255, 0), 0xc0, 0xb0, 0xa0, 255, 0);
}

TEST(AGGImageSourceTest, GradientPaintIgnoresFillOpacity)
{
    // Both stops at alpha truncate(0.8 × 255) = 204; the fill opacity does not lower it.
    Image image(Svg("<linearGradient id='g'><stop offset='0' stop-color='red' stop-opacity='0.8'/><stop offset='1' "
                    "stop-color='red' stop-opacity='0.8'/></linearGradient><rect width='10' height='10' "
                    "fill='url(#g)' fill-opacity='0.5'/>"),
                10, 10);
    // Multiplying by the fill opacity of 0.5 would give about 102 here.
    EXPECT_NEAR(image.At(0, 5).alpha, 204, kTolerance);
    EXPECT_NEAR(image.At(9, 5).alpha, 204, kTolerance);
}

TEST(AGGImageSourceTest, GradientsWithTooFewStopsOrUnresolvedPaintNothing)
{
    // Both rectangles cover the tested pixel, so one check shows that neither a single stop nor an
    // unknown id falls back to a solid colour.
    Image image(Svg("<linearGradient id='one'><stop offset='0' stop-color='red'/></linearGradient>"
                    "<rect width='10' height='10' fill='url(#one)'/><rect width='10' height='10' fill='url(#none)'/>"),
                10, 10);
    ExpectPixel(image.At(5, 5), 0, 0, 0, 0, 0);
}

TEST(AGGImageSourceTest, ObjectBoundingBoxGradientUsesTheShapesOwnBounds)
{
    Image image(Svg("<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
                    "</linearGradient><rect width='100' height='100' fill='none' stroke='none'/>"
                    "<circle cx='60' cy='50' r='20' fill='url(#g)'/>",
                    "viewBox='0 0 100 100'"),
                100, 100);
    // The circle spans x 40 to 80, so pixels 42 and 78 sit about 6% and 96% along its own
    // gradient. Measured over the whole view box, pixel 42 would still be a mixture at 42% and
    // fail the limits.
    const Pixel left = image.At(42, 50);
    const Pixel right = image.At(78, 50);
    EXPECT_GT(left.red, 200);
    EXPECT_LT(left.blue, 55);
    EXPECT_GT(right.blue, 200);
    EXPECT_LT(right.red, 55);
}

TEST(AGGImageSourceTest, RadialGradientRunsFromCentreToRadius)
{
    Image image(Svg("<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40'><stop offset='0' "
                    "stop-color='red'/><stop offset='1' stop-color='blue'/></radialGradient>"
                    "<rect width='100' height='100' fill='url(#g)'/>",
                    "viewBox='0 0 100 100'"),
                100, 100);
    EXPECT_GT(image.At(50, 50).red, 240);
    // Pad: everything beyond the radius, out to the corners, is the last colour.
    ExpectPixel(image.At(0, 0), 255, 0, 0, 255);
    ExpectPixel(image.At(95, 50), 255, 0, 0, 255);
    // About 20 of the 40 units of radius, so halfway between the stops.
    EXPECT_NEAR(image.At(70, 50).red, 127, 8);
}

TEST(AGGImageSourceTest, FocalRadialGradientStartsAtTheFocus)
{
    Image image(Svg("<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40' fx='30' fy='50'>"
                    "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></radialGradient>"
                    "<rect width='100' height='100' fill='url(#g)'/>",
                    "viewBox='0 0 100 100'"),
                100, 100);
    EXPECT_GT(image.At(30, 50).red, 240);
    // On the ray from the focus at 30 through the centre, the circle is reached at x 90. The
    // centre is therefore 20 / 60, a third of the way, and clearly bluish; without the focus it
    // would be pure red.
    EXPECT_GT(image.At(50, 50).blue, 40);
    EXPECT_GT(image.At(95, 50).blue, 240);
}

TEST(AGGImageSourceTest, StrokesOfWidthZeroAreHairlinesAndWidthsScaleWithTheTransform)
{
    // Ten pixels per unit: the hairline stays 0.6 pixel wide, centred in pixel row 50.
    Image hairline(Svg("<line x1='0' y1='5.05' x2='10' y2='5.05' stroke='black' stroke-width='0'/>",
                       "viewBox='0 0 10 10'"),
                   100, 100);
    // The line's centre is at 5.05 * 10 = 50.5, so it covers 50.2 to 50.8 and stays within one
    // row: 0.6 * 255 = 153. The rows beside it must be untouched.
    EXPECT_NEAR(hairline.At(50, 50).alpha, 153, 3);
    EXPECT_EQ(hairline.At(50, 49).alpha, 0);
    EXPECT_EQ(hairline.At(50, 51).alpha, 0);

    // Width 2 inside a group scaled by 3: six pixels, y 27 to 33.
    Image scaled(Svg("<g transform='scale(3)'><line x1='0' y1='10' x2='33' y2='10' stroke='black' "
                     "stroke-width='2'/></g>",
                     "viewBox='0 0 100 100'"),
                 100, 100);
    for (unsigned y = 27; y < 33; ++y)
    {
        EXPECT_EQ(scaled.At(50, y).alpha, 255) << y;
    }
    // Both edges fall on pixel borders, so there is no partly covered row between 255 and 0.
    EXPECT_EQ(scaled.At(50, 26).alpha, 0);
    EXPECT_EQ(scaled.At(50, 33).alpha, 0);
}

TEST(AGGImageSourceTest, EvenOddStrokeLeavesTheOverlapOfItsOutlineUnpainted)
{
    // The polyline crosses itself at (50, 50), where its stroke outline lies over itself. The
    // buffers below hold the text with either rule filled in.
    const char* cross = "<polyline points='10,10 90,90 90,10 10,90' fill='none' stroke='black' stroke-width='10' "
                        "fill-rule='%s'/>";
    char evenOdd[256];
    char nonZero[256];
    std::snprintf(evenOdd, sizeof(evenOdd), cross, "evenodd");
    std::snprintf(nonZero, sizeof(nonZero), cross, "nonzero");
    Image even(Svg(evenOdd, "viewBox='0 0 100 100'"), 100, 100);
    // Two layers of outline cancel under the even-odd rule. At (30, 30) only one arm passes, so it
    // is painted under both rules.
    EXPECT_EQ(even.At(50, 50).alpha, 0);
    EXPECT_EQ(even.At(30, 30).alpha, 255);
    Image non(Svg(nonZero, "viewBox='0 0 100 100'"), 100, 100);
    EXPECT_EQ(non.At(30, 30).alpha, 255);
}

TEST(AGGImageSourceTest, DegenerateDocumentsAndViewsGiveDefinedImages)
{
    // No shapes and no view box: a zero-sized document rectangle leaves the image transparent.
    Image empty(Svg(""), 8, 8);
    ExpectPixel(empty.At(4, 4), 0, 0, 0, 0, 0);
    // A view box of zero width gives no finite scale onto the pixels, so the rectangle must not
    // appear at all.
    Image flat(Svg("<rect width='10' height='10' fill='red'/>", "viewBox='0 0 0 10'"), 8, 8);
    ExpectPixel(flat.At(4, 4), 0, 0, 0, 0, 0);
    // Far-out coordinates, radii and widths are held to a range the rasteriser can take.
    Image huge(Svg("<path d='M-1e30 -1e30 L1e30 0 Q 1e38 1e38 5 5 A 1e30 1e30 0 1 1 1e-30 0 z' stroke='red' "
                   "stroke-width='1e30'/><circle cx='1' cy='1' r='1e38' stroke='blue'/>"
                   "<rect width='10' height='10' transform='scale(1e38)' fill='red'/>",
                   "viewBox='0 0 10 10'"),
               8, 8);
    // Only completion and the image size are tested here; what such coordinates paint is left
    // open.
    EXPECT_EQ(huge.Data().info.width, 8);
    // Views larger than a texture may be give an empty image, not a huge allocation.
    Image tooLarge(Svg("<rect width='10' height='10' fill='red'/>"), 0xFFFF, 0xFFFF);
    EXPECT_EQ(tooLarge.Data().info.width, 0);
    // Starts at 1 so that the check for 0 proves GetLayer wrote the size even though it returned
    // null.
    unsigned size = 1;
    EXPECT_EQ(tooLarge.Data().GetLayer(0, 0, size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(AGGImageSourceTest, ViewOverrideRasterisesThatRectangleInstead)
{
    Vantle::SmartPtr<AGGImageSource> source(new AGGImageSource);
    source->Init(VectorImageTest::ParseSvgText(Svg("<rect x='10' width='10' height='10' fill='red'/>",
                                                   "viewBox='0 0 20 10'"))
                     .release(),
                 true);
    // The corners are (10, 0) and (20, 10), exactly the area of the red rectangle.
    const Vantle::VantleRectangleT<float> rightHalf(10, 0, 20, 10);
    source->SetViewOverride(&rightHalf);
    VectorImageSource::View view;
    view.width = 4;
    view.height = 4;
    TextureSource::Data const* data = source->Rasterize(view);
    unsigned size = 0;
    // Byte 3 is the alpha of the top-left pixel. With the override that pixel lies in the red
    // half; with the full view box it lies in the empty left half and is 0.
    EXPECT_EQ(data->GetLayer(0, 0, size)[3], 255);
    source->DoneWithImage(data);
    // Null removes the override, so the next Rasterize uses the document's own view box again.
    source->SetViewOverride(nullptr);
    data = source->Rasterize(view);
    EXPECT_EQ(data->GetLayer(0, 0, size)[3], 0);
    source->DoneWithImage(data);
    // Handing back null has to be accepted; the test passes by getting past this call.
    source->DoneWithImage(nullptr);
}

} // namespace AGGImageSourceTestLocal
