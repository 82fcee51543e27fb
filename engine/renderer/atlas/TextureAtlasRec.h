#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"
#include "renderer/texturedata/TextureInfo.h"

namespace Vantle
{

class TextureAtlasPage;
class TextureSource;

/// One node of a page's packing tree; a leaf with a key is a packed image and its handle.
struct TextureAtlasRec
{
    /// Image size in texels; 0 for a free or interior node.
    u32 width = 0;
    u32 height = 0;
    /// Texture coordinates of the image's top-left and bottom-right corners on the page.
    _Vector2<float> uvMin;
    _Vector2<float> uvMax;
    /// Carried by atlas files for their owners; the atlas does not use them.
    _Vector2<float> extraA;
    _Vector2<float> extraB;
    _Vector2<float> extraC;
    /// Padding left and right (x), top and bottom (y), in texels.
    _Vector2<float> pad;
    TextureAtlasRecHashType key;
    /// The node's area on the page in texels; x1 and y1 exclusive.
    u32 rect[4] = {0, 0, 0, 0};
    /// Owning page; not owned.
    TextureAtlasPage* page = nullptr;
    /// Position in the page's node list.
    u32 index = 0;
    /// The two halves of a split node, owned by the page; null for a leaf.
    TextureAtlasRec* child0 = nullptr;
    TextureAtlasRec* child1 = nullptr;

    /// Finds or makes a free node of exactly w x h texels below this one; null when none fits.
    TextureAtlasRec* Insert(u32 w, u32 h);
    /// Writes a picture of this image's size over it; false for a null source or one that does not match.
    bool CompositeTextureOnExistingRect(SmartPtr<TextureSource> const& source, TextureInfo::TextureBlendMode mode);
};

} // namespace Vantle
