/*
 * Adds the 2D level to the construction count and chooses the GL class behind Load.
 */
#include "renderer/Texture2D.h"

#include "renderer/Texture2D_iPhone.h"
#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

Texture2D::Texture2D(unsigned int levelsBelow) : Texture(levelsBelow + 1)
{
    Register();
}

SmartPtr<Texture2D> Texture2D::Load(SmartPtr<TextureSource> const& source, unsigned int noMipMaps,
                                    Pow2RescaleMethod method, bool cacheNow)
{
    if (!source)
    {
        return SmartPtr<Texture2D>();
    }
    // Only a null source is refused here; unlike Texture::Create, this does not check for data or
    // type.
    return SmartPtr<Texture2D>(new iPhone::Texture2D_iPhone(source, noMipMaps, method, cacheNow));
}

} // namespace Vantle
