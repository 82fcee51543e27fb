/*
 * Moves linked program binaries between GL and byte vectors through two entry points looked up at
 * run time. Probe must run first with a context current: it sets the function pointers and the
 * flag that Upload and Download test before calling through them. Both transfers then judge
 * success by glGetError.
 */
#include "renderer/shaders/GLES2ProgramBinarySupport.h"

#include "core/base/ConsoleLog.h"
#include "renderer/ExtensionSupportTester.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>


namespace Vantle
{

namespace GLES2ProgramBinarySupportLocal
{
const char kExtension[] = "GL_OES_get_program_binary";
// Larger binaries are not kept: no driver makes them, and the cache file could not hold them.
const int kMaxBinaryLength = 64 * 1024 * 1024;
// Errors left by earlier calls are cleared, so a transfer reads only its own; GL keeps a few.
const int kMaxPendingErrors = 16;

// The count bounds the loop even if glGetError keeps returning an error.
void ClearErrors()
{
    for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}
} // namespace GLES2ProgramBinarySupportLocal

GLES2ProgramBinarySupport& GLES2ProgramBinarySupport::GetInstance()
{
    static GLES2ProgramBinarySupport s_instance;
    return s_instance;
}

bool GLES2ProgramBinarySupport::Probe()
{
    m_offered = false;
    GLint formats = 0;
    OpenGL::ExtensionSupportTester const& extensions = OpenGL::ExtensionSupportTester::GetInstance();
    bool const listed = !m_refusedForTesting && extensions.IsExtensionSupported(GLES2ProgramBinarySupportLocal::kExtension);
    // The format query and the two functions belong to the extension; eglGetProcAddress may return
    // a pointer for an unsupported function, so the pointers alone prove nothing.
    if (listed)
    {
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
        m_getProgramBinary = reinterpret_cast<GetProgramBinaryFunction>(eglGetProcAddress("glGetProgramBinaryOES"));
        m_programBinary = reinterpret_cast<ProgramBinaryFunction>(eglGetProcAddress("glProgramBinaryOES"));
    }
    // A driver can list the extension and still report zero formats, which counts as not offered.
    m_offered = listed && formats > 0 && m_getProgramBinary != nullptr && m_programBinary != nullptr;
    if (!m_offered && !m_toldUnavailable)
    {
        m_toldUnavailable = true;
        Vantle::ConsoleLog::WriteLine("The GL driver offers no program binaries: shader programs are compiled from their "
                              "sources and not cached.");
    }
    return m_offered;
}

bool GLES2ProgramBinarySupport::Upload(unsigned program, u32 format, std::vector<u8> const& binary) const
{
    // The size limit also keeps the cast to int below in range.
    if (!m_offered || binary.empty() || binary.size() > size_t(GLES2ProgramBinarySupportLocal::kMaxBinaryLength))
    {
        return false;
    }
    GLES2ProgramBinarySupportLocal::ClearErrors();
    m_programBinary(program, format, binary.data(), static_cast<int>(binary.size()));
    // A format or binary the driver refuses raises an error here and leaves the program unlinked.
    return glGetError() == GL_NO_ERROR;
}

// The format is set only on success. A failed transfer empties the vector, while the earlier
// returns leave it as it was.
bool GLES2ProgramBinarySupport::Download(unsigned program, u32& format, std::vector<u8>& binary) const
{
    if (!m_offered)
    {
        return false;
    }
    GLES2ProgramBinarySupportLocal::ClearErrors();
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (glGetError() != GL_NO_ERROR || length <= 0 || length > GLES2ProgramBinarySupportLocal::kMaxBinaryLength)
    {
        return false;
    }
    binary.assign(static_cast<size_t>(length), 0);
    GLint written = 0;
    GLenum binaryFormat = 0;
    m_getProgramBinary(program, length, &written, &binaryFormat, binary.data());
    if (glGetError() != GL_NO_ERROR || written <= 0 || written > length)
    {
        binary.clear();
        return false;
    }
    // The driver may write less than it announced: with 1000 bytes announced and 900 written, 900
    // are kept.
    binary.resize(static_cast<size_t>(written));
    format = binaryFormat;
    return true;
}

} // namespace Vantle
