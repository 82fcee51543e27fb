/*
 * Checks GameCoreEntity through small trees of entities that the tests build and then probe. The
 * fixture's MakeEntity and MakeRecording create the entities and Attach links them; state is read
 * back from the entities themselves, while hook calls are read from a log that the recording
 * entities share. That log is one static list, so a test that compares it clears it once its own
 * set-up is done and only the calls under test remain. Two further entity classes put new entities
 * into a tree during loading or construction, which plain entities don't do.
 */
#include "GameCoreTestSupport.h"

#include "core/runtime/Timing.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "gamecore/EntityEventBase.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/IPropertyEntityGetter.h"
#include "gamecore/SceneRoot.h"

#include <functional>
#include <string>
#include <vector>

namespace GameCoreEntityTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;
using GameCoreTestSupport::RecordingEntity;

class GameCoreEntityTest : public GameCoreFixture
{
protected:
    // Gives the list by reference, so tests can clear it as well as compare it.
    static std::vector<std::string>& Log() { return RecordingEntity::Log(); }
};

TEST_F(GameCoreEntityTest, SetIdRenamesOnlyWhenTheTextDiffersAndRenamingIsOn)
{
    // One rename attempt on an entity called "Foo": the inputs come first, then the id and the
    // notification expected afterwards.
    struct Case
    {
        char const* m_newId;
        bool m_canRename;
        // Marks the entity for deletion before the rename. The id still changes then, but
        // OnIdChanged stays silent.
        bool m_marked;
        char const* m_resultId;
        bool m_notified;
    };
    // The comparison is case-sensitive: "FOO" replaces "Foo" and notifies, while "Foo" over "Foo"
    // does nothing. With renaming off, "Bar" is dropped and the id stays "Foo".
    Case const cases[] = {
        {"Foo", true, false, "Foo", false},
        {"FOO", true, false, "FOO", true},
        {"Bar", true, false, "Bar", true},
        {"Bar", false, false, "Foo", false},
        {"Bar", true, true, "Bar", false},
    };
    for (Case const& entry : cases)
    {
        // A fresh entity for each row, since a rename in one row would change the starting id of
        // the next.
        RecordingEntity* entity = MakeRecording("Foo");
        entity->SetCanRename(entry.m_canRename);
        if (entry.m_marked)
            entity->SetMarkedForDeletionInternal();
        Log().clear();
        entity->SetId(AsciiString(entry.m_newId));
        EXPECT_STREQ(entity->GetId()._GetPtr(), entry.m_resultId) << entry.m_newId;
        std::vector<std::string> expected;
        // The recorder puts the entity's current id in front, so the second row expects
        // "FOO:OnIdChanged(Foo)". This pins the order too: the new id is stored before the hook
        // runs, and the old one arrives as the argument.
        if (entry.m_notified)
            expected.push_back(std::string(entry.m_resultId) + ":OnIdChanged(Foo)");
        EXPECT_EQ(Log(), expected) << entry.m_newId;
    }
}

TEST_F(GameCoreEntityTest, IdentityAndTypeQueries)
{
    GameCoreEntity* entity = MakeEntity("Foo");
    EXPECT_STREQ(entity->GetType()._GetPtr(), "GameCoreEntity");
    EXPECT_EQ(entity->GetHash(), AsciiString("Foo").Hash());
    EXPECT_TRUE(entity->IsInstanceOf(GameCoreEntity::GetTypeInfoStatic()));
    EXPECT_FALSE(entity->IsInstanceOf(SceneRoot::GetTypeInfoStatic()));
    RecordingEntity* recording = MakeRecording("Rec");
    // The type info of RecordingEntity names GameCoreEntity as its base, so a derived entity also
    // counts as an instance of the base.
    EXPECT_TRUE(recording->IsInstanceOf(GameCoreEntity::GetTypeInfoStatic()));
    // Compares addresses, not names: a class has a single type info object, and entities point at
    // it.
    EXPECT_EQ(recording->GetTypeInfo(), &RecordingEntity::GetTypeInfoStatic());
    EXPECT_TRUE(entity->HasProperty(AsciiString("enabled")));
    EXPECT_TRUE(entity->HasProperty(AsciiString("isPickable")));
    // The lookup by name must give the very entry that the accessor returns, so a change made
    // through one is seen through the other. An unknown name gives null.
    EXPECT_EQ(entity->GetPropertyPtr(AsciiString("enabled")), entity->GetEnabledEntry());
    EXPECT_EQ(entity->GetPropertyPtr(AsciiString("missing")), nullptr);
}

