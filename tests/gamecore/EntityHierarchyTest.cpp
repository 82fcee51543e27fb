/*
 * Tests the tree that entities form: child order, lookup by id, path searches, type masks and
 * creating children on demand. A parent holds its children in parallel forms: a vector and a raw
 * sibling list with the attached children, and a valid chain and count that leave out those marked
 * for deletion. A change has to keep these in step, so the ordering tests compare them together
 * through ExpectChildren. The last test installs hooks that play the part of the UI layer's
 * component factory.
 */
#include "GameCoreTestSupport.h"

#include "definitions/ComponentBuilderManager.h"

#include <algorithm>

#include <string>
#include <vector>

namespace EntityHierarchyTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;
using GameCoreTestSupport::RecordingEntity;

// The largest u32 used as an index, meaning the end of the list. The case table below also uses it
// in m_insertAt to say that nothing is inserted.
static const u32 kAppend = 0xFFFFFFFFu;

class EntityHierarchyTest : public GameCoreFixture
{
protected:
    /// The children in every view the parent keeps: vector, raw list, valid chain both ways.
    struct Views
    {
        std::string m_vector;
        std::string m_raw;
        std::string m_valid;
        // Walked from the last child through the previous links but stored in forward order, so it
        // can be compared directly with m_valid.
        std::string m_validBackwards;
        u32 m_count;
    };

    // ExpectChildren counts the commas to get the number of children, so ids used with it must not
    // contain one.
    static void Append(std::string& text, GameCoreEntity const* entity)
    {
        if (!text.empty())
            text += ',';
        text += entity->GetId()._GetPtr();
    }

    static Views ViewsOf(GameCoreEntity const* parent)
    {
        Views views{};
        for (GameCoreEntity const* child : parent->GetChildrenInternal())
            Append(views.m_vector, child);
        for (GameCoreEntity* child = parent->GetFirstChildInternal(); child != nullptr;
             child = child->GetNextSiblingInternal())
            Append(views.m_raw, child);
        for (auto it = parent->GetChildIterator(); it != parent->GetChildIteratorEnd(); ++it)
            Append(views.m_valid, *it);
        std::vector<std::string> backwards;
        // Inserting at the front undoes the backward walk. A wrong previous link then shows as a
        // difference from the forward chain.
        for (GameCoreEntity* child = parent->GetLastChild(); child != nullptr; child = child->GetPreviousSibling())
            backwards.insert(backwards.begin(), child->GetId()._GetPtr());
        for (std::string const& id : backwards)
            views.m_validBackwards += (views.m_validBackwards.empty() ? "" : ",") + id;
        views.m_count = parent->GetChildCount();
        return views;
    }

    /// Every view agrees with `all` (attached children) and `valid` (the unmarked ones).
    static void ExpectChildren(GameCoreEntity const* parent, std::string const& all, std::string const& valid)
    {
        Views views = ViewsOf(parent);
        EXPECT_EQ(views.m_vector, all);
        EXPECT_EQ(views.m_raw, all);
        EXPECT_EQ(views.m_valid, valid);
        EXPECT_EQ(views.m_validBackwards, valid);
        // Derives the count from the text: "b,d" has one comma, so 2 children. Empty text needs
        // its own case, as it would otherwise count as 1.
        u32 count = valid.empty() ? 0 : static_cast<u32>(std::count(valid.begin(), valid.end(), ',') + 1);
        EXPECT_EQ(views.m_count, count);
    }

    GameCoreEntity* MakeParentWith(std::vector<char const*> const& ids)
    {
        GameCoreEntity* parent = MakeEntity("Parent");
        for (char const* id : ids)
            Attach(parent, MakeEntity(id));
        return parent;
    }

    /// The walk below the root, in pre-order.
    static std::string Walk(GameCoreEntity const* root)
    {
        std::string text;
        // The root is passed at each step as the bound of the walk, and it is not part of the text
        // itself.
        for (GameCoreEntity* entity = root->GetIterateNext(root); entity != nullptr; entity = entity->GetIterateNext(root))
            Append(text, entity);
        return text;
    }
};

