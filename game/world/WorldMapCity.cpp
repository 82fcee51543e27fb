/*
 * Drives one capital's marker on the globe: a model instance attached to a bone, a state that
 * picks its animation, and a particle effect that follows it. The constructor takes the starting
 * state from campaign progress; later state changes also report to the globe, which holds the look
 * of the continent. SetBaseTransform and UpdateTransform write the model's world matrix, and the
 * effect is placed from that matrix, so the effect shows wherever the marker was last put. Update
 * moves the two timed states on: unlocking ends as idle, destroying ends as completed.
 */
#include "WorldMapCity.h"

#include "game/entities/EntityGameLinks.h"
#include "game/world/ContinentProperties.h"
#include "game/world/WorldMap.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/skinned/AnimationPose.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/world/GameScene_Hazeland.h"

#include <algorithm>

namespace
{
namespace WorldMapCityLocal
{
// The idle, locked and completed states each have a selected and an unselected animation, and
// SetSelected chooses between them. The leaderboard pair serves the completed state.
const char* const kCurrentSelected = "currentSelected";
const char* const kCurrentIdle = "currentIdle";
const char* const kLockedSelected = "lockedSelected";
const char* const kLockedIdle = "lockedIdle";
const char* const kLeaderboardSelected = "leaderboardSelected";
const char* const kLeaderboardIdle = "leaderboardIdle";
// Update polls this animation by name to learn when a demolition is over, so ToDestroying has to
// play the same one.
const char* const kVictory = "victory";
const char* const kUnlock = "unlock";
const char* const kDestroyCue = "uiCapitalDestroy";
const char* const kUnlockCue = "uiContinentUnlock";
const char* const kDemolishedEffect = "cityDemolished";
const char* const kNewContinentEffect = "newContinent";
/// The layer the markers' effects draw on.
const unsigned int kEffectLayer = 8;
/// Effects sit this far towards the viewer so the globe never hides them.
const float kEffectRaise = 3000.0f;
/// Seconds of an unlock before the effect starts, and its whole length.
const float kUnlockEffectTime = 0.3f;
const float kUnlockTime = 1.3f;
} // namespace WorldMapCityLocal
} // namespace

WorldMapCity::WorldMapCity(int index, WorldManager::CityCapital* capital, WorldMap* globe)
    : m_state(STATE_IDLE), m_capital(capital), m_globe(globe), m_timer(0.0f), m_selected(false)
{
    m_transform.SetBaseTransform(_Vector3<float>(0.0f, 0.0f, 0.0f), _Vector3<float>(1.0f, 1.0f, 1.0f), _Quaternion());
    if (globe != nullptr)
    {
        // The model has to be in place before the state is chosen below, because the state changes
        // start animations on it and ToCompleted returns early without one.
        m_model = globe->GetCityModelInstance();
    }
    Vantle::GameScene_Hazeland* scene = globe != nullptr ? globe->GetWorldScene() : nullptr;
    if (m_model && scene != nullptr)
    {
        scene->AddGameSkinModel(m_model);
    }
    if (m_model)
    {
        for (Vantle::GameSkinModel_DrawSurf& surface : m_model->GetDrawSurfaces())
        {
            surface.m_material.SetDiffuseColour(_Vector3<float>(1.0f, 1.0f, 1.0f));
            surface.m_material.SetSpecularScale(0.0f);
        }
    }
    WorldManager const* world = globe != nullptr ? globe->GetWorldManager() : nullptr;
    // Markers before the progress index are completed, the one at it is current and later ones are
    // locked. With progress 2, markers 0 and 1 are completed, 2 is idle and 3 onwards are locked.
    // Without a world, progress is 0, so marker 0 is current.
    int const progress = world != nullptr ? world->GetProgress().m_previousCapitalProgression : 0;
    if (index < progress)
    {
        ToCompleted();
    }
    else if (index > progress)
    {
        ToLocked();
    }
    else
    {
        ToIdle();
    }
}

WorldMapCity::~WorldMapCity()
{
    // The scene is reached through the globe, so the globe must still exist when a marker is
    // destroyed.
    Vantle::GameScene_Hazeland* scene = m_globe != nullptr ? m_globe->GetWorldScene() : nullptr;
    if (m_model && scene != nullptr)
    {
        scene->RemoveGameSkinModel(m_model);
    }
    m_model = Vantle::SmartPtr<Vantle::GameSkinModel>();
    ReleaseEmitter();
}

