/*
 * Fixes how a property container orders, finds, renames, replaces, removes and copies its
 * children, and which events it raises on the way. The tests build small trees, change them, and
 * compare the joined child ids or a list of recorded events. Where a child lands depends on its
 * origin: code declarations go to the front in code order, while a child from data goes behind the
 * last fixed child, or to the end if it is removable. The manager, the container and the child
 * have events of their own, and the order in which these fire is checked too.
 */
#include "PropertyTestUtil.h"

#include "properties/GamePropertyChildIterator.h"
#include "properties/values/SmartConstValue.h"

namespace GamePropertyContainerTestLocal
{
using namespace PropertyTestUtil;

class GamePropertyContainerTest : public PropertyTest
{
protected:
    /// Adds a value child from data.
    GameProperty* AddData(GamePropertyContainer* container, char const* id, bool removable = false)
    {
        // Passing true to AddProperty marks the child as coming from data, not code. The returned
        // raw pointer does not keep the child alive, so a test that removes the child has to hold
        // a smart pointer to it.
        auto value = MakeValue<int>(id, 0);
        value->SetRemovable(removable);
        return container->AddProperty(value, true, -1).Get();
    }
};

TEST_F(GamePropertyContainerTest, CodeDeclarationsMoveToTheFrontInCodeOrder)
{
    auto container = GamePropertyContainer::NewContainer("c");
    AddData(container.Get(), "x");
    AddData(container.Get(), "b");
    AddData(container.Get(), "a");
    int a = 0;
    int b = 0;
    // A declaration takes over the data child with the same id and moves it to the next code
    // position. The order goes from x,b,a to a,x,b and then to a,b,x.
    container->MakeProperty(a, "a", 1);
    container->MakeProperty(b, "b", 2);
    EXPECT_EQ("a,b,x", ChildIds(container.Get()));
    EXPECT_EQ(2, container->GetCodeOrderCounter());
    EXPECT_TRUE(container->GetChild("a")->GetHasBeenAddedByCode());
    EXPECT_FALSE(container->GetChild("x")->GetHasBeenAddedByCode());
    EXPECT_EQ(0, a);
}

TEST_F(GamePropertyContainerTest, ExistingIdReturnsTheExistingChild)
{
    auto container = GamePropertyContainer::NewContainer("c");
    AddData(container.Get(), "x");
    GameProperty* first = AddData(container.Get(), "dup");
    auto second = MakeValue<int>("dup", 5);
    // The id is taken, so the offered property is dropped along with its value 5, and the caller
    // gets the existing child back.
    EXPECT_EQ(first, container->AddProperty(second, true, -1).Get());
    EXPECT_EQ("x,dup", ChildIds(container.Get()));
    // Offered as a code declaration, the id still resolves to the existing child, but that child
    // now moves to the front.
    EXPECT_EQ(first, container->AddProperty(second, false, -1).Get());
    EXPECT_EQ("dup,x", ChildIds(container.Get()));
    EXPECT_EQ(nullptr, second->GetParent());
    // A null property is refused with a null result.
    EXPECT_FALSE(container->AddProperty(_GamePropertyPtr<GameProperty>(), false, -1));
}

TEST_F(GamePropertyContainerTest, DataInsertionGoesAfterTheLastFixedChild)
{
    auto container = GamePropertyContainer::NewContainer("c");
    AddData(container.Get(), "p");
    AddData(container.Get(), "r1", true);
    AddData(container.Get(), "r2", true);
    // Not removable, so it goes right behind "p", the last fixed child, and ahead of the removable
    // ones added earlier.
    AddData(container.Get(), "q");
    EXPECT_EQ("p,q,r1,r2", ChildIds(container.Get()));
    AddData(container.Get(), "r3", true);
    EXPECT_EQ("p,q,r1,r2,r3", ChildIds(container.Get()));

    auto removables = GamePropertyContainer::NewContainer("r");
    AddData(removables.Get(), "r1", true);
    // There is no fixed child to follow here, so the new one goes to the end.
    AddData(removables.Get(), "n");
    EXPECT_EQ("r1,n", ChildIds(removables.Get()));
}

TEST_F(GamePropertyContainerTest, RepositionClampsAndNotifiesRealMoves)
{
    auto container = GamePropertyContainer::NewContainer("c");
    for (char const* id : {"a", "b", "c", "d"})
    {
        AddData(container.Get(), id);
    }
    // An entry reads as source, id, old index, new index: "g:c20" is the manager reporting that
    // "c" went from 2 to 0.
    std::vector<std::string> moves;
    Manager().GetOnChildRepositionedEvent().Add([&moves](GameProperty* child, int from, int to) {
        moves.push_back(std::string("g:") + child->GetID()._GetPtr() + std::to_string(from) + std::to_string(to));
    });
    container->GetOnPropertyRepositionedEvent().Add([&moves](GameProperty* child, int from, int to) {
        moves.push_back(std::string("c:") + child->GetID()._GetPtr() + std::to_string(from) + std::to_string(to));
    });
    // The target is clamped to the valid range: -5 becomes 0 and, in the next move, 99 becomes 3.
    // The events carry the clamped index.
    container->RepositionChild(container->GetChild("c"), -5);
    EXPECT_EQ("c,a,b,d", ChildIds(container.Get()));
    container->RepositionChild(container->GetChild("a"), 99);
    EXPECT_EQ("c,b,d,a", ChildIds(container.Get()));
    // "a" is already at index 3, and the property in the next call is not a child at all. Neither
    // call moves anything, so neither adds an event.
    container->RepositionChild(container->GetChild("a"), 3);
    container->RepositionChild(MakeValue<int>("stranger", 0), 0);
    EXPECT_EQ((std::vector<std::string>{"g:c20", "c:c20", "g:a13", "c:a13"}), moves);
    EXPECT_EQ(3, container->GetChild("a")->GetIndexInsideParent());
}

TEST_F(GamePropertyContainerTest, RemovedChildKeepsItsParentButLosesItsIndex)
{
    auto container = GamePropertyContainer::NewContainer("c");
    AddData(container.Get(), "a");
    // A smart pointer, because "b" is inspected after the container has let go of it.
    _GamePropertyPtr<GameProperty> b = AddData(container.Get(), "b");
    AddData(container.Get(), "c");
    std::vector<std::string> events;
    Manager().GetOnPropertyRemovedEvent().Add([&events](GamePropertyContainer*, GameProperty* child) {
        events.push_back(std::string("removed:") + child->GetID()._GetPtr() + std::to_string(child->GetIndexInsideParent()));
    });
    container->GetOnPropertyLostEvent().Add([&events](GamePropertyContainer* lostFrom) {
        events.push_back(std::string("lost:") + std::to_string(lostFrom->GetSize()));
    });
    b->GetOnWasRemovedFromParentEvent().Add(
        [&events](GamePropertyContainer*, GameProperty*) { events.push_back("wasRemoved"); });
    container->RemoveProperty("b");
    // The manager's event still sees the child at index 1, while the container's event already
    // sees the smaller size of 2. The child's own event comes last.
    EXPECT_EQ((std::vector<std::string>{"removed:b1", "lost:2", "wasRemoved"}), events);
    EXPECT_EQ(-1, b->GetIndexInsideParent());
    // The parent pointer survives the removal, so a removed child is recognised by its index of -1
    // and not by a null parent.
    EXPECT_EQ(container.Get(), b->GetParent());
    // Children behind the gap move up, here from 2 to 1.
    EXPECT_EQ(1, container->GetChild("c")->GetIndexInsideParent());
    // An unknown id is ignored without an event.
    container->RemoveProperty("missing");
    EXPECT_EQ(3u, events.size());
}

TEST_F(GamePropertyContainerTest, ChildOutlivingItsContainerForgetsIt)
{
    _GamePropertyPtr<GameProperty> child;
    {
        auto container = GamePropertyContainer::NewContainer("c");
        child = AddData(container.Get(), "a");
    }
    EXPECT_EQ(nullptr, child->GetParent());
    // A change normally reaches the parent too, as container listeners hear of it. Had the pointer
    // not been cleared, this call would use a destroyed container.
    child->SetValueFromString("3");
}

TEST_F(GamePropertyContainerTest, ChangeChildIdRefusesATakenIdAndTellsEachSide)
{
    auto container = GamePropertyContainer::NewContainer("c");
    GameProperty* a = AddData(container.Get(), "a");
    AddData(container.Get(), "b");
    // The refused rename leaves the child's id as it was.
    EXPECT_FALSE(container->ChangeChildID("a", "b"));
    EXPECT_STREQ("a", a->GetID()._GetPtr());
    std::vector<std::string> ids;
    a->GetOnIdentifierDidChangeEvent().Add(
        [&ids](GameProperty*, Vantle::AsciiString const& id) { ids.push_back(std::string("own:") + id._GetPtr()); });
    container->GetOnChildIdentifierDidChangeEvent().Add([&ids](GameProperty*, Vantle::AsciiString const& id) {
        ids.push_back(std::string("container:") + id._GetPtr());
    });
    Manager().GetOnIdentifierDidChangeEvent().Add([&ids](GameProperty*, Vantle::AsciiString const& id) {
        ids.push_back(std::string("global:") + id._GetPtr());
    });
    a->SetID("z");
    EXPECT_STREQ("z", a->GetID()._GetPtr());
    // The child's and the manager's events carry the old id, "a", while the container's event
    // carries the new one, "z". Listeners must not treat the two alike.
    EXPECT_EQ((std::vector<std::string>{"own:a", "container:z", "global:a"}), ids);
    // SetID obeys the same rule as ChangeChildID, but the refusal shows only in the unchanged id.
    a->SetID("b");
    EXPECT_STREQ("z", a->GetID()._GetPtr());
    // The result says that there was no clash, not that a child was renamed: an unknown id also
    // gives true.
    EXPECT_TRUE(container->ChangeChildID("missing", "other"));
}

TEST_F(GamePropertyContainerTest, PathLookups)
{
    auto root = GamePropertyContainer::NewContainer("root");
    auto a = root->AddContainer("a");
    auto deep = a->AddContainer("deep");
    GameProperty* b = AddData(a.Get(), "b");
    GameProperty* hidden = AddData(deep.Get(), "hidden");
    GameProperty* top = AddData(root.Get(), "b2");
    struct Case
    {
        char const* path;
        GameProperty* found;
    };
    // Both '.' and ':' step down one level, and leading ones are skipped, as in "::b2". '@'
    // searches at any depth below the point reached, so "@hidden" finds a.deep.hidden. Case
    // matters, a trailing separator finds nothing, and a path cannot continue below a plain value
    // such as "b2".
    Case const cases[] = {
        {"a.b", b},        {"a:b", b},         {"@b", b},          {"@hidden", hidden}, {"a@hidden", hidden},
        {"::b2", top},     {"A", nullptr},     {"", nullptr},      {"a.", nullptr},     {"a^b", nullptr},
        {"a.missing", nullptr}, {"b2.x", nullptr}, {"a", a.Get()},
    };
    for (Case const& testCase : cases)
    {
        EXPECT_EQ(testCase.found, root->GetChild(testCase.path).Get()) << testCase.path;
    }
    EXPECT_FALSE(root->GetChild(static_cast<char const*>(nullptr)));
    EXPECT_FALSE(root->GetChild(":"));
}

TEST_F(GamePropertyContainerTest, IndividualIdsSkipUsedOnes)
{
    auto container = GamePropertyContainer::NewContainer("c");
    // The number is split off first, and the bare name is preferred while it is free.
    EXPECT_STREQ("Item", container->GetIndividualID("Item_3", "_", "", false)._GetPtr());
    AddData(container.Get(), "Item");
    // With "Item" taken, counting starts at the given number, and "Item_3" is still free.
    EXPECT_STREQ("Item_3", container->GetIndividualID("Item_3", "_", "", false)._GetPtr());
    AddData(container.Get(), "Item_3");
    // Now 3 is taken as well, so the count moves on to 4.
    EXPECT_STREQ("Item_4", container->GetIndividualID("Item_3", "_", "", true)._GetPtr());
    // A name without a number starts counting at 1.
    EXPECT_STREQ("Item_1", container->GetIndividualID("Item", "_", "", false)._GetPtr());
    AddData(container.Get(), "Item_1.xml");
    // The extension is set aside before the number is read and put back afterwards, so the result
    // is "Item_2.xml" and not "Item_1.xml_1".
    EXPECT_STREQ("Item_2.xml", container->GetIndividualID("Item_1.xml", "_", ".xml", true)._GetPtr());
}

TEST_F(GamePropertyContainerTest, NullTreeReadsEmptyIdAndDropsDataChildren)
{
    auto container = GamePropertyContainer::NewContainer("named");
    container->SetRemovable(true);
    int declared = 0;
    container->MakeProperty(declared, "declared", 1);
    AddData(container.Get(), "loaded");
    // An empty tree is not skipped. It is read as a container without id, flag or children, so the
    // name and the removable flag are wiped and the data child goes, while the child declared by
    // code stays.
    container->Parse(Vantle::SmartConstValue());
    EXPECT_STREQ("", container->GetID()._GetPtr());
    EXPECT_FALSE(container->GetRemovable());
    EXPECT_EQ("declared", ChildIds(container.Get()));
}

TEST_F(GamePropertyContainerTest, ReplacingAChildKeepsItsSlotAndPlace)
{
    auto container = GamePropertyContainer::NewContainer("c");
    AddData(container.Get(), "first");
    _GamePropertyPtr<GameProperty> oldChild = AddData(container.Get(), "n", true);
    oldChild->SetValueFromString("7");
    AddData(container.Get(), "last", true);
    // This is a reference to the container's own handle, not a copy. After the replacement it
    // shows the new child, while the copy made next still holds the old one, so code that keeps a
    // copy goes on using the replaced property.
    _GamePropertyPtr<GameProperty> const& slotHandle = container->GetChild("n");
    _GamePropertyPtr<GameProperty> copied = slotHandle;
    _GamePropertyPtr<GameProperty> replaced = container->ReplaceChildWithNewType("n", "float");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced.Get(), slotHandle.Get());
    EXPECT_EQ(oldChild.Get(), copied.Get());
    EXPECT_STREQ("float", slotHandle->GetTypeName()._GetPtr());
    // The value crosses from int to float as text. The removable flag and the index are kept as
    // well.
    EXPECT_STREQ("7", replaced->GetValueAsString()._GetPtr());
    EXPECT_TRUE(replaced->GetRemovable());
    EXPECT_EQ(1, replaced->GetIndexInsideParent());
    EXPECT_EQ("first,n,last", ChildIds(container.Get()));
    // An unknown id and an unknown type name both give null.
    EXPECT_FALSE(container->ReplaceChildWithNewType("missing", "float"));
    EXPECT_FALSE(container->ReplaceChildWithNewType("n", "NoSuchType"));
}

