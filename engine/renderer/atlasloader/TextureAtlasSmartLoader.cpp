/*
 * Batches images for a texture atlas in two phases. AddTexture answers from the atlas or decodes
 * the file into a queued entry, and LoadTextures later takes the whole queue, packs it and hands
 * each live target its atlas record. The queue and the list of companions are shared between
 * threads under m_section, while the atlas update itself runs outside that lock on a private copy
 * of the queue. Entries of one file share a single pixel buffer by key.
 */
#include "renderer/atlasloader/TextureAtlasSmartLoader.h"

#include "renderer/atlas/DynamicTextureAtlas.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasRecRequest.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"

#include <algorithm>

namespace Vantle
{

namespace TextureAtlasSmartLoaderLocal
{
// Atlases at this multiplier or above take their images through the downscaled texture cache.
const u32 kFirstDownscalingMultiplier = 2;
const unsigned kBitsPerByte = 8;

// Widened before multiplying: 65536 x 65536 gives 2^32 here, where 32-bit arithmetic would wrap to
// 0.
u64 Area(TextureAtlasSmartLoader::Entry const& entry)
{
    return u64(entry.width) * entry.height;
}
} // namespace TextureAtlasSmartLoaderLocal

TextureAtlasSmartLoader::~TextureAtlasSmartLoader()
{
    ScopedCriticalSection lock(m_section);
    m_keptAlive.clear();
    m_entries.clear();
}

u32 TextureAtlasSmartLoader::GetEntryCount() const
{
    ScopedCriticalSection lock(m_section);
    return static_cast<u32>(m_entries.size());
}

void TextureAtlasSmartLoader::AddTexture(AsciiString const& fileName, TextureAtlas* atlas,
                                         SmartPtr<VertBatchTexture> target, SmartPtr<VertBatchTexture> companion,
                                         bool loadTexture, Transform transform, int transformParam)
{
    if (atlas == nullptr)
    {
        return;
    }
    // Held through the decode as well, so two threads asking for the same file cannot both miss
    // the queue and decode it twice; the price is that other callers wait meanwhile.
    ScopedCriticalSection lock(m_section);
    TextureAtlasRecHashType const key = TextureAtlasRecHashType::FromName(fileName._GetPtr());

    if (atlas->IsDynamic())
    {
        DynamicTextureAtlas* const dynamic = static_cast<DynamicTextureAtlas*>(atlas);
        SmartPtr<TextureAtlasRecRequest> request = dynamic->FindAtlasRec(fileName._GetPtr());
        // A request without a rectangle has no place in the atlas yet, so it counts as absent and
        // the file goes on to the queue.
        if (request && request->GetRect() != nullptr)
        {
            if (target)
            {
                target->SetAtlasRec(request);
            }
            return;
        }
    }
    else if (TextureAtlasRec* rec = atlas->FindItem(key))
    {
        if (target)
        {
            target->SetAtlasRec(rec);
        }
        return;
    }

    // A file already queued is not decoded again: the new entry shares the first one's pixels.
    auto const queued = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](Entry const& entry) { return entry.key == key; });
    if (queued != m_entries.end())
    {
        // Copied to a local before push_back, which may reallocate the vector and leave the
        // iterator dangling. The copy brings along the shared pixels, the sizes and the
        // stand-alone texture.
        Entry shared = *queued;
        shared.ownsPixels = false;
        shared.target = target;
        shared.name = fileName;
        m_entries.push_back(shared);
        KeepCompanion(m_entries.back(), companion, loadTexture);
        return;
    }

    Entry entry;
    entry.key = key;
    entry.target = target;
    entry.name = fileName;
    if (!Decode(fileName, *atlas, loadTexture, transform, transformParam, entry))
    {
        return;
    }
    m_entries.push_back(entry);
    KeepCompanion(m_entries.back(), companion, loadTexture);
}

