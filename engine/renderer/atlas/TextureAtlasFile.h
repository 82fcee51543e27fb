#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"

#include <string>
#include <utility>
#include <vector>

namespace Vantle
{

class DataStreamReader;

/// The contents of an atlas file, read whole and checked before an atlas takes any of it, so a
/// bad file never leaves an atlas half loaded.
struct TextureAtlasFile
{
    static const u32 kVersion3 = 0xFE000003u;
    static const u32 kVersion1 = 0xFE000001u;
    /// Bytes of one node record.
    static const u32 kNodeRecordSize = 76;
    /// Most key bytes an index entry may carry.
    static const u32 kMaxKeyBytes = 12;
    /// Page sides the pixel descriptions can hold.
    static const u32 kMaxPageSide = 0xFFFF;

    /// A node as stored: child links are indices into the same page (-1 for none).
    struct Node
    {
        TextureAtlasRec rec;
        i32 child0 = -1;
        i32 child1 = -1;
    };

    struct Page
    {
        std::vector<Node> nodes;
        std::vector<std::pair<TextureAtlasRecHashType, u32>> entries;
        /// Page picture file name as stored (separate-file atlases).
        std::string fileName;
        /// Page picture file bytes (embedded atlases).
        std::vector<u8> embedded;
    };

    u32 version = 0;
    /// The atlas's name as stored inline (version 3); empty when the file has none or refers to
    /// a string table for it.
    std::string name;
    u32 pageWidth = 0;
    u32 pageHeight = 0;
    u32 padding = 0;
    u32 textureMode = 0;
    bool embedded = false;
    std::vector<u32> values;
    std::vector<Page> pages;

    /// Reads a whole atlas file. False, with the reason in `error`, for an unknown version, a
    /// file that ends early, or any count, index, key length or rectangle the file cannot hold.
    bool Read(DataStreamReader& reader, std::string& error);
};

} // namespace Vantle
