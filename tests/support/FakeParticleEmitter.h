/*
 * Stands in for a real particle effect by storing the state, position and direction set on it and
 * handing them back unchanged. The other setters drop their argument and their getters return
 * fixed neutral values, so a test can observe only those three changes. Time does not move the
 * state on; the test does that through SetState.
 */
#pragma once

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <string>
#include <utility>

namespace VantleTestSupport
{

/// An effect that only remembers what it was told.
class FakeParticleEmitter : public Vantle::IVantleParticleEmitter
{
public:
    explicit FakeParticleEmitter(std::string name) : m_name(std::move(name)) {}

    ParticleState GetState() const override { return m_state; }
    void SetState(ParticleState state) override { m_state = state; }
    _Vector3<float> const& GetPosition() override { return m_position; }
    void SetPosition(_Vector3<float> const& position) override { m_position = position; }
    void SetScale(float) override {}
    float GetScale() const override { return 1.0f; }
    void SetOpacity(float) override {}
    float GetOpacity() const override { return 1.0f; }
    unsigned int GetDrawLayer() const override { return 0; }
    _Quaternion const& GetDirection() override { return m_direction; }
    void SetDirection(_Quaternion const& direction) override { m_direction = direction; }
    void ForceLooping(bool) override {}
    void ForceLooping(LoopingType) override {}
    // Points into m_name, so the pointer holds only while this object lives and m_name is left
    // unchanged.
    char const* GetName() const override { return m_name.c_str(); }
    void SetSuspended(bool) override {}
    bool IsSuspended() const override { return false; }
    void SetTimeScale(float) override {}
    float GetTimeScale() const override { return 1.0f; }
    void SetUserData(void*) override {}
    void* GetUserData() const override { return nullptr; }
    void SetRenderTag(void*) override {}
    void* GetRenderTag() const override { return nullptr; }
    // Ignores the elapsed time: the result is true until SetState stores PARTICLESTATE_STOPPED,
    // and true again if another state is stored afterwards.
    bool Update(float) override { return m_state != PARTICLESTATE_STOPPED; }
    void DetachFromSystem() override {}
    void SetParticleCountScale(float) override {}
    float GetParticleCountScale() const override { return 1.0f; }

    std::string m_name;
    ParticleState m_state = PARTICLESTATE_PLAYING;
    _Vector3<float> m_position;
    _Quaternion m_direction;
};

} // namespace VantleTestSupport
