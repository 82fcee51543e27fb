/*
 * Turns an atlas in memory into the bytes of an atlas file. Write emits the header, then each
 * page's nodes and key index, and finally one picture or picture name per page. All of it goes
 * through a ByteWriter that appends to a single vector, so the order of the calls is the file
 * layout. Lists are preceded by their counts, and links between nodes are stored as node indices.
 */
#include "tools/atlastool/AtlasFileWriter.h"

#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasFile.h"
#include "renderer/atlas/TextureAtlasPage.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{

namespace
{
// Stands in for the index of a child that does not exist.
const u32 kNoChild = 0xFFFFFFFFu;
const u8 kKeyBytes = 12;
// Inline string packets hold the text, a zero byte and padding to a multiple of four.
const u32 kPacketAlignment = 4;

class ByteWriter
{
public:
    explicit ByteWriter(std::vector<u8>& bytes) : m_bytes(bytes) {}

    void U8(u8 value) { m_bytes.push_back(value); }
    // Shifting sends the lowest byte first whatever the host's byte order: 0x04030201 becomes 01
    // 02 03 04.
    void U32(u32 value)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_bytes.push_back(u8(value >> (8 * i)));
        }
    }
    // Stores the float's bit pattern, not its rounded value: 1.0f is 0x3F800000 and is written as
    // 00 00 80 3F.
    void F32(float value)
    {
        u32 bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        U32(bits);
    }
    void Pair(_Vector2<float> const& value)
    {
        F32(value.x);
        F32(value.y);
    }
    void Bytes(void const* data, std::size_t count)
    {
        u8 const* begin = static_cast<u8 const*>(data);
        m_bytes.insert(m_bytes.end(), begin, begin + count);
    }

private:
    std::vector<u8>& m_bytes;
};

// The length counts the text, its zero byte and the padding. Five characters give (5 / 4 + 1) * 4
// = 8, so three zeros follow; four characters also give 8, which keeps at least one zero. An empty
// name is a zero length with nothing after it.
void WriteName(ByteWriter& writer, std::string const& name)
{
    if (name.empty())
    {
        writer.U32(0);
        return;
    }
    u32 const length = (u32(name.size()) / kPacketAlignment + 1) * kPacketAlignment;
    writer.U32(length);
    writer.Bytes(name.data(), name.size());
    for (u32 i = u32(name.size()); i < length; ++i)
    {
        writer.U8(0);
    }
}

void WriteNode(ByteWriter& writer, TextureAtlasRec const& node)
{
    writer.U32(node.width);
    writer.U32(node.height);
    for (u32 value : node.rect)
    {
        writer.U32(value);
    }
    writer.Pair(node.uvMin);
    writer.Pair(node.uvMax);
    writer.Pair(node.extraA);
    writer.Pair(node.extraB);
    writer.U32(node.index);
    writer.Pair(node.pad);
    // Pointers mean nothing in a file, so each child is named by its index.
    writer.U32(node.child0 != nullptr ? node.child0->index : kNoChild);
    writer.U32(node.child1 != nullptr ? node.child1->index : kNoChild);
}

void WritePage(ByteWriter& writer, TextureAtlasPage const& page)
{
    writer.U32(u32(page.GetNodes().size()));
    for (std::unique_ptr<TextureAtlasRec> const& node : page.GetNodes())
    {
        WriteNode(writer, *node);
    }
    // In node order, so the same atlas always gives the same bytes.
    std::vector<TextureAtlasRec const*> images;
    for (auto const& entry : page.GetIndex())
    {
        images.push_back(entry.second);
    }
    std::sort(images.begin(), images.end(),
              [](TextureAtlasRec const* a, TextureAtlasRec const* b) { return a->index < b->index; });
    writer.U32(u32(images.size()));
    for (TextureAtlasRec const* image : images)
    {
        u8 key[12];
        image->key.ToBytes(key);
        // Each entry is a length byte, the 12 key bytes and the index of the node holding the
        // picture.
        writer.U8(kKeyBytes);
        writer.Bytes(key, sizeof(key));
        writer.U32(image->index);
    }
}

} // namespace

std::vector<u8> AtlasFileWriter::Write(TextureAtlas const& atlas, std::string const& name, bool embedded,
                                       std::vector<std::vector<u8>> const& pagePayloads,
                                       std::vector<std::string> const& pageNames)
{
    std::vector<u8> bytes;
    ByteWriter writer(bytes);
    writer.U32(TextureAtlasFile::kVersion3);
    WriteName(writer, name);
    writer.U32(atlas.GetPageWidth());
    writer.U32(atlas.GetPageHeight());
    writer.U32(atlas.GetPadding());
    writer.U32(atlas.GetTextureMode());
    writer.U32(embedded ? 1 : 0);
    writer.U32(u32(atlas.GetPages().size()));
    writer.U32(u32(atlas.GetHeaderValues().size()));
    for (u32 value : atlas.GetHeaderValues())
    {
        writer.U32(value);
    }
    for (std::unique_ptr<TextureAtlasPage> const& page : atlas.GetPages())
    {
        WritePage(writer, *page);
    }
    // Pictures come in a second pass, after the node tables of all pages.
    for (std::size_t j = 0; j < atlas.GetPages().size(); ++j)
    {
        if (embedded)
        {
            // A page without a payload gets a zero length. The conditional yields a temporary,
            // which the reference keeps alive.
            std::vector<u8> const& payload = j < pagePayloads.size() ? pagePayloads[j] : std::vector<u8>();
            writer.U32(u32(payload.size()));
            writer.Bytes(payload.data(), payload.size());
            continue;
        }
        std::string const pageName = j < pageNames.size() ? pageNames[j] : std::string();
        // Unlike the atlas name, a page name has its exact length and no zero byte or padding.
        writer.U32(u32(pageName.size()));
        writer.Bytes(pageName.data(), pageName.size());
    }
    return bytes;
}

} // namespace Vantle
