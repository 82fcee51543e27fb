/*
 * Drives the display manager on a headless OpenGL ES 2.0 context and checks both what GL holds and
 * what the manager's getters answer. The fixture makes the test thread the render thread and gives
 * each test a fresh manager. A frame goes BeginFrame, EndFrame, SwapBuffers, with the display lock
 * held across that span, and work posted from other threads waits until BeginFrame runs it. The
 * tests without the fixture check the current instance, the window sizes and the translation
 * tables. The render thread id and the current instance are process-wide, so the tests share them.
 */
#include "HeadlessGLContext.h"

#include "renderer/DisplayManagerIphone.h"

#include "support/BoundedWait.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
namespace DisplayManagerTestLocal
{
using Vantle::DisplayManager;
using Vantle::DisplayManagerIphone;

using VantleTestSupport::kMustHappen;
using VantleTestSupport::kMustNotHappen;

/// Takes the display lock on its own thread and reports when it got it.
class LockProbe
{
public:
    // The thread starts in the body, after the other members are built, because its lambda uses
    // the mutex, the condition variable and the flag straight away.
    explicit LockProbe(DisplayManager& display) : m_display(display), m_entered(false)
    {
        m_thread = std::thread([this] {
            // Blocks here for as long as another thread holds the display lock.
            m_display.EnterCriticalSection();
            {
                // The flag changes under the mutex, so a waiter cannot miss the change between
                // testing the flag and going to sleep.
                std::lock_guard<std::mutex> guard(m_mutex);
                m_entered = true;
            }
            m_changed.notify_all();
            // Having had the lock once is enough. It is given back at once so that the test thread
            // can run more frames.
            m_display.LeaveCriticalSection();
        });
    }

    // The join returns only after the probe has had the display lock. A test must therefore make
    // its last SwapBuffers before the probe goes out of scope, or it hangs here.
    ~LockProbe() { m_thread.join(); }

    /// True when the thread got the lock within the time.
    bool WaitEntered(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers spurious wake-ups and a flag set before the wait began. The flag is
        // not cleared again, so one probe can be asked several times: false while the lock is
        // held, true after its release.
        return m_changed.wait_for(lock, timeout, [this] { return m_entered; });
    }

private:
    // Not owned; the manager must outlive the probe's thread.
    DisplayManager& m_display;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex.
    bool m_entered;
    std::thread m_thread;
};

// For state that is a single number. GL leaves the variable alone when it refuses the name, so a
// bad name gives 0.
int GetGLInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GL writes four numbers for the viewport (x, y, width, height), which would overrun the single
// variable in GetGLInteger.
std::array<int, 4> GetGLViewport()
{
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return {viewport[0], viewport[1], viewport[2], viewport[3]};
}

// Puts the channels in the order ReadPixel gives them. The packed form has alpha on top, so
// 0xFF336699 becomes {0x33, 0x66, 0x99, 0xFF}.
std::array<u8, 4> Rgba(Colour colour)
{
    return {colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()};
}

/// A display manager of its own on a current headless context, with this thread as the render
/// thread and the context's size as the drawable size.
class DisplayManagerGLTest : public VantleRendererTest::HeadlessGLTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the manager
        // would be set up with no context to use.
        if (IsSkipped())
        {
            return;
        }
        // Must be this thread: work posted from the render thread runs at once, while work from
        // other threads is queued, and the tests rely on both.
        DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        m_display = std::make_unique<DisplayManagerIphone>();
        // Matching the surface size lets the tests compare the viewport and the pixels they read
        // with the surface constants.
        m_display->SetRenderResolution(kSurfaceWidth, kSurfaceHeight);
        m_display->Init(nullptr, "test", false);
    }

    void TearDown() override
    {
        // The manager goes before the base undoes its own setup, the reverse of the order in
        // SetUp. After a skip, or after a test that reset it itself, the pointer is null and this
        // does nothing.
        m_display.reset();
        HeadlessGLTest::TearDown();
    }

    /// One whole frame with nothing drawn.
    void RunFrame()
    {
        // BeginFrame takes the display lock and runs the queued work, and SwapBuffers gives the
        // lock back, so a frame begun with the lock free leaves it free.
        m_display->BeginFrame();
        m_display->EndFrame();
        m_display->SwapBuffers();
    }

    std::unique_ptr<DisplayManagerIphone> m_display;
};

