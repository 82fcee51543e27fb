#pragma once

#include "game/entities/LinkedEntityList.h"

/// The links an entity uses on a collision list.
struct EntityCollisionLinks
{
    static IEntity* Next(IEntity* entity) { return entity->GetColNext(); }
    static IEntity* Prev(IEntity* entity) { return entity->GetColPrev(); }
    static void SetNext(IEntity* entity, IEntity* next) { entity->SetColNext(next); }
    static void SetPrev(IEntity* entity, IEntity* prev) { entity->SetColPrev(prev); }
};

/// A collision list, threaded through the collision links, so an entity can be on one builder
/// list and one collision list at once.
class EntityColList final : public LinkedEntityList<EntityCollisionLinks>
{
};
