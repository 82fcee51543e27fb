/*
 * Steps one emitter and turns its particles into camera or XY quads. Update ages the particles
 * already alive, then emits the burst and the timed flow, and last moves the emission clock and
 * decides whether to loop, wait or end. Emit places new particles with the emitter's position,
 * direction and scale, and BuildQuad later reads them without changing anything. Per-type state in
 * m_types runs parallel to the type list of the effect data, so one index serves both. Random
 * draws come from a single generator, so their order is part of what a seed means.
 */
#include "platform/linux/particles/ParticleEmitterInstance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ParticleKit
{

namespace
{

const float kDegreesToRadians = 3.14159265358979f / 180.0f;
const float kTwoPi = 6.28318530717959f;

Vector3f Add(Vector3f const& a, Vector3f const& b)
{
    return Vector3f{a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3f Scaled(Vector3f const& v, float s)
{
    return Vector3f{v.x * s, v.y * s, v.z * s};
}

Vector3f Cross(Vector3f const& a, Vector3f const& b)
{
    return Vector3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A vector of length 1e-6 or less has no usable direction, so the fallback is returned instead of
// dividing by almost zero.
Vector3f Normalised(Vector3f const& v, Vector3f const& fallback)
{
    float const length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 1.0e-6f ? Scaled(v, 1.0f / length) : fallback;
}

uint8_t Mix(uint8_t a, uint8_t b, float t)
{
    // The difference is taken in float so that it may be negative: 200 to 100 at t = 0.25 gives
    // 175. With t outside 0 to 1 the result could leave the byte range, so callers clamp it first.
    return static_cast<uint8_t>(std::lround(a + (float(b) - float(a)) * t));
}

} // namespace

Vector3f Rotate(MAGIC_DIRECTION const& q, Vector3f const& v)
{
    // v' = v + 2w (q x v) + 2 q x (q x v), for the vector part q of a unit quaternion.
    Vector3f const axis{q.x, q.y, q.z};
    // Both remaining terms need 2(q x v), so it is computed once. For a quarter turn about z, q =
    // (0, 0, 0.707, 0.707) and v = (1, 0, 0): t is (0, 1.414, 0), the w term adds (0, 1, 0), the
    // last cross product adds (-1, 0, 0), and the result is (0, 1, 0).
    Vector3f const t = Scaled(Cross(axis, v), 2.0f);
    return Add(Add(v, Scaled(t, q.w)), Cross(axis, t));
}

ParticleEmitterInstance::ParticleEmitterInstance(std::shared_ptr<EffectFileData const> file, uint32_t emitter)
    : m_file(std::move(file)), m_emitter(emitter)
{
    m_types.resize(GetData().types.size());
    for (ParticleTypeState& state : m_types)
    {
        // The factors have no initial value in the struct. 1 leaves the opacity read by BuildQuad
        // unchanged.
        std::fill(std::begin(state.diagramFactors), std::end(state.diagramFactors), 1.0f);
    }
    Reseed(GetData().seed);
}

void ParticleEmitterInstance::Reseed(uint32_t seed)
{
    m_seed = seed;
    m_random.Seed(seed);
}

int ParticleEmitterInstance::GetParticleCount() const
{
    size_t count = 0;
    for (ParticleTypeState const& state : m_types)
    {
        count += state.particles.size();
    }
    return static_cast<int>(count);
}

void ParticleEmitterInstance::Restart(uint32_t seed)
{
    for (ParticleTypeState& state : m_types)
    {
        state.particles.clear();
        // A leftover fraction would shift the first emissions, and the same seed would no longer
        // repeat the same run.
        state.emitCarry = 0.0f;
    }
    Reseed(seed);
    // Only the clock and the burst flag are reset here; new particles appear in the next Update.
    // Looping calls this too but does not reseed, so each loop continues the random sequence
    // instead of repeating the last one.
    StartEmission();
    m_ended = false;
    interrupt = false;
    emitting = true;
}

void ParticleEmitterInstance::Stop()
{
    for (ParticleTypeState& state : m_types)
    {
        state.particles.clear();
    }
    // Update returns false from now on; Restart is what clears this flag.
    m_ended = true;
}

void ParticleEmitterInstance::StartEmission()
{
    m_time = 0.0f;
    m_emissionDone = false;
    m_burstDone = false;
}

bool ParticleEmitterInstance::Update(double milliseconds)
{
    if (m_ended)
    {
        return false;
    }
    // A NaN, infinite, zero or negative step counts as zero seconds. Such a step can still release
    // the burst.
    float const seconds = std::isfinite(milliseconds) && milliseconds > 0.0 ? float(milliseconds / 1000.0) : 0.0f;
    // Ageing comes before emission, so particles born in this step keep age 0 and their spawn
    // position until the next one.
    AgeParticles(seconds);

    EmitterData const& data = GetData();
    // Pausing through these flags stops the emission but not the clock below, so emission time
    // that passes meanwhile is lost.
    bool const emittingNow = emitting && !interrupt && !m_emissionDone;
    if (emittingNow && !m_burstDone)
    {
        // The flag is set only when emission is on, so a burst held back by a pause is released on
        // resuming, provided the emission time has not run out.
        m_burstDone = true;
        for (uint32_t type = 0; type < m_types.size(); ++type)
        {
            Emit(type, static_cast<uint32_t>(std::lround(data.types[type].burst * std::max(countScale, 0.0f))));
        }
    }
    if (emittingNow)
    {
        // Only the part of the step inside the emission time counts. With a duration of 2 s, a
        // clock at 1.9 s and a step of 0.5 s, particles are emitted for 0.1 s.
        float const emitSeconds = std::min(seconds, std::max(data.duration - m_time, 0.0f));
        for (uint32_t type = 0; type < m_types.size(); ++type)
        {
            ParticleTypeState& state = m_types[type];
            // The fraction is carried over so that low rates and short steps still add up. At 20
            // per second and steps of 0.125 s, the first step reaches 2.5 and emits 2, and the
            // second reaches 3.0 and emits 3.
            state.emitCarry += data.types[type].rate * std::max(countScale, 0.0f) * emitSeconds;
            float const whole = std::floor(state.emitCarry);
            state.emitCarry -= whole;
            // The cap is applied before the conversion to keep it within integer range. Particles
            // above it are dropped, not deferred, as the carry has already been reduced.
            Emit(type, static_cast<uint32_t>(std::min(whole, float(kMaxParticlesPerType))));
        }
    }
    if (!m_emissionDone)
    {
        m_time += seconds;
        if (m_time >= data.duration)
        {
            m_emissionDone = true;
        }
    }
    // The emission is over and the last particle is gone. Loop modes other than these two keep the
    // emitter alive and idle, still returning true.
    if (m_emissionDone && GetParticleCount() == 0)
    {
        if (loopMode == MAGIC_LOOP)
        {
            StartEmission();
        }
        else if (loopMode == MAGIC_NOLOOP)
        {
            m_ended = true;
            return false;
        }
    }
    else if (m_emissionDone && loopMode == MAGIC_LOOP && data.duration > 0.0f)
    {
        // A looping emission starts again at once; only an emitter without any emission time
        // waits for its particles to die, so it cannot start a new burst every step.
        StartEmission();
    }
    return true;
}

void ParticleEmitterInstance::AgeParticles(float seconds)
{
    EmitterData const& data = GetData();
    for (uint32_t type = 0; type < m_types.size(); ++type)
    {
        ParticleTypeData const& typeData = data.types[type];
        std::vector<Particle>& particles = m_types[type].particles;
        for (Particle& particle : particles)
        {
            particle.age += seconds;
            // Velocity is updated before position, so gravity already acts on this step's
            // movement. It is multiplied by the scale at birth, as speed and size are, to keep the
            // motion in proportion.
            particle.velocity = Add(particle.velocity, Scaled(typeData.gravity, seconds * particle.scale));
            particle.position = Add(particle.position, Scaled(particle.velocity, seconds));
            particle.angle += particle.spin * seconds;
        }
        particles.erase(std::remove_if(particles.begin(), particles.end(),
                                       [](Particle const& particle) { return particle.age >= particle.life; }),
                        particles.end());
    }
}

Vector3f ParticleEmitterInstance::SpawnOffset()
{
    EmitterData const& data = GetData();
    switch (data.shape)
    {
    case EMITTERSHAPE_DISC:
    {
        float const angle = m_random.Unit() * kTwoPi;
        // The square root spreads points evenly over the area. A draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        float const distance = std::sqrt(m_random.Unit()) * data.radius;
        return Vector3f{std::cos(angle) * distance, std::sin(angle) * distance, 0.0f};
    }
    case EMITTERSHAPE_SPHERE:
    {
        // A uniform height with a uniform angle gives evenly spread directions on a sphere. The
        // cube root below does the same for volume: a draw of 0.125 gives half the radius.
        float const z = m_random.Range(-1.0f, 1.0f);
        float const angle = m_random.Unit() * kTwoPi;
        float const ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        float const distance = std::cbrt(m_random.Unit()) * data.radius;
        return Vector3f{ring * std::cos(angle) * distance, ring * std::sin(angle) * distance, z * distance};
    }
    default:
        return Vector3f{};
    }
}

Vector3f ParticleEmitterInstance::SpawnDirection(ParticleTypeData const& type)
{
    Vector3f const axis = Normalised(type.direction, Vector3f{0.0f, 0.0f, 1.0f});
    float const tilt = m_random.Unit() * type.spread * kDegreesToRadians;
    float const turn = m_random.Unit() * kTwoPi;
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero. An axis mostly along x takes y instead.
    Vector3f const helper = std::fabs(axis.x) < 0.9f ? Vector3f{1.0f, 0.0f, 0.0f} : Vector3f{0.0f, 1.0f, 0.0f};
    Vector3f const side = Normalised(Cross(axis, helper), Vector3f{1.0f, 0.0f, 0.0f});
    // Axis and side are perpendicular unit vectors, so this product needs no normalising.
    Vector3f const other = Cross(axis, side);
    Vector3f const around = Add(Scaled(side, std::cos(turn)), Scaled(other, std::sin(turn)));
    return Add(Scaled(axis, std::cos(tilt)), Scaled(around, std::sin(tilt)));
}

void ParticleEmitterInstance::Emit(uint32_t type, uint32_t count)
{
    ParticleTypeData const& typeData = GetData().types[type];
    std::vector<Particle>& particles = m_types[type].particles;
    Vector3f const origin{position.x, position.y, position.z};
    // Once the type is full, the rest of the request is discarded.
    for (uint32_t i = 0; i < count && particles.size() < typeData.maxParticles; ++i)
    {
        Particle particle;
        particle.scale = scale;
        // The offset is in the emitter's own frame: it is scaled, then rotated, then moved to the
        // emitter. Reordering the draws in this loop would change what every seed produces.
        particle.position = Add(origin, Rotate(direction, Scaled(SpawnOffset(), scale)));
        float const speed = m_random.Range(typeData.speedMin, typeData.speedMax) * scale;
        particle.velocity = Scaled(Rotate(direction, SpawnDirection(typeData)), speed);
        particle.life = m_random.Range(typeData.lifeMin, typeData.lifeMax);
        particle.angle = m_random.Unit() * 360.0f;
        particle.spin = m_random.Range(typeData.spinMin, typeData.spinMax);
        particles.push_back(particle);
    }
}

void ParticleEmitterInstance::BuildQuad(uint32_t type, uint32_t index, QuadAxes const& axes, float u0, float v0,
                                        float u1, float v1, MAGIC_PARTICLE_VERTEXES& out) const
{
    ParticleTypeData const& typeData = GetData().types[type];
    ParticleTypeState const& state = m_types[type];
    Particle const& particle = state.particles[index];
    float const t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
    float const half = 0.5f * particle.scale * (typeData.sizeStart + (typeData.sizeEnd - typeData.sizeStart) * t);

    QuadAxes const flat;
    // XY orientation ignores the camera and uses the default world x and y axes.
    QuadAxes const& base = state.orientation == MAGIC_ORIENTATION_XY ? flat : axes;
    float const radians = particle.angle * kDegreesToRadians;
    float const c = std::cos(radians);
    float const s = std::sin(radians);
    // Both axes turn together from right towards up: at 90 degrees right becomes up, and up
    // becomes minus right. Their length is half the quad's edge.
    Vector3f const right = Scaled(Add(Scaled(base.right, c), Scaled(base.up, s)), half);
    Vector3f const up = Scaled(Add(Scaled(base.up, c), Scaled(base.right, -s)), half);

    // Corners run top left, top right, bottom right, bottom left. The texture arrays below follow
    // the same order, with v0 on the top edge.
    Vector3f const corners[4] = {
        Add(Scaled(right, -1.0f), up),
        Add(right, up),
        Add(right, Scaled(up, -1.0f)),
        Add(Scaled(right, -1.0f), Scaled(up, -1.0f)),
    };
    float const us[4] = {u0, u1, u1, u0};
    float const vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i)
    {
        out.vertex[i].x = particle.position.x + corners[i].x;
        out.vertex[i].y = particle.position.y + corners[i].y;
        out.vertex[i].z = particle.position.z + corners[i].z;
        out.vertex[i].u = us[i];
        out.vertex[i].v = vs[i];
    }

    float const opacity = std::clamp(state.diagramFactors[MAGIC_DIAGRAM_OPACITY], 0.0f, 1.0f);
    uint8_t const r = Mix(typeData.colourStart.r, typeData.colourEnd.r, t);
    uint8_t const g = Mix(typeData.colourStart.g, typeData.colourEnd.g, t);
    uint8_t const b = Mix(typeData.colourStart.b, typeData.colourEnd.b, t);
    uint8_t const a = static_cast<uint8_t>(std::lround(Mix(typeData.colourStart.a, typeData.colourEnd.a, t) * opacity));
    // Packed with alpha in the highest byte, then red, green and blue: alpha 255 with 16, 32, 48
    // gives 0xFF102030.
    out.color = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

} // namespace ParticleKit
