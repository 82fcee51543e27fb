/*
 * Draws into an off-screen framebuffer whose colour image is a texture that later draws can
 * sample. BeginRender saves the bound framebuffer, the viewport and the top matrix and switches to
 * the target; drawing and Clear then act on it until EndRender puts the saved state back. Set
 * binds the colour texture along with a flipped texture matrix, and UnSet resets that matrix. A
 * device loss deletes the GL objects; the reset makes them again and refills the image from the
 * copy SaveCurrentFrameForRecreate took, if there is one.
 */
#include "renderer/Texture2DRenderTarget_OpenGL.h"

#include "renderer/DisplayManager.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2D_iPhone.h"
#include "renderer/texturedata/TextureDataBuffer.h"

#include <GLES2/gl2.h>

#include <memory>

namespace Vantle
{
namespace OpenGL
{

namespace
{
namespace Texture2DRenderTargetOpenGLLocal
{
// Colour channels run from 0 to 255 but glClearColor takes 0 to 1, so a channel of 51 becomes 51 /
// 255 = 0.2.
const float kChannelScale = 255.0f;
const size_t kBytesPerPixel = 4;
const float kResetTimeEstimate = 0.0001f;
// GL keeps an error flag per kind of error, so a few reads always empty the queue; the bound
// keeps a broken driver from holding the render thread.
const int kMaxPendingErrors = 32;
// Element 5 scales v, element 13 adds to it: v becomes 1 - v.
const int kTextureMatrixScaleV = 5;
const int kTextureMatrixOffsetV = 13;

// For v = 0.25 the matrix gives -1 * 0.25 + 1 = 0.75; u keeps its value because the rest stays
// identity.
_Matrix44<float> VerticalFlip()
{
    _Matrix44<float> flip = _Matrix44<float>::Identity;
    flip[kTextureMatrixScaleV] = -1.0f;
    flip[kTextureMatrixOffsetV] = 1.0f;
    return flip;
}

// Each glGetError call returns one flag and clears it, so after this loop the next error read
// speaks only for the calls made in between.
void DrainErrors()
{
    for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

/// The top matrix lives on the GL display manager only; other display managers have none.
DisplayManagerIphone* GLDisplay()
{
    return dynamic_cast<DisplayManagerIphone*>(DisplayManager::GetInstance());
}

void SetGLClearColour(Colour colour)
{
    glClearColor(colour.GetRed() / kChannelScale, colour.GetGreen() / kChannelScale, colour.GetBlue() / kChannelScale,
                 colour.GetAlpha() / kChannelScale);
}
} // namespace Texture2DRenderTargetOpenGLLocal
} // namespace

Texture2DRenderTarget_OpenGL::Texture2DRenderTarget_OpenGL(u32 width, u32 height)
    : Texture2DRenderTarget(width, height, 1), m_colourTexture(0), m_framebuffer(0), m_depthRenderbuffer(0),
      m_rendering(false), m_savedFramebuffer(0), m_savedViewport{0, 0, 0, 0},
      m_savedTopMatrix(_Matrix44<float>::Identity)
{
    CreateBuffers();
    Register();
}

Texture2DRenderTarget_OpenGL::~Texture2DRenderTarget_OpenGL()
{
    // EndRender has to come before DestroyBuffers: deleting a framebuffer that is still bound
    // makes GL fall back to binding 0, and the outer target would lose its place.
    ReleaseDeviceResource();
    if (m_rendering)
    {
        EndRender();
    }
    DestroyBuffers();
    // These globals are plain pointers, so they would dangle after this. They are cleared only if
    // they still name this target, as another texture may have been set since.
    if (g_CurrentlySetOpenGLTexture == this)
    {
        g_CurrentlySetOpenGLTexture = nullptr;
    }
    if (iPhone::g_CurrentlySetTexture == this)
    {
        iPhone::g_CurrentlySetTexture = nullptr;
    }
}

// Drains old errors first, so that the check after the query can only see a failure of the query
// itself and not one left by earlier drawing.
int Texture2DRenderTarget_OpenGL::ReadFramebufferBinding()
{
    Texture2DRenderTargetOpenGLLocal::DrainErrors();
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    if (glGetError() != GL_NO_ERROR)
    {
        binding = static_cast<GLint>(DisplayManager::GetInstance()->TryGetHardwareRenderTarget());
    }
    return binding;
}

void Texture2DRenderTarget_OpenGL::CreateBuffers()
{
    // Existing objects are kept, so a reset that no loss came before neither leaks names nor wipes
    // the image.
    if (m_colourTexture != 0 || m_framebuffer != 0)
    {
        return;
    }
    const GLint saved = ReadFramebufferBinding();
    const GLsizei width = m_info.width;
    const GLsizei height = m_info.height;

    glGenTextures(1, &m_colourTexture);
    glBindTexture(GL_TEXTURE_2D, m_colourTexture);
    // A null pointer reserves storage without filling it, so the pixels are undefined until
    // something is drawn or DeviceReset uploads the kept image.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    NoteContentUploaded();
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, which would leave
    // the texture incomplete. Clamping is needed too, since OpenGL ES 2 does not sample sizes that
    // are not powers of two with repeat.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenRenderbuffers(1, &m_depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderbuffer);
    // The depth buffer takes the same width and height as the texture, because OpenGL ES 2
    // requires all attachments of a framebuffer to match in size.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderbuffer);
    // An incomplete framebuffer draws nothing; nothing here can make it complete.
    glCheckFramebufferStatus(GL_FRAMEBUFFER);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
}

void Texture2DRenderTarget_OpenGL::DestroyBuffers()
{
    if (m_framebuffer != 0)
    {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_depthRenderbuffer != 0)
    {
        glDeleteRenderbuffers(1, &m_depthRenderbuffer);
    }
    if (m_colourTexture != 0)
    {
        glDeleteTextures(1, &m_colourTexture);
    }
    // Zero marks an object as absent. CreateBuffers, BeginRender, Set and
    // SaveCurrentFrameForRecreate rely on it, and it makes a second call here, such as the
    // destructor's after a device loss, do nothing.
    m_framebuffer = 0;
    m_depthRenderbuffer = 0;
    m_colourTexture = 0;
}

bool Texture2DRenderTarget_OpenGL::BeginRender(const _Vector3<float>&)
{
    // A second begin would overwrite what the first saved, and nothing could restore it.
    if (m_framebuffer == 0 || m_colourTexture == 0 || m_rendering)
    {
        return false;
    }
    DisplayManagerIphone* display = Texture2DRenderTargetOpenGLLocal::GLDisplay();
    if (display != nullptr)
    {
        // The caller's matrix belongs to the outer target, so drawing here starts from identity
        // and EndRender hands the saved one back.
        m_savedTopMatrix = display->GetTopMatrix();
        display->SetTopMatrix(_Matrix44<float>::Identity);
    }
    m_savedPixels.clear();
    // The binding and the viewport must be read before the two calls below replace them. If a 256
    // x 256 target begins inside a 1024 x 768 one, this keeps 0, 0, 1024, 768 for EndRender.
    m_savedFramebuffer = ReadFramebufferBinding();
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_info.width, m_info.height);
    m_rendering = true;
    return true;
}

// Nested targets have to end in the reverse order of their begins, because each one restores
// exactly what it found at its own begin.
void Texture2DRenderTarget_OpenGL::EndRender()
{
    Texture2DRenderTarget::EndRender();
    // Without a matching BeginRender nothing was replaced, so nothing is put back.
    if (!m_rendering)
    {
        return;
    }
    m_rendering = false;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_savedFramebuffer));
    m_savedFramebuffer = 0;
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    DisplayManagerIphone* display = Texture2DRenderTargetOpenGLLocal::GLDisplay();
    if (display != nullptr)
    {
        display->SetTopMatrix(m_savedTopMatrix);
    }
}

