/*
 * Run picks a command by its first word and its argument count, then hands the remaining arguments
 * to Convert, Dump, Frame or Sheet. The three writing commands first build an image as
 * TextureSource::Data, either decoded from a picture or painted into a PixelData, and then pass it
 * to WriteTexture. Convert and Sheet change the pixel format in between when the requested one
 * differs. Dump goes the other way, reading a file and printing its properties. Each command
 * returns the exit code: 0 for success, kExitUsage for arguments it cannot parse and kExitFailure
 * for work that failed.
 */
#include "tools/texturetool/TextureTool.h"

#include "core/io/AtomicFile.h"
#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureFileFormat.h"
#include "renderer/texturedata/TextureWriter.h"
#include "tools/common/ToolFiles.h"
#include "tools/texturetool/FramePainter.h"
#include "tools/texturetool/SheetPainter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace TextureToolLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

// The format and sheet kind names are written out by hand, so they must be kept in step with the
// table in FindFormat and the kinds SheetPainter accepts.
char const* const kUsage = "usage: texturetool convert INPUT.png|jpg OUTPUT.tex [--format "
                           "rgba8888|rgb888|argb8888|rgb565|rgba4444|rgba5551] | texturetool dump FILE.tex | "
                           "texturetool frame OUTPUT SIZE CORNER BORDER BORDER_COLOUR TOP_COLOUR BOTTOM_COLOUR | "
                           "texturetool sheet OUTPUT.tex body|turret|burst|streak|roof|cracks|ground|glyphs|armour|crosshair FRAME_WIDTH FRAME_HEIGHT "
                           "FRAMES COLUMNS COLOUR SECOND_COLOUR [--format FORMAT]";
char const* const kDefaultFormat = "rgba8888";
const int kExitFailure = 1;
const int kExitUsage = 2;

// Number format byte 1 in memory form: 4 groups of 1 byte, and 2 groups of 1 byte.
const u8 kGrouped4x1 = 0x30;
const u8 kGrouped2x1 = 0x10;

struct NamedFormat
{
    char const* name;
    TI::PixelFormat format;
};

// Builds an uncompressed pixel format. Leaving out c3 passes a default Channel, which is how the
// three-channel formats are made.
TI::PixelFormat Raw(u8 numberFormat, Channel c0, Channel c1, Channel c2, Channel c3 = Channel())
{
    return TI::PixelFormat(TI::Compression(), TI::NumberFormat(0, numberFormat), c0, c1, c2, c3);
}

// Looks up a format by its exact, case-sensitive name. When nothing matches it returns false and
// leaves the output untouched.
bool FindFormat(std::string const& name, TI::PixelFormat& format)
{
    Channel const r8(Channel::CHANNEL_R, 8), g8(Channel::CHANNEL_G, 8), b8(Channel::CHANNEL_B, 8),
        a8(Channel::CHANNEL_A, 8);
    // With kGrouped4x1 the channels are listed in the reverse of their byte order: a8, r8, g8, b8
    // lies in memory as blue, green, red, alpha. The ungrouped entries are listed in byte order.
    // The channel widths of each kGrouped2x1 entry add up to 16 bits, as in 5 + 6 + 5, which fills
    // one group of 2 bytes.
    NamedFormat const formats[] = {
        {"rgba8888", Raw(0, r8, g8, b8, a8)},
        {"rgb888", Raw(0, r8, g8, b8)},
        // Bytes blue, green, red, alpha: the layout pictures are decoded in.
        {"argb8888", Raw(kGrouped4x1, a8, r8, g8, b8)},
        {"rgb565", Raw(kGrouped2x1, {Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 6}, {Channel::CHANNEL_B, 5})},
        {"rgba4444", Raw(kGrouped2x1, {Channel::CHANNEL_R, 4}, {Channel::CHANNEL_G, 4}, {Channel::CHANNEL_B, 4},
                         {Channel::CHANNEL_A, 4})},
        {"rgba5551", Raw(kGrouped2x1, {Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 5}, {Channel::CHANNEL_B, 5},
                         {Channel::CHANNEL_A, 1})},
    };
    for (NamedFormat const& entry : formats)
    {
        if (name == entry.name)
        {
            format = entry.format;
            return true;
        }
    }
    return false;
}

// Returns the exit code so that a caller can report the problem and leave in a single statement.
int Fail(std::ostream& err, std::string const& message)
{
    err << "texturetool: " << message << "\n";
    return kExitFailure;
}

