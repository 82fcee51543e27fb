#pragma once

#include "bundles/BundleAsset.h"
#include "core/base/WeakPtr.h"
#include "renderer/Texture.h"

namespace Vantle
{

class Texture2D;
class TextureSource;

namespace Bundle
{

/// A shared texture: one file with one set of sampling settings. The same file with other
/// settings is another asset.
class BundleTexture : public BundleAsset
{
public:
    BundleTexture(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps, bool filter);
    ~BundleTexture() override;

    /// True when every setting is equal and the names are equal byte for byte.
    bool CheckForMatch(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps, bool filter) const;
    /// The texture once the load has been taken over (state 2); null before, and on failure.
    SmartPtr<Texture2D> GetTexture();

    bool GetWrap() const { return m_wrap; }
    u32 GetRescaleMethod() const { return m_rescaleMethod; }
    bool GetMipMaps() const { return m_mipMaps; }
    bool GetFilter() const { return m_filter; }

protected:
    SmartPtr<Job> CreateJob() override;
    bool TakeResults(Job& job) override;
    void ReleaseData() override;

private:
    SmartPtr<Texture2D> m_texture;
    u32 m_rescaleMethod;
    bool m_mipMaps;
    bool m_wrap;
    bool m_filter;
};

/// A handle that does not keep the texture asset alive.
typedef WeakPtr<BundleTexture> BundleTexturePtr;

} // namespace Bundle
} // namespace Vantle