TEST_F(GamePropertyContainerTest, ReplacingAContainerCarriesItsWholeSubtree)
{
    auto root = GamePropertyContainer::NewContainer("root");
    auto child = root->AddContainer("child");
    auto nested = child->AddContainer("nested");
    AddData(nested.Get(), "leaf")->SetValueFromString("5");
    _GamePropertyPtr<GameProperty> replaced = root->ReplaceChildWithNewType("child", "TestShipProperties");
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->GetHasBeenAddedByCode());
    EXPECT_STREQ("5", replaced->GetChild("nested.leaf")->GetValueAsString()._GetPtr());
    // The new type brings speed, lives and name itself; the child carried over from the old
    // container follows them.
    EXPECT_EQ("speed,lives,name,nested", ChildIds(replaced.Get()));
}

TEST_F(GamePropertyContainerTest, AddedNotificationsInOrder)
{
    auto container = GamePropertyContainer::NewContainer("c");
    auto value = MakeValue<int>("v", 0);
    std::vector<std::string> events;
    Manager().GetOnPropertyAddedEvent().Add(
        [&events](GamePropertyContainer*, GameProperty*) { events.push_back("global"); });
    container->GetOnPropertyAddedEvent().Add([&events](GameProperty* child) {
        // The index is read inside the event. It is already 0, so the child is in place when the
        // container's listeners run.
        events.push_back(std::string("container:") + std::to_string(child->GetIndexInsideParent()));
    });
    value->GetOnWasAddedToParentEvent().Add(
        [&events](GamePropertyContainer*, GameProperty*) { events.push_back("own"); });
    container->AddProperty(value, false, -1);
    // The manager comes first and the child last, the reverse of the order used for a rename.
    EXPECT_EQ((std::vector<std::string>{"global", "container:0", "own"}), events);
}

