/*
 * Shows the property editor's current screen as a stack of coloured rows and turns touches back
 * into calls on that screen. BuildRows reads the controller's top screen into plain row data, and
 * Rebuild replaces the old components with new ones made from it. A row's number links it to the
 * editor's data: it is written into the component id and decoded when the row is touched or its
 * text is submitted. Taps act on the top screen and mark the view dirty for the next Update to
 * rebuild, while drags on the colour picker repaint the existing components at once.
 */
#include "ui/widgets/propertyeditor/PropertyEditorScreen.h"

#include "properties/editor/ColorPickerViewController.h"
#include "properties/editor/GamePropertyCell.h"
#include "properties/editor/GamePropertyFunctionSelector.h"
#include "properties/editor/GamePropertyTableViewController.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/NamedProperty.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/visual/UIDock.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <cstdlib>
#include <string>

namespace Vantle
{
namespace QuoinUI
{

namespace
{
namespace PropertyEditorScreenLocal
{
char const* const kTitleId = "title";
char const* const kRowPrefix = "row";
char const* const kLabelId = "label";
char const* const kValueId = "value";
char const* const kBackText = "< Back";
char const* const kDoneText = "Done";
char const* const kEditText = "Edit";
char const* const kDisclosure = "  >";
char const* const kOn = "[on]";
char const* const kOff = "[off]";
char const* const kRenamePrefix = "rename: ";
char const* const kChannelSeparator = ", ";
const Colour kTitleColour(0xFF203050u);
const Colour kBackdropColour(0xFF101018u);
const Colour kPlainRowColour(0xFFD8D8D8u);
const Colour kSeparatorColour(0xFF808080u);
const float kTextInset = 8.0f;
const float kFontSize = 14.0f;
const float kBackWidthShare = 0.5f;
const float kChannelScale = 255.0f;
char const* const kPickerId = "picker";
char const* const kStripId = "strip";
char const* const kMapPrefix = "map";
/// The swatch is the first row under the title bar.
char const* const kSwatchRowId = "row0";
// One sixth of the hue circle. Between two multiples of it only one of red, green and blue
// changes, and it does so linearly, so blending between corner colours can follow the hue.
const double kHueSegment = 1.0 / 6.0;

// A child that already has the id is returned instead of a second one being made, so calling again
// updates the part in place. The cast is unchecked: under one parent, an id must always be used
// with the same T.
template <typename T>
T* Make(Component* parent, char const* id)
{
    return static_cast<T*>(parent->GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(id)), T::GetTypeInfoStatic()));
}

/// Docked to the top of its parent below the parts docked before it: the layout gives it the
/// parent's width, whatever size the screen turns out to have.
void DockTop(Component* component, float height)
{
    SetNamedProperty(component, "dock", AsciiString(UIDock::ToString(UIDock::Top)));
    SetNamedProperty(component, "height", height);
}

// Takes the space left by the parts docked before it, so it has to come after its siblings.
void DockFill(Component* component)
{
    SetNamedProperty(component, "dock", AsciiString(UIDock::ToString(UIDock::Fill)));
}

// Quads are coloured by corner, so a flat colour means setting the same value four times.
void Fill(ComponentQuad* quad, Colour colour)
{
    for (char const* corner : {"colourTopLeft", "colourTopRight", "colourBottomRight", "colourBottomLeft"})
        SetNamedProperty(quad, corner, colour);
}

// Can be called again on the same parent: the label is found by its id and only its properties
// change, which is how ShowPickedColour refreshes the swatch. The inset is a margin of the parent,
// since the label itself fills what is left.
void Label(Component* parent, AsciiString const& text, bool light)
{
    ComponentText* label = Make<ComponentText>(parent, kLabelId);
    DockFill(label);
    SetNamedProperty(parent, "layoutMarginsLeft", kTextInset);
    SetNamedProperty(label, "localiseText", false);
    SetNamedProperty(label, "fontSize", kFontSize);
    SetNamedProperty(label, "text", text);
    SetNamedProperty(label, "colour", light ? Colour::White : Colour::Black);
}

AsciiString Joined(char const* first, AsciiString const& second)
{
    AsciiString text(first);
    text.Append(second);
    return text;
}

/// The row text of a property cell: its id and what its control shows.
AsciiString CellText(GamePropertyCell const& cell)
{
    // While a cell is being renamed, its toggle, arrow and message are left out and only the
    // prompt is shown.
    if (cell.IsRenameFieldShown())
        return Joined(kRenamePrefix, cell.GetRenamePlaceholder());
    // The parts are added in a fixed order: label "speed" with its toggle on, an accessory and the
    // message "locked" reads "speed [on]  >  (locked)".
    AsciiString text(cell.GetLabelText());
    if (cell.IsToggleShown())
    {
        text.Append(" ");
        text.Append(cell.GetToggleOn() ? kOn : kOff);
    }
    if (cell.GetAccessory() != GamePropertyCell::ACCESSORY_NONE)
        text.Append(kDisclosure);
    if (!cell.GetMessage().IsEmpty())
    {
        text.Append("  (");
        text.Append(cell.GetMessage());
        text.Append(")");
    }
    return text;
}

// A row with dark text and no input field, for entries that can only be tapped.
PropertyEditorScreen::Row Plain(AsciiString const& text, Colour background = kPlainRowColour)
{
    return PropertyEditorScreen::Row{text, background, false, false, AsciiString(), false};
}

// Undoes the id made in Rebuild by skipping the prefix: "row12" gives 12. The component must be
// one of those rows, because the prefix is not checked.
int RowIndex(Component const* row)
{
    return std::atoi(row->GetId()._GetPtr() + std::char_traits<char>::length(kRowPrefix));
}

// The order is a contract with TapRow and SubmitValue: functions at row 0, the children from row
// 1, creation last. With 3 children the creation row is number 4.
void TableRows(GamePropertyTableViewController& table, std::vector<PropertyEditorScreen::Row>& rows)
{
    typedef GamePropertyTableViewController Table;
    rows.push_back(Plain(table.GetRowText(Table::SECTION_FUNCTIONS)));
    rows.back().m_text.Append(kDisclosure);
    int const children = table.GetNumberOfRowsInSection(Table::SECTION_CHILDREN);
    for (int row = 0; row < children; ++row)
    {
        GamePropertyCell* cell = table.PropertyCellAtPath(Table::SECTION_CHILDREN, row);
        bool const rename = cell->IsRenameFieldShown();
        // A cell being renamed gets an input field even if it shows no value, and the field then
        // starts with the rename text instead of the value.
        rows.push_back(PropertyEditorScreen::Row{CellText(*cell), cell->GetBackgroundColour(), cell->HasLightText(),
                                                 cell->IsValueFieldShown() || rename,
                                                 rename ? cell->GetRenameText() : cell->GetValueText(), rename});
    }
    rows.push_back(Plain(table.GetRowText(Table::SECTION_CREATION)));
}

// Separators get a row of their own as well, so a row number equals the function's index and
// TapRow can pass it on unchanged.
void FunctionRows(GamePropertyFunctionSelector const& functions, std::vector<PropertyEditorScreen::Row>& rows)
{
    for (GamePropertyFunctionSelector::Function const& function : functions.GetFunctions())
    {
        bool const separator = function.m_kind == GamePropertyFunctionSelector::FUNCTIONKIND_SEPARATOR;
        rows.push_back(Plain(function.m_text, separator ? kSeparatorColour : kPlainRowColour));
    }
}

// Maps 0 to 1 onto 0 to 255 and cuts off the fraction: 0.5 becomes 127.5 and then 127. The value
// must not lie outside that range, or ToColour would mix it into the neighbouring channels.
u32 Channel(double value)
{
    return static_cast<u32>(static_cast<float>(value) * kChannelScale);
}

// Packs opaque alpha, red, green and blue from the highest byte down: red 1, green 0.5 and blue 0
// give 0xFFFF7F00.
Colour ToColour(PickerColour const& colour)
{
    return Colour(0xFF000000u | (Channel(colour.red) << 16) | (Channel(colour.green) << 8) | Channel(colour.blue));
}

// Adds exactly one row, the swatch, whose text lists the channels as in "255, 127, 0".
// ShowPickedColour relies on that row being rows[0].
void PickerRows(ColorPickerViewController& picker, std::vector<PropertyEditorScreen::Row>& rows)
{
    PickerColour const shown = picker.GetView().GetSwatch().swatchColor;
    u32 const red = Channel(shown.red);
    u32 const green = Channel(shown.green);
    u32 const blue = Channel(shown.blue);
    Colour const swatch = ToColour(shown);
    std::string const text = std::to_string(red) + kChannelSeparator + std::to_string(green) + kChannelSeparator +
                             std::to_string(blue);
    // The flag asks for white text once the picked brightness falls below the limit that property
    // cells use for dark backgrounds.
    bool const dark = static_cast<float>(picker.GetView().GetCurrentBrightness()) < GamePropertyCell::kDarkBackgroundBrightness;
    rows.push_back(PropertyEditorScreen::Row{AsciiString(text.c_str()), swatch, dark, false, AsciiString(), false});
}

GamePropertyEditorScreen* TopScreen()
{
    GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance();
    return controller != nullptr ? controller->GetTopScreen() : nullptr;
}

// The kind is compared before the cast, so callers get null whenever another screen is on top or
// there is no controller.
ColorPickerViewController* TopPicker()
{
    GamePropertyEditorScreen* top = TopScreen();
    return top != nullptr && top->GetKind() == GamePropertyEditorScreen::SCREENKIND_COLOURPICKER
               ? static_cast<ColorPickerViewController*>(top)
               : nullptr;
}

/// Placed at a frame of the picker's view, in the picker area's own units.
void Place(Component* component, PickerRect const& frame)
{
    SetNamedProperty(component, "position", _Vector3<float>(static_cast<float>(frame.x), static_cast<float>(frame.y), 0.0f));
    SetNamedProperty(component, "width", static_cast<float>(frame.width));
    SetNamedProperty(component, "height", static_cast<float>(frame.height));
}

// Colours are taken clockwise from the top left corner. PaintStrip and BuildPicker pass them in
// that order, and swapping two would twist the gradient.
void Corners(ComponentQuad* quad, Colour topLeft, Colour topRight, Colour bottomRight, Colour bottomLeft)
{
    SetNamedProperty(quad, "colourTopLeft", topLeft);
    SetNamedProperty(quad, "colourTopRight", topRight);
    SetNamedProperty(quad, "colourBottomRight", bottomRight);
    SetNamedProperty(quad, "colourBottomLeft", bottomLeft);
}

/// The strip runs from its colour at full brightness on the left to black on the right.
void PaintStrip(ComponentQuad* strip, GradientView const& gradient)
{
    Colour const start = ToColour(gradient.start);
    Colour const end = ToColour(gradient.end);
    Corners(strip, start, end, end, start);
}
} // namespace PropertyEditorScreenLocal
} // namespace

