#include "bundles/BundleTextureWorkerJob.h"

#include "bundles/BundleTexture.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/TextureLoader.h"

namespace Vantle
{
namespace Bundle
{

BundleTextureWorkerJob::BundleTextureWorkerJob(AsciiString const& name, BundleTexture* asset, u32 rescaleMethod,
                                               bool mipMaps, bool wrap, bool filter)
    : BundleAssetWorkerJob(name, asset), m_rescaleMethod(rescaleMethod), m_mipMaps(mipMaps), m_wrap(wrap),
      m_filter(filter)
{
}

BundleTextureWorkerJob::~BundleTextureWorkerJob() = default;

void BundleTextureWorkerJob::DoWork()
{
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader(GetName(), nullptr);
    if (!loader)
        return;
    Texture::Pow2RescaleMethod const method = m_rescaleMethod == 0 ? Texture::POW2_PAD : Texture::POW2_SCALE;
    // Not cached by Load: the sampling settings are written first, so the upload that Cache posts
    // to the render thread reads them settled instead of racing with this thread.
    SmartPtr<Texture2D> texture = Texture2D::Load(SmartPtr<TextureSource>(loader.Get()), m_mipMaps ? 0 : 1, method, false);
    if (!texture)
        return;
    TextureSamplerSettings::TEXTURE_WRAP_TYPES const wrapMode =
        m_wrap ? TextureSamplerSettings::WRAP_REPEAT : TextureSamplerSettings::WRAP_CLAMP_TO_EDGE;
    if (texture->m_wrapS != wrapMode)
    {
        texture->m_wrapS = wrapMode;
        texture->m_samplerStateDirty = 1;
    }
    if (texture->m_wrapT != wrapMode)
    {
        texture->m_wrapT = wrapMode;
        texture->m_samplerStateDirty = 1;
    }
    if (!m_filter)
        texture->SetFilter(TextureSamplerSettings::FILTER_NEAREST, TextureSamplerSettings::FILTER_NEAREST);
    // Decodes and converts the pixels here; the GL upload is posted to the render context.
    texture->Cache();
    // A file that is there but does not decode gives no pixels: that is a failed load too.
    if (!texture->IsCached())
        return;
    m_source = loader.Get();
    m_texture = texture;
}

} // namespace Bundle
} // namespace Vantle
