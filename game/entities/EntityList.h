#pragma once

#include "game/entities/LinkedEntityList.h"

/// The next/prev links an entity uses on its builder's active or inactive list.
struct EntityBuilderLinks
{
    static IEntity* Next(IEntity* entity) { return entity->GetNext(); }
    static IEntity* Prev(IEntity* entity) { return entity->GetPrev(); }
    static void SetNext(IEntity* entity, IEntity* next) { entity->SetNext(next); }
    static void SetPrev(IEntity* entity, IEntity* prev) { entity->SetPrev(prev); }
};

/// A builder's list of active or of pooled entities, threaded through their next/prev links.
class EntityList final : public LinkedEntityList<EntityBuilderLinks>
{
};
