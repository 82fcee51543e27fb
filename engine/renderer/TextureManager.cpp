#include "renderer/TextureManager.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/PathFunctions.h"
#include "core/text/StringHash.h"
#include "renderer/Texture.h"
#include "renderer/texturedata/TextureLoader.h"

namespace Vantle
{

static const float kMaxLoadFactor = 1.0f;

TextureManager::TextureManager()
{
    m_textures.max_load_factor(kMaxLoadFactor);
}

TextureManager* TextureManager::GetInstance()
{
    static TextureManager s_instance;
    return &s_instance;
}

void TextureManager::Add(u32 id, SmartPtr<Texture> const& texture)
{
    ScopedCriticalSection guard(m_section);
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
    return found->second.Lock();
}

SmartPtr<Texture> TextureManager::Find(AsciiString const& path) const
{
    return Find(FileStringHash(path._GetPtr()));
}

u32 TextureManager::GetTextureId(AsciiString const& path)
{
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
    IFileSystem* fileSystem = fileSystemId != 0 ? FileManager::GetInstance()->FindSystem(fileSystemId) : nullptr;
    if (!File::Exists(normalised._GetPtr(), fileSystemId) || File::SizeOfFile(normalised._GetPtr(), fileSystemId) == 0)
    {
        return SmartPtr<Texture>();
    }
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader(normalised, fileSystem);
    texture = Texture::Load(SmartPtr<TextureSource>(loader.Get()), Texture::POW2_SCALE);
    Add(id, texture);
    return texture;
}

SmartPtr<Texture> TextureManager::Load(AsciiString const& path, SmartPtr<TextureSource> const& source)
{
    u32 const id = FileStringHash(path._GetPtr());
    SmartPtr<Texture> texture = Find(id);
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
