#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "renderer/2D/GameTextureContainer.h"

namespace Vantle
{

class Texture;
struct TextureAtlasRec;
class TextureAtlasRecRequest;

// The batches' own texture argument: a texture of its own, or an image placed in a texture
// atlas. Geometry drawn with an atlas image has its texture coordinates mapped into the image's
// rectangle on its page, so callers address the image as if it were a whole texture.
class VertBatchTexture : public GameTextureContainer, public virtual ReferenceCounter
{
public:
    VertBatchTexture();
    ~VertBatchTexture() override;

    /// Points at a fixed atlas image (null for none) and drops any pending request.
    void SetAtlasRec(TextureAtlasRec* rec);
    /// Points at the image a request finds, which survives atlas reloads; drops the fixed image.
    void SetAtlasRec(SmartPtr<TextureAtlasRecRequest> const& request);
    /// The request's image when a request is set and finds one, else the fixed image (may be null).
    TextureAtlasRec* GetAtlasRec() const;

    /// The page texture of the atlas image when the image has a page, else the own texture.
    SmartPtr<Texture> GetUploadableTexture() const override;
    /// The atlas image's size when there is one, else the own size.
    unsigned int GetHeight() const override;
    unsigned int GetWidth() const override;

    /// The texture drawn when there is no atlas image; null for none.
    SmartPtr<Texture> const& GetTexture() const { return m_texture; }
    void SetTexture(SmartPtr<Texture> const& texture) { m_texture = texture; }
    /// The size reported without an atlas image, in pixels.
    void SetWidth(float width) { m_width = width; }
    void SetHeight(float height) { m_height = height; }

private:
    float m_width;
    float m_height;
    SmartPtr<Texture> m_texture;
    // Owned by its atlas page; whoever sets it keeps the atlas alive while it is set.
    TextureAtlasRec* m_atlasRec;
    SmartPtr<TextureAtlasRecRequest> m_atlasRecRequest;
};

} // namespace Vantle
