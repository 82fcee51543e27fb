#include "renderer/2D/UnderlayCopy.h"

#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/2D/ScreenCopyTestSupport.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace UnderlayCopyTestLocal
{
using namespace Vantle;

/// What a frame shows: the view's move in pixels (x right, y up), its zoom, and the ground moved
/// in the world.
struct View
{
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_zoom = 1.0f;
    float m_groundShift = 0.0f;
};

// The ground is two opaque tiles of steep colour ramps, reaching past the view on some sides and
// not on others (where the cleared screen shows), under a see-through square that moves with it.
class UnderlayCopyTest : public VantleRendererTest::ScreenCopyGLTest
{
protected:
    static void AddRamp(VertBatchLayer* layer, float left, float bottom, float right, float top, int sortKey,
                        VertBatchBlendMode blend, float alpha = 255.0f)
    {
        // Red rises to the right, green to the top; blue stands out at the top left corner.
        AddRectangle(
            layer, left, bottom, right, top,
            [alpha](VertBatchVertex& corner, int index) {
                corner.r = index == 0 || index == 3 ? 0.0f : 255.0f;
                corner.g = index >= 2 ? 10.0f : 240.0f;
                corner.b = index == 0 ? 255.0f : 40.0f;
                corner.a = alpha;
            },
            blend, sortKey);
    }

    static void FillLayer(VertBatchLayer* layer, float shift)
    {
        AddRamp(layer, -1.4f + shift, -1.3f, 0.1f + shift, 1.2f, 0, VERTBATCHBLENDMODE_NONE);
        AddRamp(layer, 0.1f + shift, -1.3f, 1.45f + shift, 1.2f, 1, VERTBATCHBLENDMODE_NONE);
        AddRamp(layer, -0.25f, -0.25f, 0.25f, 0.25f, 2, VERTBATCHBLENDMODE_ALPHA, 128.0f);
    }

    /// The view: zoomed about the world's origin, then moved.
    static void SetView(View const& view)
    {
        _Matrix44<float> matrix = _Matrix44<float>::Identity;
        matrix.m[0] = view.m_zoom;
        matrix.m[5] = view.m_zoom;
        // A whole pixel of the surface is two clip units over its size.
        matrix.m[12] = view.m_x * 2.0f / kSurfaceWidth;
        matrix.m[13] = view.m_y * 2.0f / kSurfaceHeight;
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, matrix);
        MatrixManager::_UploadCurrentMatrices(false);
    }

    /// The largest difference of a colour channel between two pictures.
    static int LargestDifference(std::vector<u8> const& a, std::vector<u8> const& b)
    {
        int largest = a.size() == b.size() ? 0 : 256;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        {
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
        }
        return largest;
    }

    /// The surface with the view's layer drawn as usual.
    std::vector<u8> DrawnAsUsual(View const& view)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        FillLayer(batch.GetLayer(0), view.m_groundShift);
        SetView(view);
        ClearToRed();
        batch.GetLayer(0)->Draw(true);
        return ReadSurface();
    }

    using Frame = VantleRendererTest::CopiedFrame;

    Frame DrawFrame(UnderlayCopy& copy, View const& view)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        FillLayer(batch.GetLayer(0), view.m_groundShift);
        SetView(view);
        ClearToRed();
        StartCounting();
        Frame frame;
        frame.m_copied = copy.DrawLeadingOpaqueCalls(*batch.GetLayer(0));
        batch.GetLayer(0)->Draw(true);
        frame.m_shaded = FinishCounting();
        frame.m_pixels = ReadSurface();
        return frame;
    }
};

