#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

/// The driver's program-binary transfer (GL_OES_get_program_binary): whether the current context
/// offers it with at least one binary format, and the two transfers. Used on the GL thread only.
class GLES2ProgramBinarySupport
{
public:
    static GLES2ProgramBinarySupport& GetInstance();

    /// Asks the current context. When binaries are not offered this says so once per process,
    /// on standard error, and every transfer below fails.
    bool Probe();
    bool IsOffered() const { return m_offered; }

    /// Hands a stored binary to the program object; whether it linked is for the caller to ask.
    bool Upload(unsigned program, u32 format, std::vector<u8> const& binary) const;
    /// The linked program's binary and its format; false when there is none.
    bool Download(unsigned program, u32& format, std::vector<u8>& binary) const;

    /// Makes the next Probe find nothing, as on a driver without binaries (for tests).
    void SetRefusedForTesting(bool refused) { m_refusedForTesting = refused; }

private:
    GLES2ProgramBinarySupport() = default;

    typedef void (*GetProgramBinaryFunction)(unsigned, int, int*, unsigned*, void*);
    typedef void (*ProgramBinaryFunction)(unsigned, unsigned, void const*, int);

    bool m_offered = false;
    bool m_toldUnavailable = false;
    bool m_refusedForTesting = false;
    GetProgramBinaryFunction m_getProgramBinary = nullptr;
    ProgramBinaryFunction m_programBinary = nullptr;
};

} // namespace Vantle