// Acts on whichever framebuffer is bound and does not bind this target's own, so it belongs
// between BeginRender and EndRender. Depth writing is switched on because glClear obeys the depth
// mask and would otherwise leave the old depths.
void Texture2DRenderTarget_OpenGL::Clear(Colour colour)
{
    DisplayManager* display = DisplayManager::GetInstance();
    const bool depthTest = display->GetDepthBuffer();
    const bool depthWrite = display->GetDepthBufferWrite();
    display->SetDepthBuffer(true);
    display->SetDepthBufferWrite(true);
    Texture2DRenderTargetOpenGLLocal::SetGLClearColour(colour);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame's own clear uses GL's clear colour, which must stay the display manager's.
    Texture2DRenderTargetOpenGLLocal::SetGLClearColour(display->GetClearColour());
    display->SetDepthBuffer(depthTest);
    display->SetDepthBufferWrite(depthWrite);
}

void Texture2DRenderTarget_OpenGL::Set(unsigned int* unit)
{
    g_CurrentlySetOpenGLTexture = this;
    iPhone::g_CurrentlySetTexture = this;
    if (m_colourTexture == 0)
    {
        return;
    }
    if (unit != nullptr)
    {
        // The counter names the next free unit: with 2 the texture goes to unit 2 and the caller
        // gets 3 back. A null pointer leaves the active unit as it is.
        glActiveTexture(GL_TEXTURE0 + *unit);
        ++*unit;
    }
    glBindTexture(GL_TEXTURE_2D, m_colourTexture);
    MatrixStack& textureStack = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_TEXTURE);
    textureStack.Reset();
    // The flip stays on the texture stack until UnSet resets it, so a Set without an UnSet would
    // leave the matrix flipped.
    textureStack.SetCurrent(Texture2DRenderTargetOpenGLLocal::VerticalFlip());
    MatrixManager::_UploadCurrentMatrices(true);
}

