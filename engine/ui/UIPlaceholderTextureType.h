#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// The UI manager's three placeholder textures, which the texture name "placeholder" shows.
enum UIPlaceholderTextureType : i32
{
    UIPLACEHOLDERTEXTURE_DEFAULT = 0,
    UIPLACEHOLDERTEXTURE_DEFAULT_BOX = 1,
    /// One opaque white pixel.
    UIPLACEHOLDERTEXTURE_BLANK = 2,
};

} // namespace Vantle
