#pragma once

#include "core/math/Vector2.h"

/// A push handed to an entity's `ApplyImpulse` by explosions and projectiles.
struct Impulse
{
    /// Direction and strength of the push, in world units per second.
    _Vector2<float> m_force;
    /// Seconds the full force is held.
    float m_holdTime = 0.0f;
    /// Seconds the push lasts in all.
    float m_duration = 0.0f;
};