char const* const PropertyEditorScreen::kScreenName = "Vantle_PropertyEditorScreen";
char const* const PropertyEditorScreen::kRootId = "propertyEditor_root";
const float PropertyEditorScreen::kTitleHeight = 40.0f;
const float PropertyEditorScreen::kRowHeight = 32.0f;
const float PropertyEditorScreen::kValueFieldWidth = 240.0f;
const float PropertyEditorScreen::kPickerHeight = 480.0f;
// Must stay in step with kHueSegment: six segments of one sixth cover the hue circle exactly once.
const int PropertyEditorScreen::kMapSegments = 6;
const int PropertyEditorScreen::kMapRows = 8;

PropertyEditorScreen::PropertyEditorScreen() : UIScreen(AsciiString(kScreenName), nullptr), m_root(nullptr), m_dirty(true)
{
}

// The controller's view is cleared only if it is still this screen, so that another view set in
// the meantime stays registered.
PropertyEditorScreen::~PropertyEditorScreen()
{
    if (GamePropertyEditorRootController::GetView() == this)
        GamePropertyEditorRootController::SetView(nullptr);
}

// The dirty mark makes a screen that is already bound show the editor's present state at its next
// Update.
void PropertyEditorScreen::PresentEditor()
{
    m_dirty = true;
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->DisplayInternalScreen(AsciiString(kScreenName));
}

