/*
 * Shows one property as an editor row and writes the user's input back to it. SetProperty moves
 * the cell's two listeners to the new property, and PropertyChanged then derives the whole display
 * state from the property and the editing flags. Input takes the other direction: the changed text
 * or switch is shown at once, while the write is queued on the root controller and runs later
 * against the property the cell then holds. A change made to the property comes back through the
 * listeners as a refresh.
 */
#include "properties/editor/GamePropertyCell.h"

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/editor/GamePropertyEditorChange.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "properties/editor/GamePropertyValueTextCheck.h"

#include <algorithm>

namespace
{
namespace GamePropertyCellLocal
{
const float kMaxChannel = 255.0f;
const u8 kOpaque = 255;

// Replaces the alpha byte and keeps the rest: 0x40102030 becomes 0xFF102030.
Colour Opaque(Colour colour)
{
    return Colour((colour.GetARGB() & 0x00FFFFFFu) | (static_cast<u32>(kOpaque) << 24));
}

// The largest channel counts, not the average, so a pure red of 255 has brightness 1.
float Brightness(Colour colour)
{
    return static_cast<float>(std::max({colour.GetRed(), colour.GetGreen(), colour.GetBlue()})) / kMaxChannel;
}
} // namespace GamePropertyCellLocal
} // namespace

// A largest channel of 140 gives about 0.549 and light text; 141 gives about 0.553 and does not.
const float GamePropertyCell::kDarkBackgroundBrightness = 0.55f;

void GamePropertyCell::PropChangedDelegate::SomethingChanged(GameProperty*)
{
    // Changes are ignored while the property view is not up, so the cell is not refreshed by them.
    if (IsGamePropertyViewUp())
    {
        m_cell->PropertyChanged();
    }
}

void GamePropertyCell::PropChangedDelegate::SomethingChanged(GameProperty*, Vantle::AsciiString const&)
{
    if (IsGamePropertyViewUp())
    {
        m_cell->PropertyChanged();
    }
}

GamePropertyCell::GamePropertyCell()
    : m_property(),
      m_listener(this),
      m_currentColour(Colour::White),
      m_currentId(),
      m_showNewKeyboard(false),
      m_editing(false),
      m_accessory(ACCESSORY_NONE),
      m_toggleShown(false),
      m_toggleOn(false),
      m_valueFieldShown(false),
      m_valueText(),
      m_largeLabelShown(false),
      m_largeLongLabelShown(false),
      m_renameShown(false),
      m_renameText(),
      m_renamePlaceholder(),
      m_renameFocused(false),
      m_lightText(false),
      m_message()
{
}

GamePropertyCell::~GamePropertyCell()
{
    // Takes the listeners off the property, which would otherwise still point into the destroyed
    // cell.
    SetProperty(nullptr);
}

GameProperty::ValueChangedEvent::DelegateType GamePropertyCell::ValueListener()
{
    // The typed member pointer selects one of the two SomethingChanged overloads. Adding and
    // removing both build the delegate here, so the two are equal and Remove can find what Add
    // registered.
    void (PropChangedDelegate::*method)(GameProperty*) = &PropChangedDelegate::SomethingChanged;
    return GameProperty::ValueChangedEvent::DelegateType(&m_listener, method);
}

GameProperty::IdentifierEvent::DelegateType GamePropertyCell::IdListener()
{
    void (PropChangedDelegate::*method)(GameProperty*, Vantle::AsciiString const&) = &PropChangedDelegate::SomethingChanged;
    return GameProperty::IdentifierEvent::DelegateType(&m_listener, method);
}

void GamePropertyCell::SetProperty(GameProperty* property)
{
    // The old property has to be released from the listeners before m_property is replaced.
    // Setting the same property again removes and adds them once, so they do not pile up.
    if (m_property)
    {
        m_property->GetOnValueChangedEvent().Remove(ValueListener());
        m_property->GetOnIdentifierDidChangeEvent().Remove(IdListener());
    }
    if (property != nullptr)
    {
        property->GetOnValueChangedEvent().Add(ValueListener());
        property->GetOnIdentifierDidChangeEvent().Add(IdListener());
    }
    m_property = GameProperty::TryCastTo(property, &GameProperty::TypeInfo);
    PropertyChanged();
}