TEST_F(GamePropertyContainerTest, CloneCopiesChildrenInOrder)
{
    auto container = GamePropertyContainer::NewContainer("c");
    container->SetCreateChildrenOfType("int");
    AddData(container.Get(), "a")->SetValueFromString("1");
    // AddContainer counts as a code declaration, so "sub" lands ahead of the data child "a".
    container->AddContainer("sub");
    _GamePropertyPtr<GameProperty> clone = container->Clone(nullptr, "copy");
    ASSERT_TRUE(clone);
    EXPECT_EQ("sub,a", ChildIds(container.Get()));
    EXPECT_EQ("sub,a", ChildIds(clone.Get()));
    EXPECT_STREQ("1", clone->GetChild("a")->GetValueAsString()._GetPtr());
    EXPECT_STREQ("copy", clone->GetID()._GetPtr());
    auto* cloned = static_cast<GamePropertyContainer*>(clone.Get());
    // The creation type "int" and the code order counter stay behind; the clone starts with
    // neither, although its children keep their order.
    EXPECT_TRUE(cloned->CreatesChildrenOfType().IsEmpty());
    EXPECT_EQ(0, cloned->GetCodeOrderCounter());
}

TEST_F(GamePropertyContainerTest, CopyValuesFromMatchesIdsRecursively)
{
    auto source = GamePropertyContainer::NewContainer("s");
    auto target = GamePropertyContainer::NewContainer("t");
    Load(source.Get(), "s", {Entry("int", "a", "4"), ContainerEntry("container", "sub", {Entry("int", "x", "9")}),
                             Entry("int", "only", "1")});
    Load(target.Get(), "t", {Entry("int", "a", "0"), ContainerEntry("container", "sub", {Entry("int", "x", "0")})});
    // Children are matched by id at both levels, and values are copied only where the target has
    // the child already. "only" exists in the source alone and is not created.
    target->CopyValuesFrom(source.Get());
    EXPECT_STREQ("4", target->GetChild("a")->GetValueAsString()._GetPtr());
    EXPECT_STREQ("9", target->GetChild("sub.x")->GetValueAsString()._GetPtr());
    EXPECT_FALSE(target->GetChild("only"));
}

