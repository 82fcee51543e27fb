/*
 * Holds the connections through which entities reach the game: plain pointers for objects the game
 * owns and delegates for questions and services. The game fills them through the setters, and
 * entity code calls the free functions, which look at the current link on each call, so replacing
 * or clearing one takes effect at the next use. Sound cues take another path, through the game's
 * `SoundProperties`. A lister registered at start-up names the links that are still unset.
 */
#include "EntityGameLinks.h"

#include "audio/cues/SoundProperties.h"
#include "game/base/LinkCheck.h"
#include "scene/particles/IVantleParticleEmitter.h"

namespace
{
namespace EntityGameLinksLocal
{
// Null pointers here need no code to run at start-up, so they are valid even while static objects
// of other sources are being built.
Vantle::VertBatchBase* s_vertBatch = nullptr;
GameCamera* s_gameCamera = nullptr;
_Vector2<float> const* s_lightingDirection = nullptr;
float const* s_collisionRadiusSquared = nullptr;
const _Vector2<float> kDefaultLightingDirection(0.447f, 0.894f);
// 700 squared; compare it with a squared distance, not with a length.
const float kDefaultCollisionRadiusSquared = 490000.0f;

// Each delegate lives inside a function so that it is built on first use. A setter called from
// another source's static object then finds a finished delegate, whatever the link order. The
// accessor returns a reference because setters assign through it.
EntityGameLinks::GameClockQuery& RunningClock()
{
    static EntityGameLinks::GameClockQuery s_query;
    return s_query;
}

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

// Appends to the list without clearing it, so entries already there are kept.
void ListUnset(std::vector<std::string>& unset)
{
    char const* const names[] = {"EntityGameLinks.VertBatch", "EntityGameLinks.GameCamera", "EntityGameLinks.StateNameQuery", "EntityGameLinks.EmitterFactory",
                                 "EntityGameLinks.EmitterReleaser", "EntityGameLinks.SectionBoundsQuery",
                                 "EntityGameLinks.GameClockQuery", "EntityGameLinks.RunningClockQuery",
                                 "EntityGameLinks.LightingDirection", "EntityGameLinks.CollisionRadiusSquared"};
    // Runs parallel to `names`: entry i tells whether the link named by entry i is unset. The loop
    // takes its length from `names` alone, so add, remove or move entries in both arrays together;
    // a name without its flag would read past the end of this one.
    bool const empty[] = {s_vertBatch == nullptr, s_gameCamera == nullptr, StateQuery().IsEmpty(), Emitters().IsEmpty(), Releaser().IsEmpty(), SectionBounds().IsEmpty(),
                          GameClock().IsEmpty(), RunningClock().IsEmpty(), s_lightingDirection == nullptr,
                          s_collisionRadiusSquared == nullptr};
    for (size_t index = 0; index < sizeof(names) / sizeof(names[0]); ++index)
    {
        if (empty[index])
        {
            unset.emplace_back(names[index]);
        }
    }
}

// Only the function's address is handed over here; the links themselves are read when `ListUnset`
// runs, so they may be set after this object is built.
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
                                                               Vantle::SourceLocation const& where)
{
    EmitterFactory const& factory = EntityGameLinksLocal::Emitters();
    // Having no factory is an ordinary case that yields a null pointer, so callers must test the
    // result before using it.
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
    // The releaser replaces the fallback below entirely. It receives the caller's own pointer by
    // reference, so it can clear it.
    if (!releaser.IsEmpty())
    {
        releaser(emitter);
        return;
    }
    if (emitter.Get() != nullptr)
    {
        // Stopped before the pointer is dropped, because other holders may keep the emitter alive
        // and it would otherwise go on running for them.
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
    // The test for an empty query comes first and guards the call. Without a query `bounds` is
    // left unwritten, so read it only when the result is true.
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

void SetRunningClockQuery(GameClockQuery const& query)
{
    EntityGameLinksLocal::RunningClock() = query;
}

float GetGameTime()
{
    // The clock is chosen anew on each call, with the session's first. Two readings can therefore
    // come from different clocks if the session query is set or cleared between them.
    GameClockQuery const& session = EntityGameLinksLocal::GameClock();
    if (!session.IsEmpty())
    {
        return session();
    }
    // Outside play (space, the weapons demonstration, the credits) trails still age by a clock
    // that runs: the game's own.
    GameClockQuery const& running = EntityGameLinksLocal::RunningClock();
    return running.IsEmpty() ? 0.0f : running();
}

void SetTuning(_Vector2<float> const* lightingDirection, float const* collisionRadiusSquared)
{
    // Keeps the addresses, not the values: both must stay valid until another call replaces them.
    // The two are replaced together, so passing null for one returns that one to its default.
    EntityGameLinksLocal::s_lightingDirection = lightingDirection;
    EntityGameLinksLocal::s_collisionRadiusSquared = collisionRadiusSquared;
}

_Vector2<float> GetLightingDirection()
{
    using namespace EntityGameLinksLocal;
    // Read through the pointer on each call and returned as a copy, so a caller that stores the
    // result does not follow later edits.
    return s_lightingDirection != nullptr ? *s_lightingDirection : kDefaultLightingDirection;
}

float GetCollisionRadiusSquared()
{
    using namespace EntityGameLinksLocal;
    return s_collisionRadiusSquared != nullptr ? *s_collisionRadiusSquared : kDefaultCollisionRadiusSquared;
}

void PlayCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    // An empty name is dropped here, before the lookup, so an entity with no cue configured can
    // call this freely without causing a missing-cue report.
    if (sounds != nullptr && !name.IsEmpty())
    {
        sounds->PlayCue(name, where);
    }
}

void StopCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds != nullptr && !name.IsEmpty())
    {
        sounds->StopCue(name, 0.0f, where);
    }
}

} // namespace EntityGameLinks
