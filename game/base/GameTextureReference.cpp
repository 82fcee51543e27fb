/*
 * Answers each dimension from its own override, or from the base container where that is 0, so an
 * override of 512 by 0 changes the width alone.
 */
#include "GameTextureReference.h"

unsigned int GameTextureReference::GetHeight() const
{
    return m_heightOverride != 0 ? m_heightOverride : Texture2DContainer::GetHeight();
}

unsigned int GameTextureReference::GetWidth() const
{
    return m_widthOverride != 0 ? m_widthOverride : Texture2DContainer::GetWidth();
}

void GameTextureReference::SetSizeOverride(unsigned int width, unsigned int height)
{
    m_widthOverride = width;
    m_heightOverride = height;
}