TEST_F(GameCoreEntityTest, BuiltInPropertiesLeadTheMapAndFillTheClassPrototype)
{
    GameCoreEntity* entity = MakeEntity("Props");
    UIPropertyMap const& map = entity->GetPropertyMap();
    // Stops the test on a wrong count, because the next lines read the first two elements of the
    // map directly.
    ASSERT_EQ(map.GetCount(), 2u);
    EXPECT_STREQ(map.Begin()->m_name.GetValue()._GetPtr(), "enabled");
    EXPECT_STREQ((map.Begin() + 1)->m_name.GetValue()._GetPtr(), "isPickable");
    EXPECT_TRUE(entity->GetEnabledEntry()->GetValue());
    EXPECT_TRUE(entity->GetIsPickableEntry()->GetValue());
    // Both start as their own backup, so a reset before any stamp keeps them true.
    EXPECT_TRUE(entity->GetEnabledEntry()->GetBackupValue());

    UIPropertyMapPrototype& prototype = Internal::GetPropertyMapPrototype<GameCoreEntity>();
    ASSERT_EQ(prototype.size(), 2u);
    EXPECT_STREQ(prototype[0].m_name.GetValue()._GetPtr(), "enabled");
    // The prototype belongs to the class and not to one entity, so it holds the property names
    // with no entry behind them.
    EXPECT_EQ(prototype[0].m_entry, nullptr);

    // A filled prototype is left as it is.
    UIPropertyMapPrototype filled(1);
    // The vector already holds one blank element. Had the call filled it regardless, the size
    // would no longer be 1.
    entity->InitPropertyMapPrototype(filled);
    EXPECT_EQ(filled.size(), 1u);
}

TEST_F(GameCoreEntityTest, FlagsStartAsANewEntitysAndFollowTheirSetters)
{
    GameCoreEntity* entity = MakeEntity("Flags");
    EXPECT_TRUE(entity->GetCanDelete());
    EXPECT_TRUE(entity->GetCanRename());
    EXPECT_TRUE(entity->GetCloneEnabled());
    EXPECT_TRUE(entity->IsExplicit());
    EXPECT_FALSE(entity->IsMarkedForDeletion());
    EXPECT_FALSE(entity->GetFinishedLoading());
    // These three start as true, so setting them to false is what shows that the setters take
    // effect.
    entity->SetCanDelete(false);
    entity->SetCanRename(false);
    entity->SetExplicit(false);
    EXPECT_FALSE(entity->GetCanDelete());
    EXPECT_FALSE(entity->GetCanRename());
    EXPECT_FALSE(entity->IsExplicit());
}

TEST_F(GameCoreEntityTest, DisablingAnAncestorDisablesEveryValidDescendant)
{
    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* child = MakeEntity("Child");
    GameCoreEntity* leaf = MakeEntity("Leaf");
    Attach(root, child);
    Attach(child, leaf);
    EXPECT_TRUE(leaf->IsEnabled());

    // Only the root is set. The child and the leaf keep their own setting and are disabled through
    // the chain of parents.
    root->SetEnabled(false);
    EXPECT_FALSE(root->IsEnabled());
    EXPECT_FALSE(child->IsEnabled());
    EXPECT_FALSE(leaf->IsEnabled());

    // Re-enabling a child below a disabled parent leaves it disabled until the parent is.
    child->SetEnabled(false);
    child->SetEnabled(true);
    EXPECT_FALSE(child->IsEnabled());
    EXPECT_FALSE(leaf->GetIsEnabled());
    // SetIsEnabled and GetIsEnabled are mixed with SetEnabled and IsEnabled on purpose of
    // coverage: both pairs must act on the same state. The child's own setting is true again by
    // now, so enabling the root is enough to bring back the whole chain.
    root->SetIsEnabled(true);
    EXPECT_TRUE(child->IsEnabled());
    EXPECT_TRUE(leaf->IsEnabled());
}

TEST_F(GameCoreEntityTest, EnabledStateSurvivesDetachUntilReattachedBelowAnEnabledParent)
{
    GameCoreEntity* disabledParent = MakeEntity("Off");
    GameCoreEntity* enabledParent = MakeEntity("On");
    GameCoreEntity* entity = MakeEntity("Entity");
    EXPECT_TRUE(entity->IsEnabled());
    disabledParent->SetEnabled(false);
    Attach(disabledParent, entity);
    EXPECT_FALSE(entity->IsEnabled());
    // Detaching doesn't work the state out again: the entity stays disabled although no disabled
    // parent is above it. Attaching it below "On" is what refreshes the state.
    entity->DetachFromParent();
    EXPECT_FALSE(entity->IsEnabled());
    Attach(enabledParent, entity);
    EXPECT_TRUE(entity->IsEnabled());
}

TEST_F(GameCoreEntityTest, EnabledChangeReachesOnlyEntitiesWhoseStateChanges)
{
    RecordingEntity* root = MakeRecording("Root");
    RecordingEntity* off = MakeRecording("Off");
    RecordingEntity* below = MakeRecording("Below");
    Attach(root, off);
    Attach(off, below);
    // Disables Below as well, through its parent. Clearing the log afterwards drops the lines this
    // step produced.
    off->SetEnabled(false);
    Log().clear();
    root->SetEnabled(false);
    // Off and Below were disabled already: only the root hears of the change.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Root:OnPropertyChanged(enabled)"}));
}

