// Change tags, final load, finished loading and deferred destruction.
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

class ComponentLifeCycleTest : public UIFixture
{
};

TEST_F(ComponentLifeCycleTest, ComponentWithoutParentTurnsItsFirstTagsIntoMinusOne)
{
    Component* component = Make("alone");
    EXPECT_TRUE(component->IsVisible());
    EXPECT_TRUE(component->IsUpdating());
    // With no parent to take tags from, the first update leaves -1 in the transform, clipping and
    // data channels alike.
    component->UpdateChangeTags();
    EXPECT_EQ(-1, component->GetTransformChangeTag());
    EXPECT_EQ(-1, component->GetClippingChangeTag());
    EXPECT_EQ(-1, component->GetDataChangeTag());
}

TEST_F(ComponentLifeCycleTest, ParentChangeReachesChildOnceThenSettles)
{
    Component* top = Make("top");
    Component* parent = Make("parent", top);
    Component* child = Make("child", parent);
    // Updates must run from the top down, because each component compares itself with the tags its
    // parent holds at that moment.
    top->UpdateChangeTags();
    parent->UpdateChangeTags();
    child->UpdateChangeTags();
    EXPECT_TRUE(child->IsTransformChanged());
    EXPECT_TRUE(child->IsClippingChanged());
    EXPECT_TRUE(child->IsDataChanged());
    // Kept to show that the child settles: it is neither 0 nor the parentless -1, and a further
    // update with an unchanged parent leaves it alone.
    i32 settled = child->GetTransformChangeTag();
    EXPECT_NE(0, settled);
    EXPECT_NE(-1, settled);
    child->UpdateChangeTags();
    EXPECT_EQ(settled, child->GetTransformChangeTag());
    // A child attached anew refreshes every channel at its next update.
    Component* other = Make("other", top);
    // The new parent is updated before the child joins it, so the change seen on the child comes
    // from the attachment.
    other->UpdateChangeTags();
    other->AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    child->UpdateChangeTags();
    EXPECT_TRUE(child->IsTransformChanged());
    EXPECT_NE(settled, child->GetTransformChangeTag());
}

/// Consumes its data channel the way a data-bound widget does.
class DataConsumer : public Component
{
public:
    // Clears the flag only. The copy of the parent's tag stays, so the next update finds nothing
    // new and does not raise the flag again.
    void ConsumeData() { SetDataChanged(false); }
};

TEST_F(ComponentLifeCycleTest, ChildKeepsCopiesOfItsParentsTagsAndItsConsumerClearsTheDataFlag)
{
    Component* parent = Make("parent");
    DataConsumer* child = MakeUnder<DataConsumer>(parent, "child");
    // A newly attached child starts with 1 in its three parent copies. Its first update after the
    // parent's replaces them with the parent's current tags.
    EXPECT_EQ(1, child->GetParentTransformChangeTag());
    EXPECT_EQ(1, child->GetParentClippingChangeTag());
    EXPECT_EQ(1, child->GetParentDataChangeTag());
    parent->UpdateChangeTags();
    child->UpdateChangeTags();
    EXPECT_EQ(parent->GetTransformChangeTag(), child->GetParentTransformChangeTag());
    EXPECT_EQ(parent->GetDataChangeTag(), child->GetParentDataChangeTag());
    // The clipping channel refreshes with the transform: its copy follows the parent's too.
    EXPECT_EQ(parent->GetClippingChangeTag(), child->GetParentClippingChangeTag());
    ASSERT_TRUE(child->IsDataChanged());
    child->ConsumeData();
    EXPECT_FALSE(child->IsDataChanged());
    child->UpdateChangeTags();
    EXPECT_FALSE(child->IsDataChanged());
}

TEST_F(ComponentLifeCycleTest, LayerNameFromNumberWhenEmptyAndNumberFromNameWhenGiven)
{
    Component* numbered = Make("numbered");
    numbered->FinalLoad();
    EXPECT_STREQ("< use parent >", numbered->GetPropertyPtr(AsciiString("layerName"))->GetValueAsString()._GetPtr());
    Component* named = Make("named");
    // A valid number is set beside the unknown name to show which one wins: the name is looked up,
    // is not found, and turns the 4 into -1.
    named->GetPropertyPtr(AsciiString("layer"))->SetValueFromString("4");
    named->GetPropertyPtr(AsciiString("layerName"))->SetValueFromString("Unknown layer");
    named->FinalLoad();
    // A name the project does not know inherits.
    EXPECT_EQ(-1, named->GetDrawLayer());
}

