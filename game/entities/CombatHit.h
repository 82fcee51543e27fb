#pragma once

#include "core/math/Vector2.h"

class IEntity;

/// The parts of a hit that projectiles and explosions share.
namespace CombatHit
{
/// Stuns the entity hit. One that a hit has brought to zero health but left alive is killed
/// instead: a stun never keeps a spent unit standing.
void Stun(IEntity* other, float seconds);
/// Pushes the entity along `direction` (normalised here; a zero vector stays zero) with
/// `strength` for `period` seconds.
void Push(IEntity* other, _Vector2<float> const& direction, float strength, float period);
} // namespace CombatHit
