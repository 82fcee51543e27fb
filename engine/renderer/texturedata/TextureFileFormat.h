#pragma once

#include "core/base/Types.h"
#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

/// Readers of texture files. Each takes the whole file in memory and returns
/// a new block (owned by the caller) or null when the file is not its kind or
/// is inconsistent. The blocks of the ".tex" readers point into the caller's
/// bytes, so the file must stay loaded until the block is destroyed.
namespace TextureFileFormat
{
    typedef TextureSource::Data* (*ReadFunction)(void const* bytes, unsigned size);

    /// Current ".tex" files: a full data info, auxiliary lists and any number of layers and levels.
    struct Tex3Format
    {
        /// Bytes 54 45 58 01 ("TEX" 1) read little-endian.
        static const u32 kMagic = 0x01584554u;
        static TextureSource::Data* Read(void const* bytes, unsigned size);
    };

    /// Older ".tex" files: 16-byte header with a format word, one block holding every level.
    struct Tex2Format
    {
        static const unsigned kHeaderSize = 16;
        static const u16 kVersion = 4;
        static TextureSource::Data* Read(void const* bytes, unsigned size);
    };

    /// Oldest ".tex" files: 12-byte header with a format code 0-17, one block.
    struct Tex1Format
    {
        static const unsigned kHeaderSize = 12;
        static TextureSource::Data* Read(void const* bytes, unsigned size);
    };

    /// The readers in the order the texture loader tries them on a whole file. The vector-image
    /// (SVG) reader lives above this library: its place in the order calls whatever reader
    /// RegisterVectorImageReader installed, and claims nothing while there is none.
    extern ReadFunction const kReaders[];
    extern unsigned const kReaderCount;

    /// Installs the vector-image reader (null removes it). The vector-image area calls this
    /// from a static object, before any texture is read.
    void RegisterVectorImageReader(ReadFunction reader);

    /// The block of the first reader in kReaders that claims the file, or null.
    TextureSource::Data* ReadWithFirstReader(void const* bytes, unsigned size);
} // namespace TextureFileFormat

} // namespace Vantle
