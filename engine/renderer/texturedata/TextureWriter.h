#pragma once

#include "core/base/SmartPtr.h"
#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

class File;

/// Writes the engine's current ".tex" files, which TextureFileFormat::Tex3Format reads.
struct TextureWriter
{
    /// Writes the block's data info, auxiliary fields, block sizes and blocks
    /// (layer-major). False, with nothing written, when the file was not opened
    /// for writing; write results are not checked.
    static bool WriteTex3Format(File& file, TextureSource::Data const& data);
    /// Locks the source for the write; false when it yields no block.
    static bool WriteTex3Format(File& file, SmartPtr<TextureSource> const& source);
};

} // namespace Vantle
