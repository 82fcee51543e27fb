/*
 * Replaces the request to use the texture's own blending with a concrete mode, so that the code
 * that groups and draws calls compares real modes.
 */
#include "renderer/2D/VertBatchBlendMode.h"

#include "renderer/2D/GameTextureContainer.h"

namespace Vantle
{

VertBatchBlendMode ResolveVertBatchBlendMode(GameTextureContainer const* texture, VertBatchBlendMode blend)
{
    // An explicit mode returns before the container is looked at, so null matters for the deferred
    // case alone.
    if (blend != VERTBATCHBLENDMODE_USETEXTUREBLEND)
    {
        return blend;
    }
    int const preferred = texture != nullptr ? texture->GetPreferredBlendMode() : GameTextureContainer::PREFERREDBLEND_ALPHA;
    switch (preferred)
    {
    case GameTextureContainer::PREFERREDBLEND_OPAQUE:
        return VERTBATCHBLENDMODE_NONE;
    case GameTextureContainer::PREFERREDBLEND_ALPHA:
        return VERTBATCHBLENDMODE_ALPHA;
    case GameTextureContainer::PREFERREDBLEND_ADDITIVE:
        return VERTBATCHBLENDMODE_ADD;
    case GameTextureContainer::PREFERREDBLEND_PREMULTIPLIED:
        return VERTBATCHBLENDMODE_PREMULTIPLIED;
    default:
        return VERTBATCHBLENDMODE_NONE;
    }
}

} // namespace Vantle
