#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <cstdint>

namespace Vantle
{

class MagicParticleSystem;

/// A particle emitter over one of the kit's emitters: its state, draw layer and the cached
/// placement, owned by the system's live list and by whoever else holds a SmartPtr.
class MagicParticleEmitter : public IVantleParticleEmitter, public virtual ReferenceCounter
{
public:
    /// Consecutive empty draws after which a stopping emitter stops.
    static constexpr int32_t kStoppingEmptyDraws = 11;

    /// Switches the kit's random mode on for the handle. The system (may be null) is not owned: it
    /// detaches its emitters before it goes.
    MagicParticleEmitter(int32_t kitHandle, uint32_t drawLayer, MagicParticleSystem* system);
    /// Unloads the kit emitter.
    ~MagicParticleEmitter() override;

    ParticleState GetState() const override { return m_state; }
    void SetState(ParticleState state) override;
    _Vector3<float> const& GetPosition() override;
    void SetPosition(_Vector3<float> const& position) override;
    void SetScale(float scale) override;
    float GetScale() const override;
    void SetOpacity(float opacity) override;
    float GetOpacity() const override;
    unsigned int GetDrawLayer() const override { return m_drawLayer; }
    _Quaternion const& GetDirection() override;
    void SetDirection(_Quaternion const& direction) override;
    void ForceLooping(bool looping) override;
    void ForceLooping(LoopingType looping) override;
    char const* GetName() const override;
    void SetSuspended(bool suspended) override { m_suspended = suspended; }
    bool IsSuspended() const override { return m_suspended; }
    void SetTimeScale(float scale) override { m_timeScale = scale; }
    float GetTimeScale() const override { return m_timeScale; }
    void SetUserData(void* data) override { m_userData = data; }
    void* GetUserData() const override { return m_userData; }
    void SetRenderTag(void* tag) override { m_renderTag = tag; }
    void* GetRenderTag() const override { return m_renderTag; }
    bool Update(float milliseconds) override;
    void DetachFromSystem() override { m_system = nullptr; }
    void SetParticleCountScale(float scale) override;
    float GetParticleCountScale() const override;

    int32_t GetKitHandle() const { return m_kitHandle; }
    /// Set by the system when it moves the emitter between layers.
    void SetDrawLayer(uint32_t layer) { m_drawLayer = layer; }
    int32_t GetEmptyDrawCount() const { return m_emptyDraws; }
    /// A draw found particles (reset) or none (one more).
    void CountDraw(bool empty) { m_emptyDraws = empty ? m_emptyDraws + 1 : 0; }
    MagicParticleSystem* GetSystem() const { return m_system; }

private:
    /// Steps the kit emitter; false when the kit ended it.
    void Advance(float milliseconds);

    int32_t m_kitHandle;
    ParticleState m_state = PARTICLESTATE_PLAYING;
    uint32_t m_drawLayer;
    float m_timeScale = 1.0f;
    bool m_suspended = false;
    _Vector3<float> m_position;
    _Quaternion m_direction;
    bool m_positionStale = true;
    bool m_directionStale = true;
    int32_t m_emptyDraws = 0;
    void* m_userData = nullptr;
    void* m_renderTag = nullptr;
    /// Not owned; null once detached.
    MagicParticleSystem* m_system;
};

} // namespace Vantle