// Saves one texture in the generation 3 layout and returns the exit code. Convert, Frame and Sheet
// all finish through here.
int WriteTexture(std::string const& output, Vantle::TextureSource::Data const& pixels, std::ostream& err)
{
    // Written beside the target and renamed over it, so a failed run never leaves half a texture.
    std::string const temporary = Vantle::AtomicFile::TemporaryPath(output);
    Vantle::FileSystem_Direct fileSystem;
    fileSystem.Initialise(nullptr, false);
    Vantle::File file(temporary.c_str(), Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    // The short circuit keeps the writer from running on a file that did not open.
    bool const written = file.Open(&fileSystem) && Vantle::TextureWriter::WriteTex3Format(file, pixels);
    // The result of closing counts too, because a write error may show up only then. The file is
    // also closed before it is removed or renamed, which some platforms refuse for an open file.
    bool const closed = file.Close();
    if (!written || !closed)
    {
        std::remove(temporary.c_str());
        return Fail(err, output + ": cannot be written");
    }
    if (!Vantle::AtomicFile::Replace(temporary, output))
    {
        return Fail(err, output + ": cannot be replaced");
    }
    return 0;
}

// Decodes a picture, converts it if needed and writes it. The format name is checked before any
// file is touched, so a misspelt one costs no work and leaves the output alone.
int Convert(std::string const& input, std::string const& output, std::string const& formatName, std::ostream& err)
{
    TI::PixelFormat target;
    if (!FindFormat(formatName, target))
    {
        err << "texturetool: unknown format \"" << formatName << "\"\n";
        return kExitUsage;
    }
    std::string bytes;
    std::string error;
    if (!Vantle::ToolFiles::Read(input, bytes, error))
    {
        return Fail(err, error);
    }
    // A null result means the bytes were not recognised as a picture, which is tested before
    // anything reads its info.
    DataPtr picture(Vantle::TextureFileFormat::FreeImageLib::Read(reinterpret_cast<u8 const*>(bytes.data()),
                                                                  unsigned(bytes.size())));
    if (!picture)
    {
        return Fail(err, input + ": not a picture file this tool reads");
    }
    Vantle::TextureSource::Data const* pixels = picture.get();
    Vantle::TextureSource::Data* converted = nullptr;
    // Compare gives 0 for equal formats, and then the decoded pixels are written as they are.
    // Otherwise pixels is redirected to the converted copy, while picture keeps owning the source.
    if (TI::PixelFormat::Compare(picture->info.pixelFormat, target) != 0)
    {
        converted = Vantle::TextureConverter::TryConvert(picture.get(), target);
        if (!converted)
        {
            return Fail(err, input + ": its pixels cannot be converted to " + formatName);
        }
        pixels = converted;
    }

    // The result is kept in a variable because pixels may point at converted, which must stay
    // alive until the write is over. When no conversion took place, converted is still null at the
    // cleanup.
    int const result = WriteTexture(output, *pixels, err);
    Vantle::TextureConverter::TryConvertCleanup(converted);
    return result;
}

/// A picture held in memory: one layer, one level.
class PixelData : public Vantle::TextureSource::Data
{
public:
    // Any other layer or level, or an empty picture, yields a null pointer with size set to 0.
    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override
    {
        size = layer == 0 && mip == 0 ? unsigned(m_pixels.size()) : 0;
        return size != 0 ? m_pixels.data() : nullptr;
    }

    // GetLayer hands out a pointer into this vector, so the pointer holds only while the vector is
    // neither resized nor destroyed.
    std::vector<u8> m_pixels;
};

// Base 0 lets the prefix choose the base: "16", "0x10" and "020" all give 16. Empty text, trailing
// characters and overflow are refused. Negative numbers pass, so callers check the range
// themselves, and value may be overwritten even on failure.
bool ParseNumber(char const* text, long& value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && errno == 0;
}

// Reads hexadecimal AARRGGBB, with or without a 0x prefix. Short text is not padded with an opaque
// alpha: "FF8000" becomes 0x00FF8000, whose alpha is 0. The colour is assigned only on success.
bool ParseColour(char const* text, u32& colour)
{
    char* end = nullptr;
    errno = 0;
    unsigned long const value = std::strtoul(text, &end, 16);
    // The explicit limit matters where unsigned long has 64 bits, since nine hexadecimal digits
    // then parse without an overflow error.
    if (end == text || *end != '\0' || errno != 0 || value > 0xFFFFFFFFul)
    {
        return false;
    }
    colour = u32(value);
    return true;
}

/// Pixels of the given size, bytes red, green, blue, alpha, as one texture.
PixelData MakePicture(int width, int height, std::vector<u8> pixels)
{
    Channel const r8(Channel::CHANNEL_R, 8), g8(Channel::CHANNEL_G, 8), b8(Channel::CHANNEL_B, 8),
        a8(Channel::CHANNEL_A, 8);
    PixelData picture;
    picture.info.pixelFormat = Raw(0, r8, g8, b8, a8);
    // These two fields hold 16 bits, so a side above 65535 would be cut off by the cast. The
    // original sizes keep 32 bits.
    picture.info.width = u16(width);
    picture.info.height = u16(height);
    picture.info.originalWidth = u32(width);
    picture.info.originalHeight = u32(height);
    picture.m_pixels = std::move(pixels);
    return picture;
}

// A window frame picture OUTPUT.tex and its segmentation OUTPUT.meta.
int Frame(char const* const* arguments, std::ostream& err)
{
    std::string const output = arguments[0];
    long size = 0;
    long corner = 0;
    long border = 0;
    Vantle::FrameStyle style;
    // The order is SIZE, CORNER, BORDER and then the three colours. Evaluation stops at the first
    // argument that does not parse, and nothing has been written by then.
    if (!ParseNumber(arguments[1], size) || !ParseNumber(arguments[2], corner) || !ParseNumber(arguments[3], border) ||
        !ParseColour(arguments[4], style.borderColour) || !ParseColour(arguments[5], style.topColour) ||
        !ParseColour(arguments[6], style.bottomColour))
    {
        err << "texturetool: a frame's size, corner and border are numbers and its colours hexadecimal AARRGGBB\n";
        return kExitUsage;
    }
    // Out-of-range numbers become -1, which the style check refuses.
    style.size = size >= 0 && size <= 0xFFFF ? int(size) : -1;
    style.corner = corner >= 0 && corner <= 0xFFFF ? int(corner) : -1;
    style.border = border >= 0 && border <= 0xFFFF ? int(border) : -1;
    std::string error;
    // Painting relies on a style that passed this check, so it has to come before Paint and
    // GetSegmentationMeta.
    if (!Vantle::FramePainter::Check(style, error))
    {
        return Fail(err, output + ": " + error);
    }
    // OUTPUT is given without an extension, as both file names are derived from it. The texture
    // goes first, so if writing it fails, an existing meta file is left as it was.
    int const result = WriteTexture(output + ".tex", MakePicture(style.size, style.size, Vantle::FramePainter::Paint(style)), err);
    if (result != 0)
    {
        return result;
    }
    std::string const meta = Vantle::FramePainter::GetSegmentationMeta(style);
    if (!Vantle::ToolFiles::Write(output + ".meta", std::vector<u8>(meta.begin(), meta.end()), error))
    {
        return Fail(err, error);
    }
    return 0;
}

// A sprite sheet OUTPUT.tex of frames of one shape, in the named pixel format.
int Sheet(char const* const* arguments, std::string const& formatName, std::ostream& err)
{
    TI::PixelFormat target;
    if (!FindFormat(formatName, target))
    {
        err << "texturetool: unknown format \"" << formatName << "\"\n";
        return kExitUsage;
    }
    std::string const output = arguments[0];
    Vantle::SheetStyle style;
    long numbers[4] = {0, 0, 0, 0};
    // After an unknown kind the loop does not run at all, and it stops at the first bad number.
    bool parsed = Vantle::SheetPainter::FindKind(arguments[1], style.kind);
    for (int index = 0; index < 4 && parsed; ++index)
    {
        // The four numbers are frame width, frame height, frame count and columns, in that order.
        // Limiting them to 0..65535 here makes the later casts from long to int lossless.
        parsed = ParseNumber(arguments[2 + index], numbers[index]) && numbers[index] >= 0 && numbers[index] <= 0xFFFF;
    }
    if (!parsed || !ParseColour(arguments[6], style.colour) || !ParseColour(arguments[7], style.secondColour))
    {
        err << "texturetool: a sheet's kind is body, turret, burst, streak, roof, cracks, ground, glyphs, armour or crosshair, its sizes and "
               "counts numbers and its colours hexadecimal AARRGGBB\n";
        return kExitUsage;
    }
    style.frameWidth = int(numbers[0]);
    style.frameHeight = int(numbers[1]);
    style.frames = int(numbers[2]);
    style.columns = int(numbers[3]);
    std::string error;
    // The loop above lets zeros through, so the combined style is checked before its sheet size is
    // computed and painted.
    if (!Vantle::SheetPainter::Check(style, error))
    {
        return Fail(err, output + ": " + error);
    }
    // The sheet is painted as rgba8888 whatever format was asked for. With the default format the
    // comparison below matches and no conversion is made.
    PixelData const picture =
        MakePicture(Vantle::SheetPainter::GetWidth(style), Vantle::SheetPainter::GetHeight(style), Vantle::SheetPainter::Paint(style));
    if (TI::PixelFormat::Compare(picture.info.pixelFormat, target) == 0)
    {
        return WriteTexture(output, picture, err);
    }
    // The converted sheet is released with TryConvertCleanup, not delete, and only after it has
    // been written.
    Vantle::TextureSource::Data* converted = Vantle::TextureConverter::TryConvert(&picture, target);
    if (converted == nullptr)
    {
        return Fail(err, output + ": the sheet cannot be converted to " + formatName);
    }
    int const result = WriteTexture(output, *converted, err);
    Vantle::TextureConverter::TryConvertCleanup(converted);
    return result;
}

void PrintInfo(std::ostream& out, Vantle::TextureSource::Data const& data)
{
    TI::DataInfo const& info = data.info;
    char channels[64];
    info.pixelFormat.GetChannelsString(channels);
    // The casts to unsigned here and below make the stream print numbers even where a field is as
    // small as a character.
    out << "format " << channels << " compression " << info.pixelFormat.compression.GetKindName() << " "
        << unsigned(info.pixelFormat.compression.subKind) << " groups " << info.pixelFormat.numberFormat.GetGroupCount()
        << "x" << info.pixelFormat.numberFormat.GetGroupSize() << "\n";
    out << "type " << unsigned(info.type) << "\n";
    out << "size " << info.width << "x" << info.height << "\n";
    out << "layers " << info.layers << "\n";
    out << "mipmaps " << info.mipmaps << "\n";
    out << "original " << info.originalWidth << "x" << info.originalHeight << "\n";
}

// Identifies the generation of a texture file by trial: each reader is offered the whole file, and
// the first to return data decides what is printed.
int Dump(std::string const& input, std::ostream& out, std::ostream& err)
{
    namespace TFF = Vantle::TextureFileFormat;
    std::string bytes;
    std::string error;
    if (!Vantle::ToolFiles::Read(input, bytes, error))
    {
        return Fail(err, error);
    }
    // The newest generation is tried first. Both arrays share one index, so a change in the order
    // of one must be made in the other.
    TFF::ReadFunction const readers[] = {&TFF::Tex3Format::Read, &TFF::Tex2Format::Read, &TFF::Tex1Format::Read};
    unsigned const generations[] = {3, 2, 1};
    for (unsigned i = 0; i < 3; ++i)
    {
        // Some readers may refuse the bytes before one accepts them, so null here means only that
        // the next one gets its turn.
        DataPtr data(readers[i](reinterpret_cast<u8 const*>(bytes.data()), unsigned(bytes.size())));
        if (!data)
        {
            continue;
        }
        out << "generation " << generations[i] << "\n";
        PrintInfo(out, *data);
        if (generations[i] != 3)
        {
            // Older files keep every level in one block.
            unsigned size = 0;
            // Only the size is wanted, which GetLayer returns through its last argument.
            data->GetLayer(0, 0, size);
            out << "block: " << size << " bytes\n";
            return 0;
        }
        // std::hex stays in force on the stream, so without std::dec the counts below would print
        // in hexadecimal, 16 appearing as 10.
        out << "auxValue 0x" << std::hex << data->auxValue << std::dec << "\n";
        out << "auxPairs " << data->auxPairs.size() << "\n";
        out << "auxIndices " << data->auxIndices.size() << "\n";
        for (unsigned layer = 0; layer < data->info.layers; ++layer)
        {
            for (unsigned mip = 0; mip < data->info.mipmaps; ++mip)
            {
                unsigned size = 0;
                data->GetLayer(layer, mip, size);
                out << "layer " << layer << " level " << mip << ": " << size << " bytes\n";
            }
        }
        return 0;
    }
    return Fail(err, input + ": not a valid .tex file");
}
} // namespace TextureToolLocal
} // namespace

