/*
 * Checks the counter that works out on the CPU how many pixels the submitted triangles cover.
 * AddTriangles takes vertices to clip space, clips them and adds their area to the current frame,
 * under the chosen group and layer; EndFrame closes the frame. The counter is one shared object,
 * so the tests that use it reset it before and after, and switch it on only for their own work.
 */
#include "renderer/FragmentCounter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const int kWidth = 200;
const int kHeight = 100;

struct AreaCase
{
    const char* m_name;
    // Three corners, each as x, y, z, w before the divide by w.
    float m_clip[3][4];
    // One clip unit is 100 pixels across and 50 down. The triangle half off the right edge covers
    // 10000 pixels in full and loses a corner of 2500, which leaves 7500.
    double m_pixels;
};

// Clip-space triangles on a 200x100 screen: inside, half outside, beyond a corner, behind the eye,
// and with a w other than 1 (a perspective divide).
const AreaCase kAreaCases[] = {
    {"inside", {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}}, 10000.0},
    {"half off the right edge", {{0, -1, 0, 1}, {2, -1, 0, 1}, {0, 1, 0, 1}}, 7500.0},
    {"wholly off screen", {{1.5f, 1.5f, 0, 1}, {3, 1.5f, 0, 1}, {1.5f, 3, 0, 1}}, 0.0},
    {"covers the screen and more", {{-3, -3, 0, 1}, {9, -3, 0, 1}, {-3, 9, 0, 1}}, 20000.0},
    {"behind the eye", {{-1, -1, 0, -1}, {1, -1, 0, -1}, {-1, 1, 0, -1}}, 0.0},
    {"divided by w", {{-2, -2, 0, 2}, {2, -2, 0, 2}, {-2, 2, 0, 2}}, 10000.0},
    {"beyond the far plane", {{-1, -1, 2, 1}, {1, -1, 2, 1}, {-1, 1, 2, 1}}, 0.0},
};

TEST(FragmentCounterTest, ClippedAreaCountsOnlyTheVisiblePixels)
{
    for (AreaCase const& c : kAreaCases)
    {
        EXPECT_NEAR(c.m_pixels, Vantle::FragmentCounter::ClippedArea(c.m_clip, kWidth, kHeight), 0.5) << c.m_name;
    }
}

// Three packed floats; its size is passed on as the step from one vertex to the next.
struct Position
{
    float x, y, z;
};

TEST(FragmentCounterTest, FramesAddUpPerGroupAndLayerBlendedApartFromOpaque)
{
    Vantle::FragmentCounter& counter = Vantle::FragmentCounter::GetInstance();
    counter.Reset();
    counter.SetScreenSize(kWidth, kHeight);
    // A quad over the whole screen in pixels, taken to clip space by the matrix.
    Position const quad[] = {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}};
    unsigned short const indices[] = {0, 1, 2, 0, 2, 3};
    _Matrix44<float> toClip = _Matrix44<float>::Identity;
    // Maps pixels to the range -1 to 1: x = 200 gives 200 * 2 / 200 - 1 = 1, and x = 0 gives -1.
    // Elements 12 and 13 hold the shift.
    toClip[0] = 2.0f / kWidth;
    toClip[5] = 2.0f / kHeight;
    toClip[12] = -1.0f;
    toClip[13] = -1.0f;

    counter.SetEnabled(false);
    // Sent while the counter is off, so it must add nothing. Had it counted, the first frame would
    // be 20000 pixels too high.
    counter.AddTriangles(quad, sizeof(Position), indices, 6, toClip, true);
    counter.SetEnabled(true);
    counter.SetGroup("main");
    for (int frame = 0; frame < 2; ++frame)
    {
        counter.SetLayer("ui Backdrop");
        counter.AddTriangles(quad, sizeof(Position), indices, 6, toClip, false);
        counter.SetLayer("ui Screens");
        // Half the quad: the first triangle only.
        counter.AddTriangles(quad, sizeof(Position), indices, 3, toClip, true);
        // A full opaque quad and half a blended one make 1.5 screens, or 30000 pixels. The second
        // frame expects the same figure, so EndFrame must start the total afresh.
        EXPECT_NEAR(1.5 * kWidth * kHeight, counter.GetFrameFragments(), 1.0);
        counter.EndFrame();
    }
    counter.SetEnabled(false);

    EXPECT_EQ(2u, counter.GetFrameCount("main"));
    // An average over the two frames, not their sum of 3.
    EXPECT_NEAR(1.5, counter.GetScreensPerFrame("main"), 1e-6);
    // A group without frames gives 0 and no division by zero.
    EXPECT_EQ(0.0, counter.GetScreensPerFrame("game"));
    std::string const summary = counter.Summarise();
    EXPECT_NE(std::string::npos, summary.find("fragments in main: 2 frames at 200x100, per frame 1.500 screens "
                                              "(blended 0.500, opaque 1.000)"))
        << summary;
    // The largest layer first.
    EXPECT_LT(summary.find("ui Backdrop"), summary.find("ui Screens")) << summary;
    counter.Reset();
}

