#pragma once

#include "core/base/SmartPtr.h"

class Entity;

namespace Vantle
{
class IVantleParticleEmitter;
}

/// The jets of a boss mech, owned by its enemy: the enemy keeps the burn time topped up while it
/// dashes or flies, and the jets' particle effect plays, turned and placed with the owner, until
/// the burn time has run out.
class Booster
{
public:
    /// The burn time an enemy gives the jets on every frame of a dash or a flight.
    static constexpr float kBurnTime = 0.2f;

    Booster();
    ~Booster();
    Booster(Booster const&) = delete;
    Booster& operator=(Booster const&) = delete;

    void Update(Entity* owner, float dt);
    void SetBurnTime(float seconds) { m_burnTime = seconds; }
    float GetBurnTime() const { return m_burnTime; }
    /// Null when the game offers no "mechJets" effect.
    Vantle::IVantleParticleEmitter* GetEmitter() const { return m_emitter.Get(); }

private:
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_emitter;
    float m_burnTime;
};
