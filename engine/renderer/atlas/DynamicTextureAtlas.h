#pragma once

#include "core/base/WeakPtr.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasRecRequest.h"

#include <vector>

namespace Vantle
{

/// An atlas searched through requests: handles that find their image again after the atlas
/// is reloaded or reverted.
class DynamicTextureAtlas : public TextureAtlas
{
public:
    using TextureAtlas::TextureAtlas;

    void Release() override;
    /// Always null: a dynamic atlas is searched through FindAtlasRec.
    TextureAtlasRec* FindItem(TextureAtlasRecHashType key) override;
    TextureAtlasRec* FindItem(char const* name) override;
    bool Load(char const* path) override;
    bool Load(File& file, bool loadTextures) override;
    bool Revert() override;
    bool QuickRevert() override;
    bool IsDynamic() const override { return true; }

    /// Packs a picture with the atlas padding and returns a request for it; see the padded form.
    SmartPtr<TextureAtlasRecRequest> AddTextureRec(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key);
    /// Packs as TextureAtlas::AddTexture does; the request's node is null when even a new page
    /// could not take the picture. Null when the arguments are refused.
    SmartPtr<TextureAtlasRecRequest> AddTextureRec(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key,
                                                   u32 padding);
    /// The live request whose image has exactly this key, or a new request for it.
    SmartPtr<TextureAtlasRecRequest> FindAtlasRec(TextureAtlasRecHashType key, AsciiString const& name);
    /// Null for a null or empty name.
    SmartPtr<TextureAtlasRecRequest> FindAtlasRec(char const* name);
    /// Every live request forgets its node; dead requests are dropped.
    void NotifyRevertAllRequests();

    std::vector<WeakPtr<TextureAtlasRecRequest>> const& GetRequests() const { return m_requests; }

private:
    std::vector<WeakPtr<TextureAtlasRecRequest>> m_requests;
};

} // namespace Vantle
