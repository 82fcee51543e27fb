#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

#include "core/base/SourceLocation.h"

class GameCamera;

namespace Vantle
{
class IVantleParticleEmitter;
class VertBatchBase;
} // namespace Vantle

/// What the entities need of the game object above them: the game's layered vertex batch they
/// draw into and the name of the game's current state. The game sets them when it starts and
/// clears them when it ends; tests set their own.
namespace EntityGameLinks
{
typedef Vantle::Delegate<Vantle::AsciiString()> StateNameQuery;
/// An emitter of the game's particle system by name, on a draw layer; null without one. The source
/// line that asked goes along, so an unknown name is reported where it was asked for.
typedef Vantle::Delegate<Vantle::SmartPtr<Vantle::IVantleParticleEmitter>(Vantle::AsciiString const&, unsigned int,
                                                                          Vantle::SourceLocation const&)>
    EmitterFactory;
/// Stops an emitter and lets go of it; the game decides what a release means without particles.
typedef Vantle::Delegate<void(Vantle::SmartPtr<Vantle::IVantleParticleEmitter>&)> EmitterReleaser;
/// The current map section's visual bounds (left, top, right, bottom); false without a section.
typedef Vantle::Delegate<bool(float*)> SectionBoundsQuery;

/// Not owned: the game keeps its batch while entities draw.
void SetVertBatch(Vantle::VertBatchBase* batch);
/// Null while the game has none: entities then draw nothing.
Vantle::VertBatchBase* GetVertBatch();
void SetCurrentStateNameQuery(StateNameQuery const& query);
/// The current game state's name; empty without a query or outside any state.
Vantle::AsciiString GetCurrentStateName();
void SetEmitterFactory(EmitterFactory const& factory);
/// An emitter from the game's particle system; null without a factory or such an effect.
Vantle::SmartPtr<Vantle::IVantleParticleEmitter> CreateEmitter(Vantle::AsciiString const& name, unsigned int layer,
                                                               Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
void SetEmitterReleaser(EmitterReleaser const& releaser);
/// Releases through the game's releaser; without one the emitter is stopped and the pointer
/// cleared, so tests that hand out their own emitters still see them stop.
void ReleaseEmitter(Vantle::SmartPtr<Vantle::IVantleParticleEmitter>& emitter);
void SetSectionBoundsQuery(SectionBoundsQuery const& query);
/// Fills `bounds` (left, top, right, bottom) with the current section's visual bounds; false
/// while the map has no current section.
bool GetSectionVisualBounds(float* bounds);
/// Not owned: the game keeps its camera while entities run.
void SetGameCamera(GameCamera* camera);
/// The game's play camera; null while the game has none.
GameCamera* GetGameCamera();
typedef Vantle::Delegate<float()> GameClockQuery;
void SetGameClockQuery(GameClockQuery const& query);
/// The game's running time in seconds, the clock used while no play session runs.
void SetRunningClockQuery(GameClockQuery const& query);
/// The play session's clock in seconds (it time-stamps trail points); the game's running time
/// without a session; 0 without either.
float GetGameTime();
/// Not owned: the game's tuning values of "properties/base.xml", bound so that edits take effect;
/// null for the defaults.
void SetTuning(_Vector2<float> const* lightingDirection, float const* collisionRadiusSquared);
/// The direction in which shadows fall; (0.447, 0.894) without the game's tuning.
_Vector2<float> GetLightingDirection();
/// The squared distance from the camera within which drones take part in collisions; 490000
/// without the game's tuning.
float GetCollisionRadiusSquared();
/// Plays the game's sound cue of that name; an empty name, a missing cue or a game without sound
/// properties plays nothing (a missing cue is reported as asked at the caller's line).
void PlayCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
/// Stops the cue's playing instances at once.
void StopCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
} // namespace EntityGameLinks