TEST_F(UnderlayCopyTest, AGroundTheViewMovesOverByWholePixelsIsCopiedWithThePixelsDrawingGivesAndFollowsTheView)
{
    int const margin = UnderlayCopy::MarginFor(kSurfaceWidth, kSurfaceHeight);
    ASSERT_EQ(kSurfaceHeight / 4, margin);
    double const square = 1.0 / 16.0;
    double const halfWidth = kSurfaceWidth / 2.0;
    double const halfHeight = kSurfaceHeight / 2.0;
    // The ground's part of a rectangle of the picture around the view (pixels from the picture's
    // bottom left), in surfaces.
    auto ground = [margin, halfWidth, halfHeight](View const& view, double left, double bottom, double right,
                                                  double top) {
        double const x = halfWidth + margin;
        double const y = halfHeight + margin;
        double const width = std::min(right - x, 1.45 * halfWidth + view.m_x) - std::max(left - x, -1.4 * halfWidth + view.m_x);
        double const height = std::min(top - y, 1.2 * halfHeight + view.m_y) - std::max(bottom - y, -1.3 * halfHeight + view.m_y);
        return std::max(width, 0.0) * std::max(height, 0.0) / (double(kSurfaceWidth) * kSurfaceHeight);
    };
    double const pictureWidth = kSurfaceWidth + 2.0 * margin;
    double const pictureHeight = kSurfaceHeight + 2.0 * margin;
    enum Pictured
    {
        PICTURED_NOTHING,
        PICTURED_WHOLE,
        /// The picture follows the view: only the strips it moved into are drawn.
        PICTURED_STRIPS,
    };
    struct Step
    {
        View m_view;
        bool m_copied;
        Pictured m_pictured;
        /// The view's move from the picture's, for PICTURED_STRIPS.
        int m_moveX;
        int m_moveY;
    };
    // The first frame only learns the ground; the second draws its picture and copies it; moves
    // within the margin copy its other parts (the red clear colour showing past the ground's top
    // edge); a move past the margin moves the picture around the view, drawing only the strips
    // that come into it, first across, then both ways and back.
    int const m = margin;
    Step const steps[] = {
        {{0.0f, 0.0f}, false, PICTURED_NOTHING, 0, 0},
        {{0.0f, 0.0f}, true, PICTURED_WHOLE, 0, 0},
        {{3.0f, -2.0f}, true, PICTURED_NOTHING, 0, 0},
        {{-7.0f, 5.0f}, true, PICTURED_NOTHING, 0, 0},
        {{float(m), -float(m)}, true, PICTURED_NOTHING, 0, 0},
        {{-float(m) - 1.0f, 0.0f}, true, PICTURED_STRIPS, -m - 1, 0},
        {{-float(m) - 4.0f, 2.0f}, true, PICTURED_NOTHING, 0, 0},
        {{-float(m) - 7.0f, float(m) + 3.0f}, true, PICTURED_STRIPS, -6, m + 3},
        {{-2.0f, 2.0f}, true, PICTURED_STRIPS, m + 5, -m - 1},
    };
    UnderlayCopy copy;
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        Step const& step = steps[i];
        std::vector<u8> const expected = DrawnAsUsual(step.m_view);
        Frame const frame = DrawFrame(copy, step.m_view);
        EXPECT_EQ(step.m_copied, frame.m_copied) << "step " << i;
        // Float rounding in the moved matrices may round a colour the other way.
        EXPECT_LE(LargestDifference(frame.m_pixels, expected), 1) << "step " << i;
        View const& view = step.m_view;
        double shaded = !step.m_copied ? 1.0 : 0.0;
        if (step.m_pictured == PICTURED_WHOLE)
        {
            shaded = ground(view, 0.0, 0.0, pictureWidth, pictureHeight);
        }
        if (step.m_pictured == PICTURED_STRIPS)
        {
            // The strip across the side the view moved to, then the one along the top or bottom
            // beside it.
            int const x = std::abs(step.m_moveX);
            int const y = std::abs(step.m_moveY);
            double const keptLeft = step.m_moveX > 0 ? x : 0.0;
            double const stripLeft = step.m_moveX > 0 ? 0.0 : pictureWidth - x;
            double const stripBottom = step.m_moveY > 0 ? 0.0 : pictureHeight - y;
            shaded = ground(view, stripLeft, 0.0, stripLeft + x, pictureHeight) +
                     ground(view, keptLeft, stripBottom, keptLeft + pictureWidth - x, stripBottom + y);
        }
        EXPECT_NEAR(shaded + square, frame.m_shaded, 0.02) << "step " << i;
    }
}

