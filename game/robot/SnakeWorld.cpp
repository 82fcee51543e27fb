/*
 * Serves as the robot's link to the rest of the game: it answers queries about colours, debug
 * switches, sound and the view, and passes cues, requests and explosions outward. Callers reach it
 * through GetInstance, which gives the world set by SetInstance or a built-in default. Cues,
 * analytics and requests leave through callbacks that must be lent first; without one, the call is
 * reported to LinkCheck and dropped. The camera, flash, time and named helpers pack their
 * arguments into a SnakeRequest and pass it to Request. Fades, playing checks and song control go
 * straight to the sound classes.
 */
#include "SnakeWorld.h"

#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundProperties.h"
#include "audio/sound/SoundManager.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameStateMachine.h"
#include "game/base/LinkCheck.h"
#include "game/entities/EntityManager.h"
#include "game/entities/Explosion.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"

#include <string>

Vantle::AsciiString const EXPLOSION_TAG_FINAL_DEATH("finalDeath");
Vantle::AsciiString const EXPLOSION_TAG_COMBO("comboExplosion");
Vantle::AsciiString const EXPLOSION_TAG_SNAKE_DYING("exSnakeDying");
Vantle::AsciiString const EXPLOSION_TAG_SEGMENT_DEATH("segDeath");
Vantle::AsciiString const EXPLOSION_TAG_SEGMENT_DAMAGE("exSnakeDamage");

namespace
{
namespace SnakeWorldLocal
{
// Not owned: nothing here deletes it. Whoever sets a world must clear or replace it before that
// world is destroyed, or GetInstance returns a dangling reference.
SnakeWorld* s_current = nullptr;

// Guards the array lookups below, so both ends are tested, and it relies on the body colours being
// consecutive in the enum from red to purple.
bool IsBodyColour(SegmentColour::Colour colour)
{
    return colour >= SegmentColour::red && colour <= SegmentColour::purple;
}
} // namespace SnakeWorldLocal
} // namespace

SnakeWorld::SnakeWorld()
    : m_colourLevels{}, m_gadgetProperties(nullptr), m_debugProperties(nullptr), m_gameState(GAME_STATE_GAME),
      m_sessionTime(0.0f), m_prestigeAdjustment(1.0f), m_damageFactor(1.0f), m_sectionMin(-2000.0f, -2000.0f),
      m_sectionMax(2000.0f, 2000.0f), m_sectionEdge(0.0f), m_travelDirection(0), m_tablet(false),
      m_focusFunction(FOCUS_NONE), m_focusCharging(false), m_focusInput(nullptr), m_sessionOver(false), m_score(0), m_snake(nullptr), m_gameTime(0.0f),
      m_respawnRecords(nullptr), m_hudSequenceValue(0.0f), m_powerupTargetHud(false), m_collectPowerupScenario(false)
{
}

// The fallback is built on the first call, even when a world is set, and lasts until the program
// exits. Changes made to it therefore persist and show again whenever the current world is
// cleared.
SnakeWorld& SnakeWorld::GetInstance()
{
    static SnakeWorld s_default;
    return SnakeWorldLocal::s_current != nullptr ? *SnakeWorldLocal::s_current : s_default;
}

void SnakeWorld::SetInstance(SnakeWorld* world)
{
    SnakeWorldLocal::s_current = world;
}

// Colours outside red to purple have no slot in the array and report level 0.
int SnakeWorld::GetColourLevel(SegmentColour::Colour colour) const
{
    return SnakeWorldLocal::IsBodyColour(colour) ? m_colourLevels[colour] : 0;
}

Vantle::AsciiString SnakeWorld::GetWeaponEquipped(SegmentColour::Colour colour) const
{
    return SnakeWorldLocal::IsBodyColour(colour) ? m_weapons[colour] : Vantle::AsciiString();
}

// Without debug properties this and the two queries below answer false, which leaves the normal
// behaviour in force.
bool SnakeWorld::DisablesSnakeMovement() const
{
    return m_debugProperties != nullptr && m_debugProperties->m_disableSnakeMovement;
}

bool SnakeWorld::DisablesSnakeWeapons() const
{
    return m_debugProperties != nullptr && m_debugProperties->m_disableSnakeWeapons;
}

bool SnakeWorld::IsFreeCamera() const
{
    return m_debugProperties != nullptr && m_debugProperties->m_freeCamera;
}

void SnakeWorld::SendFirstAnalytic(FirstAnalytic kind)
{
    if (m_onFirstAnalytic)
    {
        m_onFirstAnalytic(static_cast<int>(kind));
    }
    else
    {
        LinkCheck::Skipped("SnakeWorld.m_onFirstAnalytic");
    }
}

void SnakeWorld::PlayCue(char const* name)
{
    // The null test must come before the character is read. An empty name returns before the
    // callback is looked at, so it is not reported as skipped either.
    if (name == nullptr || *name == '\0')
    {
        return;
    }
    if (m_onCue)
    {
        m_onCue(Vantle::AsciiString(name));
    }
    else
    {
        // Every state that runs the robot lends a player of its cues; a cue asked for where none
        // is lent would be silent.
        LinkCheck::Skipped((std::string("SnakeWorld.m_onCue (") + name + ")").c_str());
    }
}

void SnakeWorld::StopCue(char const* name)
{
    if (name == nullptr || *name == '\0')
    {
        return;
    }
    if (m_onStopCue)
    {
        m_onStopCue(Vantle::AsciiString(name));
    }
    else
    {
        LinkCheck::Skipped((std::string("SnakeWorld.m_onStopCue (") + name + ")").c_str());
    }
}

