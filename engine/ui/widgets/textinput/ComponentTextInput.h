#pragma once

#include "core/math/Colour.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/keyboard/TextInputField.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

namespace Vantle
{

/// A one-line editable text: a text component whose string is the entered text, kept in the
/// field the on-screen keyboard edits. While it is cleared it shows its default text.
class ComponentTextInput : public ComponentText
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTextInput();

    /// Seeds the entered text from "text" unless the field already holds some.
    void OnFinishedLoading() override;
    /// The entered text, never masked.
    std::string GetString() override;

    /// Sets the entered text, cut to "charsLimit" characters while "charsLimitEnabled" is set.
    void SetRealText(std::string const& text);
    /// Empties the entered text; "text" shows the default text, in "unfocusColour" when
    /// "useFocusColours" is set.
    void ClearText();
    TextInputField& GetField() { return m_field; }

private:
    PropertyMember<Colour> m_unfocusColour;
    PropertyMember<AsciiString> m_defaultText;
    PropertyMember<bool> m_useFocusColours;
    PropertyMember<bool> m_charsLimitEnabled;
    PropertyMember<int> m_charsLimit;
    TextInputField m_field;
};

class ComponentTextInput::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTextInput") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTextInput::GetTypeInfoStatic(); }
};

} // namespace Vantle
