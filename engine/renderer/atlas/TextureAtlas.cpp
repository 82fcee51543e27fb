/*
 * Manages a list of texture pages: pictures are packed onto them at run time, or the pages are
 * rebuilt from an atlas file. Loading parses the file into a TextureAtlasFile first and replaces
 * the pages after that succeeds; picture data is then attached to each page, and
 * BuildPendingTextures has the pages build. m_textureDataLoaded records whether picture data is
 * attached and steers the later load and unload calls. Methods lock m_section and call each other
 * while holding it, so it must be recursive; the pages get a pointer to the same section.
 */
#include "renderer/atlas/TextureAtlas.h"

#include "core/io/File.h"
#include "core/streams/DataStreamReader.h"
#include "core/text/DebugPrint.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlasFile.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"
#include "renderer/texturedata/TextureLoader.h"

#include <string>

namespace Vantle
{

namespace
{
const u32 kFirstDownscalingMultiplier = 2;

u32 Downscaled(u32 size, u32 multiplier)
{
    // A multiplier of 0 or 1 leaves the size alone, which also avoids dividing by zero. The
    // division truncates: 1023 at multiplier 2 gives 511.
    return multiplier >= kFirstDownscalingMultiplier ? size / multiplier : size;
}
} // namespace

TextureAtlas::TextureAtlas(u32 downscaleMultiplier) : m_textureDownscaleMultiplier(downscaleMultiplier)
{
}

TextureAtlas::TextureAtlas(u32 pageWidth, u32 pageHeight, u32 padding, TextureAtlasTextureMode mode,
                           bool savePagesWhenFull, u32 downscaleMultiplier)
    : m_pageWidth(Downscaled(pageWidth, downscaleMultiplier)), m_pageHeight(Downscaled(pageHeight, downscaleMultiplier)),
      m_padding(padding), m_textureMode(mode), m_savePagesWhenFull(savePagesWhenFull),
      m_textureDownscaleMultiplier(downscaleMultiplier)
{
}

TextureAtlas::~TextureAtlas()
{
    // Runs while the pages and the section still exist, since members are destroyed after this
    // body.
    Delete();
}

void TextureAtlas::Release()
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->ReleaseTexture();
    }
}

void TextureAtlas::Delete()
{
    ScopedCriticalSection lock(m_section);
    // Named with its class to bypass virtual dispatch: Delete also runs from the destructor, when
    // any derived part is already gone.
    TextureAtlas::Release();
    DeletePages();
}

void TextureAtlas::DeletePages()
{
    m_pages.clear();
}

TextureAtlasRec* TextureAtlas::FindItem(TextureAtlasRecHashType key)
{
    return FindItemInternal(key);
}

TextureAtlasRec* TextureAtlas::FindItem(char const* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    // Goes through the virtual key search, so a class that overrides that one changes this lookup
    // too.
    return FindItem(TextureAtlasRecHashType::FromName(name));
}

TextureAtlasRec* TextureAtlas::FindItemInternal(TextureAtlasRecHashType key)
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        if (TextureAtlasRec* node = page->FindItem(key))
        {
            return node;
        }
    }
    return nullptr;
}

TextureAtlasRec* TextureAtlas::AddTexture(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key)
{
    return AddTexture(pixels, width, height, key, m_padding);
}

TextureAtlasRec* TextureAtlas::AddTexture(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key,
                                          u32 padding)
{
    ScopedCriticalSection lock(m_section);
    // Padding is not counted here. A picture as wide as the page passes this test, and the page's
    // own AddTexture decides whether it fits.
    if (width == 0 || height == 0 || width > m_pageWidth || height > m_pageHeight || key.IsZero() || pixels == nullptr)
    {
        return nullptr;
    }
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        if (TextureAtlasRec* node = page->AddTexture(pixels, width, height, key, padding))
        {
            return node;
        }
    }
    if (m_savePagesWhenFull)
    {
        // Done before the new page is added, so the full pages are closed and the new one stays
        // open for this picture.
        CloseAtlas();
    }
    m_pages.emplace_back(new TextureAtlasPage(m_pageWidth, m_pageHeight, &m_section, m_textureMode, this));
    return m_pages.back()->AddTexture(pixels, width, height, key, padding);
}