TEST_F(GameCoreEntityTest, RecursiveFinishLoadingRunsOncePerEntity)
{
    RecordingEntity* root = MakeRecording("Root");
    RecordingEntity* child = MakeRecording("Child");
    Attach(root, child);
    Log().clear();
    root->FinishLoading(true);
    // The repeated call must add nothing to the log, since both entities have finished loading by
    // then.
    root->FinishLoading(true);
    // An entity runs both of its own hooks before its children are visited, so the two Root lines
    // come ahead of the Child lines.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Root:OnFinishedLoading", "Root:PostLoad", "Child:OnFinishedLoading",
                                               "Child:PostLoad"}));
    EXPECT_TRUE(child->GetFinishedLoading());
}

/// Adds a sibling after itself while it finishes loading.
class GrowingEntity : public RecordingEntity
{
public:
    // Needs a parent, because the new entity is added through GetParent() without a null check.
    // The base version runs first, so the "PostLoad" line is logged before the parent's
    // "OnChildAdded".
    void PostLoad() override
    {
        RecordingEntity::PostLoad();
        GameCoreEntity* grown = GameCoreEntity::GetTypeInfoStatic().CreateNew();
        grown->SetId(AsciiString("Grown"));
        // The parent's child list grows here while the parent's recursive FinishLoading is still
        // working through it. That walk must cope with a changing list and must also reach the new
        // last child.
        GetParent()->AddChild(grown, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
};

TEST_F(GameCoreEntityTest, RecursiveFinishLoadingReachesChildrenAddedWhileLoading)
{
    RecordingEntity* root = MakeRecording("Root");
    // GrowingEntity has no type info of its own, so it is created directly with that of
    // RecordingEntity; CreateNew on that type info would make a plain RecordingEntity.
    GrowingEntity* growing = Internal::CreateEntity<GrowingEntity>(RecordingEntity::GetTypeInfoStatic());
    growing->SetId(AsciiString("Growing"));
    Attach(root, growing);
    Log().clear();
    root->FinishLoading(true);
    GameCoreEntity* grown = root->GetChild(AsciiString("Grown"));
    ASSERT_NE(grown, nullptr);
    // Grown is a plain GameCoreEntity and writes nothing to the log, so its flag is the evidence
    // that loading reached it.
    EXPECT_TRUE(grown->GetFinishedLoading());
    // The 0 in the last line is the numeric value of HIERARCHYCHANGEREASON_NONE, the reason passed
    // to AddChild.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Root:OnFinishedLoading", "Root:PostLoad", "Growing:OnFinishedLoading",
                                               "Growing:PostLoad", "Root:OnChildAdded(Grown,0)"}));
}

TEST_F(GameCoreEntityTest, EditorVisibilityFollowsTheAncestors)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* child = MakeEntity("Child");
    Attach(parent, child);
    EXPECT_TRUE(child->IsEditorVisible());
    // Only the parent is switched. The child's answer changes both times without a call on the
    // child, so it must take its parent into account.
    parent->SetEditorVisible(false);
    EXPECT_FALSE(parent->IsEditorVisible());
    EXPECT_FALSE(child->IsEditorVisible());
    parent->SetEditorVisible(true);
    EXPECT_TRUE(child->IsEditorVisible());
}

TEST_F(GameCoreEntityTest, SavedStateTravelsUpWhenSetAndDownWhenCleared)
{
    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* child = MakeEntity("Child");
    GameCoreEntity* leaf = MakeEntity("Leaf");
    Attach(root, child);
    Attach(child, leaf);
    // Marks the chain upwards: leaf, child and root all become unsaved from this one call.
    leaf->SetUnsaved();
    EXPECT_TRUE(root->IsUnsaved());
    EXPECT_TRUE(child->IsUnsaved());
    // Saving works in the other direction, so clearing the root clears the leaf two levels below.
    root->SetSaved();
    EXPECT_FALSE(leaf->IsUnsaved());
    EXPECT_FALSE(root->IsUnsaved());
}

TEST_F(GameCoreEntityTest, QuickButtonOneIsTheEnabledState)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* entity = MakeEntity("Entity");
    Attach(parent, entity);
    EXPECT_TRUE(entity->GetQuickButtonState(Editor::QuickButton::QUICKBUTTON_ENABLED));
    parent->SetEnabled(false);
    // Both sides are false here, because the disabled parent disables the entity too. The button
    // shows the effective state, not the entity's own setting, which is still true.
    EXPECT_EQ(entity->GetQuickButtonState(Editor::QuickButton::QUICKBUTTON_ENABLED), entity->IsEnabled());
    EXPECT_EQ(entity->GetPropertyForQuickButton(Editor::QuickButton::QUICKBUTTON_ENABLED), entity->GetEnabledEntry());
    // Value 2 is not the enabled button, so the property query falls back to null and the state
    // query to false.
    Editor::QuickButton::Type other = static_cast<Editor::QuickButton::Type>(2);
    EXPECT_EQ(entity->GetPropertyForQuickButton(other), nullptr);
    EXPECT_FALSE(entity->GetQuickButtonState(other));
}