TEST(FragmentCounterTest, CulledFacesCountNothing)
{
    // One triangle of each winding on the screen (y up): counter-clockwise, then clockwise.
    struct Case
    {
        const char* m_name;
        Vantle::FragmentCounter::Culled m_culled;
        double m_triangles;
    };
    Case const cases[] = {
        {"no culling", Vantle::FragmentCounter::CULLED_NONE, 2.0},
        {"clockwise culled", Vantle::FragmentCounter::CULLED_CLOCKWISE, 1.0},
        {"counter-clockwise culled", Vantle::FragmentCounter::CULLED_COUNTERCLOCKWISE, 1.0},
    };
    // Already in clip space, so the identity matrix serves. The triangle covers half the screen.
    Position const corners[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}};
    // The second triangle has the same corners with the last two exchanged, which turns its
    // winding round.
    unsigned short const indices[] = {0, 1, 2, 0, 2, 1};
    double const triangle = 0.5 * kWidth * kHeight;
    Vantle::FragmentCounter& counter = Vantle::FragmentCounter::GetInstance();
    counter.Reset();
    counter.SetScreenSize(kWidth, kHeight);
    counter.SetEnabled(true);
    for (Case const& c : cases)
    {
        // With no culling both triangles count, 2 x 10000 pixels. With either winding culled one
        // is left.
        counter.AddTriangles(corners, sizeof(Position), indices, 6, _Matrix44<float>::Identity, false, c.m_culled);
        EXPECT_NEAR(c.m_triangles * triangle, counter.GetFrameFragments(), 1.0) << c.m_name;
        counter.EndFrame();
        // Only the kept winding counts: which one goes is told apart by a lone triangle.
        if (c.m_culled != Vantle::FragmentCounter::CULLED_NONE)
        {
            // The pair cannot tell which winding was dropped, as both give 10000. The lone
            // triangle is counter-clockwise, so it counts only when clockwise faces are culled.
            bool const counterClockwiseKept = c.m_culled == Vantle::FragmentCounter::CULLED_CLOCKWISE;
            counter.AddTriangles(corners, sizeof(Position), indices, 3, _Matrix44<float>::Identity, false, c.m_culled);
            EXPECT_NEAR(counterClockwiseKept ? triangle : 0.0, counter.GetFrameFragments(), 1.0) << c.m_name;
            counter.EndFrame();
        }
    }
    counter.SetEnabled(false);
    counter.Reset();
}

TEST(FragmentCounterTest, ShadedBlocksAreWhatTheSoftwareDriverCounts)
{
    // Quads in pixels on a 1280x720 screen, each two triangles split from (x0, y0) to (x1, y1),
    // and the fragment shader runs that Mesa's llvmpipe counted for them (its ps-invocations).
    struct Case
    {
        const char* m_name;
        float m_x0, m_y0, m_x1, m_y1;
        int m_repeats;
        // The sideways shift in pixels between repeats.
        float m_step;
        double m_driver;
    };
    // The figures fit whole blocks of 4x4 pixels, counted once for each triangle that touches
    // them. The 64x64 tile has 4096 pixels, and the 16 blocks on its diagonal count twice: 4096 +
    // 16 * 16 = 4352. Moving the edges in by one pixel touches the same blocks.
    Case const cases[] = {
        {"the whole screen: the diagonal's blocks twice", 0, 0, 1280, 720, 1, 0, 927360.0},
        {"a block-aligned tile", 0, 0, 64, 64, 1, 0, 4352.0},
        {"a pixel inside the tile's edges", 1, 1, 63, 63, 1, 0, 4352.0},
        {"a hundred small quads", 10, 100, 18, 110, 100, 12, 20800.0},
    };
    int const width = 1280;
    int const height = 720;
    _Matrix44<float> toClip = _Matrix44<float>::Identity;
    toClip[0] = 2.0f / width;
    toClip[5] = 2.0f / height;
    toClip[12] = -1.0f;
    toClip[13] = -1.0f;
    Vantle::FragmentCounter& counter = Vantle::FragmentCounter::GetInstance();
    counter.Reset();
    counter.SetScreenSize(width, height);
    counter.SetEnabled(true);
    unsigned short const indices[] = {0, 1, 2, 0, 2, 3};
    for (Case const& c : cases)
    {
        for (int repeat = 0; repeat < c.m_repeats; ++repeat)
        {
            // A step of 12 is a multiple of 4, so each small quad lies the same way across the
            // blocks and costs 20800 / 100 = 208 pixels, or 13 blocks.
            float const shift = c.m_step * static_cast<float>(repeat);
            Position const quad[] = {{c.m_x0 + shift, c.m_y0, 0}, {c.m_x1 + shift, c.m_y0, 0},
                                     {c.m_x1 + shift, c.m_y1, 0}, {c.m_x0 + shift, c.m_y1, 0}};
            counter.AddTriangles(quad, sizeof(Position), indices, 6, toClip, false);
        }
        // Compares the block count, not the exact area that GetFrameFragments gives, and allows
        // one per cent either way.
        EXPECT_NEAR(c.m_driver, counter.GetFrameBlockPixels(), c.m_driver * 0.01) << c.m_name;
        counter.EndFrame();
    }
    counter.SetEnabled(false);
    counter.Reset();
}

} // namespace