void PropertyEditorScreen::DismissEditor()
{
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->RemoveScreenDelayed(AsciiString(kScreenName));
}

void PropertyEditorScreen::Update(float)
{
    // Queued work comes first: it runs even when no screen is bound, and the rebuild below then
    // shows its results in the same frame.
    if (GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance())
        controller->RunQueued();
    ComponentScreen* screen = GetScreenPtr();
    if (screen == nullptr)
        return;
    // Read again each frame, because the highest layer can change while the editor is open.
    if (UserInterfaceManager::IsInstanceValid())
        screen->SetDrawLayer(UserInterfaceManager::GetInstance()->GetStatistics().GetHighestDrawLayer());
    if (m_dirty)
        Rebuild();
}

// The root fills the screen and holds all the parts that Rebuild makes. It has to exist before
// Rebuild is called, which does nothing without it.
void PropertyEditorScreen::OnScreenPtrBound()
{
    using namespace PropertyEditorScreenLocal;
    ComponentScreen* screen = GetScreenPtr();
    if (screen == nullptr)
        return;
    m_root = Make<ComponentVisual>(screen, kRootId);
    SetNamedProperty(m_root, "dock", AsciiString(UIDock::ToString(UIDock::Fill)));
    SetNamedProperty(m_root, "holdsInput", true);
    SetNamedProperty(m_root, "blocksinputfromgame", true);
    m_root->UpdateLayout();
    Rebuild();
}