void Texture2DRenderTarget_OpenGL::UnSet(bool)
{
    g_CurrentlySetOpenGLTexture = nullptr;
    iPhone::g_CurrentlySetTexture = nullptr;
    MatrixManager::GetStack(MatrixManager::MATRIXSTACK_TEXTURE).Reset();
    MatrixManager::_UploadCurrentMatrices(true);
}

TextureSource::Data* Texture2DRenderTarget_OpenGL::GenerateData()
{
    TextureInfo::DataInfo info;
    info.pixelFormat = m_info.pixelFormat;
    info.width = m_info.width;
    info.height = m_info.height;
    info.originalWidth = m_info.width;
    info.originalHeight = m_info.height;
    std::unique_ptr<TextureDataBuffer> data(new TextureDataBuffer(info));
    // The order matters: if the layers cannot be made, BeginRender is not called, so no EndRender
    // is owed on this return.
    if (!data->GenerateLayers(false) || !BeginRender(_Vector3<float>()))
    {
        return nullptr;
    }
    unsigned int size = 0;
    u8* pixels = data->GetLayerWritable(0, 0, size);
    // Reads from this target because BeginRender has just bound its framebuffer.
    glReadPixels(0, 0, m_info.width, m_info.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EndRender();
    // The caller takes ownership of the buffer.
    return data.release();
}

void Texture2DRenderTarget_OpenGL::SaveCurrentFrameForRecreate()
{
    // Read between two draws of the target: inside one, the image is not finished.
    if (m_framebuffer == 0 || m_rendering)
    {
        return;
    }
    // The cast comes first so that the product is worked out in size_t. A 64 x 32 target needs 64
    // * 32 * 4 = 8192 bytes.
    m_savedPixels.resize(static_cast<size_t>(m_info.width) * m_info.height * Texture2DRenderTargetOpenGLLocal::kBytesPerPixel);
    const GLint saved = ReadFramebufferBinding();
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glReadPixels(0, 0, m_info.width, m_info.height, GL_RGBA, GL_UNSIGNED_BYTE, m_savedPixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
}

void Texture2DRenderTarget_OpenGL::DeviceLost(DisplayManager*)
{
    // The pixels in m_savedPixels are ordinary memory and survive this, ready for DeviceReset.
    DestroyBuffers();
}

void Texture2DRenderTarget_OpenGL::DeviceReset(DisplayManager*)
{
    CreateBuffers();
    if (m_savedPixels.empty() || m_colourTexture == 0)
    {
        SetDirty();
        return;
    }
    // The kept image goes back into the new colour texture: the target shows and samples as it
    // did before the loss, and what its owner drew need not be drawn again.
    glBindTexture(GL_TEXTURE_2D, m_colourTexture);
    // The rows were read bottom first and are uploaded in the same order, so no flip is needed.
    // The copy is not cleared here, so it can serve another loss too.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_info.width, m_info.height, GL_RGBA, GL_UNSIGNED_BYTE, m_savedPixels.data());
    NoteContentUploaded();
}

float Texture2DRenderTarget_OpenGL::DeviceResetGetTimeEstimate()
{
    return Texture2DRenderTargetOpenGLLocal::kResetTimeEstimate;
}

} // namespace OpenGL
} // namespace Vantle
