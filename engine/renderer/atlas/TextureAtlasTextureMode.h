#pragma once

#include "core/base/Types.h"
#include "renderer/texturedata/TextureInfo.h"

namespace Vantle
{

/// The pixel format of an atlas's pages.
enum TextureAtlasTextureMode : u32
{
    ATLAS_TEXTURE_MODE_A8 = 0,
    ATLAS_TEXTURE_MODE_LA8 = 1,
    ATLAS_TEXTURE_MODE_RGBA8 = 2,
    ATLAS_TEXTURE_MODE_RGBA4 = 3,
    ATLAS_TEXTURE_MODE_RGB8 = 4,
    ATLAS_TEXTURE_MODE_PVR4 = 5,
    ATLAS_TEXTURE_MODE_RGB5A1 = 6,
    ATLAS_TEXTURE_MODE_ETC1A8 = 7,
};

/// Page pixel format of a mode; unknown modes are RGBA8.
TextureInfo::PixelFormat GetAtlasPixelFormat(TextureAtlasTextureMode mode);
/// Bytes per pixel of the page buffer of a mode.
u32 GetAtlasBytesPerPixel(TextureAtlasTextureMode mode);

} // namespace Vantle