TEST_F(GameCoreEntityTest, CloneSkipsChildrenThatAreNotCloneEnabled)
{
    GameCoreEntity* original = MakeEntity("Original");
    GameCoreEntity* kept = MakeEntity("Kept");
    GameCoreEntity* skipped = MakeEntity("Skipped");
    Attach(original, kept);
    Attach(original, skipped);
    // Gives the skipped child a child of its own. The copy's child count of 1 then shows that the
    // whole branch is left out and that its children aren't moved up a level.
    Attach(skipped, MakeEntity("UnderSkipped"));
    original->SetEnabled(false);
    // Not carried over by a clone: the copy can be renamed again, whereas the disabled state set
    // on the line before is copied.
    original->SetCanRename(false);

    GameCoreEntity* copy = nullptr;
    skipped->SetCloneEnabled(false);
    copy = original->Clone();
    // Registered before the assertions, because a failed ASSERT leaves the test at once and would
    // skip anything after it.
    Track(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetId()._GetPtr(), "Original");
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_FALSE(copy->GetFinishedLoading());
    EXPECT_TRUE(copy->GetCanRename());
    EXPECT_FALSE(copy->GetEnabledEntry()->GetValue());
    EXPECT_EQ(copy->GetChildCount(), 1u);
    EXPECT_NE(copy->GetChild(AsciiString("Kept")), nullptr);
    EXPECT_EQ(copy->GetChild(AsciiString("Skipped")), nullptr);

    // The flag counts for the entity being cloned as well as for its children, and the result is
    // then null.
    original->SetCloneEnabled(false);
    EXPECT_EQ(original->Clone(), nullptr);
}

TEST_F(GameCoreEntityTest, CloneOfAMarkedEntityIsRefused)
{
    GameCoreEntity* entity = MakeEntity("Marked");
    // With deletes deferred, DestroyEntity marks the entity but leaves the object alive, so
    // calling Clone on it is still valid. TearDown turns deferral off and flushes the queue.
    s_deferDeletes = true;
    DestroyEntity(entity);
    EXPECT_EQ(entity->Clone(), nullptr);
}

/// A class whose constructor already makes a child "Inner".
class WithInnerChild : public GameCoreEntity
{
public:
    // Links the type info to the C++ class: the type info owns the way to create entities, and
    // Create builds one that carries this same type info.
    class Builder : public Entities::EntityBuilderGeneric
    {
    public:
        Builder() : EntityBuilderGeneric("WithInnerChild") {}
        GameCoreEntity* Create() override
        {
            return Internal::CreateEntity<WithInnerChild>(WithInnerChild::GetTypeInfoStatic());
        }
        UIComponentTypeInfo* GetTypeInfo() const override { return &WithInnerChild::GetTypeInfoStatic(); }
    };

    static UIComponentTypeInfo& GetTypeInfoStatic()
    {
        // Made on the first call and shared from then on. The Builder constructor must not call
        // GetTypeInfoStatic, since re-entering the initialisation of a function static is
        // undefined behaviour.
        static UIComponentTypeInfo s_typeInfo(AsciiString("WithInnerChild"), QuoinUI::GenerateCustomTypeId(), 4,
                                              UIComponentTypeInfo::TypeCapabilities{1, 1},
                                              &GameCoreEntity::GetContracts, &GameCoreEntity::GetTypeInfoStatic(),
                                              new Builder());
        return s_typeInfo;
    }

