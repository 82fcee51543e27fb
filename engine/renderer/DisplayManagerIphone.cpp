/*
 * Carries out the display manager's work with OpenGL ES calls and remembers the state it sets, so
 * that unchanged blend settings cost no call. BeginFrame takes the display lock, clears the screen
 * and runs queued work; EndFrame marks the drawing as closed; SwapBuffers presents through a hook
 * and gives the lock back. Threads other than the render thread add work to a linked queue without
 * locking, and the next frame that opens drains it. The GL calls need a current context.
 */
#include "renderer/DisplayManagerIphone.h"

#include <GLES2/gl2.h>

#include <utility>

namespace
{
namespace DisplayManagerIphoneLocal
{
const int kDefaultRenderWidth = 640;
const int kDefaultRenderHeight = 480;
const unsigned int kMaxAlphaRef = 255;
const float kChannelScale = 1.0f / 255.0f;
const float kClearDepth = 1.0f;
const int kMatrixElementCount = 16;

// Indexed by VantleComparison, from NEVER at 0 to ALWAYS at 7, so both orders must stay in step.
// LESSEQUAL, 3, picks GL_LEQUAL.
const unsigned int kGLComparisons[] = {
    GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS,
};
const int kGLComparisonCount = static_cast<int>(sizeof(kGLComparisons) / sizeof(kGLComparisons[0]));

unsigned int DepthComparison(Vantle::VantleComparison func)
{
    const int index = func;
    return index >= 0 && index < kGLComparisonCount ? kGLComparisons[index] : GL_LESS;
}

// Compares exactly, with no tolerance, so a matrix that is off by a rounding error counts as
// rotated in BeginFrame.
bool IsIdentity(const _Matrix44<float>& matrix)
{
    for (int element = 0; element < kMatrixElementCount; ++element)
    {
        if (matrix[element] != _Matrix44<float>::Identity[element])
        {
            return false;
        }
    }
    return true;
}

void SetCapability(unsigned int capability, bool enable)
{
    if (enable)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

void ClearColourOf(Colour colour)
{
    glClearColor(colour.GetRed() * kChannelScale, colour.GetGreen() * kChannelScale,
                 colour.GetBlue() * kChannelScale, colour.GetAlpha() * kChannelScale);
}
} // namespace DisplayManagerIphoneLocal
} // namespace

namespace Vantle
{

DisplayManager& DisplayManager::GetPlatformInstance()
{
    // Built on the first call and destroyed at exit. This local object hides the class's atomic
    // pointer of the same name, which GetInstance sets.
    static DisplayManagerIphone s_platformInstance;
    return s_platformInstance;
}

// The queue starts with one empty node that is both head and tail, so a poster always has a node
// to link behind, even when nothing is queued.
DisplayManagerIphone::DisplayManagerIphone()
    : m_topMatrix(_Matrix44<float>::Identity), m_srcBlend(VANTLEBLEND_NONE), m_destBlend(VANTLEBLEND_NONE),
      m_srcBlendAlpha(VANTLEBLEND_NONE), m_destBlendAlpha(VANTLEBLEND_NONE), m_asyncHead(new AsyncCallNode{}),
      m_asyncTail(m_asyncHead), m_cullMode(VANTLECULL_NONE), m_alphaBlend(false), m_depthTest(false),
      m_depthWrite(false), m_depthFunc(VANTLECOMPARISON_LESSEQUAL), m_alphaTest(false),
      m_alphaFunc(VANTLECOMPARISON_GREATER), m_alphaRef(0),
      m_renderWidth(DisplayManagerIphoneLocal::kDefaultRenderWidth),
      m_renderHeight(DisplayManagerIphoneLocal::kDefaultRenderHeight), m_swapBuffersHook()
{
}

// Work still queued is dropped without being run. Draining frees all nodes but the last, which is
// deleted separately.
DisplayManagerIphone::~DisplayManagerIphone()
{
    Delegate<void()> discarded;
    while (DequeueAsyncCall(discarded))
    {
        discarded.Reset();
    }
    delete m_asyncHead;
}

void DisplayManagerIphone::Init(void*, const char*, bool)
{
    DisplayManagerIphoneLocal::ClearColourOf(m_clearColour);
    glClearDepthf(DisplayManagerIphoneLocal::kClearDepth);
    m_alphaFunc = VANTLECOMPARISON_GREATER;
    // A cached source factor no call would set makes sure the blend function reaches GL.
    m_srcBlend = VANTLEBLEND_ZERO;
    SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    // The culled face is fixed here once; SetCullMode afterwards changes only which winding counts
    // as front.
    glCullFace(GL_BACK);
    LoadBuiltInShaderPrograms();
}

void DisplayManagerIphone::BeginFrame()
{
    // Any top matrix but the identity swaps the sides: 640 by 480 becomes a viewport 480 wide and
    // 640 high. This replaces whatever rectangle SetWindowSize or SetNativeResolution stored.
    if (DisplayManagerIphoneLocal::IsIdentity(m_topMatrix))
    {
        m_viewport = VantleRectangleT<int>(0, 0, m_renderWidth, m_renderHeight);
    }
    else
    {
        m_viewport = VantleRectangleT<int>(0, 0, m_renderHeight, m_renderWidth);
    }
    EnterCriticalSection();
    // A frame that is already open keeps its drawing; the extra lock level is released by the
    // extra SwapBuffers the caller owes.
    if (m_inFrame)
    {
        return;
    }
    m_inFrame = true;
    // glClear obeys the depth mask, so without this a frame that follows disabled depth writes
    // would keep its old depth values.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    m_depthFunc = VANTLECOMPARISON_LESSEQUAL;
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, GetViewportWidth(), GetViewportHeight());
    // Runs after the clear, so anything the queued work draws stays in the frame, and it runs with
    // the display lock held.
    RunPendingAsyncCalls();
}

// The lock stays held until SwapBuffers. Once the flag is down, the next BeginFrame clears and
// starts afresh.
void DisplayManagerIphone::EndFrame()
{
    m_inFrame = false;
}

void DisplayManagerIphone::DoSubmitDrawing()
{
    glFlush();
}

void DisplayManagerIphone::SwapBuffers()
{
    // The flag keeps a hook that swaps again from presenting twice and leaving the lock twice.
    if (m_swapping)
    {
        return;
    }
    m_swapping = true;
    if (m_swapBuffersHook)
    {
        m_swapBuffersHook();
    }
    m_swapping = false;
    // Releases one level for one BeginFrame, with or without a hook, so it must run on the thread
    // that began the frame. Two BeginFrame calls need two swaps.
    LeaveCriticalSection();
}

void DisplayManagerIphone::SetDrawColour(Colour colour)
{
    if (colour != m_drawColour)
    {
        m_drawColour = colour;
    }
}

void DisplayManagerIphone::SetDepthBuffer(bool enable)
{
    m_depthTest = enable;
    DisplayManagerIphoneLocal::SetCapability(GL_DEPTH_TEST, enable);
}

void DisplayManagerIphone::SetDepthBufferWrite(bool enable)
{
    m_depthWrite = enable;
    glDepthMask(enable ? GL_TRUE : GL_FALSE);
}

void DisplayManagerIphone::SetDepthFunc(VantleComparison func)
{
    m_depthFunc = func;
    glDepthFunc(DisplayManagerIphoneLocal::DepthComparison(func));
}

// OpenGL ES 2.0 has no fixed alpha test, so the setting is only remembered.
void DisplayManagerIphone::SetAlphaTest(bool enable)
{
    m_alphaTest = enable;
}

void DisplayManagerIphone::SetAlphaFunc(VantleComparison func, unsigned int ref)
{
    m_alphaFunc = func;
    // Caps the reference at 255, so 300 is stored as 255.
    m_alphaRef = ref <= DisplayManagerIphoneLocal::kMaxAlphaRef ? ref : DisplayManagerIphoneLocal::kMaxAlphaRef;
}

void DisplayManagerIphone::SetCullMode(VantleCullMode mode)
{
    switch (mode)
    {
    case VANTLECULL_NONE:
        glDisable(GL_CULL_FACE);
        break;
    case VANTLECULL_CCW:
        glEnable(GL_CULL_FACE);
        // Clockwise faces become the front, so counter-clockwise ones are the back faces that get
        // culled.
        glFrontFace(GL_CW);
        break;
    case VANTLECULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        break;
    default:
        // An unknown mode leaves both GL and the remembered mode as they were.
        return;
    }
    m_cullMode = mode;
}

void DisplayManagerIphone::SetSrcDestBlend(VantleBlendMode src, VantleBlendMode dst, VantleBlendMode srcAlpha,
                                           VantleBlendMode dstAlpha)
{
    // Skips the GL call when all four factors match the remembered ones. Code that sets the blend
    // function directly would make this memory stale and a needed call could be skipped.
    if (src == m_srcBlend && dst == m_destBlend && srcAlpha == m_srcBlendAlpha && dstAlpha == m_destBlendAlpha)
    {
        return;
    }
    m_srcBlend = src;
    m_destBlend = dst;
    m_srcBlendAlpha = srcAlpha;
    m_destBlendAlpha = dstAlpha;
    glBlendFuncSeparate(TranslateBlendModeToGL(src), TranslateBlendModeToGL(dst), TranslateBlendModeToGL(srcAlpha),
                        TranslateBlendModeToGL(dstAlpha));
}

void DisplayManagerIphone::SetAlphaBlend(bool enable)
{
    // The remembered value starts false, matching GL's initial state, so skipping a first call
    // that disables blending is correct.
    if (enable == m_alphaBlend)
    {
        return;
    }
    DisplayManagerIphoneLocal::SetCapability(GL_BLEND, enable);
    m_alphaBlend = enable;
}

void DisplayManagerIphone::RunWithRenderContextAsync(const Delegate<void()>& work)
{
    // On the render thread the work runs at once, ahead of anything still queued.
    if (IsRenderThread())
    {
        if (work)
        {
            work();
        }
        return;
    }
    // The work is in the node before the node is published. Taking the tail with one swap
    // means a poster only ever touches the node it swapped out, which the render thread frees
    // only after the poster has linked it, so no node is used after it was freed.
    AsyncCallNode* node = new AsyncCallNode{{nullptr}, work};
    AsyncCallNode* previous = m_asyncTail.exchange(node, std::memory_order_acq_rel);
    // The release pairs with the acquire in DequeueAsyncCall, so the reader sees a complete node.
    // Until this store the queue seems to end at the previous node, and this work waits for a
    // later drain.
    previous->next.store(node, std::memory_order_release);
}

// The node whose work is taken becomes the new empty head. With an empty node followed by A and B,
// the first call takes A's work, frees the empty node and keeps A in its place. Head reading,
// freeing and moving are separate steps, so only one thread at a time may dequeue.
bool DisplayManagerIphone::DequeueAsyncCall(Delegate<void()>& work)
{
    AsyncCallNode* next = m_asyncHead->next.load(std::memory_order_acquire);
    if (next == nullptr)
    {
        return false;
    }
    work = std::move(next->work);
    delete m_asyncHead;
    m_asyncHead = next;
    return true;
}

void DisplayManagerIphone::RunPendingAsyncCalls()
{
    Delegate<void()> work;
    // Each item leaves the queue before it runs, so work that drains the queue itself goes on with
    // the next item instead of repeating its own.
    while (DequeueAsyncCall(work))
    {
        if (work)
        {
            work();
        }
        // Lets go of what the finished work holds before the next item is fetched.
        work.Reset();
    }
}

void DisplayManagerIphone::ClearDepthBuffer()
{
    // Has no effect while depth writes are off, because the depth mask also governs clears.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void DisplayManagerIphone::SetClearColour(Colour colour)
{
    m_clearColour = colour;
    DisplayManagerIphoneLocal::ClearColourOf(colour);
}

// Makes no GL call; the size takes effect when the next BeginFrame builds the viewport.
void DisplayManagerIphone::SetRenderResolution(int width, int height)
{
    m_renderWidth = width;
    m_renderHeight = height;
}

} // namespace Vantle