void PropertyEditorScreen::OnScreenPtrUnbound()
{
    // With the root gone, Rebuild and ShowPickedColour return early instead of touching components
    // of the screen that was let go.
    m_root = nullptr;
}

// The kind of the top screen decides which cast is valid. Without a top screen the list is empty,
// and Rebuild then shows just the title bar and the backdrop.
std::vector<PropertyEditorScreen::Row> PropertyEditorScreen::BuildRows() const
{
    using namespace PropertyEditorScreenLocal;
    std::vector<Row> rows;
    GamePropertyEditorScreen* top = TopScreen();
    if (top == nullptr)
        return rows;
    switch (top->GetKind())
    {
    case GamePropertyEditorScreen::SCREENKIND_TABLE:
        TableRows(*static_cast<GamePropertyTableViewController*>(top), rows);
        break;
    case GamePropertyEditorScreen::SCREENKIND_FUNCTIONS:
        FunctionRows(*static_cast<GamePropertyFunctionSelector*>(top), rows);
        break;
    case GamePropertyEditorScreen::SCREENKIND_COLOURPICKER:
        PickerRows(*static_cast<ColorPickerViewController*>(top), rows);
        break;
    }
    return rows;
}

void PropertyEditorScreen::ClearRows()
{
    // The children are collected before any is removed, because detaching one would break the
    // sibling chain being walked.
    std::vector<Component*> rows;
    for (Component* child = m_root->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        rows.push_back(child);
    for (Component* row : rows)
    {
        // Detached before deletion, so that Make cannot find an old part under the same id and
        // reuse it with its listeners still attached.
        row->DetachFromParent();
        if (UserInterfaceManager::IsInstanceValid())
            UserInterfaceManager::GetInstance()->DeleteComponent(row);
    }
}

void PropertyEditorScreen::Rebuild()
{
    using namespace PropertyEditorScreenLocal;
    // Cleared even when there is no root: OnScreenPtrBound calls Rebuild itself once a root
    // exists, so nothing is lost.
    m_dirty = false;
    if (m_root == nullptr)
        return;
    ClearRows();
    GamePropertyEditorScreen* top = TopScreen();
    ComponentQuad* title = Make<ComponentQuad>(m_root, kTitleId);
    DockTop(title, kTitleHeight);
    Fill(title, kTitleColour);
    SetNamedProperty(title, "holdsInput", true);
    AddEventListener<_Vector2<float> const&, bool&>(title, "OnTouchDownEvent", {this, &PropertyEditorScreen::OnTitleTouched});
    // The whole bar is one text, for example "< Back   Title   Edit". OnTitleTouched tells its two
    // actions apart by where the bar is touched, not by the words.
    AsciiString heading(kBackText);
    heading.Append("   ");
    heading.Append(top != nullptr ? top->GetTitle() : AsciiString());
    heading.Append("   ");
    // The same test as in TapDone, so the word shown matches what the tap will do. Both must be
    // changed together.
    bool const edit = top != nullptr && top->GetKind() == GamePropertyEditorScreen::SCREENKIND_TABLE &&
                      static_cast<GamePropertyTableViewController*>(top)->GetBarButton() == GamePropertyTableViewController::BARBUTTON_EDIT &&
                      !static_cast<GamePropertyTableViewController*>(top)->IsEditing();
    heading.Append(edit ? kEditText : kDoneText);
    Label(title, heading, true);

    std::vector<Row> const rows = BuildRows();
    // The index becomes part of the component id, which RowIndex reads back when the row is
    // touched. It must therefore count the rows exactly as BuildRows lists them.
    for (size_t index = 0; index < rows.size(); ++index)
    {
        std::string const id = std::string(kRowPrefix) + std::to_string(index);
        ComponentQuad* row = Make<ComponentQuad>(m_root, id.c_str());
        DockTop(row, kRowHeight);
        Fill(row, rows[index].m_background);
        SetNamedProperty(row, "holdsInput", true);
        AddEventListener<_Vector2<float> const&, bool&>(row, "OnTouchDownEvent", {this, &PropertyEditorScreen::OnRowTouched});
        if (rows[index].m_valueField)
        {
            // Docked before the label, so that the label fills what the field leaves.
            ComponentTextInput* value = Make<ComponentTextInput>(row, kValueId);
            SetNamedProperty(value, "dock", AsciiString(UIDock::ToString(UIDock::Right)));
            SetNamedProperty(value, "width", kValueFieldWidth);
            SetNamedProperty(value, "fontSize", kFontSize);
            SetNamedProperty(value, "colour", rows[index].m_lightText ? Colour::White : Colour::Black);
            value->SetRealText(std::string(rows[index].m_value._GetPtr()));
            AddEventListener<>(value, "OnTextInputSubmitted", {this, &PropertyEditorScreen::OnValueSubmitted});
        }
        Label(row, rows[index].m_text, rows[index].m_lightText);
    }
    // Comes after the rows, so the picker area is docked below the swatch.
    if (TopPicker() != nullptr)
        BuildPicker();
    // Docked last, the backdrop takes what the rows leave.
    ComponentQuad* backdrop = Make<ComponentQuad>(m_root, "backdrop");
    DockFill(backdrop);
    Fill(backdrop, kBackdropColour);
    m_root->InvalidateLayout();
}

// Needs a picker on top, which Rebuild checks before the call. The strip and the map are placed by
// the frames of the picker's view, in the same units that PickerPoint converts touches to, so that
// what is drawn and what is touched agree.
void PropertyEditorScreen::BuildPicker()
{
    using namespace PropertyEditorScreenLocal;
    ColorPickerView const& view = TopPicker()->GetView();
    ComponentQuad* area = Make<ComponentQuad>(m_root, kPickerId);
    DockTop(area, kPickerHeight);
    Fill(area, kBackdropColour);
    SetNamedProperty(area, "holdsInput", true);
    AddEventListener<_Vector2<float> const&, bool&>(area, "OnTouchDownEvent", {this, &PropertyEditorScreen::OnPickerTouchDown});
    AddEventListener<_Vector2<float> const&, bool&>(area, "OnTouchMovedEvent", {this, &PropertyEditorScreen::OnPickerTouchMoved});
    AddEventListener<_Vector2<float> const&, bool&>(area, "OnTouchUpEvent", {this, &PropertyEditorScreen::OnPickerTouchUp});

    ComponentQuad* strip = Make<ComponentQuad>(area, kStripId);
    Place(strip, view.GetStripFrame());
    PaintStrip(strip, view.GetGradient());

    // Hue grows to the right and saturation upwards, at full brightness. Each quad's corners take
    // the map's exact colours, so what is drawn between them strays little from the map.
    PickerRect const& map = view.GetMapFrame();
    // The map is cut into 6 by 8 quads, 48 in all, each covering an equal share of the frame.
    double const width = map.width / kMapSegments;
    double const height = map.height / kMapRows;
    for (int segment = 0; segment < kMapSegments; ++segment)
    {
        double const left = segment * kHueSegment;
        // The remainder closes the circle: the last segment runs from 5/6 to 0, which is the same
        // red as hue 1.
        double const right = ((segment + 1) % kMapSegments) * kHueSegment;
        for (int band = 0; band < kMapRows; ++band)
        {
            // Saturation falls from the top edge down: band 0 spans 1 to 0.875 and band 7 spans
            // 0.125 to 0.
            double const top = 1.0 - static_cast<double>(band) / kMapRows;
            double const bottom = 1.0 - static_cast<double>(band + 1) / kMapRows;
            std::string const id = std::string(kMapPrefix) + std::to_string(segment) + "_" + std::to_string(band);
            ComponentQuad* quad = Make<ComponentQuad>(area, id.c_str());
            Place(quad, PickerRect{map.x + segment * width, map.y + band * height, width, height});
            Corners(quad, ToColour(PickerColour::FromHSB(left, top, 1.0, 1.0)), ToColour(PickerColour::FromHSB(right, top, 1.0, 1.0)),
                    ToColour(PickerColour::FromHSB(right, bottom, 1.0, 1.0)), ToColour(PickerColour::FromHSB(left, bottom, 1.0, 1.0)));
        }
    }
}

// Repaints the swatch and the strip in place instead of marking the view dirty. A rebuild would
// delete the very area that is receiving the drag. The map needs no repainting, as its colours do
// not depend on the choice.
void PropertyEditorScreen::ShowPickedColour()
{
    using namespace PropertyEditorScreenLocal;
    ColorPickerViewController* picker = TopPicker();
    if (picker == nullptr || m_root == nullptr)
        return;
    std::vector<Row> rows;
    PickerRows(*picker, rows);
    Component* swatch = m_root->FindChildComponent(AsciiString(kSwatchRowId));
    // Each part is looked up by id and skipped if absent, since the picker may have come to the
    // top before the rebuild that makes its components.
    if (swatch != nullptr)
    {
        Fill(static_cast<ComponentQuad*>(swatch), rows[0].m_background);
        Label(swatch, rows[0].m_text, rows[0].m_lightText);
    }
    Component* area = m_root->FindChildComponent(AsciiString(kPickerId));
    Component* strip = area != nullptr ? area->FindChildComponent(AsciiString(kStripId)) : nullptr;
    if (strip != nullptr)
        PaintStrip(static_cast<ComponentQuad*>(strip), picker->GetView().GetGradient());
}

void PropertyEditorScreen::TouchPickerBegan(float x, float y)
{
    if (ColorPickerViewController* picker = PropertyEditorScreenLocal::TopPicker())
        picker->GetView().TouchBegan(0, x, y);
    ShowPickedColour();
}

void PropertyEditorScreen::TouchPickerMoved(float x, float y)
{
    if (ColorPickerViewController* picker = PropertyEditorScreenLocal::TopPicker())
        picker->GetView().TouchMoved(0, x, y);
    ShowPickedColour();
}

// Nothing is repainted here, because the touch's start and its moves have already shown their
// colour.
void PropertyEditorScreen::TouchPickerEnded()
{
    if (ColorPickerViewController* picker = PropertyEditorScreenLocal::TopPicker())
        picker->GetView().TouchEnded(0);
}

namespace
{
/// Touches come in screen space; the picker's frames are in the area's UI units, and the area's
/// height in those units is known.
_Vector2<float> PickerPoint(Component* area, _Vector2<float> const& point)
{
    VantleRectangleT<float> const bounds = area->GetScreenBounds();
    // Screen units per UI unit: an area 960 high on screen gives 960 / 480 = 2, so a touch 100 to
    // the right of its left edge lies at x 50. Both axes use this one scale.
    float const scale = bounds.Height() / PropertyEditorScreen::kPickerHeight;
    // An area without height has no usable scale, and dividing by 0 would follow. The negative
    // point stands for a place outside the area.
    if (scale <= 0.0f)
        return _Vector2<float>(-1.0f, -1.0f);
    return _Vector2<float>((point.x - bounds.left) / scale, (point.y - bounds.top) / scale);
}
} // namespace

void PropertyEditorScreen::OnPickerTouchDown(Component* sender, _Vector2<float> const& point, bool& handled)
{
    handled = true;
    _Vector2<float> const at = PickerPoint(sender, point);
    TouchPickerBegan(at.x, at.y);
}

void PropertyEditorScreen::OnPickerTouchMoved(Component* sender, _Vector2<float> const& point, bool& handled)
{
    handled = true;
    _Vector2<float> const at = PickerPoint(sender, point);
    TouchPickerMoved(at.x, at.y);
}

void PropertyEditorScreen::OnPickerTouchUp(Component*, _Vector2<float> const&, bool& handled)
{
    handled = true;
    TouchPickerEnded();
}

void PropertyEditorScreen::OnRowTouched(Component* sender, _Vector2<float> const&, bool& handled)
{
    handled = true;
    TapRow(PropertyEditorScreenLocal::RowIndex(sender));
}

// Rebuild makes the input field a direct child of its row, so the parent's id tells which property
// the text belongs to.
void PropertyEditorScreen::OnValueSubmitted(Component* sender)
{
    Component* row = static_cast<Component*>(sender->GetParent());
    if (row != nullptr)
        SubmitValue(PropertyEditorScreenLocal::RowIndex(row), AsciiString(static_cast<ComponentTextInput*>(sender)->GetString().c_str()));
}

// Only a table has input fields, so a submission that arrives after another screen has come to the
// top is dropped.
void PropertyEditorScreen::SubmitValue(int row, AsciiString const& text)
{
    typedef GamePropertyTableViewController Table;
    GamePropertyEditorScreen* top = PropertyEditorScreenLocal::TopScreen();
    if (top == nullptr || top->GetKind() != GamePropertyEditorScreen::SCREENKIND_TABLE)
        return;
    // Row 0 holds the functions, so the children are shifted by one: row 3 is child 2.
    GamePropertyCell* cell = static_cast<Table*>(top)->PropertyCellAtPath(Table::SECTION_CHILDREN, row - 1);
    if (cell == nullptr)
        return;
    m_dirty = true;
    // The same field serves both purposes, and the cell's state decides whether the text is a new
    // name or a new value. It has to be asked before the text is handed over.
    if (cell->IsRenameFieldShown())
    {
        cell->RenameTextChanged(text);
        return;
    }
    cell->TextChanged(text);
}

void PropertyEditorScreen::OnTitleTouched(Component* sender, _Vector2<float> const& point, bool& handled)
{
    handled = true;
    // Touches come in screen space: compare with the bar's screen bounds.
    VantleRectangleT<float> const bounds = sender->GetScreenBounds();
    // The left half goes back and the rest is Edit or Done. For a bar from 100 with a width of 800
    // the border is at 500, and a touch exactly on it counts as Done.
    if (point.x < bounds.left + bounds.Width() * PropertyEditorScreenLocal::kBackWidthShare)
        TapBack();
    else
        TapDone();
}

// Translates a row number back into the top screen's own terms, following the order in which
// BuildRows listed the rows. The tap may change or replace the top screen, so the view is only
// marked dirty here. Rebuilding at once would delete the row whose touch is still being handled.
void PropertyEditorScreen::TapRow(int row)
{
    typedef GamePropertyTableViewController Table;
    GamePropertyEditorScreen* top = PropertyEditorScreenLocal::TopScreen();
    if (top == nullptr || row < 0)
        return;
    m_dirty = true;
    if (top->GetKind() == GamePropertyEditorScreen::SCREENKIND_FUNCTIONS)
    {
        static_cast<GamePropertyFunctionSelector*>(top)->SelectRow(row);
        return;
    }
    if (top->GetKind() == GamePropertyEditorScreen::SCREENKIND_COLOURPICKER)
    {
        // The picker has a single row, the swatch, so the number does not matter and a tap accepts
        // the colour.
        static_cast<ColorPickerViewController*>(top)->ChooseSelectedColor();
        return;
    }
    Table* table = static_cast<Table*>(top);
    int const children = table->GetNumberOfRowsInSection(Table::SECTION_CHILDREN);
    if (row == 0)
    {
        table->SelectRow(Table::SECTION_FUNCTIONS, 0);
        return;
    }
    // Whatever lies beyond the children is the creation row: with 3 children, rows 1 to 3 are
    // properties and row 4 creates.
    if (row > children)
    {
        table->SelectRow(Table::SECTION_CREATION, 0);
        return;
    }
    GamePropertyCell* cell = table->PropertyCellAtPath(Table::SECTION_CHILDREN, row - 1);
    // A toggle is flipped directly by the tap, and the table's own selection is not called for
    // such a cell.
    if (cell != nullptr && cell->IsToggleShown())
    {
        cell->BoolChanged(!cell->GetToggleOn());
        return;
    }
    table->SelectRow(Table::SECTION_CHILDREN, row - 1);
}

// Marked dirty even without a controller, in which case the rebuild shows an empty list.
void PropertyEditorScreen::TapBack()
{
    m_dirty = true;
    if (GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance())
        controller->PopScreen();
}

// What happens depends on the top screen: a table starts editing or closes its view, a picker
// hands over its colour, and anything else closes the whole editor.
void PropertyEditorScreen::TapDone()
{
    m_dirty = true;
    GamePropertyEditorScreen* top = PropertyEditorScreenLocal::TopScreen();
    if (top != nullptr && top->GetKind() == GamePropertyEditorScreen::SCREENKIND_TABLE)
    {
        // The edit button switches editing mode on; Done leaves it, or closes the editor.
        GamePropertyTableViewController* table = static_cast<GamePropertyTableViewController*>(top);
        // Matches the test for the word "Edit" in Rebuild. When it fails the bar reads "Done", and
        // the table decides in CloseView what that means.
        if (table->GetBarButton() == GamePropertyTableViewController::BARBUTTON_EDIT && !table->IsEditing())
        {
            table->SetEditing(true);
            return;
        }
        table->CloseView();
        return;
    }
    if (ColorPickerViewController* picker = PropertyEditorScreenLocal::TopPicker())
    {
        // The picker's Done hands the picked colour on, as a tap on its swatch does.
        picker->ChooseSelectedColor();
        return;
    }
    if (GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance())
        controller->Close();
}

} // namespace QuoinUI
} // namespace Vantle
