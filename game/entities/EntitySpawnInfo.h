#pragma once

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

class IEntity;

/// The spawn parameters a caller fills on its stack for `EntityManager::Create`, a builder's
/// `Create` and the new entity's `Init`. Callers set what they need and leave the rest zero.
struct EntitySpawnInfo
{
    /// Spawn position in world units; every type's `Init` copies it.
    _Vector2<float> m_position;
    /// A second vector whose meaning the created type defines.
    _Vector2<float> m_secondary;
    /// Initial heading in degrees, for the types that take one from the spawner.
    float m_angle = 0.0f;
    /// Initial velocity in world units per second.
    _Vector2<float> m_velocity;
    /// `DrawLayer` value for sprite entities.
    int m_drawLayer = 0;
    /// The entity that caused the spawn, or null. Not owned.
    IEntity* m_owner = nullptr;
    /// The template a builder's `Create` uses when it is given none; empty means none.
    Vantle::AsciiString m_templateName;
};
