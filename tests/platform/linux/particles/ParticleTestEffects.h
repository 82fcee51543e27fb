/*
 * Builds a small effect file in memory for the particle tests, using the same image drawing, PNG
 * encoding and file writer as the particle tool. MakeEffects assembles images, folders and
 * emitters, and MakeEffectFile turns them into bytes. Items refer to each other by index, so the
 * order in which they are added matters, and the tests rely on the exact sizes, counts and
 * lifetimes chosen here.
 */
#pragma once

#include "platform/linux/particles/ParticleEffectData.h"
#include "renderer/texturedata/PNGWriter.h"
#include "tools/particletool/ParticleEffectSource.h"
#include "tools/particletool/ParticleEffectWriter.h"

#include <string>
#include <vector>

namespace ParticleTestEffects
{

/// A square image of the shape, encoded as the tool encodes it.
inline ParticleKit::EffectImage MakeImage(std::string const& name, int size)
{
    ParticleKit::EffectImage image;
    image.name = name;
    // The size is stored in 16 bits, so it must not exceed 65535.
    image.width = static_cast<uint16_t>(size);
    image.height = static_cast<uint16_t>(size);
    std::vector<unsigned char> bgra;
    std::string error;
    Vantle::ParticleEffectSource::DrawImage("disc", size, 0.5f, bgra, error);
    Vantle::EncodePNG(bgra.data(), size, size, true, image.png);
    return image;
}

/// A particle type that emits `rate` particles a second (and `burst` at once) of image 0.
inline ParticleKit::ParticleTypeData MakeType(float rate, uint32_t burst, uint32_t maxParticles, uint32_t image = 0)
{
    ParticleKit::ParticleTypeData type;
    type.name = "type";
    type.image = image;
    type.rate = rate;
    type.burst = burst;
    type.maxParticles = maxParticles;
    // Tests count on this upper limit of 1 second: an emitter that has emitted nothing for longer
    // must be empty.
    type.lifeMin = 0.5f;
    type.lifeMax = 1.0f;
    type.speedMin = 10.0f;
    type.speedMax = 40.0f;
    type.spread = 45.0f;
    type.sizeStart = 4.0f;
    type.sizeEnd = 8.0f;
    type.gravity = ParticleKit::Vector3f{0.0f, -5.0f, 0.0f};
    type.spinMin = -30.0f;
    type.spinMax = 30.0f;
    return type;
}

// Adds the emitter to the data and its index to its folder's list. The root folder must already
// exist; folders missing along the path are created.
inline void AddEmitter(ParticleKit::EffectFileData& data, std::string const& folder, std::string const& name,
                       float duration, std::vector<ParticleKit::ParticleTypeData> const& types, uint32_t seed = 7)
{
    ParticleKit::EmitterData emitter;
    emitter.name = name;
    emitter.seed = seed;
    emitter.duration = duration;
    emitter.shape = ParticleKit::EMITTERSHAPE_DISC;
    emitter.radius = 2.0f;
    emitter.types = types;
    std::string error;
    ParticleKit::AddFolderPath(data, folder, emitter.folder, error);
    // The index is taken before the emitter is appended, so it equals the emitter's coming
    // position: 0 for "burst", 1 for "fountain". The folder is looked up after AddFolderPath,
    // which may have grown the vector.
    data.folders[emitter.folder].emitters.push_back(static_cast<uint32_t>(data.emitters.size()));
    data.emitters.push_back(emitter);
}

/// Two images and four emitters: "burst" and "fountain" at the root, "smoke" in "world" and
/// "spark" in "world/city", with an additive second type on "fountain".
inline ParticleKit::EffectFileData MakeEffects()
{
    ParticleKit::EffectFileData data;
    // The root comes first, as the empty path refers to it.
    data.folders.push_back(ParticleKit::EffectFolder());
    // Types name images by position: "dot" is 0 and "glow" is 1.
    data.images.push_back(MakeImage("dot", 8));
    data.images.push_back(MakeImage("glow", 16));
    AddEmitter(data, "", "burst", 0.1f, {MakeType(0.0f, 20, 20)});
    ParticleKit::ParticleTypeData glow = MakeType(30.0f, 0, 100, 1);
    glow.additive = true;
    AddEmitter(data, "", "fountain", 2.0f, {MakeType(60.0f, 5, 200), glow}, 11);
    AddEmitter(data, "world", "smoke", 1.0f, {MakeType(20.0f, 0, 50)}, 13);
    AddEmitter(data, "world/city", "spark", 0.5f, {MakeType(40.0f, 10, 60, 1)}, 17);
    return data;
}

inline std::vector<uint8_t> MakeEffectFile()
{
    return Vantle::ParticleEffectWriter::Write(MakeEffects());
}

} // namespace ParticleTestEffects
