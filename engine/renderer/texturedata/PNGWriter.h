#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

class File;
class TextureSource;

/// Writes 32-bit pixels (bytes blue, green, red, alpha; rows packed) as a PNG
/// file. With `topDown` the first row in memory is the top row of the picture,
/// else the bottom row. False for a file that is not open for writing, for a
/// non-positive size or for pixels FreeImage cannot take.
bool WritePNGFile(unsigned char* bits, int width, int height, File& file, bool topDown);

/// Writes layer 0, level 0 of the source, converted to 32 bits, as a PNG file
/// whose bottom row is the first row in memory. False when the source yields no
/// pixels (or fewer bytes than its size needs) or the file is not writable.
bool WritePNGFile(SmartPtr<TextureSource> const& source, File& file);

/// The PNG file WritePNGFile writes for these pixels, encoded into `png` in memory, so
/// that the caller can write it as it must (for example replacing a file atomically).
/// False, with `png` empty, for a non-positive size or pixels FreeImage cannot encode.
bool EncodePNG(unsigned char* bits, int width, int height, bool topDown, std::vector<u8>& png);

/// The PNG file WritePNGFile writes for the source, encoded into `png` in memory. False,
/// with `png` empty, when the source yields no pixels or too few, as WritePNGFile.
bool EncodePNG(SmartPtr<TextureSource> const& source, std::vector<u8>& png);

} // namespace Vantle
