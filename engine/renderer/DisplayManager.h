#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/math/Colour.h"
#include "core/math/VantleRectangleT.h"
#include "core/threads/AbstractGenericThread.h"
#include "renderer/TextureSamplerSettings.h"

#include <atomic>

namespace Vantle
{

/// Depth and alpha comparisons; data files use the numbers.
enum VantleComparison : int
{
    VANTLECOMPARISON_NEVER = 0,
    VANTLECOMPARISON_LESS = 1,
    VANTLECOMPARISON_EQUAL = 2,
    VANTLECOMPARISON_LESSEQUAL = 3,
    VANTLECOMPARISON_GREATER = 4,
    VANTLECOMPARISON_NOTEQUAL = 5,
    VANTLECOMPARISON_GREATEREQUAL = 6,
    VANTLECOMPARISON_ALWAYS = 7,
};

/// Blend factors, numbered as the Direct3D blend enumeration (0 names no factor).
enum VantleBlendMode : int
{
    VANTLEBLEND_NONE = 0,
    VANTLEBLEND_ZERO = 1,
    VANTLEBLEND_ONE = 2,
    VANTLEBLEND_SRCCOLOR = 3,
    VANTLEBLEND_INVSRCCOLOR = 4,
    VANTLEBLEND_SRCALPHA = 5,
    VANTLEBLEND_INVSRCALPHA = 6,
    VANTLEBLEND_DESTALPHA = 7,
    VANTLEBLEND_INVDESTALPHA = 8,
    VANTLEBLEND_DESTCOLOR = 9,
    VANTLEBLEND_INVDESTCOLOR = 10,
    VANTLEBLEND_SRCALPHASAT = 11,
    VANTLEBLEND_BOTHSRCALPHA = 12,
    VANTLEBLEND_BOTHINVSRCALPHA = 13,
};

/// Face culling; the culled face is always the back face.
enum VantleCullMode : int
{
    VANTLECULL_NONE = 0,
    /// Front faces are clockwise.
    VANTLECULL_CCW = 1,
    /// Front faces are counter-clockwise.
    VANTLECULL_CW = 2,
};

/// What the shader programs lend the display manager, which sits below them and cannot include
/// them: loading the built-in programs when the device starts, and finding a uniform of the bound
/// program by name. Plain function pointers, so a registration made while static objects are
/// built finds the table already zeroed.
struct ShaderProgramHooks
{
    /// Loads the built-in 2D programs; called by Init with a current context.
    void (*loadBuiltInPrograms)();
    /// The location of a uniform that the bound program declares; -1 when none is bound, the
    /// program does not declare it or the linker dropped it.
    int (*findBoundUniform)(const char* name);
};

/// The platform-neutral base of the one display manager, which owns the rendering device, opens,
/// closes and presents each frame under the display lock and caches the render state. The
/// platform subclass implements the device calls. While a display manager exists it is the one
/// GetInstance returns (the most recently made one, so a test can put its own in place).
class DisplayManager
{
public:
    typedef TextureSamplerSettings::TEXTURE_FILTER_TYPES TEXTURE_FILTER_TYPES;
    typedef TextureSamplerSettings::TEXTURE_WRAP_TYPES TEXTURE_WRAP_TYPES;

    DisplayManager();
    virtual ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    /// The display manager: the one made last that still exists, else the process-wide platform
    /// display manager, made on the first call.
    static DisplayManager* GetInstance();
    /// As GetInstance, but nullptr once the process-wide display manager has been destroyed at
    /// exit: an object released later has no device left to hand work to.
    static DisplayManager* FindLiveInstance();

    /// Sets up the device's initial state; the native window, title and flag are the platform's.
    virtual void Init(void* nativeWindow, const char* title, bool flag) = 0;
    /// Opens the frame's drawing: takes the display lock, resets state, clears, runs queued work.
    virtual void BeginFrame() = 0;
    /// Closes the frame's drawing.
    virtual void EndFrame() = 0;
    /// Presents the frame and releases the display lock taken by BeginFrame.
    virtual void SwapBuffers() = 0;
    /// Hands the drawing issued so far to the device without waiting for it. A driver that draws
    /// on threads of its own (a software driver) starts on it while the frame goes on being
    /// built, rather than taking the whole frame at the swap while the game waits. Called after
    /// each sizeable piece of a frame (a batch layer, a scene); each call costs the driver a
    /// little, so not after every draw call.
    void SubmitDrawing()
    {
        ++m_drawingSubmissions;
        DoSubmitDrawing();
    }
    /// How many times drawing has been handed to the device so far.
    u64 GetDrawingSubmissionCount() const { return m_drawingSubmissions; }