TEST_F(DisplayManagerGLTest, FrameClearsToTheClearColourAndPresentsThroughTheHook)
{
    // The three colour channels differ, so a mix-up of their order would show.
    const Colour clearColour(0xFF336699u);
    std::vector<std::array<u8, 4>> presented;
    // The pixel is read inside the hook, which proves that the cleared image was there at the
    // moment of presenting. The hook refers to a local of this test, so no frame may be swapped
    // once the test body has ended.
    m_display->SetSwapBuffersHook(Vantle::Delegate<void()>(
        [this, &presented] { presented.push_back(GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2)); }));
    m_display->SetClearColour(clearColour);

    m_display->BeginFrame();
    EXPECT_EQ(GetGLViewport(), (std::array<int, 4>{0, 0, kSurfaceWidth, kSurfaceHeight}));
    m_display->EndFrame();
    m_display->SwapBuffers();

    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0], Rgba(clearColour));
    // A corner is read as well as the middle, to show that the clear filled more than the centre.
    EXPECT_EQ(GetContext().ReadPixel(0, 0), Rgba(clearColour));
}

TEST_F(DisplayManagerGLTest, BeginFrameResetsDepthStateButKeepsTheCachedDepthWriteFlag)
{
    // Both settings differ from what BeginFrame is expected to put in place, so a missing reset
    // cannot go unnoticed.
    m_display->SetDepthBufferWrite(false);
    m_display->SetDepthFunc(Vantle::VANTLECOMPARISON_ALWAYS);

    m_display->BeginFrame();

    // A GL clear obeys the depth write mask, so writes must be on for the depth clear to work.
    // Only GL is changed: the cached flag stays false, and the two differ after BeginFrame.
    EXPECT_EQ(GetGLInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(GetGLInteger(GL_DEPTH_FUNC), GL_LEQUAL);
    // Unlike the write flag, the depth function is reset in the cache as well as in GL.
    EXPECT_EQ(m_display->GetDepthFunc(), Vantle::VANTLECOMPARISON_LESSEQUAL);
    EXPECT_FALSE(m_display->GetDepthBufferWrite());
    m_display->EndFrame();
    m_display->SwapBuffers();
}

TEST_F(DisplayManagerGLTest, DisplayLockIsHeldFromBeginFrameUntilSwapBuffers)
{
    m_display->BeginFrame();
    // The probe needs its own thread because the lock lets its owner in again; a second BeginFrame
    // on this thread would simply succeed.
    LockProbe probe(*m_display);
    EXPECT_FALSE(probe.WaitEntered(kMustNotHappen));
    m_display->EndFrame();
    // EndFrame does not release the lock. The same probe is still blocked in its first attempt.
    EXPECT_FALSE(probe.WaitEntered(kMustNotHappen));

    m_display->SwapBuffers();

    EXPECT_TRUE(probe.WaitEntered(kMustHappen));
}

TEST_F(DisplayManagerGLTest, SecondBeginFrameLocksAgainWithoutClearing)
{
    const Colour firstColour(0xFFFF0000u);
    m_display->SetClearColour(firstColour);
    m_display->BeginFrame();
    m_display->SetClearColour(Colour(0xFF00FF00u));
    // The clear colour is green by now, but the pixel read below is still red, so the nested
    // BeginFrame took the lock a second time and left the image alone.
    m_display->BeginFrame();
    m_display->EndFrame();
    EXPECT_EQ(GetContext().ReadPixel(1, 1), Rgba(firstColour));

    // Two begins put the lock at depth 2. This swap brings it to 1, which still shuts the probe
    // out, and the second swap brings it to 0.
    m_display->SwapBuffers();
    LockProbe probe(*m_display);
    EXPECT_FALSE(probe.WaitEntered(kMustNotHappen));
    m_display->SwapBuffers();
    EXPECT_TRUE(probe.WaitEntered(kMustHappen));
}

TEST_F(DisplayManagerGLTest, HookThatSwapsAgainPresentsOnceAndReleasesTheLockOnce)
{
    int presentCount = 0;
    m_display->SetSwapBuffersHook(Vantle::Delegate<void()>([this, &presentCount] {
        ++presentCount;
        // Swapping from inside the hook must not call the hook again, or this would recurse
        // without end.
        m_display->SwapBuffers();
    }));
    m_display->BeginFrame();
    // The second begin gives the lock a depth of 2, so that a release too many by the inner swap
    // can be seen.
    m_display->BeginFrame();
    m_display->EndFrame();
    m_display->SwapBuffers();
    EXPECT_EQ(presentCount, 1);

    LockProbe probe(*m_display);
    // Only the outer swap may release: depth 2 goes to 1 and the probe waits. Had the inner swap
    // released too, the depth would be 0 and the probe would get in.
    EXPECT_FALSE(probe.WaitEntered(kMustNotHappen));
    m_display->SwapBuffers();
    EXPECT_TRUE(probe.WaitEntered(kMustHappen));
    // The next swap presents again, so the guard against nesting ends with the swap that set it.
    EXPECT_EQ(presentCount, 2);
}

TEST_F(DisplayManagerGLTest, TopMatrixOffIdentityInAnyElementSwapsViewportWidthAndHeight)
{
    // Before a top matrix is set, the viewport has the surface's own width and height. This is the
    // baseline for the loop.
    RunFrame();
    EXPECT_EQ(m_display->GetViewport(), Vantle::VantleRectangleT<int>(0, 0, kSurfaceWidth, kSurfaceHeight));

    for (int element = 0; element < 16; ++element)
    {
        SCOPED_TRACE(element);
        _Matrix44<float> top = _Matrix44<float>::Identity;
        // One element at a time moves away from identity: a diagonal one becomes 1.5 and another
        // becomes 0.5. A pure scale or translation therefore swaps the sides just as a rotation
        // does.
        top[element] += 0.5f;
        m_display->SetTopMatrix(top);
        m_display->BeginFrame();
        // The swap shows only while the surface is not square. The cached rectangle and GL's
        // viewport must agree.
        EXPECT_EQ(m_display->GetViewport(), Vantle::VantleRectangleT<int>(0, 0, kSurfaceHeight, kSurfaceWidth));
        EXPECT_EQ(GetGLViewport(), (std::array<int, 4>{0, 0, kSurfaceHeight, kSurfaceWidth}));
        m_display->EndFrame();
        m_display->SwapBuffers();
    }
}

TEST_F(DisplayManagerGLTest, WorkPostedOnTheRenderThreadRunsBeforeThePostReturns)
{
    bool ran = false;
    // No frame is open here: on the render thread the post does not wait for BeginFrame.
    m_display->RunWithRenderContextAsync(Vantle::Delegate<void()>([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(DisplayManagerGLTest, WorkPostedFromAnotherThreadRunsAtTheNextFrameBeginInOrder)
{
    std::vector<int> order;
    std::thread poster([this, &order] {
        for (int index = 0; index < 5; ++index)
        {
            // The index is captured by value, since the loop has moved on by the time the work
            // runs.
            m_display->RunWithRenderContextAsync(Vantle::Delegate<void()>([&order, index] { order.push_back(index); }));
        }
    });
    // Joining first makes the next check firm: all five posts have been made, and none has run on
    // the posting thread.
    poster.join();
    EXPECT_TRUE(order.empty());

    m_display->BeginFrame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    m_display->EndFrame();
    m_display->SwapBuffers();

    // A second frame shows that work leaves the queue when it runs; otherwise there would be ten
    // entries.
    RunFrame();
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(DisplayManagerGLTest, QueuedWorkRunsOnTheRenderContextAndSeesItsState)
{
    const Colour clearColour(0xFF204060u);
    std::thread poster([this, clearColour] {
        // The queued work calls back into the manager while BeginFrame is emptying the queue, so
        // that call must be allowed at that point.
        m_display->RunWithRenderContextAsync(
            Vantle::Delegate<void()>([this, clearColour] { m_display->SetClearColour(clearColour); }));
    });
    poster.join();

    // The queued work runs after the frame's clear, so the clear colour shows one frame later.
    RunFrame();
    RunFrame();
    EXPECT_EQ(GetContext().ReadPixel(2, 2), Rgba(clearColour));
}

// Posting has to be possible while the queue is being emptied. The running work waits for the late
// poster, so a lock held around the work and needed for posting would deadlock here.
TEST_F(DisplayManagerGLTest, WorkQueuedWhileQueuedWorkRunsRunsInTheSamePass)
{
    std::vector<int> order;
    std::thread poster([this, &order] {
        m_display->RunWithRenderContextAsync(Vantle::Delegate<void()>([this, &order] {
            order.push_back(1);
            // The late post needs a thread of its own, because a post from the render thread would
            // run at once and not go through the queue.
            std::thread late([this, &order] {
                m_display->RunWithRenderContextAsync(Vantle::Delegate<void()>([&order] { order.push_back(2); }));
            });
            late.join();
        }));
    });
    poster.join();

    m_display->BeginFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    m_display->EndFrame();
    m_display->SwapBuffers();
}

TEST_F(DisplayManagerGLTest, WorkFromManyThreadsWhileFramesRunKeepsEachPostersOrder)
{
    const int kPosters = 4;
    const int kPostsEach = 2000;
    // Sized before any thread starts, so the lists do not move. They need no lock: the posters
    // only hand over a reference, and the appending happens on the render thread inside RunFrame.
    std::vector<std::vector<int>> received(kPosters);
    std::vector<std::thread> posters;
    for (int poster = 0; poster < kPosters; ++poster)
    {
        posters.emplace_back([this, &received, poster] {
            for (int index = 0; index < kPostsEach; ++index)
            {
                m_display->RunWithRenderContextAsync(Vantle::Delegate<void()>(
                    [&received, poster, index] { received[static_cast<size_t>(poster)].push_back(index); }));
            }
        });
    }

    // The condition runs a frame itself, so waiting is what empties the queue while the posters
    // are still busy. It is met at 4 x 2000 = 8000 entries.
    VantleTestSupport::WaitUntil([&] {
        RunFrame();
        size_t total = 0;
        for (const std::vector<int>& list : received)
        {
            total += list.size();
        }
        return total >= static_cast<size_t>(kPosters * kPostsEach);
    });
    for (std::thread& poster : posters)
    {
        poster.join();
    }
    // One more frame after the last poster has ended brings out any work run twice or left behind,
    // which would make a list too long.
    RunFrame();

    std::vector<int> expected(kPostsEach);
    for (int index = 0; index < kPostsEach; ++index)
    {
        expected[static_cast<size_t>(index)] = index;
    }
    // Order is promised for each poster alone. How the four posters mix is left open.
    for (const std::vector<int>& list : received)
    {
        EXPECT_EQ(list, expected);
    }
}

TEST_F(DisplayManagerGLTest, DestroyingTheManagerDiscardsQueuedWorkWithoutRunningIt)
{
    bool ran = false;
    // The shared count tells whether the queued delegate, which holds a copy, is still alive.
    const std::shared_ptr<int> held = std::make_shared<int>(0);
    std::thread poster([this, &ran, held] {
        m_display->RunWithRenderContextAsync(Vantle::Delegate<void()>([&ran, held] { ran = true; }));
    });
    poster.join();
    // One reference is this test's own and the other sits in the queued delegate. The thread's
    // copy went when the thread ended.
    EXPECT_EQ(held.use_count(), 2);

    m_display.reset();

    EXPECT_FALSE(ran);
    // Back to 1: the delegate was destroyed along with what it captured, not just left unrun.
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(DisplayManagerGLTest, DepthFunctionsReachGLAndOutOfRangeTestsLess)
{
    // The values 0 to 7 follow the order of the GL comparisons. Those beyond, 8 and 200 here, fall
    // back to GL_LESS.
    const std::pair<int, GLenum> cases[] = {
        {0, GL_NEVER},   {1, GL_LESS},     {2, GL_EQUAL},  {3, GL_LEQUAL}, {4, GL_GREATER},
        {5, GL_NOTEQUAL}, {6, GL_GEQUAL}, {7, GL_ALWAYS}, {8, GL_LESS},   {200, GL_LESS},
    };
    for (const auto& [value, expected] : cases)
    {
        SCOPED_TRACE(value);
        m_display->SetDepthFunc(static_cast<Vantle::VantleComparison>(value));
        EXPECT_EQ(GetGLInteger(GL_DEPTH_FUNC), static_cast<int>(expected));
        // The getter returns the value as it was given: after 200 it says 200, although GL tests
        // with GL_LESS.
        EXPECT_EQ(m_display->GetDepthFunc(), value);
    }
}

TEST_F(DisplayManagerGLTest, CullModesSetCullingAndFrontFaceAndOthersChangeNothing)
{
    struct CullCase
    {
        int mode;
        bool culling;
        GLenum frontFace;
    };
    // The order matters, as each case starts from the state the last one left. Mode 0 turns
    // culling off and keeps GL_CW from mode 1; modes 3 and -1 keep what mode 2 set.
    const CullCase cases[] = {
        {1, true, GL_CW}, {0, false, GL_CW}, {2, true, GL_CCW}, {3, true, GL_CCW}, {-1, true, GL_CCW},
    };
    for (const CullCase& cullCase : cases)
    {
        SCOPED_TRACE(cullCase.mode);
        m_display->SetCullMode(static_cast<Vantle::VantleCullMode>(cullCase.mode));
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, cullCase.culling);
        EXPECT_EQ(GetGLInteger(GL_FRONT_FACE), static_cast<int>(cullCase.frontFace));
    }
    // The last mode asked for was -1, so a mode that is ignored does not enter the cache either.
    EXPECT_EQ(m_display->GetCullMode(), Vantle::VANTLECULL_CW);
    // The culled side stays GL_BACK; the modes choose a winding by changing which face counts as
    // the front.
    EXPECT_EQ(GetGLInteger(GL_CULL_FACE_MODE), GL_BACK);
}

TEST_F(DisplayManagerGLTest, DepthSwitchesReachGLAndAreCached)
{
    for (const bool enable : {true, false})
    {
        m_display->SetDepthBuffer(enable);
        m_display->SetDepthBufferWrite(enable);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, enable);
        EXPECT_EQ(GetGLInteger(GL_DEPTH_WRITEMASK) == GL_TRUE, enable);
        EXPECT_EQ(m_display->GetDepthBuffer(), enable);
        EXPECT_EQ(m_display->GetDepthBufferWrite(), enable);
    }
}

TEST_F(DisplayManagerGLTest, InitSetsSourceAlphaBlendingAndTheClearState)
{
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(GetGLInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(GetGLInteger(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(m_display->GetSrcBlend(), Vantle::VANTLEBLEND_SRCALPHA);
    EXPECT_EQ(m_display->GetDestBlendAlpha(), Vantle::VANTLEBLEND_INVSRCALPHA);
    EXPECT_EQ(m_display->GetAlphaFunc(), Vantle::VANTLECOMPARISON_GREATER);

    // With the factors already cached, Init still reaches GL.
    glBlendFunc(GL_ONE, GL_ONE);
    m_display->Init(nullptr, "again", false);
    // If Init compared with its cache as SetSrcDestBlend does, the GL_ONE set above would still be
    // here.
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
}

TEST_F(DisplayManagerGLTest, BlendFactorsReachGLOnlyWhenTheyChange)
{
    // Four different factors, so that swapping source with destination, or colour with alpha,
    // would show.
    m_display->SetSrcDestBlend(Vantle::VANTLEBLEND_ONE, Vantle::VANTLEBLEND_ZERO, Vantle::VANTLEBLEND_DESTCOLOR,
                               Vantle::VANTLEBLEND_SRCALPHASAT);
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(GetGLInteger(GL_BLEND_DST_RGB), GL_ZERO);
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_ALPHA), GL_DST_COLOR);
    EXPECT_EQ(GetGLInteger(GL_BLEND_DST_ALPHA), GL_SRC_ALPHA_SATURATE);

    // GL changed behind the manager's back shows whether the same factors are sent again.
    glBlendFunc(GL_DST_ALPHA, GL_DST_ALPHA);
    m_display->SetSrcDestBlend(Vantle::VANTLEBLEND_ONE, Vantle::VANTLEBLEND_ZERO, Vantle::VANTLEBLEND_DESTCOLOR,
                               Vantle::VANTLEBLEND_SRCALPHASAT);
    // GL still holds the foreign factor, so the repeated call was dropped on the strength of the
    // cache.
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_RGB), GL_DST_ALPHA);

    // With two arguments the colour factors serve for alpha too. Only the alpha pair differs from
    // the cache, yet the colour source is sent again as well.
    m_display->SetSrcDestBlend(Vantle::VANTLEBLEND_ONE, Vantle::VANTLEBLEND_ZERO);
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(GetGLInteger(GL_BLEND_SRC_ALPHA), GL_ONE);
    EXPECT_EQ(GetGLInteger(GL_BLEND_DST_ALPHA), GL_ZERO);
    EXPECT_EQ(m_display->GetSrcBlendAlpha(), Vantle::VANTLEBLEND_ONE);
}

TEST_F(DisplayManagerGLTest, AlphaBlendReachesGLOnlyWhenItChanges)
{
    m_display->SetAlphaBlend(true);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);

    glDisable(GL_BLEND);
    m_display->SetAlphaBlend(true);
    // The cache already said true, so nothing was sent. Code that changes GL_BLEND directly leaves
    // the manager's idea of it wrong until the value next changes.
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);

    m_display->SetAlphaBlend(false);
    glEnable(GL_BLEND);
    m_display->SetAlphaBlend(false);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    EXPECT_FALSE(m_display->GetAlphaBlend());
}

TEST_F(DisplayManagerGLTest, ClearColourReachesGLAsFractions)
{
    // The value reaches GL in this call, not at the next frame. It splits into alpha 0x80, red
    // 0xFF, green 0x00 and blue 0x33, and blue becomes 51 / 255 = 0.2.
    m_display->SetClearColour(Colour(0x80FF0033u));
    std::array<GLfloat, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_FLOAT_EQ(clear[0], 1.0f);
    EXPECT_FLOAT_EQ(clear[1], 0.0f);
    EXPECT_FLOAT_EQ(clear[2], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(clear[3], 0x80 / 255.0f);
    EXPECT_EQ(m_display->GetClearColour(), Colour(0x80FF0033u));
}

TEST_F(DisplayManagerGLTest, ClearDepthBufferClearsOnlyDepth)
{
    const Colour clearColour(0xFF0000FFu);
    m_display->SetClearColour(clearColour);
    RunFrame();
    // White is now the clear colour, so a clear that touched the colour buffer would turn the blue
    // pixel white.
    m_display->SetClearColour(Colour(0xFFFFFFFFu));
    m_display->ClearDepthBuffer();
    EXPECT_EQ(GetContext().ReadPixel(3, 3), Rgba(clearColour));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DisplayManagerGLTest, AlphaTestStateIsCachedWithTheReferenceKeptInRange)
{
    m_display->SetAlphaTest(true);
    m_display->SetAlphaFunc(Vantle::VANTLECOMPARISON_GREATEREQUAL, 300);
    EXPECT_TRUE(m_display->GetAlphaTest());
    EXPECT_EQ(m_display->GetAlphaFunc(), Vantle::VANTLECOMPARISON_GREATEREQUAL);
    // The reference is held to at most 255, so 300 becomes 255, while 17 below is kept as it is.
    EXPECT_EQ(m_display->GetAlphaRef(), 255u);
    m_display->SetAlphaFunc(Vantle::VANTLECOMPARISON_EQUAL, 17);
    EXPECT_EQ(m_display->GetAlphaRef(), 17u);
    // The fixed-function alpha test does not exist in OpenGL ES 2.0, so nothing is sent to GL.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(DisplayManagerTest, MadeManagerIsTheInstanceUntilItGoes)
{
    // The platform's manager is the instance when no test has made one of its own.
    DisplayManager* const before = DisplayManager::GetInstance();
    ASSERT_NE(before, nullptr);
    EXPECT_NE(dynamic_cast<DisplayManagerIphone*>(before), nullptr);
    {
        DisplayManagerIphone outer;
        EXPECT_EQ(DisplayManager::GetInstance(), &outer);
        {
            DisplayManagerIphone inner;
            // The newest manager is the instance. The scopes destroy them in reverse order, and
            // each destruction brings back the one before.
            EXPECT_EQ(DisplayManager::GetInstance(), &inner);
        }
        EXPECT_EQ(DisplayManager::GetInstance(), &outer);
    }
    EXPECT_EQ(DisplayManager::GetInstance(), before);
}

/// Made before the process-wide display manager, so destroyed after it at exit: ends the process
/// with a code saying whether a live display manager could still be found.
struct ExitProbe
{
    // Both codes differ from the 0 given to std::exit, so a probe that did not run cannot pass for
    // a result.
    static const int kFoundNone = 7;
    static const int kFoundOne = 8;
    // _Exit replaces the exit status already under way and ends the process without running
    // further destructors.
    ~ExitProbe() { std::_Exit(DisplayManager::FindLiveInstance() == nullptr ? kFoundNone : kFoundOne); }
};

void OutliveThePlatformDisplayAndExit()
{
    // Function statics are destroyed in the reverse order of their making, so the probe must come
    // before GetInstance to be destroyed after the manager.
    static ExitProbe probe;
    DisplayManager::GetInstance();
    std::exit(0);
}

TEST(DisplayManagerTest, NoLiveInstanceOnceThePlatformOneIsDestroyedAtExit)
{
    // A fresh process: the platform display manager must be made after the probe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style gtest starts the program anew for this statement. In the parent
    // process an earlier test may have made the platform manager already, which would then outlive
    // the probe.
    EXPECT_EXIT(OutliveThePlatformDisplayAndExit(), testing::ExitedWithCode(ExitProbe::kFoundNone), "");
}

TEST(DisplayManagerTest, RenderThreadIsTheRecordedOne)
{
    DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
    EXPECT_TRUE(DisplayManager::IsRenderThread());
    // Starts true, so false can only come from the other thread's answer.
    bool otherIsRenderThread = true;
    std::thread other([&otherIsRenderThread] { otherIsRenderThread = DisplayManager::IsRenderThread(); });
    other.join();
    EXPECT_FALSE(otherIsRenderThread);
}

TEST(DisplayManagerTest, ResolutionAndWindowSizeSetTheWindowRectangle)
{
    DisplayManagerIphone display;
    EXPECT_EQ(display.GetWindowRect(), Vantle::VantleRectangleT<int>(0, 0, 640, 480));

    // Sets the viewport along with the native size.
    display.SetNativeResolution(1280, 720);
    EXPECT_EQ(display.GetNativeResolutionWidth(), 1280);
    EXPECT_EQ(display.GetNativeResolutionHeight(), 720);
    EXPECT_EQ(display.GetViewport(), Vantle::VantleRectangleT<int>(0, 0, 1280, 720));

    // The arguments go top, bottom, left, right, whereas the rectangle goes left, top, right,
    // bottom. The width is 1000 - 20 = 980 and the height 700 - 10 = 690; the native size stays as
    // it was.
    display.SetWindowSize(10, 700, 20, 1000);
    EXPECT_EQ(display.GetWindowRect(), Vantle::VantleRectangleT<int>(20, 10, 1000, 700));
    EXPECT_EQ(display.GetWindowWidth(), 980);
    EXPECT_EQ(display.GetWindowHeight(), 690);
    EXPECT_EQ(display.GetViewportWidth(), 980);
    EXPECT_EQ(display.GetViewportHeight(), 690);
    EXPECT_EQ(display.GetNativeResolutionWidth(), 1280);
}

TEST(DisplayManagerTest, BlendModesTranslateByTheirTables)
{
    DisplayManagerIphone display;
    const GLenum toGL[] = {GL_ZERO,
                           GL_ZERO,
                           GL_ONE,
                           GL_SRC_COLOR,
                           GL_ONE_MINUS_SRC_COLOR,
                           GL_SRC_ALPHA,
                           GL_ONE_MINUS_SRC_ALPHA,
                           GL_DST_ALPHA,
                           GL_ONE_MINUS_DST_ALPHA,
                           GL_DST_COLOR,
                           GL_ONE_MINUS_DST_COLOR,
                           GL_SRC_ALPHA_SATURATE,
                           GL_ZERO,
                           GL_ZERO,
                           GL_ZERO};
    // The bound comes from the table, so a new row is tested without changing the loop.
    for (int mode = 0; mode < static_cast<int>(sizeof(toGL) / sizeof(toGL[0])); ++mode)
    {
        SCOPED_TRACE(mode);
        EXPECT_EQ(display.TranslateBlendModeToGL(static_cast<Vantle::VantleBlendMode>(mode)), toGL[mode]);
    }
    for (int mode = -1; mode <= 15; ++mode)
    {
        SCOPED_TRACE(mode);
        // Modes 2 to 13 pass through unchanged and the rest become 1. Modes 12 and 13 thus survive
        // here, though the GL table above turns them into GL_ZERO.
        const int expected = mode >= 2 && mode <= 13 ? mode : 1;
        EXPECT_EQ(display.TranslateD3DBlendMode(mode), expected);
        EXPECT_EQ(display.TranslateBlendModeToD3D(static_cast<Vantle::VantleBlendMode>(mode)), expected);
    }
}

TEST(DisplayManagerTest, FilterTypesTranslateToGLWithDefaultMeaningTheManagersSetting)
{
    typedef Vantle::TextureSamplerSettings Settings;
    DisplayManagerIphone display;
    EXPECT_EQ(display.GetTextureMagFilter(), Settings::FILTER_LINEAR);
    EXPECT_EQ(display.GetTextureMinFilter(), Settings::FILTER_LINEAR_MIPMAP_NEAREST);
    // The static call has no manager to ask, so the default is looked up in the current instance,
    // which is the local one here.
    EXPECT_EQ(DisplayManager::GetPlatformMinFilter(Settings::FILTER_DEFAULT), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(DisplayManager::GetPlatformMagFilter(Settings::FILTER_DEFAULT), GL_LINEAR);

    const GLenum minFilters[] = {GL_NEAREST,
                                 GL_LINEAR,
                                 GL_NEAREST_MIPMAP_NEAREST,
                                 GL_LINEAR_MIPMAP_NEAREST,
                                 GL_NEAREST_MIPMAP_LINEAR,
                                 GL_LINEAR_MIPMAP_LINEAR};
    for (int type = 0; type <= 8; ++type)
    {
        SCOPED_TRACE(type);
        // The default has no fixed translation; it is tested below through the manager's setting.
        if (type == Settings::FILTER_DEFAULT)
        {
            continue;
        }
        const auto filter = static_cast<Settings::TEXTURE_FILTER_TYPES>(type);
        EXPECT_EQ(DisplayManager::GetPlatformMinFilter(filter), type < 6 ? minFilters[type] : GL_LINEAR);
        // Magnification uses no mipmaps, so only type 0 is nearest. Types 2 and 4 are nearest for
        // minifying but linear here.
        EXPECT_EQ(DisplayManager::GetPlatformMagFilter(filter), type == 0 ? GL_NEAREST : GL_LINEAR);

        display.SetTextureMinFilter(filter);
        display.SetTextureMagFilter(filter);
        EXPECT_EQ(DisplayManager::GetPlatformMinFilter(Settings::FILTER_DEFAULT),
                  type < 6 ? minFilters[type] : GL_LINEAR);
        EXPECT_EQ(display.GetPlatformMagFilter(), type == 0 ? GL_NEAREST : GL_LINEAR);
    }
}

TEST(DisplayManagerTest, WrapTypesIgnoreTheTextureAndClampWhenNotRepeat)
{
    DisplayManagerIphone display;
    EXPECT_EQ(display.GetPlatformWrapS(), GL_REPEAT);
    EXPECT_EQ(display.GetPlatformWrapT(), GL_REPEAT);
    // The texture number makes no difference: 7 here and 0 below change the same setting. S and T
    // are kept apart, so T still repeats.
    display.SetTextureWrapS(7, static_cast<Vantle::TextureSamplerSettings::TEXTURE_WRAP_TYPES>(2));
    EXPECT_EQ(display.GetPlatformWrapS(), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(display.GetPlatformWrapT(), GL_REPEAT);
    display.SetTextureWrapT(0, Vantle::TextureSamplerSettings::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(display.GetPlatformWrapT(), GL_CLAMP_TO_EDGE);
    display.SetTextureWrapS(0, Vantle::TextureSamplerSettings::WRAP_REPEAT);
    EXPECT_EQ(display.GetPlatformWrapS(), GL_REPEAT);
}

} // namespace DisplayManagerTestLocal
} // namespace
