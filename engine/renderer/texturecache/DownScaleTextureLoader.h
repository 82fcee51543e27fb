#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/texturedata/TextureSource.h"

#include <memory>

namespace Vantle
{

class DownscaledData;
class Texture;

/// A texture source that yields a full-size picture shrunk by a whole factor, kept between runs
/// as a ".tex" file in the "cache" file system with the SHA-256 of the full-size pixels beside
/// it (the cache path plus ".hash"). The cached file is used while that fingerprint matches the
/// full-size picture; otherwise the picture is shrunk again and the cache rewritten. Locked from
/// one thread at a time.
class DownScaleTextureLoader : public TextureSource
{
public:
    /// Bytes of a fingerprint file.
    static const unsigned kDigestSize = 32;
    /// Name of the file system the cache lives in.
    static char const* const kCacheFileSystemName;

    /// The texture of the file at `factor`, registered with the texture manager under the cache
    /// path; an already loaded downscaled or full-size texture is handed back as it is.
    static SmartPtr<Texture> Load(AsciiString const& name, bool enable, unsigned factor);
    /// A downscaling source when `enable` is set and the factor is above 1, else the plain loader
    /// of the file; null when the file does not exist.
    static SmartPtr<TextureSource> CreateLoader(AsciiString const& name, bool enable, unsigned factor);
    /// "downscaled_textures_" + the character '0' + factor + "/" + name.
    static AsciiString GetCachePath(AsciiString const& name, unsigned factor);
    /// The id of the "cache" file system.
    static unsigned GetCacheFileSystemId();

    /// A cache path that could leave the cache folder (an absolute name or a ".." element) is
    /// never read nor written: the picture is then shrunk on every first lock.
    DownScaleTextureLoader(SmartPtr<TextureSource> const& fullSize, unsigned factor, AsciiString const& cachePath);
    ~DownScaleTextureLoader() override;

    Data const* LockLayers() override;
    /// Ignored unless `data` is the current block.
    void UnlockLayers(Data const* data) override;
    /// The full-size source's hash.
    u32 GetHash() override;
    /// "(DownScaleTextureLoader)" followed by the full-size source's text.
    AsciiString Debug_ToString() override;

    /// Whether the fingerprint file on file system `fileSystemId` holds the digest of the
    /// full-size source's pixels; false for a missing file or source.
    static bool HashesMatch(AsciiString const& hashPath, unsigned fileSystemId, TextureSource* fullSize);
    /// SHA-256 of layer 0, level 0 of the block; the digest is left as it is for a null block.
    static void GetDataHash(TextureSource::Data const* data, unsigned char (&digest)[kDigestSize]);

    AsciiString const& GetCachePath() const { return m_cachePath; }
    unsigned GetFactor() const { return m_factor; }
    int GetLockCount() const { return m_lockCount; }

private:
    // The cached block, when the cache file exists, its fingerprint matches and it has the size
    // and format the full-size block shrinks to; else null.
    Data const* LockFromCache(Data const* fullSize);
    // Writes the block made here and the fingerprint of `fullSize`; failures are skipped.
    void WriteCache(Data const* fullSize);

    SmartPtr<TextureSource> m_fullSize;
    // Present while the block comes from the cache file.
    SmartPtr<TextureSource> m_cacheLoader;
    // Owns the block when it was made here rather than read from the cache.
    std::unique_ptr<DownscaledData> m_made;
    Data const* m_current = nullptr;
    int m_lockCount = 0;
    unsigned m_factor;
    AsciiString m_cachePath;
    bool m_cacheAllowed;
};

} // namespace Vantle
