/*
 * Checks how a ScreenPicture treats shared state while it is drawn into. Between BeginDrawing and
 * EndDrawing the fragment counter it was handed takes on the picture's size, and the picture's
 * framebuffer is the bound target in place of the screen. EndDrawing undoes both, so the two calls
 * must come in pairs.
 */
#include "renderer/2D/ScreenPicture.h"

#include "renderer/2D/ScreenCopyTestSupport.h"
#include "renderer/FragmentCounter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace ScreenPictureTestLocal
{
using namespace Vantle;

// Both sizes must differ from the surface's, or the change of the counter's size could not be
// seen.
const int kPictureWidth = 32;
const int kPictureHeight = 16;

class ScreenPictureTest : public VantleRendererTest::ScreenCopyGLTest
{
};

TEST_F(ScreenPictureTest, DrawsIntoAPictureAreCountedOnTheCounterItIsHandedAgainstThePicturesSize)
{
    ScreenPicture picture;
    ASSERT_TRUE(picture.Prepare(kPictureWidth, kPictureHeight, false));
    FragmentCounter& fragments = FragmentCounter::GetInstance();
    // The counter is a single shared instance, so it is given a known size before the picture
    // replaces it.
    fragments.SetScreenSize(kSurfaceWidth, kSurfaceHeight);
    picture.BeginDrawing(_Matrix44<float>::Identity, &fragments);
    EXPECT_EQ(fragments.GetScreenWidth(), kPictureWidth);
    EXPECT_EQ(fragments.GetScreenHeight(), kPictureHeight);
    picture.EndDrawing();
    EXPECT_EQ(fragments.GetScreenWidth(), kSurfaceWidth);
    EXPECT_EQ(fragments.GetScreenHeight(), kSurfaceHeight);
    // Handed no counter, the picture counts nothing and leaves every counter alone.
    picture.BeginDrawing(_Matrix44<float>::Identity, nullptr);
    EXPECT_EQ(fragments.GetScreenWidth(), kSurfaceWidth);
    picture.EndDrawing();
    EXPECT_EQ(fragments.GetScreenWidth(), kSurfaceWidth);
}

TEST_F(ScreenPictureTest, OnlyTheScreenIsStoredTopRowFirstAndOnlyWhenItsOwnerSaysSo)
{
    ScreenPicture target;
    ASSERT_TRUE(target.Prepare(kPictureWidth, kPictureHeight, false));
    struct Case
    {
        char const* m_name;
        bool m_screenTopRowFirst;
        bool m_onScreen;
        bool m_upsideDown;
    };
    // The answer is true only when both flags are: the third case has a top-row-first screen, yet
    // a bound framebuffer makes it false.
    Case const cases[] = {
        {"a window's surface", true, true, true},
        {"an off-screen surface", false, true, false},
        {"a framebuffer over a window", true, false, false},
    };
    for (Case const& c : cases)
    {
        // Drawing into a picture binds its framebuffer: the bound target is then not the screen.
        if (!c.m_onScreen)
        {
            target.BeginDrawing(_Matrix44<float>::Identity, nullptr);
        }
        EXPECT_EQ(ScreenPicture::BoundTargetStoredTopRowFirst(c.m_screenTopRowFirst), c.m_upsideDown) << c.m_name;
        if (!c.m_onScreen)
        {
            // Gives the screen back as the bound target before the next case or the fixture's
            // teardown.
            target.EndDrawing();
        }
    }
}

} // namespace ScreenPictureTestLocal