void TextureAtlas::BuildPendingTextures()
{
    ScopedCriticalSection lock(m_section);
    // The flag set by BeginTextureChanges is cleared here, not in EndTextureChanges.
    m_changesOpen = false;
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->BuildPendingTextures(false);
    }
}

void TextureAtlas::BeginTextureChanges()
{
    // Held until EndTextureChanges, so one thread's batch of additions is not interleaved.
    m_section.Enter();
    m_changesOpen = true;
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->BeginUpdate();
    }
}

// Must run on the thread that called BeginTextureChanges, once for each such call, because it
// leaves the section entered there. The section is left last so that the pages are still guarded
// while their edit locks are released.
void TextureAtlas::EndTextureChanges()
{
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->ReleaseEditLock();
    }
    m_section.Leave();
}

bool TextureAtlas::Load(char const* path)
{
    if (path == nullptr)
    {
        return false;
    }
    File file(path, FileOpenMode::FILEOPENMODE_READ);
    if (!file.Open())
    {
        return false;
    }
    // A virtual call, so a derived atlas gets to run its own Load(File&, bool) first.
    return Load(file, true);
}

bool TextureAtlas::Load(File& file, bool loadTextures)
{
    ScopedCriticalSection lock(m_section);
    // Also virtual: a derived atlas can drop its pointers into the pages before DeletePages
    // destroys them.
    Release();
    m_textureDataLoaded = false;
    m_fileName = file.FileName();
    DataStreamReader reader(file, Endian::ENDIANNESS_LITTLE);
    TextureAtlasFile contents;
    std::string error;
    if (!contents.Read(reader, error))
    {
        // The old pages stay: a bad file never leaves the atlas half loaded.
        DebugPrint("Atlas file refused (%s): %s\n", error.c_str(), m_fileName._GetPtr());
        return false;
    }
    m_fileVersion = contents.version;
    m_pageWidth = Downscaled(contents.pageWidth, m_textureDownscaleMultiplier);
    m_pageHeight = Downscaled(contents.pageHeight, m_textureDownscaleMultiplier);
    m_padding = contents.padding;
    m_textureMode = static_cast<TextureAtlasTextureMode>(contents.textureMode);
    // The list must be empty before the loop below, as later steps pair m_pages[j] with
    // contents.pages[j] by position.
    DeletePages();
    m_headerValues.insert(m_headerValues.end(), contents.values.begin(), contents.values.end());
    for (TextureAtlasFile::Page const& block : contents.pages)
    {
        m_pages.emplace_back(new TextureAtlasPage(m_pageWidth, m_pageHeight, &m_section, m_textureMode, this));
        m_pages.back()->LoadBlock(block, m_textureDownscaleMultiplier);
    }
    if (contents.embedded)
    {
        for (std::size_t j = 0; j < m_pages.size(); ++j)
        {
            std::vector<u8>& bytes = contents.pages[j].embedded;
            u32 const size = static_cast<u32>(bytes.size());
            // The bytes are copied because contents dies at the end of this call. The new array is
            // handed to the loader and not deleted here.
            u8* block = new u8[size];
            std::copy(bytes.begin(), bytes.end(), block);
            m_pages[j]->CopyTextureSource(TextureLoader::CreateLoaderAutoDelete(block, size));
        }
        m_textureDataLoaded = true;
        BuildPendingTextures();
        return true;
    }
    // The later of the two separators ends the folder, and the separator is kept: "ui/main.atlas"
    // has it at 2, so the first 3 characters, "ui/", are taken. With no separator the folder is
    // empty.
    int const separator = std::max(m_fileName.LastIndexOf('/'), m_fileName.LastIndexOf('\\'));
    AsciiString const folder = separator >= 0 ? m_fileName.Substring(0, unsigned(separator) + 1) : AsciiString();
    for (std::size_t j = 0; j < m_pages.size(); ++j)
    {
        AsciiString name(folder);
        name.Append(contents.pages[j].fileName.c_str());
        // Stored even when textures are not wanted now, because LoadTextureWithoutBuild later
        // finds the picture through this name.
        m_pages[j]->SetFileName(name);
        if (loadTextures)
        {
            m_pages[j]->CopyTextureSource(CreatePageLoader(name));
        }
    }
    m_textureDataLoaded = loadTextures;
    BuildPendingTextures();
    return true;
}

