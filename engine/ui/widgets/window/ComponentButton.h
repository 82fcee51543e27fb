#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/window/ComponentWindow.h"

#include <set>
#include <vector>

namespace Vantle
{

class ComponentText;

/// A push button: a nine-patch window that turns touches and its hardware keys into a pressed
/// look, a released look and a click. The looks are the "ButtonPressed" / "ButtonReleased"
/// animations, or the two state colours without them. A click calls the UI manager's global
/// click listeners, then fires "OnButtonPressed". A text child "btnText" is its caption.
class ComponentButton : public ComponentWindow
{
public:
    /// The type record "ComponentButton" (draws, parent ComponentWindow).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentButton();
    ~ComponentButton() override;

    /// Writes "text".
    void SetDataNameValue(AsciiString const& text) override;
    bool UsesKey(u32 key) const override { return m_keys.count(key) != 0; }
    /// The event's script and listeners, then the button's click for its keys.
    void OnKeyPressed(u32 key, bool& handled) override;
    /// "stringtable" resolved as the text component resolves it while "localiseText" is set.
    AsciiString GetResolvedStringTableName() const override;
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;
    /// The window's handling, then the button's own (its key set follows "KeyName").
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void OnChildAdded(Component* child) override;
    void OnChildRemoved(Component* child) override;

    /// Calls the global click listeners, then fires "OnButtonPressed".
    virtual void FireButtonClickedEvent();
    virtual void SetStatePressed();
    virtual void SetStateReleased();

    /// Rebuilds the key set from the semicolon-separated names of "KeyName".
    void InitKeyInput();
    /// Appends the animations an editor offers for a button.
    void GetPlaceholderAnimationNames(std::vector<AsciiString>& names) const;

    void TouchDownHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchUpHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchUpOutsideHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchMovedOutsidHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchMovedHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void PropertyChangedEvent(Component* sender, UIPropertyMapEntryGeneric* entry, bool& handled);
    void FinishedLoadingHandler(Component* sender, bool& handled);
    void FocusLostHandler(Component* sender, bool& handled);
    void KeyPressedHandler(Component* sender, u32 key, bool& handled);

    bool IsPressed() const { return m_pressed; }
    /// Fired with each click; the game binds its handlers here.
    UIEvent<bool&>& GetOnButtonPressedEvent() { return m_onButtonPressed; }
    /// The caption child while it exists, else null.
    ComponentText* GetCaption() const { return m_caption.Get(); }
    std::set<u32> const& GetKeys() const { return m_keys; }

private:
    bool AcceptsInput() const { return IsEnabled() && GetIsInputEnabled(); }

    PropertyMember<AsciiString> m_text;
    PropertyMember<AsciiString> m_keyName;
    PropertyMember<float> m_fontSize;
    PropertyMember<Colour> m_textColour;
    PropertyMember<Colour> m_normalStateColour;
    PropertyMember<Colour> m_pressedStateColour;
    PropertyMember<bool> m_localiseText;
    PropertyMember<AsciiString> m_stringTable;
    UIEvent<bool&> m_onButtonPressed;
    UIEvent<> m_onStatePressed;
    UIEvent<> m_onStateReleased;
    bool m_pressed;
    std::set<u32> m_keys;
    GameCore::GameCoreEntityWeakPtr<ComponentText> m_caption;
};

/// Makes buttons.
class ComponentButton::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentButton") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentButton::GetTypeInfoStatic(); }
};

} // namespace Vantle