TEST_F(EntityHierarchyTest, InsertAndMoveKeepEveryViewInTheSameOrder)
{
    struct Case
    {
        char const* m_name;
        u32 m_insertAt;   // position for a new child "n", or kAppend for none
        char const* m_move;  // child to move, or null
        // Index the child has after the move, not counted in the list as it was before: "a" moved
        // to 1 gives b,a,c.
        u32 m_moveTo;
        char const* m_expected;
        // Index that InsertChildAt returns. The cases that only move a child leave it 0, and it is
        // not read for them.
        u32 m_insertResult;
    };
    // An insert position past the end is cut to the count, so 99 with three children returns 3. A
    // move is stricter: index 4 with three children is ignored, while kAppend is accepted as the
    // end.
    Case const cases[] = {
        {"insert first", 0, nullptr, 0, "n,a,b,c", 0},
        {"insert middle", 2, nullptr, 0, "a,b,n,c", 2},
        {"insert beyond appends", 99, nullptr, 0, "a,b,c,n", 3},
        {"move first to middle", kAppend, "a", 1, "b,a,c", 0},
        {"move to last index goes to the end", kAppend, "a", 2, "b,c,a", 0},
        {"move to append", kAppend, "b", kAppend, "a,c,b", 0},
        {"move last to front", kAppend, "c", 0, "c,a,b", 0},
        {"move above the count does nothing", kAppend, "a", 4, "a,b,c", 0},
        {"move to its own position does nothing", kAppend, "b", 1, "a,b,c", 0},
    };
    for (Case const& entry : cases)
    {
        SCOPED_TRACE(entry.m_name);
        GameCoreEntity* parent = MakeParentWith({"a", "b", "c"});
        if (entry.m_insertAt != kAppend)
        {
            GameCoreEntity* inserted = MakeEntity("n");
            EXPECT_EQ(parent->InsertChildAt(inserted, entry.m_insertAt, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE),
                      entry.m_insertResult);
        }
        if (entry.m_move != nullptr)
            parent->MoveChildTo(parent->GetChild(entry.m_move), entry.m_moveTo);
        // Nothing is marked in these cases, so the full order and the valid order must be the
        // same.
        ExpectChildren(parent, entry.m_expected, entry.m_expected);
    }
}

TEST_F(EntityHierarchyTest, InsertingAChildOfTheSameParentCountsTheRemainingChildren)
{
    GameCoreEntity* parent = MakeParentWith({"a", "b", "c"});
    // The child is taken out before the index is applied. With "a" removed two children remain, so
    // 5 is cut to 2 and not to 3.
    EXPECT_EQ(parent->InsertChildAt(parent->GetChild("a"), 5, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE), 2u);
    ExpectChildren(parent, "b,c,a", "b,c,a");
    // Again "a" is left out of the count: b and c remain, and index 1 falls between them.
    EXPECT_EQ(parent->InsertChildAt(parent->GetChild("a"), 1, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE), 1u);
    ExpectChildren(parent, "b,a,c", "b,a,c");
}

TEST_F(EntityHierarchyTest, MarkedChildrenStayInTheRawListButLeaveEveryValidView)
{
    GameCoreEntity* parent = MakeParentWith({"a", "b", "c", "d"});
    // The pointers are fetched while the ids still match, because GetChild stops finding a child
    // once it is marked.
    GameCoreEntity* a = parent->GetChild("a");
    GameCoreEntity* c = parent->GetChild("c");
    // Gives c a child of its own, so that the walk has a marked subtree to skip and not just a
    // single entity.
    Attach(c, MakeEntity("c1"));
    GameCoreEntity* d = parent->GetChild("d");
    s_deferDeletes = true;
    DestroyEntity(a);
    DestroyEntity(c);
    // The numbers follow the order of marking, while the positions in the raw list do not change.
    std::string all = "a_(to be deleted no:0),b,c_(to be deleted no:1),d";
    ExpectChildren(parent, all, "b,d");
    EXPECT_EQ(parent->GetFirstChildInternal(), a);
    EXPECT_EQ(parent->GetChild("c"), nullptr);
    // The valid link of b jumps over the marked c and lands on d.
    EXPECT_EQ(parent->GetFirstChild()->GetNextSibling(), d);
    EXPECT_EQ(Walk(parent), "b,d");
    // A walk standing on an entity when it is marked goes on to the next valid one.
    EXPECT_EQ(a->GetNextSibling(), parent->GetChild("b"));
    EXPECT_EQ(c->GetNextSibling(), d);
    EXPECT_EQ(c->GetPreviousSibling(), parent->GetChild("b"));
    // Marking c marked its child c1 too, so c has no valid children left even though c1 is still
    // attached.
    EXPECT_EQ(c->GetChildCount(), 0u);
    EXPECT_EQ(c->GetFirstChild(), nullptr);
    s_deferDeletes = false;
    Internal::FlushEntityDeleteQueue();
    // With the marked children really gone, the raw and the valid forms agree again.
    ExpectChildren(parent, "b,d", "b,d");
}

