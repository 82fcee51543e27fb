/*
 * Packs pictures into an atlas file and prints the contents of such a file. Run picks the command;
 * Pack reads the options, loads every picture in the page format, sorts them, places them in a
 * TextureAtlas, encodes its pages and has AtlasFileWriter build the file. Dump goes the other way,
 * reading a file through TextureAtlasFile. Helpers report failure by a false result, most with an
 * error string, and the commands turn that into a message and an exit code through Fail or Usage.
 */
#include "tools/atlastool/AtlasTool.h"

#include "core/streams/DataStreamReader.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasFile.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureLoader.h"
#include "renderer/texturedata/TextureWriter.h"
#include "renderer/texturedata/PNGWriter.h"
#include "renderer/texturedata/TextureConverter.h"
#include "tools/atlastool/AtlasFileWriter.h"
#include "tools/common/ToolFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace AtlasToolLocal
{
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

char const* const kUsage = "usage: atlastool pack OUTPUT.atlas [--size N] [--padding N] [--embed] [--format rgba8888|rgba4444] "
                           "[--root DIR] PICTURE.png|tex... | atlastool dump FILE.atlas";
const int kExitFailure = 1;
const int kExitUsage = 2;
const u32 kDefaultPageSize = 1024;
const u32 kDefaultPadding = 2;
const u32 kMaxOption = 0xFFFF;
const u32 kBytesPerPixel = 4;
char const* const kTextureExtension = ".tex";

/// The page formats the tool writes: RGBA8 pages are PNG pictures, 16-bit pages ".tex" textures
/// in that format (a PNG would decode to 32 bits, which such an atlas cannot take).
struct PageFormat
{
    char const* name;
    Vantle::TextureAtlasTextureMode mode;
    char const* pageExtension;
};
// The first entry is the default that Pack starts from.
const PageFormat kPageFormats[] = {{"rgba8888", Vantle::ATLAS_TEXTURE_MODE_RGBA8, ".png"},
                                   {"rgba4444", Vantle::ATLAS_TEXTURE_MODE_RGBA4, kTextureExtension}};

// For a well-formed command whose work failed; a wrong command line goes through Usage, which
// gives a different exit code.
int Fail(std::ostream& err, std::string const& message)
{
    err << "atlastool: " << message << "\n";
    return kExitFailure;
}

int Usage(std::ostream& err, std::string const& message)
{
    err << "atlastool: " << message << "\n";
    return kExitUsage;
}

// Only '/' separates folders: "art/ui/a.png" gives "a.png", and a path without a slash is returned
// whole.
std::string BaseName(std::string const& path)
{
    std::size_t const slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing slash so a file name can be appended directly: "out/ui.atlas" gives "out/",
// and "ui.atlas" gives an empty string.
std::string Folder(std::string const& path)
{
    std::size_t const slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Drops the folder and the last extension: "out/ui.atlas" gives "ui". A dot in first place does
// not start an extension, so ".atlas" stays whole.
std::string Stem(std::string const& path)
{
    std::string const name = BaseName(path);
    std::size_t const dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Whole decimal numbers up to kMaxOption; anything else is refused.
bool ParseNumber(std::string const& text, u32& value)
{
    // Checking length and digits first means std::stoul can neither throw nor overflow. Five
    // digits still allow 70000, which the limit below refuses. The caller's value is left alone on
    // failure.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    unsigned long const number = std::stoul(text);
    if (number > kMaxOption)
    {
        return false;
    }
    value = u32(number);
    return true;
}

// One input on its way to the atlas. PictureName fills the name and LoadPicture the rest; pixels
// holds width * height pixels without gaps.
struct Picture
{
    std::string name;
    u32 width = 0;
    u32 height = 0;
    /// The pixels in the atlas's page layout.
    std::vector<u8> pixels;
};

bool EndsWith(std::string const& text, std::string const& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The name the atlas keeps for a picture: its path below the root, as the game names the
/// texture it looks up; its file name without a root.
bool PictureName(std::string const& path, std::string const& root, std::string& name, std::string& error)
{
    if (root.empty())
    {
        name = BaseName(path);
        return true;
    }
    // The closing slash keeps the root "art" from matching "artwork/a.png".
    std::string const prefix = EndsWith(root, "/") ? root : root + "/";
    // The match is purely textual: with root "art", "art/ui/a.png" becomes "ui/a.png", while
    // "./art/ui/a.png" is refused. A path equal to the prefix is refused too, as its name would be
    // empty.
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
    {
        error = path + ": not below the root " + root;
        return false;
    }
    name = path.substr(prefix.size());
    return true;
}

/// Copies the decoded picture into the page layout of the mode.
bool TakePixels(Vantle::TextureSource::Data const& decoded, Vantle::TextureAtlasTextureMode mode, Picture& picture)
{
    Vantle::TextureInfo::PixelFormat const target = Vantle::GetAtlasPixelFormat(mode);
    Vantle::TextureSource::Data const* pixels = &decoded;
    Vantle::TextureSource::Data* converted = nullptr;
    // Pixels already in the target format are read in place and converted stays null. A failed
    // conversion leaves pixels null, which ends as an incomplete picture below.
    if (Vantle::TextureInfo::PixelFormat::Compare(decoded.info.pixelFormat, target) != 0)
    {
        converted = Vantle::TextureConverter::TryConvert(&decoded, target);
        pixels = converted;
    }
    unsigned size = 0;
    u8 const* layer = pixels != nullptr ? pixels->GetLayer(0, 0, size) : nullptr;
    picture.width = decoded.info.width;
    picture.height = decoded.info.height;
    // Widening before the multiplication keeps a large picture from overflowing 32 bits. A 64x32
    // picture at 4 bytes per pixel needs 8192 bytes, and a smaller layer is refused.
    std::size_t const bytes = std::size_t(picture.width) * picture.height * Vantle::GetAtlasBytesPerPixel(mode);
    bool const complete = layer != nullptr && size >= bytes;
    if (complete)
    {
        // The layer may belong to the converted data, so the copy has to be made before the
        // cleanup call.
        picture.pixels.assign(layer, layer + bytes);
    }
    Vantle::TextureConverter::TryConvertCleanup(converted);
    return complete;
}

// Two flags keep the failures apart: decoded tells whether the file could be read as a picture,
// complete whether its pixels also reached the page format.
bool LoadPicture(std::string const& path, Vantle::TextureAtlasTextureMode mode, Picture& picture, std::string& error)
{
    std::string bytes;
    if (!Vantle::ToolFiles::Read(path, bytes, error))
    {
        return false;
    }
    bool complete = false;
    bool decoded = false;
    // The test is case-sensitive, so a name ending in ".TEX" takes the FreeImage path.
    if (EndsWith(path, kTextureExtension))
    {
        // The engine's own texture reader, over a copy the loader frees.
        u8* block = new u8[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), block);
        Vantle::SmartPtr<Vantle::TextureLoader> loader = Vantle::TextureLoader::CreateLoaderAutoDelete(block, u32(bytes.size()));
        Vantle::TextureSource::Data const* data = loader ? loader->LockLayers() : nullptr;
        // TakePixels copies only layer 0, so a texture with more layers is refused instead of
        // losing the others.
        decoded = data != nullptr && data->info.layers <= 1;
        complete = decoded && TakePixels(*data, mode, picture);
        if (data != nullptr)
        {
            // Every successful lock is released here, also when the layer count or the conversion
            // was refused. The pixels have been copied by then.
            loader->UnlockLayers(data);
        }
    }
    else
    {
        Vantle::TextureFileFormat::FreeImageLib::Initialise();
        DataPtr data(Vantle::TextureFileFormat::FreeImageLib::Read(reinterpret_cast<u8 const*>(bytes.data()),
                                                                   unsigned(bytes.size())));
        decoded = data != nullptr;
        complete = decoded && TakePixels(*data, mode, picture);
    }
    if (!decoded)
    {
        error = path + ": not a picture file this tool reads";
        return false;
    }
    if (!complete)
    {
        error = path + ": its pixels cannot be converted to the atlas's format";
    }
    return complete;
}

// The page as a ".tex" texture in the page's own format: written beside the output, read back
// for its bytes, then removed.
bool EncodeTexturePage(Vantle::TextureAtlasPage const& page, std::string const& scratch, std::vector<u8>& tex)
{
    // There is nothing to encode without a source, so the page fails; EncodePage writes a blank
    // picture in the same case.
    if (!page.GetSource())
    {
        return false;
    }
    Vantle::TextureSource::Data const* data = page.GetSource()->LockLayers();
    bool written = false;
    if (data != nullptr)
    {
        Vantle::FileSystem_Direct fileSystem;
        fileSystem.Initialise(nullptr, false);
        Vantle::File file(scratch.c_str(), Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        written = file.Open(&fileSystem) && Vantle::TextureWriter::WriteTex3Format(file, *data);
        // Close stands first so that it runs even after a failed write, and a failed close makes
        // the page fail too.
        written = file.Close() && written;
    }
    page.GetSource()->UnlockLayers(data);
    std::string bytes;
    std::string error;
    bool const read = written && Vantle::ToolFiles::Read(scratch, bytes, error);
    // The scratch file is removed on success and failure alike; after a failed write or read the
    // result is false.
    std::remove(scratch.c_str());
    tex.assign(bytes.begin(), bytes.end());
    return read;
}

// The page as a PNG file: the page holds red, green, blue, alpha; the encoder takes blue first.
bool EncodePage(Vantle::TextureAtlasPage const& page, std::vector<u8>& png)
{
    // Starting from zeros makes a page without readable pixels come out fully transparent.
    std::vector<u8> bgra(std::size_t(page.GetWidth()) * page.GetHeight() * kBytesPerPixel, 0);
    if (page.GetSource())
    {
        Vantle::TextureSource::Data const* data = page.GetSource()->LockLayers();
        unsigned size = 0;
        u8 const* rgba = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
        // Stops at the shorter of the two buffers and touches only whole pixels.
        for (std::size_t i = 0; rgba != nullptr && i + 3 < size && i + 3 < bgra.size(); i += kBytesPerPixel)
        {
            // Red and blue trade places: the bytes 10 20 30 40 become 30 20 10 40.
            bgra[i] = rgba[i + 2];
            bgra[i + 1] = rgba[i + 1];
            bgra[i + 2] = rgba[i];
            bgra[i + 3] = rgba[i + 3];
        }
        page.GetSource()->UnlockLayers(data);
    }
    return Vantle::EncodePNG(bgra.data(), int(page.GetWidth()), int(page.GetHeight()), true, png);
}

// No page or atlas file is written until all pictures have been loaded and placed. The page files
// come next and the atlas file last, as it needs their final names or bytes.
int Pack(std::vector<std::string> const& args, std::ostream& out, std::ostream& err)
{
    std::string output;
    u32 pageSize = kDefaultPageSize;
    u32 padding = kDefaultPadding;
    bool embed = false;
    PageFormat format = kPageFormats[0];
    std::string root;
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string const& arg = args[i];
        if (arg == "--size" || arg == "--padding")
        {
            // The reference selects which setting ParseNumber fills, so both options share one
            // check.
            u32& target = arg == "--size" ? pageSize : padding;
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], target))
            {
                return Usage(err, arg + " takes a number up to 65535");
            }
            // Steps over the number so it is not taken for a file name.
            ++i;
        }
        else if (arg == "--embed")
        {
            embed = true;
        }
        else if (arg == "--format" || arg == "--root")
        {
            if (i + 1 >= args.size())
            {
                return Usage(err, arg + " takes a value");
            }
            std::string const& value = args[++i];
            if (arg == "--root")
            {
                // The rest of this branch handles --format, so --root leaves early.
                root = value;
                continue;
            }
            auto const found = std::find_if(std::begin(kPageFormats), std::end(kPageFormats),
                                            [&value](PageFormat const& entry) { return value == entry.name; });
            if (found == std::end(kPageFormats))
            {
                return Usage(err, "--format takes rgba8888 or rgba4444");
            }
            format = *found;
        }
        else if (output.empty())
        {
            // The first argument that is not an option is the output; later ones are pictures.
            output = arg;
        }
        else
        {
            inputs.push_back(arg);
        }
    }
    // A page side of 0 can hold nothing and is refused, while a padding of 0 is allowed.
    if (output.empty() || inputs.empty() || pageSize == 0)
    {
        return Usage(err, kUsage);
    }
    std::vector<Picture> pictures(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        std::string error;
        if (!PictureName(inputs[i], root, pictures[i].name, error) || !LoadPicture(inputs[i], format.mode, pictures[i], error))
        {
            return Fail(err, error);
        }
    }
    // Largest first packs tighter; the name breaks ties so a run is repeatable.
    std::stable_sort(pictures.begin(), pictures.end(), [](Picture const& a, Picture const& b) {
        // The longer side decides: 100x10 comes before 50x50 although it covers less area.
        u32 const sideA = std::max(a.width, a.height);
        u32 const sideB = std::max(b.width, b.height);
        return sideA != sideB ? sideA > sideB : a.name < b.name;
    });
    Vantle::SmartPtr<Vantle::TextureAtlas> atlas(
        new Vantle::TextureAtlas(pageSize, pageSize, padding, format.mode, false, 1));
    for (Picture const& picture : pictures)
    {
        // Lookups go by a key made from the name, so names must be unique. Without --root,
        // "a/x.png" and "b/x.png" are both "x.png" and collide; with a common root they stay
        // distinct.
        if (atlas->FindItem(picture.name.c_str()) != nullptr)
        {
            return Fail(err, picture.name + ": two pictures of the same name");
        }
        if (atlas->AddTexture(picture.pixels.data(), picture.width, picture.height,
                              Vantle::TextureAtlasRecHashType::FromName(picture.name.c_str())) == nullptr)
        {
            return Fail(err, picture.name + ": larger than a page");
        }
    }
    std::vector<std::vector<u8>> payloads;
    std::vector<std::string> pageNames;
    for (std::size_t j = 0; j < atlas->GetPages().size(); ++j)
    {
        // For "out/ui.atlas" the first page is "ui_0.png", or "ui_0.tex" in the 16-bit format.
        std::string const pageName = Stem(output) + "_" + std::to_string(j) + format.pageExtension;
        std::vector<u8> picture;
        // The texture path also needs a scratch name beside the output, such as "out/ui_0.textmp".
        bool const encoded = format.mode == Vantle::ATLAS_TEXTURE_MODE_RGBA8
                                 ? EncodePage(*atlas->GetPages()[j], picture)
                                 : EncodeTexturePage(*atlas->GetPages()[j], Folder(output) + pageName + "tmp", picture);
        if (!encoded)
        {
            return Fail(err, "page " + std::to_string(j) + " cannot be encoded");
        }
        if (embed)
        {
            // Payloads are added in page order because the writer matches them to pages by
            // position.
            payloads.push_back(std::move(picture));
            continue;
        }
        std::string error;
        if (!Vantle::ToolFiles::Write(Folder(output) + pageName, picture, error))
        {
            return Fail(err, error);
        }
        // Stored without the folder, so the atlas and its pages can be moved together.
        pageNames.push_back(pageName);
    }
    std::vector<u8> const bytes = Vantle::AtlasFileWriter::Write(*atlas, Stem(output), embed, payloads, pageNames);
    std::string error;
    if (!Vantle::ToolFiles::Write(output, bytes, error))
    {
        return Fail(err, error);
    }
    out << output << ": " << pictures.size() << " pictures on " << atlas->GetPages().size() << " pages\n";
    return 0;
}

// Prints 16 hex digits for the high part and 8 for the low one, zero-filled so that keys line up;
// the 24 digits and the closing zero fit the buffer.
void PrintKey(std::ostream& out, Vantle::TextureAtlasRecHashType const& key)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%016llx%08x", static_cast<unsigned long long>(key.high), key.low);
    out << text;
}

