#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"
#include "renderer/texturedata/TextureSource.h"

#include <memory>
#include <vector>

namespace Vantle
{

class TextureAtlas;

/// Collects requests for small textures that belong in a texture atlas: each file is decoded
/// once into the atlas's pixel format, and the whole batch goes into the atlas in one update,
/// smallest images first, pointing every requesting batch texture at its packed image. A file
/// the atlas already holds is answered at once. Any thread may queue requests.
class TextureAtlasSmartLoader
{
public:
    /// Replaces a file's source before it is decoded (source, file name, parameter); a null
    /// result drops the request.
    typedef Delegate<SmartPtr<TextureSource>(SmartPtr<TextureSource>, AsciiString, int)> Transform;

    /// One queued image.
    struct Entry
    {
        /// The image, layer 0 level 0, in the atlas's pixel format; shared by the entries of one
        /// file.
        std::shared_ptr<std::vector<u8>> pixels;
        u32 height = 0;
        u32 width = 0;
        u32 originalHeight = 0;
        u32 originalWidth = 0;
        TextureAtlasRecHashType key;
        /// Receives the atlas image; a batch texture destroyed meanwhile is skipped.
        WeakPtr<VertBatchTexture> target;
        /// This entry decoded the pixels (later requests for the file share them).
        bool ownsPixels = false;
        /// A stand-alone GPU texture of the image, when one was asked for.
        SmartPtr<Texture2D> texture;
        AsciiString name;
    };

    TextureAtlasSmartLoader() = default;
    /// Releases the kept batch textures and every queued image.
    ~TextureAtlasSmartLoader();
    TextureAtlasSmartLoader(TextureAtlasSmartLoader const&) = delete;
    TextureAtlasSmartLoader& operator=(TextureAtlasSmartLoader const&) = delete;

    /// Answers the request from the atlas when it holds the file, else queues the image (decoded
    /// once per file). `companion`, when set, takes the image's original size and, with
    /// `loadTexture`, its stand-alone texture, and is kept alive by the loader. A missing file, a
    /// source without pixels or a transform that gives nothing queues nothing.
    void AddTexture(AsciiString const& fileName, TextureAtlas* atlas, SmartPtr<VertBatchTexture> target,
                    SmartPtr<VertBatchTexture> companion, bool loadTexture, Transform transform, int transformParam);
    /// Inserts the whole queue into the atlas, smallest first, in one atlas update; true when
    /// every image got its place. An empty queue leaves the atlas untouched.
    bool LoadTextures(TextureAtlas& atlas);

    /// Number of queued entries.
    u32 GetEntryCount() const;

private:
    void KeepCompanion(Entry const& entry, SmartPtr<VertBatchTexture> const& companion, bool loadTexture);
    // Decodes the file into a new entry; false when there is nothing to queue.
    bool Decode(AsciiString const& fileName, TextureAtlas& atlas, bool loadTexture, Transform const& transform,
                int transformParam, Entry& entry);

    std::vector<Entry> m_entries;
    std::vector<SmartPtr<VertBatchTexture>> m_keptAlive;
    // Guards m_entries and m_keptAlive.
    mutable CriticalSection m_section;
};

} // namespace Vantle
