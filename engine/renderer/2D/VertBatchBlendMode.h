#pragma once

namespace Vantle
{

class GameTextureContainer;

// How 2D geometry blends with what is drawn below it.
enum VertBatchBlendMode : int
{
    /// Take the texture container's preferred mode.
    VERTBATCHBLENDMODE_USETEXTUREBLEND = -1,
    VERTBATCHBLENDMODE_ADD = 0,
    VERTBATCHBLENDMODE_ALPHA = 1,
    VERTBATCHBLENDMODE_NONE = 2,
    VERTBATCHBLENDMODE_PREMULTIPLIED = 3,
};

/// Any mode but "use texture blend" as it is; that one through the container's preferred mode
/// (opaque 0 gives none, alpha 1 alpha, additive 2 add, premultiplied 3 premultiplied, any
/// other none). Without a container the preference counts as alpha.
VertBatchBlendMode ResolveVertBatchBlendMode(GameTextureContainer const* texture, VertBatchBlendMode blend);

} // namespace Vantle
