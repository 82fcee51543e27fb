#pragma once

#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/FragmentCounter.h"

#include <GLES2/gl2.h>

#include <vector>

namespace VantleRendererTest
{

/// One frame drawn through a copy: whether it copied, the fragments its draws shaded (in
/// surfaces) and the picture.
struct CopiedFrame
{
    bool m_copied = false;
    double m_shaded = 0.0;
    std::vector<u8> m_pixels;
};

/// A display test for what is put on the surface by copy: the surface cleared to a colour that
/// what is copied must hide or leave showing, read back whole, and the fragments a frame's draws
/// shade, counted in surfaces.
class ScreenCopyGLTest : public DisplayGLTest
{
protected:
    void TearDown() override
    {
        if (!IsSkipped())
        {
            StopFeedingMatrices();
        }
        DisplayGLTest::TearDown();
    }

    static void ClearToRed()
    {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// GL state under which a copy must leave the drawing to the layer.
    enum Hindrance
    {
        HINDRANCE_NONE,
        HINDRANCE_SCISSOR,
        HINDRANCE_DEPTHTEST,
    };

    /// Turns the hindrance on (over the whole surface, so drawing shows alike) or everything off.
    static void SetHindrance(Hindrance hindrance)
    {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        if (hindrance == HINDRANCE_SCISSOR)
        {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, kSurfaceWidth, kSurfaceHeight);
        }
        else if (hindrance == HINDRANCE_DEPTHTEST)
        {
            glEnable(GL_DEPTH_TEST);
        }
    }

    std::vector<u8> ReadSurface() const
    {
        std::vector<u8> pixels(size_t(kSurfaceWidth) * kSurfaceHeight * 4);
        glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// Adds the rectangle from (left, bottom) to (right, top) as two triangles, its corners top
    /// left, top right, bottom right, bottom left; `paint(corner, index)` gives each its colour
    /// and alpha.
    template <typename Paint>
    static void AddRectangle(Vantle::VertBatchLayer* layer, float left, float bottom, float right, float top,
                             Paint paint, Vantle::VertBatchBlendMode blend, int sortKey)
    {
        Vantle::VertBatchVertex corners[4] = {};
        float const xs[4] = {left, right, right, left};
        float const ys[4] = {top, top, bottom, bottom};
        for (int i = 0; i < 4; ++i)
        {
            corners[i].x = xs[i];
            corners[i].y = ys[i];
            paint(corners[i], i);
        }
        u16 const indices[6] = {0, 1, 2, 0, 2, 3};
        layer->AddIndexedTriangles(corners, 4, indices, 6, nullptr, nullptr, nullptr, blend, sortKey);
    }

    /// Counts the fragments of the draws from now until FinishCounting.
    static void StartCounting()
    {
        Vantle::FragmentCounter& fragments = Vantle::FragmentCounter::GetInstance();
        fragments.Reset();
        fragments.SetScreenSize(kSurfaceWidth, kSurfaceHeight);
        fragments.SetEnabled(true);
    }

    /// The fragments shaded since StartCounting, in surfaces; counting stops.
    static double FinishCounting()
    {
        Vantle::FragmentCounter& fragments = Vantle::FragmentCounter::GetInstance();
        double const shaded = fragments.GetFrameFragments() / (double(kSurfaceWidth) * kSurfaceHeight);
        fragments.SetEnabled(false);
        fragments.Reset();
        return shaded;
    }
};

} // namespace VantleRendererTest
