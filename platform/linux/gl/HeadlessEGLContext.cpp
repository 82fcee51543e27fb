/*
 * Opens an OpenGL ES 2.0 context without a window, drawing into a pbuffer or, failing that, into a
 * framebuffer object of the same size. Construction runs the steps through Create; a failure
 * leaves its reason in m_error, and Destroy takes back whatever was made. The EGL display is
 * shared, while the context, surface and GL buffers belong to one object. GL calls act on the
 * context current on the calling thread, so MakeCurrent comes before the buffers are set up and
 * again before they are deleted.
 */
#include "platform/linux/gl/HeadlessEGLContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace
{
namespace HeadlessEGLContextLocal
{
// Defined by EGL_MESA_platform_surfaceless; repeated here for headers that predate it.
const EGLenum kPlatformSurfacelessMesa = 0x31DD;

// The surfaceless display is shared by every context of the process and never terminated:
// terminating it would pull it away from contexts other tests still hold.
EGLDisplay GetSurfacelessDisplay(std::string& error)
{
    // The display is looked for once per process. A failure is remembered too, so later calls get
    // the same error text without another attempt.
    static EGLDisplay s_display = EGL_NO_DISPLAY;
    static std::string s_error;
    static bool s_tried = false;
    if (!s_tried)
    {
        s_tried = true;
        // Asked without a display, EGL lists its client extensions, or answers null where it does
        // not support that query. The list is checked before the function is looked up, because
        // eglGetProcAddress may return an address for a function that is not supported.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (clientExtensions == nullptr || std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") == nullptr)
        {
            s_error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        }
        else
        {
            PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT"));
            EGLDisplay display = getPlatformDisplay != nullptr
                                     ? getPlatformDisplay(kPlatformSurfacelessMesa, EGL_DEFAULT_DISPLAY, nullptr)
                                     : EGL_NO_DISPLAY;
            EGLint major = 0;
            EGLint minor = 0;
            // The display is stored only once initialised, so callers get either a usable display
            // or EGL_NO_DISPLAY.
            if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE)
            {
                s_error = "the surfaceless EGL display could not be initialised";
            }
            else
            {
                s_display = display;
            }
        }
    }
    error = s_error;
    return s_display;
}
} // namespace HeadlessEGLContextLocal
} // namespace

namespace Vantle
{

// The handles start as "none" so that Destroy can run after a failure at any step of Create.
// Construction does not report failure by itself; m_error survives Destroy and keeps the reason.
HeadlessEGLContext::HeadlessEGLContext(int width, int height)
    : m_width(width), m_height(height), m_display(EGL_NO_DISPLAY), m_context(EGL_NO_CONTEXT),
      m_surface(EGL_NO_SURFACE), m_framebuffer(0), m_colourBuffer(0), m_depthBuffer(0), m_current(false)
{
    if (!Create())
    {
        Destroy();
    }
}

HeadlessEGLContext::~HeadlessEGLContext()
{
    Destroy();
}

bool HeadlessEGLContext::Create()
{
    m_display = HeadlessEGLContextLocal::GetSurfacelessDisplay(m_error);
    if (m_display == EGL_NO_DISPLAY)
    {
        return false;
    }
    // The bound API is state of the thread and decides what kind of context eglCreateContext
    // makes, so it is set for each context.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
    {
        m_error = "EGL cannot bind the OpenGL ES API";
        return false;
    }

    // The sizes are minimums, so the chosen configuration may have more bits than asked.
    const EGLint pbufferConfigAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                              EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                              EGL_DEPTH_SIZE, 16, EGL_NONE};
    // The surface type is given as 0 because leaving it out means EGL_WINDOW_BIT, which would
    // exclude configurations that cannot draw to windows.
    const EGLint anyConfigAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as well.
    const bool pbuffer = eglChooseConfig(m_display, pbufferConfigAttributes, &config, 1, &configCount) == EGL_TRUE &&
                         configCount > 0;
    if (!pbuffer && (eglChooseConfig(m_display, anyConfigAttributes, &config, 1, &configCount) != EGL_TRUE ||
                     configCount == 0))
    {
        m_error = "EGL offers no OpenGL ES 2.0 configuration";
        return false;
    }

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT)
    {
        m_error = "EGL could not create an OpenGL ES 2.0 context";
        return false;
    }
    // If the pbuffer cannot be created, m_surface is EGL_NO_SURFACE and the framebuffer object
    // below takes over, just as when no pbuffer configuration was found.
    if (pbuffer)
    {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
    }
    // This has to precede the GL calls below. With no surface it succeeds only where EGL supports
    // surfaceless contexts.
    if (!MakeCurrent())
    {
        m_error = "the headless OpenGL ES context could not be made current";
        return false;
    }
    if (m_surface == EGL_NO_SURFACE && !CreateFramebufferObject())
    {
        m_error = "the headless framebuffer object is incomplete";
        return false;
    }
    // A context first made current without a surface starts with an empty viewport, so the size is
    // set here for both kinds of target.
    glViewport(0, 0, m_width, m_height);
    return true;
}

// Needs the context current. The framebuffer stays bound on return so that drawing lands in it;
// without a surface, framebuffer 0 has nothing behind it, so code that binds another framebuffer
// has to come back to m_framebuffer.
bool HeadlessEGLContext::CreateFramebufferObject()
{
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenTextures(1, &m_colourBuffer);
    glBindTexture(GL_TEXTURE_2D, m_colourBuffer);
    // The null pointer allocates the pixels without filling them, so their content is undefined
    // until the first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourBuffer, 0);
    glGenRenderbuffers(1, &m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, m_width, m_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// m_current holds the result of this object's last call and does not change when another context
// takes over the thread.
bool HeadlessEGLContext::MakeCurrent()
{
    if (m_context == EGL_NO_CONTEXT)
    {
        return false;
    }
    m_current = eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
    return m_current;
}

// Unbinds whatever context is current on the thread, even one of another object, which then has to
// be made current again before use.
void HeadlessEGLContext::ReleaseCurrent()
{
    if (m_display != EGL_NO_DISPLAY)
    {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    m_current = false;
}

// Can run on a partly built object and more than once, since each handle is reset after its
// release. The display is left alone because other contexts share it.
void HeadlessEGLContext::Destroy()
{
    // GL names can be deleted only with their context current. If that fails, the buffers go with
    // the context, which shares its objects with no other.
    if (m_context != EGL_NO_CONTEXT && MakeCurrent())
    {
        if (m_framebuffer != 0)
        {
            glDeleteFramebuffers(1, &m_framebuffer);
            glDeleteTextures(1, &m_colourBuffer);
            glDeleteRenderbuffers(1, &m_depthBuffer);
        }
    }
    m_framebuffer = 0;
    m_colourBuffer = 0;
    m_depthBuffer = 0;
    // Released first because EGL puts off destroying a surface or context while it is still
    // current.
    ReleaseCurrent();
    if (m_surface != EGL_NO_SURFACE)
    {
        eglDestroySurface(m_display, m_surface);
        m_surface = EGL_NO_SURFACE;
    }
    if (m_context != EGL_NO_CONTEXT)
    {
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
    }
}

} // namespace Vantle
