#pragma once

#include "GameUICallback.h"

#include "core/base/SmartPtr.h"

#include <memory>
#include <vector>

namespace Vantle
{
class IVantleParticleEmitter;
} // namespace Vantle

/// Lets screens start particle effects at their components and stop the tracked ones again.
class ParticleUICallbacks
{
public:
    typedef Vantle::SmartPtr<Vantle::IVantleParticleEmitter> EmitterSlot;

    /// SpawnParticle(component, template, layer, looping = template's, tracked = false): an
    /// emitter of the game's particle system at the component, on the draw layer.
    GAME_UI_HOST_CALLBACK_CLASS(UICallback_SpawnParticle);
    /// StopParticlesHard(): every tracked emitter stops at once and the list empties.
    GAME_UI_CALLBACK_CLASS(UICallback_StopParticles);

    /// Stops every tracked emitter, last first (at once when hard, else letting its particles
    /// finish), and empties the list.
    static void ReleaseTrackedUIParticles(bool hard);
    static size_t GetTrackedCount() { return m_trackedUIParticles.size(); }
    /// One of each callback, in registration order, spawning into the particles of the game bound
    /// to `host`.
    static std::vector<std::unique_ptr<Vantle::UICallback>> Create(IGameHost& host);

private:
    /// A slot holds a reference, so a tracked emitter lives until it is released here.
    static std::vector<std::unique_ptr<EmitterSlot>> m_trackedUIParticles;
};