// Goes directly to the sound properties because the stop callback takes only a name and has no
// place for a fade time. If they are absent, nothing happens and nothing is reported.
void SnakeWorld::FadeOutCue(char const* name, float fadeSeconds)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds != nullptr && name != nullptr && *name != '\0')
    {
        sounds->StopCue(Vantle::AsciiString(name), fadeSeconds);
    }
}

bool SnakeWorld::IsCuePlaying(char const* name) const
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    // The conditional covers both tests, so the lookup runs only with sound properties and a
    // non-null name; otherwise cue stays null and the answer is false.
    SoundCue* cue = sounds != nullptr && name != nullptr ? sounds->GetCue(Vantle::AsciiString(name)) : nullptr;
    return cue != nullptr && cue->IsPlaying();
}

void SnakeWorld::PauseSong()
{
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SongPause();
    }
}

void SnakeWorld::ResumeSong()
{
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SongResume();
    }
}

// False also covers a missing sound manager, so it does not prove that a song is playing.
bool SnakeWorld::IsSongPaused() const
{
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    return sound != nullptr && sound->SongIsPaused();
}

// The request is passed by reference, and the helpers below build theirs on the stack. A performer
// that acts later has to keep its own copy.
void SnakeWorld::Request(SnakeRequest const& request)
{
    if (m_onRequest)
    {
        m_onRequest(request);
    }
    else
    {
        // The play session and space lend the performer of the robot's requests while they run;
        // a request made where none is lent is reported by its kind.
        LinkCheck::Skipped(
            (std::string("SnakeWorld.m_onRequest (kind ") + std::to_string(static_cast<int>(request.m_kind)) + ")").c_str());
    }
}

void SnakeWorld::RequestScreenFlash(int type)
{
    SnakeRequest request;
    request.m_kind = SnakeRequest::REQUEST_SCREEN_FLASH;
    // The value slots are floats, so whole numbers are converted: type 3 travels as 3.0f.
    request.m_values[0] = static_cast<float>(type);
    Request(request);
}

// The meaning of each slot depends on the kind. Here slot 0 is the mode, while a time modifier
// puts its start there and a nudge its duration, so the order must agree with the code that
// performs the request.
void SnakeWorld::RequestCameraShake(int mode, float amplitude, float rate, float duration)
{
    SnakeRequest request;
    request.m_kind = SnakeRequest::REQUEST_CAMERA_SHAKE;
    request.m_values[0] = static_cast<float>(mode);
    request.m_values[1] = amplitude;
    request.m_values[2] = rate;
    request.m_values[3] = duration;
    Request(request);
}

void SnakeWorld::RequestTimeModifier(float start, float duration, float power)
{
    SnakeRequest request;
    request.m_kind = SnakeRequest::REQUEST_TIME_MODIFIER;
    request.m_values[0] = start;
    request.m_values[1] = duration;
    request.m_values[2] = power;
    Request(request);
}

void SnakeWorld::RequestCameraNudge(_Vector2<float> const& direction, float duration, float amplitude, float swings)
{
    SnakeRequest request;
    request.m_kind = SnakeRequest::REQUEST_CAMERA_NUDGE;
    // The position field carries a direction for this kind, not a place in the world.
    request.m_position = direction;
    request.m_values[0] = duration;
    request.m_values[1] = amplitude;
    request.m_values[2] = swings;
    Request(request);
}

void SnakeWorld::RequestNamed(SnakeRequest::Kind kind, char const* name)
{
    SnakeRequest request;
    request.m_kind = kind;
    request.m_name = Vantle::AsciiString(name);
    Request(request);
}

// Writes four floats, minimum x and y and then maximum x and y, so the caller's array needs room
// for them. A look-at of (100, 50) with a half view of (40, 30) gives 60, 20, 140, 80.
void SnakeWorld::GetViewRect(float* rect) const
{
    rect[0] = m_camera.m_lookAt.x - m_camera.m_halfView.x;
    rect[1] = m_camera.m_lookAt.y - m_camera.m_halfView.y;
    rect[2] = m_camera.m_lookAt.x + m_camera.m_halfView.x;
    rect[3] = m_camera.m_lookAt.y + m_camera.m_halfView.y;
}

IEntity* SnakeWorld::CreateExplosion(Vantle::AsciiString const& templateName, _Vector2<float> const& position,
                                     IEntity* owner, Vantle::AsciiString const* tag)
{
    EntitySpawnInfo info;
    info.m_position = position;
    info.m_owner = owner;
    return CreateExplosion(templateName, info, tag);
}

// Returns null when there is no entity manager, no template name or no explosion builder, and
// passes on a null from Create, so callers must test the result.
IEntity* SnakeWorld::CreateExplosion(Vantle::AsciiString const& templateName, EntitySpawnInfo& info,
                                     Vantle::AsciiString const* tag)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr || templateName.IsEmpty() || manager->GetBuilder(ENTITY_TYPE_EXPLOSION) == nullptr)
    {
        return nullptr;
    }
    IEntity* explosion = manager->Create(ENTITY_TYPE_EXPLOSION, &info, templateName);
    // The static_cast is unchecked, hence the type test before it. An entity of another type is
    // still returned, only without the tag.
    if (explosion != nullptr && explosion->GetType() == ENTITY_TYPE_EXPLOSION)
    {
        static_cast<Explosion*>(explosion)->SetTag(tag);
    }
    return explosion;
}
