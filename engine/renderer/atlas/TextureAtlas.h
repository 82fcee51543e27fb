#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"

#include <memory>
#include <vector>

namespace Vantle
{

class File;
class TextureAtlasPage;
struct TextureAtlasFile;
class TextureSource;

/// Pages of small pictures packed into large textures, so that glyphs, sprites and UI pieces
/// draw from one texture. Pictures are added at run time or loaded with their packing from an
/// atlas file. Every operation holds the atlas's recursive section.
class TextureAtlas : public virtual ReferenceCounter
{
public:
    /// An atlas to be loaded from a file.
    explicit TextureAtlas(u32 downscaleMultiplier);
    /// Page sizes are divided by a multiplier of 2 or more.
    TextureAtlas(u32 pageWidth, u32 pageHeight, u32 padding, TextureAtlasTextureMode mode, bool savePagesWhenFull,
                 u32 downscaleMultiplier);
    ~TextureAtlas() override;
    TextureAtlas(TextureAtlas const&) = delete;
    TextureAtlas& operator=(TextureAtlas const&) = delete;

    /// Drops every page texture and edit lock (the pages and their pixels stay).
    virtual void Release();
    virtual TextureAtlasRec* FindItem(TextureAtlasRecHashType key);
    virtual TextureAtlasRec* FindItem(char const* name);
    /// False when the file does not open or is refused.
    virtual bool Load(char const* path);
    virtual bool Load(File& file, bool loadTextures);
    virtual bool Revert() { return false; }
    virtual bool QuickRevert() { return false; }
    virtual void LoadTextureWithoutBuild();
    virtual void LoadTextureData();
    virtual bool IsDynamic() const { return false; }
    /// The image of this key on the first page that has it, or null.
    virtual TextureAtlasRec* FindItemInternal(TextureAtlasRecHashType key);

    /// Packs a picture with the atlas padding; see the padded form.
    TextureAtlasRec* AddTexture(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key);
    /// Packs a picture of `width` x `height` pixels in the page format, top row first, onto the
    /// first page with room or a new page; null when refused or larger than an empty page.
    TextureAtlasRec* AddTexture(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key, u32 padding);
    void BuildPendingTextures();
    /// Holds the section and keeps every page writable until EndTextureChanges.
    void BeginTextureChanges();
    void EndTextureChanges();
    /// Release, then deletes every page.
    void Delete();
    void UnloadTextureData();
    TextureInfo::PixelFormat GetPixelFormat() const;
    void SetForceNoMipMaps(bool value);
    u32 GetTextureDownscaleMultiplier() const { return m_textureDownscaleMultiplier; }
    /// Nothing already loaded is rescaled.
    void SetTextureDownscaleMultiplier(u32 multiplier) { m_textureDownscaleMultiplier = multiplier; }
    /// Reopens every closed page.
    void OpenAtlas();
    /// Writes every page to disk and closes it.
    void CloseAtlas();
    /// Reads the last loaded file again into the existing pages; false when it does not open or is refused.
    bool RevertInternal();
    bool QuickRevertInternal();

    std::vector<std::unique_ptr<TextureAtlasPage>> const& GetPages() const { return m_pages; }
    u32 GetFileVersion() const { return m_fileVersion; }
    AsciiString const& GetName() const { return m_name; }
    void SetName(AsciiString const& name) { m_name = name; }
    /// The value list of version-3 files, appended at each load.
    std::vector<u32> const& GetHeaderValues() const { return m_headerValues; }
    u32 GetPageWidth() const { return m_pageWidth; }
    u32 GetPageHeight() const { return m_pageHeight; }
    u32 GetPadding() const { return m_padding; }
    AsciiString const& GetFileName() const { return m_fileName; }
    TextureAtlasTextureMode GetTextureMode() const { return m_textureMode; }
    CriticalSection& GetSection() { return m_section; }
    bool IsTextureDataLoaded() const { return m_textureDataLoaded; }
    bool GetForceNoMipMaps() const { return m_forceNoMipMaps; }
    bool AreChangesOpen() const { return m_changesOpen; }

protected:
    /// Reads the file at `m_fileName` again; `build` makes textures as well.
    bool RevertFromFile(bool build);
    /// Takes the pages of a checked file; `reuse` reads into the existing pages (a revert).
    void ApplyPages(TextureAtlasFile& file, bool reuse);
    void DeletePages();
    /// A loader for a page picture file (through the downscaled texture cache at a multiplier of 2 or
    /// more), or null for no name or a missing file.
    SmartPtr<TextureSource> CreatePageLoader(AsciiString const& name) const;

    std::vector<std::unique_ptr<TextureAtlasPage>> m_pages;
    u32 m_fileVersion = 0;
    AsciiString m_name;
    std::vector<u32> m_headerValues;
    u32 m_pageWidth = 0;
    u32 m_pageHeight = 0;
    u32 m_padding = 0;
    AsciiString m_fileName;
    TextureAtlasTextureMode m_textureMode = ATLAS_TEXTURE_MODE_A8;
    CriticalSection m_section;
    bool m_savePagesWhenFull = false;
    bool m_textureDataLoaded = false;
    bool m_forceNoMipMaps = false;
    bool m_changesOpen = false;
    u32 m_textureDownscaleMultiplier = 1;
};

} // namespace Vantle
