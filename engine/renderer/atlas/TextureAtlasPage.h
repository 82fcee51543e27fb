#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/atlas/TextureAtlasFile.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vantle
{

class CriticalSection;
class Texture2D;
class TextureAtlas;
class TextureSource;

/// One page of an atlas: its pixels in memory, the packing tree over them, the images by key
/// and the GPU texture built from the pixels. The atlas calls it under its section.
class TextureAtlasPage
{
public:
    typedef std::unordered_map<TextureAtlasRecHashType, TextureAtlasRec*, TextureAtlasRecHashTypeHasher> Index;

    /// `section` and `atlas` are the owner's and outlive the page.
    TextureAtlasPage(u32 width, u32 height, CriticalSection* section, TextureAtlasTextureMode mode, TextureAtlas* atlas);
    ~TextureAtlasPage();
    TextureAtlasPage(TextureAtlasPage const&) = delete;
    TextureAtlasPage& operator=(TextureAtlasPage const&) = delete;

    /// Packs a picture of `width` x `height` pixels in the page format, top row first; null when refused or full.
    TextureAtlasRec* AddTexture(void const* pixels, u32 width, u32 height, TextureAtlasRecHashType key, u32 padding);
    /// The image with exactly this key, or null.
    TextureAtlasRec* FindItem(TextureAtlasRecHashType key) const;
    /// Appends a new node to the node list.
    TextureAtlasRec* AllocateNode();

    void CheckOrCreateSource();
    /// The writable page pixels; null when the pixels cannot be held.
    void* BeginUpdate();
    /// Takes its pixels from `source` from now on.
    void CopyTextureSource(SmartPtr<TextureSource> const& source);
    void BuildPendingTextures(bool cacheNow);
    SmartPtr<Texture2D> const& GetTexture() const { return m_texture; }
    /// Lays `source` (the node's size, RGBA4 as the page) over the node's image; false when it does not apply.
    bool CompositeTextureOnExistingRect(TextureAtlasRec* node, SmartPtr<TextureSource> const& source,
                                        TextureInfo::TextureBlendMode mode);
    /// Blends `count` RGBA4 pixels of `source` over `destination`.
    void CompositeTexture_Blended(u8 const* source, u8* destination, u32 count) const;

    /// Drops the texture and the edit lock.
    void ReleaseTexture();
    void ReleaseEditLock() { m_editLock.Clear(); }
    /// Takes the nodes and the index of a checked page block. Nodes are read into the existing
    /// ones when the page already has a tree at least as large (a revert keeps node handles),
    /// else into new ones. A multiplier of 2 or more divides sizes and rectangles.
    void LoadBlock(TextureAtlasFile::Page const& block, u32 downscaleMultiplier);
    /// Reopens a closed page.
    void Open();
    /// Writes the pixels to disk and takes no more images.
    void Close();

    std::vector<std::unique_ptr<TextureAtlasRec>> const& GetNodes() const { return m_nodes; }
    Index& GetIndex() { return m_index; }
    Index const& GetIndex() const { return m_index; }
    u32 GetWidth() const { return m_width; }
    u32 GetHeight() const { return m_height; }
    u32 GetBytesPerPixel() const { return m_bytesPerPixel; }
    TextureAtlasTextureMode GetMode() const { return m_mode; }
    TextureAtlasRec* GetRoot() const { return m_root; }
    u32 GetFileNodeCount() const { return m_fileNodeCount; }
    SmartPtr<MemoryBlockTextureSource> const& GetSource() const { return m_source; }
    bool IsClosed() const { return m_closed; }
    /// The page's picture file, for atlases whose page pictures are separate files.
    AsciiString const& GetFileName() const { return m_fileName; }
    void SetFileName(AsciiString const& name) { m_fileName = name; }

private:
    /// Copies the picture into the node and repeats its edge into a one-texel border when padded.
    void CopyImage(u8* page, TextureAtlasRec const& node, u8 const* pixels, u32 padX, u32 padY) const;
    void NotifyWholePageChanged();

    std::vector<std::unique_ptr<TextureAtlasRec>> m_nodes;
    Index m_index;
    u32 m_width;
    u32 m_height;
    u32 m_bytesPerPixel;
    TextureAtlasTextureMode m_mode;
    /// The owning atlas; not owned.
    TextureAtlas* m_atlas;
    SmartPtr<MemoryBlockTextureSource> m_source;
    MemoryBlockTextureSource::EditLock m_editLock;
    SmartPtr<Texture2D> m_texture;
    u32 m_fileNodeCount = 0;
    TextureAtlasRec* m_root = nullptr;
    /// The atlas's section; not owned.
    [[maybe_unused]] CriticalSection* m_section;
    bool m_closed = false;
    AsciiString m_fileName;
};

} // namespace Vantle
