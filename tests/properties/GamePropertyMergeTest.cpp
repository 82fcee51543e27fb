/*
 * Loads small in-memory trees into a container and checks which children a load keeps, rereads,
 * replaces or drops, and in what order they end up. Entry and ContainerEntry build the data, Load
 * merges it, and ChildIds or a loop over the indices describes the result. Each test makes its own
 * container, and many load into it more than once, because merging over existing children is where
 * the rules show. The later tests change the container from a listener while a load runs, then
 * look at order, lifetime and reference counts.
 */
#include "PropertyTestUtil.h"

#include "core/base/WeakPtr.h"

namespace GamePropertyMergeTestLocal
{
using namespace PropertyTestUtil;

/// Merges run inside every container reader; these read value trees, the simplest of them.
class GamePropertyMergeTest : public PropertyTest
{
};

TEST_F(GamePropertyMergeTest, ReloadDropsLoadedChildrenTheDataNoLongerLists)
{
    auto container = GamePropertyContainer::NewContainer("c");
    auto codeChild = container->AddContainer("code");
    int declared = 0;
    container->MakeProperty(declared, "declared", 4);
    // The data lists loaded, declared, code, yet the children made by code come first and in the
    // order code made them; the child known only from data follows. The value 8 also reaches the
    // bound variable in place of its default 4.
    Load(container.Get(), "c",
         {Entry("int", "loaded", "1"), Entry("int", "declared", "8"),
          ContainerEntry("container", "code", {Entry("int", "inner", "2")})});
    EXPECT_EQ("code,declared,loaded", ChildIds(container.Get()));
    EXPECT_EQ(8, declared);
    EXPECT_EQ(1, codeChild->GetSize());

    // An empty load removes what only data had brought in, here loaded and the inner child of
    // code. Children made by code stay, and declared keeps 8: missing from the data does not mean
    // reset to 4.
    Load(container.Get(), "c", {});
    EXPECT_EQ("code,declared", ChildIds(container.Get()));
    EXPECT_EQ(8, declared);
    EXPECT_EQ(0, codeChild->GetSize());
}

TEST_F(GamePropertyMergeTest, ReadingAChangedValueFiresOnceWithThePreviousText)
{
    auto container = GamePropertyContainer::NewContainer("c");
    Load(container.Get(), "c", {Entry("float", "speed", "1.5")});
    GameProperty* speed = container->GetChild("speed").Get();
    std::vector<std::string> befores;
    speed->GetOnValueChangedWithBeforeValueEvent().Add(
        [&befores](GameProperty*, Vantle::AsciiString const& before) { befores.push_back(before._GetPtr()); });
    // Reading the same text again is no change and must fire nothing. Only the step from 1.5 to 4
    // fires, and it passes the old text "1.5".
    Load(container.Get(), "c", {Entry("float", "speed", "1.5")});
    Load(container.Get(), "c", {Entry("float", "speed", "4")});
    EXPECT_EQ((std::vector<std::string>{"1.5"}), befores);
    // The value is updated in the same object; a replacement would have lost the listener added
    // above.
    EXPECT_EQ(speed, container->GetChild("speed").Get());
}

TEST_F(GamePropertyMergeTest, MergeReplacesChildrenOfAnotherTypeAndSkipsUnknownTypes)
{
    auto container = GamePropertyContainer::NewContainer("c");
    Load(container.Get(), "c", {Entry("int", "v", "3")});
    // The int v cannot take a string entry, so a string property takes over the id. The entry of
    // unknown type is passed over without ending the load, which leaves one child.
    Load(container.Get(), "c", {Entry("string", "v", "text"), Entry("NoSuchType", "w", "1")});
    ASSERT_EQ(1, container->GetSize());
    EXPECT_STREQ("string", container->GetChild("v")->GetTypeName()._GetPtr());
    EXPECT_STREQ("text", container->GetChild("v")->GetValueAsString()._GetPtr());
}

TEST_F(GamePropertyMergeTest, MergeFollowsTheDataOrderAmongRemovables)
{
    auto container = GamePropertyContainer::NewContainer("c");
    int fixed = 0;
    container->MakeProperty(fixed, "fixed", 1);
    Load(container.Get(), "c",
         {Entry("int", "r1", "1", true), Entry("int", "r2", "2", true), Entry("int", "r3", "3", true)});
    EXPECT_EQ("fixed,r1,r2,r3", ChildIds(container.Get()));
    // Removable children follow the order of the latest data, while the child declared by code
    // keeps its place in front.
    Load(container.Get(), "c",
         {Entry("int", "r3", "3", true), Entry("int", "r1", "1", true), Entry("int", "r2", "2", true)});
    EXPECT_EQ("fixed,r3,r1,r2", ChildIds(container.Get()));
}

TEST_F(GamePropertyMergeTest, MergeMatchesWholeIdsExactlyAndRereadsRepeatedIds)
{
    typedef std::vector<Vantle::SmartPtr<Vantle::MemoryValue>> Entries;
    struct Case
    {
        char const* m_name;
        // Applied one after the other to the same container, so a second list is merged over the
        // children of the first.
        std::vector<Entries> m_loads;
        // Children as id:type=value in list order, so a wrong position fails as surely as a wrong
        // value.
        char const* m_expected;
    };
    // A repeated id of the same type is read into the existing child: a goes from 1 to 2 and stays
    // before b. A repeat under another type makes a new child that goes behind, so b comes first.
    // In the retyping case b alone survives the second load, and the new a and c follow it in data
    // order. An id such as "a.b" must match as a whole and not be taken for a child b inside a.
    Case const cases[] = {
        {"repeated id of one type is read again",
         {{Entry("int", "a", "1"), Entry("int", "b", "5"), Entry("int", "a", "2")}},
         "a:int=2,b:int=5"},
        {"repeated id of another type replaces the first",
         {{Entry("int", "a", "1"), Entry("int", "b", "5"), Entry("string", "a", "x")}},
         "b:int=5,a:string=x"},
        {"ids differing in case are distinct", {{Entry("int", "Speed", "1"), Entry("int", "speed", "2")}},
         "Speed:int=1,speed:int=2"},
        {"retyped children around a kept one",
         {{Entry("int", "a", "1"), Entry("int", "b", "2"), Entry("int", "c", "3")},
          {Entry("string", "a", "x"), Entry("int", "b", "4"), Entry("string", "c", "y")}},
         "b:int=4,a:string=x,c:string=y"},
        {"ids that read as paths",
         {{Entry("int", "a", "1"), Entry("int", "a.b", "2")}, {Entry("int", "a", "3"), Entry("int", "a.b", "4")}},
         "a:int=3,a.b:int=4"},
        // Ids no other test makes: the table makes them here in this order, so the load finds
        // each right after the one before until the repeated one.
        {"repeated id after ids made in order",
         {{Entry("int", "madeFirst", "1"), Entry("int", "madeSecond", "2"), Entry("int", "madeThird", "3"),
           Entry("int", "madeFirst", "4")}},
         "madeFirst:int=4,madeSecond:int=2,madeThird:int=3"},
        {"an empty id before ids made in order",
         {{Entry("int", "", "1"), Entry("int", "madeAfterEmpty", "2"), Entry("int", "madeAfterThat", "3")}},
         ":int=1,madeAfterEmpty:int=2,madeAfterThat:int=3"},
        {"repeated removable takes its last place",
         {{Entry("int", "r1", "1", true), Entry("int", "r2", "2", true), Entry("int", "r1", "3", true)}},
         "r2:int=2,r1:int=3"},
    };
    for (Case const& test : cases)
    {
        // Puts the case name into a failure message, since all cases share the same check.
        SCOPED_TRACE(test.m_name);
        auto container = GamePropertyContainer::NewContainer("c");
        for (Entries const& load : test.m_loads)
        {
            Load(container.Get(), "c", load);
        }
        std::string described;
        for (int index = 0; index < container->GetSize(); ++index)
        {
            GameProperty* child = container->GetChild(index).Get();
            described += std::string(index > 0 ? "," : "") + child->GetID()._GetPtr() + ":" +
                         child->GetTypeName()._GetPtr() + "=" + child->GetValueAsString()._GetPtr();
        }
        EXPECT_EQ(test.m_expected, described);
    }
}

TEST_F(GamePropertyMergeTest, ALoadPutsBackRemovablesAListenerMovedWhileItRan)
{
    // The first load makes the ids in this order, so the second reads them in the id table's
    // order too; the listener's move changes no child count, only the list's order.
    auto const entries = std::vector<Vantle::SmartPtr<Vantle::MemoryValue>>{
        Entry("int", "movedFirst", "1", true), Entry("int", "movedSecond", "2", true),
        Entry("int", "movedThird", "3", true)};
    // The run without a move is the baseline; both runs must end in the same order.
    for (bool const move : {false, true})
    {
        SCOPED_TRACE(move);
        auto container = GamePropertyContainer::NewContainer("c");
        // The listener is stored in the container's own event, so it captures a plain pointer; a
        // counted one would make the container hold itself.
        GamePropertyContainer* const target = container.Get();
        container->GetOnPropertyAddedEvent().Add([target, move](GameProperty* added) {
            if (move && std::string(added->GetID()._GetPtr()) == "movedThird")
            {
                // By now the first two children are already placed, so this puts movedSecond ahead
                // of movedFirst, and the load has to restore the data order before it ends.
                target->RepositionChild(target->GetChild("movedSecond"), 0);
            }
        });
        Load(container.Get(), "c", entries);
        EXPECT_EQ("movedFirst,movedSecond,movedThird", ChildIds(container.Get()));
    }
}

TEST_F(GamePropertyMergeTest, AChildThatLeavesDuringALoadLivesUntilTheLoadEnds)
{
    // A listener takes an earlier child out while the load goes on: the load still compares the
    // children it listed by address, so none of them may die (and its block come back as a later
    // child) before the load ends.
    auto container = GamePropertyContainer::NewContainer("c");
    // A weak pointer lets the test watch the child without being the one that keeps it alive.
    Vantle::WeakPtr<GameProperty> removed;
    bool aliveWhenTheNextArrived = false;
    container->GetOnPropertyAddedEvent().Add([&container, &removed, &aliveWhenTheNextArrived](GameProperty* added) {
        std::string const id = added->GetID()._GetPtr();
        if (id == "b")
        {
            // Must come before the removal, after which the id no longer leads to the child.
            removed = container->GetChild("a").Get();
            container->RemoveProperty("a");
        }
        else if (id == "c")
        {
            // Sampled in the middle of the load, when a has left the container but the load has
            // not finished.
            aliveWhenTheNextArrived = removed.IsAlive();
        }
    });
    Load(container.Get(), "c", {Entry("int", "a", "1"), Entry("int", "b", "2"), Entry("int", "c", "3")});
    EXPECT_TRUE(aliveWhenTheNextArrived);
    // Once the load is over nothing may hold the removed child any longer.
    EXPECT_FALSE(removed.IsAlive());
    EXPECT_EQ("b,c", ChildIds(container.Get()));
}

TEST_F(GamePropertyMergeTest, ALoadLeavesEachChildHeldByItsContainerAlone)
{
    struct Case
    {
        char const* m_name;
        std::vector<Vantle::SmartPtr<Vantle::MemoryValue>> m_entries;
    };
    // Without a departure the load holds no references; with one it holds every listed child
    // from then on and must let go of each at its end.
    Case const cases[] = {
        {"fresh children", {Entry("int", "a", "1"), Entry("float", "b", "2"), Entry("string", "c", "x")}},
        {"a child replaced by another type",
         {Entry("int", "a", "1"), Entry("float", "b", "2"), Entry("string", "a", "x"), Entry("int", "c", "3")}},
        {"an id that reads as a path", {Entry("int", "a", "1"), Entry("int", "a.b", "2"), Entry("int", "c", "3")}},
    };
    for (Case const& test : cases)
    {
        SCOPED_TRACE(test.m_name);
        auto container = GamePropertyContainer::NewContainer("c");
        Load(container.Get(), "c", test.m_entries);
        // The second load runs over existing children, so the matching path is checked for
        // leftover references as well as the creating one.
        Load(container.Get(), "c", test.m_entries);
        // The second case has four entries but still ends with three children, because the string
        // a replaces the int a.
        ASSERT_EQ(3, container->GetSize());
        for (int index = 0; index < container->GetSize(); ++index)
        {
            // The one reference is the container's. A higher count would mean that a load kept a
            // child it should have let go.
            EXPECT_EQ(1u, container->GetChild(index)->GetReferenceCount()) << index;
        }
    }
}

} // namespace GamePropertyMergeTestLocal
