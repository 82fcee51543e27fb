/*
 * Stores a container's kind and blend preference, and compares containers by these and their
 * texture.
 */
#include "renderer/2D/GameTextureContainer.h"

#include "renderer/Texture.h"

namespace Vantle
{

GameTextureContainer::GameTextureContainer(int preferredBlendMode, int kind)
    : m_preferredBlendMode(preferredBlendMode), m_kind(kind)
{
}

GameTextureContainer::~GameTextureContainer() = default;

bool GameTextureContainer::Equals(GameTextureContainer const& other) const
{
    // Textures compare by address, so two containers that both have none can match.
    return m_kind == other.m_kind && m_preferredBlendMode == other.m_preferredBlendMode &&
           GetUploadableTexture().Get() == other.GetUploadableTexture().Get();
}

} // namespace Vantle