TEST_F(GamePropertyContainerTest, RemoveAllChildrenNotAddedByCodeKeepsCodeChildren)
{
    auto container = GamePropertyContainer::NewContainer("c");
    auto sub = container->AddContainer("sub");
    AddData(sub.Get(), "subData");
    int value = 0;
    container->MakeProperty(value, "code", 1);
    AddData(container.Get(), "data");
    // The removal also goes into containers that stay: "sub" was declared by code and is kept, but
    // its data child is dropped.
    container->RemoveAllChildrenNotAddedByCode();
    EXPECT_EQ("sub,code", ChildIds(container.Get()));
    EXPECT_EQ(0, sub->GetSize());
}

TEST_F(GamePropertyContainerTest, RedundantLinkedChildrenAreRemoved)
{
    auto container = GamePropertyContainer::NewContainer("c");
    auto sub = container->AddContainer("sub");
    int linked = 0;
    int nestedLinked = 0;
    container->MakeProperty(linked, "linked", 1);
    sub->MakeProperty(nestedLinked, "nested", 1);
    AddData(container.Get(), "data");
    // Linked children are removed at both depths. "sub" remains although it is now empty, and
    // "data" remains because no variable is linked to it.
    container->CallEditorFunction("RemoveRedundantProperties", "");
    EXPECT_EQ("sub,data", ChildIds(container.Get()));
    EXPECT_EQ(0, sub->GetSize());
}

