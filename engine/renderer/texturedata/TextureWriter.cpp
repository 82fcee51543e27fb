/*
 * Writes a texture block as a header followed by its pixel data. The header is built in memory and
 * ends with the size of every block, so the layers and levels are walked once to collect sizes and
 * pointers before anything reaches the file. The blocks are then written in that same order. The
 * overload that takes a source keeps it locked around all of this, because the collected pointers
 * refer to the source's own memory.
 */
#include "renderer/texturedata/TextureWriter.h"

#include "core/io/File.h"
#include "renderer/texturedata/TextureFileBytes.h"
#include "renderer/texturedata/TextureFileFormat.h"

#include <vector>

namespace
{
namespace TextureWriterLocal
{
typedef std::vector<u8> Bytes;

using Vantle::TextureFileBytes::PutU8;
using Vantle::TextureFileBytes::PutU16;
using Vantle::TextureFileBytes::PutU32;
} // namespace TextureWriterLocal
} // namespace

namespace Vantle
{

bool TextureWriter::WriteTex3Format(File& file, TextureSource::Data const& data)
{
    using namespace TextureWriterLocal;
    if (!file.CanWrite())
    {
        return false;
    }
    TextureInfo::DataInfo const& info = data.info;
    TextureInfo::PixelFormat const& format = info.pixelFormat;
    Bytes header;
    PutU32(header, TextureFileFormat::Tex3Format::kMagic);
    PutU8(header, format.compression.kind);
    PutU8(header, format.compression.subKind);
    PutU8(header, format.numberFormat.numberKind);
    PutU8(header, TextureInfo::NumberFormat::FileByteFromPacked(format.numberFormat.GetPackedByte()));
    for (TextureInfo::ChannelDescription const& channel : format.channels)
    {
        PutU8(header, channel.bits);
        PutU8(header, channel.GetTypeByte());
    }
    PutU32(header, info.type);
    PutU16(header, info.width);
    PutU16(header, info.height);
    PutU16(header, info.layers);
    PutU16(header, info.mipmaps);
    PutU32(header, info.originalWidth);
    PutU32(header, info.originalHeight);
    PutU32(header, data.auxValue);
    // Each list is preceded by its count, so an empty list still takes four bytes and the fields
    // after it can be found.
    PutU32(header, u32(data.auxPairs.size()));
    for (TextureSource::AuxPair const& pair : data.auxPairs)
    {
        PutU32(header, pair.first);
        PutU32(header, pair.second);
    }
    PutU32(header, u32(data.auxIndices.size()));
    for (u16 index : data.auxIndices)
    {
        PutU16(header, index);
    }

    struct Block
    {
        u8 const* bytes;
        unsigned size;
    };
    // Borrowed pointers, not copies: they stay usable only as long as the caller keeps the block
    // locked.
    std::vector<Block> blocks;
    for (unsigned layer = 0; layer < info.layers; ++layer)
    {
        // Levels run fastest: 2 layers of 3 levels give six sizes, all three of layer 0 before
        // those of layer 1.
        for (unsigned mip = 0; mip < info.mipmaps; ++mip)
        {
            Block block{nullptr, 0};
            block.bytes = data.GetLayer(layer, mip, block.size);
            // A missing block is written empty, so that the sizes still match what follows.
            if (!block.bytes)
            {
                block.size = 0;
            }
            blocks.push_back(block);
            PutU32(header, block.size);
        }
    }
    file.Write(header.data(), unsigned(header.size()));
    for (Block const& block : blocks)
    {
        // Empty blocks are skipped here, as their zero size in the header already accounts for
        // them.
        if (block.size > 0)
        {
            file.Write(block.bytes, block.size);
        }
    }
    return true;
}

bool TextureWriter::WriteTex3Format(File& file, SmartPtr<TextureSource> const& source)
{
    // The lock lasts until the function returns, which covers the write below; a null source also
    // ends in the false return.
    TextureSource::AutoLock lock(source);
    if (!lock.GetData())
    {
        return false;
    }
    return WriteTex3Format(file, *lock.GetData());
}

} // namespace Vantle
