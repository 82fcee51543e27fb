/*
 * Lends out the particle system without passing ownership; null if none is held.
 */
#include "Game.h"

#include "scene/particles/MagicParticleSystem.h"

Vantle::IVantleParticleSystem* Game::GetGameParticleSystem() const
{
    return m_particleSystem.get();
}