TEST_F(GamePropertyContainerTest, DirtyOnlyThroughSavedChildren)
{
    auto container = GamePropertyContainer::NewContainer("c");
    EXPECT_FALSE(container->IsDirty());
    // Adding a child from data does not count as an unsaved change.
    AddData(container.Get(), "loaded");
    EXPECT_FALSE(container->IsDirty());
    auto own = container->AddContainer("own");
    int value = 0;
    own->MakeProperty(value, "v", 1);
    // A container with a save path of its own keeps its changes to itself, so the parent is not
    // dirty. Clearing the path makes them count for the parent again.
    own->SetSaveXmlPath("properties/own.xml");
    EXPECT_FALSE(container->IsDirty());
    own->SetSaveXmlPath("");
    EXPECT_TRUE(container->IsDirty());
}

TEST_F(GamePropertyContainerTest, CreationTypeChangeIsAnnounced)
{
    auto container = GamePropertyContainer::NewContainer("c");
    EXPECT_FALSE(container->CanCreateChildrenInEditor());
    std::string announced;
    container->GetOnCreationTypeChangedEvent().Add(
        [&announced](Vantle::AsciiString const& type, GamePropertyContainer*) { announced = type._GetPtr(); });
    // Naming a type is what allows children to be created in the editor; without one it is
    // refused.
    container->SetCreateChildrenOfType("string");
    EXPECT_EQ("string", announced);
    EXPECT_TRUE(container->CanCreateChildrenInEditor());
}

