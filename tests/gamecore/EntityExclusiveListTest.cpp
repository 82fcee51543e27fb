/*
 * Checks a list that holds entities through slots, where an entity is bound to one slot at a time,
 * even across lists. Losing the entity unbinds a slot but leaves it in the list, so Size counts
 * slots rather than live entities, and code that iterates must expect GetEntity to return null.
 * The cases follow the binding from both ends through moves, duplicates, Clear and the destruction
 * of either side.
 */
#include "GameCoreTestSupport.h"

#include "gamecore/EntityExclusiveList.h"
#include "gamecore/EntityExclusiveListSlot.h"

namespace EntityExclusiveListTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;

class EntityExclusiveListTest : public GameCoreFixture
{
};

TEST_F(EntityExclusiveListTest, AddingToAnotherListMovesTheEntity)
{
    EntityExclusiveList listA;
    EntityExclusiveList listB;
    GameCoreEntity* entity = MakeEntity("Mover");
    listA.Add(entity, DuplicateAction::DUPLICATEACTION_KEEP);
    EntityExclusiveListSlot* slotInA = *listA.Begin();
    ASSERT_EQ(slotInA->GetEntity(), entity);

    listB.Add(entity, DuplicateAction::DUPLICATEACTION_KEEP);
    // The old list does not shrink when its entity moves away; its slot remains and reads null.
    EXPECT_EQ(listA.Size(), 1u);
    EXPECT_EQ(slotInA->GetEntity(), nullptr);
    ASSERT_NE(entity->GetCurrentListSlot(), nullptr);
    EXPECT_EQ(entity->GetCurrentListSlot()->GetList(), &listB);
    EXPECT_EQ(entity->GetCurrentListSlot(), *listB.Begin());
}

TEST_F(EntityExclusiveListTest, DuplicateActionDecidesWhetherASecondAddAppends)
{
    struct Case
    {
        DuplicateAction::Type m_action;
        u32 m_slots;
    };
    // Adding the same entity twice gives one slot with KEEP. With ADD_AGAIN it gives two, and the
    // binding moves to the last, leaving the first unbound.
    Case const cases[] = {{DuplicateAction::DUPLICATEACTION_KEEP, 1}, {DuplicateAction::DUPLICATEACTION_ADD_AGAIN, 2}};
    for (Case const& entry : cases)
    {
        EntityExclusiveList list;
        GameCoreEntity* entity = MakeEntity("Twice");
        list.Add(entity, entry.m_action);
        list.Add(entity, entry.m_action);
        ASSERT_EQ(list.Size(), entry.m_slots) << entry.m_action;
        EntityExclusiveListSlot* last = *(list.End() - 1);
        EXPECT_EQ(last->GetEntity(), entity);
        EXPECT_EQ(entity->GetCurrentListSlot(), last);
        if (entry.m_slots == 2)
        {
            EXPECT_EQ((*list.Begin())->GetEntity(), nullptr);
        }
    }
}

TEST_F(EntityExclusiveListTest, ClearUnbindsAndTheNextAddReusesAFreedSlot)
{
    EntityExclusiveList list;
    GameCoreEntity* first = MakeEntity("First");
    GameCoreEntity* second = MakeEntity("Second");
    list.Add(first, DuplicateAction::DUPLICATEACTION_KEEP);
    // Kept to compare addresses later: the Add after Clear must hand out this same slot object.
    EntityExclusiveListSlot* slot = *list.Begin();
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(first->GetCurrentListSlot(), nullptr);

    list.Add(second, DuplicateAction::DUPLICATEACTION_KEEP);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(*list.Begin(), slot);
    EXPECT_EQ(slot->GetEntity(), second);
}

TEST_F(EntityExclusiveListTest, ADestroyedEntityLeavesAnUnboundSlot)
{
    EntityExclusiveList list;
    GameCoreEntity* entity = MakeEntity("Doomed");
    list.Add(entity, DuplicateAction::DUPLICATEACTION_KEEP);
    DestroyEntity(entity);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ((*list.Begin())->GetEntity(), nullptr);
}

TEST_F(EntityExclusiveListTest, DestroyingTheListUnbindsItsEntities)
{
    GameCoreEntity* entity = MakeEntity("Outlives");
    {
        EntityExclusiveList list;
        list.Add(entity, DuplicateAction::DUPLICATEACTION_KEEP);
    }
    // The list is gone by now. Had it left the binding in place, the entity would still point at a
    // slot of a dead list.
    EXPECT_EQ(entity->GetCurrentListSlot(), nullptr);
}

} // namespace EntityExclusiveListTestLocal
