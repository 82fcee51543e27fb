/*
 * Turns a parsed JSON source into effect data. Build draws and encodes the images first and notes
 * each one's index by name, then reads the emitters, whose particle types refer to the images by
 * those names. ReadEmitter fills one emitter and calls ReadType for each entry of its list, and
 * the small readers check and convert single values. A failing reader returns false with the
 * reason in error, and its caller may put the image or emitter name in front. After a failure the
 * data is only partly filled, so it should be dropped.
 */
#include "tools/particletool/ParticleEffectSource.h"

#include "renderer/texturedata/PNGWriter.h"
#include "tools/common/ToolJson.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vantle
{

namespace
{

// Both ends are allowed. The error text in DrawImage spells these two numbers out, so change them
// together.
const int kMinImageSize = 2;
const int kMaxImageSize = 512;
const int kDefaultImageSize = 32;
const uint32_t kDefaultMaxParticles = 64;
const float kDefaultSoftness = 0.5f;
// Sixty steps a second, about 16.67 milliseconds each, for an emitter whose source gives no
// "step".
const float kDefaultStepMilliseconds = 1000.0f / 60.0f;
// How thin the arms of a spark are, as a share of its size.
const float kSparkArm = 0.08f;
// How wide a ring is, as a share of its radius.
const float kRingWidth = 0.25f;

// Gives the opacity, from 0 to 1, at a point measured from the image centre, where 1 is the middle
// of an edge. An unknown shape name would fall through to the square, so DrawImage checks the name
// before calling.
float Coverage(std::string const& shape, float dx, float dy, float softness)
{
    // In the corners r goes past 1, up to about 1.41; the clamps below turn the negative results
    // into full transparency.
    float const r = std::sqrt(dx * dx + dy * dy);
    // The floor keeps a softness of 0 from dividing by zero; such an image simply gets a hard
    // edge.
    float const soft = std::max(softness, 1.0e-3f);
    if (shape == "disc")
    {
        // With softness 0.5 the disc is solid up to r = 0.5 and fades to nothing at r = 1; at r =
        // 0.75 it gives 0.25 / 0.5 = 0.5.
        return std::clamp((1.0f - r) / soft, 0.0f, 1.0f);
    }
    if (shape == "ring")
    {
        // The middle of the band lies at r = 0.75, so its outer rim just touches the image edge at
        // r = 1 and its inner rim is at 0.5. With softness 0.5 it is solid from 0.625 to 0.875.
        float const distance = std::fabs(r - (1.0f - kRingWidth));
        return std::clamp((kRingWidth - distance) / (kRingWidth * soft), 0.0f, 1.0f);
    }
    if (shape == "spark")
    {
        // The smaller offset tells how far the point is from the nearer axis, the larger how far
        // out along it, so one formula draws all four arms. At (0.5, 0.04) the arm is 0.5 * 0.5 =
        // 0.25. Softness plays no part in this shape.
        float const across = std::min(std::fabs(dx), std::fabs(dy));
        float const along = std::max(std::fabs(dx), std::fabs(dy));
        float const arm = std::clamp(1.0f - across / kSparkArm, 0.0f, 1.0f) * std::clamp(1.0f - along, 0.0f, 1.0f);
        // A round core of radius 0.3 is laid over the arms; taking the larger value, not the sum,
        // keeps the result within 1.
        return std::max(arm, std::clamp((0.3f - r) / 0.3f, 0.0f, 1.0f));
    }
    // "square": an even block with a soft edge.
    float const edge = std::max(std::fabs(dx), std::fabs(dy));
    return std::clamp((1.0f - edge) / soft, 0.0f, 1.0f);
}

// Reads a range that may be written as one number or as two. A missing key leaves low and high as
// the caller had them. The order of the two is kept and not checked, because for "size" they are
// start and end, and a particle may well shrink.
bool ReadPair(Json::Value const& value, char const* key, float& low, float& high, std::string& error)
{
    Json::Value const& pair = value[key];
    if (pair.isNull())
    {
        return true;
    }
    if (pair.isNumeric())
    {
        // A single number fills both ends: "speed": 3 gives a range from 3 to 3, and "size": 3 a
        // size that does not change.
        low = high = pair.asFloat();
        return true;
    }
    if (!pair.isArray() || pair.size() != 2 || !pair[0].isNumeric() || !pair[1].isNumeric())
    {
        error = std::string("\"") + key + "\" must be a number or a pair of numbers";
        return false;
    }
    low = pair[0].asFloat();
    high = pair[1].asFloat();
    return true;
}

// Like ReadPair, leaves out untouched when the key is missing, and writes it only once all three
// numbers have been checked.
bool ReadVector(Json::Value const& value, char const* key, ParticleKit::Vector3f& out, std::string& error)
{
    Json::Value const& v = value[key];
    if (v.isNull())
    {
        return true;
    }
    if (!v.isArray() || v.size() != 3 || !v[0].isNumeric() || !v[1].isNumeric() || !v[2].isNumeric())
    {
        error = std::string("\"") + key + "\" must be three numbers";
        return false;
    }
    out = ParticleKit::Vector3f{v[0].asFloat(), v[1].asFloat(), v[2].asFloat()};
    return true;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColour(Json::Value const& value, ParticleKit::Colour4& out, std::string& error)
{
    // A value that is not a string becomes empty text and fails the length test, which comes first
    // so that text[0] is read only when it exists. Since every character after the # must be a hex
    // digit, std::stoul below cannot throw.
    std::string const text = value.isString() ? value.asString() : std::string();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    {
        error = "colours are \"#RRGGBB\" or \"#RRGGBBAA\"";
        return false;
    }
    // Reads two hex digits starting at the given position: "#FF8000" gives 255, 128 and 0, and an
    // alpha of 255 because the last pair is absent.
    auto channel = [&text](size_t at) { return static_cast<uint8_t>(std::stoul(text.substr(at, 2), nullptr, 16)); };
    out.r = channel(1);
    out.g = channel(3);
    out.b = channel(5);
    out.a = text.size() == 9 ? channel(7) : 255;
    return true;
}

// Fills one particle type from its JSON object. The image table must be complete by now, since the
// name is turned into an index here.
bool ReadType(Json::Value const& value, std::map<std::string, uint32_t> const& images, ParticleKit::ParticleTypeData& type,
              std::string& error)
{
    std::string image;
    std::string orientation = "camera";
    // This check has to come first, as JsonCpp allows lookup by key only on an object or null.
    if (!value.isObject())
    {
        error = "every particle type must be an object";
        return false;
    }
    if (!ToolJson::GetString(value, "name", type.name, error) || !ToolJson::GetString(value, "image", image, error))
    {
        return false;
    }
    auto found = images.find(image);
    if (found == images.end())
    {
        error = "particle type names the unknown image \"" + image + "\"";
        return false;
    }
    // From here on the image is known only by its position in data.images, so that list must keep
    // its order.
    type.image = found->second;
    // Defaults go in before the reads below, so they stand for whatever the source does not give.
    type.additive = false;
    type.rate = 0.0f;
    type.burst = 0;
    type.maxParticles = kDefaultMaxParticles;
    type.spread = 0.0f;
    if (!ToolJson::GetBool(value, "additive", type.additive, error) || !ToolJson::GetFloat(value, "rate", type.rate, error) ||
        !ToolJson::GetUInt(value, "burst", type.burst, error) ||
        !ToolJson::GetUInt(value, "max", type.maxParticles, error) ||
        !ToolJson::GetFloat(value, "spread", type.spread, error) ||
        !ToolJson::GetString(value, "orientation", orientation, error))
    {
        return false;
    }
    if (orientation != "camera" && orientation != "flat")
    {
        error = "\"orientation\" is \"camera\" or \"flat\"";
        return false;
    }
    type.orientation = orientation == "flat" ? 1 : 0;
    if (!ReadPair(value, "life", type.lifeMin, type.lifeMax, error) ||
        !ReadPair(value, "speed", type.speedMin, type.speedMax, error) ||
        !ReadPair(value, "size", type.sizeStart, type.sizeEnd, error) ||
        !ReadPair(value, "spin", type.spinMin, type.spinMax, error) ||
        !ReadVector(value, "direction", type.direction, error) || !ReadVector(value, "gravity", type.gravity, error))
    {
        return false;
    }
    Json::Value const& colours = value["colour"];
    if (colours.isString())
    {
        if (!ParseColour(colours, type.colourStart, error))
        {
            return false;
        }
        // One colour is used for start and end alike, so the particle keeps it; without "colour"
        // neither field is touched here.
        type.colourEnd = type.colourStart;
    }
    else if (colours.isArray() && colours.size() == 2)
    {
        if (!ParseColour(colours[0], type.colourStart, error) || !ParseColour(colours[1], type.colourEnd, error))
        {
            return false;
        }
    }
    else if (!colours.isNull())
    {
        error = "\"colour\" is one colour or a pair";
        return false;
    }
    return true;
}

// Fills one emitter and its particle types. The name is read and checked before the rest so that
// later messages can say which emitter they are about.
bool ReadEmitter(Json::Value const& value, std::map<std::string, uint32_t> const& images,
                 ParticleKit::EffectFileData& data, ParticleKit::EmitterData& emitter, std::string& error)
{
    if (!value.isObject())
    {
        error = "every emitter must be an object";
        return false;
    }
    emitter.name.clear();
    if (!ToolJson::GetString(value, "name", emitter.name, error))
    {
        return false;
    }
    // The limit counts bytes, so a name with UTF-8 characters outside ASCII reaches it with fewer
    // than 255 characters. It matches the single length byte that the effect writer puts before a
    // name.
    if (emitter.name.empty() || emitter.name.size() > ParticleKit::kMaxNameLength)
    {
        error = "every emitter needs a name of at most 255 characters";
        return false;
    }
    emitter.seed = 1;
    emitter.duration = 1.0f;
    emitter.interpolation = true;
    emitter.updateStep = kDefaultStepMilliseconds;
    emitter.radius = 0.0f;
    std::string shape = "point";
    std::string folder;
    if (!ToolJson::GetUInt(value, "seed", emitter.seed, error) ||
        !ToolJson::GetFloat(value, "duration", emitter.duration, error) ||
        !ToolJson::GetBool(value, "interpolation", emitter.interpolation, error) ||
        !ToolJson::GetFloat(value, "step", emitter.updateStep, error) ||
        !ToolJson::GetFloat(value, "radius", emitter.radius, error) || !ToolJson::GetString(value, "shape", shape, error) ||
        !ToolJson::GetString(value, "folder", folder, error))
    {
        error = "emitter \"" + emitter.name + "\": " + error;
        return false;
    }
    if (shape == "point")
    {
        emitter.shape = ParticleKit::EMITTERSHAPE_POINT;
    }
    else if (shape == "disc")
    {
        emitter.shape = ParticleKit::EMITTERSHAPE_DISC;
    }
    else if (shape == "sphere")
    {
        emitter.shape = ParticleKit::EMITTERSHAPE_SPHERE;
    }
    else
    {
        error = "emitter \"" + emitter.name + "\": \"shape\" is \"point\", \"disc\" or \"sphere\"";
        return false;
    }
    if (!ParticleKit::AddFolderPath(data, folder, emitter.folder, error))
    {
        return false;
    }
    Json::Value const& types = value["types"];
    // An empty list is refused as well as a missing one, so an accepted emitter has at least one
    // type.
    if (!types.isArray() || types.empty())
    {
        error = "emitter \"" + emitter.name + "\" needs a list of particle types";
        return false;
    }
    for (Json::Value const& typeValue : types)
    {
        // A fresh object for each entry keeps optional values of one type from carrying over to
        // the next.
        ParticleKit::ParticleTypeData type;
        if (!ReadType(typeValue, images, type, error))
        {
            error = "emitter \"" + emitter.name + "\": " + error;
            return false;
        }
        emitter.types.push_back(type);
    }
    return true;
}

} // namespace

bool ParticleEffectSource::DrawImage(std::string const& shape, int size, float softness,
                                     std::vector<unsigned char>& bgra, std::string& error)
{
    if (shape != "disc" && shape != "ring" && shape != "spark" && shape != "square")
    {
        error = "image shapes are \"disc\", \"ring\", \"spark\" and \"square\"";
        return false;
    }
    if (size < kMinImageSize || size > kMaxImageSize)
    {
        error = "image sizes run from 2 to 512 pixels";
        return false;
    }
    // Fills all four channels with 255, which makes the picture white; the loop then replaces only
    // the alpha byte. Widening size first makes the whole product a size_t.
    bgra.assign(size_t(size) * size * 4, 255);
    float const half = size * 0.5f;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // The half pixel moves the sample to the pixel's centre, which keeps the picture
            // symmetric: at size 32 the first column is at -0.96875 and the last at 0.96875.
            float const dx = (x + 0.5f - half) / half;
            float const dy = (y + 0.5f - half) / half;
            float const alpha = Coverage(shape, dx, dy, softness);
            bgra[(size_t(y) * size + x) * 4 + 3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
        }
    }
    return true;
}

bool ParticleEffectSource::Build(Json::Value const& root, ParticleKit::EffectFileData& data, std::string& error)
{
    data = ParticleKit::EffectFileData();
    // One folder exists before any emitter is read, so AddFolderPath starts from a list that
    // already has an entry.
    data.folders.push_back(ParticleKit::EffectFolder());
    Json::Value const& images = root["images"];
    Json::Value const& emitters = root["emitters"];
    if (!images.isObject() || !emitters.isArray())
    {
        error = "the source needs an \"images\" object and an \"emitters\" list";
        return false;
    }
    std::map<std::string, uint32_t> imageIndices;
    // JsonCpp keeps members sorted by key, so image indices follow the names and not the order in
    // the source text.
    for (std::string const& name : images.getMemberNames())
    {
        Json::Value const& image = images[name];
        int size = kDefaultImageSize;
        std::string shape = "disc";
        float softness = kDefaultSoftness;
        std::vector<unsigned char> bgra;
        if (!image.isObject())
        {
            error = "image \"" + name + "\" must be an object";
            return false;
        }
        if (!ToolJson::GetInt(image, "size", size, error) || !ToolJson::GetString(image, "shape", shape, error) ||
            !ToolJson::GetFloat(image, "softness", softness, error) || !DrawImage(shape, size, softness, bgra, error))
        {
            error = "image \"" + name + "\": " + error;
            return false;
        }
        ParticleKit::EffectImage out;
        out.name = name;
        // The narrowing loses nothing, because DrawImage has already refused sizes above 512.
        out.width = static_cast<uint16_t>(size);
        out.height = static_cast<uint16_t>(size);
        if (!EncodePNG(bgra.data(), size, size, true, out.png))
        {
            error = "image \"" + name + "\" could not be encoded";
            return false;
        }
        // The index is the list's size before the image is added, so this line must stay ahead of
        // the push_back.
        imageIndices[name] = static_cast<uint32_t>(data.images.size());
        data.images.push_back(std::move(out));
    }
    for (Json::Value const& value : emitters)
    {
        ParticleKit::EmitterData emitter;
        if (!ReadEmitter(value, imageIndices, data, emitter, error))
        {
            return false;
        }
        // Uses the folder index that ReadEmitter stored and the position the emitter is about to
        // take, so it must run before the emitter is moved into the list.
        data.folders[emitter.folder].emitters.push_back(static_cast<uint32_t>(data.emitters.size()));
        data.emitters.push_back(std::move(emitter));
    }
    return true;
}

} // namespace Vantle
