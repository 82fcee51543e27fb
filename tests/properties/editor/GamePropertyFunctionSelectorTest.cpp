/*
 * Drives the function list of the property editor as a user would: a test opens the list over the
 * root table, selects a row, runs the queued work, then checks the property, the screen stack or
 * the mail handed over. The table is the bottom screen of the stack, so a size of 1 means the
 * editor is back at the table and 2 that a list still lies over it. The tests call RunQueued
 * between SelectRow and the checks of its effect. The mail composer is static and outlives a test
 * unless it is cleared.
 */
#include "properties/editor/EditorTestSupport.h"

#include "properties/editor/ColorPickerViewController.h"
#include "properties/editor/GamePropertyFunctionSelector.h"

#include <string>

namespace GamePropertyFunctionSelectorTestLocal
{
using namespace EditorTestSupport;
typedef GamePropertyFunctionSelector Selector;
typedef GamePropertyTableViewController Table;

class GamePropertyFunctionSelectorTest : public EditorTest
{
protected:
    void TearDown() override
    {
        // The composer is shared by every Selector, and the mail test sets one that captures its
        // own locals by reference. Putting an empty one back keeps a later test from calling into
        // variables that are gone.
        Selector::SetMailComposer(Selector::MailComposer());
        EditorTest::TearDown();
    }

    /// Opens the function list of the root's child from the root table.
    Selector* OpenFunctions(char const* id)
    {
        GamePropertyEditorRootController& editor = Open();
        // The push puts the list on top of the stack, so the top screen read right after it is the
        // Selector. The cast is unchecked and rests on that order.
        TopTable()->PushFunctionsForProperty(m_root->GetChild(id));
        return static_cast<Selector*>(editor.GetTopScreen());
    }

    // Flattens the list into one string, each row as kind number, colon, text, semicolon, so that
    // one find checks both content and order. A separator without text followed by a Remove row
    // reads "0:;4:Remove;". The numbers are the raw values of FunctionKind, so renumbering the
    // enum changes the strings expected below.
    static std::string Rows(Selector const* selector)
    {
        std::string rows;
        for (Selector::Function const& function : selector->GetFunctions())
            rows += std::to_string(function.m_kind) + ":" + function.m_text._GetPtr() + ";";
        return rows;
    }