    WithInnerChild()
    {
        SetTypeInfo(&GetTypeInfoStatic());
        GameCoreEntity* inner = GameCoreEntity::GetTypeInfoStatic().CreateNew();
        inner->SetId(AsciiString("Inner"));
        // Virtual calls made from a constructor stop at the class under construction, so a class
        // derived from this one would not get its own hooks called for this child.
        AddChild(inner, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
};

TEST_F(GameCoreEntityTest, CloneUpdatesAChildTheConstructorAlreadyMade)
{
    GameCoreEntity* original = WithInnerChild::GetTypeInfoStatic().CreateNew();
    original->SetId(AsciiString("Holder"));
    Track(original);
    // Moves Inner away from the enabled state the constructor gives it. Without this, a clone that
    // ignored the existing child would look the same as one that updated it.
    original->GetChild(AsciiString("Inner"))->SetEnabled(false);

    GameCoreEntity* copy = original->Clone();
    Track(copy);
    ASSERT_NE(copy, nullptr);
    // A count of 1 shows that the copy's own Inner was reused. Adding the original's child as a
    // new one would have given two children.
    EXPECT_EQ(copy->GetChildCount(), 1u);
    GameCoreEntity* inner = copy->GetChild(AsciiString("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->GetEnabledEntry()->GetValue());
}

TEST_F(GameCoreEntityTest, CloneEventsCopiesTextsIntoOwnedEvents)
{
    GameCoreEntity* source = MakeEntity("Source");
    EntityEventBase* event = new EntityEventBase();
    event->SetText(AsciiString("DoThing"));
    // The second argument hands the event to the slot as its owner, so the test doesn't delete it.
    source->GetOrAddEvent(AsciiString("OnPress")).SetEventPtr(event, true);
    source->GetOrAddEvent(AsciiString("OnEmpty"));

    GameCoreEntity* copy = source->Clone();
    Track(copy);
    ASSERT_EQ(copy->GetEvents().size(), 2u);
    EntityEventMappingInfo* pressed = copy->FindEvent(AsciiString("OnPress"));
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(pressed->GetEventPtr(), nullptr);
    // The copy needs an event object of its own. Two owning slots that shared one pointer would
    // both try to delete it.
    EXPECT_NE(pressed->GetEventPtr(), event);
    EXPECT_TRUE(pressed->IsOwned());
    EXPECT_STREQ(pressed->GetEventPtr()->GetText()._GetPtr(), "DoThing");
    EntityEventMappingInfo* empty = copy->FindEvent(AsciiString("OnEmpty"));
    ASSERT_NE(empty, nullptr);
    // The source slot was never given an event, yet the copy's slot gets one with empty text.
    ASSERT_NE(empty->GetEventPtr(), nullptr);
    EXPECT_TRUE(empty->GetEventPtr()->GetText().IsEmpty());
}

TEST_F(GameCoreEntityTest, SettingAnEventSlotToItsOwnEventKeepsIt)
{
    EntityEventMappingInfo slot;
    EntityEventBase* event = new EntityEventBase();
    event->SetText(AsciiString("Kept"));
    slot.SetEventPtr(event, true);
    // A slot that deleted its old event before storing the new pointer would be left with a
    // dangling one here, because both are the same object.
    slot.SetEventPtr(event, true);
    EXPECT_STREQ(slot.GetEventPtr()->GetText()._GetPtr(), "Kept");
}

class CountingGetter : public IPropertyEntityGetter
{
public:
    // Counts the calls, so a getter registered twice would show up as 2 after one PrepareToSave.
    void PrepareToSave() override { ++m_prepared; }
    int m_prepared = 0;
};

TEST_F(GameCoreEntityTest, DirectGettersRegisterOnceAndPrepareToSave)
{
    GameCoreEntity* entity = MakeEntity("Target");
    CountingGetter getter;
    entity->AddDirectGetter(&getter);
    entity->AddDirectGetter(&getter);
    entity->PrepareToSave();
    EXPECT_EQ(getter.m_prepared, 1);
    // The getter lives on the stack of this test while the entity lasts until TearDown, so it is
    // taken off before the test ends. The second removal returns false because a single
    // registration existed.
    EXPECT_TRUE(entity->RemoveDirectGetter(&getter));
    EXPECT_FALSE(entity->RemoveDirectGetter(&getter));
    entity->PrepareToSave();
    EXPECT_EQ(getter.m_prepared, 1);
}

TEST_F(GameCoreEntityTest, DebugStrNamesTypeAndId)
{
    GameCoreEntity* entity = MakeEntity("Foo");
    Json::Value debug = entity->GetDebugStr();
    EXPECT_EQ(debug["type"].asString(), "GameCoreEntity");
    // The body must be an object before it can be indexed by a member name.
    ASSERT_TRUE(debug["body"].isObject());
    EXPECT_EQ(debug["body"]["id"].asString(), "Foo");
}

TEST_F(GameCoreEntityTest, ChildIdsStayUniqueAmongSiblings)
{
    struct Case
    {
        // Ids given to siblings that are attached one after another to the same parent.
        std::vector<char const*> m_ids;
        char const* m_last;
    };
    // A clash adds the first free number: the third "Button" finds "Button_1" taken and becomes
    // "Button_2". An ending of pure digits is replaced, so "Item_7" becomes "Item_1". Endings such
    // as "_x7" and "_+1" aren't pure digits, so they stay and "_1" is added behind them.
    Case const cases[] = {
        {{"Button", "Button"}, "Button_1"},
        {{"Button", "Button", "Button"}, "Button_2"},
        {{"Item_7", "Item_7"}, "Item_1"},
        {{"Item_x7", "Item_x7"}, "Item_x7_1"},
        {{"Item_+1", "Item_+1"}, "Item_+1_1"},
        {{"Solo"}, "Solo"},
    };
    for (Case const& entry : cases)
    {
        GameCoreEntity* parent = MakeEntity("Parent");
        GameCoreEntity* last = nullptr;
        for (char const* id : entry.m_ids)
        {
            // The entity has no parent yet and keeps the requested id. The clash is settled in
            // Attach, once there are siblings to compare with.
            last = MakeEntity(id);
            Attach(parent, last);
        }
        EXPECT_STREQ(last->GetId()._GetPtr(), entry.m_last) << entry.m_ids[0];
    }
}

TEST_F(GameCoreEntityTest, AttachingAnAncestorBelowItsDescendantIsRefused)
{
    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* child = MakeEntity("Child");
    Attach(root, child);
    // Would close a loop between root and child, and any walk up the parents would never end.
    // Attaching root to itself is the shortest form of the same loop.
    Attach(child, root);
    EXPECT_EQ(root->GetParent(), nullptr);
    Attach(root, root);
    EXPECT_EQ(root->GetParent(), nullptr);
    // The largest 32-bit value stands for "not inserted", since a valid call returns the child's
    // index.
    EXPECT_EQ(child->InsertChildAt(root, 0, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE), 0xFFFFFFFFu);
}

TEST_F(GameCoreEntityTest, HooksRunInOrderOnAttachAndDetach)
{
    RecordingEntity* parent = MakeRecording("Parent");
    RecordingEntity* child = MakeRecording("Child");
    RecordingEntity* leaf = MakeRecording("Leaf");
    // Linked before the log is cleared, so the leaf's own attachment isn't part of the comparison.
    Attach(child, leaf);
    Log().clear();
    parent->AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_BUNDLE_MANAGER);
    child->DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_LOADER);
    // The parent is told before the child on both moves. The leaf hears nothing when its parent is
    // attached, but on detach it is told ahead of Child. The numbers 6 and 5 are the values of the
    // two reasons passed in.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Parent:OnChildAdded(Child,6)", "Child:OnAddedToParent(Parent,6)",
                                               "Parent:OnChildRemoved(Child,5)", "Leaf:OnRemovedFromParent(Parent,5)",
                                               "Child:OnRemovedFromParent(Parent,5)"}));
}

