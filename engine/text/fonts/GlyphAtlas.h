#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "text/fonts/GlyphAtlasKeyBuilder.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vantle
{

class GlyphAtlasPage;
class MemoryBlockTextureSource;
class Texture2D;

/// How atlas pages keep their pixels: 0 one byte (coverage), 1 two bytes (luminance, alpha),
/// 2 and any other value four bytes (white with the coverage as alpha).
typedef u32 GlyphAtlasTextureMode;

/// One image stored in the atlas.
struct GlyphAtlasRec
{
    GlyphAtlasPage* m_page = nullptr;
    /// Texture coordinates on the page: left, top, right, bottom.
    float m_uv[4] = {};
    u32 m_x = 0;
    u32 m_y = 0;
    u32 m_width = 0;
    u32 m_height = 0;
    GlyphAtlasKey m_key;
    /// Free for the owner of the image (the font cache keeps glyph metrics here).
    float m_user[6] = {};
};

/// One page: CPU pixels filled shelf by shelf, top to bottom, and the GPU texture made from them.
class GlyphAtlasPage
{
public:
    GlyphAtlasPage(u32 width, u32 height, u32 bytesPerPixel);
    ~GlyphAtlasPage();
    GlyphAtlasPage(GlyphAtlasPage const&) = delete;
    GlyphAtlasPage& operator=(GlyphAtlasPage const&) = delete;

    /// Copies the image onto the page and records it, or gives null when the page has no room.
    GlyphAtlasRec* AddTexture(void const* pixels, u32 width, u32 height, GlyphAtlasKey const& key, u32 padding);
    GlyphAtlasRec* FindItem(GlyphAtlasKey const& key) const;

    u32 GetWidth() const { return m_width; }
    u32 GetHeight() const { return m_height; }
    u32 GetBytesPerPixel() const { return m_bytesPerPixel; }
    /// Rows of GetWidth() pixels, top row first.
    u8 const* GetPixels() const { return m_pixels.data(); }
    u32 GetImageCount() const { return u32(m_records.size()); }
    /// Set by every image added since the last BuildPendingTextures.
    bool IsDirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }
    void MarkDirty() { m_dirty = true; }

    /// Makes the texture from the pixels, or hands the pixels to the existing one.
    void UploadTexture(GlyphAtlasTextureMode mode, bool noMipMaps);
    /// Drops the texture; the next upload makes a new one.
    void ReleaseTexture();
    /// Null until the first upload and after a release.
    SmartPtr<Texture2D> const& GetTexture() const { return m_texture; }

private:
    struct KeyHash
    {
        size_t operator()(GlyphAtlasKey const& key) const { return size_t(key.m_low ^ (u64(key.m_high) << 17)); }
    };

    u32 m_width;
    u32 m_height;
    u32 m_bytesPerPixel;
    std::vector<u8> m_pixels;
    // Left edge of the free space on the current shelf, the shelf's top and its height so far.
    u32 m_shelfX = 0;
    u32 m_shelfY = 0;
    u32 m_shelfHeight = 0;
    std::vector<std::unique_ptr<GlyphAtlasRec>> m_records;
    std::unordered_map<GlyphAtlasKey, GlyphAtlasRec*, KeyHash> m_index;
    bool m_dirty = false;
    SmartPtr<MemoryBlockTextureSource> m_source;
    SmartPtr<Texture2D> m_texture;
};

/// The glyph atlas: pages of one size and pixel format that images are packed into under
/// 96-bit keys. Pixels are kept on the CPU and uploaded to each page's texture by
/// BuildPendingTextures, which every text draw calls first.
class GlyphAtlas
{
public:
    GlyphAtlas(u32 pageWidth, u32 pageHeight, u32 padding, GlyphAtlasTextureMode mode);

    static u32 BytesPerPixel(GlyphAtlasTextureMode mode);

    /// Stores the image (rows of width pixels in the page format) in the first page with room,
    /// opening a new page when none has room. Null when the key is zero or the image is larger
    /// than a page.
    GlyphAtlasRec* AddTexture(void const* pixels, u32 width, u32 height, GlyphAtlasKey const& key);
    /// The record stored under the key in the first page that has it, or null.
    GlyphAtlasRec* FindItem(GlyphAtlasKey const& key);

    /// Holds the atlas lock until EndTextureChanges, so a batch of additions is seen whole.
    void BeginTextureChanges();
    void EndTextureChanges();
    /// Uploads every page changed since the last call (and every page without a texture).
    void BuildPendingTextures();
    /// Drops the pages' textures; the images stay findable and the next BuildPendingTextures
    /// uploads them again.
    void Release();
    void SetForceNoMipMaps(bool force) { m_forceNoMipMaps = force; }
    bool GetForceNoMipMaps() const { return m_forceNoMipMaps; }

    GlyphAtlasTextureMode GetTextureMode() const { return m_mode; }
    u32 GetPageWidth() const { return m_pageWidth; }
    u32 GetPageHeight() const { return m_pageHeight; }
    u32 GetPageCount() const { return u32(m_pages.size()); }
    GlyphAtlasPage const* GetPage(u32 index) const;

private:
    u32 m_pageWidth;
    u32 m_pageHeight;
    u32 m_padding;
    GlyphAtlasTextureMode m_mode;
    bool m_forceNoMipMaps = false;
    std::vector<std::unique_ptr<GlyphAtlasPage>> m_pages;
    // Guards the pages and their indexes.
    CriticalSection m_section;
};

} // namespace Vantle
