#pragma once

#include "core/math/Matrix44.h"
#include "renderer/DisplayManager.h"

#include <atomic>

namespace Vantle
{

/// The OpenGL ES 2.0 display manager. It draws on whatever GL context is current on the render
/// thread; the platform shell owns that context and the window, installs the hook that presents
/// a finished frame and reports the drawable size.
class DisplayManagerIphone : public DisplayManager
{
public:
    DisplayManagerIphone();
    /// Queued work that never ran is discarded without being run.
    ~DisplayManagerIphone() override;

    /// Sets the clear colour, depth, blend function and culling, then loads the built-in shader
    /// programs.
    void Init(void* nativeWindow, const char* title, bool flag) override;
    void BeginFrame() override;
    void EndFrame() override;
    void SwapBuffers() override;

    /// Stored only: the shaders read it.
    void SetDrawColour(Colour colour) override;

    void SetDepthBuffer(bool enable) override;
    void SetDepthBufferWrite(bool enable) override;
    /// Out-of-range comparisons test with GL_LESS.
    void SetDepthFunc(VantleComparison func) override;
    /// The fixed-function alpha test does not exist in OpenGL ES 2.0: the state is cached for the
    /// shaders to read.
    void SetAlphaTest(bool enable) override;
    /// Cached as SetAlphaTest is; a reference above 255 is taken as 255.
    void SetAlphaFunc(VantleComparison func, unsigned int ref) override;
    bool GetDepthBuffer() const override { return m_depthTest; }
    bool GetDepthBufferWrite() const override { return m_depthWrite; }
    VantleComparison GetDepthFunc() const override { return m_depthFunc; }
    bool GetAlphaTest() const override { return m_alphaTest; }
    VantleComparison GetAlphaFunc() const override { return m_alphaFunc; }
    unsigned int GetAlphaRef() const override { return m_alphaRef; }

    /// Modes outside 0..2 change nothing.
    void SetCullMode(VantleCullMode mode) override;
    VantleCullMode GetCullMode() const override { return m_cullMode; }

    using DisplayManager::SetSrcDestBlend;
    /// Skipped when the four factors are the cached ones.
    void SetSrcDestBlend(VantleBlendMode src, VantleBlendMode dst, VantleBlendMode srcAlpha,
                         VantleBlendMode dstAlpha) override;
    VantleBlendMode GetSrcBlend() const override { return m_srcBlend; }
    VantleBlendMode GetDestBlend() const override { return m_destBlend; }
    VantleBlendMode GetSrcBlendAlpha() const override { return m_srcBlendAlpha; }
    VantleBlendMode GetDestBlendAlpha() const override { return m_destBlendAlpha; }

    /// Skipped when unchanged.
    void SetAlphaBlend(bool enable) override;
    bool GetAlphaBlend() const override { return m_alphaBlend; }

    void RunWithRenderContextAsync(const Delegate<void()>& work) override;
    void RunPendingAsyncCalls() override;

    void ClearDepthBuffer() override;
    void SetClearColour(Colour colour) override;

    /// A transform laid over the whole output; any change from the identity swaps the frame's
    /// viewport width and height. Render targets replace it while they draw.
    const _Matrix44<float>& GetTopMatrix() const { return m_topMatrix; }
    void SetTopMatrix(const _Matrix44<float>& matrix) { m_topMatrix = matrix; }

    /// The drawable size of the platform's view in pixels: the viewport of every frame. The
    /// platform shell sets it before the first frame and whenever the view is resized.
    void SetRenderResolution(int width, int height);
    int GetRenderResolutionWidth() const { return m_renderWidth; }
    int GetRenderResolutionHeight() const { return m_renderHeight; }

    /// Installed by the platform shell: presents the finished frame (swaps the window's or the
    /// headless surface's buffers). Called by SwapBuffers on the render thread under the display
    /// lock; without a hook nothing is presented.
    void SetSwapBuffersHook(const Delegate<void()>& hook) { m_swapBuffersHook = hook; }

protected:
    /// Flushes the GL.
    void DoSubmitDrawing() override;

private:
    /// One queued piece of work. The queue always holds one node that carries no work: the
    /// node last taken out.
    struct AsyncCallNode
    {
        std::atomic<AsyncCallNode*> next;
        Delegate<void()> work;
    };

    /// Takes the oldest queued work out; false when the queue is empty.
    bool DequeueAsyncCall(Delegate<void()>& work);

    _Matrix44<float> m_topMatrix;
    VantleBlendMode m_srcBlend;
    VantleBlendMode m_destBlend;
    VantleBlendMode m_srcBlendAlpha;
    VantleBlendMode m_destBlendAlpha;

    // Read by the render thread only.
    AsyncCallNode* m_asyncHead;
    // Swapped by posting threads.
    std::atomic<AsyncCallNode*> m_asyncTail;

    VantleCullMode m_cullMode;
    bool m_alphaBlend;
    bool m_depthTest;
    bool m_depthWrite;
    VantleComparison m_depthFunc;
    bool m_alphaTest;
    VantleComparison m_alphaFunc;
    unsigned int m_alphaRef;

    int m_renderWidth;
    int m_renderHeight;
    Delegate<void()> m_swapBuffersHook;
};

} // namespace Vantle
