/*
 * Keeps a field's text and regions in step with the keyboard in both directions. Changes made by
 * code go out to the keyboard while the field is active; the keyboard's own reports come in
 * through KeyboardUpdate and are not sent back. Both ways compare the text first, so change
 * listeners run only when it really differs.
 */
#include "ui/keyboard/TextInputField.h"

#include "ui/keyboard/Keyboard.h"

#include <strings.h>

namespace Vantle
{

TextInputField::TextInputField() : m_type(KEYBOARDTYPE_DEFAULT), m_position(0, 0, 0, 0)
{
}

TextInputField::~TextInputField()
{
    // Otherwise the keyboard would keep a pointer to a destroyed field.
    DeactivateField();
}

void TextInputField::SetText(std::string const& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (IsActive())
        Keyboard::GetInstance()->SetText(text);
    Notify(m_changeListeners, this);
}

void TextInputField::SetCaretPosition(unsigned position)
{
    TextRegion region;
    region.m_start = position;
    region.m_end = position;
    SetSelectedRegion(region);
}

KeyboardType TextInputField::ParseKeyboardType(char const* preference)
{
    if (preference == nullptr)
        return KEYBOARDTYPE_DEFAULT;
    if (strcasecmp(preference, "numberpad") == 0)
        return KEYBOARDTYPE_NUMBERPAD;
    if (strcasecmp(preference, "emailaddress") == 0)
        return KEYBOARDTYPE_EMAILADDRESS;
    if (strcasecmp(preference, "url") == 0)
        return KEYBOARDTYPE_URL;
    return KEYBOARDTYPE_DEFAULT;
}

void TextInputField::ActivateField()
{
    Keyboard::GetInstance()->SetActiveField(this);
}

void TextInputField::DeactivateField()
{
    // An inactive field must not take the keyboard away from the field that has it.
    if (IsActive())
        Keyboard::GetInstance()->SetActiveField(nullptr);
}

bool TextInputField::IsActive() const
{
    return Keyboard::GetInstance()->GetActiveField() == this;
}

void TextInputField::SetSelectedRegion(TextRegion const& region)
{
    if (!IsActive())
        return;
    m_selection = region;
    Keyboard::GetInstance()->SetSelection(region.m_start, region.m_end);
}

void TextInputField::KeyboardUpdate(std::string const& text, TextRegion const& selection, TextRegion const& composition)
{
    // The regions are stored before the text is compared, because a caret move comes with an
    // unchanged text.
    m_selection = selection;
    m_composition = composition;
    if (text == m_text)
        return;
    m_text = text;
    Notify(m_changeListeners, this);
}

void TextInputField::KeyboardSubmit()
{
    Notify(m_submitListeners, this);
}

// Listeners run in the order they were added; one added during the run is first called at the next
// notification.
void TextInputField::Notify(std::vector<Listener> const& listeners, TextInputField* field)
{
    // A copy: a listener may add listeners while it runs.
    std::vector<Listener> const copy = listeners;
    for (Listener const& listener : copy)
    {
        if (!listener.IsEmpty())
            listener(field);
    }
}

} // namespace Vantle
