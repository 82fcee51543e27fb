// Whole texture files through the loader's reader table, in its order: the ".tex" forms, DDS and
// last the picture files (PNG, JPEG, Targa, GIF) under the picture limits.
#include "fuzz/support/TextureBlocks.h"
#include "renderer/texturedata/TextureFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::unique_ptr<Vantle::TextureSource::Data> block(
        Vantle::TextureFileFormat::ReadWithFirstReader(data, static_cast<unsigned>(size)));
    if (block)
    {
        FuzzSupport::UseTextureBlock(*block);
    }
    return 0;
}
