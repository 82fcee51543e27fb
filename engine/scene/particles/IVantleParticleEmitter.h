#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace Vantle
{

/// A particle effect playing in the world, as game code holds it (through a SmartPtr). To let one
/// go, set it to PARTICLESTATE_STOPPED and drop the reference.
class IVantleParticleEmitter : public virtual ReferenceCounter
{
public:
    enum ParticleState : int
    {
        /// Neither advanced nor drawn; the system releases it at its next update.
        PARTICLESTATE_STOPPED = 0,
        /// Emits, is advanced and drawn.
        PARTICLESTATE_PLAYING = 1,
        /// Drawn but not advanced.
        PARTICLESTATE_PAUSED = 2,
        /// Emission off; the remaining particles play out until the emitter runs empty.
        PARTICLESTATE_STOPPING = 3,
    };

    /// Handed to the particle kit's loop mode unchanged: play once, loop, or play once and stay.
    enum LoopingType : int
    {
        LOOPINGTYPE_ONCE = 0,
        LOOPINGTYPE_LOOP = 1,
        LOOPINGTYPE_FOREVER = 2,
    };

    ~IVantleParticleEmitter() override = default;

    virtual ParticleState GetState() const = 0;
    virtual void SetState(ParticleState state) = 0;
    /// Fetched from the kit only after an update moved it.
    virtual _Vector3<float> const& GetPosition() = 0;
    virtual void SetPosition(_Vector3<float> const& position) = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;
    /// Scales the opacity of every particle type.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual unsigned int GetDrawLayer() const = 0;
    virtual _Quaternion const& GetDirection() = 0;
    virtual void SetDirection(_Quaternion const& direction) = 0;
    /// LOOPINGTYPE_LOOP for true, LOOPINGTYPE_ONCE for false.
    virtual void ForceLooping(bool looping) = 0;
    /// Values above 2 are ignored.
    virtual void ForceLooping(LoopingType looping) = 0;
    virtual char const* GetName() const = 0;
    /// A suspended emitter is neither advanced nor drawn nor released.
    virtual void SetSuspended(bool suspended) = 0;
    virtual bool IsSuspended() const = 0;
    /// Factor on every update step.
    virtual void SetTimeScale(float scale) = 0;
    virtual float GetTimeScale() const = 0;
    /// Not used by the engine.
    virtual void SetUserData(void* data) = 0;
    virtual void* GetUserData() const = 0;
    /// Compared with the tag given to the system's Render.
    virtual void SetRenderTag(void* tag) = 0;
    virtual void* GetRenderTag() const = 0;
    /// Advances by `milliseconds`; true while the state is not PARTICLESTATE_STOPPED.
    virtual bool Update(float milliseconds) = 0;
    /// Forgets the owning system: the emitter can no longer be started again.
    virtual void DetachFromSystem() = 0;
    virtual void SetParticleCountScale(float scale) = 0;
    virtual float GetParticleCountScale() const = 0;
};

} // namespace Vantle