TEST_F(EntityHierarchyTest, DetachingFromAnyPositionRelinksTheNeighbours)
{
    struct Case
    {
        char const* m_detach;
        char const* m_expected;
    };
    // First, middle and last position, since each has different neighbours to join up.
    Case const cases[] = {{"a", "b,c"}, {"b", "a,c"}, {"c", "a,b"}};
    for (Case const& entry : cases)
    {
        GameCoreEntity* parent = MakeParentWith({"a", "b", "c"});
        GameCoreEntity* child = parent->GetChild(entry.m_detach);
        child->DetachFromParent();
        ExpectChildren(parent, entry.m_expected, entry.m_expected);
        // The detached child's own links must be cleared as well. A stale one would lead a walk
        // from it back into its former parent's list.
        EXPECT_EQ(child->GetNextSibling(), nullptr);
        EXPECT_EQ(child->GetPreviousSibling(), nullptr);
        EXPECT_EQ(child->GetNextSiblingInternal(), nullptr);
    }
}

TEST_F(EntityHierarchyTest, ManyChildrenAreFoundByIdThroughRenamesMarksAndDetaches)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    std::vector<GameCoreEntity*> children;
    for (int i = 0; i < 40; ++i)
    {
        std::string id = "Child" + std::to_string(i);
        children.push_back(MakeEntity(id.c_str()));
        Attach(parent, children.back());
    }
    // Searches in upper case for ids made in mixed case, as lookup ignores case.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(parent->GetChild(("CHILD" + std::to_string(i)).c_str()), children[i]) << i;

    // A rename has to reach the parent's lookup: the old id stops matching and the new one starts
    // to.
    children[3]->SetId(AsciiString("Renamed"));
    EXPECT_EQ(parent->GetChild("Child3"), nullptr);
    EXPECT_EQ(parent->GetChild("renamed"), children[3]);

    children[5]->DetachFromParent();
    EXPECT_EQ(parent->GetChild("Child5"), nullptr);

    s_deferDeletes = true;
    DestroyEntity(children[7]);
    EXPECT_EQ(parent->GetChild("Child7"), nullptr);
    // A replacement takes the freed id at once, and keeps it.
    GameCoreEntity* replacement = MakeEntity("Child7");
    Attach(parent, replacement);
    EXPECT_STREQ(replacement->GetId()._GetPtr(), "Child7");
    EXPECT_EQ(parent->GetChild("Child7"), replacement);

    // Two children may share an id (kept on attach); the first in order wins.
    GameCoreEntity* twin = MakeEntity("Child9");
    parent->InsertChildAt(twin, 0, HierarchyChangeReason::HIERARCHYCHANGEREASON_ATTACH_KEEP_ID);
    EXPECT_EQ(parent->GetChild("Child9"), twin);
    // With the twin moved to the end, the original is the first match again, so the result follows
    // the current order and not the time of attaching.
    parent->MoveChildTo(twin, kAppend);
    EXPECT_EQ(parent->GetChild("Child9"), children[9]);
    // Child9 is taken, so the generated id gets the first free number as a suffix.
    EXPECT_STREQ(parent->GenerateUnusedChildId(AsciiString("Child9"))._GetPtr(), "Child9_1");
}

