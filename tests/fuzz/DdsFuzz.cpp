// DirectDraw Surface files, read and converted for upload whatever their header declares.
#include "fuzz/support/TextureBlocks.h"
#include "renderer/texturedata/DDSFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::unique_ptr<Vantle::TextureSource::Data> block(
        Vantle::TextureFileFormat::DDSFormat::Read(data, static_cast<unsigned>(size)));
    if (block)
    {
        FuzzSupport::UseTextureBlock(*block);
    }
    return 0;
}
