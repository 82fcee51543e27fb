#pragma once

#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{
namespace TextureFileFormat
{

/// SVG files as textures: the whole document at one pixel per unit. Linking this area puts the
/// reader in its place in the texture loader's reader table.
struct SVGFormat
{
    /// A block of the rasterised image, or null when the bytes are not an XML document whose
    /// first element is "svg", or when the image is empty or larger than a texture may be.
    static TextureSource::Data* Read(void const* bytes, unsigned size);
};

} // namespace TextureFileFormat
} // namespace Vantle