TEST_F(GameCoreEntityTest, PropertyModifiersRecordAndReleaseDrivenEntries)
{
    // Animated values count as current in the frame they were set and the next one.
    Timing::Update();
    Timing::Update();
    RecordingEntity* entity = MakeRecording("Animated");
    entity->FinishLoading(false);
    UIPropertyMapEntry<bool>* pickable = entity->GetIsPickableEntry();
    pickable->EnableAnimatedValue();
    // The stored value stays true; only the animated value is false, and the cached value follows
    // it while it is current.
    pickable->SetAnimatedValue(false);
    EXPECT_FALSE(pickable->GetCachedValue());

    // The driven entry was listed: resetting puts its modifier value back to the stored one.
    entity->ResetPropertyModifiers();
    EXPECT_TRUE(pickable->GetCachedValue());

    // While it is still driven, nothing falls back.
    Log().clear();
    // No frame has passed since the animated value was set, so it still counts as driving the
    // entry.
    entity->UpdatePropertyModifiers();
    EXPECT_TRUE(Log().empty());

    // Two frames later the modifier stopped: listeners hear of the fall-back once.
    Timing::Update();
    Timing::Update();
    entity->UpdatePropertyModifiers();
    // If the value was set in frame 10, it counts in frames 10 and 11, and this is frame 12. The
    // first call reports the fall-back and drops the entry, so the second has nothing left to
    // report.
    entity->UpdatePropertyModifiers();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Animated:OnPropertyChanged(isPickable)"}));
}

/// One default of a virtual operation of the base.
struct VirtualDefault
{
    char const* m_name;
    // Gets the entity that all rows share and may change it, so a row can rely on what earlier
    // rows left behind.
    std::function<bool(GameCoreEntity&)> m_holds;
};

