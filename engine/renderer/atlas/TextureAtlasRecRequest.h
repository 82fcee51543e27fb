#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"

namespace Vantle
{

class TextureAtlas;
struct TextureAtlasRec;

/// A handle to an atlas image by key that stays valid while the atlas is reloaded or reverted:
/// it finds the image again when the atlas drops its cached node.
class TextureAtlasRecRequest : public virtual ReferenceCounter
{
public:
    TextureAtlasRecRequest(SmartPtr<TextureAtlas> const& atlas, TextureAtlasRecHashType key, AsciiString const& name,
                           TextureAtlasRec* cachedRec);

    /// The image's node, looked up again while it is missing; null without an atlas.
    TextureAtlasRec* GetRect() const;

    SmartPtr<TextureAtlas> m_atlas;
    TextureAtlasRecHashType m_key;
    AsciiString m_name;
    /// The node last found; owned by the atlas's page. Cleared when the atlas reloads.
    mutable TextureAtlasRec* m_cachedRec;
};

} // namespace Vantle