void GamePropertyCell::PropertyChanged()
{
    using namespace GamePropertyCellLocal;
    GameProperty* property = m_property.Get();
    if (property == nullptr)
    {
        m_currentColour = Colour::White;
        m_currentId = Vantle::AsciiString();
        return;
    }
    m_accessory = property->StringValues() ? ACCESSORY_DISCLOSURE_INDICATOR : ACCESSORY_NONE;
    // The row has two modes: display, with a value or a switch, and renaming, with the text field.
    // Editing or the new-item keyboard selects the second.
    bool const display = !m_editing && !m_showNewKeyboard;
    m_toggleShown = false;
    m_valueFieldShown = false;
    if (display)
    {
        // A bool shows the switch and no value field. Other properties show the field unless they
        // are containers, whose detail button replaces the accessory chosen above.
        if (property->GetIsType(&GamePropertyBaseType<bool>::TypeInfo))
        {
            m_toggleOn = static_cast<GamePropertyBaseType<bool>*>(property)->m_value;
            m_toggleShown = true;
        }
        else
        {
            m_valueFieldShown = !property->IsContainer();
            if (property->IsContainer())
            {
                m_accessory = ACCESSORY_DETAIL_DISCLOSURE_BUTTON;
            }
        }
    }
    // Alpha is forced before the comparison, so a change in transparency alone does not count as a
    // new colour.
    Colour const colour = Opaque(property->GetEditorColour());
    if (colour != m_currentColour)
    {
        m_currentColour = colour;
        m_lightText = Brightness(colour) < kDarkBackgroundBrightness;
    }
    Vantle::AsciiString const id = IDForBaseProp(property);
    if (!id.Equals(m_currentId))
    {
        m_currentId = id;
        m_renamePlaceholder = id;
    }
    // A row with a value field uses the first label; bools and containers, which have none, use
    // the long one.
    m_largeLabelShown = display && m_valueFieldShown;
    m_largeLongLabelShown = display && !m_valueFieldShown;
    if (display && m_valueFieldShown)
    {
        Vantle::AsciiString const value = property->GetValueAsString();
        if (!value.Equals(m_valueText))
        {
            m_valueText = value;
        }
    }
    // m_renameShown still holds the previous refresh's state here, so the text is cleared only on
    // the way from renaming back to display. This has to stay above the assignment below.
    if (display && m_renameShown)
    {
        m_renameText = Vantle::AsciiString();
    }
    m_renameShown = !display;
    m_renameFocused = m_showNewKeyboard;
}

void GamePropertyCell::SetEditing(bool editing)
{
    m_editing = editing;
    PropertyChanged();
    if (!m_showNewKeyboard)
    {
        m_renameFocused = false;
    }
}

void GamePropertyCell::Queue(std::function<void(GamePropertyCell*)> const& work)
{
    // The closure holds this pointer, so the cell stays alive until the queued work has run, even
    // if its row is gone by then.
    Vantle::SmartPtr<GamePropertyCell> const self(this);
    GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance();
    // Without a root controller there is no queue, and the work runs before this call returns.
    if (controller == nullptr)
    {
        work(this);
        return;
    }
    controller->Queue([self, work]() { work(self.Get()); });
}

void GamePropertyCell::TextChanged(Vantle::AsciiString const& text)
{
    m_valueText = text;
    // The text is captured by value because the caller's reference may be gone when the work runs.
    Queue([text](GamePropertyCell* cell) { cell->WriteText(text); });
}

void GamePropertyCell::BoolChanged(bool on)
{
    m_toggleOn = on;
    Queue([on](GamePropertyCell* cell) { cell->WriteBool(on); });
}

void GamePropertyCell::RenameTextChanged(Vantle::AsciiString const& text)
{
    // Cleared before the work is queued, so the refresh at the end of Rename returns to display
    // unless the cell is being edited.
    m_showNewKeyboard = false;
    Queue([text](GamePropertyCell* cell) { cell->Rename(text); });
}

void GamePropertyCell::WriteText(Vantle::AsciiString const& text)
{
    GameProperty* property = m_property.Get();
    // The cell may have lost its property between the input and this call.
    if (property == nullptr)
    {
        return;
    }
    // A string property takes any text, so it skips the check and clears the message.
    if (property->GetIsType(&GamePropertyBaseType<Vantle::AsciiString>::TypeInfo))
    {
        m_message = Vantle::AsciiString();
        GamePropertyEditorChange(static_cast<GamePropertyBaseType<Vantle::AsciiString>*>(property), text);
        return;
    }
    // Text that is not a value of the property's type is refused; the field shows the kept value.
    if (!GamePropertyValueTextCheck::Check(property, text, m_message))
    {
        // TextChanged has already put the refused text into m_valueText, so the property's own
        // value is copied back.
        m_valueText = property->GetValueAsString();
        PropertyChanged();
        return;
    }
    m_message = Vantle::AsciiString();
    property->SetValueFromString(text);
}

void GamePropertyCell::WriteBool(bool on)
{
    GameProperty* property = m_property.Get();
    if (property == nullptr)
    {
        return;
    }
    if (property->GetIsType(&GamePropertyBaseType<bool>::TypeInfo))
    {
        GamePropertyEditorChange(static_cast<GamePropertyBaseType<bool>*>(property), on);
        return;
    }
    // A property that is not a plain bool gets the switch state as text and parses it itself.
    property->SetValueFromString(Vantle::AsciiString(on ? "true" : "false"));
}

void GamePropertyCell::Rename(Vantle::AsciiString const& text)
{
    GameProperty* property = m_property.Get();
    if (property == nullptr)
    {
        return;
    }
    GamePropertyContainer* parent = property->GetParent();
    // An empty name, a property without a parent or a name the parent already resolves to a child
    // leaves the id as it is.
    if (!text.IsEmpty() && parent != nullptr && !parent->GetChild(text._GetPtr()))
    {
        property->SetID(text);
    }
    // Runs after a refused rename too: the field is emptied and its placeholder shows the id
    // actually in force.
    m_renameText = Vantle::AsciiString();
    m_renamePlaceholder = property->GetID();
    PropertyChanged();
}
