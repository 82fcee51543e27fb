/*
 * Keeps the slot's entity pointer and the entity's back pointer in step when a slot is bound,
 * reused or destroyed.
 */
#include "gamecore/EntityExclusiveListSlot.h"

#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{

EntityExclusiveListSlot::EntityExclusiveListSlot(EntityExclusiveList* list, GameCoreEntity* entity)
    : m_entity(nullptr), m_list(nullptr)
{
    Bind(list, entity);
}

EntityExclusiveListSlot::~EntityExclusiveListSlot()
{
    UnBind();
}

void EntityExclusiveListSlot::Bind(EntityExclusiveList* list, GameCoreEntity* entity)
{
    UnBind();
    m_entity = entity;
    m_list = list;
    if (entity != nullptr)
        entity->SetCurrentListSlot(this);
}

void EntityExclusiveListSlot::UnBind()
{
    GameCoreEntity* entity = m_entity;
    if (entity == nullptr)
        return;
    // Cleared before the entity is told, so a nested `UnBind` returns at once.
    m_entity = nullptr;
    // An entity that already points at another slot keeps that newer binding.
    if (entity->GetCurrentListSlot() == this)
        entity->SetCurrentListSlot(nullptr);
}

} // namespace GameCore
} // namespace Vantle
