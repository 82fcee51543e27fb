/*
 * Keeps entities in insertion order through slots the list owns, parking slots on `Clear` so that
 * `Add` can take them again before it allocates.
 */
#include "gamecore/EntityExclusiveList.h"

#include "gamecore/EntityExclusiveListSlot.h"
#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{

EntityExclusiveList::~EntityExclusiveList()
{
    for (EntityExclusiveListSlot* slot : m_slots)
        delete slot;
    for (EntityExclusiveListSlot* slot : m_freeSlots)
        delete slot;
}

void EntityExclusiveList::Add(GameCoreEntity* entity, DuplicateAction::Type duplicateAction)
{
    if (entity == nullptr)
        return;
    EntityExclusiveListSlot* current = entity->GetCurrentListSlot();
    // KEEP leaves an entity already listed here at its old position. Any other action appends it
    // again: adding A, B, A gives three slots, the first of them unbound.
    if (duplicateAction == DuplicateAction::DUPLICATEACTION_KEEP && current != nullptr &&
        current->GetEntity() == entity && current->GetList() == this)
        return;

    EntityExclusiveListSlot* slot = nullptr;
    if (!m_freeSlots.empty())
    {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        slot->Bind(this, entity);
    }
    else
    {
        slot = new EntityExclusiveListSlot(this, entity);
    }
    m_slots.push_back(slot);
}

void EntityExclusiveList::Clear()
{
    for (EntityExclusiveListSlot* slot : m_slots)
    {
        // Unbinding before parking clears the entity's back pointer, which would otherwise name a
        // slot that a later `Add` gives to another entity.
        slot->UnBind();
        m_freeSlots.push_back(slot);
    }
    m_slots.clear();
}

} // namespace GameCore
} // namespace Vantle
