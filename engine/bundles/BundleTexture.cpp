/*
 * Texture kind of bundle asset: its settings and canonical name form its identity, CreateJob hands
 * them to a worker job, and TakeResults keeps the texture that job made.
 */
#include "bundles/BundleTexture.h"

#include "bundles/BundleManager.h"
#include "bundles/BundleTextureWorkerJob.h"
#include "renderer/Texture2D.h"

namespace Vantle
{
namespace Bundle
{

BundleTexture::BundleTexture(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps, bool filter)
    : m_rescaleMethod(rescaleMethod), m_mipMaps(mipMaps), m_wrap(wrap), m_filter(filter)
{
    // Requests compare canonical names byte for byte, so an asset built from a raw name must match too.
    m_name = BundleManager::NormalizePath(name);
}

BundleTexture::~BundleTexture()
{
    // The job was given this pointer, so it is cancelled while the derived members and overrides
    // still exist.
    ScopedCriticalSection guard(m_dataLock);
    CancelJob();
    m_texture.Reset();
}

bool BundleTexture::CheckForMatch(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps, bool filter) const
{
    // The name must already be canonical. Every setting counts: a request differing only in
    // mipMaps does not match.
    return m_rescaleMethod == rescaleMethod && m_wrap == wrap && m_mipMaps == mipMaps && m_name.Equals(name) &&
           m_filter == filter;
}

SmartPtr<Texture2D> BundleTexture::GetTexture()
{
    if (GetLoadState() != LoadState::LOADSTATE_LOADED)
        return SmartPtr<Texture2D>();
    ScopedCriticalSection guard(m_dataLock);
    return m_texture;
}

SmartPtr<Job> BundleTexture::CreateJob()
{
    return SmartPtr<Job>(new BundleTextureWorkerJob(m_name, this, m_rescaleMethod, m_mipMaps, m_wrap, m_filter));
}

bool BundleTexture::TakeResults(Job& job)
{
    // The cast relies on CreateJob making no other job type. A null texture yields false.
    m_texture = static_cast<BundleTextureWorkerJob&>(job).GetTexture();
    return static_cast<bool>(m_texture);
}

void BundleTexture::ReleaseData()
{
    m_texture.Reset();
}

} // namespace Bundle
} // namespace Vantle
