/*
 * Exercises the in-memory side of the property tree: type records, ids, change events, editor
 * functions, save flags, sibling lookup and the per-frame update list. The tests build small trees
 * by hand, act on them, then compare returned pointers, counts or a log filled in by event
 * handlers. Change events are triggered through SetValueFromString and SetID. The update tests
 * register CountingContainer objects with SetRequiresUpdate and then call the manager's Update
 * directly, so one call stands for one pass over the registered properties.
 */
#include "PropertyTestUtil.h"

#include "properties/GamePropertyValue.h"

namespace GamePropertyTestLocal
{
using namespace PropertyTestUtil;

class GamePropertyTest : public PropertyTest
{
};

/// Counts per-frame updates and can change registrations from inside its update.
class CountingContainer : public GamePropertyContainer
{
public:
    // Counts first, so an update that also unregisters the object is still included in m_updates.
    void Update() override
    {
        ++m_updates;
        if (m_registerOnUpdate != nullptr)
        {
            m_registerOnUpdate->SetRequiresUpdate(true);
        }
        if (m_unregisterSelf)
        {
            SetRequiresUpdate(false);
        }
    }

    int m_updates = 0;
    // Raw pointer without ownership: the test must keep the target alive for as long as passes
    // run.
    GameProperty* m_registerOnUpdate = nullptr;
    bool m_unregisterSelf = false;
};

TEST_F(GamePropertyTest, NewPropertyHasNoIndexUntilPlaced)
{
    auto value = MakeValue<int>("a", 1);
    // -1 means "not in a container"; 0 would be a real position.
    EXPECT_EQ(-1, value->GetIndexInsideParent());
    EXPECT_EQ(nullptr, value->GetParent());
    EXPECT_FALSE(value->GetRemovable());
    EXPECT_FALSE(value->GetHasBeenAddedByCode());
}

TEST_F(GamePropertyTest, TryCastToFollowsTheTypeTree)
{
    auto value = MakeValue<float>("f", 1.0f);
    auto container = GamePropertyContainer::NewContainer("c");
    EXPECT_EQ(value.Get(), value->TryCastTo(&GamePropertyValue::TypeInfo));
    EXPECT_EQ(value.Get(), value->TryCastTo(&GameProperty::TypeInfo));
    EXPECT_EQ(nullptr, container->TryCastTo(&GamePropertyValue::TypeInfo));
    // A float value and the int type share ancestors, but neither derives from the other, so the
    // cast yields null.
    EXPECT_EQ(nullptr, value->TryCastTo(&GamePropertyBaseType<int>::TypeInfo));
    // The static form takes the property as an argument, so it can be asked about a null property
    // and answers null.
    EXPECT_EQ(nullptr, GameProperty::TryCastTo(nullptr, &GameProperty::TypeInfo));
}

TEST_F(GamePropertyTest, InheritanceDepthCountsRecordsFromTheRoot)
{
    // The count includes the record itself: the root alone gives 1, and the int type gives 3
    // because GamePropertyValue sits between it and the root.
    EXPECT_EQ(1u, GameProperty::TypeInfo.GetInheritanceDepth());
    EXPECT_EQ(3u, GamePropertyBaseType<int>::TypeInfo.GetInheritanceDepth());
    EXPECT_EQ(4u, TestShipPropertiesIntermediate::TypeInfo.GetInheritanceDepth());
    GamePropertyTypeInfo const* records[] = {&GameProperty::TypeInfo, &GamePropertyValue::TypeInfo,
                                             &GamePropertyBaseType<int>::TypeInfo, &GamePropertyContainer::TypeInfo,
                                             &TestTankPropertiesIntermediate::TypeInfo};
    for (GamePropertyTypeInfo const* record : records)
    {
        // A record counts as inheriting from itself, so this is not a strict "derived from" test.
        EXPECT_TRUE(GamePropertyTypeInfo::InheritsFrom(record, record)) << record->m_name._GetPtr();
        EXPECT_TRUE(GamePropertyTypeInfo::InheritsFrom(record, &GameProperty::TypeInfo)) << record->m_name._GetPtr();
    }
    EXPECT_TRUE(GamePropertyTypeInfo::InheritsFrom(&TestTankPropertiesIntermediate::TypeInfo,
                                                   &TestShipPropertiesIntermediate::TypeInfo));
    EXPECT_FALSE(GamePropertyTypeInfo::InheritsFrom(&TestShipPropertiesIntermediate::TypeInfo,
                                                    &TestTankPropertiesIntermediate::TypeInfo));
    EXPECT_FALSE(GamePropertyTypeInfo::InheritsFrom(&GamePropertyBaseType<int>::TypeInfo,
                                                    &GamePropertyContainer::TypeInfo));
}

TEST_F(GamePropertyTest, VeryLongChainsStillAnswerInheritance)
{
    // Each record refers to its base by address. Holding the records through unique_ptr keeps
    // those addresses valid when the vector grows and moves its elements.
    std::vector<std::unique_ptr<GamePropertyTypeInfo>> chain;
    GamePropertyTypeInfo* base = &GameProperty::TypeInfo;
    for (int index = 0; index < 45; ++index)
    {
        chain.emplace_back(new GamePropertyTypeInfo("deep", base));
        base = chain.back().get();
    }
    // The 45 new records plus the root make a chain of 46, but the reported depth stops at 40. The
    // ancestry answers below must therefore not depend on the exact depth: chain[44] still finds
    // chain[10], 34 steps up.
    EXPECT_EQ(40u, chain.back()->GetInheritanceDepth());
    EXPECT_TRUE(GamePropertyTypeInfo::InheritsFrom(chain.back().get(), chain[10].get()));
    // chain[11] is the direct child of chain[10], so asking in the wrong direction must fail even
    // for neighbours.
    EXPECT_FALSE(GamePropertyTypeInfo::InheritsFrom(chain[10].get(), chain[11].get()));
}

TEST_F(GamePropertyTest, ParentlessRenameFiresWillWithNewAndDidWithOld)
{
    auto value = MakeValue<int>("a", 1);
    std::vector<std::string> calls;
    // Each entry logs the event's argument and then the id the property holds at that moment,
    // which shows on which side of the rename the handler runs.
    value->GetOnIdentifierWillChangeEvent().Add([&calls](GameProperty* property, Vantle::AsciiString const& id) {
        calls.push_back(std::string("will:") + id._GetPtr() + ":" + property->GetID()._GetPtr());
    });
    value->GetOnIdentifierDidChangeEvent().Add([&calls](GameProperty* property, Vantle::AsciiString const& id) {
        calls.push_back(std::string("did:") + id._GetPtr() + ":" + property->GetID()._GetPtr());
    });
    // Setting the id it already has is not a rename, so neither event fires.
    value->SetID("a");
    EXPECT_TRUE(calls.empty());
    value->SetID("b");
    ASSERT_EQ(2u, calls.size());
    // Before the change the argument is the new id "b" while the property still answers "a";
    // afterwards the two are swapped.
    EXPECT_EQ("will:b:a", calls[0]);
    EXPECT_EQ("did:a:b", calls[1]);
}

TEST_F(GamePropertyTest, ChildChangeReachesParentButNotGrandparent)
{
    auto root = GamePropertyContainer::NewContainer("root");
    auto middle = root->AddContainer("middle");
    auto value = MakeValue<int>("v", 1);
    middle->AddProperty(value, true, -1);
    std::vector<GameProperty*> parentHeard;
    int grandparentHeard = 0;
    // The parent's handler receives the child that changed, not the parent itself.
    middle->GetOnValueChangedEvent().Add([&parentHeard](GameProperty* property) { parentHeard.push_back(property); });
    root->GetOnValueChangedEvent().Add([&grandparentHeard](GameProperty*) { ++grandparentHeard; });
    value->SetValueFromString("5");
    ASSERT_EQ(1u, parentHeard.size());
    EXPECT_EQ(value.Get(), parentHeard[0]);
    // Notification climbs one level only. Code that wants to hear about deeper changes has to
    // listen on the direct parent or on the manager.
    EXPECT_EQ(0, grandparentHeard);
}

TEST_F(GamePropertyTest, ChangeNotificationsRunInOrder)
{
    auto parent = GamePropertyContainer::NewContainer("p");
    auto value = MakeValue<int>("v", 1);
    parent->AddProperty(value, true, -1);
    std::vector<std::string> order;
    // Builds a handler that logs its label with the previous value's text. The label is captured
    // by value because the inner lambda outlives this call, while the log is shared by reference.
    auto record = [&order](char const* name) {
        return [&order, name](GameProperty*, Vantle::AsciiString const& before) {
            order.push_back(std::string(name) + "(" + before._GetPtr() + ")");
        };
    };
    Manager().GetOnValueChangedWithBeforeValueEvent().Add(record("globalBefore"));
    Manager().GetOnValueChangedEvent().Add([&order](GameProperty*) { order.push_back("global"); });
    value->GetOnValueChangedWithBeforeValueEvent().Add(record("ownBefore"));
    value->GetOnValueChangedEvent().Add([&order](GameProperty*) { order.push_back("own"); });
    parent->GetOnValueChangedWithBeforeValueEvent().Add(record("parentBefore"));
    parent->GetOnValueChangedEvent().Add([&order](GameProperty*) { order.push_back("parent"); });
    value->SetValueFromString("2");
    // The order is manager, the property itself, then its parent, and at each stage the handler
    // with the previous value runs before the plain one. The text in brackets is "1", the value
    // from before the change to 2.
    std::vector<std::string> const expected = {"globalBefore(1)", "global", "ownBefore(1)", "own",
                                               "parentBefore(1)", "parent"};
    EXPECT_EQ(expected, order);
}

TEST_F(GamePropertyTest, PreviousValueTextOnlyWhenSomebodyWantsIt)
{
    auto value = MakeValue<int>("v", 1);
    EXPECT_FALSE(value->HasRegisteredValueChangeWithBeforeValueEvent());
    auto parent = GamePropertyContainer::NewContainer("p");
    parent->AddProperty(value, true, -1);
    // The handler sits on the parent, yet the child must now answer true, because its change will
    // be passed on to that handler together with the old text.
    parent->GetOnValueChangedWithBeforeValueEvent().Add([](GameProperty*, Vantle::AsciiString const&) {});
    EXPECT_TRUE(value->HasRegisteredValueChangeWithBeforeValueEvent());
}

TEST_F(GamePropertyTest, EditorFunctionsComeFromTheRecordChain)
{
    auto value = MakeValue<float>("f", 1.0f);
    ASSERT_EQ(2, value->GetEditorFunctionCount());
    EXPECT_STREQ("ResetToSaveValues", value->GetEditorFunction(0)->m_name._GetPtr());
    EXPECT_STREQ("ResetToDefaultValues", value->GetEditorFunction(1)->m_name._GetPtr());
    // Valid indexes here are 0 and 1; one past the end and a negative index both give null.
    EXPECT_EQ(nullptr, value->GetEditorFunction(2));
    EXPECT_EQ(nullptr, value->GetEditorFunction(-1));
    // Count and lookup by name are answered from the type records, so adding a function to this
    // one value changes neither.
    value->AddEditorFunction("Extra", Vantle::Delegate0<void>([]() {}));
    EXPECT_EQ(2, value->GetEditorFunctionCount());
    EXPECT_EQ(nullptr, value->GetEditorFunction("Extra"));
}

TEST_F(GamePropertyTest, CallEditorFunctionRunsTheNamedAction)
{
    auto value = MakeValue<float>("f", 4.0f);
    value->m_defaultValue = 1.5f;
    // An unknown name is ignored and the value stays 4. The known name below copies m_defaultValue
    // into the value, and its argument text has no influence.
    value->CallEditorFunction("NoSuchFunction", "");
    EXPECT_EQ(4.0f, value->m_value);
    value->CallEditorFunction("ResetToDefaultValues", "ignored");
    EXPECT_EQ(1.5f, value->m_value);
}

TEST_F(GamePropertyTest, ContainerAddsItsOwnEditorFunctionsFirst)
{
    auto container = GamePropertyContainer::NewContainer("c");
    ASSERT_EQ(3, container->GetEditorFunctionCount());
    EXPECT_STREQ("RemoveRedundantProperties", container->GetEditorFunction(0)->m_name._GetPtr());
    EXPECT_STREQ("ResetToDefaultValues", container->GetEditorFunction(2)->m_name._GetPtr());
    // Having a save path adds a fourth entry. It goes after the three existing ones, so their
    // indexes stay as they were.
    container->SetSaveXmlPath("properties/x.xml");
    ASSERT_EQ(4, container->GetEditorFunctionCount());
    EXPECT_STREQ("Reload From XML", container->GetEditorFunction(3)->m_name._GetPtr());
    EXPECT_NE(nullptr, container->GetEditorFunction("Reload From XML"));
}

TEST_F(GamePropertyTest, PathFromAncestorJoinsIdsWithDots)
{
    auto root = GamePropertyContainer::NewContainer("R");
    auto a = root->AddContainer("A");
    auto b = MakeValue<int>("B", 0);
    a->AddProperty(b, true, -1);
    auto stranger = GamePropertyContainer::NewContainer("S");
    // The ancestor's own id is left out of the path: from R it is "A.B", from A just "B". A null
    // ancestor walks all the way up and includes the topmost id.
    EXPECT_STREQ("A.B", b->GetPathFromAncestor(root.Get())._GetPtr());
    EXPECT_STREQ("B", b->GetPathFromAncestor(a.Get())._GetPtr());
    EXPECT_STREQ("R.A.B", b->GetPathFromAncestor(nullptr)._GetPtr());
    // A container that is not above the property gives an empty path, not a partial one.
    EXPECT_STREQ("", b->GetPathFromAncestor(stranger.Get())._GetPtr());
}

TEST_F(GamePropertyTest, SaveDecisionFollowsFlags)
{
    struct Case
    {
        bool byCode;
        bool removable;
        bool doNotSave;
        bool saved;
    };
    // The rule behind the rows: a property is saved when it was added by code or is removable, and
    // do-not-save overrides both.
    Case const cases[] = {
        {true, false, false, true},  {true, false, true, false}, {false, true, false, true},
        {false, false, false, false}, {false, true, true, false},
    };
    for (Case const& testCase : cases)
    {
        auto container = GamePropertyContainer::NewContainer("c");
        auto value = MakeValue<int>("v", 0);
        value->SetRemovable(testCase.removable);
        // The second argument is the inverse of "added by code", hence the negation.
        container->AddProperty(value, !testCase.byCode, -1);
        value->SetDoNotSave(testCase.doNotSave);
        EXPECT_EQ(testCase.saved, value->GetShouldSaveInContainer())
            << testCase.byCode << testCase.removable << testCase.doNotSave;
    }
}

TEST_F(GamePropertyTest, SiblingsAreFoundThroughTheParent)
{
    auto container = GamePropertyContainer::NewContainer("c");
    auto a = MakeValue<int>("a", 0);
    auto b = MakeValue<int>("b", 0);
    auto c = MakeValue<int>("c", 0);
    container->AddProperty(a, true, -1);
    container->AddProperty(b, true, -1);
    container->AddProperty(c, true, -1);
    // The argument is a number of steps: two after index 0 is c. Stepping past the end, or asking
    // a property without a parent, gives null.
    EXPECT_EQ(c.Get(), a->GetNextSibling(2));
    EXPECT_EQ(a.Get(), b->GetPrevSibling(1));
    EXPECT_EQ(nullptr, c->GetNextSibling(1));
    EXPECT_EQ(nullptr, MakeValue<int>("x", 0)->GetNextSibling(1));
}

TEST_F(GamePropertyTest, RegisteringDuringAPassStartsWithTheNextPass)
{
    _GamePropertyPtr<CountingContainer> first(new CountingContainer());
    _GamePropertyPtr<CountingContainer> second(new CountingContainer());
    first->m_registerOnUpdate = second.Get();
    first->SetRequiresUpdate(true);
    Manager().Update();
    EXPECT_EQ(1, first->m_updates);
    // The second object was registered while the pass was running, so it is listed already but has
    // to wait for the next pass.
    EXPECT_EQ(0, second->m_updates);
    EXPECT_TRUE(second->IsInUpdateList());
    Manager().Update();
    // In this pass the first object registers the second again. The count of 1 shows that a
    // repeated registration does not bring an extra update.
    EXPECT_EQ(1, second->m_updates);
}

TEST_F(GamePropertyTest, UnregisteringItselfStopsAtOnce)
{
    _GamePropertyPtr<CountingContainer> property(new CountingContainer());
    property->m_unregisterSelf = true;
    property->SetRequiresUpdate(true);
    Manager().Update();
    Manager().Update();
    // Two passes ran, but the object took itself off the list during the first.
    EXPECT_EQ(1, property->m_updates);
    EXPECT_FALSE(property->IsInUpdateList());
}

TEST_F(GamePropertyTest, DestroyingARegisteredPropertyInsideAPassIsSafe)
{
    _GamePropertyPtr<CountingContainer> doomed(new CountingContainer());
    _GamePropertyPtr<CountingContainer> survivor(new CountingContainer());
    doomed->SetRequiresUpdate(true);
    survivor->SetRequiresUpdate(true);
    // The first update drops the last handle to the doomed property while the pass runs.
    struct Dropper : public CountingContainer
    {
        _GamePropertyPtr<CountingContainer>* m_target = nullptr;
        // Resets the test's own handle through the pointer. It runs in both passes, and in the
        // second the handle is already empty.
        void Update() override { m_target->Reset(); }
    };
    _GamePropertyPtr<Dropper> dropper(new Dropper());
    dropper->m_target = &doomed;
    dropper->SetRequiresUpdate(true);
    Manager().Update();
    Manager().Update();
    // One update per pass: losing an entry registered earlier must neither skip the survivor nor
    // run it twice.
    EXPECT_EQ(2, survivor->m_updates);
}

TEST_F(GamePropertyTest, IdsPathsAndCreationTypesAreInterned)
{
    _GamePropertyPtr<GamePropertyContainer> first = GamePropertyContainer::NewContainer("shared");
    _GamePropertyPtr<GamePropertyContainer> second = GamePropertyContainer::NewContainer(Vantle::AsciiString("shared"));
    // Compares addresses, not text: equal ids share one stored string, whether they were given as
    // a character pointer or as an AsciiString.
    EXPECT_EQ(&first->GetID(), &second->GetID());
    first->SetSaveXmlPath("properties/a.xml");
    second->SetSaveXmlPath("properties/a.xml");
    EXPECT_EQ(&first->GetSaveXmlPath(), &second->GetSaveXmlPath());
    first->SetCreateChildrenOfType("int");
    second->SetCreateChildrenOfType("int");
    EXPECT_EQ(&first->CreatesChildrenOfType(), &second->CreatesChildrenOfType());
    // Ids keep their case: a differently spelt id is another entry.
    second->SetID("Shared");
    EXPECT_NE(&first->GetID(), &second->GetID());
    EXPECT_STREQ(second->GetID()._GetPtr(), "Shared");
    // Clearing the path leads back to the shared EmptyString object, so an empty path can also be
    // recognised by address.
    first->SetSaveXmlPath("");
    EXPECT_EQ(&first->GetSaveXmlPath(), &Vantle::AsciiString::EmptyString);
}

} // namespace GamePropertyTestLocal