TEST_F(UnderlayCopyTest, AViewBetweenPixelsOrZoomingIsDrawnAsUsualAndAChangedGroundOnceItHolds)
{
    struct Case
    {
        char const* m_name;
        View m_view;
        bool m_copied;
    };
    // Each case follows two frames of the ground at rest, its picture made.
    Case const cases[] = {
        {"a whole pixel", {1.0f, 0.0f}, true},
        {"half a pixel", {0.5f, 0.0f}, false},
        {"a tenth of a pixel up", {0.0f, 0.1f}, false},
        {"a zoom that moves the ground a thirtieth of a pixel", {0.0f, 0.0f, 1.001f}, true},
        {"a zoom that moves it by a pixel", {0.0f, 0.0f, 1.03f}, false},
        {"the ground moved in the world", {0.0f, 0.0f, 1.0f, 0.1f}, false},
    };
    for (Case const& c : cases)
    {
        UnderlayCopy copy;
        DrawFrame(copy, View());
        ASSERT_TRUE(DrawFrame(copy, View()).m_copied) << c.m_name;
        Frame const frame = DrawFrame(copy, c.m_view);
        EXPECT_EQ(c.m_copied, frame.m_copied) << c.m_name;
        std::vector<u8> const expected = DrawnAsUsual(c.m_view);
        // A drift under a quarter of a pixel may round a colour a step or two the other way.
        EXPECT_LE(LargestDifference(frame.m_pixels, expected), c.m_view.m_zoom == 1.0f ? 1 : 8) << c.m_name;
    }
    // A ground that moved is drawn the frame it changes, then pictured and copied once it holds.
    UnderlayCopy copy;
    View moved;
    moved.m_groundShift = 0.1f;
    DrawFrame(copy, View());
    DrawFrame(copy, View());
    EXPECT_FALSE(DrawFrame(copy, moved).m_copied);
    Frame const held = DrawFrame(copy, moved);
    EXPECT_TRUE(held.m_copied);
    EXPECT_LE(LargestDifference(held.m_pixels, DrawnAsUsual(moved)), 1);
}

// A slow zoom that also glides the view by parts of a pixel (the landing's zoom about the robot)
// is drawn as usual every frame: no picture is drawn for a view that could not be copied the next
// frame, however little its turn and scale drift from one frame to the next.
TEST_F(UnderlayCopyTest, ASlowZoomGlidingByPartsOfAPixelDrawsNoPictures)
{
    UnderlayCopy copy;
    DrawFrame(copy, View());
    ASSERT_TRUE(DrawFrame(copy, View()).m_copied);
    double const square = 1.0 / 16.0;
    int const frames = 40;
    for (int frame = 1; frame <= frames; ++frame)
    {
        View view;
        view.m_zoom = 1.0f + 0.0005f * static_cast<float>(frame);
        view.m_x = 0.37f * static_cast<float>(frame);
        Frame const drawn = DrawFrame(copy, view);
        EXPECT_FALSE(drawn.m_copied) << "frame " << frame;
        EXPECT_LE(drawn.m_shaded, 1.0 + square + 0.02) << "frame " << frame;
        EXPECT_LE(LargestDifference(drawn.m_pixels, DrawnAsUsual(view)), 1) << "frame " << frame;
    }
}

TEST_F(UnderlayCopyTest, OnlyOpaqueCallsDrawnBeforeAnythingBlendedAreCopied)
{
    struct Case
    {
        char const* m_name;
        VertBatchBlendMode m_first;
        int m_firstKey;
        Hindrance m_hindrance;
        /// The calls (in the order made) emptied by the copy.
        bool m_emptied[3];
    };
    Case const cases[] = {
        {"two opaque tiles under a blended square", VERTBATCHBLENDMODE_NONE, 0, HINDRANCE_NONE, {true, true, false}},
        {"a blended tile drawn first", VERTBATCHBLENDMODE_ALPHA, 0, HINDRANCE_NONE, {false, false, false}},
        {"an opaque tile drawn after the blended square", VERTBATCHBLENDMODE_NONE, 3, HINDRANCE_NONE,
         {false, true, false}},
        {"under a scissor", VERTBATCHBLENDMODE_NONE, 0, HINDRANCE_SCISSOR, {false, false, false}},
        {"on a depth-tested layer", VERTBATCHBLENDMODE_NONE, 0, HINDRANCE_DEPTHTEST, {false, false, false}},
    };
    for (Case const& c : cases)
    {
        UnderlayCopy copy;
        bool emptied[3] = {false, false, false};
        for (int frame = 0; frame < 2; ++frame)
        {
            VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
            batch.SetNumLayers(1);
            VertBatchLayer* layer = batch.GetLayer(0);
            AddRamp(layer, -1.4f, -1.3f, 0.1f, 1.2f, c.m_firstKey, c.m_first);
            AddRamp(layer, 0.1f, -1.3f, 1.45f, 1.2f, 1, VERTBATCHBLENDMODE_NONE);
            AddRamp(layer, -0.25f, -0.25f, 0.25f, 0.25f, 2, VERTBATCHBLENDMODE_ALPHA, 128.0f);
            SetView(View());
            SetHindrance(c.m_hindrance);
            copy.DrawLeadingOpaqueCalls(*layer);
            SetHindrance(HINDRANCE_NONE);
            for (unsigned int call = 0; call < 3; ++call)
            {
                emptied[call] = layer->GetDrawCall(call)->m_indices.empty();
            }
            layer->Clear();
        }
        for (int call = 0; call < 3; ++call)
        {
            EXPECT_EQ(c.m_emptied[call], emptied[call]) << c.m_name << ", call " << call;
        }
    }
}

