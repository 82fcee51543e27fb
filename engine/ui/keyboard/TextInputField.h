#pragma once

#include "core/base/Delegate.h"
#include "core/math/VantleRectangleT.h"
#include "ui/keyboard/KeyboardType.h"

#include <string>
#include <vector>

namespace Vantle
{

/// An engine text field that the on-screen keyboard edits: it holds the text (UTF-8), the
/// selection and the composition the keyboard reports, and tells its listeners about changes and
/// about the return key. The keyboard's regions count UTF-16 units of the text.
class TextInputField
{
public:
    /// A region as (start, end).
    struct TextRegion
    {
        unsigned m_start = 0;
        unsigned m_end = 0;
    };
    typedef Delegate<void(TextInputField*)> Listener;

    TextInputField();
    /// Gives the keyboard up when the field is still its active field.
    virtual ~TextInputField();
    TextInputField(TextInputField const&) = delete;
    TextInputField& operator=(TextInputField const&) = delete;

    KeyboardType GetType() const { return m_type; }
    void SetType(KeyboardType type) { m_type = type; }
    std::string const& GetText() const { return m_text; }
    /// Code changes the text: nothing when it is the same; otherwise an active field hands it to
    /// the keyboard too, and the change listeners are told.
    void SetText(std::string const& text);
    /// The end of the selection.
    unsigned GetCaretPosition() const { return m_selection.m_end; }
    /// A selection of no length at the position; only while the field is active.
    void SetCaretPosition(unsigned position);
    /// The field's screen rectangle in pixels.
    VantleRectangleT<int> const& GetPosition() const { return m_position; }
    void SetPosition(VantleRectangleT<int> const& position) { m_position = position; }
    TextRegion const& GetSelectedRegion() const { return m_selection; }
    TextRegion const& GetCompositionRegion() const { return m_composition; }

    /// Makes this the keyboard's active field, which shows the keyboard.
    void ActivateField();
    /// Gives the keyboard up when this is its active field.
    void DeactivateField();
    /// This is the keyboard's active field.
    bool IsActive() const;
    /// When active, stores the region and passes it to the keyboard.
    void SetSelectedRegion(TextRegion const& region);
    /// The keyboard type a "KeyboardTypePreference" text asks for (case ignored); default for any
    /// other text.
    static KeyboardType ParseKeyboardType(char const* preference);

    /// The keyboard's report of an edit: stores both regions, and the text when it changed,
    /// telling the change listeners then. Virtual so that a field can watch every report.
    virtual void KeyboardUpdate(std::string const& text, TextRegion const& selection, TextRegion const& composition);
    /// The return key finished the input.
    void KeyboardSubmit();

    void AddChangeListener(Listener const& listener) { m_changeListeners.push_back(listener); }
    void AddSubmitListener(Listener const& listener) { m_submitListeners.push_back(listener); }

private:
    static void Notify(std::vector<Listener> const& listeners, TextInputField* field);

    KeyboardType m_type;
    std::string m_text;
    VantleRectangleT<int> m_position;
    TextRegion m_selection;
    TextRegion m_composition;
    std::vector<Listener> m_changeListeners;
    std::vector<Listener> m_submitListeners;
};

} // namespace Vantle