// Gives an empty id when the marker has no capital or the capital has no continent.
Vantle::AsciiString WorldMapCity::GetContinentId() const
{
    ContinentProperties* continent = m_capital != nullptr ? m_capital->GetContinent() : nullptr;
    return continent != nullptr ? continent->GetID() : Vantle::AsciiString();
}

// Does nothing without a model, so the states still advance for a marker that has none.
void WorldMapCity::PlayAnimation(char const* name, bool restart)
{
    if (m_model)
    {
        m_model->SetAnimation(Vantle::AsciiString(name), 0.0f, -1.0f, restart, 0, true);
    }
}

void WorldMapCity::ToIdle()
{
    m_state = STATE_IDLE;
    PlayAnimation(WorldMapCityLocal::kCurrentSelected, false);
    if (m_globe != nullptr)
    {
        m_globe->SetContinentCompleted(GetContinentId(), false);
    }
}

void WorldMapCity::ToLocked()
{
    m_state = STATE_LOCKED;
    PlayAnimation(WorldMapCityLocal::kLockedIdle, false);
    if (m_globe != nullptr)
    {
        m_globe->SetContinentCompleted(GetContinentId(), false);
    }
}

void WorldMapCity::ToCompleted()
{
    m_state = STATE_COMPLETED;
    if (!m_model)
    {
        return;
    }
    PlayAnimation(WorldMapCityLocal::kLeaderboardSelected, true);
    if (m_globe != nullptr)
    {
        m_globe->SetContinentCompleted(GetContinentId(), true);
    }
}

void WorldMapCity::ToDestroying()
{
    m_state = STATE_DESTROYING;
    EntityGameLinks::PlayCue(Vantle::AsciiString(WorldMapCityLocal::kDestroyCue));
    PlayAnimation(WorldMapCityLocal::kVictory, false);
    // The old effect is released first, since StartEmitter overwrites the handle.
    ReleaseEmitter();
    StartEmitter(WorldMapCityLocal::kDemolishedEffect);
}

void WorldMapCity::ToUnlock()
{
    PlayAnimation(WorldMapCityLocal::kUnlock, false);
    m_state = STATE_UNLOCK;
    // Update adds to the timer in every state, so it must restart here for the unlock times to
    // count from this call.
    m_timer = 0.0f;
}

void WorldMapCity::SetSelected(bool selected)
{
    m_selected = selected;
    switch (m_state)
    {
    case STATE_IDLE:
        PlayAnimation(selected ? WorldMapCityLocal::kCurrentSelected : WorldMapCityLocal::kCurrentIdle, false);
        break;
    case STATE_LOCKED:
        PlayAnimation(selected ? WorldMapCityLocal::kLockedSelected : WorldMapCityLocal::kLockedIdle, false);
        break;
    case STATE_COMPLETED:
        PlayAnimation(selected ? WorldMapCityLocal::kLeaderboardSelected : WorldMapCityLocal::kLeaderboardIdle, false);
        break;
    default:
        // A destroying or unlocking marker keeps its animation.
        break;
    }
    // The continent is told in every state, including those whose animation stays as it is.
    if (m_globe != nullptr)
    {
        m_globe->SetContinentSelected(GetContinentId(), selected);
    }
}