namespace Vantle
{

// argc includes the program name, so "dump FILE" arrives as 3. A known command with the wrong
// number of arguments falls through to the usage error at the end, which goes to err with
// kExitUsage, while --help prints to out and returns 0.
int TextureTool::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    using namespace TextureToolLocal;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        out << kUsage << "\n";
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
    {
        return Dump(argv[2], out, err);
    }
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0)
    {
        if (argc == 4)
        {
            return Convert(argv[2], argv[3], kDefaultFormat, err);
        }
        if (argc == 6 && std::strcmp(argv[4], "--format") == 0)
        {
            return Convert(argv[2], argv[3], argv[5], err);
        }
    }
    if (argc == 9 && std::strcmp(argv[1], "frame") == 0)
    {
        // Skipping the program name and the command makes arguments[0] the output. The count of 9
        // guarantees the indices 0 to 6 that Frame reads.
        return Frame(argv + 2, err);
    }
    if (argc == 10 && std::strcmp(argv[1], "sheet") == 0)
    {
        return Sheet(argv + 2, kDefaultFormat, err);
    }
    // The eight sheet arguments fill argv[2] to argv[9], which puts the option at argv[10] and its
    // value at argv[11].
    if (argc == 12 && std::strcmp(argv[1], "sheet") == 0 && std::strcmp(argv[10], "--format") == 0)
    {
        return Sheet(argv + 2, argv[11], err);
    }
    err << "texturetool: " << kUsage << "\n";
    return kExitUsage;
}

} // namespace Vantle
