// Atlas files: the reader checks the whole file, then a page takes each checked block and packs
// a picture into its tree, so indices, rectangles and child links from the file are all used.
#include "core/streams/DataStreamReader.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasFile.h"
#include "renderer/atlas/TextureAtlasPage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::DataStreamReader reader(data, static_cast<u32>(size), Vantle::Endian::ENDIANNESS_LITTLE);
    Vantle::TextureAtlasFile file;
    std::string error;
    if (!file.Read(reader, error))
    {
        return 0;
    }
    // A small mode keeps the page buffers of large declared pages cheap.
    Vantle::TextureAtlasTextureMode const mode = Vantle::ATLAS_TEXTURE_MODE_A8;
    Vantle::SmartPtr<Vantle::TextureAtlas> atlas(new Vantle::TextureAtlas(file.pageWidth, file.pageHeight, 1, mode, false, 1));
    std::vector<u8> const pixels(3 * 2, 0x5A);
    for (Vantle::TextureAtlasFile::Page const& block : file.pages)
    {
        for (u32 multiplier : {1u, 3u})
        {
            Vantle::TextureAtlasPage page(file.pageWidth, file.pageHeight, &atlas->GetSection(), mode, atlas.Get());
            page.LoadBlock(block, multiplier);
            page.AddTexture(pixels.data(), 3, 2, Vantle::TextureAtlasRecHashType(1, 0), 1);
        }
    }
    return 0;
}