TEST_F(UnderlayCopyTest, AGroundTextureUploadedAgainWithOtherPixelsShowsThemAtTheNextFrame)
{
    int const kSide = 4;
    // RGBA, 8 bits a channel, among the formats every device holds.
    unsigned int const kRGBAFormatIndex = 3;
    auto pixels = [&](u8 r, u8 g, u8 b) {
        std::vector<u8> block;
        for (int i = 0; i < kSide * kSide; ++i)
        {
            block.insert(block.end(), {r, g, b, 255});
        }
        return block;
    };
    TextureInfo::DataInfo info;
    info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[kRGBAFormatIndex];
    info.width = kSide;
    info.height = kSide;
    info.originalWidth = kSide;
    info.originalHeight = kSide;
    std::vector<u8> const first = pixels(30, 160, 90);
    SmartPtr<MemoryBlockTextureSource> source(
        new MemoryBlockTextureSource(info, first.data(), static_cast<unsigned>(first.size()), AsciiString("ground")));
    SmartPtr<Texture2D> texture = Texture2D::Load(SmartPtr<TextureSource>(source.Get()), 0, Texture::POW2_PAD, true);
    ASSERT_TRUE(texture);
    SmartPtr<VertBatchTexture> ground(new VertBatchTexture());
    ground->SetTexture(SmartPtr<Texture>(texture.Get()));
    UnderlayCopy copy;
    // The middle pixel of each frame, and whether the frame copied the ground.
    auto frame = [&](bool& copied) {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        VertBatchVertex corners[4] = {};
        float const xs[4] = {-1.2f, 1.2f, 1.2f, -1.2f};
        float const ys[4] = {1.2f, 1.2f, -1.2f, -1.2f};
        for (int i = 0; i < 4; ++i)
        {
            corners[i].x = xs[i];
            corners[i].y = ys[i];
            corners[i].u = i == 1 || i == 2 ? 1.0f : 0.0f;
            corners[i].v = i >= 2 ? 1.0f : 0.0f;
            corners[i].r = corners[i].g = corners[i].b = corners[i].a = 255.0f;
        }
        u16 const indices[6] = {0, 1, 2, 0, 2, 3};
        batch.GetLayer(0)->AddIndexedTriangles(corners, 4, indices, 6, ground.Get(), nullptr, nullptr,
                                               VERTBATCHBLENDMODE_NONE, 0);
        SetView(View());
        ClearToRed();
        copied = copy.DrawLeadingOpaqueCalls(*batch.GetLayer(0));
        batch.GetLayer(0)->Draw(true);
        std::vector<u8> const surface = ReadSurface();
        size_t const middle = (size_t(kSurfaceHeight / 2) * kSurfaceWidth + kSurfaceWidth / 2) * 4;
        return std::vector<u8>(surface.begin() + static_cast<std::ptrdiff_t>(middle),
                               surface.begin() + static_cast<std::ptrdiff_t>(middle) + 3);
    };
    bool copied = false;
    for (int settling = 0; settling < 3; ++settling)
    {
        EXPECT_EQ(frame(copied), std::vector<u8>({30, 160, 90}));
    }
    ASSERT_TRUE(copied);
    // The pixels uploaded again into the same texture, as loading or a lost context does.
    std::vector<u8> const second = pixels(200, 40, 10);
    source->UpdateData(second.data(), static_cast<unsigned>(second.size()), true);
    EXPECT_EQ(frame(copied), std::vector<u8>({200, 40, 10}));
    EXPECT_EQ(frame(copied), std::vector<u8>({200, 40, 10}));
    EXPECT_TRUE(copied);
}

} // namespace UnderlayCopyTestLocal
