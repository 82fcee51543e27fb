#pragma once

// What an effect file holds once read (FORMAT.md): images, folders and emitters with their
// particle types. The reader guarantees every index and count below is in range.

#include <cstdint>
#include <string>
#include <vector>

namespace ParticleKit
{

// The file's first bytes and the version this kit reads and writes.
inline constexpr char kEffectFileMagic[4] = {'V', 'P', 'F', 'X'};
inline constexpr uint16_t kEffectFileVersion = 1;
// Limits a reader enforces, so a file can never ask for unbounded work.
inline constexpr uint32_t kMaxImages = 1024;
inline constexpr uint32_t kMaxEmitters = 4096;
inline constexpr uint32_t kMaxTypesPerEmitter = 64;
inline constexpr uint32_t kMaxParticlesPerType = 16384;
inline constexpr uint32_t kMaxNameLength = 255;
inline constexpr uint32_t kMaxImageBytes = 16u << 20;
inline constexpr uint16_t kMaxImageSide = 4096;

// An image as its PNG file, with the pixel size the packer places it at.
struct EffectImage
{
    std::string name;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> png;
};

struct Colour4
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One kind of particle an emitter throws: its image, blend, rates and how it changes over life.
struct ParticleTypeData
{
    std::string name;
    uint32_t image = 0;
    bool additive = false;
    // Particles per second while emitting, and at once when emission starts.
    float rate = 0.0f;
    uint32_t burst = 0;
    uint32_t maxParticles = 0;
    // Seconds.
    float lifeMin = 1.0f;
    float lifeMax = 1.0f;
    // Units per second along the emission direction, turned by up to `spread` degrees.
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    Vector3f direction{0.0f, 0.0f, 1.0f};
    float spread = 0.0f;
    float sizeStart = 1.0f;
    float sizeEnd = 1.0f;
    Colour4 colourStart;
    Colour4 colourEnd;
    // Units per second squared.
    Vector3f gravity;
    // Degrees per second.
    float spinMin = 0.0f;
    float spinMax = 0.0f;
    uint8_t orientation = 0;
};

enum EmitterShape : uint8_t
{
    EMITTERSHAPE_POINT = 0,
    // Particles start anywhere on a disc of the radius in the emitter's x-y plane.
    EMITTERSHAPE_DISC = 1,
    // Particles start anywhere in a ball of the radius.
    EMITTERSHAPE_SPHERE = 2,
};

struct EmitterData
{
    std::string name;
    // Index into EffectFileData::folders.
    uint32_t folder = 0;
    uint32_t seed = 0;
    // Seconds of emission in one play.
    float duration = 1.0f;
    bool interpolation = true;
    // Milliseconds of the fixed step used when not interpolating.
    float updateStep = 1000.0f / 60.0f;
    EmitterShape shape = EMITTERSHAPE_POINT;
    float radius = 0.0f;
    std::vector<ParticleTypeData> types;
};

// A folder: its name (empty for the root), its parent (the root is its own parent) and children.
struct EffectFolder
{
    std::string name;
    uint32_t parent = 0;
    std::vector<uint32_t> folders;
    std::vector<uint32_t> emitters;
};

struct EffectFileData
{
    std::vector<EffectImage> images;
    // Folder 0 is the root.
    std::vector<EffectFolder> folders;
    std::vector<EmitterData> emitters;
};

// Builds the folder tree from each emitter's slash-separated folder path; false (with a reason)
// for an empty, "." or ".." element.
bool AddFolderPath(EffectFileData& data, std::string const& path, uint32_t& folder, std::string& error);
// The slash-separated path of a folder ("" for the root).
std::string GetFolderPath(EffectFileData const& data, uint32_t folder);

} // namespace ParticleKit
