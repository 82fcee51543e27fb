#pragma once

#include "bundles/BundleAssetWorkerJob.h"
#include "core/base/SmartPtr.h"

namespace Vantle
{

class Texture2D;
class TextureSource;

namespace Bundle
{

class BundleTexture;

/// Reads a texture file on a worker thread and prepares its pixels there; the upload to the GPU
/// is posted to the render context, so no GL call runs on the worker.
class BundleTextureWorkerJob : public BundleAssetWorkerJob
{
public:
    BundleTextureWorkerJob(AsciiString const& name, BundleTexture* asset, u32 rescaleMethod, bool mipMaps, bool wrap,
                           bool filter);
    ~BundleTextureWorkerJob() override;

    /// The loaded texture; null when the file was missing or unreadable. Read once the job is done.
    SmartPtr<Texture2D> const& GetTexture() const { return m_texture; }

protected:
    void DoWork() override;

private:
    u32 m_rescaleMethod;
    bool m_mipMaps;
    bool m_wrap;
    bool m_filter;
    SmartPtr<Texture2D> m_texture;
    SmartPtr<TextureSource> m_source;
};

} // namespace Bundle
} // namespace Vantle
