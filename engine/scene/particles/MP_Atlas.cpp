/*
 * Stores an atlas's size and file name, turning a null name into an empty one, and gives the
 * optional hooks empty bodies so derived atlases override selectively.
 */
#include "scene/particles/MP_Atlas.h"

MP_Atlas::MP_Atlas(int width, int height, char const* fileName)
    : m_width(width), m_height(height), m_fileName(fileName != nullptr ? fileName : "")
{
}

void MP_Atlas::CleanRectangle(MAGIC_CHANGE_ATLAS const*) {}

void MP_Atlas::BeginDrawEmitter(Vantle::IVantleParticleEmitter*) {}

void MP_Atlas::EndDrawEmitter(Vantle::IVantleParticleEmitter*) {}

void MP_Atlas::BeginDrawParticles() {}

void MP_Atlas::EndDrawParticles(bool) {}

void MP_Atlas::EndDrawParticlesVertBatchLayer(Vantle::VertBatchLayer*, bool) {}

void MP_Atlas::FlushAtlas() {}
