/*
 * Keeps a process-wide map from path hash to weakly held texture, so a repeated request gets the
 * live texture while an unused one can still be destroyed. Loading a file tries the map first,
 * then the set of unreadable ids, and only then the disk; the result goes back into the map
 * through Add. Files that no reader takes share one placeholder, itself kept in the same map. A
 * single critical section guards the shared containers and is held for short steps, not while a
 * file is read.
 */
#include "renderer/TextureManager.h"

#include "core/base/ConsoleLog.h"
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/PathFunctions.h"
#include "core/text/StringHash.h"
#include "renderer/Texture.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/UVList_Cache.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureLoader.h"


namespace Vantle
{

static const float kMaxLoadFactor = 1.0f;
// Bytes red, green, blue, alpha in memory.
static const unsigned int kRGBAFormatIndex = 3;
static const u8 kPlaceholderPixel[] = {0xFF, 0x00, 0xFF, 0xFF};

char const* const TextureManager::kPlaceholderName = "TextureManager.placeholder";

TextureManager::TextureManager()
{
    m_textures.max_load_factor(kMaxLoadFactor);
}

void TextureManager::Destroy()
{
    UVList_Cache::GetInstance()->ClearCachedData();
}

TextureManager* TextureManager::GetInstance()
{
    static TextureManager s_instance;
    return &s_instance;
}

void TextureManager::Add(u32 id, SmartPtr<Texture> const& texture)
{
    ScopedCriticalSection guard(m_section);
    // The weak pointer leaves the texture's lifetime to its holders; an older entry of the same id
    // is replaced.
    m_textures[id] = WeakPtr<Texture>(texture);
}

SmartPtr<Texture> TextureManager::Find(u32 id) const
{
    ScopedCriticalSection guard(m_section);
    auto found = m_textures.find(id);
    if (found == m_textures.end())
    {
        return SmartPtr<Texture>();
    }
    // An entry outlasts its texture; Lock then gives null, and the next load overwrites the entry.
    return found->second.Lock();
}

SmartPtr<Texture> TextureManager::Find(AsciiString const& path) const
{
    return Find(FileStringHash(path._GetPtr()));
}

u32 TextureManager::GetTextureId(AsciiString const& path)
{
    // Must take the same steps as the file Load, or an id computed here would not match the one
    // Load stored.
    return FileStringHash(PathNormalize(path).ToLowercase()._GetPtr());
}

SmartPtr<Texture> TextureManager::Load(AsciiString const& path, u32 fileSystemId)
{
    if (path.IsEmpty())
    {
        return SmartPtr<Texture>();
    }
    AsciiString const normalised = PathNormalize(path);
    u32 const id = FileStringHash(normalised.ToLowercase()._GetPtr());
    SmartPtr<Texture> texture = Find(id);
    if (texture)
    {
        return texture;
    }
    // A file that no reader took is not read again: callers may ask for it every frame.
    if (IsUnreadable(id))
    {
        return GetPlaceholder();
    }
    IFileSystem* fileSystem = fileSystemId != 0 ? FileManager::GetInstance()->FindSystem(fileSystemId) : nullptr;
    // A missing or empty file is not added to the unreadable ids, so one that appears later is
    // still loaded.
    if (!File::Exists(normalised._GetPtr(), fileSystemId) || File::SizeOfFile(normalised._GetPtr(), fileSystemId) == 0)
    {
        ReportOnce(id, "missing or empty", normalised);
        return SmartPtr<Texture>();
    }
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader(normalised, fileSystem);
    texture = Texture::Load(SmartPtr<TextureSource>(loader.Get()), Texture::POW2_SCALE);
    if (!texture)
    {
        {
            // This scope ends before ReportOnce, which enters the same section itself.
            ScopedCriticalSection guard(m_section);
            m_unreadable.insert(id);
        }
        ReportOnce(id, "not a picture any reader takes, a placeholder stands in", normalised);
        texture = GetPlaceholder();
    }
    // For an unreadable file this stores the placeholder under the file's id, so later calls find
    // it directly while it lives.
    Add(id, texture);
    return texture;
}

bool TextureManager::IsUnreadable(u32 id) const
{
    ScopedCriticalSection guard(m_section);
    return m_unreadable.count(id) != 0;
}

void TextureManager::ReportOnce(u32 id, char const* what, AsciiString const& path)
{
    {
        ScopedCriticalSection guard(m_section);
        // The insert yields false for an id already present, so a file first missing and later
        // unreadable is told of once, with the first reason.
        if (!m_reported.insert(id).second)
        {
            return;
        }
    }
    Vantle::ConsoleLog::WriteLine(std::string("Texture file ") + what + ": " + path._GetPtr());
}

SmartPtr<Texture> TextureManager::GetPlaceholder()
{
    AsciiString const name(kPlaceholderName);
    SmartPtr<Texture> placeholder = Find(name);
    if (placeholder)
    {
        return placeholder;
    }
    TextureInfo::DataInfo info;
    info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[kRGBAFormatIndex];
    SmartPtr<TextureSource> source(
        new MemoryBlockTextureSource(info, kPlaceholderPixel, static_cast<unsigned>(sizeof(kPlaceholderPixel)), name));
    return Load(name, source);
}

SmartPtr<Texture> TextureManager::Load(AsciiString const& path, SmartPtr<TextureSource> const& source)
{
    u32 const id = FileStringHash(path._GetPtr());
    SmartPtr<Texture> texture = Find(id);
    // A live texture under this path wins, and the given source is then ignored.
    if (texture)
    {
        return texture;
    }
    if (!source)
    {
        return SmartPtr<Texture>();
    }
    texture = Texture::Load(source, Texture::POW2_SCALE);
    Add(id, texture);
    return texture;
}

} // namespace Vantle
