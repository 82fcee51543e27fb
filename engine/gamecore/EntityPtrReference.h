#pragma once

#include "core/base/ReferenceCounter.h"

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;

/// The record every weak reference to one entity shares. The entity clears the pointer when its
/// deletion starts, so all weak references read null from then on; the record itself lives until
/// its last reference is released.
class EntityPtrReference : public ReferenceCounter
{
public:
    explicit EntityPtrReference(GameCoreEntity* entity) : m_entity(entity) {}

    /// The entity, or null once its deletion started.
    GameCoreEntity* GetEntity() const { return m_entity; }
    /// Called by the entity when its deletion starts.
    void ClearEntity() { m_entity = nullptr; }

private:
    /// Not owning: the entity owns a reference to this record, never the other way round.
    GameCoreEntity* m_entity;
};

} // namespace GameCore
} // namespace Vantle
