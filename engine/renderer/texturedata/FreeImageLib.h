#pragma once

#include "renderer/texturedata/TextureSource.h"

#include <string>

namespace Vantle
{
namespace TextureFileFormat
{

/// Picture files read through FreeImage: PNG, JPEG, Targa and GIF. The block
/// owns the decoded bitmap; its rows are top row first and packed.
struct FreeImageLib
{
    /// Why the last read on this thread refused a picture for its size (its
    /// declared width and height and the limits), or empty when it did not.
    static std::string const& GetLastRefusal();

    /// Same as ReadFormat.
    static TextureSource::Data* Read(void const* bytes, unsigned size);
    /// Null for an unknown, unsupported or unreadable file, a bitmap without
    /// pixels, an unsupported colour or image type, or a picture beyond
    /// TextureLimits (palette and grey pictures count as widened to 32 bits).
    static TextureSource::Data* ReadFormat(void const* bytes, unsigned size);

    /// Initialises FreeImage once per process (de-initialised at exit); every
    /// user of FreeImage calls this first.
    static void Initialise();
};

} // namespace TextureFileFormat
} // namespace Vantle
