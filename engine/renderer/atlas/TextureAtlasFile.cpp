/*
 * Parses an atlas file into plain structures and checks them before a page is built from them.
 * Read takes the header, then the node tree and key index of each page, and after all of those the
 * pictures or picture file names in the same page order. Counts are compared with the bytes left
 * in the stream before memory is reserved for them. Helpers pass the first failure up through
 * Fail; the structure may be partly filled by then, so callers must drop it when Read returns
 * false.
 */
#include "renderer/atlas/TextureAtlasFile.h"

#include "core/streams/DataStreamReader.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <cmath>
#include <cstring>

namespace Vantle
{

namespace
{
// The atlas name of version-3 files is a string packet: inline text (a byte count and the
// bytes) or a reference into a string table, which this marker opens.
const u32 kStringTableReference = 0x54414200u;
const u32 kReferenceWithTable = 2;
const u32 kReferenceWithoutTable = 1;
// Smallest page block: a node count and an entry count.
const u32 kMinPageBlockBytes = 8;
// Smallest index entry: a key length byte and a node index.
const u32 kMinEntryBytes = 5;

// Returns false so that a check can store its reason and leave in one statement.
bool Fail(std::string& error, char const* reason)
{
    error = reason;
    return false;
}

// Keeps the text of an inline packet, up to its first zero byte (the padding); a reference into
// a string table leaves the name empty, as the table is not part of the file.
void ReadStringPacket(DataStreamReader& reader, std::string& name)
{
    u32 length = 0;
    reader.Read(length);
    if (length != kStringTableReference)
    {
        // A length beyond the remaining bytes must not size the string. The name stays empty and
        // ReadTextBody is given no buffer.
        if (length > reader.GetRemaining())
        {
            reader.ReadTextBody(nullptr, length);
            return;
        }
        name.assign(length, '\0');
        reader.ReadTextBody(name.data(), length);
        name.resize(std::strlen(name.c_str()));
        return;
    }
    u32 kind = 0;
    reader.Read(kind);
    u32 skip = 0;
    // The two kinds differ in how many words follow: two for a reference with a table, one
    // without. They are read and discarded so that the stream stands at the page width next.
    if (kind == kReferenceWithTable)
    {
        reader.Read(skip);
        reader.Read(skip);
    }
    else if (kind == kReferenceWithoutTable)
    {
        reader.Read(skip);
    }
}

void ReadVector(DataStreamReader& reader, _Vector2<float>& value)
{
    reader.Read(value.x);
    reader.Read(value.y);
}

// A picture's padded area must lie inside its node, so copies into it stay on the page.
bool ImageFitsNode(TextureAtlasRec const& rec)
{
    // NaN must be caught explicitly, and a negative pad would place the picture left of or above
    // its node.
    if (!std::isfinite(rec.pad.x) || !std::isfinite(rec.pad.y) || rec.pad.x < 0.0f || rec.pad.y < 0.0f)
    {
        return false;
    }
    // Summed in double because 32-bit unsigned sums could wrap and pass. With a node from 0 to 34
    // and a pad of 1, a width of 32 ends at 33 and fits, while 34 ends at 35 and is refused.
    double const right = double(rec.rect[0]) + double(rec.pad.x) + double(rec.width);
    double const bottom = double(rec.rect[1]) + double(rec.pad.y) + double(rec.height);
    return right <= double(rec.rect[2]) && bottom <= double(rec.rect[3]);
}

bool ReadNode(DataStreamReader& reader, TextureAtlasFile::Node& node)
{
    TextureAtlasRec& rec = node.rec;
    reader.Read(rec.width);
    reader.Read(rec.height);
    for (u32& value : rec.rect)
    {
        reader.Read(value);
    }
    ReadVector(reader, rec.uvMin);
    ReadVector(reader, rec.uvMax);
    ReadVector(reader, rec.extraA);
    ReadVector(reader, rec.extraB);
    reader.Read(rec.index);
    ReadVector(reader, rec.pad);
    reader.Read(node.child0);
    reader.Read(node.child1);
    // Errors are tested once after all the fields, so nothing read here may be used before this
    // result is known.
    return !reader.HasError();
}

bool CheckNode(TextureAtlasFile::Node const& node, u32 nodeCount, u32 pageWidth, u32 pageHeight, std::string& error)
{
    TextureAtlasRec const& rec = node.rec;
    // The index comes from the record itself, so records may stand in any order in the file.
    if (rec.index >= nodeCount)
    {
        return Fail(error, "node index out of range");
    }
    if (rec.rect[0] > rec.rect[2] || rec.rect[1] > rec.rect[3] || rec.rect[2] > pageWidth || rec.rect[3] > pageHeight)
    {
        return Fail(error, "node rectangle outside the page");
    }
    // A node with zero width and height holds no picture, so its pad is not examined.
    if ((rec.width != 0 || rec.height != 0) && !ImageFitsNode(rec))
    {
        return Fail(error, "image larger than its node");
    }
    // Negative means no child, and a node has either both or neither.
    if ((node.child0 < 0) != (node.child1 < 0))
    {
        return Fail(error, "node with one child");
    }
    // Children always come after their parent, which also rules out cycles in the tree.
    if (node.child0 >= 0 && (u32(node.child0) <= rec.index || u32(node.child1) <= rec.index ||
                             u32(node.child0) >= nodeCount || u32(node.child1) >= nodeCount))
    {
        return Fail(error, "child index out of range");
    }
    return true;
}

bool ReadPage(DataStreamReader& reader, TextureAtlasFile& file, TextureAtlasFile::Page& page, std::string& error)
{
    u32 nodeCount = 0;
    reader.Read(nodeCount);
    // Dividing the remaining bytes, rather than multiplying the count, cannot overflow, and it
    // bounds the resize below by the real size of the file.
    if (reader.HasError() || nodeCount == 0 || nodeCount > reader.GetRemaining() / TextureAtlasFile::kNodeRecordSize)
    {
        return Fail(error, "bad node count");
    }
    page.nodes.resize(nodeCount);
    std::vector<bool> seen(nodeCount, false);
    for (TextureAtlasFile::Node& node : page.nodes)
    {
        if (!ReadNode(reader, node))
        {
            return Fail(error, "node record cut short");
        }
        if (!CheckNode(node, nodeCount, file.pageWidth, file.pageHeight, error))
        {
            return false;
        }
        // With as many records as indices, all in range and none repeated, each index from 0 to
        // nodeCount - 1 occurs exactly once.
        if (seen[node.rec.index])
        {
            return Fail(error, "node index repeated");
        }
        seen[node.rec.index] = true;
    }
    u32 entryCount = 0;
    reader.Read(entryCount);
    // With 100 bytes left, at most 20 entries of 5 bytes can follow, so a larger count is refused
    // before the reserve.
    if (reader.HasError() || entryCount > reader.GetRemaining() / kMinEntryBytes)
    {
        return Fail(error, "bad entry count");
    }
    page.entries.reserve(entryCount);
    for (u32 i = 0; i < entryCount; ++i)
    {
        u8 keyLength = 0;
        reader.Read(keyLength);
        if (keyLength > TextureAtlasFile::kMaxKeyBytes)
        {
            return Fail(error, "key longer than 12 bytes");
        }
        // Zeroed for each entry, so a key shorter than 12 bytes is filled up with zeros and leaves
        // no bytes of the previous key.
        u8 keyBytes[12] = {};
        reader.ReadBytes(keyBytes, keyLength);
        u32 nodeIndex = 0;
        reader.Read(nodeIndex);
        if (reader.HasError())
        {
            return Fail(error, "index entry cut short");
        }
        if (nodeIndex >= nodeCount)
        {
            return Fail(error, "entry names a missing node");
        }
        page.entries.emplace_back(TextureAtlasRecHashType::FromBytes(keyBytes), nodeIndex);
    }
    return true;
}

// Page file names are joined to the atlas's folder: no climbing out of it.
bool IsSafePageName(std::string const& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
    {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
        {
            end = name.size();
        }
        // Whole segments are compared: "a/../b" is refused, but "a..b" passes. An empty name
        // passes too.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Fields must be read in exactly this order. Version 3 adds a name, a wider embedded flag and a
// value list after the page count; version 1 has none of these and stores the flag in one byte.
bool ReadHeader(DataStreamReader& reader, TextureAtlasFile& file, u32& pageCount, std::string& error)
{
    reader.Read(file.version);
    if (file.version != TextureAtlasFile::kVersion3 && file.version != TextureAtlasFile::kVersion1)
    {
        return Fail(error, "unknown version");
    }
    if (file.version == TextureAtlasFile::kVersion3)
    {
        ReadStringPacket(reader, file.name);
    }
    reader.Read(file.pageWidth);
    reader.Read(file.pageHeight);
    reader.Read(file.padding);
    reader.Read(file.textureMode);
    if (file.version == TextureAtlasFile::kVersion3)
    {
        // A Boolean word; only exactly 1 means embedded (2 is a file with separate pages).
        u32 embedded = 0;
        reader.Read(embedded);
        file.embedded = embedded == 1;
    }
    else
    {
        u8 embedded = 0;
        reader.Read(embedded);
        file.embedded = embedded != 0;
    }
    reader.Read(pageCount);
    if (reader.HasError())
    {
        return Fail(error, "header cut short");
    }
    if (file.version == TextureAtlasFile::kVersion3)
    {
        u32 valueCount = 0;
        reader.Read(valueCount);
        if (reader.HasError() || valueCount > reader.GetRemaining() / sizeof(u32))
        {
            return Fail(error, "bad value count");
        }
        file.values.resize(valueCount);
        for (u32& value : file.values)
        {
            reader.Read(value);
        }
    }
    if (file.pageWidth == 0 || file.pageHeight == 0 || file.pageWidth > TextureAtlasFile::kMaxPageSide ||
        file.pageHeight > TextureAtlasFile::kMaxPageSide)
    {
        return Fail(error, "bad page size");
    }
    // Widened to 64 bits before multiplying, since in 32 bits 65536 x 65536 would wrap to 0 and
    // slip under the limit.
    u64 const pageBytes = u64(file.pageWidth) * file.pageHeight *
                          GetAtlasBytesPerPixel(static_cast<TextureAtlasTextureMode>(file.textureMode));
    if (pageBytes > MemoryBlockTextureSource::kMaxBlockBytes)
    {
        return Fail(error, "page too large");
    }
    // Tested last, when the header is fully read and the remaining bytes belong to the pages. With
    // 80 bytes left, at most 10 pages are accepted.
    if (pageCount > reader.GetRemaining() / kMinPageBlockBytes)
    {
        return Fail(error, "bad page count");
    }
    return true;
}

} // namespace

bool TextureAtlasFile::Read(DataStreamReader& reader, std::string& error)
{
    u32 pageCount = 0;
    if (!ReadHeader(reader, *this, pageCount, error))
    {
        return false;
    }
    pages.resize(pageCount);
    for (Page& page : pages)
    {
        if (!ReadPage(reader, *this, page, error))
        {
            return false;
        }
    }
    // A second pass, because the pictures or names follow the blocks of all pages instead of each
    // standing behind its own.
    for (Page& page : pages)
    {
        if (embedded)
        {
            u32 size = 0;
            reader.Read(size);
            if (reader.HasError() || size > reader.GetRemaining())
            {
                return Fail(error, "page picture cut short");
            }
            page.embedded.resize(size);
            reader.ReadBytes(page.embedded.data(), size);
            continue;
        }
        reader.Read(page.fileName);
        if (reader.HasError())
        {
            return Fail(error, "page file name cut short");
        }
        // A leading separator is dropped: page names are relative to the atlas.
        if (!page.fileName.empty() && (page.fileName[0] == '/' || page.fileName[0] == '\\'))
        {
            page.fileName.erase(0, 1);
        }
        // One leading separator was dropped above, so "/a.png" becomes "a.png" and passes, while
        // "//a.png" still starts with a separator and is refused.
        if (!IsSafePageName(page.fileName))
        {
            return Fail(error, "page file name leaves the atlas folder");
        }
    }
    // Fail runs just when the reader has an error, and its false becomes the result.
    return !reader.HasError() || Fail(error, "file cut short");
}

} // namespace Vantle