SmartPtr<TextureSource> TextureAtlas::CreatePageLoader(AsciiString const& name) const
{
    if (name.IsEmpty())
    {
        return SmartPtr<TextureSource>();
    }
    if (m_textureDownscaleMultiplier >= kFirstDownscalingMultiplier)
    {
        return DownScaleTextureLoader::CreateLoader(name, true, m_textureDownscaleMultiplier);
    }
    return SmartPtr<TextureSource>(TextureLoader::CreateLoader(name, nullptr).Get());
}

void TextureAtlas::LoadTextureWithoutBuild()
{
    ScopedCriticalSection lock(m_section);
    // Without this test, a second call would attach new sources to pages that already have them.
    if (m_textureDataLoaded)
    {
        return;
    }
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        // Pages without a file name, such as those with embedded pictures, have nothing to read
        // again and are passed over.
        if (!page->GetFileName().IsEmpty())
        {
            page->CopyTextureSource(CreatePageLoader(page->GetFileName()));
        }
    }
    m_textureDataLoaded = true;
}

void TextureAtlas::LoadTextureData()
{
    ScopedCriticalSection lock(m_section);
    LoadTextureWithoutBuild();
    BuildPendingTextures();
}

void TextureAtlas::UnloadTextureData()
{
    ScopedCriticalSection lock(m_section);
    if (!m_textureDataLoaded)
    {
        return;
    }
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->ReleaseTexture();
    }
    m_textureDataLoaded = false;
}

TextureInfo::PixelFormat TextureAtlas::GetPixelFormat() const
{
    return GetAtlasPixelFormat(m_textureMode);
}

void TextureAtlas::SetForceNoMipMaps(bool value)
{
    ScopedCriticalSection lock(m_section);
    // An unchanged value returns early, so the GPU copies are not released for nothing.
    if (value == m_forceNoMipMaps)
    {
        return;
    }
    m_forceNoMipMaps = value;
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        if (Texture2D* texture = page->GetTexture().Get())
        {
            texture->m_forceNoMipMaps = value ? 1 : 0;
            // The GPU copy is rebuilt with the new setting on next use.
            texture->ReleaseCache();
        }
    }
}

void TextureAtlas::OpenAtlas()
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->Open();
    }
}

void TextureAtlas::CloseAtlas()
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<TextureAtlasPage> const& page : m_pages)
    {
        page->Close();
    }
}

bool TextureAtlas::RevertInternal()
{
    return RevertFromFile(true);
}

bool TextureAtlas::QuickRevertInternal()
{
    return RevertFromFile(false);
}

bool TextureAtlas::RevertFromFile(bool build)
{
    ScopedCriticalSection lock(m_section);
    // The name is set by Load, so an atlas built purely at run time has nothing to revert to.
    if (m_fileName.IsEmpty())
    {
        return false;
    }
    File file(m_fileName._GetPtr(), FileOpenMode::FILEOPENMODE_READ);
    if (!file.Open())
    {
        return false;
    }
    // Clears m_textureDataLoaded. If it stayed set, the load calls below would return without
    // attaching any picture data.
    UnloadTextureData();
    if (build)
    {
        LoadTextureData();
    }
    else
    {
        LoadTextureWithoutBuild();
    }
    DataStreamReader reader(file, Endian::ENDIANNESS_LITTLE);
    TextureAtlasFile contents;
    std::string error;
    if (!contents.Read(reader, error))
    {
        DebugPrint("Atlas file refused on revert (%s): %s\n", error.c_str(), m_fileName._GetPtr());
        return false;
    }
    // A revert takes the sizes as stored, without the multiplier.
    m_pageWidth = contents.pageWidth;
    m_pageHeight = contents.pageHeight;
    m_padding = contents.padding;
    m_textureMode = static_cast<TextureAtlasTextureMode>(contents.textureMode);
    // Pages are matched by position up to the shorter list. With 3 pages in memory and 2 in the
    // file, the first two are reread and the third is deleted by the resize below.
    std::size_t const count = std::min(contents.pages.size(), m_pages.size());
    for (std::size_t j = 0; j < count; ++j)
    {
        m_pages[j]->LoadBlock(contents.pages[j], m_textureDownscaleMultiplier);
    }
    // The minimum keeps resize from growing the list, which would add null page pointers that the
    // loops elsewhere would dereference.
    m_pages.resize(std::min(m_pages.size(), contents.pages.size()));
    return true;
}

} // namespace Vantle
