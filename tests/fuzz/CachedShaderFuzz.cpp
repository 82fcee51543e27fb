// Shader program-binary cache files: paths, digests, the binary and the uniform records, every
// count and length declared by the file.
#include "renderer/shaders/GLES2ProgramBinaryFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::GLES2ProgramBinaryFile file;
    if (file.Read(data, static_cast<u32>(size)))
    {
        // What was read writes back: a round trip touches every field the reader kept.
        file.Write();
    }
    return 0;
}
