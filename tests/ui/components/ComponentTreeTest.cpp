// The component tree: cached flags down the tree, the hierarchy hooks, child order and the rule
// that guards tree changes while the scene updates.
#include "ui/UITestSupport.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

/// Records the hierarchy hooks it receives.
class HookRecorder
{
public:
    // Adds one "label:property" line to the log for each change, in the order the listeners run.
    // The listener stores the recorder and the label as bare pointers, so both must outlive the
    // changes that the component reports.
    void Watch(Component* component, char const* label)
    {
        component->GetOnPropertyChangedEvent().AddListener(
            UIEvent<UIPropertyMapEntryGeneric*, bool&>::Listener([this, label](Component*, UIPropertyMapEntryGeneric* entry, bool&) {
                m_log.push_back(std::string(label) + ":" + entry->GetName().GetValue()._GetPtr());
            }));
    }

    std::vector<std::string> m_log;
};

/// Counts the component-level hooks it receives.
class CountingComponent : public Component
{
public:
    // This hook and the three after it just count and don't call the base class.
    void OnChildAdded(Component*) override { ++m_childAdded; }
    void OnChildRemoved(Component*) override { ++m_childRemoved; }
    void OnDescendantAdded(Component*) override { ++m_descendantAdded; }
    void OnDescendantRemoved(Component*, Component*) override { ++m_descendantRemoved; }
    void OnDataNameChanged(Component* component) override
    {
        ++m_dataNameChanged;
        // Unlike the four hooks above, this one also runs the base handling, so the count is taken
        // without replacing what a component does on a name change.
        Component::OnDataNameChanged(component);
    }

    int m_childAdded = 0;
    int m_childRemoved = 0;
    int m_descendantAdded = 0;
    int m_descendantRemoved = 0;
    int m_dataNameChanged = 0;
};

class ComponentTreeTest : public UIFixture
{
protected:
    // The result has no parent; tests that need a chain attach it themselves with AddChild.
    CountingComponent* MakeCounting(char const* id)
    {
        CountingComponent* component = GameCore::Internal::CreateEntity<CountingComponent>(Component::GetTypeInfoStatic());
        component->SetId(AsciiString(id));
        Track(component);
        return component;
    }

    // Follows the sibling links from the first child, so comparing the result tests the order of
    // the children as well as which ones are there. A parent without children gives an empty list.
    static std::vector<std::string> ChildIds(Component* parent)
    {
        std::vector<std::string> ids;
        for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            ids.push_back(child->GetId()._GetPtr());
        return ids;
    }
};

// The list starts with one name, so that both clearing it and adding to it would show.
TEST_F(ComponentTreeTest, PlainComponentOffersNoDropDownEntries)
{
    Component* component = Make("plain");
    std::vector<AsciiString> names{AsciiString("kept")};
    EXPECT_FALSE(component->GetDropDownSourceEntries(component, AsciiString("textAlignment"), names));
    ASSERT_EQ(1u, names.size());
    EXPECT_STREQ("kept", names[0]._GetPtr());
}

// The child's own flag is set first and has no effect while the parent takes no input. Enabling
// the parent is then enough, without setting the child's flag again.
TEST_F(ComponentTreeTest, ChildUnderParentWithoutInputTakesNoInput)
{
    Component* parent = Make("parent");
    Component* child = Make("child", parent);
    child->SetIsInputEnabled(true);
    EXPECT_FALSE(child->IsParentInputEnabled());
    EXPECT_FALSE(child->IsInputEnabled());
    parent->SetIsInputEnabled(true);
    EXPECT_TRUE(child->IsInputEnabled());
}

TEST_F(ComponentTreeTest, HidingParentTellsOnlyDescendantsWhoseVisibilityChanged)
{
    Component* parent = Make("parent");
    Component* shown = Make("shown", parent);
    Component* hidden = Make("hidden", parent);
    Component* grandchild = Make("grandchild", shown);
    // Hidden before recording starts, so its own change is not logged, and hiding the parent later
    // doesn't alter what it already is.
    hidden->SetVisible(false);
    // Only clones of the type templates report property changes; these are clones.
    HookRecorder recorder;
    recorder.Watch(shown, "shown");
    recorder.Watch(hidden, "hidden");
    recorder.Watch(grandchild, "grandchild");
    parent->SetVisible(false);
    // A component passes the change down before it reports its own.
    EXPECT_EQ((std::vector<std::string>{"grandchild:visible", "shown:visible"}), recorder.m_log);
    EXPECT_FALSE(grandchild->IsVisible());
    // Showing the parent brings back the grandchild, whose own flag was left on, but not the child
    // that was hidden by its own flag.
    parent->SetVisible(true);
    EXPECT_TRUE(grandchild->IsVisible());
    EXPECT_FALSE(hidden->IsVisible());
}

