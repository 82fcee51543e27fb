/*
 * Serves a shrunken picture through the texture source interface, reusing a cached copy while its
 * fingerprint still fits the full-size pixels. Load asks the texture manager first and hands it a
 * source from CreateLoader only when nothing is registered. The first LockLayers reads the
 * full-size block, tries LockFromCache, and otherwise shrinks the picture and calls WriteCache.
 * Later locks only raise a count, so each successful LockLayers needs its own UnlockLayers.
 * Between them m_current points to the block, which belongs either to m_cacheLoader or to m_made.
 */
#include "renderer/texturecache/DownScaleTextureLoader.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FolderPath.h"
#include "core/security/SHA256.h"
#include "core/text/StringHash.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/texturecache/DownscaledData.h"
#include "renderer/texturedata/TextureLoader.h"
#include "renderer/texturedata/TextureWriter.h"

#include <cstring>

namespace Vantle
{

namespace DownScaleTextureLoaderLocal
{
const char kCacheFolderPrefix[] = "downscaled_textures_";
const char kHashSuffix[] = ".hash";
const char kDebugPrefix[] = "(DownScaleTextureLoader)";

AsciiString HashPathOf(AsciiString const& cachePath)
{
    AsciiString path(cachePath);
    path.Append(kHashSuffix);
    return path;
}
} // namespace DownScaleTextureLoaderLocal

char const* const DownScaleTextureLoader::kCacheFileSystemName = "cache";

unsigned DownScaleTextureLoader::GetCacheFileSystemId()
{
    return StringHash(kCacheFileSystemName, static_cast<int>(std::strlen(kCacheFileSystemName)));
}

// Factor 2 and the name "a.tex" give "downscaled_textures_2/a.tex". The string is both the
// manager's key in Load and the file name in the cache, so changing its form affects both.
AsciiString DownScaleTextureLoader::GetCachePath(AsciiString const& name, unsigned factor)
{
    AsciiString path(DownScaleTextureLoaderLocal::kCacheFolderPrefix);
    path.Append(static_cast<char>('0' + factor));
    path.Append('/');
    path.Append(name);
    return path;
}

SmartPtr<Texture> DownScaleTextureLoader::Load(AsciiString const& name, bool enable, unsigned factor)
{
    AsciiString const cachePath = GetCachePath(name, factor);
    TextureManager* const manager = TextureManager::GetInstance();
    SmartPtr<Texture> texture = manager->Find(cachePath);
    // Both lookups come before `enable` is looked at, so a downscaled texture that is already
    // registered is returned even to a caller that passes false.
    if (texture)
    {
        return texture;
    }
    texture = manager->Find(TextureManager::GetTextureId(name));
    if (texture)
    {
        return texture;
    }
    return manager->Load(cachePath, CreateLoader(name, enable, factor));
}

SmartPtr<TextureSource> DownScaleTextureLoader::CreateLoader(AsciiString const& name, bool enable, unsigned factor)
{
    SmartPtr<TextureSource> fullSize(TextureLoader::CreateLoader(name, nullptr).Get());
    // Factors 0 and 1 take the plain loader too, so a source made here never divides by zero.
    if (!fullSize || !enable || factor <= 1)
    {
        return fullSize;
    }
    return SmartPtr<TextureSource>(new DownScaleTextureLoader(fullSize, factor, GetCachePath(name, factor)));
}

// The path check runs once, here; LockFromCache and WriteCache both obey m_cacheAllowed, so a
// refused path turns off reading and writing together.
DownScaleTextureLoader::DownScaleTextureLoader(SmartPtr<TextureSource> const& fullSize, unsigned factor,
                                               AsciiString const& cachePath)
    : m_fullSize(fullSize), m_factor(factor), m_cachePath(cachePath),
      m_cacheAllowed(!cachePath.IsEmpty() && FolderPath::IsContainedName(cachePath._GetPtr()))
{
}

DownScaleTextureLoader::~DownScaleTextureLoader()
{
    // Only a block from the cache loader has to be handed back; one made here is freed with
    // m_made.
    if (m_cacheLoader && m_current != nullptr)
    {
        m_cacheLoader->UnlockLayers(m_current);
    }
}

TextureSource::Data const* DownScaleTextureLoader::LockLayers()
{
    // The count goes up before the test, so only the call that finds it at 0 does the work and
    // nested calls share that block.
    if (m_lockCount++ > 0)
    {
        return m_current;
    }
    AutoLock fullSize(m_fullSize);
    m_current = LockFromCache(fullSize.GetData());
    if (m_current != nullptr)
    {
        return m_current;
    }
    // LockFromCache can fail after it has set the loader. Left in place, that loader would later
    // be asked to unlock a block it never gave out.
    m_cacheLoader = SmartPtr<TextureSource>();
    if (fullSize.GetData() == nullptr)
    {
        // A failed lock must not count, or the next call would take the early return with a null
        // block instead of trying again.
        m_lockCount = 0;
        return nullptr;
    }
    // The new block copies its pixels, so it stays valid after the full-size lock ends with this
    // method.
    m_made.reset(new DownscaledData(fullSize.GetData(), m_factor));
    m_current = m_made.get();
    WriteCache(fullSize.GetData());
    return m_current;
}

TextureSource::Data const* DownScaleTextureLoader::LockFromCache(Data const* fullSize)
{
    if (!m_cacheAllowed || fullSize == nullptr)
    {
        return nullptr;
    }
    unsigned const cacheId = GetCacheFileSystemId();
    IFileSystem* const cache = ::FileManager::GetInstance()->FindSystem(cacheId);
    // The fingerprint is compared before the image is opened, so a stale cache file is never
    // decoded.
    if (cache == nullptr || !File::Exists(m_cachePath._GetPtr(), cacheId) ||
        !HashesMatch(DownScaleTextureLoaderLocal::HashPathOf(m_cachePath), cacheId, m_fullSize.Get()))
    {
        return nullptr;
    }
    // Read from the cache system itself: a same-named file elsewhere is not what the
    // fingerprint vouches for.
    m_cacheLoader = SmartPtr<TextureSource>(TextureLoader::CreateLoader(m_cachePath, cache).Get());
    if (!m_cacheLoader)
    {
        return nullptr;
    }
    Data const* cached = m_cacheLoader->LockLayers();
    if (cached == nullptr)
    {
        return nullptr;
    }
    // The fingerprint covers the full-size picture only: a cache file damaged on its own must
    // still have the size and format the full-size picture shrinks to.
    TextureInfo::DataInfo const& full = fullSize->info;
    // These sizes follow the DownscaledData constructor: 1023x512 at factor 4 must be cached as
    // 255x128, while a picture that cannot shrink must be cached at full size. The two places have
    // to change together.
    bool const shrinks = DownscaledData::CanDownScale(full, m_factor);
    unsigned const width = shrinks ? full.width / m_factor : full.width;
    unsigned const height = shrinks ? full.height / m_factor : full.height;
    unsigned size = 0;
    u8 const* bytes = cached->GetLayer(0, 0, size);
    if (cached->info.width != width || cached->info.height != height ||
        !(cached->info.pixelFormat == full.pixelFormat) || bytes == nullptr || size < cached->info.GetLevelByteSize(0))
    {
        // The caller drops the loader after a null result, so the rejected block is unlocked here
        // first.
        m_cacheLoader->UnlockLayers(cached);
        return nullptr;
    }
    return cached;
}

void DownScaleTextureLoader::WriteCache(Data const* fullSize)
{
    if (!m_cacheAllowed)
    {
        return;
    }
    unsigned const cacheId = GetCacheFileSystemId();
    File image(m_cachePath._GetPtr(), FileOpenMode::FILEOPENMODE_CREATE, cacheId);
    if (!image.Open())
    {
        // Failing to write costs only the reuse: LockLayers already holds the block in m_made and
        // returns it.
        return;
    }
    bool const written = TextureWriter::WriteTex3Format(image, *m_made);
    // The fingerprint vouches for the image file: without a complete image there is none.
    if (!image.Close() || !written)
    {
        return;
    }
    unsigned char digest[kDigestSize] = {};
    // The digest is taken from the full-size pixels, not the shrunken ones, because HashesMatch
    // has only the full-size source to compare with.
    GetDataHash(fullSize, digest);
    AsciiString const hashPath = DownScaleTextureLoaderLocal::HashPathOf(m_cachePath);
    File hash(hashPath._GetPtr(), FileOpenMode::FILEOPENMODE_CREATE, cacheId);
    if (hash.Open())
    {
        hash.Write(digest, kDigestSize);
        hash.Close();
    }
}

void DownScaleTextureLoader::UnlockLayers(Data const* data)
{
    // After the last unlock m_current is null, so null is tested on its own; otherwise a stray
    // null would match it and lower the count.
    if (data == nullptr || data != m_current)
    {
        return;
    }
    if (--m_lockCount > 0)
    {
        return;
    }
    m_lockCount = 0;
    if (m_cacheLoader)
    {
        // The loader needs the block's pointer to unlock it, so this comes before m_current is
        // cleared.
        m_cacheLoader->UnlockLayers(m_current);
        m_cacheLoader = SmartPtr<TextureSource>();
    }
    m_made.reset();
    m_current = nullptr;
}

u32 DownScaleTextureLoader::GetHash()
{
    return m_fullSize ? m_fullSize->GetHash() : 0;
}

AsciiString DownScaleTextureLoader::Debug_ToString()
{
    AsciiString text(DownScaleTextureLoaderLocal::kDebugPrefix);
    if (m_fullSize)
    {
        text.Append(m_fullSize->Debug_ToString());
    }
    return text;
}

bool DownScaleTextureLoader::HashesMatch(AsciiString const& hashPath, unsigned fileSystemId, TextureSource* fullSize)
{
    if (fullSize == nullptr || !File::Exists(hashPath._GetPtr(), fileSystemId))
    {
        return false;
    }
    File file(hashPath._GetPtr(), FileOpenMode::FILEOPENMODE_READ, fileSystemId);
    if (!file.Open())
    {
        return false;
    }
    unsigned char stored[kDigestSize] = {};
    // A longer file is judged by its first 32 bytes. One of 20 bytes is read as far as it goes and
    // then fails the length test below.
    unsigned const available = file.Size() < kDigestSize ? file.Size() : kDigestSize;
    bool const read = file.Read(stored, available);
    file.Close();

    unsigned char digest[kDigestSize] = {};
    Data const* data = fullSize->LockLayers();
    GetDataHash(data, digest);
    fullSize->UnlockLayers(data);
    // A fingerprint cut short cannot vouch for anything, even when its zero padding would match.
    return read && available == kDigestSize && data != nullptr && std::memcmp(stored, digest, kDigestSize) == 0;
}

void DownScaleTextureLoader::GetDataHash(TextureSource::Data const* data, unsigned char (&digest)[kDigestSize])
{
    if (data == nullptr)
    {
        return;
    }
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    Security::SHA256 sha;
    sha.Begin();
    // A block without pixels still gets a digest, that of empty input, and so differs from a null
    // block, which leaves the array untouched.
    if (bytes != nullptr && size != 0)
    {
        sha.HashData(bytes, size);
    }
    sha.End(digest);
}

} // namespace Vantle
