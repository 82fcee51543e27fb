#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "renderer/Texture.h"

#include <utility>
#include <vector>

namespace Vantle
{

/// Values a texture file carries for the texture's users; the texture keeps them without reading
/// them.
class TextureAuxLists
{
public:
    virtual ~TextureAuxLists() = default;
    /// The texture's hash.
    virtual u32 GetAuxHash() const = 0;

    std::vector<std::pair<u32, u32>> m_auxPairs;
    std::vector<u16> m_auxIndices;
};

/// A two-dimensional texture; Load makes the GL implementation.
class Texture2D : public Texture, public TextureAuxLists
{
public:
    ~Texture2D() override = default;

    /// A texture over the source, or null for a null source. Non-zero `noMipMaps`: no mipmaps and
    /// no mipmap filtering. `cacheNow`: prepare and upload at once rather than on first use. The
    /// arguments take effect when the result takes its first reference.
    static SmartPtr<Texture2D> Load(SmartPtr<TextureSource> const& source, unsigned int noMipMaps,
                                    Pow2RescaleMethod method, bool cacheNow);

    virtual u32 GetContentHash() { return GetHash(); }
    /// True once the texture's data has been prepared.
    virtual bool IsCached() { return false; }
    u32 GetAuxHash() const override { return GetHash(); }

    u32 GetAuxValue() const { return m_auxValue; }

protected:
    explicit Texture2D(unsigned int levelsBelow);

    /// Set only when the texture is prepared.
    u32 m_auxValue = 0;
};

} // namespace Vantle