TEST_F(GameCoreEntityTest, VirtualOperationsHaveTheBasesDefaults)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* entity = MakeEntity("Entity");
    Attach(parent, entity);
    // Handed straight to the hierarchy hooks near the end of the table. Nothing is attached or
    // removed by these calls, so parent and child count must stay as they were.
    HierarchyChangeEventArgs args(parent, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    std::vector<std::string> commandsA;
    std::vector<std::string> commandsB;
    std::vector<AsciiString> first;
    // Starts with one element, so a later size of 1 shows that the default neither cleared the
    // list nor added to it.
    std::vector<AsciiString> second{AsciiString("untouched")};

    VirtualDefault const defaults[] = {
        {"SetId", [](GameCoreEntity& e) { e.SetId(AsciiString("Renamed")); return e.GetId() == AsciiString("Renamed"); }},
        {"SetEditorVisible/IsEditorVisible",
         [](GameCoreEntity& e) {
             bool visible = e.IsEditorVisible();
             e.SetEditorVisible(!visible);
             bool changed = e.IsEditorVisible() != visible;
             // Puts the old visibility back, so the rows that follow start from the same state.
             e.SetEditorVisible(visible);
             return changed && e.IsEditorVisible() == visible;
         }},
        {"IsEnabled", [](GameCoreEntity& e) { return e.IsEnabled(); }},
        {"OnFinishedLoading", [](GameCoreEntity& e) { e.OnFinishedLoading(); return e.IsEnabled(); }},
        {"OnPropertyChanged", [](GameCoreEntity& e) { e.OnPropertyChanged(e.GetIsPickableEntry()); return true; }},
        {"OnCreatedInEditor", [](GameCoreEntity& e) { e.OnCreatedInEditor(); return true; }},
        {"OnPasted", [](GameCoreEntity& e) { e.OnPasted(AsciiString("x")); return true; }},
        {"OnIdChanged", [](GameCoreEntity& e) { e.OnIdChanged(AsciiString("x")); return true; }},
        {"IsAttachedToRoot", [](GameCoreEntity& e) { return !e.IsAttachedToRoot(); }},
        {"IsValidParent", [](GameCoreEntity& e) { return e.IsValidParent(nullptr); }},
        {"AddChild",
         [this](GameCoreEntity& e) {
             GameCoreEntity* child = MakeEntity("Added");
             e.AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
             return child->GetParent() == &e && e.GetLastChild() == child;
         }},
        {"InsertChildAt",
         [this](GameCoreEntity& e) {
             GameCoreEntity* child = MakeEntity("Inserted");
             return e.InsertChildAt(child, 0, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE) == 0 &&
                    e.GetFirstChild() == child;
         }},
        {"MoveChildTo",
         [](GameCoreEntity& e) {
             GameCoreEntity* first = e.GetFirstChild();
             // The largest index means the last place. The children were Inserted, Added and
             // become Added, Inserted.
             e.MoveChildTo(first, 0xFFFFFFFFu);
             return e.GetLastChild() == first;
         }},
        {"DetachFromParent",
         [](GameCoreEntity& e) {
             GameCoreEntity* child = e.GetFirstChild();
             child->DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
             // Added is first by now and is destroyed once it is detached, which leaves Inserted
             // as the single child. ClearChildren in the next row then empties the list, as the
             // OnChildAdded row expects.
             DestroyEntity(child);
             return e.GetChildCount() == 1;
         }},
        {"ClearChildren", [](GameCoreEntity& e) { e.ClearChildren(); return !e.HasChildren(); }},
        {"Clone",
         [this](GameCoreEntity& e) {
             GameCoreEntity* copy = e.Clone();
             Track(copy);
             return copy != nullptr && copy->GetParent() == nullptr && copy->GetId() == e.GetId();
         }},
        {"SetUnsaved", [](GameCoreEntity& e) { e.SetUnsaved(); return e.IsUnsaved() && e.GetParent()->IsUnsaved(); }},
        {"SetSaved", [](GameCoreEntity& e) { e.SetSaved(); return !e.IsUnsaved(); }},
        {"IsUnsaved", [](GameCoreEntity& e) { return !e.IsUnsaved(); }},
        {"ReservedQueryA", [](GameCoreEntity& e) { return e.GetReservedQueryA() == 0; }},
        {"PrepareToSave", [](GameCoreEntity& e) { e.PrepareToSave(); return true; }},
        {"GetAvailableEditorCommands",
         [&](GameCoreEntity& e) { return !e.GetAvailableEditorCommands(commandsA, commandsB) && commandsA.empty() && commandsB.empty(); }},
        {"InvokeEditorCommand", [](GameCoreEntity& e) { return !e.InvokeEditorCommand("TasksLiveRefreshAll"); }},
        {"GetPropertyForQuickButton",
         [](GameCoreEntity& e) { return e.GetPropertyForQuickButton(Editor::QuickButton::QUICKBUTTON_ENABLED) == e.GetEnabledEntry(); }},
        {"GetQuickButtonState", [](GameCoreEntity& e) { return e.GetQuickButtonState(Editor::QuickButton::QUICKBUTTON_ENABLED); }},
        {"SaveCustomBlob",
         [](GameCoreEntity& e) {
             DataStreamWriter writer(16, Endian::ENDIANNESS_LITTLE);
             e.SaveCustomBlob(writer);
             // The default writes no bytes at all, so an entity without custom data adds nothing
             // to the stream.
             return writer.GetSize() == 0;
         }},
        {"LoadCustomBlob",
         [](GameCoreEntity& e) {
             u8 const bytes[3] = {1, 2, 3};
             DataStreamReader reader(bytes, 3, Endian::ENDIANNESS_LITTLE);
             e.LoadCustomBlob(reader);
             // The reader is offered three bytes, and position 0 shows that the default consumes
             // none of them.
             return reader.GetPosition() == 0;
         }},
        {"ShouldDrawAsSelected", [](GameCoreEntity& e) { return !e.ShouldDrawAsSelected(); }},
        {"GetGizmoInfo",
         [](GameCoreEntity& e) {
             GameCoreEntity::GizmoInfo const& info = e.GetGizmoInfo();
             for (bool flag : info.m_flags)
             {
                 if (!flag)
                     return false;
             }
             // Comparing addresses shows that both calls return the same object and not a new one
             // each time.
             return &info == &e.GetGizmoInfo();
         }},
        {"GetDebugStrBody", [](GameCoreEntity& e) { return e.GetDebugStrBody()["id"].asString() == e.GetId()._GetPtr(); }},
        {"GetPropertyDropDowns(3)", [&](GameCoreEntity& e) { return !e.GetPropertyDropDowns(&e, AsciiString("enabled"), first) && first.empty(); }},
        {"GetPropertyDropDowns(4)",
         [&](GameCoreEntity& e) {
             return !e.GetPropertyDropDowns(&e, AsciiString("enabled"), first, second) && second.size() == 1;
         }},
        {"OnDetachFromPrefab", [](GameCoreEntity& e) { e.OnDetachFromPrefab(nullptr); return true; }},
        {"ReservedQueryB", [](GameCoreEntity& e) { return e.GetReservedQueryB() == 0; }},
        {"GetSceneBundle", [](GameCoreEntity& e) { return e.GetSceneBundle() == nullptr; }},
        {"OnChildAdded", [&](GameCoreEntity& e) { e.OnChildAdded(args); return e.GetChildCount() == 0; }},
        {"OnChildRemoved", [&](GameCoreEntity& e) { e.OnChildRemoved(args); return true; }},
        {"OnAddedToParent", [&](GameCoreEntity& e) { e.OnAddedToParent(args); return e.GetParent() != nullptr; }},
        {"OnRemovedFromParent", [&](GameCoreEntity& e) { e.OnRemovedFromParent(args); return e.GetParent() != nullptr; }},
        {"NotifyIsEditorVisibleChanged",
         [](GameCoreEntity& e) {
             // Cleared first, so that a header found out of step afterwards can only come from the
             // notification.
             e.GetEditorHeader().SetDirty(false);
             e.NotifyIsEditorVisibleChanged();
             return !e.IsHeaderSynchedToEditor();
         }},
        {"PostLoad", [](GameCoreEntity& e) { e.PostLoad(); return true; }},
        {"PrepareToAttachChild",
         [this](GameCoreEntity& e) {
             GameCoreEntity* other = MakeEntity("Other");
             GameCoreEntity* moved = MakeEntity("Renamed");
             other->AddChild(moved, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
             e.AddChild(MakeEntity("Renamed"), HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
             // The entity already has a child "Renamed", so the incoming one becomes "Renamed_1".
             // The call also takes it away from its old parent but does not add it to the new one,
             // hence the null parent.
             e.PrepareToAttachChild(moved, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
             return moved->GetParent() == nullptr && moved->GetId() == AsciiString("Renamed_1");
         }},
    };
    // Keep the order of the rows: a failed row doesn't stop the loop, and later rows may then fail
    // just because they build on it.
    for (VirtualDefault const& entry : defaults)
        EXPECT_TRUE(entry.m_holds(*entity)) << entry.m_name;
}

TEST_F(GameCoreEntityTest, HierarchyVirtualOperations)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* a = MakeEntity("A");
    GameCoreEntity* b = MakeEntity("B");
    GameCoreEntity* c = MakeEntity("C");
    parent->AddChild(a, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    EXPECT_EQ(parent->InsertChildAt(b, 0, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE), 0u);
    // An index past the end is limited to the end: with B and A in place, 99 becomes 2 and the
    // order is B, A, C.
    EXPECT_EQ(parent->InsertChildAt(c, 99, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE), 2u);
    EXPECT_EQ(parent->GetFirstChild(), b);
    EXPECT_EQ(b->GetNextSibling(), a);
    EXPECT_EQ(parent->GetLastChild(), c);
    EXPECT_EQ(c->GetPreviousSibling(), a);

    // The order turns into A, C, B, and moving B back to index 0 restores B, A, C.
    parent->MoveChildTo(b, 0xFFFFFFFFu);
    EXPECT_EQ(parent->GetLastChild(), b);
    parent->MoveChildTo(b, 0);
    EXPECT_EQ(parent->GetFirstChild(), b);

    // Read before the detach, because the test only needs the tag to differ afterwards, whatever
    // its value.
    i32 tag = a->GetHierarchyChangeTag();
    a->DetachFromParent();
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_NE(a->GetHierarchyChangeTag(), tag);
    EXPECT_EQ(parent->GetChildCount(), 2u);

    parent->ClearChildren();
    EXPECT_EQ(parent->GetChildCount(), 0u);
    EXPECT_TRUE(parent->GetChildrenInternal().empty());
}

} // namespace GameCoreEntityTestLocal
