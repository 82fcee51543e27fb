#include "tools/atlastool/AtlasTool.h"

#include "core/streams/DataStreamReader.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasFile.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/texturedata/FreeImageLib.h"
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

char const* const kUsage = "usage: atlastool pack OUTPUT.atlas [--size N] [--padding N] [--embed] PICTURE.png... | "
                           "atlastool dump FILE.atlas";
const int kExitFailure = 1;
const int kExitUsage = 2;
const u32 kDefaultPageSize = 1024;
const u32 kDefaultPadding = 2;
const u32 kMaxOption = 0xFFFF;
const u32 kBytesPerPixel = 4;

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

std::string BaseName(std::string const& path)
{
    std::size_t const slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(std::string const& path)
{
    std::size_t const slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Stem(std::string const& path)
{
    std::string const name = BaseName(path);
    std::size_t const dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Whole decimal numbers up to kMaxOption; anything else is refused.
bool ParseNumber(std::string const& text, u32& value)
{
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

struct Picture
{
    std::string name;
    u32 width = 0;
    u32 height = 0;
    /// Bytes red, green, blue, alpha: the atlas's RGBA8 page layout.
    std::vector<u8> pixels;
};

bool LoadPicture(std::string const& path, Picture& picture, std::string& error)
{
    std::string bytes;
    if (!Vantle::ToolFiles::Read(path, bytes, error))
    {
        return false;
    }
    Vantle::TextureFileFormat::FreeImageLib::Initialise();
    DataPtr decoded(Vantle::TextureFileFormat::FreeImageLib::Read(reinterpret_cast<u8 const*>(bytes.data()),
                                                                  unsigned(bytes.size())));
    if (!decoded)
    {
        error = path + ": not a picture file this tool reads";
        return false;
    }
    Vantle::TextureInfo::PixelFormat const target = Vantle::GetAtlasPixelFormat(Vantle::ATLAS_TEXTURE_MODE_RGBA8);
    Vantle::TextureSource::Data const* pixels = decoded.get();
    Vantle::TextureSource::Data* converted = nullptr;
    if (Vantle::TextureInfo::PixelFormat::Compare(decoded->info.pixelFormat, target) != 0)
    {
        converted = Vantle::TextureConverter::TryConvert(decoded.get(), target);
        pixels = converted;
    }
    unsigned size = 0;
    u8 const* layer = pixels != nullptr ? pixels->GetLayer(0, 0, size) : nullptr;
    picture.name = BaseName(path);
    picture.width = decoded->info.width;
    picture.height = decoded->info.height;
    bool const complete = layer != nullptr && size >= picture.width * picture.height * kBytesPerPixel;
    if (complete)
    {
        picture.pixels.assign(layer, layer + picture.width * picture.height * kBytesPerPixel);
    }
    Vantle::TextureConverter::TryConvertCleanup(converted);
    if (!complete)
    {
        error = path + ": its pixels cannot be converted to RGBA";
    }
    return complete;
}

// The page as a PNG file: the page holds red, green, blue, alpha; the encoder takes blue first.
bool EncodePage(Vantle::TextureAtlasPage const& page, std::vector<u8>& png)
{
    std::vector<u8> bgra(std::size_t(page.GetWidth()) * page.GetHeight() * kBytesPerPixel, 0);
    if (page.GetSource())
    {
        Vantle::TextureSource::Data const* data = page.GetSource()->LockLayers();
        unsigned size = 0;
        u8 const* rgba = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
        for (std::size_t i = 0; rgba != nullptr && i + 3 < size && i + 3 < bgra.size(); i += kBytesPerPixel)
        {
            bgra[i] = rgba[i + 2];
            bgra[i + 1] = rgba[i + 1];
            bgra[i + 2] = rgba[i];
            bgra[i + 3] = rgba[i + 3];
        }
        page.GetSource()->UnlockLayers(data);
    }
    return Vantle::EncodePNG(bgra.data(), int(page.GetWidth()), int(page.GetHeight()), true, png);
}

int Pack(std::vector<std::string> const& args, std::ostream& out, std::ostream& err)
{
    std::string output;
    u32 pageSize = kDefaultPageSize;
    u32 padding = kDefaultPadding;
    bool embed = false;
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string const& arg = args[i];
        if (arg == "--size" || arg == "--padding")
        {
            u32& target = arg == "--size" ? pageSize : padding;
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], target))
            {
                return Usage(err, arg + " takes a number up to 65535");
            }
            ++i;
        }
        else if (arg == "--embed")
        {
            embed = true;
        }
        else if (output.empty())
        {
            output = arg;
        }
        else
        {
            inputs.push_back(arg);
        }
    }
    if (output.empty() || inputs.empty() || pageSize == 0)
    {
        return Usage(err, kUsage);
    }
    std::vector<Picture> pictures(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        std::string error;
        if (!LoadPicture(inputs[i], pictures[i], error))
        {
            return Fail(err, error);
        }
    }
    // Largest first packs tighter; the name breaks ties so a run is repeatable.
    std::stable_sort(pictures.begin(), pictures.end(), [](Picture const& a, Picture const& b) {
        u32 const sideA = std::max(a.width, a.height);
        u32 const sideB = std::max(b.width, b.height);
        return sideA != sideB ? sideA > sideB : a.name < b.name;
    });
    Vantle::SmartPtr<Vantle::TextureAtlas> atlas(
        new Vantle::TextureAtlas(pageSize, pageSize, padding, Vantle::ATLAS_TEXTURE_MODE_RGBA8, false, 1));
    for (Picture const& picture : pictures)
    {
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
        std::vector<u8> png;
        if (!EncodePage(*atlas->GetPages()[j], png))
        {
            return Fail(err, "page " + std::to_string(j) + " cannot be encoded");
        }
        if (embed)
        {
            payloads.push_back(std::move(png));
            continue;
        }
        std::string const pageName = Stem(output) + "_" + std::to_string(j) + ".png";
        std::string error;
        if (!Vantle::ToolFiles::Write(Folder(output) + pageName, png, error))
        {
            return Fail(err, error);
        }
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
    Vantle::DataStreamReader reader(text.data(), u32(text.size()), Vantle::Endian::ENDIANNESS_LITTLE);
    Vantle::TextureAtlasFile file;
    if (!file.Read(reader, error))
    {
        return Fail(err, path + ": " + error);
    }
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
    std::vector<std::string> args(argv + 1, argv + argc);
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
    if (command == "dump" && args.size() == 1)
    {
        return Dump(args[0], out, err);
    }
    return Usage(err, kUsage);
}

} // namespace Vantle
