// The engine's ".tex" files in all three versions, each reader given every input.
#include "fuzz/support/TextureBlocks.h"
#include "renderer/texturedata/TextureFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    namespace TFF = Vantle::TextureFileFormat;
    for (TFF::ReadFunction read : {&TFF::Tex3Format::Read, &TFF::Tex2Format::Read, &TFF::Tex1Format::Read})
    {
        std::unique_ptr<Vantle::TextureSource::Data> block(read(data, static_cast<unsigned>(size)));
        if (block)
        {
            FuzzSupport::UseTextureBlock(*block);
        }
    }
    return 0;
}
