#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/math/Colour.h"
#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"

#include <functional>

/// The row of a property table that shows one child: its id, its value and the control to
/// change it (a switch for a bool, a text field for other values, a drill-down mark for
/// containers and properties with choices), in the property's editor colour. Edits are written
/// back on a later main-thread turn; value and id changes refresh the cell while the editor is up.
/// In the table's editing mode, and for a freshly created child, it shows a rename field.
class GamePropertyCell : public virtual Vantle::ReferenceCounter
{
public:
    enum Accessory
    {
        ACCESSORY_NONE,
        ACCESSORY_DISCLOSURE_INDICATOR,
        ACCESSORY_DETAIL_DISCLOSURE_BUTTON
    };

    /// Brightness (HSB) below which labels turn white on the cell's background.
    static const float kDarkBackgroundBrightness;

    GamePropertyCell();
    ~GamePropertyCell() override;

    /// Binds the cell to a property (null unbinds), moving its listeners.
    void SetProperty(GameProperty* property);
    GameProperty* GetProperty() const { return m_property.Get(); }
    /// Re-reads the property into the controls.
    void PropertyChanged();

    /// The value field's action: queues the write of the text.
    void TextChanged(Vantle::AsciiString const& text);
    /// The switch's action: queues the write of the state.
    void BoolChanged(bool on);
    /// The rename field's action at the end of its editing: queues the rename.
    void RenameTextChanged(Vantle::AsciiString const& text);
    /// The table entering or leaving editing mode.
    void SetEditing(bool editing);
    bool IsEditing() const { return m_editing; }

    bool GetShowNewKeyboard() const { return m_showNewKeyboard; }
    void SetShowNewKeyboard(bool show) { m_showNewKeyboard = show; }

    // What the controls show, for the view.
    Accessory GetAccessory() const { return m_accessory; }
    bool IsToggleShown() const { return m_toggleShown; }
    bool GetToggleOn() const { return m_toggleOn; }
    bool IsValueFieldShown() const { return m_valueFieldShown; }
    Vantle::AsciiString const& GetValueText() const { return m_valueText; }
    /// The typed text before it is written (the view keeps it while the field is edited).
    void SetValueText(Vantle::AsciiString const& text) { m_valueText = text; }
    bool IsLargeLabelShown() const { return m_largeLabelShown; }
    bool IsLargeLongLabelShown() const { return m_largeLongLabelShown; }
    Vantle::AsciiString const& GetLabelText() const { return m_currentId; }
    bool IsRenameFieldShown() const { return m_renameShown; }
    Vantle::AsciiString const& GetRenameText() const { return m_renameText; }
    void SetRenameText(Vantle::AsciiString const& text) { m_renameText = text; }
    Vantle::AsciiString const& GetRenamePlaceholder() const { return m_renamePlaceholder; }
    bool IsRenameFocused() const { return m_renameFocused; }
    Colour GetBackgroundColour() const { return m_currentColour; }
    /// True when the labels are white (dark background), false for the default text colour.
    bool HasLightText() const { return m_lightText; }
    /// Why the last typed value was refused, empty after a value was taken.
    Vantle::AsciiString const& GetMessage() const { return m_message; }

private:
    /// The listeners bound to the cell: value changes and id changes refresh it.
    class PropChangedDelegate
    {
    public:
        explicit PropChangedDelegate(GamePropertyCell* cell) : m_cell(cell) {}
        void SomethingChanged(GameProperty* property);
        void SomethingChanged(GameProperty* property, Vantle::AsciiString const& text);

    private:
        /// Not owning: the cell removes its listeners before it goes.
        GamePropertyCell* m_cell;
    };

    GameProperty::ValueChangedEvent::DelegateType ValueListener();
    GameProperty::IdentifierEvent::DelegateType IdListener();
    void WriteText(Vantle::AsciiString const& text);
    void WriteBool(bool on);
    void Rename(Vantle::AsciiString const& text);
    /// Runs the work on a later main-thread turn, keeping the cell alive until then.
    void Queue(std::function<void(GamePropertyCell*)> const& work);

    _GamePropertyPtr<GameProperty> m_property;
    PropChangedDelegate m_listener;
    Colour m_currentColour;
    Vantle::AsciiString m_currentId;
    bool m_showNewKeyboard;
    bool m_editing;
    Accessory m_accessory;
    bool m_toggleShown;
    bool m_toggleOn;
    bool m_valueFieldShown;
    Vantle::AsciiString m_valueText;
    bool m_largeLabelShown;
    bool m_largeLongLabelShown;
    bool m_renameShown;
    Vantle::AsciiString m_renameText;
    Vantle::AsciiString m_renamePlaceholder;
    bool m_renameFocused;
    bool m_lightText;
    Vantle::AsciiString m_message;
};

typedef Vantle::SmartPtr<GamePropertyCell> GamePropertyCellPtr;
