/*
 * Packs images into one page: a tree of rectangles finds room, the pixels go into a memory source,
 * and a texture is built from that source later. AddTexture takes space from the tree, creates the
 * source on first use, writes through an edit lock and drops the texture, so BuildPendingTextures
 * must run before GetTexture has one again. The edit lock is shared state: BeginUpdate takes or
 * reuses it, and the methods that replace, save or finish with the pixels clear it. LoadBlock
 * rebuilds the tree and the key index from file data without touching the pixels.
 */
#include "renderer/atlas/TextureAtlasPage.h"

#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/texturedata/TextureSource.h"

#include <cstring>

namespace Vantle
{

namespace
{
const char* const kSourceName = "TextureAtlasPage";
// The largest int, so the change rectangle covers the page whatever its size.
const int kWholeImage = 0x7FFFFFFF;
const unsigned kAllMipMapsOff = ~0u;
const u32 kBlendedBitsPerPixel = 16;
const u32 kNibbleMax = 15;
} // namespace

TextureAtlasPage::TextureAtlasPage(u32 width, u32 height, CriticalSection* section, TextureAtlasTextureMode mode,
                                   TextureAtlas* atlas)
    : m_width(width), m_height(height), m_bytesPerPixel(GetAtlasBytesPerPixel(mode)), m_mode(mode), m_atlas(atlas),
      m_section(section)
{
    m_index.max_load_factor(1.0f);
    // The first node, index 0, spans the whole page; AddTexture starts its search for space here.
    TextureAtlasRec* root = AllocateNode();
    root->rect[2] = width;
    root->rect[3] = height;
    m_root = root;
}

TextureAtlasPage::~TextureAtlasPage()
{
    m_editLock.Clear();
}

// Each node is a separate heap object, so its address survives growth of the vector. Insert, the
// index and callers hold raw pointers across later allocations and depend on this.
TextureAtlasRec* TextureAtlasPage::AllocateNode()
{
    std::unique_ptr<TextureAtlasRec> node(new TextureAtlasRec());
    node->page = this;
    node->index = static_cast<u32>(m_nodes.size());
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

TextureAtlasRec* TextureAtlasPage::AddTexture(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key,
                                              u32 padding)
{
    // A zero key is refused because Insert takes a leaf with a zero key for free space and would
    // hand the same area out again.
    if (width == 0 || height == 0 || width > m_width || height > m_height || m_closed || key.IsZero() ||
        pixels == nullptr)
    {
        return nullptr;
    }
    // An image as wide or as high as the page gets no padding on that axis, as it could not fit
    // otherwise. On a 256-texel page with padding 2, a width of 256 is accepted with padX 0, while
    // 254 needs 258 and is refused.
    u32 const padX = width == m_width ? 0 : padding;
    u32 const padY = height == m_height ? 0 : padding;
    // 64-bit sums: a huge padding must not wrap round into a fit.
    if (u64(width) + 2ull * padX > m_width || u64(height) + 2ull * padY > m_height)
    {
        return nullptr;
    }
    TextureAtlasRec* node = m_root->Insert(width + 2 * padX, height + 2 * padY);
    if (node == nullptr)
    {
        return nullptr;
    }
    CheckOrCreateSource();
    u8* page = static_cast<u8*>(BeginUpdate());
    if (page == nullptr)
    {
        // The pixels cannot be held (a page too large for memory): the node stays free.
        return nullptr;
    }
    // Setting the key is what marks the leaf as taken, so it waits until the pixels are known to
    // be writable.
    node->key = key;
    node->width = width;
    node->height = height;
    node->pad = _Vector2<float>(float(padX), float(padY));
    // The coordinates cover the image without its padding. With a page width of 256, rect[0] = 64,
    // padX = 2 and width = 32, u runs from 66/256 to 98/256.
    node->uvMin = _Vector2<float>(float(node->rect[0] + padX) / float(m_width), float(node->rect[1] + padY) / float(m_height));
    node->uvMax = node->uvMin + _Vector2<float>(float(width) / float(m_width), float(height) / float(m_height));
    CopyImage(page, *node, static_cast<u8 const*>(pixels), padX, padY);
    m_editLock.Clear();
    NotifyWholePageChanged();
    // BuildPendingTextures builds only when there is no texture, so dropping it here is what
    // queues a rebuild with the new image.
    m_texture = SmartPtr<Texture2D>();
    // emplace keeps an existing entry: for a key already on the page, FindItem goes on returning
    // the earlier node, though the caller gets the new one.
    m_index.emplace(key, node);
    return node;
}

// Expects source rows packed without gaps, width * bpp bytes each, while rows on the page lie a
// full page width apart.
void TextureAtlasPage::CopyImage(u8* page, TextureAtlasRec const& node, u8 const* pixels, u32 padX, u32 padY) const
{
    u32 const bpp = m_bytesPerPixel;
    std::size_t const pageStride = std::size_t(m_width) * bpp;
    std::size_t const rowBytes = std::size_t(node.width) * bpp;
    u32 const left = node.rect[0] + padX;
    u32 const top = node.rect[1] + padY;
    auto texel = [&](u32 x, u32 y) { return page + std::size_t(y) * pageStride + std::size_t(x) * bpp; };
    for (u32 i = 0; i < node.height; ++i)
    {
        std::memcpy(texel(left, top + i), pixels + i * rowBytes, rowBytes);
    }
    // The border is written at left - 1 and top - 1 and just past the far edges, so it needs at
    // least one texel of padding on both axes to stay inside the node.
    if (padX == 0 || padY == 0)
    {
        return;
    }
    // A one-texel border repeating the edge keeps filtering at the image's edge from pulling in
    // its neighbours.
    u32 const right = left + node.width - 1;
    u32 const bottom = top + node.height - 1;
    for (u32 y = top; y <= bottom; ++y)
    {
        std::memcpy(texel(left - 1, y), texel(left, y), bpp);
        std::memcpy(texel(right + 1, y), texel(right, y), bpp);
    }
    std::memcpy(texel(left, top - 1), texel(left, top), rowBytes);
    std::memcpy(texel(left, bottom + 1), texel(left, bottom), rowBytes);
    // The row copies above span only the image's width, so the four corner texels are filled one
    // by one.
    std::memcpy(texel(left - 1, top - 1), texel(left, top), bpp);
    std::memcpy(texel(right + 1, top - 1), texel(right, top), bpp);
    std::memcpy(texel(left - 1, bottom + 1), texel(left, bottom), bpp);
    std::memcpy(texel(right + 1, bottom + 1), texel(right, bottom), bpp);
}

TextureAtlasRec* TextureAtlasPage::FindItem(TextureAtlasRecHashType key) const
{
    Index::const_iterator found = m_index.find(key);
    return found != m_index.end() ? found->second : nullptr;
}

void TextureAtlasPage::CheckOrCreateSource()
{
    if (m_source)
    {
        return;
    }
    TextureInfo::DataInfo info;
    info.pixelFormat = GetAtlasPixelFormat(m_mode);
    info.type = TextureInfo::TEXTURE_TYPE_2D;
    info.width = static_cast<u16>(m_width);
    info.height = static_cast<u16>(m_height);
    info.layers = 1;
    info.mipmaps = 1;
    info.originalWidth = m_width;
    info.originalHeight = m_height;
    // Widened to 64 bits before multiplying, so the limit check below sees the true size and not a
    // wrapped one.
    u64 const bytes = u64(m_width) * m_height * m_bytesPerPixel;
    // Sizes the description cannot hold get a source without bytes, which refuses edits.
    unsigned const size = (m_width > 0xFFFF || m_height > 0xFFFF || bytes > MemoryBlockTextureSource::kMaxBlockBytes)
                              ? MemoryBlockTextureSource::kMaxBlockBytes + 1
                              : unsigned(bytes);
    m_source = SmartPtr<MemoryBlockTextureSource>(new MemoryBlockTextureSource(info, nullptr, size, true, kSourceName));
    m_texture = SmartPtr<Texture2D>();
    if (m_atlas != nullptr && m_atlas->AreChangesOpen())
    {
        m_source->CreateRAMCopy();
    }
}

// While a lock is held its pointer is handed out again; otherwise the source gets a RAM copy first
// and is then locked. The lock stays in m_editLock after the return, so the pointer is good only
// until something clears it.
void* TextureAtlasPage::BeginUpdate()
{
    if (void* data = m_editLock.GetData())
    {
        return data;
    }
    if (!m_source)
    {
        return nullptr;
    }
    m_source->CreateRAMCopy();
    m_editLock = m_source->LockForEdit();
    return m_editLock.GetData();
}

void TextureAtlasPage::CopyTextureSource(SmartPtr<TextureSource> const& source)
{
    m_texture = SmartPtr<Texture2D>();
    AsciiString name("TextureAtlasPage(");
    if (source)
    {
        name.Append(source->Debug_ToString());
    }
    name.Append(")");
    // An existing source object is updated in place, so holders of it see the new pixels. The edit
    // lock goes first, since its pointer refers to the data being replaced.
    if (m_source)
    {
        m_editLock.Clear();
        m_source->UpdateData(source);
        m_source->SetDebugName(name);
        return;
    }
    m_source = SmartPtr<MemoryBlockTextureSource>(new MemoryBlockTextureSource(source, name));
}

void TextureAtlasPage::BuildPendingTextures(bool cacheNow)
{
    if (!m_texture && m_source)
    {
        bool const noMips = m_atlas != nullptr && m_atlas->GetForceNoMipMaps();
        m_texture = Texture2D::Load(m_source, noMips ? kAllMipMapsOff : 0, Texture::POW2_SCALE, cacheNow);
    }
    m_editLock.Clear();
}

bool TextureAtlasPage::CompositeTextureOnExistingRect(TextureAtlasRec* node, SmartPtr<TextureSource> const& source,
                                                      TextureInfo::TextureBlendMode mode)
{
    if (node == nullptr || !source)
    {
        return false;
    }
    TextureSource::Data const* data = source->LockLayers();
    if (data == nullptr)
    {
        return false;
    }
    TextureInfo::PixelFormat const pageFormat = GetAtlasPixelFormat(m_mode);
    TextureInfo::PixelFormat const& format = data->info.pixelFormat;
    unsigned size = 0;
    u8 const* pixels = data->GetLayer(0, 0, size);
    std::size_t const rowBytes = std::size_t(node->width) * m_bytesPerPixel;
    u32 const left = node->rect[0] + u32(node->pad.x);
    u32 const top = node->rect[1] + u32(node->pad.y);
    // No conversion or scaling is done, so size and format must match exactly. The byte count is
    // checked too: a 32 x 16 RGBA4 image has 64-byte rows and needs at least 1024 bytes. The
    // layers were locked above, so the refusal path has to unlock them as well.
    bool const applies = data->info.width == node->width && data->info.height == node->height &&
                         format.HasChannel(TextureInfo::ChannelDescription::CHANNEL_A) &&
                         pageFormat.HasChannel(TextureInfo::ChannelDescription::CHANNEL_A) && pageFormat == format &&
                         m_mode == ATLAS_TEXTURE_MODE_RGBA4 &&
                         (mode == TextureInfo::TB_None || mode == TextureInfo::TB_Blended) &&
                         format.GetBitsPerPixel() == kBlendedBitsPerPixel && pixels != nullptr &&
                         size >= rowBytes * node->height && u64(left) + node->width <= m_width &&
                         u64(top) + node->height <= m_height;
    if (!applies)
    {
        source->UnlockLayers(data);
        return false;
    }
    CheckOrCreateSource();
    u8* page = static_cast<u8*>(BeginUpdate());
    if (page != nullptr)
    {
        std::size_t const pageStride = std::size_t(m_width) * m_bytesPerPixel;
        for (u32 i = 0; i < node->height; ++i)
        {
            u8* destination = page + std::size_t(top + i) * pageStride + std::size_t(left) * m_bytesPerPixel;
            u8 const* row = pixels + i * rowBytes;
            if (mode == TextureInfo::TB_None)
            {
                std::memcpy(destination, row, rowBytes);
            }
            else
            {
                CompositeTexture_Blended(row, destination, node->width);
            }
        }
    }
    source->UnlockLayers(data);
    m_editLock.Clear();
    // Unlike AddTexture, this keeps the texture object and announces the change through the
    // source.
    NotifyWholePageChanged();
    return page != nullptr;
}

void TextureAtlasPage::CompositeTexture_Blended(u8 const* source, u8* destination, u32 count) const
{
    for (u32 i = 0; i < count; ++i)
    {
        u16 s = 0;
        u16 d = 0;
        // Copied through memcpy because the byte pointers need not be aligned for u16.
        std::memcpy(&s, source + std::size_t(i) * m_bytesPerPixel, sizeof(s));
        std::memcpy(&d, destination + std::size_t(i) * m_bytesPerPixel, sizeof(d));
        u32 const alphaS = s & 0xF;
        u32 const alphaD = d & 0xF;
        u32 const e = (kNibbleMax - alphaS) * alphaD;
        // Alpha sits in the lowest nibble and is combined as s + d - s * d / 15. For alphaS = 8
        // and alphaD = 15 this gives (23 * 15 - 120) / 15 = 15.
        u32 result = ((alphaS + alphaD) * kNibbleMax - alphaD * alphaS) / kNibbleMax;
        for (u32 shift = 4; shift <= 12; shift += 4)
        {
            u32 const colourS = (s >> shift) & 0xF;
            u32 const colourD = (d >> shift) & 0xF;
            // With the same alphas e is 7 * 15 = 105, so source colour 15 over 0 gives 120 / 15 =
            // 8, and over 15 gives 225 / 15 = 15. The sum cannot exceed 225, so the result fits
            // its nibble and never spills into the next channel.
            u32 const colour = (colourS * alphaS + e * colourD / kNibbleMax) / kNibbleMax;
            result |= colour << shift;
        }
        u16 const out = static_cast<u16>(result);
        std::memcpy(destination + std::size_t(i) * m_bytesPerPixel, &out, sizeof(out));
    }
}

void TextureAtlasPage::ReleaseTexture()
{
    // The source keeps the pixels, so BuildPendingTextures can make the texture again.
    m_texture = SmartPtr<Texture2D>();
    m_editLock.Clear();
}

void TextureAtlasPage::LoadBlock(TextureAtlasFile::Page const& block, u32 downscaleMultiplier)
{
    std::size_t const count = block.nodes.size();
    // A page holding just its root always gets new nodes. On reuse the surviving nodes keep their
    // addresses, but those past the block's count are destroyed, and pointers to them with them.
    bool const reuse = m_nodes.size() >= 2 && m_nodes.size() >= count;
    if (reuse)
    {
        m_nodes.resize(count);
    }
    else
    {
        m_nodes.clear();
        for (std::size_t i = 0; i < count; ++i)
        {
            AllocateNode();
        }
    }
    float const scale = downscaleMultiplier >= 2 ? 1.0f / float(downscaleMultiplier) : 1.0f;
    for (TextureAtlasFile::Node const& stored : block.nodes)
    {
        TextureAtlasRec& node = *m_nodes[stored.rec.index];
        // The assignment overwrites the whole node, so the page pointer, key and child links are
        // set again afterwards. All nodes exist by now, so a child index may point forward in the
        // list.
        node = stored.rec;
        node.page = this;
        node.key = TextureAtlasRecHashType();
        node.child0 = stored.child0 >= 0 ? m_nodes[stored.child0].get() : nullptr;
        node.child1 = stored.child1 >= 0 ? m_nodes[stored.child1].get() : nullptr;
        if (downscaleMultiplier >= 2)
        {
            // Sizes and rectangles round down: with a multiplier of 2, width 65 becomes 32.
            // Texture coordinates are fractions of the page and stay as stored.
            node.width /= downscaleMultiplier;
            node.height /= downscaleMultiplier;
            for (u32& value : node.rect)
            {
                value = static_cast<u32>(float(value) * scale);
            }
        }
    }
    m_fileNodeCount = static_cast<u32>(count);
    m_index.clear();
    for (std::pair<TextureAtlasRecHashType, u32> const& entry : block.entries)
    {
        TextureAtlasRec* node = m_nodes[entry.second].get();
        // Keys come from the entries alone; if a key occurs twice, the later entry wins in the
        // index. Entry indices are used unchecked and must lie within the node list.
        m_index[entry.first] = node;
        node->key = entry.first;
    }
    m_root = m_nodes.empty() ? nullptr : m_nodes.front().get();
}

void TextureAtlasPage::Open()
{
    if (!m_closed)
    {
        return;
    }
    m_closed = false;
    if (m_source)
    {
        TextureSource::Data const* data = m_source->LockLayers();
        m_source->UnlockLayers(data);
    }
}

void TextureAtlasPage::Close()
{
    m_closed = true;
    // Cleared before saving, so no edit is still open when the source is written out.
    m_editLock.Clear();
    if (m_source)
    {
        m_source->SaveToDisk(nullptr);
    }
}

void TextureAtlasPage::NotifyWholePageChanged()
{
    if (m_source)
    {
        m_source->NotifyDataChanged(VantleRectangleT<int>(0, 0, kWholeImage, kWholeImage));
    }
}

} // namespace Vantle