    // Gives the first row of the kind, or -1 when the list has none. Rows that share a kind can't
    // be told apart this way.
    static int RowOfKind(Selector const* selector, Selector::FunctionKind kind)
    {
        for (size_t row = 0; row < selector->GetFunctions().size(); ++row)
            if (selector->GetFunctions()[row].m_kind == kind)
                return static_cast<int>(row);
        return -1;
    }
};

TEST_F(GamePropertyFunctionSelectorTest, ListsChoicesThenSaveMailColourRemoveAndEditorFunctions)
{
    GameProperty* layer = m_root->GetChild("layer").Get();
    layer->SetRemovable(true);
    Selector* selector = OpenFunctions("layer");
    std::string const rows = Rows(selector);
    // A find result of 0, not just a hit, pins the choices to the very top of the list.
    EXPECT_EQ(0u, rows.find("10:TESTLAYER_BACK;10:TESTLAYER_MIDDLE;10:TESTLAYER_FRONT;"));
    // The leading semicolon closes the row before, so this also proves that the separator is not
    // the first row and that the editor functions (kind 3) follow Remove directly.
    EXPECT_NE(std::string::npos, rows.find(";0:;4:Remove;3:")) << rows;
    EXPECT_NE(std::string::npos, rows.find("3:ResetToDefaultValues;")) << rows;
    EXPECT_FALSE(selector->IsRowSelectable(RowOfKind(selector, Selector::FUNCTIONKIND_SEPARATOR)));

    // The rows are there once the selector is constructed, so these lists are checked without
    // opening a screen.
    Vantle::SmartPtr<Selector> tint(new Selector(m_root->GetChild("tint")));
    EXPECT_EQ(0u, Rows(tint.Get()).find("7:PickColour;3:")) << Rows(tint.Get());
    m_ships->SetSaveXmlPath("properties/ships.xml");
    Vantle::SmartPtr<Selector> ships(new Selector(_GamePropertyPtr<GameProperty>(m_ships.Get())));
    EXPECT_EQ(0u, Rows(ships.Get()).find("1:Save;2:Email;3:")) << Rows(ships.Get());
    Vantle::SmartPtr<Selector> empty(new Selector(m_root->GetChild("empty")));
    EXPECT_EQ(std::string::npos, Rows(empty.Get()).find("1:Save;")) << "no save path: neither Save nor Email";
    EXPECT_EQ(std::string::npos, Rows(empty.Get()).find("2:Email;"));
}

TEST_F(GamePropertyFunctionSelectorTest, AChoiceSetsTheValueAndReturnsToTheTable)
{
    Selector* selector = OpenFunctions("layer");
    // Row 2 is the third choice, TESTLAYER_FRONT, as the choices fill the first rows from 0.
    selector->SelectRow(2);
    RunQueued();
    EXPECT_STREQ("TESTLAYER_FRONT", m_root->GetChild("layer")->GetValueAsString()._GetPtr());
    EXPECT_EQ(1u, GamePropertyEditorRootController::SharedInstance()->GetStack().size());
}

TEST_F(GamePropertyFunctionSelectorTest, AnEditorFunctionIsCalledAndTheEditorReturns)
{
    // The value was set after its default (0): resetting it is visible.
    Selector* selector = OpenFunctions("speed");
    // Looked up by text because the editor functions share kind 3 and RowOfKind would stop at the
    // first of them.
    int row = -1;
    for (size_t index = 0; index < selector->GetFunctions().size(); ++index)
        if (selector->GetFunctions()[index].m_text.Equals(Vantle::AsciiString("ResetToDefaultValues")))
            row = static_cast<int>(index);
    // Stops the test here, so that SelectRow is not handed the -1 of a failed search.
    ASSERT_GE(row, 0);
    selector->SelectRow(row);
    // Still the old value: selecting the row only queues the call, and RunQueued carries it out.
    EXPECT_STREQ("1.5", m_root->GetChild("speed")->GetValueAsString()._GetPtr());
    RunQueued();
    EXPECT_STREQ("0", m_root->GetChild("speed")->GetValueAsString()._GetPtr());
    EXPECT_EQ(1u, GamePropertyEditorRootController::SharedInstance()->GetStack().size());
}

TEST_F(GamePropertyFunctionSelectorTest, SaveWritesTheContainersFileAndMailAttachesEverySavedContainer)
{
    m_ships->SetSaveXmlPath("properties/ships.xml");
    // A container inside m_ships with a save path of its own, so the mail below has two files to
    // attach, the outer one first.
    _GamePropertyPtr<GamePropertyContainer> wing = m_ships->AddContainer("wing");
    wing->SetSaveXmlPath("properties/wing.xml");
    GamePropertyEditorRootController& editor = Open();
    TopTable()->PushFunctionsForProperty(_GamePropertyPtr<GameProperty>(m_ships.Get()));
    Selector* selector = static_cast<Selector*>(editor.GetTopScreen());
    // Changed after the list was opened, so the file can hold 4.5 only if the values are read when
    // Save runs.
    m_ships->GetChild("a")->SetValueFromString("4.5");
    selector->SelectRow(RowOfKind(selector, Selector::FUNCTIONKIND_SAVE));
    RunQueued();
    // A fresh container filled from the file makes the check read what was written and not the
    // value still held by m_ships.
    _GamePropertyPtr<GamePropertyContainer> reloaded = GamePropertyContainer::NewContainer("ships");
    reloaded->LoadFromXml("properties/ships.xml");
    EXPECT_FLOAT_EQ(4.5f, GameProperty::GetValueAs<float>(reloaded->GetChild("a").Get()));

    // Without a mail sheet the mail only returns to the table.
    TopTable()->PushFunctionsForProperty(_GamePropertyPtr<GameProperty>(m_ships.Get()));
    // Saving returned to the table, so the earlier pointer no longer names the list on the stack.
    // It is fetched again after each push.
    selector = static_cast<Selector*>(editor.GetTopScreen());
    selector->SelectRow(RowOfKind(selector, Selector::FUNCTIONKIND_MAIL));
    RunQueued();
    EXPECT_EQ(1u, editor.GetStack().size());

    GamePropertyMail sent;
    Selector* shown = nullptr;
    // Returning true reports that a mail sheet is up, which keeps the list on the stack. The
    // selector passed along is the one to be told when the sheet closes.
    Selector::SetMailComposer(Selector::MailComposer([&sent, &shown](GamePropertyMail const& mail, Selector* from) {
        sent = mail;
        shown = from;
        return true;
    }));
    TopTable()->PushFunctionsForProperty(_GamePropertyPtr<GameProperty>(m_ships.Get()));
    selector = static_cast<Selector*>(editor.GetTopScreen());
    selector->SelectRow(RowOfKind(selector, Selector::FUNCTIONKIND_MAIL));
    RunQueued();
    EXPECT_EQ(2u, editor.GetStack().size()) << "the list stays while the mail sheet is up";
    EXPECT_STREQ("properties for ships", sent.m_subject._GetPtr());
    EXPECT_STREQ("Here are some properties", sent.m_body._GetPtr());
    ASSERT_EQ(2u, sent.m_attachments.size());
    EXPECT_STREQ("properties/ships.xml", sent.m_attachments[0].m_fileName._GetPtr());
    EXPECT_STREQ("properties/wing.xml", sent.m_attachments[1].m_fileName._GetPtr());
    EXPECT_NE(std::string::npos, sent.m_attachments[0].m_bytes.find("4.5"));
    // Checked with ASSERT because shown stays null if the composer was not called, and it is
    // dereferenced next.
    ASSERT_EQ(selector, shown);
    // Closing the sheet returns to the table at once, with no RunQueued in between.
    shown->MailComposeFinished();
    EXPECT_EQ(1u, editor.GetStack().size());
}

TEST_F(GamePropertyFunctionSelectorTest, ThePickedColourIsWrittenKeepingTheAlpha)
{
    // OpenFunctions opens the editor again, so the checks through this reference count on both
    // calls giving the same controller.
    GamePropertyEditorRootController& editor = Open();
    Selector* selector = OpenFunctions("tint");
    selector->SelectRow(RowOfKind(selector, Selector::FUNCTIONKIND_PICKCOLOUR));
    RunQueued();
    // Guards the cast below, which does not check the kind of screen itself.
    ASSERT_EQ(GamePropertyEditorScreen::SCREENKIND_COLOURPICKER, editor.GetTopScreen()->GetKind());
    ColorPickerViewController* picker = static_cast<ColorPickerViewController*>(editor.GetTopScreen());
    EXPECT_STREQ("Picking Colour", picker->GetTitle()._GetPtr());
    int writes = 0;
    // The counter runs on through both picks, so 0 after the first and 1 after the second means
    // that the real change was written exactly once.
    m_root->GetChild("tint")->GetOnValueChangedEvent().Add([&writes](GameProperty*) { ++writes; });
    // Done at once hands back the same colour: nothing is written, the editor still returns.
    picker->ChooseSelectedColor();
    RunQueued();
    EXPECT_EQ(0, writes);
    EXPECT_EQ(1u, editor.GetStack().size());

    selector = OpenFunctions("tint");
    selector->SelectRow(RowOfKind(selector, Selector::FUNCTIONKIND_PICKCOLOUR));
    RunQueued();
    picker = static_cast<ColorPickerViewController*>(editor.GetTopScreen());
    PickerRect const& map = picker->GetView().GetMapFrame();
    // Hue 0 at the left edge, full saturation at the top.
    picker->GetView().TouchBegan(1, map.x, map.y);
    picker->GetView().TouchEnded(1);
    picker->ChooseSelectedColor();
    RunQueued();
    EXPECT_EQ(1, writes);
    Colour const written = static_cast<GamePropertyBaseType<Colour>*>(m_root->GetChild("tint").Get())->m_value;
    // Hue 0 at full saturation is a pure red: green and blue must be 0, while red depends on the
    // brightness and is only checked to be above 0. The touch on the map sets no alpha, so 0x80
    // (128 of 255) has to come from the colour held before.
    EXPECT_EQ(0x80u, written.GetAlpha());
    EXPECT_EQ(0u, written.GetGreen());
    EXPECT_EQ(0u, written.GetBlue());
    EXPECT_GT(written.GetRed(), 0u);
}

} // namespace GamePropertyFunctionSelectorTestLocal