    /// The colour the shaders draw with.
    virtual void SetDrawColour(Colour colour) = 0;
    virtual Colour GetDrawColour() const { return m_drawColour; }

    /// Records the native resolution in whole pixels and makes the viewport that size.
    virtual void SetNativeResolution(int width, int height);

    virtual void SetDepthBuffer(bool enable) = 0;
    virtual void SetDepthBufferWrite(bool enable) = 0;
    virtual void SetDepthFunc(VantleComparison) {}
    virtual void SetAlphaTest(bool) {}
    /// The reference runs 0..255.
    virtual void SetAlphaFunc(VantleComparison, unsigned int) {}
    virtual bool GetDepthBuffer() const { return false; }
    virtual bool GetDepthBufferWrite() const { return false; }
    virtual VantleComparison GetDepthFunc() const { return VANTLECOMPARISON_LESSEQUAL; }
    virtual bool GetAlphaTest() const { return false; }
    virtual VantleComparison GetAlphaFunc() const { return VANTLECOMPARISON_GREATER; }
    virtual unsigned int GetAlphaRef() const { return 0; }

    virtual void SetCullMode(VantleCullMode) {}
    virtual VantleCullMode GetCullMode() const { return VANTLECULL_NONE; }

    /// The same factors for colour and alpha.
    virtual void SetSrcDestBlend(VantleBlendMode src, VantleBlendMode dst) { SetSrcDestBlend(src, dst, src, dst); }
    virtual void SetSrcDestBlend(VantleBlendMode, VantleBlendMode, VantleBlendMode, VantleBlendMode) {}
    virtual VantleBlendMode GetSrcBlend() const { return VANTLEBLEND_NONE; }
    virtual VantleBlendMode GetDestBlend() const { return VANTLEBLEND_NONE; }
    virtual VantleBlendMode GetSrcBlendAlpha() const { return VANTLEBLEND_NONE; }
    virtual VantleBlendMode GetDestBlendAlpha() const { return VANTLEBLEND_NONE; }

    virtual void SetAlphaBlend(bool) {}
    virtual bool GetAlphaBlend() const { return false; }

    /// Nothing to release: the device goes with the platform's context.
    virtual void Destroy() {}

    /// Sets the window (viewport) rectangle to (left, top, right, bottom).
    virtual void SetWindowSize(int top, int bottom, int left, int right);

    /// The viewport rectangle: the window rectangle.
    virtual const VantleRectangleT<int>& GetViewport() const { return m_viewport; }
    /// The display size class: 4 on a tablet, 2 otherwise.
    virtual int GetDeviceDisplaySize() const;
    virtual int GetNativeResolutionWidth() const { return m_nativeWidth; }
    virtual int GetNativeResolutionHeight() const { return m_nativeHeight; }
    /// right - left of the viewport.
    virtual int GetViewportWidth() const { return m_viewport.Width(); }
    /// bottom - top of the viewport.
    virtual int GetViewportHeight() const { return m_viewport.Height(); }

    /// The window rectangle (left, top, right, bottom) in pixels.
    const VantleRectangleT<int>& GetWindowRect() const { return GetViewport(); }

    /// Whether the screen (framebuffer 0) is a window's surface, stored top row first; the
    /// platform that makes the surface tells. Off-screen surfaces are not (the default).
    void SetScreenStoredTopRowFirst(bool topRowFirst) { m_screenTopRowFirst = topRowFirst; }
    bool IsScreenStoredTopRowFirst() const { return m_screenTopRowFirst; }
    /// The current window width in pixels (the viewport's).
    virtual int GetWindowWidth() const { return GetViewportWidth(); }
    /// The current window height in pixels (the viewport's).
    virtual int GetWindowHeight() const { return GetViewportHeight(); }

    /// Runs work on the render context: at once on the render thread, else at the next frame
    /// begin, in posting order. Safe from any thread and never blocks.
    virtual void RunWithRenderContextAsync(const Delegate<void()>& work);
    /// Runs every queued piece of work, including work queued while they run.
    virtual void RunPendingAsyncCalls() {}

    virtual void ClearDepthBuffer() {}
    /// The colour frames are cleared with.
    virtual void SetClearColour(Colour colour) = 0;
    Colour GetClearColour() const { return m_clearColour; }

