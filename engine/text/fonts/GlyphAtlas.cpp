/*
 * Packs glyph images into CPU pixel pages and copies changed pages to textures. An addition tries
 * the pages in order; the page that takes the image files a record under its key and becomes
 * dirty, and the texture gets the pixels only when BuildPendingTextures runs. Lookups walk the
 * same page order through each page's index. One lock covers additions, lookups, uploads and
 * release, and BeginTextureChanges and EndTextureChanges must come in pairs to hold it over
 * several calls.
 */
#include "text/fonts/GlyphAtlas.h"

#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <cstring>

namespace Vantle
{

// Texture2D::Load's value for "no mipmap level at all".
static const unsigned kAllMipMapsOff = ~0u;

// Pixels start at zero, and AddTexture writes image rows only, so padding and unused shelf space
// stay zero.
GlyphAtlasPage::GlyphAtlasPage(u32 width, u32 height, u32 bytesPerPixel)
    : m_width(width), m_height(height), m_bytesPerPixel(bytesPerPixel),
      m_pixels(size_t(width) * height * bytesPerPixel, 0)
{
}

GlyphAtlasPage::~GlyphAtlasPage() = default;

void GlyphAtlasPage::UploadTexture(GlyphAtlasTextureMode mode, bool noMipMaps)
{
    u32 const bytes = u32(m_pixels.size());
    // Once both exist, noMipMaps has no further effect: a changed setting reaches this page only
    // after ReleaseTexture has made way for a new texture.
    if (m_source && m_texture)
    {
        // The texture listens to its source and takes the new pixels at its next use.
        m_source->UpdateData(m_pixels.data(), bytes, true);
        return;
    }
    TextureInfo::DataInfo info;
    // The page formats of the renderer's atlases match the samples the font caches write.
    info.pixelFormat = GetAtlasPixelFormat(TextureAtlasTextureMode(mode));
    info.type = TextureInfo::TEXTURE_TYPE_2D;
    // Sizes are narrowed to 16 bits here, so a page side must not exceed 65535.
    info.width = u16(m_width);
    info.height = u16(m_height);
    info.layers = 1;
    info.mipmaps = 1;
    info.originalWidth = m_width;
    info.originalHeight = m_height;
    m_source = new MemoryBlockTextureSource(info, m_pixels.data(), bytes, AsciiString("GlyphAtlasPage"));
    m_texture = Texture2D::Load(SmartPtr<TextureSource>(m_source), noMipMaps ? kAllMipMapsOff : 0,
                                Texture::POW2_SCALE, false);
}

void GlyphAtlasPage::ReleaseTexture()
{
    m_texture = SmartPtr<Texture2D>();
    m_source = SmartPtr<MemoryBlockTextureSource>();
}

GlyphAtlasRec* GlyphAtlasPage::AddTexture(void const* pixels, u32 width, u32 height, GlyphAtlasKey const& key,
                                          u32 padding)
{
    u32 const paddedWidth = width + padding;
    u32 const paddedHeight = height + padding;
    // On a page 256 wide with the shelf filled to 250, an image of padded width 10 would end at
    // 260 and so moves to a new shelf.
    if (m_shelfX + paddedWidth > m_width)
    {
        // Start a new shelf below the current one.
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (paddedWidth > m_width || m_shelfY + paddedHeight > m_height)
    {
        return nullptr;
    }
    std::unique_ptr<GlyphAtlasRec> record(new GlyphAtlasRec());
    record->m_page = this;
    record->m_x = m_shelfX;
    record->m_y = m_shelfY;
    record->m_width = width;
    record->m_height = height;
    record->m_key = key;
    // The coordinates leave out the padding: an image 32 wide at x 64 on a page 256 wide spans
    // 0.25 to 0.375.
    record->m_uv[0] = float(m_shelfX) / float(m_width);
    record->m_uv[1] = float(m_shelfY) / float(m_height);
    record->m_uv[2] = float(m_shelfX + width) / float(m_width);
    record->m_uv[3] = float(m_shelfY + height) / float(m_height);
    size_t const rowBytes = size_t(width) * m_bytesPerPixel;
    u8 const* source = static_cast<u8 const*>(pixels);
    for (u32 row = 0; row < height; ++row)
    {
        // Source rows are tightly packed while page rows are m_width pixels apart, so each row is
        // copied on its own.
        u8* destination = m_pixels.data() + ((size_t(m_shelfY) + row) * m_width + m_shelfX) * m_bytesPerPixel;
        std::memcpy(destination, source + row * rowBytes, rowBytes);
    }
    m_shelfX += paddedWidth;
    if (paddedHeight > m_shelfHeight)
    {
        m_shelfHeight = paddedHeight;
    }
    m_dirty = true;
    GlyphAtlasRec* const result = record.get();
    // A key added twice to one page leads to the newer record; the older one stays in m_records,
    // so pointers to it remain valid.
    m_index[key] = result;
    m_records.push_back(std::move(record));
    return result;
}

GlyphAtlasRec* GlyphAtlasPage::FindItem(GlyphAtlasKey const& key) const
{
    auto const found = m_index.find(key);
    return found == m_index.end() ? nullptr : found->second;
}

GlyphAtlas::GlyphAtlas(u32 pageWidth, u32 pageHeight, u32 padding, GlyphAtlasTextureMode mode)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_padding(padding), m_mode(mode)
{
}

u32 GlyphAtlas::BytesPerPixel(GlyphAtlasTextureMode mode)
{
    switch (mode)
    {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 4;
    }
}

GlyphAtlasRec* GlyphAtlas::AddTexture(void const* pixels, u32 width, u32 height, GlyphAtlasKey const& key)
{
    if (key.IsZero() || pixels == nullptr || width > m_pageWidth || height > m_pageHeight)
    {
        return nullptr;
    }
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<GlyphAtlasPage>& page : m_pages)
    {
        if (GlyphAtlasRec* const record = page->AddTexture(pixels, width, height, key, m_padding))
        {
            return record;
        }
    }
    // No page had room. On the new one the shelf starts at the origin and the size was checked
    // above, so the image fits.
    m_pages.emplace_back(new GlyphAtlasPage(m_pageWidth, m_pageHeight, BytesPerPixel(m_mode)));
    // An image that fits the page without its padding still goes on an empty page.
    GlyphAtlasRec* const record = m_pages.back()->AddTexture(pixels, width, height, key, 0);
    return record;
}

GlyphAtlasRec* GlyphAtlas::FindItem(GlyphAtlasKey const& key)
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<GlyphAtlasPage> const& page : m_pages)
    {
        if (GlyphAtlasRec* const record = page->FindItem(key))
        {
            return record;
        }
    }
    return nullptr;
}

void GlyphAtlas::BeginTextureChanges()
{
    // Additions made inside the batch enter the same section again, so it has to be re-entrant for
    // the thread that holds it.
    m_section.Enter();
}

void GlyphAtlas::EndTextureChanges()
{
    m_section.Leave();
}

void GlyphAtlas::BuildPendingTextures()
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<GlyphAtlasPage>& page : m_pages)
    {
        if (page->IsDirty() || !page->GetTexture())
        {
            page->UploadTexture(m_mode, m_forceNoMipMaps);
        }
        page->ClearDirty();
    }
}

void GlyphAtlas::Release()
{
    ScopedCriticalSection lock(m_section);
    for (std::unique_ptr<GlyphAtlasPage>& page : m_pages)
    {
        page->ReleaseTexture();
        page->MarkDirty();
    }
}

GlyphAtlasPage const* GlyphAtlas::GetPage(u32 index) const
{
    return index < m_pages.size() ? m_pages[index].get() : nullptr;
}

} // namespace Vantle