TEST_F(ComponentTreeTest, MovingChildReportsRemovalTwiceAndAdditionOnceAlongBothChains)
{
    CountingComponent* oldGrandparent = MakeCounting("oldGrandparent");
    CountingComponent* oldParent = MakeCounting("oldParent");
    oldGrandparent->AddChild(oldParent, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    CountingComponent* newParent = MakeCounting("newParent");
    Component* child = Make("child", oldParent);
    // Building the old chain has already raised these counters. The removal counters and those of
    // newParent are still 0, since nothing was detached or attached there.
    oldParent->m_childAdded = oldParent->m_descendantAdded = oldGrandparent->m_descendantAdded = 0;

    // The child still sits below oldParent. AddChild takes it out of there itself, which is what
    // raises the removal counts checked next.
    newParent->AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);

    EXPECT_EQ(2, oldParent->m_childRemoved);
    // The double report stays at the level of the direct parent: the descendant hook runs once on
    // oldParent and once on oldGrandparent.
    EXPECT_EQ(1, oldParent->m_descendantRemoved);
    EXPECT_EQ(1, oldGrandparent->m_descendantRemoved);
    EXPECT_EQ(1, newParent->m_childAdded);
    EXPECT_EQ(1, newParent->m_descendantAdded);
    EXPECT_EQ(newParent, child->GetParent());
    EXPECT_TRUE(ChildIds(oldParent).empty());
}

// Inserting c at 99 into a, b puts it last and returns its real index, 2. Moving b to kNoIndex
// then gives a, c, b. Moving the first child to 0 changes nothing, and moving b to 0 gives b, a,
// c.
TEST_F(ComponentTreeTest, InsertPastTheEndAppendsAndMoveToEndReorders)
{
    Component* parent = Make("parent");
    Make("a", parent);
    Component* b = Make("b", parent);
    Component* c = Make("c");
    EXPECT_EQ(2u, parent->InsertChildAt(c, 99, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE));
    parent->MoveChildTo(b, Component::kNoIndex);
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), ChildIds(parent));
    parent->MoveChildTo(parent->GetFirstChild(), 0);
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), ChildIds(parent));
    parent->MoveChildTo(b, 0);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), ChildIds(parent));
}

TEST_F(ComponentTreeTest, ChildIndexSkipsChildrenMarkedForDeletion)
{
    Component* parent = Make("parent");
    Component* doomed = Make("doomed", parent);
    Component* kept = Make("kept", parent);
    GameCore::Internal::MarkEntityForDelete(doomed);
    // The doomed child comes first, so counting it would give 1 for the kept one. Asking for the
    // marked child itself gives kNoIndex.
    EXPECT_EQ(0u, parent->GetChildIndex(kept));
    EXPECT_EQ(0u, kept->GetOrderIndex());
    EXPECT_EQ(Component::kNoIndex, parent->GetChildIndex(doomed));
    // Carries out the pending deletion within the test; doomed must not be used after this.
    GameCore::Internal::FlushEntityDeleteQueue();
}

TEST_F(ComponentTreeTest, OnlyComponentsCanParentComponents)
{
    Component* child = Make("child");
    GameCore::GameCoreEntity* entity = GameCore::GameCoreEntity::GetTypeInfoStatic().CreateNew();
    entity->AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    EXPECT_EQ(nullptr, child->GetParent());
    // The qualified call asks the entity level directly. Both levels hold a view of the parent,
    // and the refused AddChild must leave neither of them set.
    EXPECT_FALSE(child->GameCore::GameCoreEntity::HasParent());
    GameCore::DestroyEntity(entity);
}

TEST_F(ComponentTreeTest, RefusedDetachDuringSceneUpdateLeavesChildUnderItsParent)
{
    Component* screen = MakeScreen("screen");
    Component* child = Make("child", screen);
    Component* other = Make("other", screen);
    // Without this flag the test would also pass if the listener never ran, because the tree would
    // then be unchanged anyway.
    bool tried = false;
    // Re-parent from inside the scene update, without a modify ticket, through a component event.
    screen->GetOnFinishedLoadingEvent().AddListener(UIEvent<bool&>::Listener([&](Component*, bool&) {
        tried = true;
        other->AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }));
    Manager().UpdateScene(1.0f / 60.0f);
    ASSERT_TRUE(tried);
    EXPECT_EQ(screen, child->GetParent());
    // Asks at the entity level too, so that a refusal which undid just one of the two parent links
    // would be noticed.
    EXPECT_EQ(screen, child->GameCore::GameCoreEntity::GetParent());
    // The child must also keep its place before "other"; a detach followed by a new attach at the
    // end would reverse the two.
    EXPECT_EQ((std::vector<std::string>{"child", "other"}), ChildIds(screen));
    EXPECT_TRUE(ChildIds(other).empty());
}