    /// The filters that FILTER_DEFAULT stands for.
    virtual void SetTextureMagFilter(TEXTURE_FILTER_TYPES type) { m_magFilter = type; }
    virtual void SetTextureMinFilter(TEXTURE_FILTER_TYPES type) { m_minFilter = type; }
    virtual TEXTURE_FILTER_TYPES GetTextureMagFilter() const { return m_magFilter; }
    virtual TEXTURE_FILTER_TYPES GetTextureMinFilter() const { return m_minFilter; }
    /// The GL filter of the current magnification filter.
    virtual unsigned int GetPlatformMagFilter() const;
    /// The GL filter of the current minification filter.
    virtual unsigned int GetPlatformMinFilter() const;
    /// The GL wrap mode of the current S wrap type.
    virtual unsigned int GetPlatformWrapS() const;
    /// The GL wrap mode of the current T wrap type.
    virtual unsigned int GetPlatformWrapT() const;

    /// The framebuffer of the platform's view, used when the current binding cannot be read.
    virtual unsigned int TryGetHardwareRenderTarget() const { return 0; }

    /// The value itself for 2..13, else 1 (zero).
    virtual VantleBlendMode TranslateBlendModeToD3D(VantleBlendMode mode) const;
    /// The GL factor; values outside 1..11 give GL_ZERO.
    virtual unsigned int TranslateBlendModeToGL(VantleBlendMode mode) const;
    /// The value itself for 2..13, else 1 (zero).
    virtual VantleBlendMode TranslateD3DBlendMode(int mode) const;

    /// The texture name is not used: the wrap type becomes the manager's.
    virtual void SetTextureWrapS(unsigned int texture, TEXTURE_WRAP_TYPES type);
    virtual void SetTextureWrapT(unsigned int texture, TEXTURE_WRAP_TYPES type);
    TEXTURE_WRAP_TYPES GetTextureWrapS() const { return m_wrapS; }
    TEXTURE_WRAP_TYPES GetTextureWrapT() const { return m_wrapT; }

    /// Whether uploads of uncompressed textures build a mip chain.
    bool GetGenerateMipmaps() const { return m_generateMipmaps; }
    void SetGenerateMipmaps(bool generate) { m_generateMipmaps = generate; }

    /// The display lock; recursive. The render thread holds it from BeginFrame to SwapBuffers.
    void EnterCriticalSection() { m_displayLock.Enter(); }
    void LeaveCriticalSection() { m_displayLock.Leave(); }

    /// Records the render thread; the platform shell calls it on the main thread at start-up.
    static void SetRenderThreadID(AbstractGenericThread::ThreadID thread);
    /// True on the thread recorded by SetRenderThreadID (false until one is recorded).
    static bool IsRenderThread();

    /// Installed once by the shader programs' area; either pointer may be null.
    static void SetShaderProgramHooks(const ShaderProgramHooks& hooks);
    /// Loads the built-in 2D programs through the hooks (Init does); programs already loaded stay.
    /// Needs a current context and the bundle's file systems to find the sources.
    static void LoadBuiltInShaderPrograms();
    /// The location of a uniform of the bound program, through the hooks; -1 without them.
    static int FindBoundProgramUniform(const char* name);

    /// The GL magnification filter of a filter type (FILTER_DEFAULT: the manager's current one).
    static unsigned int GetPlatformMagFilter(TEXTURE_FILTER_TYPES type);
    /// The GL minification filter of a filter type (FILTER_DEFAULT: the manager's current one).
    static unsigned int GetPlatformMinFilter(TEXTURE_FILTER_TYPES type);

protected:
    /// The process-wide platform display manager; defined with the platform subclass.
    static DisplayManager& GetPlatformInstance();
    /// The device's side of SubmitDrawing; nothing by default.
    virtual void DoSubmitDrawing() {}

    Colour m_clearColour;
    Colour m_drawColour;
    VantleRectangleT<int> m_viewport;
    bool m_inFrame;
    bool m_swapping;
    CriticalSection m_displayLock;
    TEXTURE_FILTER_TYPES m_magFilter;
    TEXTURE_FILTER_TYPES m_minFilter;
    TEXTURE_WRAP_TYPES m_wrapS;
    TEXTURE_WRAP_TYPES m_wrapT;
    bool m_generateMipmaps;
    int m_nativeWidth;
    int m_nativeHeight;
    bool m_screenTopRowFirst = false;

private:
    u64 m_drawingSubmissions = 0;
    static std::atomic<DisplayManager*> s_instance;
    /// The process-wide display manager once GetInstance has made it; it is never made again.
    static std::atomic<DisplayManager*> s_platformInstance;
    /// Set when the process-wide display manager is destroyed.
    static std::atomic<bool> s_platformInstanceGone;
    static std::atomic<bool> s_renderThreadSet;
    static std::atomic<AbstractGenericThread::ThreadID> s_renderThread;
    static ShaderProgramHooks s_shaderProgramHooks;


    /// The manager that was the instance before this one; it is again once this one goes.
    DisplayManager* m_previousInstance;
};

} // namespace Vantle
