#include "EntityGameLinks.h"

#include "audio/cues/SoundProperties.h"
#include "game/base/LinkCheck.h"
#include "scene/particles/IVantleParticleEmitter.h"

namespace
{
namespace EntityGameLinksLocal
{
Vantle::VertBatchBase* s_vertBatch = nullptr;
GameCamera* s_gameCamera = nullptr;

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

EntityGameLinks::EmitterReleaser& Releaser()
{
    static EntityGameLinks::EmitterReleaser s_releaser;
    return s_releaser;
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

void ListUnset(std::vector<std::string>& unset)
{
    char const* const names[] = {"EntityGameLinks.VertBatch", "EntityGameLinks.GameCamera", "EntityGameLinks.StateNameQuery", "EntityGameLinks.EmitterFactory",
                                 "EntityGameLinks.EmitterReleaser", "EntityGameLinks.SectionBoundsQuery",
                                 "EntityGameLinks.GameClockQuery"};
    bool const empty[] = {s_vertBatch == nullptr, s_gameCamera == nullptr, StateQuery().IsEmpty(), Emitters().IsEmpty(), Releaser().IsEmpty(), SectionBounds().IsEmpty(),
                          GameClock().IsEmpty()};
    for (size_t index = 0; index < sizeof(names) / sizeof(names[0]); ++index)
    {
        if (empty[index])
        {
            unset.emplace_back(names[index]);
        }
    }
}

LinkCheck::Registration const s_registration("EntityGameLinks", &ListUnset);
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

Vantle::SmartPtr<Vantle::IVantleParticleEmitter> CreateEmitter(Vantle::AsciiString const& name, unsigned int layer,
                                                               std::source_location const& where)
{
    EmitterFactory const& factory = EntityGameLinksLocal::Emitters();
    if (factory.IsEmpty())
    {
        return Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
    }
    return factory(name, layer, where);
}

void SetEmitterReleaser(EmitterReleaser const& releaser)
{
    EntityGameLinksLocal::Releaser() = releaser;
}

void ReleaseEmitter(Vantle::SmartPtr<Vantle::IVantleParticleEmitter>& emitter)
{
    EmitterReleaser const& releaser = EntityGameLinksLocal::Releaser();
    if (!releaser.IsEmpty())
    {
        releaser(emitter);
        return;
    }
    if (emitter.Get() != nullptr)
    {
        emitter->SetState(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    }
    emitter = Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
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

void SetGameCamera(GameCamera* camera)
{
    EntityGameLinksLocal::s_gameCamera = camera;
}

GameCamera* GetGameCamera()
{
    return EntityGameLinksLocal::s_gameCamera;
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

void PlayCue(Vantle::AsciiString const& name, std::source_location const& where)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds != nullptr && !name.IsEmpty())
    {
        sounds->PlayCue(name, where);
    }
}

void StopCue(Vantle::AsciiString const& name, std::source_location const& where)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds != nullptr && !name.IsEmpty())
    {
        sounds->StopCue(name, 0.0f, where);
    }
}

} // namespace EntityGameLinks
