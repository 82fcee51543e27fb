/*
 * Resolves a key to its atlas node on demand and keeps the pointer until it is cleared.
 */
#include "renderer/atlas/TextureAtlasRecRequest.h"

#include "renderer/atlas/TextureAtlas.h"

namespace Vantle
{

TextureAtlasRecRequest::TextureAtlasRecRequest(SmartPtr<TextureAtlas> const& atlas, TextureAtlasRecHashType key,
                                               AsciiString const& name, TextureAtlasRec* cachedRec)
    : m_atlas(atlas), m_key(key), m_name(name), m_cachedRec(cachedRec)
{
}

TextureAtlasRec* TextureAtlasRecRequest::GetRect() const
{
    if (!m_atlas)
    {
        m_cachedRec = nullptr;
        return nullptr;
    }
    if (m_cachedRec == nullptr)
    {
        // A miss leaves null in the cache, so the next call searches again; a hit is returned
        // without another lookup.
        m_cachedRec = m_atlas->FindItemInternal(m_key);
    }
    return m_cachedRec;
}

} // namespace Vantle
