#pragma once

#include "core/base/SmartPtr.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/Texture2D.h"

namespace Vantle
{

/// The texture argument for geometry drawn with one texture of its own, preferring alpha
/// blending: the texture is uploadable as it stands, its UVs taken as final.
class Texture2DContainer : public GameTextureContainer
{
public:
    Texture2DContainer();
    SmartPtr<Texture> GetUploadableTexture() const override { return SmartPtr<Texture>(m_texture); }
    /// The texture's size in pixels; 0 without a texture.
    unsigned int GetHeight() const override;
    unsigned int GetWidth() const override;

    SmartPtr<Texture2D> const& GetTexture() const { return m_texture; }
    void SetTexture(SmartPtr<Texture2D> const& texture) { m_texture = texture; }

private:
    SmartPtr<Texture2D> m_texture;
};

} // namespace Vantle