void WorldMapCity::Update(float dt)
{
    using namespace WorldMapCityLocal;
    float const before = m_timer;
    m_timer += dt;
    if (m_state == STATE_UNLOCK && m_timer >= kUnlockEffectTime)
    {
        // True on the frame that crosses the effect time; the emitter test keeps a frame landing
        // exactly on it from starting the effect twice.
        if (before <= kUnlockEffectTime && !m_emitter)
        {
            EntityGameLinks::PlayCue(Vantle::AsciiString(kUnlockCue));
            StartEmitter(kNewContinentEffect);
        }
        if (m_timer < kUnlockTime)
        {
            // Brightness follows the whole unlock time, not the time since the effect began: the
            // first value is about 0.23 at 0.3 s, and 0.65 s gives 0.5. Marker and continent share
            // it, so they light up together.
            float const brightness = std::min(m_timer / kUnlockTime, 1.0f);
            SetMaterialBrightness(brightness);
            if (m_globe != nullptr)
            {
                m_globe->SetContinentColour(GetContinentId(), _Vector3<float>(brightness, brightness, brightness));
            }
        }
        else
        {
            if (m_globe != nullptr)
            {
                m_globe->SetContinentLocked(GetContinentId(), false);
            }
            // A long frame can get here directly: a dt of 2 s from zero starts the effect and ends
            // the unlock in one call.
            ToIdle();
        }
    }
    else if (m_state == STATE_DESTROYING)
    {
        // A marker without a model has no animation to wait for and leaves this state on its next
        // Update.
        if (!m_model || !m_model->IsAnimationPlaying(Vantle::AsciiString(kVictory), 0))
        {
            ToCompleted();
        }
    }
    PlaceEmitter();
}

void WorldMapCity::SetMaterialBrightness(float brightness)
{
    if (!m_model)
    {
        return;
    }
    for (Vantle::GameSkinModel_DrawSurf& surface : m_model->GetDrawSurfaces())
    {
        surface.m_material.SetDiffuseColour(_Vector3<float>(brightness, brightness, brightness));
    }
}

void WorldMapCity::SetBaseTransform(WorldTransformsQuaternion& globeTransform, Vantle::AnimationPose const& pose,
                                    float scale)
{
    _Matrix44<float> const* bone =
        m_capital != nullptr ? pose.GetWorldBoneByName(m_capital->GetAttachPoint()) : nullptr;
    if (bone != nullptr)
    {
        _Matrix44<float> scaling = _Matrix44<float>::Identity;
        scaling.At(0, 0) = scale;
        scaling.At(1, 1) = scale;
        scaling.At(2, 2) = scale;
        // Translation sits in row 3, so the left-hand matrix applies first: the marker is scaled
        // about its own origin and the bone's position is unaffected.
        m_transform.m_base = scaling * *bone;
    }
    else
    {
        m_transform.m_base = _Matrix44<float>::Identity;
    }
    // The base matrix was written directly, so the flag is raised by hand before UpdateTransform
    // asks for the combined transform.
    m_transform.m_dirty = true;
    UpdateTransform(globeTransform);
}

void WorldMapCity::UpdateTransform(WorldTransformsQuaternion& globeTransform)
{
    if (m_model)
    {
        m_model->m_transform = m_transform.GetTransform() * globeTransform.GetTransform();
    }
}

// Reads the matrix last written to the model, so it lags behind a globe that has turned since;
// GetPlacedPosition works from the transform it is given. Without a model both give the origin.
void WorldMapCity::GetWorldPosition(_Vector3<float>& position) const
{
    if (!m_model)
    {
        position = _Vector3<float>(0.0f, 0.0f, 0.0f);
        return;
    }
    position = _Vector3<float>(m_model->m_transform.At(3, 0), m_model->m_transform.At(3, 1), m_model->m_transform.At(3, 2));
}

// Uses the same product as UpdateTransform but leaves the model where it is.
_Vector3<float> WorldMapCity::GetPlacedPosition(WorldTransformsQuaternion& globeTransform)
{
    if (!m_model)
    {
        return _Vector3<float>(0.0f, 0.0f, 0.0f);
    }
    _Matrix44<float> const placed = m_transform.GetTransform() * globeTransform.GetTransform();
    return _Vector3<float>(placed.At(3, 0), placed.At(3, 1), placed.At(3, 2));
}

void WorldMapCity::ReleaseEmitter()
{
    if (m_emitter)
    {
        EntityGameLinks::ReleaseEmitter(m_emitter);
    }
}

void WorldMapCity::StartEmitter(char const* name)
{
    m_emitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(name), WorldMapCityLocal::kEffectLayer);
    // Placed at once, so the effect does not wait for the next Update to reach the marker.
    PlaceEmitter();
}

void WorldMapCity::PlaceEmitter()
{
    if (!m_emitter)
    {
        return;
    }
    _Vector3<float> position;
    GetWorldPosition(position);
    // A marker at z = -200 has its effect at z = 2800, with x and y unchanged.
    position.z += WorldMapCityLocal::kEffectRaise;
    m_emitter->SetPosition(position);
}