TEST_F(EntityHierarchyTest, AttachAdvancesTheTagsOfTheWholeSubtree)
{
    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* child = MakeEntity("Child");
    GameCoreEntity* leaf = MakeEntity("Leaf");
    // A tag starts at 1 and goes up by one for the moved entity and its descendants at each attach
    // or detach. The parent's tag is left alone.
    EXPECT_EQ(child->GetHierarchyChangeTag(), 1);
    Attach(child, leaf);
    EXPECT_EQ(child->GetHierarchyChangeTag(), 1);
    EXPECT_EQ(leaf->GetHierarchyChangeTag(), 2);
    Attach(root, child);
    // The child goes from 1 to 2, and the leaf, already at 2 from its own attach, goes to 3
    // because its ancestor moved.
    EXPECT_EQ(child->GetHierarchyChangeTag(), 2);
    EXPECT_EQ(leaf->GetHierarchyChangeTag(), 3);
    child->DetachFromParent();
    EXPECT_EQ(child->GetHierarchyChangeTag(), 3);
    EXPECT_EQ(leaf->GetHierarchyChangeTag(), 4);
    // The root gained and lost a child but was not moved itself.
    EXPECT_EQ(root->GetHierarchyChangeTag(), 1);
}

TEST_F(EntityHierarchyTest, DescendantFlagsCollectTheTypeBitsOfValidDescendants)
{
    u32 const entityBits = GameCoreEntity::GetTypeInfoStatic().GetInheritanceBitfield();
    u32 const recordingBits = RecordingEntity::GetTypeInfoStatic().GetInheritanceBitfield();
    // The derived type must add at least one bit of its own, or the checks below could not tell a
    // recording entity from a plain one.
    ASSERT_NE(recordingBits & ~entityBits, 0u);
    u32 const recordingOnly = recordingBits & ~entityBits;

    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* middle = MakeEntity("Middle");
    Attach(root, middle);
    EXPECT_EQ(root->GetDescendantFlags(), entityBits);
    EXPECT_FALSE(root->DescendantFlagsMatch(recordingOnly));

    RecordingEntity* leaf = MakeRecording("Leaf");
    Attach(middle, leaf);
    EXPECT_TRUE(middle->DescendantFlagsMatch(recordingOnly));
    // The leaf was attached two levels down, so its bits had to travel up past middle to the root.
    EXPECT_TRUE(root->DescendantFlagsMatch(recordingOnly | entityBits));
    // The mask describes descendants alone: the leaf has none, so it reads 0 whatever its own type
    // is.
    EXPECT_EQ(leaf->GetDescendantFlags(), 0u);

    // A removal keeps the bits until something recomputes them.
    leaf->DetachFromParent();
    EXPECT_TRUE(middle->DescendantFlagsMatch(recordingOnly));
    // Recomputing middle also carries the change upward, so the root loses the bits without a call
    // of its own.
    middle->OnDescendantFlagsChanged();
    EXPECT_FALSE(middle->DescendantFlagsMatch(recordingOnly));
    EXPECT_FALSE(root->DescendantFlagsMatch(recordingOnly));

    // Attaching a subtree brings its mask along.
    GameCoreEntity* branch = MakeEntity("Branch");
    Attach(branch, MakeRecording("Deep"));
    Attach(middle, branch);
    EXPECT_TRUE(root->DescendantFlagsMatch(recordingOnly));
}

