#pragma once

#include "renderer/2D/Texture2DContainer.h"

/// A standalone texture of a texture game property: the renderer's texture container, which
/// reports a size set for it instead of the texture's own where one is set (a low-memory device
/// loads a smaller copy that still draws at the original's size).
class GameTextureReference : public Vantle::Texture2DContainer
{
public:
    unsigned int GetHeight() const override;
    unsigned int GetWidth() const override;
    /// 0 reports the texture's own size.
    void SetSizeOverride(unsigned int width, unsigned int height);

private:
    unsigned int m_widthOverride = 0;
    unsigned int m_heightOverride = 0;
};