int Dump(std::string const& path, std::ostream& out, std::ostream& err)
{
    std::string text;
    std::string error;
    if (!Vantle::ToolFiles::Read(path, text, error))
    {
        return Fail(err, error);
    }
    // Little-endian, to match the byte order in which AtlasFileWriter stores its numbers.
    Vantle::DataStreamReader reader(text.data(), u32(text.size()), Vantle::Endian::ENDIANNESS_LITTLE);
    Vantle::TextureAtlasFile file;
    if (!file.Read(reader, error))
    {
        return Fail(err, path + ": " + error);
    }
    // std::hex stays in force on a stream, so std::dec must follow the version or the counts after
    // it would print in hex.
    out << "atlas \"" << file.name << "\", version 0x" << std::hex << file.version << std::dec << ", pages " << file.pages.size() << " of "
        << file.pageWidth << "x" << file.pageHeight << ", padding " << file.padding << ", mode " << file.textureMode
        << (file.embedded ? ", embedded" : "") << "\n";
    for (std::size_t j = 0; j < file.pages.size(); ++j)
    {
        Vantle::TextureAtlasFile::Page const& page = file.pages[j];
        out << "page " << j << ": " << page.nodes.size() << " nodes, " << page.entries.size() << " images";
        if (file.embedded)
        {
            out << ", picture " << page.embedded.size() << " bytes\n";
        }
        else
        {
            out << ", picture \"" << page.fileName << "\"\n";
        }
        for (auto const& entry : page.entries)
        {
            // An entry pairs a key with a position in the page's node list.
            Vantle::TextureAtlasRec const& rec = page.nodes[entry.second].rec;
            // The file keeps a key made from each picture's name, not the name itself.
            out << "  key ";
            PrintKey(out, entry.first);
            out << " " << rec.width << "x" << rec.height << " at " << rec.rect[0] << "," << rec.rect[1] << " uv "
                << rec.uvMin.x << "," << rec.uvMin.y << " - " << rec.uvMax.x << "," << rec.uvMax.y << "\n";
        }
    }
    return 0;
}

} // namespace AtlasToolLocal
} // namespace

namespace Vantle
{

int AtlasTool::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    using namespace AtlasToolLocal;
    // Skips the program name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Asking for help prints to out and succeeds; giving no arguments prints the same text to err
    // and counts as a usage error.
    if (args.empty() || args[0] == "--help")
    {
        (args.empty() ? err << "atlastool: " : out) << kUsage << "\n";
        return args.empty() ? kExitUsage : 0;
    }
    std::string const command = args[0];
    args.erase(args.begin());
    if (command == "pack")
    {
        return Pack(args, out, err);
    }
    // Any other number of arguments falls through to the usage error, as an unknown command does.
    if (command == "dump" && args.size() == 1)
    {
        return Dump(args[0], out, err);
    }
    return Usage(err, kUsage);
}

} // namespace Vantle