TEST_F(EntityHierarchyTest, PathsResolveEachSegmentBySeparator)
{
    // Top.menu.{a.{b, menu2.{x}}, c}; searches start at b unless named.
    GameCoreEntity* top = MakeEntity("Top");
    GameCoreEntity* menu = MakeEntity("menu");
    GameCoreEntity* a = MakeEntity("a");
    GameCoreEntity* b = MakeEntity("b");
    GameCoreEntity* menu2 = MakeEntity("menu2");
    GameCoreEntity* x = MakeEntity("x");
    GameCoreEntity* c = MakeEntity("c");
    Attach(top, menu);
    Attach(menu, a);
    Attach(a, b);
    Attach(a, menu2);
    Attach(menu2, x);
    Attach(menu, c);

    struct Case
    {
        GameCoreEntity* m_start;
        char const* m_path;
        GameCoreEntity* m_expected;
    };
    Case const cases[] = {
        {menu, "a.b", b},        {menu, ".a", a},           {menu, "this.a", a},      {menu, "A.B", b},
        {b, "^menu", menu},      {b, "^this", a},           {b, "parent.menu2", menu2}, {b, "THIS", b},
        {menu, "@x", x},         {top, "@b", b},            {top, "menu@menu2.x", x}, {b, "^menu.c", c},
        {a, "^a", nullptr},      {b, "^b", nullptr},        {menu, "a.zz", nullptr},  {menu, "zz.b", nullptr},
        {menu, "a..b", b},       {top, "^this", nullptr},   {b, "^top@x", x},         {menu, "@nothing", nullptr},
        {b, "parent", a},        {b, "^parent", menu},      {menu, "a.b.", b},
    };
    // An upward search leaves out its start, so "^b" from b is null, while "^this" gives the
    // parent and "^parent" the grandparent. Doubled, leading or trailing dots add no step: "a..b",
    // "a.b." and "a.b" reach the same entity.
    for (Case const& entry : cases)
        EXPECT_EQ(entry.m_start->FindEntity(AsciiString(entry.m_path)), entry.m_expected) << entry.m_path;
    EXPECT_EQ(b->FindEntity(AsciiString("")), nullptr);
    EXPECT_EQ(GameCoreEntity::EntitySearchByPath(nullptr, "a", 1), nullptr);
    EXPECT_EQ(GameCoreEntity::EntitySearchByPathStep(b, AsciiString("a"), static_cast<QuoinUI::SearchType::SearchType>(4)),
              nullptr);

    // The path joins the ids from the topmost entity down with dots and includes the topmost one,
    // so for top itself it is just its id.
    EXPECT_EQ(x->GetPathFromRoot(), "Top.menu.a.menu2.x");
    EXPECT_STREQ(GetPathPrefixParentRoot()._GetPtr(), "$ROOT$");
    EXPECT_EQ(top->GetPathFromRoot(), "Top");
}

TEST_F(EntityHierarchyTest, DescendantSearchFinishesEachChildsSubtreeBeforeTheNext)
{
    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* first = MakeEntity("First");
    GameCoreEntity* second = MakeEntity("Second");
    GameCoreEntity* deep = MakeEntity("Target");
    GameCoreEntity* shallow = MakeEntity("Target");
    Attach(root, first);
    Attach(root, second);
    // Puts one target three levels down and the other two levels down, so a search going level by
    // level would return the wrong one.
    Attach(first, MakeEntity("Between"));
    Attach(root->FindEntity(AsciiString("First.Between")), deep);
    Attach(second, shallow);
    // The second child's own child is nearer, but the first child's subtree is searched first.
    EXPECT_EQ(GameCoreEntity::EntitySearchByIdRecursive(root, AsciiString("target")), deep);
}

