/*
 * Drives the property editor as a user would, from launch through its tables and function lists to
 * editing rows and the finger gesture that opens it. The first launch creates a shared controller
 * whose stack starts with the root container's table. SelectRow pushes screens, while PopScreen,
 * PopContainer and the removal of an open container take them off. CloseView hides the editor but
 * keeps the stack, until DestroySharedInstance drops it. Tables follow their containers live,
 * whereas a chosen function waits for RunQueued.
 */
#include "properties/editor/EditorTestSupport.h"

#include "properties/editor/GamePropertyFunctionSelector.h"

namespace GamePropertyEditorNavigationTestLocal
{
using namespace EditorTestSupport;
typedef GamePropertyTableViewController Table;

class GamePropertyEditorNavigationTest : public EditorTest
{
};

TEST_F(GamePropertyEditorNavigationTest, TheFirstLaunchShowsTheRootAndALaterOneTheSameStack)
{
    EXPECT_EQ(nullptr, GamePropertyEditorRootController::SharedInstance());
    GamePropertyEditorRootController& editor = Open();
    EXPECT_TRUE(IsGamePropertyViewUp());
    EXPECT_EQ(1, m_view.m_presented);
    ASSERT_EQ(1u, editor.GetStack().size());
    EXPECT_EQ(m_root.Get(), editor.GetRootContainer().Get());
    EXPECT_STREQ("base", TopTable()->GetTitle()._GetPtr());
    // A second screen is pushed so that the relaunch below can be told from a fresh start, which
    // would show base alone.
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    ASSERT_EQ(2u, editor.GetStack().size());
    TopTable()->CloseView();
    EXPECT_FALSE(IsGamePropertyViewUp());
    EXPECT_EQ(1, m_view.m_dismissed);
    AttachGamePropertyView();
    // The same controller comes back with both screens, so the user lands on ships again.
    EXPECT_EQ(&editor, GamePropertyEditorRootController::SharedInstance());
    EXPECT_EQ(2u, editor.GetStack().size());
    EXPECT_STREQ("ships", TopTable()->GetTitle()._GetPtr());
}

TEST_F(GamePropertyEditorNavigationTest, WithoutAViewOrARootTheLaunchDoesNothing)
{
    GamePropertyEditorRootController::SetView(nullptr);
    AttachGamePropertyView();
    EXPECT_EQ(nullptr, GamePropertyEditorRootController::SharedInstance());
    GamePropertyEditorRootController::SetView(&m_view);
    // The other half of the condition: the view is back, but closing the pipe takes the root away.
    GamePropertyPipe::CloseGamePropertyPipe();
    GamePropertyPipe::LaunchEditor();
    EXPECT_EQ(nullptr, GamePropertyEditorRootController::SharedInstance());
    EXPECT_EQ(0, m_view.m_presented);
}

TEST_F(GamePropertyEditorNavigationTest, TheTableListsFunctionsEveryChildAndTheCreationRow)
{
    Open();
    Table* table = TopTable();
    EXPECT_EQ(1, table->GetNumberOfRowsInSection(Table::SECTION_FUNCTIONS));
    EXPECT_STREQ("Functions", table->GetRowText(Table::SECTION_FUNCTIONS)._GetPtr());
    EXPECT_EQ(7, table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    EXPECT_EQ(PropertyTestUtil::ChildIds(m_root.Get()), "speed,alive,name,tint,layer,ships,empty");
    EXPECT_EQ(m_root->GetChild(3).Get(), table->PropForPath(Table::SECTION_CHILDREN, 3));
    // The function and creation sections hold no properties, so callers must expect null from
    // paths outside the children.
    EXPECT_EQ(nullptr, table->PropForPath(Table::SECTION_FUNCTIONS, 0));
    // The root creates nothing: an empty, unselectable creation row and a Done button.
    EXPECT_FALSE(table->IsCreationRowSelectable());
    EXPECT_STREQ("", table->GetRowText(Table::SECTION_CREATION)._GetPtr());
    EXPECT_EQ(Table::BARBUTTON_DONE, table->GetBarButton());
    // Selecting the row anyway has to do nothing, so the root still has its seven children.
    table->SelectRow(Table::SECTION_CREATION, 0);
    EXPECT_EQ(7, m_root->GetSize());
}

TEST_F(GamePropertyEditorNavigationTest, NavigatesDownIntoContainersAndBackUp)
{
    GamePropertyEditorRootController& editor = Open();
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    ASSERT_EQ(2u, editor.GetStack().size());
    Table* ships = TopTable();
    EXPECT_EQ(m_ships.Get(), ships->GetContainer().Get());
    EXPECT_EQ(Table::BARBUTTON_EDIT, ships->GetBarButton());
    EXPECT_STREQ("new float", ships->GetRowText(Table::SECTION_CREATION)._GetPtr());
    // A value row opens its function list; so does an empty container that creates nothing.
    ships->SelectRow(Table::SECTION_CHILDREN, RowOf("a"));
    ASSERT_EQ(3u, editor.GetStack().size());
    EXPECT_EQ(GamePropertyEditorScreen::SCREENKIND_FUNCTIONS, editor.GetTopScreen()->GetKind());
    // The function list is titled by the type of the property, float, and not by its id a.
    EXPECT_STREQ("float", editor.GetTopScreen()->GetTitle()._GetPtr());
    // The first pop leaves the function list, the second the ships table.
    editor.PopScreen();
    editor.PopScreen();
    ASSERT_EQ(1u, editor.GetStack().size());
    EXPECT_EQ(m_root.Get(), TopTable()->GetContainer().Get());
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("empty"));
    EXPECT_EQ(GamePropertyEditorScreen::SCREENKIND_FUNCTIONS, editor.GetTopScreen()->GetKind());
    editor.PopScreen();
    // The Functions row lists the container's own functions.
    TopTable()->SelectRow(Table::SECTION_FUNCTIONS, 0);
    EXPECT_EQ(GamePropertyEditorScreen::SCREENKIND_FUNCTIONS, editor.GetTopScreen()->GetKind());
    EXPECT_STREQ("container", editor.GetTopScreen()->GetTitle()._GetPtr());
}

TEST_F(GamePropertyEditorNavigationTest, AfterAFunctionTheEditorReturnsToTheTableItWasOpenedFrom)
{
    GamePropertyEditorRootController& editor = Open();
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("a"));
    ASSERT_EQ(3u, editor.GetStack().size());
    // Takes off just the function list, three screens to two, and so lands on the table of ships
    // and not on the root.
    editor.PopContainer();
    ASSERT_EQ(2u, editor.GetStack().size());
    EXPECT_EQ(m_ships.Get(), TopTable()->GetContainer().Get());
}

