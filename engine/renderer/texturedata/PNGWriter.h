#pragma once

#include "core/base/SmartPtr.h"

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

} // namespace Vantle
