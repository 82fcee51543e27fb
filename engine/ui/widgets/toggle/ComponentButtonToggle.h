#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// A two-state button: a tap flips "checked", and the child at "enabledTexture" shows while
/// checked, the one at "disabledTexture" while not. While a finger is down it shows a pressed
/// look, by the "ButtonPressed" / "ButtonReleased" animations or by the two state colours. It
/// draws nothing itself.
class ComponentButtonToggle : public ComponentVisual
{
public:
    /// The type record "ComponentButtonToggle" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentButtonToggle();
    ~ComponentButtonToggle() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual update, then the state child that matches "checked" is enabled.
    void Update(float seconds) override;
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;

    void TouchDownHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchUpHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchUpOutsideHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void TouchMovedOutsidHandler(Component* sender, _Vector2<float> const& point, bool& handled);
    void FocusLostHandler(Component* sender, bool& handled);

    /// Enables the checked child exactly while checked and the unchecked one exactly while not;
    /// a missing child is skipped.
    void UpdateCurrentToggleChild();
    /// Finds the state children not found yet and ties their size, nine-patch and origin
    /// properties to the toggle's.
    void InitCachedPointers();
    void SetStatePressed();
    void SetStateReleased();

    bool IsChecked() const { return m_checked.first->GetCachedValue(); }
    void SetChecked(bool checked) { m_checked.first->SetValue(checked); }
    bool IsPressed() const { return m_pressed; }
    /// The state children; null until found.
    Component* GetEnabledChild() const { return m_enabledChild; }
    Component* GetDisabledChild() const { return m_disabledChild; }

private:
    bool AcceptsInput() const;
    /// "checked" from the registered variable named by "initStateVar", when both exist.
    void ReadInitialState();
    void FireToggleEvent();
    Component* CacheStateChild(char const* path);

    PropertyMember<bool> m_checked;
    PropertyMember<Colour> m_normalStateColour;
    PropertyMember<Colour> m_pressedStateColour;
    PropertyMember<bool> m_fireToggleEventOnLoad;
    UIEvent<bool&> m_onCheckChangedEvent;
    UIEvent<bool, bool&> m_onCheckChangedEventEx;
    UIEvent<> m_onToggleOn;
    UIEvent<> m_onToggleOff;
    bool m_pressed;
    /// Not owned: children below the toggle, which they live and die with.
    Component* m_enabledChild;
    Component* m_disabledChild;
};

/// Makes toggles.
class ComponentButtonToggle::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentButtonToggle") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentButtonToggle::GetTypeInfoStatic(); }
};

} // namespace Vantle