TEST_F(EntityHierarchyTest, GetOrCreateChildReturnsCreatesOrRefuses)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    RecordingEntity* existing = MakeRecording("Existing");
    Attach(parent, existing);
    UIComponentTypeInfo& entityType = GameCoreEntity::GetTypeInfoStatic();
    UIComponentTypeInfo& recordingType = RecordingEntity::GetTypeInfoStatic();

    // RecordingEntity satisfies a request for the base type, so the existing child is returned and
    // nothing is created.
    EXPECT_EQ(parent->GetOrCreateChild(GameCoreEntity::IDString("existing"), entityType), existing);
    GameCoreEntity* plain = MakeEntity("Plain");
    Attach(parent, plain);
    // The id matches but the type does not. The call refuses with null rather than adding a second
    // child under that id, and the count stays at 2.
    EXPECT_EQ(parent->GetOrCreateChild(GameCoreEntity::IDString("Plain"), recordingType), nullptr);
    EXPECT_EQ(parent->GetChildCount(), 2u);

    RecordingEntity::Log().clear();
    GameCoreEntity* made = parent->GetOrCreateChild(GameCoreEntity::IDString("Made"), recordingType);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeInfo(), &recordingType);
    EXPECT_EQ(made->GetParent(), parent);
    EXPECT_STREQ(made->GetId()._GetPtr(), "Made");
    // The attach is the last event and already shows the id Made, so the id is set before the
    // child joins its parent.
    EXPECT_EQ(RecordingEntity::Log().back(), "Made:OnAddedToParent(Parent,2)");

    GameCoreEntity* templateEntity = MakeRecording("Template");
    // The template itself may not be renamed, yet its copy must still receive the requested id.
    templateEntity->SetCanRename(false);
    Attach(templateEntity, MakeEntity("Inner"));
    // A plain entity used as the template cannot give the recording type asked for, so no child is
    // made.
    EXPECT_EQ(parent->GetOrCreateChild(GameCoreEntity::IDString("Copy"), recordingType, plain), nullptr);
    GameCoreEntity* copy = parent->GetOrCreateChild(GameCoreEntity::IDString("Copy"), entityType, templateEntity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, templateEntity);
    EXPECT_STREQ(copy->GetId()._GetPtr(), "Copy");
    EXPECT_EQ(copy->GetParent(), parent);
    EXPECT_NE(copy->GetChild("Inner"), nullptr);
    // Existing, Plain, Made and Copy; the two refused calls added nothing.
    EXPECT_EQ(parent->GetChildCount(), 4u);
}

/// The UI's component factory, as the UI manager lends it.
static GameCoreEntity* s_componentParentSeen = nullptr;
// Builds an entity from its type name, gives it the id, and attaches it if a parent component was
// passed. With a null parent the attaching is left to the caller.
static GameCoreEntity* CreateComponentForTest(GameCoreEntity* parentComponent, AsciiString const& typeName,
                                              AsciiString const& id)
{
    // Lets the test see which parent GetOrCreateChild handed over, or that it handed over none.
    s_componentParentSeen = parentComponent;
    GameCoreEntity* made = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(typeName)->Create();
    // The id is set before AddChild, so the child joins its parent under its final id.
    made->SetId(id);
    if (parentComponent != nullptr)
        parentComponent->AddChild(made, HierarchyChangeReason::HIERARCHYCHANGEREASON_GET_OR_CREATE_CHILD);
    return made;
}

TEST_F(EntityHierarchyTest, ComponentTypesAreMadeByTheUILayer)
{
    Internal::UILayerHooks hooks;
    // Recording entities stand in for UI components here.
    hooks.m_componentType = &RecordingEntity::GetTypeInfoStatic();
    hooks.m_createComponent =
        Delegate3<GameCoreEntity*, GameCoreEntity*, AsciiString const&, AsciiString const&>(&CreateComponentForTest);
    // The hooks are shared state that lasts beyond this test, hence the reset to default hooks at
    // the end.
    Internal::SetUILayerHooks(hooks);

    GameCoreEntity* plainParent = MakeEntity("PlainParent");
    GameCoreEntity* made = plainParent->GetOrCreateChild(GameCoreEntity::IDString("Widget"),
                                                         RecordingEntity::GetTypeInfoStatic());
    ASSERT_NE(made, nullptr);
    // The plain parent is not of the component type, so the factory gets null and GetOrCreateChild
    // attaches the result itself.
    EXPECT_EQ(s_componentParentSeen, nullptr);
    EXPECT_EQ(made->GetParent(), plainParent);

    // The entity just made is of the component type. As a parent it is handed to the factory,
    // which then does the attaching.
    GameCoreEntity* componentParent = made;
    GameCoreEntity* inner = componentParent->GetOrCreateChild(GameCoreEntity::IDString("Inner"),
                                                              RecordingEntity::GetTypeInfoStatic());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(s_componentParentSeen, componentParent);
    EXPECT_EQ(inner->GetParent(), componentParent);
    // A count of 1 shows that the child was not attached a second time after the factory had added
    // it.
    EXPECT_EQ(componentParent->GetChildCount(), 1u);
    Internal::SetUILayerHooks(Internal::UILayerHooks());
}

} // namespace EntityHierarchyTestLocal
