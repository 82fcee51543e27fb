#include "tools/lightmaptool/LightmapTool.h"

#include "core/base/SmartPtr.h"
#include "core/io/AtomicFile.h"
#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureInfo.h"
#include "renderer/texturedata/TextureWriter.h"
#include "tools/common/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace Vantle
{

namespace
{

char const* const kUsage = "usage: lightmaptool probe OUTPUT.tex SKY.json upper|lower SIZE";
const int kExitFailure = 1;
const int kExitUsage = 2;
const int kMinSize = 2;
// The spherical-harmonics processor ignores probes larger than this.
const int kMaxSize = 1024;
const int kBytesPerPixel = 4;
const float kPi = 3.14159265358979f;
const float kMaxChannel = 255.0f;
// Below the horizon the ground colour takes over within this fraction of the downward range,
// so the horizon glow stays a thin band.
const float kGroundBlendRange = 0.25f;

int Fail(std::ostream& err, std::string const& message)
{
    err << "lightmaptool: " << message << "\n";
    return kExitFailure;
}

int Usage(std::ostream& err, std::string const& message)
{
    err << "lightmaptool: " << message << "\n";
    return kExitUsage;
}

bool ReadColour(Json::Value const& root, char const* key, float colour[3], std::string& error)
{
    Json::Value const& value = root[key];
    if (!value.isArray() || value.size() != 3)
    {
        error = std::string("\"") + key + "\" must be three numbers from 0 to 255";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < 3; ++i)
    {
        if (!value[i].isNumeric() || value[i].asDouble() < 0.0 || value[i].asDouble() > kMaxChannel)
        {
            error = std::string("\"") + key + "\" must be three numbers from 0 to 255";
            return false;
        }
        colour[i] = float(value[i].asDouble()) / kMaxChannel;
    }
    return true;
}

bool ReadDirection(Json::Value const& root, char const* key, float direction[3], std::string& error)
{
    Json::Value const& value = root[key];
    if (!value.isArray() || value.size() != 3 || !value[0].isNumeric() || !value[1].isNumeric() ||
        !value[2].isNumeric())
    {
        error = std::string("\"") + key + "\" must be three numbers";
        return false;
    }
    float length = 0.0f;
    for (Json::ArrayIndex i = 0; i < 3; ++i)
    {
        direction[i] = float(value[i].asDouble());
        length += direction[i] * direction[i];
    }
    length = std::sqrt(length);
    if (!(length > 0.0f))
    {
        error = std::string("\"") + key + "\" must not be zero";
        return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        direction[i] /= length;
    }
    return true;
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

u8 ToByte(float value)
{
    float const scaled = std::clamp(value, 0.0f, 1.0f) * kMaxChannel + 0.5f;
    return u8(scaled);
}

bool ParseSize(char const* text, int& size)
{
    char* end = nullptr;
    long const value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < kMinSize || value > kMaxSize)
    {
        return false;
    }
    size = int(value);
    return true;
}

bool WriteProbe(std::string const& output, std::vector<u8> const& pixels, int size, std::string& error)
{
    TextureInfo::DataInfo info;
    TextureInfo::ChannelDescription const r8(TextureInfo::ChannelDescription::CHANNEL_R, 8),
        g8(TextureInfo::ChannelDescription::CHANNEL_G, 8), b8(TextureInfo::ChannelDescription::CHANNEL_B, 8),
        a8(TextureInfo::ChannelDescription::CHANNEL_A, 8);
    info.pixelFormat =
        TextureInfo::PixelFormat(TextureInfo::Compression(), TextureInfo::NumberFormat(0, 0), r8, g8, b8, a8);
    info.width = u16(size);
    info.height = u16(size);
    info.originalWidth = u32(size);
    info.originalHeight = u32(size);
    SmartPtr<TextureSource> source(
        new MemoryBlockTextureSource(info, pixels.data(), unsigned(pixels.size()), AsciiString("probe")));

    std::string const temporary = AtomicFile::TemporaryPath(output);
    FileSystem_Direct fileSystem;
    fileSystem.Initialise(nullptr, false);
    File file(temporary.c_str(), FileOpenMode::FILEOPENMODE_CREATE);
    bool const written = file.Open(&fileSystem) && TextureWriter::WriteTex3Format(file, source);
    bool const closed = file.Close();
    if (!written || !closed)
    {
        std::remove(temporary.c_str());
        error = "cannot be written";
        return false;
    }
    if (!AtomicFile::Replace(temporary, output))
    {
        error = "cannot replace the file";
        return false;
    }
    return true;
}

int Probe(std::string const& output, std::string const& skyPath, std::string const& hemisphere,
          char const* sizeText, std::ostream& err)
{
    if (hemisphere != "upper" && hemisphere != "lower")
    {
        return Usage(err, "the hemisphere is \"upper\" or \"lower\", not \"" + hemisphere + "\"");
    }
    int size = 0;
    if (!ParseSize(sizeText, size))
    {
        return Usage(err, std::string("the size must be a whole number from 2 to 1024, not \"") + sizeText + "\"");
    }
    std::string text;
    std::string error;
    Json::Value root;
    LightmapTool::Sky sky;
    if (!ToolFiles::Read(skyPath, text, error))
    {
        return Fail(err, error);
    }
    if (!ToolFiles::ParseJsonObject(text, root, error) || !LightmapTool::ParseSky(root, sky, error))
    {
        return Fail(err, skyPath + ": " + error);
    }
    std::vector<u8> const pixels = LightmapTool::Paint(sky, size, hemisphere == "upper");
    if (!WriteProbe(output, pixels, size, error))
    {
        return Fail(err, output + ": " + error);
    }
    return 0;
}

} // namespace

bool LightmapTool::ParseSky(Json::Value const& root, Sky& sky, std::string& error)
{
    if (!ReadColour(root, "zenith", sky.zenith, error) || !ReadColour(root, "horizon", sky.horizon, error) ||
        !ReadColour(root, "ground", sky.ground, error))
    {
        return false;
    }
    Json::Value const& sun = root["sun"];
    if (!sun.isObject())
    {
        error = "\"sun\" must be an object with a direction, a colour and a sharpness";
        return false;
    }
    if (!ReadDirection(sun, "direction", sky.sunDirection, error) || !ReadColour(sun, "colour", sky.sunColour, error))
    {
        return false;
    }
    Json::Value const& sharpness = sun["sharpness"];
    if (!sharpness.isNumeric() || !(sharpness.asDouble() >= 1.0))
    {
        error = "the sun's \"sharpness\" must be a number of at least 1";
        return false;
    }
    sky.sunSharpness = float(sharpness.asDouble());
    return true;
}

std::vector<u8> LightmapTool::Paint(Sky const& sky, int size, bool upperHemisphere)
{
    std::vector<u8> pixels(size_t(size) * size_t(size) * kBytesPerPixel, 0);
    float const half = float(size) / 2.0f;
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            u8* pixel = &pixels[(size_t(row) * size_t(size) + size_t(column)) * kBytesPerPixel];
            pixel[3] = u8(kMaxChannel);
            float const u = (float(column) - half) / half;
            float const v = (half - float(row)) / half;
            float const radius = std::sqrt(u * u + v * v);
            if (radius > 1.0f)
            {
                continue;
            }
            float const theta = kPi * radius;
            float const phi = std::atan2(v, u);
            float const direction[3] = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                        upperHemisphere ? std::cos(theta) : -std::cos(theta)};
            float const elevation = direction[2];
            float const sunDot = direction[0] * sky.sunDirection[0] + direction[1] * sky.sunDirection[1] +
                                 direction[2] * sky.sunDirection[2];
            float const sun = std::pow(std::max(sunDot, 0.0f), sky.sunSharpness);
            for (int channel = 0; channel < 3; ++channel)
            {
                float const base = elevation >= 0.0f
                                       ? Lerp(sky.horizon[channel], sky.zenith[channel], elevation)
                                       : Lerp(sky.horizon[channel], sky.ground[channel],
                                              std::min(1.0f, -elevation / kGroundBlendRange));
                pixel[channel] = ToByte(base + sky.sunColour[channel] * sun);
            }
        }
    }
    return pixels;
}

int LightmapTool::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        out << kUsage << "\n";
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "probe") == 0)
    {
        return Probe(argv[2], argv[3], argv[4], argv[5], err);
    }
    return Usage(err, kUsage);
}

} // namespace Vantle
