#include "renderer/2D/ScreenPicture.h"

#include "renderer/FragmentCounter.h"
#include "renderer/MatrixManager.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace
{
namespace ScreenPictureLocal
{
/// OpenGL ES 3 blits between framebuffers.
const int kBlittingMajorVersion = 3;
/// The GL keeps a few error flags at most.
const int kMostEarlierErrors = 8;

/// Takes the GL's pending error flags.
void TakeErrors()
{
    for (int flag = 0; flag < kMostEarlierErrors && glGetError() != GL_NO_ERROR; ++flag)
    {
    }
}

/// Whether the context blits, and whether its textures take the window surfaces' byte order
/// (blue, green, red, alpha), asked once.
struct Abilities
{
    bool m_blits = false;
    bool m_bgra = false;
};

Abilities const& GetAbilities()
{
    static Abilities const s_abilities = [] {
        Abilities abilities;
        // OpenGL ES 2 does not know the question and leaves the answer alone (with an error
        // that is taken here, not left for whoever asks next).
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        TakeErrors();
        abilities.m_blits = major >= kBlittingMajorVersion;
        char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
        abilities.m_bgra = extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
        return abilities;
    }();
    return s_abilities;
}
} // namespace ScreenPictureLocal
} // namespace

namespace Vantle
{

ScreenPicture::~ScreenPicture()
{
    Release();
}

bool ScreenPicture::ContextBlits()
{
    return ScreenPictureLocal::GetAbilities().m_blits;
}

bool ScreenPicture::CanCopyOntoBoundTarget()
{
    if (!ContextBlits() || glIsEnabled(GL_SCISSOR_TEST) || glIsEnabled(GL_DEPTH_TEST))
    {
        // The GL writes depth only while the depth test is on: off, neither matters.
        return false;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    return samples == 0;
}

bool ScreenPicture::BoundTargetStoredTopRowFirst(bool screenTopRowFirst)
{
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    return target == 0 && screenTopRowFirst;
}

void ScreenPicture::Release()
{
    if (m_framebuffer != 0)
    {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_texture != 0)
    {
        glDeleteTextures(1, &m_texture);
    }
    m_framebuffer = 0;
    m_texture = 0;
    m_width = 0;
    m_height = 0;
}

bool ScreenPicture::Prepare(int width, int height, bool upsideDown)
{
    if (m_framebuffer != 0 && width == m_width && height == m_height && upsideDown == m_upsideDown &&
        glIsFramebuffer(m_framebuffer))
    {
        return true;
    }
    Release();
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // A window system's surfaces hold blue, green, red, alpha; framebuffers a program makes hold
    // red, green, blue, alpha as a rule. Of one format, the copy keeps the bytes (and the driver
    // writes the picture as it writes the target).
    GLenum const format = upsideDown && ScreenPictureLocal::GetAbilities().m_bgra ? GL_BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    bool const complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    if (!complete)
    {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    m_upsideDown = upsideDown;
    return true;
}

void ScreenPicture::BeginDrawing(_Matrix44<float> const& scale, FragmentCounter* fragments)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_savedTarget);
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    glClear(GL_COLOR_BUFFER_BIT);
    // The draws into the picture are counted against its own size.
    m_fragments = fragments;
    if (m_fragments != nullptr)
    {
        m_savedCountedSize[0] = m_fragments->GetScreenWidth();
        m_savedCountedSize[1] = m_fragments->GetScreenHeight();
        m_fragments->SetScreenSize(m_width, m_height);
    }
    // Upside down, the picture's first row is the screen's top one.
    m_savedProjection = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION);
    _Matrix44<float> flip = _Matrix44<float>::Identity;
    flip.m[5] = m_upsideDown ? -1.0f : 1.0f;
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, m_savedProjection * scale * flip);
    MatrixManager::_UploadCurrentMatrices(false);
}

void ScreenPicture::BeginDrawingPart(_Matrix44<float> const& scale, FragmentCounter* fragments, int x, int y,
                                     int width, int height)
{
    // The scissor counts in the framebuffer's rows, as the picture stores them; so does the
    // counter once the projection has turned the rows.
    int const row = StoredRow(y, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, row, width, height);
    m_drawingPart = true;
    BeginDrawing(scale, fragments);
    if (m_fragments != nullptr)
    {
        m_fragments->SetPart(x, row, width, height);
    }
}

void ScreenPicture::EndDrawing()
{
    if (m_drawingPart)
    {
        glDisable(GL_SCISSOR_TEST);
        m_drawingPart = false;
        if (m_fragments != nullptr)
        {
            m_fragments->ClearPart();
        }
    }
    if (m_fragments != nullptr)
    {
        m_fragments->SetScreenSize(m_savedCountedSize[0], m_savedCountedSize[1]);
        m_fragments = nullptr;
    }
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, m_savedProjection);
    MatrixManager::_UploadCurrentMatrices(false);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_savedTarget));
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
}

bool ScreenPicture::CopyInto(ScreenPicture const& to, int x, int y, int width, int height, int toX, int toY) const
{
    if (to.m_upsideDown != m_upsideDown || to.m_framebuffer == 0)
    {
        return false;
    }
    ScreenPictureLocal::TakeErrors();
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.m_framebuffer);
    // Both store their rows the same way: the rows are copied as they lie.
    int const fromRow = StoredRow(y, height);
    int const toRow = to.StoredRow(toY, height);
    glBlitFramebuffer(x, fromRow, x + width, fromRow + height, toX, toRow, toX + width, toRow + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bool const copied = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return copied;
}

bool ScreenPicture::CopyTo(unsigned int target, int x, int y, int width, int height, int toX, int toY) const
{
    // Errors left by earlier calls are not the blit's.
    ScreenPictureLocal::TakeErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Stored upside down, the rows run the other way: the blit turns them back as it copies.
    int const firstRow = m_upsideDown ? m_height - y : y;
    int const endRow = m_upsideDown ? m_height - y - height : y + height;
    glBlitFramebuffer(x, firstRow, x + width, endRow, toX, toY, toX + width, toY + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bool const copied = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return copied;
}

} // namespace Vantle