bool TextureAtlasSmartLoader::Decode(AsciiString const& fileName, TextureAtlas& atlas, bool loadTexture,
                                     Transform const& transform, int transformParam, Entry& entry)
{
    u32 const multiplier = atlas.GetTextureDownscaleMultiplier();
    // Multipliers 0 and 1 load the file directly; from 2 up the downscaling loader gets the
    // multiplier.
    SmartPtr<TextureSource> source =
        multiplier < TextureAtlasSmartLoaderLocal::kFirstDownscalingMultiplier
            ? SmartPtr<TextureSource>(TextureLoader::CreateLoader(fileName, nullptr).Get())
            : DownScaleTextureLoader::CreateLoader(fileName, true, multiplier);
    if (!source)
    {
        return false;
    }
    if (transform)
    {
        source = transform(source, fileName, transformParam);
        if (!source)
        {
            return false;
        }
    }
    // Stays locked until the function returns, because without a conversion the pixels are read
    // straight from the source's data.
    TextureSource::AutoLock lock(source);
    TextureSource::Data const* data = lock.GetData();
    if (data == nullptr)
    {
        return false;
    }
    TextureInfo::PixelFormat const format = atlas.GetPixelFormat();
    TextureSource::Data const* converted = TextureConverter::TryConvert(data, format);
    TextureSource::Data const* pixels = converted != nullptr ? converted : data;
    unsigned size = 0;
    u8 const* bytes = pixels->GetLayer(0, 0, size);
    // Computed in 64 bits from the converted size: a 64 x 32 image at 16 bits per pixel needs 64 *
    // 32 * 2 = 4096 bytes.
    u64 const needed = u64(pixels->info.width) * pixels->info.height *
                       (format.GetBitsPerPixel() / TextureAtlasSmartLoaderLocal::kBitsPerByte);
    // An image that could not be brought into the atlas's format would be packed as garbage, or
    // read past its bytes: it is dropped.
    bool const usable = bytes != nullptr && pixels->info.pixelFormat == format && size >= needed;
    if (usable)
    {
        // Only the needed bytes are copied, even if the layer reports more. The entry must have
        // its own copy, since the converted data is cleaned up below and the source is unlocked on
        // return.
        entry.pixels = std::make_shared<std::vector<u8>>(bytes, bytes + needed);
        entry.ownsPixels = true;
        entry.width = pixels->info.width;
        entry.height = pixels->info.height;
        // The original size comes from the source data, not from the converted image, and is what
        // a companion is given.
        entry.originalWidth = data->info.originalWidth;
        entry.originalHeight = data->info.originalHeight;
        if (loadTexture)
        {
            entry.texture = Texture2D::Load(source, 0, Texture::POW2_SCALE, true);
        }
    }
    // Reached whether or not the image is usable, and only after the copy, because the bytes may
    // lie inside the converted data.
    TextureConverter::TryConvertCleanup(converted);
    return usable;
}

// The caller holds m_section. The entry may be a reference into m_entries, so this method must not
// add to that vector. Companions stay in m_keptAlive until the loader is destroyed; LoadTextures
// does not release them.
void TextureAtlasSmartLoader::KeepCompanion(Entry const& entry, SmartPtr<VertBatchTexture> const& companion,
                                            bool loadTexture)
{
    if (!companion)
    {
        return;
    }
    companion->SetWidth(static_cast<float>(entry.originalWidth));
    companion->SetHeight(static_cast<float>(entry.originalHeight));
    if (loadTexture)
    {
        companion->SetTexture(SmartPtr<Texture>(entry.texture.Get()));
    }
    m_keptAlive.push_back(companion);
}

bool TextureAtlasSmartLoader::LoadTextures(TextureAtlas& atlas)
{
    std::vector<Entry> entries;
    {
        ScopedCriticalSection lock(m_section);
        if (m_entries.empty())
        {
            return true;
        }
        // A 16 x 16 image (256) goes before an 8 x 64 one (512). The stable sort keeps entries of
        // equal area in request order.
        std::stable_sort(m_entries.begin(), m_entries.end(), [](Entry const& a, Entry const& b) {
            return TextureAtlasSmartLoaderLocal::Area(a) < TextureAtlasSmartLoaderLocal::Area(b);
        });
        // Taking the queue away lets other threads keep adding during the atlas update; what they
        // add waits for the next LoadTextures.
        entries.swap(m_entries);
    }

    // The insertions below must stay between these two calls and the build, end and close calls
    // after the loop, which make them one atlas update.
    atlas.OpenAtlas();
    atlas.BeginTextureChanges();
    bool failed = false;
    DynamicTextureAtlas* const dynamic = atlas.IsDynamic() ? static_cast<DynamicTextureAtlas*>(&atlas) : nullptr;
    for (Entry& entry : entries)
    {
        SmartPtr<VertBatchTexture> const target = entry.target.Lock();
        if (dynamic != nullptr)
        {
            // Looked up again because an earlier entry of the same file, or another batch, may
            // have put the image in since it was queued.
            SmartPtr<TextureAtlasRecRequest> request = dynamic->FindAtlasRec(entry.key, entry.name);
            if (!request || request->GetRect() == nullptr)
            {
                request = dynamic->AddTextureRec(entry.pixels->data(), entry.width, entry.height, entry.key);
                // One failure is remembered but does not stop the loop, so the remaining images
                // still get their chance.
                failed = failed || !request || request->GetRect() == nullptr;
            }
            if (target)
            {
                target->SetAtlasRec(request);
            }
        }
        else
        {
            TextureAtlasRec* rec = atlas.FindItem(entry.key);
            if (rec == nullptr)
            {
                rec = atlas.AddTexture(entry.pixels->data(), entry.width, entry.height, entry.key);
                failed = failed || rec == nullptr;
            }
            if (target)
            {
                target->SetAtlasRec(rec);
            }
        }
        // The last entry of a file frees its pixels.
        entry.pixels.reset();
    }
    atlas.BuildPendingTextures();
    atlas.EndTextureChanges();
    atlas.CloseAtlas();
    return !failed;
}

} // namespace Vantle
