#pragma once

namespace Vantle
{
namespace GameCore
{

class EntityExclusiveList;
class GameCoreEntity;

/// Binds one entity to one exclusive list. The entity points back at its slot, so leaving a list
/// never searches it. Slots are owned by their list.
class EntityExclusiveListSlot
{
public:
    EntityExclusiveListSlot(EntityExclusiveList* list, GameCoreEntity* entity);
    ~EntityExclusiveListSlot();

    EntityExclusiveListSlot(EntityExclusiveListSlot const&) = delete;
    EntityExclusiveListSlot& operator=(EntityExclusiveListSlot const&) = delete;

    /// Unbinds, then binds the entity for the list; the entity leaves any list it was in.
    void Bind(EntityExclusiveList* list, GameCoreEntity* entity);
    /// Lets the entity go; the list the slot was bound for is kept.
    void UnBind();

    /// The bound entity, or null when unbound.
    GameCoreEntity* GetEntity() const { return m_entity; }
    /// The list the slot was last bound for.
    EntityExclusiveList* GetList() const { return m_list; }

private:
    /// Not owning: a bound entity unbinds the slot before it is deleted.
    GameCoreEntity* m_entity;
    /// Not owning: the list owns the slot.
    EntityExclusiveList* m_list;
};

} // namespace GameCore
} // namespace Vantle
