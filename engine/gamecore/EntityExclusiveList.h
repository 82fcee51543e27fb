#pragma once

#include "core/base/Types.h"
#include "gamecore/DuplicateAction.h"

#include <vector>

namespace Vantle
{
namespace GameCore
{

class EntityExclusiveListSlot;
class GameCoreEntity;

/// An ordered list of entities in which an entity is in at most one such list at a time: adding
/// it here takes it out of the list it was in. A slot whose entity left stays in the list,
/// unbound, until `Clear`; cleared slots are reused by later adds.
class EntityExclusiveList
{
public:
    typedef std::vector<EntityExclusiveListSlot*>::const_iterator Iterator;

    EntityExclusiveList() {}
    ~EntityExclusiveList();

    EntityExclusiveList(EntityExclusiveList const&) = delete;
    EntityExclusiveList& operator=(EntityExclusiveList const&) = delete;

    /// Appends the entity in a slot of its own, moving it out of any list it was in.
    void Add(GameCoreEntity* entity, DuplicateAction::Type duplicateAction);

    /// Slots in insertion order; callers skip slots whose entity is null.
    Iterator Begin() const { return m_slots.begin(); }
    Iterator End() const { return m_slots.end(); }
    /// Counts slots, unbound ones included, until the next `Clear`.
    bool IsEmpty() const { return m_slots.empty(); }
    u32 Size() const { return static_cast<u32>(m_slots.size()); }

    /// Unbinds every slot and keeps it for reuse.
    void Clear();

private:
    /// Owned.
    std::vector<EntityExclusiveListSlot*> m_slots;
    /// Owned; unbound slots waiting for reuse.
    std::vector<EntityExclusiveListSlot*> m_freeSlots;
};

} // namespace GameCore
} // namespace Vantle
