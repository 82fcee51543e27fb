#include "EntityGameLinks.h"

#include "audio/cues/SoundProperties.h"
#include "scene/particles/IVantleParticleEmitter.h"

namespace
{
namespace EntityGameLinksLocal
{
Vantle::VertBatchBase* s_vertBatch = nullptr;

EntityGameLinks::StateNameQuery& StateQuery()
{
    static EntityGameLinks::StateNameQuery s_query;
    return s_query;
}

EntityGameLinks::EmitterFactory& Emitters()
{
    static EntityGameLinks::EmitterFactory s_factory;
    return s_factory;
}

EntityGameLinks::SectionBoundsQuery& SectionBounds()
{
    static EntityGameLinks::SectionBoundsQuery s_query;
    return s_query;
}

EntityGameLinks::GameClockQuery& GameClock()
{
    static EntityGameLinks::GameClockQuery s_query;
    return s_query;
}
} // namespace EntityGameLinksLocal
} // namespace

namespace EntityGameLinks
{

void SetVertBatch(Vantle::VertBatchBase* batch)
{
    EntityGameLinksLocal::s_vertBatch = batch;
}

Vantle::VertBatchBase* GetVertBatch()
{
    return EntityGameLinksLocal::s_vertBatch;
}

void SetCurrentStateNameQuery(StateNameQuery const& query)
{
    EntityGameLinksLocal::StateQuery() = query;
}

Vantle::AsciiString GetCurrentStateName()
{
    return EntityGameLinksLocal::StateQuery()();
}

void SetEmitterFactory(EmitterFactory const& factory)
{
    EntityGameLinksLocal::Emitters() = factory;
}

Vantle::SmartPtr<Vantle::IVantleParticleEmitter> CreateEmitter(Vantle::AsciiString const& name, unsigned int layer)
{
    EmitterFactory const& factory = EntityGameLinksLocal::Emitters();
    if (factory.IsEmpty())
    {
        return Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
    }
    return factory(name, layer);
}

void SetSectionBoundsQuery(SectionBoundsQuery const& query)
{
    EntityGameLinksLocal::SectionBounds() = query;
}

bool GetSectionVisualBounds(float* bounds)
{
    SectionBoundsQuery const& query = EntityGameLinksLocal::SectionBounds();
    return !query.IsEmpty() && query(bounds);
}

void SetGameClockQuery(GameClockQuery const& query)
{
    EntityGameLinksLocal::GameClock() = query;
}

float GetGameTime()
{
    GameClockQuery const& query = EntityGameLinksLocal::GameClock();
    return query.IsEmpty() ? 0.0f : query();
}

void PlayCue(Vantle::AsciiString const& name)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds != nullptr && !name.IsEmpty())
    {
        sounds->PlayCue(name);
    }
}

void StopCue(Vantle::AsciiString const& name)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds != nullptr && !name.IsEmpty())
    {
        sounds->StopCue(name, 0.0f);
    }
}

} // namespace EntityGameLinks