TEST_F(GamePropertyEditorNavigationTest, RemovingAnOpenContainerReturnsAboveItAndClearsItsTable)
{
    // Set before the function list is opened, since this case needs its remove entry.
    m_ships->SetRemovable(true);
    GamePropertyEditorRootController& editor = Open();
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    // Holds the table after it leaves the stack, so that its cleared container can still be read
    // at the end.
    Vantle::SmartPtr<Table> shipsTable(TopTable());
    shipsTable->SelectRow(Table::SECTION_FUNCTIONS, 0);
    GamePropertyFunctionSelector* functions = static_cast<GamePropertyFunctionSelector*>(editor.GetTopScreen());
    // The entry is found by its kind, so its place in the list may change. The -1 stops the case
    // at the assertion before it could be used as a row.
    int remove = -1;
    for (size_t row = 0; row < functions->GetFunctions().size(); ++row)
    {
        if (functions->GetFunctions()[row].m_kind == GamePropertyFunctionSelector::FUNCTIONKIND_REMOVE)
            remove = static_cast<int>(row);
    }
    ASSERT_GE(remove, 0);
    functions->SelectRow(remove);
    EXPECT_EQ(3u, editor.GetStack().size()) << "the action waits for the next main-thread turn";
    RunQueued();
    // Both screens of the removed container go, its function list and its table, which takes the
    // stack from three to one. The root table is left with 7 - 1 = 6 rows.
    ASSERT_EQ(1u, editor.GetStack().size());
    EXPECT_EQ(m_root.Get(), TopTable()->GetContainer().Get());
    EXPECT_EQ(6, TopTable()->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    // The table may outlive its container's place in the tree, so it must let go of the container
    // itself.
    EXPECT_FALSE(shipsTable->GetContainer());
}

TEST_F(GamePropertyEditorNavigationTest, TheTableFollowsTheContainerLive)
{
    Open();
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    Table* table = TopTable();
    ASSERT_EQ(3, table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    // Taken before the change; the check below asks for at least one notification, not for an
    // exact number.
    int const changes = m_view.m_changes;
    // Cells made before the change stay with their rows.
    GamePropertyCell* b = table->PropertyCellAtPath(Table::SECTION_CHILDREN, 2);
    // Going in at index 1 turns keep, a, b into keep, c, a, b. The cell of b must move from row 2
    // to row 3 as the same object, and back to row 2 once a is removed.
    m_ships->AddProperty(PropertyTestUtil::MakeValue<float>("c", 3.0f), true, 1);
    EXPECT_EQ(4, table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    EXPECT_GT(m_view.m_changes, changes);
    EXPECT_STREQ("c", table->PropertyCellAtPath(Table::SECTION_CHILDREN, 1)->GetLabelText()._GetPtr());
    EXPECT_EQ(b, table->PropertyCellAtPath(Table::SECTION_CHILDREN, 3));
    m_ships->RemoveProperty("a");
    EXPECT_EQ(3, table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    EXPECT_EQ(b, table->PropertyCellAtPath(Table::SECTION_CHILDREN, 2));
    EXPECT_STREQ("b", b->GetLabelText()._GetPtr());
    // The title and the creation row follow the container too, with no call on the table.
    m_ships->SetID("fleet");
    EXPECT_STREQ("fleet", table->GetTitle()._GetPtr());
    m_ships->SetCreateChildrenOfType("int");
    EXPECT_STREQ("new int", table->GetRowText(Table::SECTION_CREATION)._GetPtr());
}

TEST_F(GamePropertyEditorNavigationTest, CreatingChildrenNumbersTheirIdsAndOpensTheRenameField)
{
    Open();
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    Table* table = TopTable();
    // A new child goes right after the fixed ones and so ahead of those created earlier, which
    // puts the latest, new 2, directly behind keep. The first gets the plain id; the next ones are
    // numbered because it is taken.
    for (int i = 0; i < 3; ++i)
        table->SelectRow(Table::SECTION_CREATION, 0);
    EXPECT_EQ("keep,new 2,new 1,new,a,b", PropertyTestUtil::ChildIds(m_ships.Get()));
    EXPECT_EQ(6, table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    GamePropertyCell* fresh = table->PropertyCellAtPath(Table::SECTION_CHILDREN, RowOf("new 2"));
    EXPECT_TRUE(fresh->GetShowNewKeyboard());
    EXPECT_TRUE(fresh->IsRenameFieldShown());
    EXPECT_TRUE(fresh->IsRenameFocused());
    // A created child has to be removable, or the user could not delete, move or duplicate it in
    // the table.
    EXPECT_TRUE(m_ships->GetChild("new 2")->GetRemovable());
}

TEST_F(GamePropertyEditorNavigationTest, OnlyRemovableRowsAreDeletedDuplicatedAndMoved)
{
    Open();
    TopTable()->SelectRow(Table::SECTION_CHILDREN, RowOf("ships"));
    Table* table = TopTable();
    int const keep = RowOf("keep");
    int const a = RowOf("a");
    EXPECT_FALSE(table->CanEditRow(Table::SECTION_CHILDREN, keep));
    EXPECT_FALSE(table->CanMoveRow(Table::SECTION_CHILDREN, keep));
    EXPECT_TRUE(table->CanEditRow(Table::SECTION_CHILDREN, a));
    EXPECT_EQ(Table::EDITINGSTYLE_DELETE, table->GetEditingStyle(Table::SECTION_CHILDREN, a));
    // The delete is refused by the table itself, so keep survives even when a caller skips
    // CanEditRow.
    table->CommitDelete(keep);
    EXPECT_EQ("keep,a,b", PropertyTestUtil::ChildIds(m_ships.Get()));
    table->SetEditing(true);
    // In editing mode a removable row offers insert, which duplicates it. The fixed row reports
    // the delete style, although CanEditRow refused it above, so the style alone does not mean a
    // row can be deleted.
    EXPECT_EQ(Table::EDITINGSTYLE_INSERT, table->GetEditingStyle(Table::SECTION_CHILDREN, a));
    EXPECT_EQ(Table::EDITINGSTYLE_DELETE, table->GetEditingStyle(Table::SECTION_CHILDREN, keep));
    // The copy lands directly below its original, with a numbered id and the same value.
    table->CommitInsert(a);
    EXPECT_EQ("keep,a,a 1,b", PropertyTestUtil::ChildIds(m_ships.Get()));
    EXPECT_FLOAT_EQ(1.0f, GameProperty::GetValueAs<float>(m_ships->GetChild("a 1").Get()));
    // Above the first removable row lands on it; on the creation row lands on the last child.
    EXPECT_EQ(1, table->TargetRowForMove(3, Table::SECTION_FUNCTIONS, 0));
    EXPECT_EQ(1, table->TargetRowForMove(3, Table::SECTION_CHILDREN, 0));
    EXPECT_EQ(3, table->TargetRowForMove(1, Table::SECTION_CREATION, 0));
    // Takes b from row 3 to row 1; a and its copy each slide down by one.
    table->MoveRow(3, 1);
    EXPECT_EQ("keep,b,a,a 1", PropertyTestUtil::ChildIds(m_ships.Get()));
    table->CommitDelete(RowOf("a 1"));
    EXPECT_EQ("keep,b,a", PropertyTestUtil::ChildIds(m_ships.Get()));
    EXPECT_EQ(3, table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN));
    // Done leaves editing mode first, then closes the editor.
    table->CloseView();
    EXPECT_FALSE(table->IsEditing());
    EXPECT_TRUE(IsGamePropertyViewUp());
}

TEST_F(GamePropertyEditorNavigationTest, TheGestureOpensTheEditorOnlyWhenSwitchedOnAndInTime)
{
    GamePropertyManager& manager = Manager();
    int fingers = 0;
    // Stands in for real touches. The counter reads the local by reference, so each change to
    // fingers shows at the next update.
    GamePropertyPipe::SetTouchCounter(GamePropertyPipe::TouchCounter([&fingers]() { return fingers; }));
    // Each step holds `count` fingers for `updates` manager updates.
    auto hold = [&manager, &fingers](int count, int updates) {
        fingers = count;
        for (int i = 0; i < updates; ++i)
            manager.Update();
    };
    bool simulator = false;
    GamePropertyPipe::SetSimulatorQuery(GamePropertyPipe::SimulatorQuery([&simulator]() { return simulator; }));
    struct Case
    {
        bool enabled;
        bool simulator;
        int fingers;
        int gap;
        bool opens;
    };
    // Three fingers open the editor on a device and two on the simulator; any other number tried
    // here does not. Each press and each release lasts gap updates: 17 is still in time, 18 is too
    // slow.
    Case const cases[] = {{false, false, 3, 2, false}, {true, false, 3, 2, true},  {true, false, 3, 17, true},
                          {true, false, 3, 18, false}, {true, false, 4, 2, false}, {true, false, 2, 2, false},
                          {true, true, 2, 2, true},    {true, true, 3, 2, false}};
    for (Case const& c : cases)
    {
        // An editor opened by an earlier row would otherwise count as opened by this one.
        GamePropertyEditorRootController::DestroySharedInstance();
        simulator = c.simulator;
        manager.SetEditorGestureEnabled(c.enabled);
        // Idle updates keep the rows apart, so that the last tap of one does not serve as the
        // first of the next.
        hold(0, 30);
        // The gesture is two taps, each a press followed by a release of equal length.
        for (int tap = 0; tap < 2; ++tap)
        {
            hold(c.fingers, c.gap);
            hold(0, c.gap);
        }
        EXPECT_EQ(c.opens, GamePropertyEditorRootController::SharedInstance() != nullptr)
            << "enabled " << c.enabled << ", simulator " << c.simulator << ", fingers " << c.fingers << ", gap "
            << c.gap;
        if (!c.enabled)
        {
            // While switched off, the gesture leaves no trace: two full taps count nothing and
            // start no timer, so switching it on later cannot find it half done.
            EXPECT_EQ(0, GamePropertyManager::GetEditorGestureTaps());
            EXPECT_EQ(0.0f, GamePropertyManager::GetEditorGestureTimer());
        }
    }
    // Both delegates refer to locals of this case, so they are replaced before those locals go out
    // of scope.
    GamePropertyPipe::SetTouchCounter(GamePropertyPipe::TouchCounter());
    GamePropertyPipe::SetSimulatorQuery(GamePropertyPipe::SimulatorQuery());
}

} // namespace GamePropertyEditorNavigationTestLocal
