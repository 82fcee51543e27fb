#pragma once

#include "ui/widgets/window/ComponentButton.h"

/// A button that changes the game to the state its "screen" property names when pressed, so
/// menus can move between game states without a named callback.
class ComponentScreenChangeButton : public Vantle::ComponentButton
{
public:
    /// Records the window, not the button, as its parent type: an is-a test against the button
    /// fails for this type.
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentScreenChangeButton();

    /// Changes to the state the pressed component's "screen" names; the handled flag is left.
    void ButtonPressed(Vantle::Component* component, bool& handled);

private:
    PropertyMember<Vantle::AsciiString> m_screen;
};

class ComponentScreenChangeButton::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreenChangeButton") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreenChangeButton::GetTypeInfoStatic(); }
};
