#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"

#include <unordered_map>

namespace Vantle
{

class Texture;
class TextureSource;

/// The process-wide cache that turns a texture file path into a shared texture, handing out the
/// same texture for the same path while anyone still holds it. Any thread may use it.
class TextureManager
{
public:
    TextureManager();
    TextureManager(TextureManager const&) = delete;
    TextureManager& operator=(TextureManager const&) = delete;

    static TextureManager* GetInstance();

    void Initialise(int) {}
    /// Points the entry of `id` at the texture; a null texture leaves an entry that reads as absent.
    void Add(u32 id, SmartPtr<Texture> const& texture);
    /// The live texture of the id, or null.
    SmartPtr<Texture> Find(u32 id) const;
    /// Find of the path's hash, the path taken as given.
    SmartPtr<Texture> Find(AsciiString const& path) const;
    /// The texture of a file, loaded when no live texture has the normalised path; null for an
    /// empty path or a missing or empty file.
    SmartPtr<Texture> Load(AsciiString const& path, u32 fileSystemId = 0);
    /// The texture of the path (hashed as given), made from the source when none is alive.
    SmartPtr<Texture> Load(AsciiString const& path, SmartPtr<TextureSource> const& source);
    /// The texture map is left as it is: entries of destroyed textures read as absent.
    void Destroy() {}

    /// The id Load gives a path: the hash of the lower-cased normalised path.
    static u32 GetTextureId(AsciiString const& path);

private:
    std::unordered_map<u32, WeakPtr<Texture>> m_textures;
    /// Guards m_textures.
    mutable CriticalSection m_section;
};

} // namespace Vantle