TEST_F(ComponentTreeTest, ModifyTicketPermitsReparentingDuringSceneUpdate)
{
    Component* screen = MakeScreen("screen");
    Component* child = Make("child", screen);
    Component* other = Make("other", screen);
    screen->GetOnFinishedLoadingEvent().AddListener(UIEvent<bool&>::Listener([&](Component*, bool&) {
        // Requested from the screen, an ancestor of both the child and its new parent. The local
        // variable keeps the ticket until the listener ends, so it is still held while AddChild
        // runs.
        SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = screen->RequestModifyDescendantTree();
        // A failure here leaves just the listener, not the test; the move is then skipped and the
        // checks after the update fail as well.
        ASSERT_NE(nullptr, ticket.Get());
        other->AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }));
    Manager().UpdateScene(1.0f / 60.0f);
    EXPECT_EQ(other, child->GetParent());
    EXPECT_EQ((std::vector<std::string>{"other"}), ChildIds(screen));
}

// The child sits below a component that is not part of the screen being updated, so detaching it
// needs no ticket.
TEST_F(ComponentTreeTest, DetachedSubtreesChangeFreelyDuringSceneUpdate)
{
    Component* loose = Make("loose");
    Component* child = Make("child", loose);
    Component* screen = MakeScreen("screen");
    screen->GetOnFinishedLoadingEvent().AddListener(
        UIEvent<bool&>::Listener([&](Component*, bool&) { child->DetachFromParent(); }));
    Manager().UpdateScene(1.0f / 60.0f);
    EXPECT_EQ(nullptr, child->GetParent());
    // The detached child no longer goes with its former parent, so it is handed to the fixture
    // separately.
    Track(child);
}

// An entity created directly stays silent, whereas its clone reports changes. Make returns such a
// reporting component, which the tests that listen for changes depend on.
TEST_F(ComponentTreeTest, TemplatesAreSilentAndTheirClonesReportChanges)
{
    Component* clone = Make("clone");
    EXPECT_TRUE(clone->GetNotifyPropertyChanges());
    Component* original = GameCore::Internal::CreateEntity<Component>(Component::GetTypeInfoStatic());
    Track(original);
    EXPECT_FALSE(original->GetNotifyPropertyChanges());
    Component* copy = original->CloneComponent();
    ASSERT_NE(nullptr, copy);
    Track(copy);
    EXPECT_TRUE(copy->GetNotifyPropertyChanges());
}

TEST_F(ComponentTreeTest, DataNameChangeOfLoadedComponentReachesParentTwice)
{
    CountingComponent* parent = MakeCounting("parent");
    Component* child = Make("child", parent);
    UIPropertyMapEntry<AsciiString>* entry = nullptr;
    ASSERT_TRUE(child->GetPropertyMap().SetOrCreateProperty(UIPropertyMapEntryGeneric::Name("dataname"), AsciiString("a"),
                                                            entry));
    child->FinalLoad();
    // Cleared after FinalLoad, so that just the change made by the next line is counted: one
    // SetValue, two reports to the parent.
    parent->m_dataNameChanged = 0;
    entry->SetValue(AsciiString("b"));
    EXPECT_EQ(2, parent->m_dataNameChanged);
}

// The target depends on which properties exist. With neither, the value is dropped without an
// error; with a texture alone, it goes there; once a text exists too, the text takes it and the
// texture keeps "icon.png".
TEST_F(ComponentTreeTest, DataNameValueFillsTextOrTexture)
{
    Component* component = Make("label");
    component->SetDataNameValue(AsciiString("ignored"));
    UIPropertyMapEntry<AsciiString>* texture = nullptr;
    component->GetPropertyMap().SetOrCreateProperty(UIPropertyMapEntryGeneric::Name("texture"), AsciiString(), texture);
    component->SetDataNameValue(AsciiString("icon.png"));
    EXPECT_STREQ("icon.png", texture->GetValue()._GetPtr());
    UIPropertyMapEntry<AsciiString>* text = nullptr;
    component->GetPropertyMap().SetOrCreateProperty(UIPropertyMapEntryGeneric::Name("text"), AsciiString(), text);
    component->SetDataNameValue(AsciiString("Hello"));
    EXPECT_STREQ("Hello", text->GetValue()._GetPtr());
    EXPECT_STREQ("icon.png", texture->GetValue()._GetPtr());
}

} // namespace
