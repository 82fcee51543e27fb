/*
 * Answers a container's size queries from the one texture it holds.
 */
#include "renderer/2D/Texture2DContainer.h"

namespace Vantle
{

// No texture is held until SetTexture, so both sizes start at 0.
Texture2DContainer::Texture2DContainer() : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_UPLOADABLE)
{
}

unsigned int Texture2DContainer::GetHeight() const
{
    return m_texture ? m_texture->GetInfo().height : 0;
}

unsigned int Texture2DContainer::GetWidth() const
{
    return m_texture ? m_texture->GetInfo().width : 0;
}

} // namespace Vantle