TEST_F(GamePropertyContainerTest, ChildIteratorVisitsOneType)
{
    auto container = GamePropertyContainer::NewContainer("c");
    AddData(container.Get(), "i1");
    container->AddContainer("box");
    AddData(container.Get(), "i2");
    GamePropertyChildIterator<GamePropertyBaseType<int>> iterator(container.Get());
    std::string visited;
    // The iterator starts ahead of the first child, so Next has to be called before Get. Children
    // of another type, here the container "box", are skipped.
    while (iterator.Next())
    {
        visited += iterator.Get()->GetID()._GetPtr();
    }
    EXPECT_EQ("i1i2", visited);
    // After the last match Get returns null, so a caller must not use it once Next has returned
    // false.
    EXPECT_EQ(nullptr, iterator.Get());
    // Reset goes back to the state before the first child, which compares equal to a fresh
    // iterator on the same container.
    iterator.Reset();
    GamePropertyChildIterator<GamePropertyBaseType<int>> other(container.Get());
    EXPECT_TRUE(iterator == other);
    ASSERT_TRUE(iterator.Next());
    EXPECT_FALSE(iterator == other);
    // The copy takes over the current position and can be read without another call to Next.
    GamePropertyChildIterator<GamePropertyBaseType<int>> copy = iterator;
    EXPECT_TRUE(copy == iterator);
    EXPECT_STREQ("i1", copy.Get()->GetID()._GetPtr());
}

} // namespace GamePropertyContainerTestLocal
