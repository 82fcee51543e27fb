#pragma once

#include "platform/linux/particles/MagicParticles.h"
#include "platform/linux/particles/ParticleEffectData.h"
#include "platform/linux/particles/ParticleRandom.h"

#include <memory>
#include <vector>

namespace ParticleKit
{

// One live particle, in world space: an emitter that moves leaves its particles where they are.
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float age = 0.0f;
    float life = 1.0f;
    float angle = 0.0f;
    float spin = 0.0f;
    // The emitter's scale when the particle was born.
    float scale = 1.0f;
};

// A particle type's live state in one emitter.
struct ParticleTypeState
{
    std::vector<Particle> particles;
    float emitCarry = 0.0f;
    float diagramFactors[MAGIC_DIAGRAM_COUNT];
    int orientation = MAGIC_ORIENTATION_CAMERA;
};

// The camera's axes in world space, along which camera-facing quads are laid.
struct QuadAxes
{
    Vector3f right{1.0f, 0.0f, 0.0f};
    Vector3f up{0.0f, 1.0f, 0.0f};
};

// One emitter of an effect file, simulated in steps of milliseconds. Everything it does is drawn
// from its own generator, so the same seed and the same steps give the same particles.
class ParticleEmitterInstance
{
public:
    ParticleEmitterInstance(std::shared_ptr<EffectFileData const> file, uint32_t emitter);

    EffectFileData const& GetFile() const { return *m_file; }
    std::shared_ptr<EffectFileData const> const& GetFileShared() const { return m_file; }
    EmitterData const& GetData() const { return m_file->emitters[m_emitter]; }

    // Advances by `milliseconds`; false once the emitter has ended.
    bool Update(double milliseconds);
    // Clears the particles and starts the emission again (with a new seed in random mode).
    void Restart(uint32_t seed);
    // Clears the particles and ends the emitter.
    void Stop();
    bool HasEnded() const { return m_ended; }
    int GetParticleCount() const;

    void Reseed(uint32_t seed);
    uint32_t GetSeed() const { return m_seed; }

    std::vector<ParticleTypeState>& GetTypes() { return m_types; }
    std::vector<ParticleTypeState> const& GetTypes() const { return m_types; }

    // The quad of particle `index` of `type`, with the texture rectangle (u0, v0)-(u1, v1).
    void BuildQuad(uint32_t type, uint32_t index, QuadAxes const& axes, float u0, float v0, float u1, float v1,
                   MAGIC_PARTICLE_VERTEXES& out) const;

    MAGIC_POSITION position{0.0f, 0.0f, 0.0f};
    MAGIC_DIRECTION direction{0.0f, 0.0f, 0.0f, 1.0f};
    float scale = 1.0f;
    float countScale = 1.0f;
    int loopMode = MAGIC_NOLOOP;
    bool randomMode = false;
    bool interrupt = false;
    bool emitting = true;

private:
    void StartEmission();
    void Emit(uint32_t type, uint32_t count);
    void AgeParticles(float seconds);
    Vector3f SpawnOffset();
    Vector3f SpawnDirection(ParticleTypeData const& type);

    std::shared_ptr<EffectFileData const> m_file;
    uint32_t m_emitter;
    std::vector<ParticleTypeState> m_types;
    ParticleRandom m_random;
    uint32_t m_seed = 0;
    // Seconds into the current emission.
    float m_time = 0.0f;
    bool m_emissionDone = false;
    bool m_burstDone = false;
    bool m_ended = false;
};

// The vector turned by a unit quaternion.
Vector3f Rotate(MAGIC_DIRECTION const& q, Vector3f const& v);

} // namespace ParticleKit