TEST_F(ComponentLifeCycleTest, FullFinalLoadFinishesInvisibleAndDisabledSubtrees)
{
    Component* parent = Make("parent");
    Component* hidden = Make("hidden", parent);
    Component* disabled = Make("disabled", parent);
    // Sits below the hidden component, so it loads only if the recursion goes on through an
    // invisible parent.
    Component* deep = Make("deep", hidden);
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    // This overload has no text list and does not filter: hidden and disabled components load as
    // well. The overload that takes the list does filter.
    parent->FinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_RECURSIVE);
    EXPECT_TRUE(deep->GetFinishedLoading());
    EXPECT_TRUE(disabled->GetFinishedLoading());
}

TEST_F(ComponentLifeCycleTest, FilteredFinalLoadLeavesInvisibleAndDisabledComponentsUnloaded)
{
    std::vector<Component*> texts;
    Component* hidden = Make("hidden");
    hidden->SetVisible(false);
    // The recursive flag alone does not admit an invisible component, and below, the invisible
    // flag does not admit a disabled one.
    hidden->FinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_RECURSIVE, texts);
    EXPECT_FALSE(hidden->GetFinishedLoading());
    Component* disabled = Make("disabled");
    disabled->SetEnabled(false);
    disabled->FinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_INCLUDE_INVISIBLE, texts);
    EXPECT_FALSE(disabled->GetFinishedLoading());
    // A skipped load leaves the component unfinished, so a later call with the right flag can
    // still complete it.
    hidden->FinalLoad(QuoinUI::LoadContentFlags::LOADCONTENT_INCLUDE_INVISIBLE, texts);
    EXPECT_TRUE(hidden->GetFinishedLoading());
}

TEST_F(ComponentLifeCycleTest, FinishedLoadingFiresOnceAndStampsResetValues)
{
    Component* component = Make("c");
    int fired = 0;
    component->GetOnFinishedLoadingEvent().AddListener(UIEvent<bool&>::Listener([&](Component*, bool&) { ++fired; }));
    // Hidden before loading, so that invisible becomes the value stored for resets.
    // ResetComponent() later returns to it, although the component was shown in between.
    component->SetVisible(false);
    component->FinalLoad();
    // The second load must not raise the event again; the counter stays at 1.
    component->FinalLoad();
    EXPECT_EQ(1, fired);
    component->SetVisible(true);
    component->ResetComponent();
    EXPECT_FALSE(component->IsVisible());
}

TEST_F(ComponentLifeCycleTest, DeletionDuringSceneUpdateWaitsForItsEnd)
{
    Component* screen = MakeScreen("screen");
    Component* victim = Make("victim", screen);
    // The raw pointer dangles once the update has deleted the component, so afterwards only this
    // weak pointer is asked.
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> watch(victim);
    bool markedDuringUpdate = false;
    screen->GetOnFinishedLoadingEvent().AddListener(UIEvent<bool&>::Listener([&](Component*, bool&) {
        // The listener runs inside UpdateScene(), where deletion only marks the component. It can
        // therefore still be read on the next line, and it is gone when the update returns.
        Manager().DeleteComponent(victim);
        markedDuringUpdate = victim->IsMarkedForDeletion();
    }));
    Manager().UpdateScene(1.0f / 60.0f);
    EXPECT_TRUE(markedDuringUpdate);
    EXPECT_EQ(nullptr, watch.Get());
    EXPECT_EQ(nullptr, screen->GetFirstChild());
}

TEST_F(ComponentLifeCycleTest, ClearChildrenDeletesEveryChildAtOnceOutsideUpdates)
{
    Component* parent = Make("parent");
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> a(Make("a", parent));
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> b(Make("b", parent));
    // Outside a scene update nothing is deferred: both weak pointers are empty right after the
    // call, without a flush.
    parent->ClearChildren();
    EXPECT_EQ(nullptr, a.Get());
    EXPECT_EQ(nullptr, b.Get());
}

TEST_F(ComponentLifeCycleTest, GuardWordsHoldWhileAlive)
{
    EXPECT_TRUE(Make("c")->HeapCheck());
}

TEST_F(ComponentLifeCycleTest, ComponentDestroyedBeforeItsTicketClearsIt)
{
    Component* component = Make("c");
    // The smart pointer keeps the ticket alive beyond the component. Destroying the component has
    // to clear the ticket's pointer back to it, or the ticket would refer to a dead component.
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = component->RequestModifyDescendantTree();
    ASSERT_NE(nullptr, ticket.Get());
    GameCore::DestroyEntity(component);
    EXPECT_EQ(nullptr, ticket->GetComponent());
}

} // namespace
