/*
 * Exercises the doubly linked List through its pushes, pops, inserts, erases and iterators,
 * reading the result back in both directions so that a wrong link either way shows up. An
 * instance-counting element type then checks that nodes destroy their data, both with the list's
 * default storage and with an attached FreeList.
 */
#include "core/base/List.h"

#include <gtest/gtest.h>
#include <vector>

namespace ListTestLocal
{

std::vector<int> Forward(const List<int>& list)
{
    std::vector<int> values;
    // IsValid ends the walk; stepping on from the past-the-end position would lead back to the
    // first element.
    for (List<int>::Iterator it = list.Begin(); it.IsValid(); ++it)
    {
        values.push_back(*it);
    }
    return values;
}

std::vector<int> Backward(const List<int>& list)
{
    std::vector<int> values;
    for (List<int>::Iterator it = list.RBegin(); it.IsValid(); --it)
    {
        values.push_back(*it);
    }
    return values;
}

// Counts live instances so tests can see that the list releases every node.
struct Tracked
{
    static int s_live;
    int value;

    explicit Tracked(int v) : value(v) { ++s_live; }
    // Declaring the copy constructor also rules out an implicit move constructor, so a copy made
    // from a temporary is counted too.
    Tracked(const Tracked& o) : value(o.value) { ++s_live; }
    ~Tracked() { --s_live; }
};
int Tracked::s_live = 0;

} // namespace ListTestLocal

TEST(ListTest, PushAtBothEndsKeepsOrderAndCount)
{
    List<int> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
    list.PushBack(2);
    list.PushFront(1);
    list.PushBack(3);
    EXPECT_EQ(3u, list.GetCount());
    EXPECT_EQ(1, list.First());
    EXPECT_EQ(3, list.Last());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ListTestLocal::Forward(list));
    EXPECT_EQ((std::vector<int>{3, 2, 1}), ListTestLocal::Backward(list));
}

TEST(ListTest, PopAndEraseRelinkNeighbours)
{
    List<int> list;
    for (int i = 1; i <= 5; ++i)
    {
        list.PushBack(i);
    }
    list.PopFront();
    list.PopBack();
    EXPECT_EQ((std::vector<int>{2, 3, 4}), ListTestLocal::Forward(list));

    List<int>::Iterator middle = list.Begin();
    ++middle;
    // Erase returns the position after the removed element, here 4. The old iterator named the
    // erased node, so the walk goes on from the returned one.
    List<int>::Iterator next = list.Erase(middle);
    EXPECT_EQ(4, *next);
    EXPECT_EQ((std::vector<int>{2, 4}), ListTestLocal::Forward(list));
    EXPECT_EQ((std::vector<int>{4, 2}), ListTestLocal::Backward(list));

    // Erasing the last element leaves nothing after it, so the returned iterator is past the end.
    // Only 2 remains for the PopBack below.
    EXPECT_FALSE(list.Erase(list.RBegin()).IsValid());
    list.PopBack();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
    list.PopFront(); // nothing to remove
    EXPECT_EQ(0u, list.GetCount());
}

TEST(ListTest, InsertPlacesBeforeIteratorOrAtEnd)
{
    List<int> list;
    list.PushBack(1);
    list.PushBack(3);
    List<int>::Iterator second = list.Begin();
    ++second;
    // The returned iterator stands on the new element, which went in before 3.
    EXPECT_EQ(2, *list.Insert(second, 2));
    list.Insert(list.End(), 4);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ListTestLocal::Forward(list));
    EXPECT_EQ(4u, list.GetCount());
}

TEST(ListTest, PostStepsReturnThePositionBeforeTheStep)
{
    List<int> list;
    list.PushBack(10);
    list.PushBack(20);
    List<int>::Iterator it = list.Begin();
    List<int>::Iterator before = it++;
    EXPECT_EQ(10, *before);
    EXPECT_EQ(20, *it);
    // The earlier copy stays where it was when the iterator moves again.
    List<int>::Iterator second = it--;
    EXPECT_EQ(20, *second);
    EXPECT_EQ(10, *it);
    EXPECT_EQ(10, *before);
}

TEST(ListTest, PastTheEndPositionLeadsToEitherEnd)
{
    List<int> list;
    list.PushBack(1);
    list.PushBack(2);
    List<int>::Iterator end = list.End();
    EXPECT_FALSE(end.IsValid());
    // The past-the-end position closes a ring: a step back from it reaches the last element, a
    // step forward the first.
    List<int>::Iterator back = end;
    --back;
    EXPECT_EQ(2, *back);
    List<int>::Iterator forward = end;
    ++forward;
    EXPECT_EQ(1, *forward);
    List<int>::Iterator last = list.RBegin();
    ++last;
    EXPECT_EQ(list.End(), last);
}

TEST(ListTest, ClearAndDestructionReleaseEveryNode)
{
    // The counter is static and outlives a test, so it is set to zero in case an earlier failure
    // left it off balance.
    ListTestLocal::Tracked::s_live = 0;
    {
        List<ListTestLocal::Tracked> list;
        for (int i = 0; i < 4; ++i)
        {
            // The temporary and the node's copy both count while the call runs; afterwards only
            // the copy remains, giving 4 after four pushes.
            list.PushBack(ListTestLocal::Tracked(i));
        }
        EXPECT_EQ(4, ListTestLocal::Tracked::s_live);
        list.Clear();
        EXPECT_EQ(0, ListTestLocal::Tracked::s_live);
        EXPECT_EQ(0u, list.GetCount());
        // These two are left in the list on purpose, so that the destructor rather than Clear has
        // to release them.
        list.PushFront(ListTestLocal::Tracked(7));
        list.PushFront(ListTestLocal::Tracked(8));
        EXPECT_EQ(8, list.First().value);
    }
    EXPECT_EQ(0, ListTestLocal::Tracked::s_live);
}

TEST(ListTest, AttachedFreeListRecyclesNodesAndDestroysTheirData)
{
    ListTestLocal::Tracked::s_live = 0;
    // Blocks are sized for a whole node, not just its value. The free list is declared outside the
    // list's scope because it must outlive the list that hands nodes back to it.
    Vantle::FreeList freeList(sizeof(List<ListTestLocal::Tracked>::Node));
    {
        List<ListTestLocal::Tracked> list;
        list.AttachFreeList(&freeList);
        list.PushBack(ListTestLocal::Tracked(1));
        list.PushBack(ListTestLocal::Tracked(2));
        // Kept only to compare addresses; after PopBack the node it points to is gone.
        List<ListTestLocal::Tracked>::Node* released = list.GetLast();
        list.PopBack();
        EXPECT_EQ(1, ListTestLocal::Tracked::s_live);
        // The block just released is the next one handed out.
        list.PushFront(ListTestLocal::Tracked(3));
        EXPECT_EQ(released, list.GetFirst());
        EXPECT_EQ(3, list.First().value);
        EXPECT_EQ(1, list.Last().value);
    }
    EXPECT_EQ(0, ListTestLocal::Tracked::s_live);
}
