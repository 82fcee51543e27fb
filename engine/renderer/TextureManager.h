#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"

#include <unordered_map>
#include <unordered_set>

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
    /// empty path or a missing or empty file. A file no reader takes gives the placeholder, and
    /// is not read again.
    SmartPtr<Texture> Load(AsciiString const& path, u32 fileSystemId = 0);
    /// The texture of the path (hashed as given), made from the source when none is alive.
    SmartPtr<Texture> Load(AsciiString const& path, SmartPtr<TextureSource> const& source);
    /// Empties the texture-coordinate list cache. The texture map is left as it is: entries of
    /// destroyed textures read as absent.
    void Destroy();

    /// A 1 x 1 opaque magenta texture that stands in for one that cannot be drawn; shared while
    /// anyone holds it.
    SmartPtr<Texture> GetPlaceholder();

    /// The id Load gives a path: the hash of the lower-cased normalised path.
    static u32 GetTextureId(AsciiString const& path);

    /// The name the placeholder is kept under.
    static char const* const kPlaceholderName;

private:
    /// Writes one line about the file to stderr, the first time the id fails only.
    void ReportOnce(u32 id, char const* what, AsciiString const& path);
    bool IsUnreadable(u32 id) const;

    std::unordered_map<u32, WeakPtr<Texture>> m_textures;
    /// Ids of files that were read and that no reader took.
    std::unordered_set<u32> m_unreadable;
    /// Ids whose failure has been told.
    std::unordered_set<u32> m_reported;
    /// Guards m_textures, m_unreadable and m_reported.
    mutable CriticalSection m_section;
};

} // namespace Vantle
