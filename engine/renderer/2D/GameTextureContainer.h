#pragma once

#include "core/base/SmartPtr.h"

namespace Vantle
{

class Texture;

// The texture argument of every batch operation: what texture geometry is drawn with, and how
// it prefers to blend.
class GameTextureContainer
{
public:
    // The preferred blend, in a numbering of its own.
    enum PreferredBlend : int
    {
        PREFERREDBLEND_OPAQUE = 0,
        PREFERREDBLEND_ALPHA = 1,
        PREFERREDBLEND_ADDITIVE = 2,
        PREFERREDBLEND_PREMULTIPLIED = 3,
    };

    // What kind of container this is.
    enum Kind : int
    {
        /// A batch texture with an atlas record.
        KIND_VERTBATCHTEXTURE = 0,
        /// A container whose texture comes from GetUploadableTexture.
        KIND_UPLOADABLE = 1,
    };

    GameTextureContainer(int preferredBlendMode, int kind);
    virtual ~GameTextureContainer();

    /// Same kind, same preferred blend and the same uploadable texture.
    virtual bool Equals(GameTextureContainer const& other) const;
    /// The texture to draw with; may be null.
    virtual SmartPtr<Texture> GetUploadableTexture() const = 0;
    /// In pixels.
    virtual unsigned int GetHeight() const = 0;
    virtual unsigned int GetWidth() const = 0;

    int GetPreferredBlendMode() const { return m_preferredBlendMode; }
    void SetPreferredBlendMode(int mode) { m_preferredBlendMode = mode; }
    int GetKind() const { return m_kind; }

protected:
    int m_preferredBlendMode;
    int m_kind;
};

} // namespace Vantle
