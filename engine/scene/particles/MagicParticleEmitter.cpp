/*
 * Drives one emitter of the particle kit through its handle and keeps a small play state beside
 * it. State changes are turned into kit calls, while Update steps the kit only when playing or
 * stopping and reports whether the emitter is still alive. Position and direction are cached:
 * setters write both the cache and the kit, and a successful step marks both caches stale so that
 * the next getter reads the kit again. A stopping emitter ends once enough draws in a row, counted
 * through CountDraw, have found it empty.
 */
#include "scene/particles/MagicParticleEmitter.h"

#include "platform/linux/particles/MagicParticles.h"
#include "scene/particles/MagicParticleSystem.h"

namespace Vantle
{

namespace
{

const int kOpacityDiagram = MAGIC_DIAGRAM_OPACITY;
const int kHighestLoopingType = 2;

} // namespace

MagicParticleEmitter::MagicParticleEmitter(int32_t kitHandle, uint32_t drawLayer, MagicParticleSystem* system)
    : m_kitHandle(kitHandle), m_drawLayer(drawLayer), m_system(system)
{
    Magic_SetRandomMode(m_kitHandle, true);
}

MagicParticleEmitter::~MagicParticleEmitter()
{
    Magic_UnloadEmitter(m_kitHandle);
}

void MagicParticleEmitter::SetState(ParticleState state)
{
    // Leaving the stopped state needs a system to join, so the emitter is added to it again before
    // the kit is touched.
    if (m_state == PARTICLESTATE_STOPPED && state == PARTICLESTATE_PLAYING)
    {
        // A detached emitter has nowhere to play again.
        if (m_system == nullptr)
        {
            return;
        }
        m_system->AddEmitterToSystem(this, m_drawLayer);
    }
    // Asking for the current state does nothing, so a repeated request to play does not restart a
    // running effect.
    if (state == m_state)
    {
        return;
    }
    switch (state)
    {
    case PARTICLESTATE_STOPPING:
        Magic_SetEmittingMode(m_kitHandle, false);
        break;
    case PARTICLESTATE_PAUSED:
        Magic_SetInterrupt(m_kitHandle, true);
        break;
    case PARTICLESTATE_PLAYING:
        // An interrupted emitter resumes where it was paused; otherwise, as after stopping, it
        // restarts. Emitting is then switched on in both cases, because stopping switches it off.
        if (Magic_IsInterrupt(m_kitHandle))
        {
            Magic_SetInterrupt(m_kitHandle, false);
        }
        else
        {
            Magic_Restart(m_kitHandle);
        }
        Magic_SetEmittingMode(m_kitHandle, true);
        break;
    default:
        Magic_SetInterrupt(m_kitHandle, false);
        Magic_Stop(m_kitHandle);
        break;
    }
    m_state = state;
}

_Vector3<float> const& MagicParticleEmitter::GetPosition()
{
    if (m_positionStale)
    {
        MAGIC_POSITION position{};
        if (Magic_GetEmitterPosition(m_kitHandle, &position) == MAGIC_SUCCESS)
        {
            m_position = _Vector3<float>(position.x, position.y, position.z);
        }
        // Cleared even when the kit call fails: the last known position is then returned until the
        // next successful step.
        m_positionStale = false;
    }
    return m_position;
}

void MagicParticleEmitter::SetPosition(_Vector3<float> const& position)
{
    m_position = position;
    m_positionStale = false;
    MAGIC_POSITION kitPosition{position.x, position.y, position.z};
    Magic_SetEmitterPosition(m_kitHandle, &kitPosition);
}

void MagicParticleEmitter::SetScale(float scale)
{
    Magic_SetScale(m_kitHandle, scale);
}

float MagicParticleEmitter::GetScale() const
{
    return Magic_GetScale(m_kitHandle);
}

void MagicParticleEmitter::SetOpacity(float opacity)
{
    int const types = Magic_GetParticlesTypeCount(m_kitHandle);
    for (int type = 0; type < types; ++type)
    {
        Magic_SetDiagramFactor(m_kitHandle, type, kOpacityDiagram, opacity);
    }
}

float MagicParticleEmitter::GetOpacity() const
{
    // Type 0 can answer for the whole emitter after SetOpacity, which gives every type the same
    // factor.
    return Magic_GetDiagramFactor(m_kitHandle, 0, kOpacityDiagram);
}

_Quaternion const& MagicParticleEmitter::GetDirection()
{
    if (m_directionStale)
    {
        MAGIC_DIRECTION direction{};
        if (Magic_GetEmitterDirection(m_kitHandle, &direction) == MAGIC_SUCCESS)
        {
            m_direction = _Quaternion(direction.x, direction.y, direction.z, direction.w);
        }
        m_directionStale = false;
    }
    return m_direction;
}

void MagicParticleEmitter::SetDirection(_Quaternion const& direction)
{
    m_direction = direction;
    MAGIC_DIRECTION kitDirection{direction.x, direction.y, direction.z, direction.w};
    Magic_SetEmitterDirection(m_kitHandle, &kitDirection);
    m_directionStale = false;
}

void MagicParticleEmitter::ForceLooping(bool looping)
{
    ForceLooping(looping ? LOOPINGTYPE_LOOP : LOOPINGTYPE_ONCE);
}

void MagicParticleEmitter::ForceLooping(LoopingType looping)
{
    // Values outside 0 to 2, such as 3 or -1, are ignored and leave the loop mode as it was.
    if (static_cast<int>(looping) > kHighestLoopingType || static_cast<int>(looping) < 0)
    {
        return;
    }
    Magic_SetLoopMode(m_kitHandle, static_cast<int>(looping));
}

char const* MagicParticleEmitter::GetName() const
{
    return Magic_GetEmitterName(m_kitHandle);
}

void MagicParticleEmitter::SetParticleCountScale(float scale)
{
    Magic_SetParticleCountScale(m_kitHandle, scale);
}

float MagicParticleEmitter::GetParticleCountScale() const
{
    return Magic_GetParticleCountScale(m_kitHandle);
}

bool MagicParticleEmitter::Update(float milliseconds)
{
    switch (m_state)
    {
    case PARTICLESTATE_PLAYING:
        Advance(milliseconds);
        break;
    case PARTICLESTATE_STOPPING:
        // Tested before stepping, so the update that finds 11 empty draws returns false without
        // advancing the kit. Ten empty draws followed by one with particles start the count again
        // from 0.
        if (m_emptyDraws >= kStoppingEmptyDraws)
        {
            m_state = PARTICLESTATE_STOPPED;
            break;
        }
        Advance(milliseconds);
        break;
    default:
        break;
    }
    // A paused emitter is not stepped but still returns true.
    return m_state != PARTICLESTATE_STOPPED;
}

void MagicParticleEmitter::Advance(float milliseconds)
{
    // Outside interpolation mode the caller's time is ignored and the kit's own update time is
    // used. The time scale applies either way: 16 ms at a scale of 0.5 steps 8 ms when
    // interpolating.
    double const step = Magic_IsInterpolationMode(m_kitHandle) ? double(milliseconds) : Magic_GetUpdateTime(m_kitHandle);
    if (Magic_Update(m_kitHandle, step * m_timeScale))
    {
        m_positionStale = true;
        m_directionStale = true;
        return;
    }
    // The kit has ended the effect itself, so the state is set directly, without SetState's stop
    // calls, and Update returns false in the same call.
    m_state = PARTICLESTATE_STOPPED;
}

} // namespace Vantle
