/*
 * Tests the table cells that each show and edit one property. A case fetches cells from the root
 * table, feeds them input such as TextChanged or BoolChanged, and calls RunQueued, because edits
 * wait in a queue until then. It then compares the live property with the text, message and
 * controls of the cell. Changes made on the property itself reach the cell at once while the
 * editor is up.
 */
#include "properties/editor/EditorTestSupport.h"

#include "properties/editor/GamePropertyCell.h"

namespace GamePropertyCellTestLocal
{
using namespace EditorTestSupport;
typedef GamePropertyTableViewController Table;

class GamePropertyCellTest : public EditorTest
{
protected:
    /// The root table's cell of the child with the id.
    GamePropertyCell* Cell(char const* id)
    {
        // Opens the editor on first use, so a case can add properties to m_root beforehand and
        // later calls share the same table.
        if (GamePropertyEditorRootController::SharedInstance() == nullptr)
            Open();
        // The id must name a child of the root and the root table must be on top: RowOf gives -1
        // for an unknown id, and TopTable gives null for another kind of screen.
        return TopTable()->PropertyCellAtPath(Table::SECTION_CHILDREN, RowOf(id));
    }
};

TEST_F(GamePropertyCellTest, EachKindOfPropertyShowsItsControls)
{
    GamePropertyCell* alive = Cell("alive");
    EXPECT_TRUE(alive->IsToggleShown());
    EXPECT_TRUE(alive->GetToggleOn());
    EXPECT_FALSE(alive->IsValueFieldShown());
    // Rows without a value field, here the bool and the container, use the long label. The speed
    // row shares its space with a field and uses the ordinary one.
    EXPECT_TRUE(alive->IsLargeLongLabelShown());
    EXPECT_FALSE(alive->IsLargeLabelShown());

    GamePropertyCell* speed = Cell("speed");
    EXPECT_FALSE(speed->IsToggleShown());
    EXPECT_TRUE(speed->IsValueFieldShown());
    EXPECT_STREQ("1.5", speed->GetValueText()._GetPtr());
    EXPECT_TRUE(speed->IsLargeLabelShown());
    EXPECT_STREQ("speed", speed->GetLabelText()._GetPtr());
    EXPECT_EQ(GamePropertyCell::ACCESSORY_NONE, speed->GetAccessory());

    GamePropertyCell* ships = Cell("ships");
    EXPECT_FALSE(ships->IsValueFieldShown());
    EXPECT_TRUE(ships->IsLargeLongLabelShown());
    EXPECT_EQ(GamePropertyCell::ACCESSORY_DETAIL_DISCLOSURE_BUTTON, ships->GetAccessory());

    // The accessory differs by kind: a button for the container, an indicator for the enumeration,
    // none for the plain float.
    EXPECT_EQ(GamePropertyCell::ACCESSORY_DISCLOSURE_INDICATOR, Cell("layer")->GetAccessory());
}

// Each value kind: a good text is written to the live property, a bad one is refused with a
// message and the property keeps its value.
TEST_F(GamePropertyCellTest, EditingEachValueKindWritesItAndRefusesBadText)
{
    struct Case
    {
        char const* id;
        char const* good;
        // The text read back from the property after the good edit. A null bad text skips the
        // refusal half, as for the plain string.
        char const* written;
        char const* bad;
    };
    // These five add value kinds that the fixture's tree lacks at its root.
    m_root->AddProperty(PropertyTestUtil::MakeValue<int>("lives", 3), true, -1);
    m_root->AddProperty(PropertyTestUtil::MakeValue<unsigned long long>("score", 9ull), true, -1);
    m_root->AddProperty(PropertyTestUtil::MakeValue<_Vector2<float>>("offset", _Vector2<float>()), true, -1);
    m_root->AddProperty(PropertyTestUtil::MakeValue<_Vector3<float>>("where", _Vector3<float>()), true, -1);
    m_root->AddProperty(PropertyTestUtil::MakeValue<_Vector4<float>>("bounds", _Vector4<float>()), true, -1);
    // The bad texts fail in different ways: a fraction for an integer, a letter inside a vector,
    // one part too many, no text at all, 300 for a colour part and an unknown enumerator name.
    Case const cases[] = {
        {"speed", "2.25", "2.25", "fast"},
        {"lives", "-4", "-4", "4.5"},
        {"score", "12345678901", "12345678901", "lots"},
        {"offset", "1,2", "1,2", "1,x"},
        {"where", "1,2,3", "1,2,3", "1,2,3,4"},
        {"bounds", "1,2,3,4", "1,2,3,4", ""},
        {"tint", "10,20,30,40", "10,20,30,40", "300,0,0"},
        {"layer", "TESTLAYER_FRONT", "TESTLAYER_FRONT", "TESTLAYER_NOWHERE"},
        {"name", "serpent", "serpent", nullptr},
    };
    for (Case const& c : cases)
    {
        GamePropertyCell* cell = Cell(c.id);
        GameProperty* property = m_root->GetChild(c.id).Get();
        cell->TextChanged(Vantle::AsciiString(c.good));
        // TextChanged only queues the edit. Each good text must differ from the starting value, or
        // this check would fail.
        EXPECT_STRNE(c.written, property->GetValueAsString()._GetPtr()) << c.id << ": written before its turn";
        RunQueued();
        EXPECT_STREQ(c.written, property->GetValueAsString()._GetPtr()) << c.id;
        EXPECT_STREQ("", cell->GetMessage()._GetPtr()) << c.id;
        if (c.bad == nullptr)
            continue;
        cell->TextChanged(Vantle::AsciiString(c.bad));
        RunQueued();
        EXPECT_STREQ(c.written, property->GetValueAsString()._GetPtr()) << c.id;
        EXPECT_STRNE("", cell->GetMessage()._GetPtr()) << c.id;
        // After a refusal the field drops the typed text: speed shows 2.25 again, not fast.
        EXPECT_STREQ(c.written, cell->GetValueText()._GetPtr()) << c.id << ": the field shows the kept value";
    }
}

TEST_F(GamePropertyCellTest, TheSwitchWritesTheBoolAndNotifiesWithTheBeforeValue)
{
    GamePropertyCell* alive = Cell("alive");
    GameProperty* property = m_root->GetChild("alive").Get();
    std::string before;
    // The event passes the old value as text, so the bool arrives as "true" although the property
    // already holds false.
    property->GetOnValueChangedWithBeforeValueEvent().Add(
        [&before](GameProperty*, Vantle::AsciiString const& text) { before = text._GetPtr(); });
    alive->BoolChanged(false);
    RunQueued();
    EXPECT_FALSE(GameProperty::GetValueAs<bool>(property));
    EXPECT_EQ("true", before);
    EXPECT_FALSE(alive->GetToggleOn());
}

TEST_F(GamePropertyCellTest, AnEditSurvivesSavingAndReloadingItsContainer)
{
    Cell("speed")->TextChanged(Vantle::AsciiString("7.5"));
    Cell("alive")->BoolChanged(false);
    Cell("name")->TextChanged(Vantle::AsciiString("serpent"));
    // The edits must run before the save, as the tree holds the old values until then.
    RunQueued();
    m_root->SaveToXml("properties/edited.xml");
    // Loading goes into a separate container, so the values checked below come from the file and
    // not from m_root.
    _GamePropertyPtr<GamePropertyContainer> reloaded = GamePropertyContainer::NewContainer("base");
    reloaded->LoadFromXml("properties/edited.xml");
    EXPECT_FLOAT_EQ(7.5f, GameProperty::GetValueAs<float>(reloaded->GetChild("speed").Get()));
    EXPECT_FALSE(GameProperty::GetValueAs<bool>(reloaded->GetChild("alive").Get()));
    EXPECT_STREQ("serpent", reloaded->GetChild("name")->GetValueAsString()._GetPtr());
}

TEST_F(GamePropertyCellTest, ChangesFromTheGameRefreshTheCellWhileTheEditorIsUp)
{
    GamePropertyCell* speed = Cell("speed");
    // Set on the property directly, with no RunQueued: the cell follows value and id changes by
    // itself.
    m_root->GetChild("speed")->SetValueFromString("3");
    EXPECT_STREQ("3", speed->GetValueText()._GetPtr());
    m_root->GetChild("speed")->SetID("pace");
    EXPECT_STREQ("pace", speed->GetLabelText()._GetPtr());
    GamePropertyEditorRootController::SharedInstance()->Close();
    m_root->GetChild("pace")->SetValueFromString("4");
    EXPECT_STREQ("3", speed->GetValueText()._GetPtr()) << "a closed editor does not follow";
    // The cell pointer taken at the start is still good here, because closing keeps the table and
    // its cells for the next launch.
    AttachGamePropertyView();
    EXPECT_STREQ("4", speed->GetValueText()._GetPtr()) << "showing the table again resets its cells";
}

TEST_F(GamePropertyCellTest, RenamingKeepsTheIdWhenItIsEmptyOrTaken)
{
    GamePropertyCell* speed = Cell("speed");
    // The second name is refused because another child of the root already has it.
    for (char const* refused : {"", "name"})
    {
        speed->RenameTextChanged(Vantle::AsciiString(refused));
        RunQueued();
        // Read by index, since a lookup by id would already assume which name the child has.
        EXPECT_STREQ("speed", m_root->GetChild(0)->GetID()._GetPtr()) << refused;
        EXPECT_STREQ("speed", speed->GetRenamePlaceholder()._GetPtr());
    }
    speed->RenameTextChanged(Vantle::AsciiString("pace"));
    RunQueued();
    EXPECT_STREQ("pace", m_root->GetChild(0)->GetID()._GetPtr());
    EXPECT_STREQ("pace", speed->GetRenamePlaceholder()._GetPtr());
    // An accepted name moves into the placeholder and the typed text is cleared, leaving the field
    // ready for another rename.
    EXPECT_STREQ("", speed->GetRenameText()._GetPtr());
}

TEST_F(GamePropertyCellTest, EditingModeTurnsRowsIntoRenameFieldsAndBack)
{
    GamePropertyCell* speed = Cell("speed");
    GamePropertyCell* alive = Cell("alive");
    // Both cells were fetched before the switch, so the table has to change existing cells and not
    // just those it makes later.
    TopTable()->SetEditing(true);
    for (GamePropertyCell* cell : {speed, alive})
    {
        EXPECT_TRUE(cell->IsRenameFieldShown());
        EXPECT_FALSE(cell->IsValueFieldShown());
        EXPECT_FALSE(cell->IsToggleShown());
    }
    EXPECT_STREQ("alive", alive->GetRenamePlaceholder()._GetPtr());
    TopTable()->SetEditing(false);
    EXPECT_FALSE(speed->IsRenameFieldShown());
    EXPECT_TRUE(speed->IsValueFieldShown());
    EXPECT_TRUE(alive->IsToggleShown());
}

/// A value whose class gives it an editor colour.
class TintedValue : public GamePropertyBaseType<float>
{
public:
    Colour GetEditorColour() override { return m_colour; }
    // The alpha of 0x20 is there to be replaced: the cell shows the same red, green and blue with
    // alpha 0xFF.
    Colour m_colour = Colour(0x20102080u);
};

TEST_F(GamePropertyCellTest, DarkEditorColoursGetWhiteText)
{
    _GamePropertyPtr<TintedValue> tinted(new TintedValue());
    tinted->SetID("tinted");
    m_root->AddProperty(tinted, false, -1);
    GamePropertyCell* cell = Cell("tinted");
    EXPECT_EQ(Colour(0xFF102080u), cell->GetBackgroundColour()) << "opaque";
    EXPECT_TRUE(cell->HasLightText());
    tinted->m_colour = Colour(0xFFF0E0A0u);
    // Writing m_colour raises no event, so the cell has to be told before it works out its text
    // colour again.
    cell->PropertyChanged();
    EXPECT_FALSE(cell->HasLightText());
    EXPECT_FALSE(Cell("speed")->HasLightText()) << "white by default";
}

} // namespace GamePropertyCellTestLocal
